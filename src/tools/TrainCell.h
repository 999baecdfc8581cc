#pragma once
// A train of a station-to-station result (layout "TrainCell", reuse identifier "cell"): the train
// number, its type, and the departure and arrival times. Nothing in the app shows one yet.

#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

#include <memory>

class TrainCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "TrainCell";
    static void registerLayout();

    TrainCell();

    // A reused row with the identifier "cell", else the first view of the layout "TrainCell".
    static std::shared_ptr<TrainCell> cellWithTableView(pf::TableView& tableView);

    pf::Label* trainNumber() const { return trainNumber_.get(); }
    pf::Label* type() const { return type_.get(); }
    pf::Label* setOutTime() const { return setOutTime_.get(); }
    pf::Label* arriveTime() const { return arriveTime_.get(); }

private:
    pf::Weak<pf::Label> trainNumber_, type_, setOutTime_, arriveTime_;
};
