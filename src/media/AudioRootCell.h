#pragma once
// A row of the video list (layout "AudioRootCell", reuse identifier "AudioRootCell"), 175 points
// high: the clip's poster filling the row with its name on a dark strip at the bottom.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

#include <memory>

class AudioRootCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "AudioRootCell";
    static constexpr const char* reuseIdentifier = "AudioRootCell";
    static constexpr double rowHeight = 175;
    static void registerLayout();

    AudioRootCell();
    // A reused cell of the table, or a new one from the layout.
    static std::shared_ptr<AudioRootCell> cellWithTableView(pf::TableView& tableView);

    pf::ImageView* bgImageView() const { return bgImageView_.get(); }
    pf::Label* titleText() const { return titleText_.get(); }

private:
    pf::Weak<pf::ImageView> bgImageView_;
    pf::Weak<pf::Label> titleText_;
};
