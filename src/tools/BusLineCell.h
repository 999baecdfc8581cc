#pragma once
// A stop of a bus line (layout "BusLineCell", reuse identifier "BusLineCell"): its name and
// number, on a route line drawn in two segments, above and below the stop.

#include "platform/ui/Label.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

class BusLineCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "BusLineCell";
    static void registerLayout();

    BusLineCell();

    pf::Label* stationName() const { return stationName_.get(); }
    pf::Label* order() const { return order_.get(); }
    pf::View* top() const { return top_.get(); }
    pf::View* bottom() const { return bottom_.get(); }

private:
    pf::Weak<pf::Label> stationName_, order_;
    pf::Weak<pf::View> top_, bottom_;
};
