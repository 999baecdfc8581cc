/*
 * Registers the search row layout and makes the home page's Search target build a new
 * SearchViewController on each use.
 */
#include "src/search/SearchScreens.h"

#include "src/screens/ScreenRegistry.h"
#include "src/search/SearchCell.h"
#include "src/search/SearchViewController.h"

void registerSearchScreens() {
    SearchCell::registerLayout();
    screens::registerScreen(screens::Target::Search, [] { return std::make_shared<SearchViewController>(); });
}
