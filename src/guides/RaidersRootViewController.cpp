/*
 * Shows the guide menu: a white table below the bars with one 180-point row per entry of titles_,
 * each pairing that title with the image named at the same index in images_. registerLayout
 * supplies the code layout and wires table_ and the data source; viewDidLoad fills both lists and
 * sets the delegate and cell factory. Selecting a row builds the matching screen and pushes it on
 * the navigation stack.
 */
#include "src/guides/RaidersRootViewController.h"

#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "src/attractions/LiveWhereViewController.h"
#include "src/guides/RaidersCell.h"
#include "src/guides/RaidersFoodViewController.h"
#include "src/guides/RaudersCategoryViewController.h"
#include "src/guides/RaudersDetailsViewController.h"
#include "src/guides/RaudersHumanViewController.h"
#include "src/guides/RaudersTipsViewController.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/CustomNavigationTitleView.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"

namespace {

const QString kCellIdentifier = QStringLiteral("Cell");

}  // namespace

void RaidersRootViewController::registerLayout() {
    // Registered under layoutName, which the default constructor passes as its nib name; only a
    // RaidersRootViewController owner gets its outlet and data source set.
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder* owner) {
        const pf::Rect screen = pf::Screen::main().bounds();
        auto root = std::make_shared<pf::View>(screen);
        root->setBackgroundColor(pf::Color::white());
        auto table = std::make_shared<pf::TableView>(belowBars());
        table->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
        table->setBackgroundColor(pf::Color::white());
        root->addSubview(table);
        if (auto* self = dynamic_cast<RaidersRootViewController*>(owner)) {
            self->table_ = table.get();
            table->setDataSource(self);
        }
        return std::vector<std::shared_ptr<pf::View>>{root};
    });
}

RaidersRootViewController::RaidersRootViewController(const QString& nibName) : pf::ViewController(nibName) {
    registerLayout();
}

void RaidersRootViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("攻略"));
    setAutomaticallyAdjustsScrollViewInsets(false);
    // titles_ and images_ are parallel: row n uses entry n of both, and the row count comes from
    // titles_ alone.
    titles_ = {QStringLiteral("岚渠概况"), QStringLiteral("住宿攻略"), QStringLiteral("岚渠美食"), QStringLiteral("交通说明"),
               QStringLiteral("特产购物"), QStringLiteral("不可错过"), QStringLiteral("岚渠人文")};
    images_ = {QStringLiteral("Survey"), QStringLiteral("GetAccommodation"), QStringLiteral("Food"),
               QStringLiteral("Traffic"), QStringLiteral("shoping"), QStringLiteral("Tips"), QStringLiteral("Humanities")};
    // Without a table outlet nothing here is configured.
    if (pf::TableView* t = table()) {
        t->setDelegate(this);
        t->setSeparatorColor(pf::Color::clear());
        // The factory makes a RaidersCell for the "Cell" identifier that
        // tableViewCellForRowAtIndexPath dequeues.
        t->registerCellFactory([](const QString& identifier) { return std::make_shared<RaidersCell>(identifier); },
                               kCellIdentifier);
    }
}

void RaidersRootViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    // The title view, back item and hidden tab bar are reapplied on every appearance, not just the
    // first.
    navigationItem()->setTitleView(std::make_shared<CustomNavigationTitleView>(QStringLiteral("攻略")));
    setBackItem(*this);
    apptabbar::hide(*this);
}

int RaidersRootViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    return static_cast<int>(titles_.size());
}

std::shared_ptr<pf::TableViewCell> RaidersRootViewController::tableViewCellForRowAtIndexPath(
    pf::TableView& tableView, const pf::IndexPath& indexPath) {
    // A dequeued cell of another type casts to null and is replaced with a new RaidersCell.
    auto cell = std::dynamic_pointer_cast<RaidersCell>(tableView.dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell) cell = std::make_shared<RaidersCell>(kCellIdentifier);
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    // QStringList::value gives an empty string for a row past the list; the image is set only when
    // Image::named finds one.
    cell->label()->setText(titles_.value(indexPath.row));
    if (auto image = pf::Image::named(images_.value(indexPath.row))) cell->imageV()->setImage(image);
    return cell;
}

std::optional<double> RaidersRootViewController::tableViewHeightForRowAtIndexPath(pf::TableView&,
                                                                                const pf::IndexPath&) {
    return 180.0;
}

void RaidersRootViewController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& indexPath) {
    std::shared_ptr<pf::ViewController> next;
    // Rows 0 and 3 open fixed articles, 1 a LiveWhereViewController from its nib, 2 the food grid,
    // 4 to 6 the category, tips and humanities grids; any other row returns without pushing.
    switch (indexPath.row) {
    case 0:
    case 3: {
        auto article = std::make_shared<RaudersDetailsViewController>();
        // Row 0 gets overviewArticleId and row 3 trafficArticleId, each wrapped as a string Value.
        article->setID(pf::Value(QString::fromLatin1(indexPath.row == 0 ? overviewArticleId : trafficArticleId)));
        next = article;
        break;
    }
    case 1: next = std::make_shared<LiveWhereViewController>(QStringLiteral("LiveWhereView")); break;
    case 2: next = std::make_shared<RaidersFoodViewController>(); break;
    case 4: {
        // The category grid takes its title from titles_ entry 4, and setIndex receives the row
        // number itself.
        auto grid = std::make_shared<RaudersCategoryViewController>(QString::fromLatin1(RaudersCategoryViewController::layoutName));
        grid->setTitle(titles_.value(4));
        grid->setIndex(4);
        next = grid;
        break;
    }
    case 5: {
        auto grid = std::make_shared<RaudersTipsViewController>();
        grid->setIndex(5);
        next = grid;
        break;
    }
    case 6: next = std::make_shared<RaudersHumanViewController>(); break;
    default: return;
    }
    // Without a navigation controller the built screen is dropped.
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(next, true);
}
