/*
 * Lays out a vertical table on a scroll view. computeGeometry asks the data source and delegate
 * for counts, titles, views and heights and caches each row's top and height in sections_;
 * geometryValid_ marks when that cache is stale. layoutSubviews uses the cache to send cells
 * outside the bounds back to the pool, reuse or request cells for the rows in view, and add, pin
 * or drop section header and footer views. Selection is a set of index paths kept apart from the
 * cells and applied to each cell as it is placed. A touch highlights its row, and a touch that
 * ends on the row it began on taps it.
 */
#include "platform/ui/lists/TableView.h"

#include "platform/foundation/Log.h"

#include <algorithm>

namespace pf {

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    setBackgroundColor(style == TableViewStyle::Grouped ? Color::rgb(239, 239, 244) : Color::white());
    setAlwaysBounceVertical(true);
    // Grouped tables also get 10-point default section header and footer heights.
    if (style == TableViewStyle::Grouped) {
        sectionHeaderHeight_ = 10;
        sectionFooterHeight_ = 10;
    }
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource* dataSource) {
    dataSource_ = Weak<TableViewDataSource>(dataSource);
    // Setters that can change heights clear geometryValid_ so the next query or layout recomputes;
    // the separator setters below only request layout.
    geometryValid_ = false;
    setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = Weak<TableViewDelegate>(delegate);
    // The table delegate is also set as the scroll view delegate, so one object gets both kinds of
    // callback.
    ScrollView::setDelegate(delegate);
    geometryValid_ = false;
    setNeedsLayout();
}

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    geometryValid_ = false;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height) {
    sectionHeaderHeight_ = height;
    geometryValid_ = false;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double height) {
    sectionFooterHeight_ = height;
    geometryValid_ = false;
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    setNeedsLayout();
}

void TableView::setSeparatorColor(const Color& color) {
    separatorColor_ = color;
    setNeedsLayout();
}

void TableView::setSeparatorInset(const EdgeInsets& insets) {
    separatorInset_ = insets;
    setNeedsLayout();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (headerView_) headerView_->removeFromSuperview();
    headerView_ = std::move(view);
    if (headerView_) addSubview(headerView_);
    geometryValid_ = false;
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (footerView_) footerView_->removeFromSuperview();
    footerView_ = std::move(view);
    if (footerView_) addSubview(footerView_);
    geometryValid_ = false;
    setNeedsLayout();
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 keeps the background beneath the cells, which layoutSubviews inserts at 1 above it.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

// ---- reuse ----------------------------------------------------------------------------------

void TableView::registerNib(std::shared_ptr<Nib> nib, const QString& identifier) {
    // Registration and dequeuing pass straight to cells_, which tries the pool first, then the
    // nib, then the factory.
    cells_.registerNib(std::move(nib), identifier);
}

void TableView::registerCellFactory(std::function<std::shared_ptr<TableViewCell>(const QString&)> factory,
                                    const QString& identifier) {
    cells_.registerFactory(std::move(factory), identifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const QString& identifier) {
    return cells_.dequeue(identifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const QString& identifier, const IndexPath&) {
    auto cell = dequeueReusableCell(identifier);
    // The index path is unused; this overload differs only in logging when nothing could supply a
    // cell.
    if (!cell) log(QStringLiteral("No cell is registered for the reuse identifier \"%1\"").arg(identifier));
    return cell;
}

// ---- data -----------------------------------------------------------------------------------

std::shared_ptr<View> TableView::makeTitleView(const QString& title, bool header) const {
    auto v = std::make_shared<View>();
    v->setBackgroundColor(style_ == TableViewStyle::Plain ? Color::rgb(247, 247, 247) : Color::clear());
    auto label = std::make_shared<Label>();
    // Grouped headers show upper-cased titles, while footers keep the case they were given.
    label->setText(style_ == TableViewStyle::Grouped && header ? title.toUpper() : title);
    label->setFont(style_ == TableViewStyle::Plain ? Font::boldSystemFont(14) : Font::systemFont(14));
    label->setTextColor(style_ == TableViewStyle::Plain ? Color::black() : Color::rgb(109, 109, 114));
    label->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // Tag 1 lets layoutSubviews find this label and inset it 15 points on each side.
    label->setTag(1);
    v->addSubview(label);
    return v;
}

void TableView::computeGeometry() {
    // The cache is marked valid before the data source is asked, so a query made from inside a
    // callback does not start a second recompute; it sees the sections built so far.
    geometryValid_ = true;
    sections_.clear();
    TableViewDataSource* ds = dataSource_.get();
    TableViewDelegate* d = tableDelegate_.get();
    // Sections begin below the table header view, and each stacks header, rows and footer with no
    // gaps.
    double y = headerView_ ? headerView_->frame().height : 0;
    // Negative counts from the data source count as zero, as do row counts below.
    const int count = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
    for (int s = 0; s < count; ++s) {
        Section sec;
        sec.top = y;
        sec.headerTitle = ds->tableViewTitleForHeaderInSection(*this, s);
        sec.footerTitle = ds->tableViewTitleForFooterInSection(*this, s);
        if (d) sec.headerView = d->tableViewViewForHeaderInSection(*this, s);
        if (d) sec.footerView = d->tableViewViewForFooterInSection(*this, s);
        // A title with no delegate view gets a built-in title view.
        if (!sec.headerView && !sec.headerTitle.isEmpty()) sec.headerView = makeTitleView(sec.headerTitle, true);
        if (!sec.footerView && !sec.footerTitle.isEmpty()) sec.footerView = makeTitleView(sec.footerTitle, false);
        std::optional<double> hh = d ? d->tableViewHeightForHeaderInSection(*this, s) : std::nullopt;
        // Without a delegate height, grouped headers are 35 for an untitled section 0,
        // sectionHeaderHeight_ for later untitled ones and 55 with a title. Plain headers use
        // sectionHeaderHeight_ only when there is a view, so a plain section with neither view nor
        // title gets 0.
        if (hh) sec.headerHeight = *hh;
        else if (style_ == TableViewStyle::Grouped) sec.headerHeight = sec.headerTitle.isEmpty() ? (s == 0 ? 35 : sectionHeaderHeight_) : 55;
        else sec.headerHeight = sec.headerView ? sectionHeaderHeight_ : 0;
        sec.headerTop = y;
        // A negative header height is stored as given but moves y by nothing.
        y += std::max(0.0, sec.headerHeight);
        const int rows = std::max(0, ds->tableViewNumberOfRowsInSection(*this, s));
        for (int r = 0; r < rows; ++r) {
            std::optional<double> h = d ? d->tableViewHeightForRowAtIndexPath(*this, IndexPath{s, r}) : std::nullopt;
            // Example: rowHeight_ 44 with three rows from y 35 gives tops 35, 79 and 123, and the
            // footer starts at 167.
            const double height = std::max(0.0, h ? *h : rowHeight_);
            sec.rowTops.push_back(y);
            sec.rowHeights.push_back(height);
            y += height;
        }
        std::optional<double> fh = d ? d->tableViewHeightForFooterInSection(*this, s) : std::nullopt;
        // Without a delegate height, grouped footers are 38 with a title and sectionFooterHeight_
        // without one; plain footers take sectionFooterHeight_ only when there is a view.
        if (fh) sec.footerHeight = *fh;
        else if (style_ == TableViewStyle::Grouped) sec.footerHeight = sec.footerTitle.isEmpty() ? sectionFooterHeight_ : 38;
        else sec.footerHeight = sec.footerView ? sectionFooterHeight_ : 0;
        sec.footerTop = y;
        y += std::max(0.0, sec.footerHeight);
        sec.bottom = y;
        sections_.push_back(std::move(sec));
    }
    if (footerView_) y += footerView_->frame().height;
    // The width follows the current bounds, and layoutSubviews corrects it if the bounds width
    // later differs.
    setContentSize({bounds().width, y});
}

void TableView::ensureGeometry() {
    if (!geometryValid_) computeGeometry();
}

void TableView::reloadData() {
    // Keeps this table alive for the whole call even if a callback drops its last other owner.
    auto keep = weak_from_this().lock();
    // Every cell goes back to the pool and the section views leave the tree, so the next layout
    // asks the data source afresh.
    cells_.enqueueAll();
    for (auto& v : shownSectionViews_) v->removeFromSuperview();
    shownSectionViews_.clear();
    computeGeometry();
    // Selections that no longer name a row are dropped; for example, {2, 5} goes once section 2
    // has only 3 rows.
    std::erase_if(selected_, [this](const IndexPath& ip) {
        return ip.section >= static_cast<int>(sections_.size()) ||
               ip.row >= static_cast<int>(sections_[ip.section].rowTops.size());
    });
    // A shorter content may leave the offset past its end.
    const Point max = maximumContentOffset();
    // The offset is not pulled back while the user is dragging.
    if (!isDragging() && (contentOffset().y > max.y)) setContentOffset({contentOffset().x, max.y});
    setNeedsLayout();
}

void TableView::reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation) {
    // Only the named rows lose their cells; the next layout keeps the others and asks the data
    // source only for the empty rows.
    computeGeometry();
    cells_.enqueueAt(indexPaths);
    setNeedsLayout();
}

// Section and row changes ignore their arguments and animation and reload everything.
void TableView::reloadSections(const std::vector<int>&, TableViewRowAnimation) { reloadData(); }

void TableView::insertRows(const std::vector<IndexPath>&, TableViewRowAnimation) { reloadData(); }

void TableView::deleteRows(const std::vector<IndexPath>&, TableViewRowAnimation) { reloadData(); }

int TableView::numberOfSections() {
    ensureGeometry();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section) {
    ensureGeometry();
    // Out-of-range sections give 0 rather than failing.
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return static_cast<int>(sections_[section].rowTops.size());
}

// ---- geometry -------------------------------------------------------------------------------

Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) {
    ensureGeometry();
    if (ip.section < 0 || ip.section >= static_cast<int>(sections_.size())) return {};
    const Section& s = sections_[ip.section];
    if (ip.row < 0 || ip.row >= static_cast<int>(s.rowTops.size())) return {};
    // A row spans the full bounds width, and an index path that is out of range gives an empty
    // rect.
    return {0, s.rowTops[ip.row], bounds().width, s.rowHeights[ip.row]};
}

Rect TableView::rectForSection(int section) {
    ensureGeometry();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    // A section's rect runs from its header top to its footer bottom.
    return {0, sections_[section].top, bounds().width, sections_[section].bottom - sections_[section].top};
}

Rect TableView::rectForHeaderInSection(int section) {
    ensureGeometry();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    return {0, sections_[section].headerTop, bounds().width, sections_[section].headerHeight};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) {
    ensureGeometry();
    // A linear scan over sections and rows; a point in a header, a footer or the table header
    // gives nothing.
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        const Section& sec = sections_[s];
        if (p.y < sec.top || p.y >= sec.bottom) continue;
        for (int r = 0; r < static_cast<int>(sec.rowTops.size()); ++r) {
            if (p.y >= sec.rowTops[r] && p.y < sec.rowTops[r] + sec.rowHeights[r]) return IndexPath{s, r};
        }
    }
    return std::nullopt;
}

void TableView::layoutNow() {
    // Queries call this so that cells reflect pending changes, but not from inside layoutSubviews,
    // where another layout pass would re-enter it.
    if (!inLayout_) layoutIfNeeded();
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) {
    layoutNow();
    return cells_.indexPathOf(cell);
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& ip) {
    layoutNow();
    return cells_.cellAt(ip);
}

std::vector<TableViewCell*> TableView::visibleCells() {
    layoutNow();
    return cells_.cells();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    layoutNow();
    return cells_.indexPaths();
}

View* TableView::headerViewForSection(int section) {
    layoutNow();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return nullptr;
    return sections_[section].headerView.get();
}

void TableView::scrollToRowAtIndexPath(const IndexPath& ip, TableViewScrollPosition position, bool animated) {
    const Rect r = rectForRowAtIndexPath(ip);
    const Rect b = bounds();
    const EdgeInsets in = contentInset();
    Point off = contentOffset();
    switch (position) {
        case TableViewScrollPosition::Top: off.y = r.y - in.top; break;
        // Example: row midY 500, height 600 and insets 64/0 give 500 - 268 - 64 = 168, which
        // centres the row in the area between the insets.
        case TableViewScrollPosition::Middle: off.y = r.midY() - (b.height - in.top - in.bottom) / 2 - in.top; break;
        // Puts the row's bottom at the bottom inset.
        case TableViewScrollPosition::Bottom: off.y = r.maxY() - b.height + in.bottom; break;
        // None leaves the work to scrollRectToVisible and skips the clamp below.
        case TableViewScrollPosition::None: scrollRectToVisible(r, animated); return;
    }
    const Point min = minimumContentOffset(), max = maximumContentOffset();
    // The clamp keeps rows near either end from scrolling the content past its limits.
    off.y = std::clamp(off.y, min.y, max.y);
    setContentOffset(off, animated);
}

void TableView::applySeparator(TableViewCell& cell) const {
    // A separator shows only when the style is not None and the colour is not clear.
    cell.setSeparator(separatorStyle_ != TableViewCellSeparatorStyle::None && !separatorColor_.isClear(), separatorColor_);
}

void TableView::layoutSubviews() {
    // Keeps the table alive while data source and delegate callbacks run during layout.
    auto keep = weak_from_this().lock();
    // inLayout_ stops queries made from callbacks during this pass from starting another layout.
    inLayout_ = true;
    ensureGeometry();
    const Rect b = bounds();
    if (backgroundView_) backgroundView_->setFrame(b);
    if (headerView_) {
        const Rect f = headerView_->frame();
        headerView_->setFrame({0, 0, b.width, f.height});
    }
    if (footerView_) {
        const Rect f = footerView_->frame();
        // The table footer sits after the last section, or just below the table header when there
        // are no sections.
        const double top = sections_.empty() ? (headerView_ ? headerView_->frame().height : 0) : sections_.back().bottom;
        footerView_->setFrame({0, top, b.width, f.height});
    }
    TableViewDataSource* ds = dataSource_.get();
    TableViewDelegate* d = tableDelegate_.get();
    // Rows that left the view go back to the pool first, so the new rows can reuse them.
    cells_.keepOnly([&](const IndexPath& ip) {
        const Rect r = rectForRowAtIndexPath(ip);
        return r.height > 0 && r.maxY() > b.y && r.y < b.maxY();
    });
    // Calls `f(indexPath, rowRect)` for the rows in view, in order, while it answers true.
    auto forEachRowInView = [&](auto&& f) {
        for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
            const Section& sec = sections_[s];
            if (sec.bottom <= b.y || sec.top >= b.maxY()) continue;
            // Rows lie in order: start at the last one that begins above the visible rectangle.
            const auto from = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), b.y);
            const int first = std::max(0, static_cast<int>(from - sec.rowTops.begin()) - 1);
            for (int r = first; r < static_cast<int>(sec.rowTops.size()) && sec.rowTops[r] < b.maxY(); ++r) {
                const Rect rowRect{0, sec.rowTops[r], b.width, sec.rowHeights[r]};
                // This still skips a row that ends at the top edge or has no height.
                if (rowRect.maxY() <= b.y || rowRect.y >= b.maxY() || rowRect.height <= 0) continue;
                // A false answer from f stops the whole walk and is passed back.
                if (!f(IndexPath{s, r}, rowRect)) return false;
            }
        }
        return true;
    };
    auto place = [&](TableViewCell& cell, const IndexPath& ip, const Rect& rowRect) {
        cell.setFrame(rowRect);
        cell.setSeparatorInset(separatorInset_);
        applySeparator(cell);
        // The selection set, not the cell, decides selection, so a reused cell is brought in line
        // with its new row.
        const bool sel = selected_.count(ip) != 0;
        if (cell.isSelected() != sel) cell.setSelected(sel);
        return true;
    };
    // While the rows in view all have their cells (most frames of a drag), the cells stay where
    // they are in the bookkeeping and only their places are set.
    const bool allHaveCells = ds && forEachRowInView([&](const IndexPath& ip, const Rect&) {
        const TableViewCell* cell = cells_.cellAt(ip);
        return cell && cell->superview() == this;
    });
    if (allHaveCells) {
        forEachRowInView([&](const IndexPath& ip, const Rect& rowRect) { return place(*cells_.cellAt(ip), ip, rowRect); });
    } else {
        ReusableCells<TableViewCell>::Map next;
        if (ds) {
            forEachRowInView([&](const IndexPath& ip, const Rect& rowRect) {
                // A cell already shown for the row moves into next instead of being requested
                // again, so only new rows reach the data source and tableViewWillDisplayCell.
                std::shared_ptr<TableViewCell> cell = cells_.take(ip);
                if (!cell) {
                    cell = ds->tableViewCellForRowAtIndexPath(*this, ip);
                    // A null cell from the data source leaves that row empty, and the walk goes
                    // on.
                    if (!cell) return true;
                    if (d) d->tableViewWillDisplayCell(*this, *cell, ip);
                }
                place(*cell, ip, rowRect);
                // Inserted above any background view and below the section views added with
                // addSubview.
                if (cell->superview() != this) insertSubview(cell, backgroundView_ ? 1 : 0);
                next[ip] = cell;
                return true;
            });
        }
        // Cells still left in the old map, because they were not taken, go to the pool.
        cells_.replace(std::move(next));
    }
    // Section headers and footers (plain headers stay at the top while their section shows); those
    // that stay shown stay where they are in the tree.
    std::vector<std::shared_ptr<View>> shown;
    auto show = [&](const std::shared_ptr<View>& v) {
        if (v->superview() != this) addSubview(v);
        shown.push_back(v);
    };
    // Plain headers pin just below the top content inset.
    const double top = b.y + contentInset().top;
    for (const Section& sec : sections_) {
        if (sec.headerView && sec.headerHeight > 0) {
            double y = sec.headerTop;
            // Example: a 28-point header in a section from 0 to 300 with top 120 sits at 120. With
            // top 290 it stops at 272, so it scrolls away with the end of its section.
            if (style_ == TableViewStyle::Plain) y = std::min(std::max(y, top), sec.bottom - sec.headerHeight);
            if (y < b.maxY() && y + sec.headerHeight > b.y) {
                sec.headerView->setFrame({0, y, b.width, sec.headerHeight});
                if (View* label = sec.headerView->viewWithTag(1); label && !sec.headerTitle.isEmpty()) {
                    label->setFrame({15, 0, b.width - 30, sec.headerHeight});
                }
                show(sec.headerView);
            }
        }
        if (sec.footerView && sec.footerHeight > 0 && sec.footerTop < b.maxY() && sec.footerTop + sec.footerHeight > b.y) {
            sec.footerView->setFrame({0, sec.footerTop, b.width, sec.footerHeight});
            if (View* label = sec.footerView->viewWithTag(1); label && !sec.footerTitle.isEmpty()) {
                label->setFrame({15, 0, b.width - 30, sec.footerHeight});
            }
            show(sec.footerView);
        }
    }
    // Section views shown last pass but not now leave the tree; those still shown are not re-added
    // and keep their place.
    for (auto& v : shownSectionViews_) {
        if (std::find(shown.begin(), shown.end(), v) == shown.end()) v->removeFromSuperview();
    }
    shownSectionViews_ = std::move(shown);
    // Keeps the content width equal to the bounds width after a resize.
    if (contentSize().width != b.width) setContentSize({b.width, contentSize().height});
    inLayout_ = false;
}

// ---- selection ------------------------------------------------------------------------------

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    // With multiple selection this is the smallest index path, because the set is ordered by
    // section and then by row.
    return *selected_.begin();
}

void TableView::selectRowAtIndexPath(const IndexPath& ip, bool animated, TableViewScrollPosition position) {
    if (!allowsMultipleSelection_) {
        for (const IndexPath& old : selected_) {
            // Single selection unselects the old rows' cells and clears the set; unlike a tap, it
            // makes no delegate calls.
            if (TableViewCell* cell = cells_.cellAt(old)) cell->setSelected(false, animated);
        }
        selected_.clear();
    }
    selected_.insert(ip);
    if (TableViewCell* cell = cells_.cellAt(ip)) cell->setSelected(true, animated);
    // Scrolls only for a position other than None.
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(ip, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& ip, bool animated) {
    selected_.erase(ip);
    if (TableViewCell* cell = cells_.cellAt(ip)) cell->setSelected(false, animated);
}

void TableView::tapRowAtIndexPath(const IndexPath& ip) {
    // Keeps the table alive through the delegate calls below.
    auto keep = weak_from_this().lock();
    if (!allowsSelection_) return;
    TableViewDelegate* d = tableDelegate_.get();
    // The delegate may move the selection to another row or veto it by answering nothing.
    std::optional<IndexPath> target = d ? d->tableViewWillSelectRowAtIndexPath(*this, ip) : ip;
    if (!target) return;
    if (!allowsMultipleSelection_) {
        // Copied because deselectRowAtIndexPath erases from selected_ during the loop.
        const std::set<IndexPath> old = selected_;
        for (const IndexPath& o : old) {
            // The target stays selected and gets no deselect callback.
            if (o == *target) continue;
            deselectRowAtIndexPath(o, false);
            // The delegate is read again each time in case a callback has cleared it.
            if (TableViewDelegate* dd = tableDelegate_.get()) dd->tableViewDidDeselectRowAtIndexPath(*this, o);
        }
    }
    selected_.insert(*target);
    if (TableViewCell* cell = cells_.cellAt(*target)) cell->setSelected(true, false);
    if (TableViewDelegate* dd = tableDelegate_.get()) dd->tableViewDidSelectRowAtIndexPath(*this, *target);
}

void TableView::touchesBegan(const Touch& touch) {
    // The row is remembered even when it is not highlighted, so touchesEnded can still tap it; the
    // tap then checks allowsSelection_ itself.
    touched_ = indexPathForRowAtPoint(touch.locationInView(this));
    if (!touched_ || !allowsSelection_) return;
    TableViewDelegate* d = tableDelegate_.get();
    if (d && !d->tableViewShouldHighlightRowAtIndexPath(*this, *touched_)) return;
    if (TableViewCell* cell = cells_.cellAt(*touched_)) cell->setHighlighted(true);
}

// Moving neither clears the highlight nor changes the remembered row.
void TableView::touchesMoved(const Touch& touch) {}

void TableView::touchesEnded(const Touch& touch) {
    if (!touched_) return;
    const IndexPath ip = *touched_;
    touched_.reset();
    if (TableViewCell* cell = cells_.cellAt(ip)) cell->setHighlighted(false);
    const auto now = indexPathForRowAtPoint(touch.locationInView(this));
    // A tap happens only when the touch ends on the row it began on.
    if (now && *now == ip) tapRowAtIndexPath(ip);
}

void TableView::touchesCancelled(const Touch&) {
    if (!touched_) return;
    // A cancelled touch removes the highlight and never taps.
    if (TableViewCell* cell = cells_.cellAt(*touched_)) cell->setHighlighted(false);
    touched_.reset();
}

}  // namespace pf
