/*
 * Loads a special topic's text. Once the view loads, it asks for the topic by its "sid" and hands
 * the answer to the inherited article flow. showInfo starts the wait, prepares the web view and
 * loads the template. When the page finishes loading, the stored answer fills it.
 */
#include "src/topics/SpecialTopicInfoController.h"

#include "platform/foundation/Delivery.h"
#include "src/guides/ArticleTemplate.h"
#include "src/topics/SpecialTopicService.h"
#include "src/widgets/UIBarButtonItem+IW.h"

void SpecialTopicInfoController::viewWillAppear(bool animated) {
    ArticlePageController::viewWillAppear(animated);
    setBackItem(*this);
}

void SpecialTopicInfoController::viewDidLoad() {
    ArticlePageController::viewDidLoad();
    // Without a topic there is no title and no request.
    if (!specialTopic_) return;
    setTitle(specialTopic_->value(QStringLiteral("name")).toString());
    SpecialTopicService::requestSpecialTopicWithId(
        specialTopic_->value(QStringLiteral("sid")),
        pf::deliveryTo(this, [](SpecialTopicInfoController& self, const pf::Value& answer) {
            self.showInfo(answer);
        }),
        pf::deliveryTo(this, [](SpecialTopicInfoController& self, const pf::HttpError&) {
            // A failed request goes to the inherited failure handling.
            self.articleFailed();
        }));
}

void SpecialTopicInfoController::showInfo(const pf::Value& answer) {
    waitForArticle();
    prepareWebView();
    // The answer is stored before the template loads because pageDidFinishLoad reads it from
    // dict_.
    dict_ = answer;
    if (pf::WebView* web = webView()) {
        ArticleTemplate::loadTemplate(*web);
        web->scrollView()->setBounces(false);
        web->scrollView()->setShowsVerticalScrollIndicator(false);
    }
}

// The busy indicator goes once the page is filled.
void SpecialTopicInfoController::pageDidFinishLoad(pf::WebView& view) {
    // The template gets the answer's "desc" and "shortName" and the fixed date, in that order.
    articleShown();
    ArticleTemplate::fill(view, dict_["desc"], dict_["shortName"], pf::Value(QString::fromLatin1(fixedDate)));
}
