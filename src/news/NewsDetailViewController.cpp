/*
 * Shows one news article in the article page. viewDidLoad puts the page into its waiting state and
 * asks the news service for the article of sid_; the answer goes to showNews and a failure to
 * articleFailed. showNews keeps the answer as a NewsDetail record and loads either the article's
 * web address or the local template. When a page finishes loading, pageDidFinishLoad marks the
 * article shown and fills the page with the record's text, title and release date.
 */
#include "src/news/NewsDetailViewController.h"

#include "platform/foundation/Delivery.h"
#include "src/config/NSObject+NotNull.h"
#include "src/guides/ArticleTemplate.h"
#include "src/news/NewsService.h"
#include "src/widgets/UIBarButtonItem+IW.h"

void NewsDetailViewController::viewWillAppear(bool animated) {
    ArticlePageController::viewWillAppear(animated);
    hideTabBar();
    setBackItem(*this);
}

void NewsDetailViewController::viewDidLoad() {
    ArticlePageController::viewDidLoad();
    waitForArticle();
    setAutomaticallyAdjustsScrollViewInsets(false);
    hideTabBar();
    sizeWebView();
    NewsService::requestNewsWithId(
        sid_,
        pf::deliveryTo(this, [](NewsDetailViewController& self, const pf::Value& answer) {
            self.showNews(answer);
        }),
        pf::deliveryTo(this, [](NewsDetailViewController& self, const pf::HttpError&) {
            self.articleFailed();
        }));
}

// A link is loaded only when it is a web address; any other link shows the template.
void NewsDetailViewController::showNews(const pf::Value& answer) {
    // An answer that is not a dictionary still makes a record, built from an empty dictionary.
    newsDetail_ = NewsDetail::initWithDictionary(answer.isDictionary() ? answer : pf::Value(pf::Dictionary()));
    prepareWebView();
    pf::WebView* web = webView();
    if (!web) return;
    const pf::Value& link = answer["link"];
    const QUrl address(link.toString().trimmed(), QUrl::StrictMode);
    if (isNotEmpty(link) && ArticleTemplate::isWebAddress(address)) {
        web->loadRequest(address);
    } else {
        ArticleTemplate::loadTemplate(*web);
    }
    web->scrollView()->setBounces(false);
}

void NewsDetailViewController::pageDidFinishLoad(pf::WebView& view) {
    articleShown();
    // The record is null until showNews has run, so a page that finishes before the answer is left
    // unfilled.
    if (!newsDetail_) return;
    ArticleTemplate::fill(view, newsDetail_->value(QStringLiteral("txt")), newsDetail_->value(QStringLiteral("title")),
                          newsDetail_->value(QStringLiteral("releaseDate")));
}
