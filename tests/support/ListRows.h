#pragma once
// A table's rows as a list screen shows them (a coloured picture, a title and a line of detail, 52
// points high), for the tests of what the compositor and the window make of a list.

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"

#include <memory>
#include <optional>

namespace lqtest {

class ListRows : public pf::TableViewDataSource, public pf::TableViewDelegate {
public:
    int count = 60;
    QString prefix = QStringLiteral("岚渠古城");
    bool accessories = true;  // a disclosure indicator on every third row
    int tableViewNumberOfRowsInSection(pf::TableView&, int) override { return count; }
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& table, const pf::IndexPath& ip) override {
        using namespace pf;
        auto cell = table.dequeueReusableCell(QStringLiteral("row"));
        if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle, QStringLiteral("row"));
        cell->imageView()->setImage(Image::filled({40, 30}, Color::fromHSB((ip.row * 37) % 360 / 360.0, 0.5, 0.9), 2));
        cell->textLabel()->setText(QStringLiteral("%1 %2").arg(prefix).arg(ip.row + 1));
        cell->detailTextLabel()->setText(QStringLiteral("距离%1km · 古街、石桥与水巷").arg(ip.row * 0.7, 0, 'f', 1));
        cell->setAccessoryType(accessories && ip.row % 3 == 0 ? TableViewCellAccessoryType::DisclosureIndicator
                                                              : TableViewCellAccessoryType::None);
        return cell;
    }
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) override { return 52; }
};

// A 4-inch window whose navigation stack holds one screen titled 去哪玩 with the given background.
struct ListScreen {
    std::shared_ptr<pf::Window> window;
    std::shared_ptr<pf::ViewController> list;
    std::shared_ptr<pf::NavigationController> nav;
};
inline ListScreen makeListScreen(pf::Color background) {
    using namespace pf;
    ListScreen made;
    Screen::main().setFourInch(true);
    made.window = std::make_shared<Window>(Screen::main().bounds());
    made.list = std::make_shared<ViewController>();
    made.nav = std::make_shared<NavigationController>(made.list);
    made.window->setRootViewController(made.nav);
    made.window->makeKeyAndVisible();
    made.list->setTitle(QStringLiteral("去哪玩"));
    made.list->view()->setBackgroundColor(background);
    return made;
}

// A list's table filling `frame` of its screen's view, fed by `rows`, with a badge ("新 12")
// floating over it.
struct ListWithBadge {
    std::shared_ptr<pf::TableView> table;
    std::shared_ptr<pf::Label> badge;
};
inline ListWithBadge addListWithBadge(pf::View& view, pf::Rect frame, ListRows& rows) {
    using namespace pf;
    ListWithBadge made;
    made.table = std::make_shared<TableView>(frame);
    made.table->setBackgroundColor(Color::white());
    made.table->setDataSource(&rows);
    made.table->setDelegate(&rows);
    view.addSubview(made.table);
    made.badge = std::make_shared<Label>(Rect{200, 300, 100, 30});
    made.badge->setText(QStringLiteral("新 12"));
    made.badge->setTextAlignment(TextAlignment::Center);
    made.badge->setBackgroundColor(Color::rgb(255, 59, 48, 0.9));
    made.badge->setTextColor(Color::white());
    view.addSubview(made.badge);
    return made;
}

}  // namespace lqtest
