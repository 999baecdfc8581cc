#pragma once
// TourLineSectionView: the day header of the tour-line detail's table: a grey vertical line at
// the left (for the first day only its lower third, where the line of stops begins), a ring on it
// and the day's title beside the ring.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QString>

#include <memory>

class TourLineSectionView : public pf::View {
public:
    TourLineSectionView();
    explicit TourLineSectionView(const pf::Rect& frame);

    // Sets the label's text when it differs.
    void setTitle(const QString& title);
    QString title() const { return titleLabel_->text(); }
    bool isTheFirstSection() const { return isTheFirstSection_; }
    void setIsTheFirstSection(bool first);

    pf::View* lineView() const { return lineView_.get(); }
    pf::ImageView* imageView() const { return imageView_.get(); }
    pf::Label* titleLabel() const { return titleLabel_.get(); }

    // h the view's height: the line (20, 2h/3, 2, h/3) for the first day, else (20, 0, 2, h); the
    // 13 × 13 ring centred on the line at h/2 + 7 (first day) or h/2 + 5; the title sized to fit,
    // centred 40 points right of the ring, but never closer than 8 points to the ring's right edge
    // (a long title starts there instead of running over the ring and off the screen).
    void layoutSubviews() override;

    static pf::Color lineColor() { return pf::Color::rgb(193, 193, 193); }

private:
    void init();

    std::shared_ptr<pf::View> lineView_;
    std::shared_ptr<pf::ImageView> imageView_;
    std::shared_ptr<pf::Label> titleLabel_;
    bool isTheFirstSection_ = false;
};
