#pragma once
// MenuView: a list menu that drops down over a dimmed backdrop covering its view. A tap on a row
// reports the row and closes the menu; a tap on the backdrop closes it without a report.

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/View.h"
#include "platform/foundation/Weak.h"

#include <QStringList>

#include <functional>
#include <memory>

class MenuViewDelegate : public virtual pf::Trackable {
public:
    virtual ~MenuViewDelegate() = default;
    virtual void menudSelectRowAtRow(int row) {}
};

class MenuView : public pf::View,
                 public pf::TableViewDataSource,
                 public pf::TableViewDelegate,
                 public pf::GestureRecognizerDelegate {
public:
    explicit MenuView(const pf::Rect& frame = {});

    // A menu over `view` with the titles, then given the delegate.
    static std::shared_ptr<MenuView> initMenuInView(pf::View* view, const QStringList& titles, MenuViewDelegate* delegate);
    void initInView(pf::View* view, const QStringList& titles);

    // Drops the list down to `point` (in the view) over 0.35 seconds; views at or below the point
    // go behind the backdrop.
    void showWithPoint(pf::Point point);
    void reloadData(const QStringList& titles);
    // Pulls the list back up and fades out over 0.35 seconds, then removes the menu and runs
    // `completion`.
    void dismissComplete(std::function<void()> completion);
    void dismissView(pf::GestureRecognizer* recognizer);

    pf::TableView* menuTableView() const { return menuTableView_.get(); }
    pf::TapGestureRecognizer* singleTap() const { return singleTap_.get(); }
    const QStringList& dataArray() const { return dataArray_; }
    pf::View* targetView() const { return targetView_.get(); }
    MenuViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(MenuViewDelegate* delegate) { delegate_ = pf::Weak<MenuViewDelegate>(delegate); }

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;
    // The backdrop's tap begins only outside the list.
    bool gestureRecognizerShouldBegin(pf::GestureRecognizer& recognizer) override;

private:
    std::shared_ptr<pf::TableView> menuTableView_;
    std::shared_ptr<pf::TapGestureRecognizer> singleTap_;
    QStringList dataArray_;
    pf::Weak<pf::View> targetView_;
    pf::Weak<MenuViewDelegate> delegate_;
};
