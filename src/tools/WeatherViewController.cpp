/*
 * The weather forecast screen: a scrolling bar of nine district buttons, a column header
 * ("ScreeningView") and a table of forecast days. The first button is chosen while the bar is
 * built, which sends the first request; a tap on another district sends a new one through
 * WeatherService, and forecast_'s tickets let only the latest answer or failure act. A successful
 * answer replaces array_ with the result's "future" and reloads the table, whose rows read each
 * day's "weather", "temperature" and "week". Tapping the chosen district again toggles the header
 * and slides the table. getWeekDay and getData build rows of another shape ("weatherData") from
 * the older site's "weatherinfo".
 */
#include "src/tools/WeatherViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"

#include "src/tools/WeatherCell.h"
#include "src/tools/WeatherService.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"

namespace {

const pf::Color kGround = pf::Color::rgb(235, 245, 234);
// The header sits at y 115 and is 60 high, so the table starts at 175; the header toggle moves the
// table's top between 115 and 175.
constexpr double kHeaderTop = 115;
constexpr double kHeaderHeight = 60;

// The column header: 时间, 天气, 最高温度, 最低温度.
std::vector<std::shared_ptr<pf::View>> buildHeader(pf::Responder*) {
    // Four 80-point columns across 320 points, lined up with WeatherCell's columns.
    auto header = std::make_shared<pf::View>(pf::Rect{0, 0, 320, kHeaderHeight});
    header->setBackgroundColor(pf::Color::rgb(89, 167, 58));
    const char* titles[] = {"时间", "天气", "最高温度", "最低温度"};
    for (int i = 0; i < 4; ++i) {
        // Column i starts at i × 80; for i 2 this is x 160, over the high-temperature column.
        auto label = std::make_shared<pf::Label>(pf::Rect{i * 80.0, 15, 80, 30});
        label->setText(QString::fromUtf8(titles[i]));
        label->setFont(pf::Font::boldSystemFont(15));
        label->setTextColor(pf::Color::white());
        label->setTextAlignment(pf::TextAlignment::Center);
        label->setBackgroundColor(pf::Color::clear());
        header->addSubview(label);
    }
    return {header};
}

// A row of the older parser: {"weatherData": {the day's texts}}.
pf::Value rowValue(pf::Dictionary day) {
    pf::Dictionary row;
    row.set(QStringLiteral("weatherData"), pf::Value(std::move(day)));
    return pf::Value(std::move(row));
}

}  // namespace

// The district bar under the navigation bar, the forecast table below the column header's place and
// the indicator over the table.
std::vector<std::shared_ptr<pf::View>> WeatherViewController::buildLayout(pf::Responder* owner) {
    auto root = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 568});
    root->setBackgroundColor(kGround);
    auto bar = std::make_shared<pf::ScrollView>(pf::Rect{0, kBarsHeight, 320, 51});
    bar->setBackgroundColor(pf::Color::white());
    // tableTop is 175, so the table is 393 high on a 568-point root; the flexible height follows
    // the screen's height.
    const double tableTop = kHeaderTop + kHeaderHeight;
    auto table = std::make_shared<pf::TableView>(pf::Rect{0, tableTop, 320, 568 - tableTop});
    table->setAutoresizingMask(pf::AutoresizingFlexibleHeight);
    auto mask = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    // The indicator is centred over the table area.
    mask->setCenter({160, 320});
    // A plain view first, so that the screen's automatic insets leave the table alone: it starts
    // below the bars already.
    auto underBar = std::make_shared<pf::View>(pf::Rect{0, kBarsHeight, 320, 51});
    underBar->setBackgroundColor(pf::Color::white());
    root->addSubview(underBar);
    // Later subviews draw over earlier ones, so the bar lies above the table and the indicator
    // lies above everything.
    root->addSubview(table);
    root->addSubview(bar);
    root->addSubview(mask);
    // Outlets, the data source and the delegate are set only for a WeatherViewController owner.
    if (auto* self = dynamic_cast<WeatherViewController*>(owner)) {
        self->scrollView_ = bar.get();
        self->tableView_ = table.get();
        self->mask_ = mask.get();
        table->setDataSource(self);
        table->setDelegate(self);
    }
    return {root};
}

void WeatherViewController::registerLayouts() {
    const QString layout = QString::fromLatin1(layoutName), header = QStringLiteral("ScreeningView");
    // Each name is registered once; WeatherCell's layout is registered here too, so the table's
    // first rows find it.
    if (!pf::Nib::exists(layout)) pf::Nib::registerNib(layout, &WeatherViewController::buildLayout);
    if (!pf::Nib::exists(header)) pf::Nib::registerNib(header, &buildHeader);
    WeatherCell::registerLayout();
}

WeatherViewController::WeatherViewController() : pf::ViewController(QString::fromLatin1(layoutName)) {
    registerLayouts();
}

void WeatherViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    // array_ starts as an empty array, so the table has no rows until the first answer.
    array_ = pf::Value(pf::Array{});
    // list_ holds the button titles and cityNameArray_ the names sent to the service, in the same
    // order: the button with tag n asks for cityNameArray_[n − 1]. For example, tag 3 shows "岚山区"
    // and asks for "岚山".
    list_ = {QStringLiteral("岚渠市"), QStringLiteral("湖滨区"), QStringLiteral("岚山区"),
             QStringLiteral("渠江区"), QStringLiteral("东城区"), QStringLiteral("云溪区"),
             QStringLiteral("新港区"), QStringLiteral("青溪县"), QStringLiteral("白沙县")};
    cityNameArray_ = {QStringLiteral("岚渠"), QStringLiteral("湖滨"), QStringLiteral("岚山"),
                      QStringLiteral("渠江"), QStringLiteral("东城"), QStringLiteral("云溪"),
                      QStringLiteral("新港"), QStringLiteral("青溪"), QStringLiteral("白沙")};

    // The indicator turns until the first forecast request ends, answered or failed; later
    // districts leave it alone.
    firstWait_.follow(forecast_, mask());
    // Started before loadButtons, which sends the first forecast request.
    firstWait_.start();
    if (pf::ScrollView* bar = scrollView()) {
        bar->setShowsHorizontalScrollIndicator(false);
        bar->setShowsVerticalScrollIndicator(false);
        // The bar is re-added only when it is not already a direct child of the view.
        if (bar->superview() != view()) view()->addSubview(bar->shared());
    }

    const auto header = pf::Nib::load(QStringLiteral("ScreeningView"), this);
    if (!header.empty()) {
        screeningView_ = header.front();
        const pf::Rect f = screeningView_->frame();
        // The header keeps its own size (320 × 60) and is moved to y 115, below the district bar.
        screeningView_->setFrame({0, kHeaderTop, f.width, f.height});
        view()->addSubview(screeningView_);
    }

    // This must come after list_ and cityNameArray_ are set, because it reads the titles and
    // clicks the first button, which reads the city names.
    loadButtons();

    if (pf::TableView* table = tableView()) {
        // No separators, because WeatherCell draws its own line.
        table->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
        table->setBackgroundColor(kGround);
    }
    tags_ = {QStringLiteral("时间"), QStringLiteral("天气"), QStringLiteral("最高温度"), QStringLiteral("最低温度")};
    setTitle(QStringLiteral("天气预报"));
}

void WeatherViewController::loadButtons() {
    pf::ScrollView* bar = scrollView();
    if (!bar) return;
    for (int i = 0; i < 9; ++i) {
        auto button = pf::Button::create();
        // Button i sits at x 70 × i; the 630-point content width lets the bar scroll past the
        // 320-point screen.
        button->setFrame({70.0 * i, 0, 70, 50});
        button->setTitle(list_.value(i));
        button->setTitleColor(pf::Color::black());
        button->setTitleColor(pf::Color::rgb(54, 167, 54), pf::ControlStateSelected);
        button->titleLabel()->setFont(pf::Font::named(QStringLiteral("Helvetica-BoldOblique"), 13));
        button->setShowsTouchWhenHighlighted(false);
        // Tags run 1 to 9, which butClick uses both to find the buttons with viewWithTag and as
        // the city index plus one.
        button->setTag(i + 1);
        button->setBackgroundImage(pf::Image::named(QStringLiteral("EnterpriseBackImage_Nom@2x.png")),
                                   pf::ControlStateHighlighted);
        button->setBackgroundImage(pf::Image::named(QStringLiteral("btnBack2@2x")), pf::ControlStateSelected);
        button->addTarget(this, &WeatherViewController::butClick, pf::ControlEventTouchUpInside);
        bar->addSubview(button);
        // but_ is overwritten on each pass and ends on the ninth button.
        but_ = button.get();
        // The first button is clicked while selectedBtn_ is still empty, so it takes the request
        // branch. Buttons 2 to 9 do not exist yet, so the font loop restyles only the first, and
        // the others keep 13 points until the next district tap.
        if (i == 0) butClick(button.get());
    }
    bar->setContentSize({70.0 * 9, 0});
}

void WeatherViewController::butClick(pf::Button* button) {
    if (!button) return;
    // A button other than the selected one starts a new request; tapping the selected one again
    // toggles the header instead.
    if (button != selectedBtn_.get()) {
        const pf::Font font = pf::Font::named(QStringLiteral("Helvetica-BoldOblique"), 14);
        if (pf::ScrollView* bar = scrollView()) {
            for (int tag = 1; tag <= 9; ++tag) {
                if (auto* b = dynamic_cast<pf::Button*>(bar->viewWithTag(tag))) {
                    b->titleLabel()->setFont(font);
                    b->setNeedsLayout();
                }
            }
        }
        // Each request takes a new ticket, and both handlers check it with finish, so a slow
        // answer for an earlier district neither fills the table nor changes the buttons.
        const RequestToken::Ticket ticket = forecast_.start();
        WeatherService::requestWithCityName(
            cityNameArray_.value(button->tag() - 1),
            pf::deliveryTo(this, [ticket, chosen = pf::Weak<pf::Button>(button)](WeatherViewController& self, const pf::Value& result) {
                if (!self.forecast_.finish(ticket)) return;  // a later district was chosen meanwhile
                // shownBtn_ records the district whose forecast the table now shows; the failure
                // handler returns the selection to it.
                self.shownBtn_ = chosen;
                const pf::Value& future = result["future"];
                // Anything other than an array under "future", including an answer with no result,
                // empties the table.
                self.array_ = future.isArray() ? future : pf::Value(pf::Array{});
                if (pf::TableView* table = self.tableView()) table->reloadData();
            }),
            pf::deliveryTo(this, [ticket](WeatherViewController& self, const pf::HttpError&) {
                if (!self.forecast_.finish(ticket)) return;
                // The table keeps what it showed, under its own district; a district that never
                // showed stays unchosen, so a tap asks it again.
                if (pf::Button* chosen = self.selectedBtn_.get()) chosen->setSelected(false);
                // Example: district 1 is shown and a tap on district 2 fails; 2 is unselected, 1
                // is selected again and selectedBtn_ points back to 1, so the next tap on 2 sends
                // a new request.
                pf::Button* shown = self.shownBtn_.get();
                if (shown) shown->setSelected(true);
                self.selectedBtn_ = shown;
                requestwait::showFailure(self);
            }));
        // The selection moves at once, before any answer; the failure handler undoes it.
        button->titleLabel()->setFont(font);
        button->setNeedsLayout();
        if (pf::Button* previous = selectedBtn_.get()) previous->setSelected(false);
        button->setSelected(true);
        selectedBtn_ = button;
        return;
    }
    if (!screeningView_) return;
    // Each repeat tap flips the header between shown and hidden.
    screeningView_->setHidden(!screeningView_->isHidden());
    const bool hidden = screeningView_->isHidden();
    pf::TableView* table = tableView();
    if (!table) return;
    // Hidden moves the table's top to 115, into the header's place; shown moves it to 175. The
    // height stays the same, so the bottom edge moves with the top.
    pf::View::animate(0.5, [table, hidden] {
        const pf::Rect f = table->frame();
        table->setFrame({f.x, hidden ? kHeaderTop : kHeaderTop + kHeaderHeight, f.width, f.height});
    });
}

int WeatherViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    return static_cast<int>(array_.toArray().size());
}

std::shared_ptr<pf::TableViewCell> WeatherViewController::tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                                         const pf::IndexPath& indexPath) {
    auto cell = WeatherCell::cellWithTableView(tableView);
    // If no WeatherCell comes back, a blank plain cell fills the row.
    if (!cell) return std::make_shared<pf::TableViewCell>();
    // The row stays within array_ because the row count comes from the same array.
    const pf::Value& day = array_.at(indexPath.row);
    if (pf::ImageView* image = cell->weatherImage())
        image->setImage(pf::Image::named(weatherImageName(day["weather"].toString())));
    // Example: "3℃~12℃" gives low "3℃" and high "12℃". Without a '~' the whole text is the low and
    // the high is empty, since value(1) returns an empty string.
    const QStringList temperature = day["temperature"].toString().split(QLatin1Char('~'));
    if (pf::Label* low = cell->minTemp()) low->setText(temperature.value(0));
    if (pf::Label* high = cell->maxTemp()) high->setText(temperature.value(1));
    if (pf::Label* date = cell->date()) date->setText(day["week"].toString());
    return cell;
}

std::optional<double> WeatherViewController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) {
    // A fixed 50 points, the same as WeatherCell's frame.
    return 50.0;
}

QString WeatherViewController::weatherImageName(const QString& weather) {
    // Exact matches come first, then rain by suffix; for example "雷阵雨" ends with "阵雨" and gets
    // Rain. Any other weather, such as snow, falls back to Cloudy.
    if (weather == QStringLiteral("多云")) return QStringLiteral("Cloudy@2x");
    if (weather == QStringLiteral("晴")) return QStringLiteral("Sunny@2x");
    if (weather == QStringLiteral("阴")) return QStringLiteral("Yin@2x");
    for (const char* rain : {"小雨", "中雨", "大雨", "阵雨"}) {
        if (weather.endsWith(QString::fromUtf8(rain))) return QStringLiteral("Rain@2x");
    }
    if (weather.endsWith(QStringLiteral("暴雨"))) return QStringLiteral("BigRain@2x");
    return QStringLiteral("Cloudy@2x");
}

void WeatherViewController::getWeekDay(const QString& week) {
    const QStringList full = {QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                              QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
                              QStringLiteral("星期日")};
    const QStringList shortNames = {QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"),
                                    QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六"),
                                    QStringLiteral("周日")};
    const int first = static_cast<int>(full.indexOf(week));
    // An unknown weekday returns early and leaves dateArray_ as it was.
    if (first < 0) return;
    dateArray_.clear();
    // Six short names from the given day on, wrapping at the week's end. For example, "星期六" gives
    // 周六, 周日, 周一, 周二, 周三, 周四.
    for (int n = 0; n < 6; ++n) dateArray_ << shortNames[(first + n) % 7];
}

void WeatherViewController::getData(const pf::Value& weatherinfo) {
    getWeekDay(weatherinfo["week"].toString());
    for (int n = 1; n <= 6; ++n) {
        // Reads the numbered fields temp1 to temp6 and weather1 to weather6.
        const QString temp = weatherinfo[QStringLiteral("temp%1").arg(n)].toString();
        const QStringList parts = temp.split(QLatin1Char('~'));
        const QString icon = weatherinfo[QStringLiteral("weather%1").arg(n)].toString();
        // tempMin is everything after the first '~'. For example, "20℃~15℃" gives a maximum of
        // "20℃" and a minimum of "15℃". "a~b~c" gives "b~c", and text with no '~' gives an empty
        // minimum.
        const QString tempMin = parts.size() > 1 ? temp.mid(parts.value(0).size() + 1) : QString();
        // Rows are appended to array_ without clearing it; when dateArray_ has fewer than six
        // names, value gives an empty date.
        array_.append(rowValue({{QStringLiteral("date"), dateArray_.value(n - 1)},
                                {QStringLiteral("tempMax"), parts.value(0)},
                                {QStringLiteral("tempMin"), tempMin},
                                {QStringLiteral("weatherIconName"), icon}}));
    }
}
