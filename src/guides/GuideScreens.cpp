/*
 * Registers the guide layouts and the two ways into the guides. The Raiders target builds the
 * guides root screen from its layout, and content routing gets a maker that builds an article
 * screen for a given id and title.
 */
#include "src/guides/GuideScreens.h"

#include "src/screens/ScreenRegistry.h"
#include "src/guides/RaidersCollectionViewCell.h"
#include "src/guides/RaudersCategoryCell.h"
#include "src/guides/RaidersRootViewController.h"
#include "src/guides/RaudersCategoryViewController.h"
#include "src/guides/RaudersDetailsViewController.h"
#include "src/screens/ContentModelRouting.h"

void registerGuideScreens() {
    // The layouts are registered before the makers, so the screens and cells built from these
    // names can find them.
    RaidersRootViewController::registerLayout();
    RaudersCategoryViewController::registerLayout();
    RaidersCollectionViewCell::registerLayout();
    RaudersCategoryCell::registerLayout();
    screens::registerScreen(screens::Target::Raiders, [] {
        return std::make_shared<RaidersRootViewController>(QString::fromLatin1(RaidersRootViewController::layoutName));
    });
    ContentModelRouting::registerMaker(ContentModelRouting::Destination::GuideArticle,
                                       [](const pf::Value& id, const QString& title) {
                                           auto article = std::make_shared<RaudersDetailsViewController>();
                                           article->setID(id);
                                           // An empty title leaves whatever title the article
                                           // screen sets for itself.
                                           if (!title.isEmpty()) article->setTitle(title);
                                           return article;
                                       });
}
