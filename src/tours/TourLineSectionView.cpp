/*
 * Draws one day header of the tour-line detail's table from three subviews made once in init: the
 * grey line, the "huanquan" ring and the title label. The setters only record the title or the
 * first-day flag and ask for a new layout. layoutSubviews then places all three from the current
 * height and width, so a change of the first-day flag moves the line and the ring on the next
 * layout pass.
 */
#include "src/tours/TourLineSectionView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace {

// Kept between the ring's right edge and a moved title, and between the title and the view's right
// edge when that title is narrowed.
constexpr double kTitleGapPoints = 8;

}  // namespace

TourLineSectionView::TourLineSectionView() { init(); }

TourLineSectionView::TourLineSectionView(const pf::Rect& frame) : pf::View(frame) { init(); }

void TourLineSectionView::init() {
    lineView_ = std::make_shared<pf::View>();
    lineView_->setBackgroundColor(lineColor());
    imageView_ = std::make_shared<pf::ImageView>(pf::Image::named(QStringLiteral("huanquan")));
    titleLabel_ = std::make_shared<pf::Label>();
    titleLabel_->setFont(pf::Font::systemFont(17));
    titleLabel_->setBackgroundColor(pf::Color::clear());
    addSubview(lineView_);
    addSubview(imageView_);
    addSubview(titleLabel_);
}

// An equal title returns early, so a reused header given the same day again causes no layout pass.
void TourLineSectionView::setTitle(const QString& title) {
    if (titleLabel_->text() == title) return;
    titleLabel_->setText(title);
    setNeedsLayout();
}

void TourLineSectionView::setIsTheFirstSection(bool first) {
    isTheFirstSection_ = first;
    setNeedsLayout();
}

void TourLineSectionView::layoutSubviews() {
    pf::View::layoutSubviews();
    const double h = bounds().height;
    // Example with h = 30: the first day gets the line (20, 20, 2, 10), the others (20, 0, 2, 30);
    // the line's centre x is 21 either way, and the ring follows it.
    lineView_->setFrame(isTheFirstSection_ ? pf::Rect{20, 2 * h / 3, 2, h / 3} : pf::Rect{20, 0, 2, h});
    const double lineCentreX = lineView_->frame().x + lineView_->frame().width / 2;
    imageView_->setBounds({0, 0, 13, 13});
    imageView_->setCenter({lineCentreX, h / 2 + (isTheFirstSection_ ? 7 : 5)});
    titleLabel_->sizeToFit();
    titleLabel_->setCenter({imageView_->center().x + 40, imageView_->center().y});
    // A title wider than a short day name would reach over the ring: it starts right of it.
    const double minX = imageView_->frame().maxX() + kTitleGapPoints;
    // Example: the 13-wide ring centred at x 21 ends at 27.5, so minX is 35.5; a title 140 wide
    // centred at 61 would start at -9, so it moves to 35.5 and, in a 320-wide view, may be at most
    // 276.5 wide.
    if (titleLabel_->frame().x < minX) {
        pf::Rect frame = titleLabel_->frame();
        frame.x = minX;
        frame.width = std::min(frame.width, bounds().width - minX - kTitleGapPoints);
        titleLabel_->setFrame(frame);
    }
}
