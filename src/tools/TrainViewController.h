#pragma once
// The train query form ("火车查询", layout "TrainViewController"): two tabs, by station (start and
// destination) and by train number, and a search button that opens today's trains between the two
// stations or the train's timetable.

#include "platform/ui/controls/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"

class TrainViewController : public pf::ViewController {
public:
    static constexpr const char* layoutName = "TrainViewController";
    static void registerLayout();

    TrainViewController();

    void viewDidLoad() override;
    void touchesBegan(const pf::Touch& touch) override;

    // The station tab, the number tab and the search button.
    void left();
    void right();
    void chaxun();
    // An alert titled "温馨提示" with the text and the button "确定".
    void showAlertWithMessage(const QString& text);

    // True in the train-number mode, false in the station-to-station mode.
    bool isStation() const { return isStation_; }

    pf::Label* station() const { return station_.get(); }
    pf::Label* trainNumber() const { return trainNumber_.get(); }
    pf::TextField* startStation() const { return startStation_.get(); }
    pf::TextField* endStation() const { return endStation_.get(); }
    pf::Button* searchBtn() const { return searchBtn_.get(); }
    pf::Label* stationLabel() const { return stationLabel_.get(); }
    pf::Label* trainNumberLabel() const { return trainNumberLabel_.get(); }

private:
    void changeSeleted();

    bool isStation_ = false;
    pf::Weak<pf::Label> station_, trainNumber_, stationLabel_, trainNumberLabel_;
    pf::Weak<pf::TextField> startStation_, endStation_;
    pf::Weak<pf::Button> searchBtn_;
};
