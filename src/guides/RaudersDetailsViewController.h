#pragma once
// A guide article on the local page template: it asks for the article of its id, takes the
// article's title as the screen title, and fills the template with the text, the title and the
// date ("时间:  " and the release date). Openers set the id (and may set a title) before pushing.

#include "platform/foundation/Value.h"
#include "src/guides/ArticlePageController.h"

class RaudersDetailsViewController : public ArticlePageController {
public:
    const pf::Value& ID() const { return ID_; }
    void setID(const pf::Value& ID) { ID_ = pf::Value(ID.toString()); }

    void viewDidLoad() override;

    // The article's answer: the title, then the template.
    void loadData(const pf::Value& answer);
    const pf::Value& dict() const { return dict_; }

protected:
    void pageDidFinishLoad(pf::WebView& view) override;

private:
    pf::Value ID_;
    pf::Value dict_;
};
