/*
 * Registers the news list and news cell layouts, then gives the screen registry a maker for the
 * news list and the content routing a maker for a news article.
 */
#include "src/news/NewsScreens.h"

#include "src/screens/ScreenRegistry.h"
#include "src/screens/ContentModelRouting.h"
#include "src/news/NewsDetailViewController.h"
#include "src/news/NewsTableViewCell.h"
#include "src/news/NewsViewController.h"

void registerNewsScreens() {
    NewsViewController::registerLayout();
    NewsTableViewCell::registerLayout();
    screens::registerScreen(screens::Target::News, [] {
        return std::make_shared<NewsViewController>(QString::fromLatin1(NewsViewController::layoutName));
    });
    ContentModelRouting::registerMaker(ContentModelRouting::Destination::NewsDetail,
                                       [](const pf::Value& id, const QString& title) {
                                           auto article = std::make_shared<NewsDetailViewController>();
                                           // setSid stores the id in its string form, whatever
                                           // type the routing passed.
                                           article->setSid(id);
                                           // An empty title leaves the article's title unset.
                                           if (!title.isEmpty()) article->setTitle(title);
                                           return article;
                                       });
}
