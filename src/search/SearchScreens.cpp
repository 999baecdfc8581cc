#include "src/search/SearchScreens.h"

#include "src/home/HomeRootViewController.h"
#include "src/search/SearchCell.h"
#include "src/search/SearchViewController.h"

void registerSearchScreens() {
    SearchCell::registerLayout();
    HomeRootViewController::registerScreen(HomeRootViewController::Target::Search,
                                           [] { return std::make_shared<SearchViewController>(); });
}
