#pragma once
// The guides of a content channel ("content/list.jspx"): opened with `index` 5 it is "不可错过",
// channel 171; any other index has no title and channel 0. Page 1 is asked as the view loads, the
// load-more footer pages on until the last page. The grid reloads only once it holds guides.

#include "src/guides/RaidersGridViewController.h"

class RaudersTipsViewController : public RaidersGridViewController {
public:
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    int channelId() const { return channelId_; }

    void viewDidLoad() override;
    // Asks for the next page of the channel.
    void reloadData();

protected:
    void sendPage(const PagedQuery::Page& page, PageAnswer done) override;
    bool reloadsWhenEmpty() const override { return false; }

private:
    int index_ = 0;
    int channelId_ = 0;
};
