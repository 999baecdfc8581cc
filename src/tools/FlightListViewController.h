#pragma once
// One-way flights between two cities on a date ("航班查询"): the travel site's flight page ("Flight
// Site" + "/site/oneway_list.htm") with both cities and the date in its query.

#include "src/tools/ToolWebPageController.h"

class FlightListViewController : public ToolWebPageController {
public:
    void viewDidLoad() override;

    void setSetOutField(const QString& city) { setOutField_ = city; }
    QString setOutField() const { return setOutField_; }
    void setArriveField(const QString& city) { arriveField_ = city; }
    QString arriveField() const { return arriveField_; }
    void setData(const QString& date) { data_ = date; }
    QString data() const { return data_; }

protected:
    QString pageAddress() const override;

private:
    QString setOutField_, arriveField_, data_;
};
