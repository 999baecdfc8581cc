#pragma once
// A guide row with its picture, title, text, favourite count and the favourite and share buttons
// (layout "RaudersCategoryCell"). The guide screens show their items as grids, so no screen lists
// these rows; the share button's action does nothing.

#include "platform/ui/controls/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/foundation/Weak.h"

#include <memory>

class RaudersCategoryCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "RaudersCategoryCell";
    static constexpr double height = 120;
    // Registers the layout (safe to repeat).
    static void registerLayout();

    RaudersCategoryCell();

    // A new row from the layout.
    static std::shared_ptr<RaudersCategoryCell> fromLayout();

    pf::Label* titleLabel() const { return titleLabel_.get(); }
    pf::Label* favLabel() const { return favLabel_.get(); }
    pf::Button* favBtn() const { return favBtn_.get(); }
    pf::Label* text() const { return text_.get(); }
    pf::Button* shareBtn() const { return shareBtn_.get(); }
    pf::ImageView* imageV() const { return imageV_.get(); }

    // The share button's action.
    void shareInfo(pf::Button* sender);

private:
    pf::Weak<pf::Label> titleLabel_, favLabel_, text_;
    pf::Weak<pf::Button> favBtn_, shareBtn_;
    pf::Weak<pf::ImageView> imageV_;
};
