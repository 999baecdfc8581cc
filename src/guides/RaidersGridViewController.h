#pragma once
// The shape of the guide grids: a collection view of guides (picture and title, layout
// "RaidersCollectionViewCell") under the navigation bar, a busy indicator in its middle, and a tap
// on a guide opening its article. Grids that page hold their result set in a PagedQuery ("page"):
// the load-more footer asks for the next page only when none is on its way and the last is not in,
// the page counter moves on only when a page has answered (a failed page is asked again on the
// next pull), and answers of an earlier result set are dropped.

#include "platform/foundation/Value.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/LoadMoreFooter.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"
#include "src/net/PagedQuery.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"

#include <functional>
#include <memory>
#include <vector>

class RaidersGridViewController : public pf::ViewController,
                                  public pf::CollectionViewDataSource,
                                  public pf::CollectionViewDelegate {
public:
    static constexpr const char* refreshingText = "正在帮你加载数据...";
    // The layout of a grid that starts `top` points down the screen (below the navigation bar, or
    // below a bar of type buttons).
    static std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner, double top);

    explicit RaidersGridViewController(const QString& nibName = QString());
    ~RaidersGridViewController() override;

    void loadView() override;
    // Registers the item layout with the grid.
    void viewDidLoad() override;

    // Outlets.
    pf::CollectionView* collectionView() const { return collectionView_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }
    // The guides shown (ContentItem dictionaries), in arrival order.
    const pf::Array& list() const { return list_; }
    // The paging of the result set shown.
    const PagedQuery& paging() const { return paging_; }
    // The load-more footer of paging grids, once made.
    pf::LoadMoreFooter* footer() const { return footer_.get(); }

    int collectionViewNumberOfItemsInSection(pf::CollectionView& view, int section) override;
    std::shared_ptr<pf::CollectionViewCell> collectionViewCellForItemAtIndexPath(pf::CollectionView& view,
                                                                                 const pf::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(pf::CollectionView& view, const pf::IndexPath& indexPath) override;

protected:
    using PageAnswer = std::function<void(const pf::Value& answer)>;
    // Where the grid starts on the screen.
    virtual double gridTop() const { return kBarsHeight; }
    // Sends the page with the grid's request.
    virtual void sendPage(const PagedQuery::Page& page, PageAnswer done) {}
    // Whether an answer that leaves the grid empty reloads it.
    virtual bool reloadsWhenEmpty() const { return true; }

    // Adds the load-more footer, whose pull asks for the next page.
    void setupFooter();
    // Asks for the next page of the result set, unless one is on its way or the last is in.
    void loadNextPage();
    // A new result set: page 1 (or `firstPage`) next, no guides shown, the footer shown again.
    void startResultSet(const pf::Dictionary& fixedParameters, int firstPage = 1);
    void reloadGrid();

    pf::Array list_;
    PagedQuery paging_{QStringLiteral("page")};
    // The busy indicator: started with a new result set, it turns until that set's first page ends
    // (a footer's later pages leave it alone).
    requestwait::Spinner maskWait_;

private:
    void takePage(const PagedQuery::Page& page, const pf::Value& answer);

    pf::Weak<pf::CollectionView> collectionView_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
    std::shared_ptr<pf::LoadMoreFooter> footer_;
};
