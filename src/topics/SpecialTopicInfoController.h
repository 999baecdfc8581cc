#pragma once
// The text of a special topic on the local page template: the topic's description, its short name
// as the title and a fixed date label. The screen title is the topic's name.

#include "platform/foundation/Value.h"
#include "src/guides/ArticlePageController.h"
#include "src/store/SpecialTopic.h"

#include <memory>

class SpecialTopicInfoController : public ArticlePageController {
public:
    // The date the page shows for every topic.
    static constexpr const char* fixedDate = "2014-6-27 11:44:59";

    SpecialTopic* specialTopic() const { return specialTopic_.get(); }
    void setSpecialTopic(std::shared_ptr<SpecialTopic> topic) { specialTopic_ = std::move(topic); }

    void viewWillAppear(bool animated) override;
    void viewDidLoad() override;

    // The topic's answer: the template.
    void showInfo(const pf::Value& answer);

protected:
    void pageDidFinishLoad(pf::WebView& view) override;

private:
    std::shared_ptr<SpecialTopic> specialTopic_;
    pf::Value dict_;
};
