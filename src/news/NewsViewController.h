#pragma once
// The travel news "资讯" (layout "NewsView"): every stored news item, newest release date first,
// read from the store once the news answer has come; a tap opens the article.

#include "platform/foundation/Value.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"
#include "src/net/RequestToken.h"

class NewsViewController : public pf::ViewController, public pf::TableViewDataSource, public pf::TableViewDelegate {
public:
    static constexpr const char* layoutName = "NewsView";
    static void registerLayout();

    explicit NewsViewController(const QString& nibName = QString::fromLatin1(layoutName));

    void viewWillAppear(bool animated) override;
    void viewDidLoad() override;

    // The News records shown.
    const pf::Array& news() const { return news_; }
    pf::TableView* table() const { return table_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

private:
    pf::Array news_;
    pf::Weak<pf::TableView> table_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
    // The list's request; the spinner follows it.
    RequestToken loading_;
};
