#include "src/guides/RaudersDetailsViewController.h"

#include "src/guides/ArticleTemplate.h"
#include "src/guides/RaidersService.h"
#include "src/widgets/UIBarButtonItem+IW.h"

void RaudersDetailsViewController::viewDidLoad() {
    ArticlePageController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    if (mask()) mask()->startAnimating();
    hideTabBar();
    sizeWebView();
    setBackItem(*this);
    pf::Weak<RaudersDetailsViewController> weak(this);
    RaidersService::requestFoodShoppingInfoWithID(
        ID_,
        [weak](const pf::Value& answer) {
            if (RaudersDetailsViewController* self = weak.get()) self->loadData(answer);
        },
        [weak](const pf::HttpError&) {
            if (RaudersDetailsViewController* self = weak.get()) self->articleFailed();
        });
}

void RaudersDetailsViewController::loadData(const pf::Value& answer) {
    prepareWebView();
    setTitle(answer["title"].toString());
    dict_ = answer;
    if (pf::WebView* web = webView()) {
        ArticleTemplate::loadTemplate(*web);
        web->scrollView()->setBounces(false);
    }
}

void RaudersDetailsViewController::pageDidFinishLoad(pf::WebView& view) {
    stopMask();
    ArticleTemplate::fill(view, dict_["txt"], dict_["title"], dict_["releaseDate"]);
}
