#pragma once
// A row of the topic list (layout "SpecialTopicCell"): the topic's banner picture with its name
// over the picture's lower edge, the name set with a letter spacing of 5 points. The gallery list
// uses it too.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

#include <memory>

class SpecialTopicCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "SpecialTopicCell";
    static constexpr double kernPoints = 5;
    static void registerLayout();
    // A new cell from the layout (no reuse).
    static std::shared_ptr<SpecialTopicCell> cellWithTableView(pf::TableView& tableView);

    SpecialTopicCell();

    pf::ImageView* imageV() const { return imageV_.get(); }
    pf::Label* title() const { return title_.get(); }
    // The title's text, spaced out.
    void setTitleText(const QString& text);

private:
    std::shared_ptr<pf::ImageView> imageV_;
    pf::Weak<pf::Label> title_;
};
