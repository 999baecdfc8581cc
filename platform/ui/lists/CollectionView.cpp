/*
 * Lays out sections of items in a flow along the scrolling axis, shows cells only for the items
 * inside the bounds, and handles a single selection by tap. computeGeometry asks the data source
 * and the delegate for counts, sizes, spacings and headers, and caches one item frame per item
 * until the layout, data source or delegate changes or a reload happens. layoutSubviews turns
 * those frames into cells, taking them from the ReusableCells pool or asking the data source, and
 * keeps the header views of sections in view. Queries that need cells lay out first, unless they
 * are called from inside layoutSubviews.
 */
#include "platform/ui/lists/CollectionView.h"

#include "platform/foundation/Log.h"

#include <algorithm>

namespace pf {

CollectionView::CollectionView(const Rect& frame, CollectionViewFlowLayout layout)
    : ScrollView(frame), layout_(layout) {
    // A new collection view has a black background.
    setBackgroundColor(Color::black());
}

CollectionView::~CollectionView() = default;

// Geometry is marked stale so the next ensureGeometry recomputes it with the new layout.
void CollectionView::setCollectionViewLayout(const CollectionViewFlowLayout& layout) {
    layout_ = layout;
    geometryValid_ = false;
    setNeedsLayout();
}

void CollectionView::setDataSource(CollectionViewDataSource* dataSource) {
    dataSource_ = Weak<CollectionViewDataSource>(dataSource);
    geometryValid_ = false;
    setNeedsLayout();
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate) {
    delegate_ = Weak<CollectionViewDelegate>(delegate);
    ScrollView::setDelegate(delegate);
    geometryValid_ = false;
    setNeedsLayout();
}

// The background view sits at subview index 0, behind every cell and header.
void CollectionView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) insertSubview(backgroundView_, 0);
}

void CollectionView::registerNib(std::shared_ptr<Nib> nib, const QString& identifier) {
    cells_.registerNib(std::move(nib), identifier);
}

void CollectionView::registerCellFactory(std::function<std::shared_ptr<CollectionViewCell>()> factory,
                                         const QString& identifier) {
    // The identifier the pool passes to the factory is ignored; each call simply makes a new cell.
    cells_.registerFactory([factory = std::move(factory)](const QString&) { return factory(); }, identifier);
}

// The IndexPath is not used; cells are handed out by identifier only.
std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const QString& identifier, const IndexPath&) {
    auto cell = cells_.dequeue(identifier);
    // (A registered factory that makes nothing is not reported.)
    if (!cell && !cells_.hasFactory(identifier)) {
        log(QStringLiteral("No cell is registered for the reuse identifier \"%1\"").arg(identifier));
    }
    return cell;
}

void CollectionView::computeGeometry() {
    // Marked valid before the work starts, so a data source or delegate callback that calls
    // numberOfSections or frameForItemAtIndexPath meanwhile does not restart it.
    geometryValid_ = true;
    sections_.clear();
    CollectionViewDataSource* ds = dataSource_.get();
    CollectionViewDelegate* d = delegate_.get();
    const bool vertical = layout_.scrollDirection == CollectionViewScrollDirection::Vertical;
    const Rect b = bounds();
    // Work in (along, across): along is the scrolling axis.
    const double across = vertical ? b.width : b.height;
    double along = 0;
    // With no data source the count is 0. This is why the data source can be called without a null
    // check further down in the loop.
    const int count = ds ? std::max(0, ds->numberOfSectionsInCollectionView(*this)) : 0;
    for (int s = 0; s < count; ++s) {
        Section sec;
        // Each per-section value comes from the delegate when it gives one, and from the flow
        // layout otherwise.
        const EdgeInsets in = (d ? d->collectionViewLayoutInsetForSectionAtIndex(*this, s) : std::nullopt)
                                  .value_or(layout_.sectionInset);
        const double lineSpacing = (d ? d->collectionViewLayoutMinimumLineSpacingForSectionAtIndex(*this, s)
                                      : std::nullopt).value_or(layout_.minimumLineSpacing);
        const double itemSpacing = (d ? d->collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(*this, s)
                                      : std::nullopt).value_or(layout_.minimumInteritemSpacing);
        const Size headerSize = (d ? d->collectionViewLayoutReferenceSizeForHeaderInSection(*this, s) : std::nullopt)
                                    .value_or(layout_.headerReferenceSize);
        const double headerAlong = vertical ? headerSize.height : headerSize.width;
        // A section gets a header only when its header's size along the scroll axis is positive.
        // The header spans the full cross width and sits before the section's inset.
        if (headerAlong > 0) {
            sec.header = vertical ? Rect{0, along, b.width, headerAlong} : Rect{along, 0, headerAlong, b.height};
            sec.headerView = ds->collectionViewViewForSupplementaryElement(*this, QStringLiteral("header"), IndexPath{s, 0});
        }
        along += headerAlong;
        const double startAcross = vertical ? in.left : in.top;
        const double endAcross = across - (vertical ? in.right : in.bottom);
        along += vertical ? in.top : in.left;
        const int items = std::max(0, ds->collectionViewNumberOfItemsInSection(*this, s));
        std::vector<Size> sizes;
        for (int i = 0; i < items; ++i) {
            sizes.push_back((d ? d->collectionViewLayoutSizeForItemAtIndexPath(*this, IndexPath{s, i}) : std::nullopt)
                                .value_or(layout_.itemSize));
        }
        sec.items.resize(items);
        int i = 0;
        bool firstLine = true;
        while (i < items) {
            // Gather one line.
            std::vector<int> line;
            double used = 0;
            while (i < items) {
                const double w = vertical ? sizes[i].width : sizes[i].height;
                const double need = line.empty() ? w : used + itemSpacing + w;
                // Items are added until the next one would pass the far inset; the 1e-9 absorbs
                // rounding. The first item always goes in, even when too wide, so every pass adds
                // at least one item. For example, width 320, insets 10 and 10, items 100 and
                // spacing 10 put two items on each line (a third would need 330).
                if (!line.empty() && startAcross + need > endAcross + 1e-9) break;
                used = need;
                line.push_back(i++);
            }
            // Line spacing goes between lines only, not before the first line.
            if (!firstLine) along += lineSpacing;
            firstLine = false;
            double lineThickness = 0;
            for (int k : line) lineThickness = std::max(lineThickness, vertical ? sizes[k].height : sizes[k].width);
            // A line of one item centres it; longer lines spread their items over the room.
            const double room = endAcross - startAcross;
            double spacing = itemSpacing;
            double pos = startAcross;
            if (line.size() == 1) {
                const double w = vertical ? sizes[line[0]].width : sizes[line[0]].height;
                // A lone item is centred in the room, or placed at the start when it is wider. For
                // example, a room of 300 and an item of 80 give 110 past the start.
                pos = startAcross + std::max(0.0, (room - w) / 2);
            } else {
                double sum = 0;
                for (int k : line) sum += vertical ? sizes[k].width : sizes[k].height;
                // Items are spread so the first touches the start and the last touches the end.
                // For example, two items of 100 in a room of 300 get a spacing of 100, at 10 and
                // 210.
                spacing = (room - sum) / static_cast<double>(line.size() - 1);
            }
            for (int k : line) {
                const double w = vertical ? sizes[k].width : sizes[k].height;
                const double h = vertical ? sizes[k].height : sizes[k].width;
                // Items thinner than the line are centred across the line's thickness.
                const double offset = (lineThickness - h) / 2;
                // In horizontal scrolling the axes swap back, so each frame keeps the item's own
                // width and height.
                sec.items[k] = vertical ? Rect{pos, along + offset, w, h} : Rect{along + offset, pos, h, w};
                pos += w + spacing;
            }
            along += lineThickness;
        }
        along += vertical ? in.bottom : in.right;
        sections_.push_back(std::move(sec));
    }
    // The content extends along the scroll axis only and matches the bounds across it.
    setContentSize(vertical ? Size{b.width, along} : Size{along, b.height});
}

void CollectionView::ensureGeometry() {
    if (!geometryValid_) computeGeometry();
}

void CollectionView::reloadData() {
    // Holds a strong reference, when one exists, so that callbacks cannot destroy the view partway
    // through this call.
    auto keep = weak_from_this().lock();
    // Every cell goes back to the pool and every header is taken down, so the next layout rebuilds
    // all of them from the data source.
    cells_.enqueueAll();
    for (auto& h : shownHeaders_) h->removeFromSuperview();
    shownHeaders_.clear();
    computeGeometry();
    // Selected paths that no longer exist after the reload are dropped.
    std::erase_if(selected_, [this](const IndexPath& ip) {
        return ip.section >= static_cast<int>(sections_.size()) ||
               ip.row >= static_cast<int>(sections_[ip.section].items.size());
    });
    const Point max = maximumContentOffset();
    // The offset is pulled back within the new maximum when the content has shrunk, but not while
    // the user is dragging.
    if (!isDragging() && (contentOffset().y > max.y || contentOffset().x > max.x)) {
        setContentOffset({std::min(contentOffset().x, max.x), std::min(contentOffset().y, max.y)});
    }
    setNeedsLayout();
}

void CollectionView::reloadItems(const std::vector<IndexPath>& indexPaths) {
    // Geometry is recomputed for every item, but only the given paths' cells go back to the pool.
    computeGeometry();
    cells_.enqueueAt(indexPaths);
    setNeedsLayout();
}

int CollectionView::numberOfSections() {
    ensureGeometry();
    return static_cast<int>(sections_.size());
}

int CollectionView::numberOfItemsInSection(int section) {
    ensureGeometry();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return static_cast<int>(sections_[section].items.size());
}

Rect CollectionView::frameForItemAtIndexPath(const IndexPath& ip) {
    ensureGeometry();
    if (ip.section < 0 || ip.section >= static_cast<int>(sections_.size())) return {};
    const auto& items = sections_[ip.section].items;
    if (ip.row < 0 || ip.row >= static_cast<int>(items.size())) return {};
    return items[ip.row];
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point p) {
    ensureGeometry();
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        for (int i = 0; i < static_cast<int>(sections_[s].items.size()); ++i) {
            if (sections_[s].items[i].contains(p)) return IndexPath{s, i};
        }
    }
    return std::nullopt;
}

void CollectionView::layoutNow() {
    // Inside layoutSubviews (for example, a data source calling visibleCells) this does nothing,
    // so layout does not start again while it is running.
    if (!inLayout_) layoutIfNeeded();
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) {
    layoutNow();
    return cells_.indexPathOf(cell);
}

CollectionViewCell* CollectionView::cellForItemAtIndexPath(const IndexPath& ip) {
    layoutNow();
    return cells_.cellAt(ip);
}

std::vector<CollectionViewCell*> CollectionView::visibleCells() {
    layoutNow();
    return cells_.cells();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    layoutNow();
    return cells_.indexPaths();
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& ip, bool animated) {
    // An out-of-range path gives an empty frame.
    scrollRectToVisible(frameForItemAtIndexPath(ip), animated);
}

void CollectionView::layoutSubviews() {
    auto keep = weak_from_this().lock();
    inLayout_ = true;
    ensureGeometry();
    const Rect b = bounds();
    if (backgroundView_) backgroundView_->setFrame(b);
    CollectionViewDataSource* ds = dataSource_.get();
    CollectionViewDelegate* d = delegate_.get();
    ReusableCells<CollectionViewCell>::Map next;
    // Items that left the view go back to the pool first, so the new items can reuse them.
    cells_.keepOnly([&](const IndexPath& ip) { return frameForItemAtIndexPath(ip).intersects(b); });
    for (int s = 0; s < static_cast<int>(sections_.size()) && ds; ++s) {
        for (int i = 0; i < static_cast<int>(sections_[s].items.size()); ++i) {
            const Rect r = sections_[s].items[i];
            if (!r.intersects(b)) continue;
            const IndexPath ip{s, i};
            // A cell already shown at this path is kept. Only cells newly obtained from the data
            // source get collectionViewWillDisplayCell, and a path whose cell comes back null is
            // skipped.
            std::shared_ptr<CollectionViewCell> cell = cells_.take(ip);
            if (!cell) {
                cell = ds->collectionViewCellForItemAtIndexPath(*this, ip);
                if (!cell) continue;
                if (d) d->collectionViewWillDisplayCell(*this, *cell, ip);
            }
            cell->setFrame(r);
            cell->setSelected(selected_.count(ip) != 0);
            // Cells go just above the background view, or at index 0 without one, which keeps them
            // below the headers added later.
            if (cell->superview() != this) insertSubview(cell, backgroundView_ ? 1 : 0);
            next[ip] = cell;
        }
    }
    // The cells gathered in this pass become the pool's set of shown cells.
    cells_.replace(std::move(next));
    // Headers that stay shown stay where they are in the tree.
    std::vector<std::shared_ptr<View>> shown;
    for (const Section& sec : sections_) {
        if (sec.headerView && sec.header.intersects(b)) {
            sec.headerView->setFrame(sec.header);
            if (sec.headerView->superview() != this) addSubview(sec.headerView);
            shown.push_back(sec.headerView);
        }
    }
    for (auto& h : shownHeaders_) {
        // Headers shown before but not in this pass are removed.
        if (std::find(shown.begin(), shown.end(), h) == shown.end()) h->removeFromSuperview();
    }
    shownHeaders_ = std::move(shown);
    inLayout_ = false;
}

// Single selection: every previously selected cell in view is unmarked before the new one is
// selected. The animated flag is not used.
void CollectionView::selectItemAtIndexPath(const IndexPath& ip, bool) {
    for (const IndexPath& old : selected_) {
        if (CollectionViewCell* cell = cells_.cellAt(old)) cell->setSelected(false);
    }
    selected_.clear();
    selected_.insert(ip);
    if (CollectionViewCell* cell = cells_.cellAt(ip)) cell->setSelected(true);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& ip, bool) {
    selected_.erase(ip);
    if (CollectionViewCell* cell = cells_.cellAt(ip)) cell->setSelected(false);
}

void CollectionView::tapItemAtIndexPath(const IndexPath& ip) {
    auto keep = weak_from_this().lock();
    if (!allowsSelection_) return;
    CollectionViewDelegate* d = delegate_.get();
    if (d && !d->collectionViewShouldSelectItemAtIndexPath(*this, ip)) return;
    // The old selection is copied because deselecting changes selected_ while it is being
    // iterated. The delegate is fetched again after each callback, since a callback may replace
    // it. Tapping the selected item keeps it selected and reports it as selected again.
    const std::set<IndexPath> old = selected_;
    for (const IndexPath& o : old) {
        if (o == ip) continue;
        deselectItemAtIndexPath(o, false);
        if (CollectionViewDelegate* dd = delegate_.get()) dd->collectionViewDidDeselectItemAtIndexPath(*this, o);
    }
    selectItemAtIndexPath(ip, false);
    if (CollectionViewDelegate* dd = delegate_.get()) dd->collectionViewDidSelectItemAtIndexPath(*this, ip);
}

void CollectionView::touchesBegan(const Touch& touch) {
    touched_ = indexPathForItemAtPoint(touch.locationInView(this));
    if (touched_) {
        if (CollectionViewCell* cell = cells_.cellAt(*touched_)) cell->setHighlighted(true);
    }
}

// A tap counts only when the touch ends over the item where it began; the highlight is cleared
// either way.
void CollectionView::touchesEnded(const Touch& touch) {
    if (!touched_) return;
    const IndexPath ip = *touched_;
    touched_.reset();
    if (CollectionViewCell* cell = cells_.cellAt(ip)) cell->setHighlighted(false);
    const auto now = indexPathForItemAtPoint(touch.locationInView(this));
    if (now && *now == ip) tapItemAtIndexPath(ip);
}

void CollectionView::touchesCancelled(const Touch&) {
    if (!touched_) return;
    if (CollectionViewCell* cell = cells_.cellAt(*touched_)) cell->setHighlighted(false);
    touched_.reset();
}

}  // namespace pf
