/*
 * Registers everything the attraction and hotel screens need: the layouts of the hotspot lists and
 * detail screens, the media part of the attraction detail, makers for the two list screens, and
 * routing makers for the two detail destinations. Each detail maker builds a fresh detail
 * controller, gives it the routed id as text and sets the routed title only when one was passed.
 * The list makers and detail makers run later, each time the registry or the routing asks for a
 * screen.
 */
#include "src/attractions/AttractionScreens.h"

#include "src/screens/ScreenRegistry.h"
#include "src/attractions/AttractionMediaPanel.h"
#include "src/attractions/GoToWhereController.h"
#include "src/attractions/GoWhereDetailViewController.h"
#include "src/attractions/GoWhereViewController.h"
#include "src/attractions/LiveWhereDetailViewController.h"
#include "src/attractions/LiveWhereViewController.h"
#include "src/screens/ContentModelRouting.h"

namespace {

// A string id is used as it is; any other value, such as a number, is turned into text through its
// description.
QString idText(const pf::Value& id) { return id.isString() ? id.toString() : id.description(); }

}  // namespace

void registerAttractionScreens() {
    BaseHotSpotViewController::registerLayouts();
    GoWhereDetailViewController::registerLayouts();
    GoToWhereController::registerLayouts();
    LiveWhereDetailViewController::registerLayout();
    AttractionMediaPanel::install();
    // Each call of these makers builds a new controller, so every opening of a list gets its own
    // screen.
    screens::registerScreen(screens::Target::GoWhere, [] { return std::make_shared<GoWhereViewController>(); });
    screens::registerScreen(screens::Target::LiveWhere, [] { return std::make_shared<LiveWhereViewController>(); });
    // Every attraction ("10", "99") opens its detail, wherever it is listed.
    ContentModelRouting::registerMaker(ContentModelRouting::Destination::AttractionDetail,
                                       [](const pf::Value& id, const QString& title) {
                                           auto screen = std::make_shared<GoWhereDetailViewController>();
                                           screen->setID(idText(id));
                                           // An empty title leaves the screen's own title in place
                                           // rather than blanking it.
                                           if (!title.isEmpty()) screen->setTitle(title);
                                           return screen;
                                       });
    // Every hotel ("11") opens its detail.
    ContentModelRouting::registerMaker(ContentModelRouting::Destination::HotelDetail,
                                       [](const pf::Value& id, const QString& title) {
                                           auto screen = std::make_shared<LiveWhereDetailViewController>();
                                           screen->setID(idText(id));
                                           if (!title.isEmpty()) screen->setTitle(title);
                                           return screen;
                                       });
}
