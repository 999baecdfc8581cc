#pragma once
// A flight's details on the flight details screen (layout and reuse identifier "FlightInfoCell"):
// the layout's captions with a dash for each value; the row has no fields of its own.

#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"

#include <memory>

class FlightInfoCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "FlightInfoCell";
    static void registerLayout();

    FlightInfoCell();

    // A reused row with the identifier "FlightInfoCell", else the first view of its layout.
    static std::shared_ptr<FlightInfoCell> cellWithTableView(pf::TableView& tableView);
};
