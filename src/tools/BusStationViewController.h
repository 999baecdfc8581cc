#pragma once
// The tool menu's bus entry ("站点查询"): the bus-route site's station search ("Bus Site" +
// "/so.php?k=p&q=") for 岚渠大厦. The station name and answer that the bus query screen hands in
// are kept but not used: the page always searches for 岚渠大厦.

#include "platform/foundation/Value.h"
#include "src/tools/ToolWebPageController.h"

class BusStationViewController : public ToolWebPageController {
public:
    void viewDidLoad() override;

    void setStationName(const QString& name) { stationName_ = name; }
    QString stationName() const { return stationName_; }
    void setDataSource(const pf::Value& answer) { dataSource_ = answer; }
    const pf::Value& dataSource() const { return dataSource_; }

protected:
    QString pageAddress() const override;

private:
    QString stationName_;
    pf::Value dataSource_;
};
