#pragma once
// The trains between two stations today ("火车查询"): the travel site's station-to-station page
// ("Train Site" + "/stationToStation.htm") with both names and today's date in its query.

#include "src/tools/ToolWebPageController.h"

class TrainListViewController : public ToolWebPageController {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setIsStation(bool on) { isStation_ = on; }
    bool isStation() const { return isStation_; }
    void setStartStation(const QString& name) { startStation_ = name; }
    QString startStation() const { return startStation_; }
    void setEndStation(const QString& name) { endStation_ = name; }
    QString endStation() const { return endStation_; }

protected:
    QString pageAddress() const override;

private:
    bool isStation_ = false;
    QString startStation_, endStation_;
};
