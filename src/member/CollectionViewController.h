#pragma once
// "我的收藏": the member's favourite attractions and hotels, one channel at a time (two buttons
// above the list), page 1 of each. Each time the screen comes on screen it shows the attraction
// channel again. Rows show name, telephone, address, picture, distance and, for hotels, the
// stars of the one hotel rule; a tap opens the detail screen of the record. A member who is not
// logged in sees the layout's label and nothing is asked for. The list of the channel chosen last
// is the one request waited on (a RequestToken): the answer of a channel left behind is dropped,
// the spinner ends with the request, and a failure keeps the rows shown, under their own channel,
// and says so (a failure never reads as no favourites).

#include "platform/foundation/Value.h"
#include "platform/location/Location.h"
#include "platform/ui/Label.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"
#include "src/net/RequestToken.h"

class CollectionViewController : public pf::ViewController,
                                 public pf::TableViewDataSource,
                                 public pf::TableViewDelegate {
public:
    // The label's text for a member who is not logged in, and for no favourites.
    static const QString kNotLoggedInText;
    static const QString kEmptyText;  // "您未收藏、可以去景区 酒店"

    CollectionViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Actions.
    // Selects the channel button and loads its channel (the button's tag).
    void btnClick(pf::Button* button);
    void initTableViewWithChannelId(int channelId);

    const pf::Array& data() const { return data_; }
    const RequestToken& loading() const { return loading_; }
    const pf::Value& memberId() const { return memberId_; }
    pf::Button* selectedBtn() const { return selectedBtn_.get(); }
    pf::LocationCoordinate2D userLocal() const { return userLocal_; }

    // Outlets.
    pf::TableView* table() const { return table_.get(); }
    pf::Button* scenic() const { return scenic_.get(); }
    pf::Button* hotelBtn() const { return hotelBtn_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }
    pf::Label* alertLabel() const { return alertLabel_.get(); }

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

private:
    void received(const pf::Value& records);

    pf::Array data_;
    pf::Value memberId_;
    pf::Weak<pf::Button> selectedBtn_;
    pf::LocationCoordinate2D userLocal_;
    RequestToken loading_;
    // The channel whose rows the list shows.
    pf::Weak<pf::Button> shownBtn_;

    pf::Weak<pf::TableView> table_;
    pf::Weak<pf::Button> scenic_, hotelBtn_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
    pf::Weak<pf::Label> alertLabel_;
};
