/*
 * Registers both controllers' layouts, then the list screen under Target::Tours, then the maker
 * for ContentModelRouting's tour-line destination. The maker builds a detail controller from the
 * routed item's id and title.
 */
#include "src/tours/TourScreens.h"

#include "src/screens/ScreenRegistry.h"
#include "src/screens/ContentModelRouting.h"
#include "src/tours/TourLineDetailController.h"
#include "src/tours/ToursViewController.h"

void registerTourScreens() {
    ToursViewController::registerLayouts();
    TourLineDetailController::registerLayouts();
    screens::registerScreen(screens::Target::Tours, [] {
        return std::make_shared<ToursViewController>(QString::fromLatin1(ToursViewController::layoutName));
    });
    ContentModelRouting::registerMaker(ContentModelRouting::Destination::TourLineDetail,
                                       [](const pf::Value& id, const QString& title) {
                                           auto detail = std::make_shared<TourLineDetailController>();
                                           detail->setLineName(title);
                                           // setID takes a string, so an id that is not a string,
                                           // such as a number, is passed as its description text.
                                           detail->setID(id.isString() ? id.toString() : id.description());
                                           return detail;
                                       });
}
