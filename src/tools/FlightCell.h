#pragma once
// A flight of a one-way result (layout "FlightCell", reuse identifier "cell"): the airline's icon
// and name, the flight number, the departure and arrival times with a label under each. Nothing in
// the app shows one yet.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

#include <memory>

class FlightCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "FlightCell";
    static void registerLayout();

    FlightCell();

    // A reused row with the identifier "cell", else the first view of the layout "FlightCell".
    static std::shared_ptr<FlightCell> cellWithTableView(pf::TableView& tableView);

    pf::Label* name() const { return name_.get(); }
    pf::Label* shift() const { return shift_.get(); }
    pf::Label* setOut() const { return setOut_.get(); }
    pf::Label* arrive() const { return arrive_.get(); }
    pf::Label* setOutLabel() const { return setOutLabel_.get(); }
    pf::Label* arriveLabel() const { return arriveLabel_.get(); }
    pf::ImageView* icon() const { return icon_.get(); }

private:
    pf::Weak<pf::Label> name_, shift_, setOut_, arrive_, setOutLabel_, arriveLabel_;
    pf::Weak<pf::ImageView> icon_;
};
