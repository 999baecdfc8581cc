#pragma once
// A row of the news list (layout "NewsTableViewCell"), 430 points high: the date in a pill above a
// white card that holds the title, the date, the picture and the summary.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

class NewsTableViewCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "NewsTableViewCell";
    static constexpr double rowHeight = 430;
    static void registerLayout();

    NewsTableViewCell();

    pf::Label* timeLabel() const { return timeLabel_.get(); }
    pf::Label* imageTitleLabel() const { return imageTitleLabel_.get(); }
    pf::Label* dateTimeLabel() const { return dateTimeLabel_.get(); }
    pf::TextView* descriptTextView() const { return descriptTextView_.get(); }
    pf::ImageView* bgImageView() const { return bgImageView_.get(); }
    pf::ImageView* contentImageView() const { return contentImageView_.get(); }

private:
    pf::Weak<pf::Label> timeLabel_, imageTitleLabel_, dateTimeLabel_;
    pf::Weak<pf::TextView> descriptTextView_;
    pf::Weak<pf::ImageView> bgImageView_, contentImageView_;
};
