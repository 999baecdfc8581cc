#pragma once
// The row of a sub-attraction on the attraction detail (layout "ZijingdianCell", 320 × 100):
// picture, name, address and distance.

#include "platform/foundation/Value.h"
#include "platform/location/Location.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/foundation/Weak.h"

#include <memory>

class ZijingdianCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "ZijingdianCell";
    static void registerLayout();

    ZijingdianCell();

    // A cell of the table under "ZijingdianCell", else a new one from the layout.
    static std::shared_ptr<ZijingdianCell> cellWithTableView(pf::TableView& table);

    // Shows a sub-attraction of a detail answer: its title, the address of its "attr", its picture
    // ("zanwu" while none) and its distance from `user` ("距离%.1fkm", from its own "lat"/"lng",
    // else those of its "attr").
    void showItem(const pf::Value& item, pf::LocationCoordinate2D user);

    pf::Label* name() const { return name_.get(); }
    pf::Label* distance() const { return distance_.get(); }
    pf::Label* address() const { return address_.get(); }
    pf::ImageView* image() const { return image_.get(); }

private:
    pf::Weak<pf::Label> name_, distance_, address_;
    pf::Weak<pf::ImageView> image_;
};
