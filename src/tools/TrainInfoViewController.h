#pragma once
// Today's timetable of one train ("车次查询"): the travel site's train-number page ("Train Site" +
// "/list_num.htm") with the number and today's date in its query.

#include "src/tools/ToolWebPageController.h"

class TrainInfoViewController : public ToolWebPageController {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setIsStation(bool on) { isStation_ = on; }
    bool isStation() const { return isStation_; }
    void setTrainNumber(const QString& number) { trainNumber_ = number; }
    QString trainNumber() const { return trainNumber_; }

protected:
    QString pageAddress() const override;

private:
    bool isStation_ = false;
    QString trainNumber_;
};
