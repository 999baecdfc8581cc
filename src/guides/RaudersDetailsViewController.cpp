/*
 * Loads one guide article by its id into the article web page. viewDidLoad sets up the waiting
 * state and asks for the article. loadData keeps the answer and loads the template.
 * pageDidFinishLoad fills the template from the kept answer once the page has loaded.
 */
#include "src/guides/RaudersDetailsViewController.h"

#include "platform/foundation/Delivery.h"
#include "src/guides/ArticleTemplate.h"
#include "src/guides/RaidersService.h"
#include "src/widgets/UIBarButtonItem+IW.h"

void RaudersDetailsViewController::viewDidLoad() {
    ArticlePageController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    waitForArticle();
    hideTabBar();
    sizeWebView();
    setBackItem(*this);
    RaidersService::requestFoodShoppingInfoWithID(
        ID_,
        pf::deliveryTo(this, [](RaudersDetailsViewController& self, const pf::Value& answer) {
            self.loadData(answer);
        }),
        pf::deliveryTo(this, [](RaudersDetailsViewController& self, const pf::HttpError&) {
            self.articleFailed();
        }));
}

void RaudersDetailsViewController::loadData(const pf::Value& answer) {
    prepareWebView();
    setTitle(answer["title"].toString());
    // Kept because pageDidFinishLoad runs later, after the template has loaded, and fills it from
    // this answer.
    dict_ = answer;
    if (pf::WebView* web = webView()) {
        ArticleTemplate::loadTemplate(*web);
        web->scrollView()->setBounces(false);
    }
}

void RaudersDetailsViewController::pageDidFinishLoad(pf::WebView& view) {
    articleShown();
    ArticleTemplate::fill(view, dict_["txt"], dict_["title"], dict_["releaseDate"]);
}
