#pragma once
// The flight query form ("航班查询", layout "FlightViewController"): departure and arrival cities
// (which can be swapped), a date picked on a date picker (shown in the keyboard area with a "确定"
// bar, which is the field's only input), and a search button that opens the one-way flights.

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"

#include <memory>

class FlightViewController : public pf::ViewController, public pf::TextFieldDelegate {
public:
    static constexpr const char* layoutName = "FlightViewController";
    static void registerLayout();

    FlightViewController();

    void viewDidLoad() override;
    void touchesBegan(const pf::Touch& touch) override;

    void searchBtn();
    void changeCity();
    // The date picker's value changed: the field shows it as "yyyy-MM-dd".
    void dateChange();
    // The toolbar's "确定": ends the date field's editing.
    void doneClick();
    // An alert titled "温馨提示" with the text and the button "确定".
    void showAlertWithMessage(const QString& text);

    void textFieldDidBeginEditing(pf::TextField& field) override;
    void textFieldDidEndEditing(pf::TextField& field) override;

    pf::TextField* setOutField() const { return setOutField_.get(); }
    pf::TextField* arriveField() const { return arriveField_.get(); }
    pf::TextField* timeInput() const { return timeInput_.get(); }
    pf::View* mainView() const { return mainView_.get(); }
    pf::Button* searchButton() const { return searchButton_.get(); }
    pf::DatePicker* datePicker() const { return datePicker_.get(); }

private:
    pf::Weak<pf::TextField> setOutField_, arriveField_, timeInput_;
    pf::Weak<pf::View> mainView_;
    pf::Weak<pf::Button> searchButton_;
    std::shared_ptr<pf::DatePicker> datePicker_;
};
