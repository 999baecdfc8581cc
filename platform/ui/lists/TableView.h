/*
 * Declares the table's two client interfaces and the table itself. The data source reports how
 * many sections and rows there are and builds each cell, while the delegate may override heights,
 * supply header or footer views, hear about displayed cells and vet or learn of selection.
 * TableView holds both through Weak references, so it does not keep them alive. It keeps
 * per-section geometry in Section records next to a validity flag and takes cells from a
 * ReusableCells pool fed by registered nibs or factories. Selection is a set of index paths, with
 * a separate optional touched_ index path beside it for the touch methods.
 */
#pragma once
// TableView: a vertical list of rows in sections, asked of a data source, with optional section
// headers and footers, a table header and footer view, reusable cells (registered layouts or
// factories by reuse identifier), selection by tap and separators. Only the rows in view have
// cells; they are laid out in each layout pass.

#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/Nib.h"
#include "platform/ui/lists/ReusableCells.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/lists/TableViewCell.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace pf {

class TableView;

// Only the row count and the cell builder must be overridden; by default a table has exactly one
// section and empty header and footer titles.
class TableViewDataSource : public virtual Trackable {
public:
    virtual int numberOfSectionsInTableView(TableView& tableView) { return 1; }
    virtual int tableViewNumberOfRowsInSection(TableView& tableView, int section) = 0;
    virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                          const IndexPath& indexPath) = 0;
    virtual QString tableViewTitleForHeaderInSection(TableView& tableView, int section) { return {}; }
    virtual QString tableViewTitleForFooterInSection(TableView& tableView, int section) { return {}; }
};

// Every hook has a default, so a delegate overrides only what it needs: no header or footer view,
// highlighting allowed, and no-op display and selection notifications.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // Nothing: the table's own value.
    virtual std::optional<double> tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
        return std::nullopt;
    }
    virtual std::optional<double> tableViewHeightForHeaderInSection(TableView& tableView, int section) {
        return std::nullopt;
    }
    virtual std::optional<double> tableViewHeightForFooterInSection(TableView& tableView, int section) {
        return std::nullopt;
    }
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView& tableView, int section) { return nullptr; }
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView& tableView, int section) { return nullptr; }
    virtual void tableViewWillDisplayCell(TableView& tableView, TableViewCell& cell, const IndexPath& indexPath) {}
    // Returning false here is the delegate's way to refuse highlighting for a row; the default
    // allows it for every row.
    virtual bool tableViewShouldHighlightRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) { return true; }
    // Nothing prevents the selection.
    virtual std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
        return indexPath;
    }
    virtual void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {}
    virtual void tableViewDidDeselectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {}
};

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };

class TableView : public ScrollView {
public:
    // With no arguments the table starts with an empty frame and the Plain style; the style is
    // fixed at construction because there is no setter.
    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }
    TableViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return tableDelegate_.get(); }
    void setDelegate(TableViewDelegate* delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color);
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& insets);
    std::shared_ptr<View> tableHeaderView() const { return headerView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    std::shared_ptr<View> tableFooterView() const { return footerView_; }
    void setTableFooterView(std::shared_ptr<View> view);
    std::shared_ptr<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }

    // Reuse.
    void registerNib(std::shared_ptr<Nib> nib, const QString& identifier);
    // The factory receives the identifier it was registered under, so one factory can serve
    // several identifiers.
    void registerCellFactory(std::function<std::shared_ptr<TableViewCell>(const QString& identifier)> factory,
                             const QString& identifier);
    // Cell must be constructible from (TableViewCellStyle, const QString&); every cell made this
    // way gets the Default style and the identifier passed to the factory.
    template <class Cell>
    void registerClass(const QString& identifier) {
        registerCellFactory([](const QString& id) {
            return std::make_shared<Cell>(TableViewCellStyle::Default, id);
        }, identifier);
    }
    // A cell from the pool, else a new one from the registration, else nothing.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const QString& identifier);
    std::shared_ptr<TableViewCell> dequeueReusableCell(const QString& identifier, const IndexPath& indexPath);

    // Data.
    void reloadData();
    // Each edit method takes an animation that defaults to None.
    void reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation = TableViewRowAnimation::None);
    // beginUpdates does nothing and endUpdates only calls reloadData, so any edits made between
    // them end in a full reload rather than an incremental, animated change.
    void beginUpdates() {}
    void endUpdates() { reloadData(); }
    int numberOfSections();
    int numberOfRowsInSection(int section);

    // Geometry and visible rows (laying out first when needed).
    Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    Rect rectForSection(int section);
    Rect rectForHeaderInSection(int section);
    std::optional<IndexPath> indexPathForRowAtPoint(Point point);
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell);
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath);
    std::vector<TableViewCell*> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    // The header view shown for a section (made from the title when the delegate gives no view).
    View* headerViewForSection(int section);
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // Selection.
    std::optional<IndexPath> indexPathForSelectedRow() const;
    // The rows come back in std::set order, which is ascending by IndexPath's ordering, and each
    // row appears at most once.
    std::vector<IndexPath> indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    // What a tap on the row does (highlight, will/did select).
    void tapRowAtIndexPath(const IndexPath& indexPath);

    void layoutSubviews() override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

private:
    // Holds one section's cached vertical layout: rowTops and rowHeights are parallel, with one
    // entry per row, beside the header, footer and whole-section extents, plus the titles and
    // views the header and footer were built from.
    struct Section {
        double headerTop = 0, headerHeight = 0;
        double footerTop = 0, footerHeight = 0;
        std::vector<double> rowTops, rowHeights;
        double top = 0, bottom = 0;
        QString headerTitle, footerTitle;
        std::shared_ptr<View> headerView, footerView;
    };
    void computeGeometry();
    void ensureGeometry();
    void layoutNow();
    std::shared_ptr<View> makeTitleView(const QString& title, bool header) const;
    void applySeparator(TableViewCell& cell) const;

    TableViewStyle style_;
    // Weak references mean the table does not own its data source or delegate, so callers must
    // keep them alive themselves.
    Weak<TableViewDataSource> dataSource_;
    Weak<TableViewDelegate> tableDelegate_;
    // Built-in row height of 44 and header and footer heights of 22, used as the table's own value
    // when the delegate returns nothing.
    double rowHeight_ = 44;
    double sectionHeaderHeight_ = 22;
    double sectionFooterHeight_ = 22;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::rgb(200, 199, 204);
    // The 15-point inset matches the 15-point leading margin that TableViewCell gives its image
    // and text.
    EdgeInsets separatorInset_{0, 15, 0, 0};
    std::shared_ptr<View> headerView_, footerView_, backgroundView_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;

    bool geometryValid_ = false;
    bool inLayout_ = false;
    std::vector<Section> sections_;
    ReusableCells<TableViewCell> cells_{ReusableCells<TableViewCell>::NewIdentifier::KeepOwn};
    std::vector<std::shared_ptr<View>> shownSectionViews_;
    std::set<IndexPath> selected_;
    std::optional<IndexPath> touched_;
};

}  // namespace pf
