#pragma once
// A news article: it asks for the article of its id and shows it on the local page template
// (text, title and "时间:  " with the release date), or, when the article carries a web address in
// "link", that page instead. The title is the one the opener set, if any.

#include "platform/foundation/Value.h"
#include "src/guides/ArticlePageController.h"
#include "src/store/NewsDetail.h"

#include <memory>

class NewsDetailViewController : public ArticlePageController {
public:
    const pf::Value& sid() const { return sid_; }
    void setSid(const pf::Value& sid) { sid_ = pf::Value(sid.toString()); }

    void viewWillAppear(bool animated) override;
    void viewDidLoad() override;

    // The article's answer: the page or the template.
    void showNews(const pf::Value& answer);
    NewsDetail* newsDetail() const { return newsDetail_.get(); }

protected:
    void pageDidFinishLoad(pf::WebView& view) override;

private:
    pf::Value sid_;
    std::shared_ptr<NewsDetail> newsDetail_;
};
