/*
 * Declares a collection view that places items in sections with a flow layout, together with its
 * data source and delegate interfaces. The data source supplies counts, cells and section headers.
 * The delegate can veto or hear of selection, and can override each layout value per section or
 * per item by returning a value rather than nothing. The view keeps one selected item at most, and
 * has cells only for the items within its bounds.
 */
#pragma once
// CollectionView: items in sections laid out by a flow layout, asked of a data source, with
// reusable cells registered by identifier (layouts or factories), selection by tap, and optional
// section headers from the delegate. Only the items in view have cells.

#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/Nib.h"
#include "platform/ui/lists/ReusableCells.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace pf {

class CollectionView;

class CollectionViewDataSource : public virtual Trackable {
public:
    // With no override the view has one section.
    virtual int numberOfSectionsInCollectionView(CollectionView& view) { return 1; }
    virtual int collectionViewNumberOfItemsInSection(CollectionView& view, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& view,
                                                                                     const IndexPath& indexPath) = 0;
    // A section header ("header") or footer ("footer") view, or nothing.
    virtual std::shared_ptr<View> collectionViewViewForSupplementaryElement(CollectionView& view, const QString& kind,
                                                                             const IndexPath& indexPath) {
        return nullptr;
    }
};

// The delegate, with the flow layout's per-item and per-section answers (nothing: the layout's).
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    // Returning false makes a tap do nothing, leaving the current selection as it is.
    virtual bool collectionViewShouldSelectItemAtIndexPath(CollectionView& view, const IndexPath& indexPath) {
        return true;
    }
    virtual void collectionViewDidSelectItemAtIndexPath(CollectionView& view, const IndexPath& indexPath) {}
    virtual void collectionViewDidDeselectItemAtIndexPath(CollectionView& view, const IndexPath& indexPath) {}
    // Called only for cells newly obtained from the data source, not for cells kept from the
    // previous layout.
    virtual void collectionViewWillDisplayCell(CollectionView& view, CollectionViewCell& cell, const IndexPath& ip) {}
    virtual std::optional<Size> collectionViewLayoutSizeForItemAtIndexPath(CollectionView& view, const IndexPath& ip) {
        return std::nullopt;
    }
    virtual std::optional<EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(CollectionView& view, int section) {
        return std::nullopt;
    }
    virtual std::optional<double> collectionViewLayoutMinimumLineSpacingForSectionAtIndex(CollectionView& view,
                                                                                          int section) {
        return std::nullopt;
    }
    virtual std::optional<double> collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(CollectionView& view,
                                                                                               int section) {
        return std::nullopt;
    }
    // Only the component along the scroll axis matters; zero or less means the section has no
    // header.
    virtual std::optional<Size> collectionViewLayoutReferenceSizeForHeaderInSection(CollectionView& view, int section) {
        return std::nullopt;
    }
};

class CollectionView : public ScrollView {
public:
    explicit CollectionView(const Rect& frame = {}, CollectionViewFlowLayout layout = {});
    ~CollectionView() override;

    // Changes made through this reference do not mark the geometry stale; setCollectionViewLayout
    // does.
    CollectionViewFlowLayout& collectionViewLayout() { return layout_; }
    void setCollectionViewLayout(const CollectionViewFlowLayout& layout);
    CollectionViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(CollectionViewDataSource* dataSource);
    CollectionViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(CollectionViewDelegate* delegate);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }
    std::shared_ptr<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);

    void registerNib(std::shared_ptr<Nib> nib, const QString& identifier);
    void registerCellFactory(std::function<std::shared_ptr<CollectionViewCell>()> factory, const QString& identifier);
    template <class Cell>
    void registerClass(const QString& identifier) {
        registerCellFactory([] { return std::make_shared<Cell>(); }, identifier);
    }
    // A cell from the pool or a new one from the registration (nothing when none is registered).
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const QString& identifier, const IndexPath& indexPath);

    void reloadData();
    void reloadItems(const std::vector<IndexPath>& indexPaths);
    // Inserts and deletes reload everything, so every shown cell is requested again.
    void insertItems(const std::vector<IndexPath>&) { reloadData(); }
    void deleteItems(const std::vector<IndexPath>&) { reloadData(); }
    // Both counts compute the geometry first when it is stale, so they reflect the data source.
    int numberOfSections();
    int numberOfItemsInSection(int section);

    // An empty Rect is returned for a section or item that is out of range.
    Rect frameForItemAtIndexPath(const IndexPath& indexPath);
    // Checks the items in section and item order and returns the first frame containing the point;
    // headers are never hit.
    std::optional<IndexPath> indexPathForItemAtPoint(Point point);
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell);
    CollectionViewCell* cellForItemAtIndexPath(const IndexPath& indexPath);
    std::vector<CollectionViewCell*> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    void scrollToItemAtIndexPath(const IndexPath& indexPath, bool animated);

    // In the ordering of std::set, which holds at most one path.
    std::vector<IndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
    void selectItemAtIndexPath(const IndexPath& indexPath, bool animated);
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated);
    // Goes through the same allowsSelection and delegate checks as a real tap.
    void tapItemAtIndexPath(const IndexPath& indexPath);

    void layoutSubviews() override;
    void touchesBegan(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

private:
    // Frames in content coordinates, one per item in order, plus the header's rect and view when
    // the section has one.
    struct Section {
        std::vector<Rect> items;
        Rect header;
        std::shared_ptr<View> headerView;
    };
    void computeGeometry();
    void ensureGeometry();
    void layoutNow();

    CollectionViewFlowLayout layout_;
    Weak<CollectionViewDataSource> dataSource_;
    Weak<CollectionViewDelegate> delegate_;
    bool allowsSelection_ = true;
    std::shared_ptr<View> backgroundView_;
    // Cleared by the layout, data source and delegate setters; ensureGeometry recomputes only when
    // this is false.
    bool geometryValid_ = false;
    // True only while layoutSubviews runs; it makes layoutNow do nothing.
    bool inLayout_ = false;
    std::vector<Section> sections_;
    ReusableCells<CollectionViewCell> cells_{ReusableCells<CollectionViewCell>::NewIdentifier::Registered};
    // Header views added in the last layout, compared on the next one to remove those that have
    // scrolled out.
    std::vector<std::shared_ptr<View>> shownHeaders_;
    std::set<IndexPath> selected_;
    // The item under the touch when it began; cleared when the touch ends or is cancelled.
    std::optional<IndexPath> touched_;
};

}  // namespace pf
