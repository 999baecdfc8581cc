#pragma once
// The weather tool ("天气预报"): a horizontal bar of nine district buttons above a forecast table.
// Choosing a district asks the weather data service for its forecast and lists a row per day;
// choosing the shown district again hides or shows the column header. An answer for a district
// that is no longer the chosen one is dropped.

#include "platform/foundation/Value.h"
#include "src/net/RequestToken.h"
#include "src/widgets/RequestWait.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"

#include <QStringList>

class WeatherViewController : public pf::ViewController,
                              public pf::TableViewDataSource,
                              public pf::TableViewDelegate {
public:
    static constexpr const char* layoutName = "WeatherViewController";
    static void registerLayouts();

    WeatherViewController();

    void viewDidLoad() override;

    // A district button.
    void butClick(pf::Button* button);
    void loadButtons();

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;

    // The icon of a day's weather text: "多云" Cloudy, "晴" Sunny, "阴" Yin, ending in 小雨, 中雨, 大雨
    // or 阵雨 Rain, ending in 暴雨 BigRain, anything else Cloudy.
    static QString weatherImageName(const QString& weather);
    // The older weather page's answer: six days' rows, weekdays starting at its "week".
    void getData(const pf::Value& weatherinfo);
    // Six short weekday names from a full one ("星期三" → 周三 … 周一); other texts change nothing.
    void getWeekDay(const QString& week);

    pf::ScrollView* scrollView() const { return scrollView_.get(); }
    pf::TableView* tableView() const { return tableView_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }
    pf::View* screeningView() const { return screeningView_.get(); }
    pf::Button* selectedBtn() const { return selectedBtn_.get(); }
    const QStringList& list() const { return list_; }
    const QStringList& cityNameArray() const { return cityNameArray_; }
    const pf::Value& array() const { return array_; }
    const QStringList& dateArray() const { return dateArray_; }

private:
    static std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner);

    pf::Weak<pf::ScrollView> scrollView_;
    pf::Weak<pf::TableView> tableView_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
    std::shared_ptr<pf::View> screeningView_;
    pf::Weak<pf::Button> selectedBtn_;
    pf::Weak<pf::Button> but_;
    QStringList list_, cityNameArray_, tags_, dateArray_;
    pf::Value array_;
    // The district whose forecast the table shows.
    pf::Weak<pf::Button> shownBtn_;
    // The forecast request of the latest district: only its answer is shown.
    RequestToken forecast_;
    requestwait::Spinner firstWait_;
};
