#pragma once
// The enterprise directory ("企业黄页", layout "EnterpriseViewController"): category buttons whose
// tags are the content channels, and a list of the category's enterprises with address and
// telephone; a row or its call button offers the call. Telephones are shown only for the channels
// 356, 357 and 358. An answer for a category that is no longer the selected one is dropped.

#include "platform/foundation/Value.h"
#include "src/net/RequestToken.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"

#include <QStringList>

class EnterpriseViewController : public pf::ViewController,
                                 public pf::TableViewDataSource,
                                 public pf::TableViewDelegate {
public:
    static constexpr const char* layoutName = "EnterpriseViewController";
    static void registerLayouts();

    EnterpriseViewController();

    void viewDidLoad() override;

    // A category button (its tag is the channel id).
    void btnClick(pf::Button* button);
    // The call button of the row in its tag.
    void callPhone(pf::Button* button);

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

    // The telephone of a row: "attr"."telephone" for the channels 356, 357 and 358, else "".
    QString telephoneAtRow(int row) const;

    pf::TableView* tableView() const { return tableView_.get(); }
    pf::Button* travelAgency() const { return travelAgency_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }
    pf::Button* selectedBtn() const { return selectedBtn_.get(); }
    // The category buttons of the layout, in order.
    const std::vector<pf::Weak<pf::Button>>& categoryButtons() const { return categories_; }
    const pf::Value& list() const { return list_; }

private:
    static std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner);
    void call(int row);

    pf::Weak<pf::TableView> tableView_;
    pf::Weak<pf::Button> travelAgency_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
    std::vector<pf::Weak<pf::Button>> categories_;
    pf::Weak<pf::Button> selectedBtn_;
    pf::Value list_;
    QStringList phoneArray_;
    // The category whose rows the list shows.
    pf::Weak<pf::Button> shownBtn_;
    // The list request of the latest category: only its answer is shown; the spinner follows it.
    RequestToken loading_;
};
