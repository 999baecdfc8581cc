// Tables and collection views: rows from the data source, reuse, headers, selection by tap and
// the flow layout's grid.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/TableView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace pf;

namespace {

// Plays both data source and delegate for the tables below; each public field is a knob a test
// sets before building the table, or a record it reads afterwards.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // Brace initialisation makes one section holding 20 rows, not twenty zero-row sections.
    std::vector<int> counts{20};
    // Counts only the cells built because dequeueing gave none back, so a count that stays flat
    // after scrolling shows that cells were reused.
    int made = 0;
    QStringList headers;
    // When set, row 0 of every section gets this height; other rows return nullopt and get the
    // table's default of 44 points, as the frames checked in the tests show.
    std::optional<double> tallRow;
    // Appended to by the did-select callback in the order taps land.
    std::vector<IndexPath> selected;
    // When true, the will-select callback vetoes every selection.
    bool refuse = false;

    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(counts.size()); }
    int tableViewNumberOfRowsInSection(TableView&, int s) override { return counts[s]; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& ip) override {
        // Nothing is registered under "Row" in the fixture's table, so this returns null until a
        // cell has left view; the drag test registers a factory, so there it never returns null
        // and made stays 0.
        auto cell = t.dequeueReusableCell("Row");
        if (!cell) {
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "Row");
            ++made;
        }
        // Writes "section-row", for example "0-12", which the tests read back to check that a
        // reused cell shows its new row.
        cell->textLabel()->setText(QStringLiteral("%1-%2").arg(ip.section).arg(ip.row));
        return cell;
    }
    // value() gives an empty string for a section with no entry, and an empty title gets a header
    // of zero height.
    QString tableViewTitleForHeaderInSection(TableView&, int s) override { return headers.value(s); }
    std::optional<double> tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& ip) override {
        if (tallRow && ip.row == 0) return *tallRow;
        return std::nullopt;
    }
    std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(TableView&, const IndexPath& ip) override {
        if (refuse) return std::nullopt;
        return ip;
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
};

class ListTest : public uitest::UiFixture {
protected:
    // Gives a 320 by 440 table with rows as both data source and delegate; it lays the window out
    // before returning, so visible cells exist when the test starts checking.
    std::shared_ptr<TableView> table() {
        auto t = place(std::make_shared<TableView>(Rect{0, 0, 320, 440}));
        t->setDataSource(&rows);
        t->setDelegate(&rows);
        window->layoutIfNeeded();
        return t;
    }
    Rows rows;
};

TEST_F(ListTest, TableMakesCellsForTheRowsInViewAndReusesThem) {
    auto t = table();
    // 20 rows at the default 44 points give a content height of 880.
    EXPECT_EQ(t->contentSize(), (Size{320, 20 * 44}));
    EXPECT_EQ(t->visibleCells().size(), 10u);  // 440 / 44
    EXPECT_EQ(rows.made, 10);
    EXPECT_EQ(t->cellForRowAtIndexPath({0, 3})->textLabel()->text(), "0-3");
    // Row 3 starts at 3 × 44 = 132.
    EXPECT_EQ(t->cellForRowAtIndexPath({0, 3})->frame(), (Rect{0, 132, 320, 44}));
    // Row 12 starts at 528, below the 440-point view, so it has no cell.
    EXPECT_EQ(t->cellForRowAtIndexPath({0, 12}), nullptr);

    // An offset of 440 brings rows 10 through 19 into view.
    t->setContentOffset({0, 440});
    EXPECT_EQ(t->cellForRowAtIndexPath({0, 12})->textLabel()->text(), "0-12");
    EXPECT_EQ(rows.made, 10);  // the rows that left were reused
    EXPECT_EQ(t->indexPathsForVisibleRows().front(), (IndexPath{0, 10}));

    // Three rows are only 132 points tall, less than the view, so the reload must also clamp the
    // offset back to 0.
    rows.counts = {3};
    t->reloadData();
    EXPECT_EQ(t->contentOffset().y, 0);  // the shorter content pulls the offset back
    EXPECT_EQ(t->visibleCells().size(), 3u);
}

// Dragged frame by frame, the table places the rows that stay where they belong without laying
// their cells out again, and gives the rows that come in cells of their own.
TEST_F(ListTest, ADragLaysOutOnlyTheRowsThatComeIntoView) {
    // Counts layoutSubviews calls, so the test can see whether a cell was laid out again.
    struct Counted : TableViewCell {
        using TableViewCell::TableViewCell;
        int layouts = 0;
        void layoutSubviews() override {
            ++layouts;
            TableViewCell::layoutSubviews();
        }
    };
    auto t = place(std::make_shared<TableView>(Rect{0, 0, 320, 440}));
    // With a factory registered, dequeueing builds a Counted cell and never returns null.
    t->registerCellFactory([](const QString& id) { return std::make_shared<Counted>(TableViewCellStyle::Default, id); }, "Row");
    t->setDataSource(&rows);
    t->setDelegate(&rows);
    window->layoutIfNeeded();
    // Snapshot of the first 10 rows before the drag, keyed by row.
    std::map<int, std::pair<TableViewCell*, int>> before;  // row: its cell and the cell's layouts
    for (const IndexPath& ip : t->indexPathsForVisibleRows()) {
        auto* cell = dynamic_cast<Counted*>(t->cellForRowAtIndexPath(ip));
        ASSERT_NE(cell, nullptr);
        before[ip.row] = {cell, cell->layouts};
    }
    ASSERT_EQ(before.size(), 10u);
    window->touchDown({160, 400});
    // Moves 3 points at a time from y 400 to y 250, 150 points in all; processing events after
    // each move makes every step its own frame.
    for (int y = 397; y >= 250; y -= 3) {  // up the list, one frame a move
        window->touchMove({160, static_cast<double>(y)});
        runloop::processEvents();
    }
    window->touchUp({160, 250});
    runloop::processEvents();
    const double offset = t->contentOffset().y;
    // The offset is read after touch-up because the exact figure is not fixed; the test only needs
    // it past 100.
    ASSERT_GT(offset, 100);
    const std::vector<IndexPath> shown = t->indexPathsForVisibleRows();
    ASSERT_FALSE(shown.empty());
    // For example, an offset of 150 gives first row floor(150 / 44) = 3, and last row ceil(590 /
    // 44) − 1 = 13.
    EXPECT_EQ(shown.front().row, static_cast<int>(offset / 44));
    EXPECT_EQ(shown.back().row, static_cast<int>(std::ceil((offset + 440) / 44)) - 1);
    for (const IndexPath& ip : shown) {
        SCOPED_TRACE(ip.row);
        TableViewCell* cell = t->cellForRowAtIndexPath(ip);
        EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("0-%1").arg(ip.row));
        EXPECT_EQ(cell->frame(), (Rect{0, ip.row * 44.0, 320, 44}));
        // Only rows that were visible both before and after the drag are held to the same cell and
        // layout count.
        if (auto was = before.find(ip.row); was != before.end()) {
            // In view all along: the same cell, not laid out again.
            EXPECT_EQ(cell, was->second.first);
            EXPECT_EQ(static_cast<Counted*>(cell)->layouts, was->second.second);
        }
    }
}

TEST_F(ListTest, SectionsGetHeadersAndRowHeightsFromTheDelegate) {
    rows.counts = {2, 3};
    // Section 0 gets a title and section 1 an empty one, so only section 0 should get a header of
    // nonzero height.
    rows.headers = {"当前城市", ""};
    rows.tallRow = 100;
    auto t = table();
    EXPECT_EQ(t->rectForHeaderInSection(0), (Rect{0, 0, 320, 22}));
    // Row 0 sits under the 22-point header and takes tallRow's 100 points; row 1 follows at 122
    // with the default 44.
    EXPECT_EQ(t->rectForRowAtIndexPath({0, 0}), (Rect{0, 22, 320, 100}));
    EXPECT_EQ(t->rectForRowAtIndexPath({0, 1}), (Rect{0, 122, 320, 44}));
    // Section 1 starts at 122 + 44 = 166, with no header height to add.
    EXPECT_EQ(t->rectForRowAtIndexPath({1, 0}), (Rect{0, 166, 320, 100}));
    EXPECT_EQ(t->rectForHeaderInSection(1).height, 0);
    ASSERT_NE(t->headerViewForSection(0), nullptr);
    // The header view is expected to hold its title label under tag 1.
    auto* label = dynamic_cast<Label*>(t->headerViewForSection(0)->viewWithTag(1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "当前城市");
    // y 170 lies in section 1's row 0, which spans 166 to 266.
    EXPECT_EQ(t->indexPathForRowAtPoint({10, 170}), (IndexPath{1, 0}));
}

TEST_F(ListTest, TapSelectsARowUnlessTheDelegateRefusesOrItMoved) {
    auto t = table();
    // y 98 falls in row 2, which spans 88 to 132.
    window->tap({100, 44 * 2 + 10});
    EXPECT_EQ(rows.selected, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(t->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(t->cellForRowAtIndexPath({0, 2})->isSelected());
    t->deselectRowAtIndexPath({0, 2}, true);
    EXPECT_FALSE(t->cellForRowAtIndexPath({0, 2})->isSelected());

    // Moving 100 points between down and up counts as a scroll, so no row is selected.
    window->drag({100, 300}, {100, 200});  // a scroll is no tap
    EXPECT_EQ(rows.selected.size(), 1u);
    // With the veto on, will-select returns nullopt, so did-select is never called and the count
    // stays 1.
    rows.refuse = true;
    window->tap({100, 20});
    EXPECT_EQ(rows.selected.size(), 1u);
}

TEST_F(ListTest, CellsComeFromRegisteredLayoutsAndFactories) {
    struct Custom : TableViewCell {
        using TableViewCell::TableViewCell;
        bool woke = false;
        void awakeFromNib() override { woke = true; }
    };
    // The layout's only view is a Custom cell with an empty reuse identifier; the check below
    // shows that the table sets it to the identifier the nib was registered under.
    Nib::registerNib("CellLayout", [](Responder*) {
        return std::vector<std::shared_ptr<View>>{std::make_shared<Custom>(Rect{0, 0, 320, 100}, QString())};
    });
    auto t = std::make_shared<TableView>(Rect{0, 0, 320, 400});
    t->registerNib(Nib::named("CellLayout"), "Custom");
    auto cell = std::dynamic_pointer_cast<Custom>(t->dequeueReusableCell("Custom", {0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->woke);
    EXPECT_EQ(cell->reuseIdentifier(), "Custom");
    t->registerClass<TableViewCell>("Plain");
    EXPECT_NE(t->dequeueReusableCell("Plain"), nullptr);
    // An identifier with nothing registered and no spare cell gives null.
    EXPECT_EQ(t->dequeueReusableCell("Unknown"), nullptr);
    // Takes the layout out of the global registry, so other tests do not find it.
    Nib::unregisterNib("CellLayout");
}

// Serves 7 items and records each selection; its cells come from the class registered as "Item".
class Grid : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    int items = 7;
    std::vector<IndexPath> selected;
    int collectionViewNumberOfItemsInSection(CollectionView&, int) override { return items; }
    std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& v,
                                                                             const IndexPath& ip) override {
        return v.dequeueReusableCell("Item", ip);
    }
    void collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath& ip) override { selected.push_back(ip); }
};

TEST_F(ListTest, FlowLayoutSpreadsFullLinesAndCentresALoneItem) {
    CollectionViewFlowLayout layout;
    layout.itemSize = {90, 100};
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 5;
    layout.sectionInset = {10, 10, 10, 10};
    // The usable width is 320 − 10 − 10 = 300 points.
    auto grid = place(std::make_shared<CollectionView>(Rect{0, 0, 320, 400}, layout));
    grid->registerClass<CollectionViewCell>("Item");
    Grid data;
    grid->setDataSource(&data);
    grid->setDelegate(&data);
    // Three per line in 300 points: 90 + 15 + 90 + 15 + 90.
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 0}), (Rect{10, 10, 90, 100}));
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 1}), (Rect{115, 10, 90, 100}));
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 2}), (Rect{220, 10, 90, 100}));
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 3}), (Rect{10, 115, 90, 100}));
    // Item 6 is alone on the third line: (300 − 90) / 2 + 10 = 115.
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 6}), (Rect{115, 220, 90, 100}));  // alone: centred
    // Three lines: 10 + 100 + 5 + 100 + 5 + 100 + 10 = 330.
    EXPECT_EQ(grid->contentSize(), (Size{320, 330}));
    EXPECT_EQ(grid->visibleCells().size(), 7u);
    // y 150 falls on the second line (115 to 215), and x 160 falls on its middle item (115 to
    // 205), which is item 4.
    window->tap({160, 150});
    EXPECT_EQ(data.selected, (std::vector<IndexPath>{{0, 4}}));
}

}  // namespace
