// The filter panel: sections with title tags, choices flowing into rows, the empty text, one
// selected choice per section with the delegate told of each tap; and its selectable buttons.
#include "ScreenFixture.h"

#include "platform/ui/Screen.h"
#include "src/widgets/FilterView.h"

#include <gtest/gtest.h>

using pf::IndexPath;
using pf::Rect;

namespace {

// The expected colours: unselected button background, unselected button text, and the green shared
// by title tags and selected buttons.
const pf::Color kNormalBackground = pf::Color::rgb(235, 230, 224);
const pf::Color kNormalText = pf::Color::rgb(82, 78, 75);
const pf::Color kGreen = pf::Color::rgb(89, 167, 58);

// Sections given as texts; every tap is recorded in the form the delegate implements.
struct Sections : FilterViewDelegate {
    struct Section {
        QString title;
        QStringList items;
    };
    explicit Sections(std::vector<Section> sections = {}) : sections(std::move(sections)) {}

    std::vector<Section> sections;
    // When true, the plain callback records the tap and returns true. The panel then skips the
    // callback that carries the state. When false, the plain callback records nothing and the
    // stateful one gets the tap.
    bool plainForm = false;  // implements the tap without the state
    std::vector<std::pair<IndexPath, bool>> taps;
    std::vector<IndexPath> plainTaps;

    // These callbacks index the vectors directly, so the panel must ask only for sections and rows
    // within the counts returned here.
    int numberOfSectionsInFilterView(FilterView&) override { return static_cast<int>(sections.size()); }
    int filterViewNumberOfRowsInSections(FilterView&, int s) override { return sections[s].items.size(); }
    QString filterViewContentOfSectionAtSection(FilterView&, int s) override { return sections[s].title; }
    QString filterViewContentOfItemAtIndexPath(FilterView&, const IndexPath& ip) override {
        return sections[ip.section].items[ip.row];
    }
    bool filterViewDidSelectedAtIndexPath(FilterView&, const IndexPath& ip) override {
        if (plainForm) plainTaps.push_back(ip);
        return plainForm;
    }
    void filterViewDidSelectedAtIndexPathWithSelStatus(FilterView&, const IndexPath& ip, bool selected) override {
        taps.emplace_back(ip, selected);
    }
};

class FilterViewTest : public screentest::ScreenFixture {
protected:
    // The default frame has zero height. The panel sets its own height during layout.
    std::shared_ptr<FilterView> show(FilterViewDelegate* delegate, const Rect& frame = {0, 64, 320, 0}) {
        auto panel = std::make_shared<FilterView>(frame);
        panel->setDelegate(delegate);
        window->addSubview(panel);
        settleLayout(*panel);
        return panel;
    }
    void settleLayout(FilterView& panel) {
        for (int pass = 0; pass < 5 && (pass == 0 || panel.needsLayout()); ++pass) window->layoutIfNeeded();
    }
    void tap(FilterView& panel, IndexPath ip) {
        SeletionButton* b = panel.itemAtIndexPath(ip);
        ASSERT_NE(b, nullptr);
        window->tap(b->convertPoint({b->bounds().width / 2, b->bounds().height / 2}, nullptr));
    }
    // Picks separators out of the panel's direct subviews by a height of exactly 1. Title tags are
    // 30 high and choices are their label height plus 10, so neither matches.
    static std::vector<pf::View*> separators(FilterView& panel) {
        std::vector<pf::View*> out;
        for (auto& v : panel.subviews()) {
            if (v->frame().height == 1) out.push_back(v.get());
        }
        return out;
    }
    // Walks by section, then by row, so expected lists must be written in that order. Every
    // position must have a button, or the call dereferences null.
    static std::vector<IndexPath> selected(FilterView& panel, const Sections& d) {
        std::vector<IndexPath> out;
        for (int s = 0; s < static_cast<int>(d.sections.size()); ++s) {
            for (int r = 0; r < d.sections[s].items.size(); ++r) {
                const IndexPath ip = IndexPath::forRow(r, s);
                if (panel.itemAtIndexPath(ip)->isSelected()) out.push_back(ip);
            }
        }
        return out;
    }

    // Two sections of three choices each. As a fixture member, each test gets a fresh copy with
    // empty tap logs.
    Sections twoSections{{{"区域", {"湖滨", "岚山", "渠江"}}, {"类型", {"山水", "古迹", "园林"}}}};
};

TEST_F(FilterViewTest, LaysOutTitleTagsChoicesAndSeparatorsOverTheScreenBelowTheBars) {
    for (bool fourInch : {true, false}) {
        SCOPED_TRACE(fourInch);
        // The panel fills the screen below y 64. It is 504 high on the 568-point screen and 416
        // high on the 480-point one.
        pf::Screen::main().setFourInch(fourInch);
        auto panel = show(&twoSections, {320, 64, 320, 0});
        EXPECT_EQ(panel->frame(), (Rect{320, 64, 320, fourInch ? 504.0 : 416.0}));
        EXPECT_EQ(panel->backgroundColor(), pf::Color::white());
        EXPECT_EQ(panel->layer().shadowOffset, (pf::Size{0, 2}));
        EXPECT_EQ(panel->layer().shadowOpacity, 0.5);

        for (int s = 0; s < 2; ++s) {
            pf::Button* title = panel->sectionTitleAt(s);
            ASSERT_NE(title, nullptr);
            // Each title tag is 45 by 30 at x 10. With one row of choices a section takes 50
            // points, so titles sit at y 10 and y 60.
            EXPECT_EQ(title->frame(), (Rect{10, 10.0 + 50 * s, 45, 30}));
            EXPECT_EQ(title->currentTitle(), twoSections.sections[s].title);
            EXPECT_EQ(title->currentTitleColor(), pf::Color::white());
            EXPECT_EQ(title->backgroundColor(), kGreen);
            EXPECT_FALSE(title->isEnabled());
            // Choices start 10 points right of the tag (10 + 45 + 10 = 65). Each is its label plus
            // 5 points on every side, and the next starts 10 points after the previous one's right
            // edge.
            double x = 65;
            for (int r = 0; r < 3; ++r) {
                SeletionButton* item = panel->itemAtIndexPath(IndexPath::forRow(r, s));
                ASSERT_NE(item, nullptr);
                const pf::Rect label = item->titleLabel()->frame();
                EXPECT_EQ(item->titleLabel()->text(), twoSections.sections[s].items[r]);
                EXPECT_EQ(item->titleLabel()->font().pointSize(), 14);
                EXPECT_EQ(item->frame(), (Rect{x, 10.0 + 50 * s, label.width + 10, label.height + 10}));
                EXPECT_EQ(item->indexPath(), IndexPath::forRow(r, s));
                x = item->frame().maxX() + 10;
            }
        }
        // There is one line between the two sections and none after the last. It runs from x 10 to
        // 310 at y 50, which is 40 below the first row's top.
        const auto lines = separators(*panel);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->frame(), (Rect{10, 50, 300, 1}));
        EXPECT_EQ(lines[0]->backgroundColor(), pf::Color::rgb(216, 216, 216));
        // Another layout pass shows the same single set of sections.
        panel->setNeedsLayout();
        settleLayout(*panel);
        EXPECT_EQ(panel->subviews().size(), 2u + 6u + 1u);
        panel->removeFromSuperview();
    }
}

TEST_F(FilterViewTest, ChoicesWrapBeforeX310AndAWideChoiceAlwaysStartsANewRow) {
    // At 24 × 14 = 336 points, this choice is wider than the 245 points between x 65 and 310, so
    // it can never share a row.
    const QString wide = QString(24, QChar(0x6E56));  // 24 characters of 14 points: wider than 245
    struct Case {
        const char* name;
        QStringList items;
    };
    const std::vector<Case> cases = {
        {"wide first choice", {wide, "湖滨"}},
        {"many short choices", {"湖滨区", "岚山区", "渠江区", "东城区", "云溪区", "新港区", "西湖区", "北山区"}},
        {"wide choice in the middle", {"湖滨", wide, "岚山"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sections d{{{"区域", c.items}, {"类型", {"山水"}}}};
        auto panel = show(&d);
        // Recomputes the expected positions. A choice whose right edge would reach or pass 310
        // moves down 40 points and back to x 65. For example, a wide first choice moves straight
        // to y 50, which leaves the first row empty.
        double x = 65, y = 10;
        for (int r = 0; r < c.items.size(); ++r) {
            const Rect f = panel->itemAtIndexPath(IndexPath::forRow(r, 0))->frame();
            if (x + f.width >= 310) {
                y += 40;
                x = 65;
            }
            EXPECT_EQ(f.origin(), (pf::Point{x, y})) << r;
            x += f.width + 10;
        }
        if (c.items.first() == wide) {
            EXPECT_EQ(panel->itemAtIndexPath(IndexPath::forRow(0, 0))->frame().y, 50);
        }
        // The next section starts below the last row.
        EXPECT_EQ(separators(*panel).at(0)->frame().y, y + 40);
        EXPECT_EQ(panel->sectionTitleAt(1)->frame().y, y + 50);
        panel->removeFromSuperview();
    }
}

// With no delegate or with zero sections, the panel is 50 high and holds only the empty text,
// centred at (160, 25), half of 320 by 50.
TEST_F(FilterViewTest, WithoutSectionsOnlyTheEmptyTextShowsOnAPanel50PointsHigh) {
    Sections none;
    for (FilterViewDelegate* delegate : std::vector<FilterViewDelegate*>{nullptr, &none}) {
        auto panel = show(delegate, {320, 64, 320, 0});
        EXPECT_EQ(panel->frame(), (Rect{320, 64, 320, 50}));
        ASSERT_NE(panel->emptyLabel(), nullptr);
        EXPECT_EQ(panel->emptyLabel()->text(), "无筛选条件");
        EXPECT_EQ(panel->emptyLabel()->center(), (pf::Point{160, 25}));
        EXPECT_EQ(panel->subviews().size(), 1u);
        EXPECT_EQ(panel->sectionTitleAt(0), nullptr);
        panel->removeFromSuperview();
    }
}

TEST_F(FilterViewTest, OneChoicePerSectionAndTheDelegateHearsEachTapWithTheNewState) {
    auto panel = show(&twoSections);
    struct Step {
        IndexPath tap;
        bool reported;
        std::vector<IndexPath> selected;
    };
    // Step by step: the first tap selects; a tap in the other section leaves section 0 alone; a
    // second choice in section 0 takes over; tapping a selected choice clears it and reports
    // false.
    const std::vector<Step> steps = {
        {IndexPath::forRow(0, 0), true, {IndexPath::forRow(0, 0)}},
        {IndexPath::forRow(2, 1), true, {IndexPath::forRow(0, 0), IndexPath::forRow(2, 1)}},
        {IndexPath::forRow(1, 0), true, {IndexPath::forRow(1, 0), IndexPath::forRow(2, 1)}},
        {IndexPath::forRow(1, 0), false, {IndexPath::forRow(2, 1)}},
        {IndexPath::forRow(2, 1), false, {}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        tap(*panel, steps[i].tap);
        ASSERT_EQ(twoSections.taps.size(), i + 1);
        EXPECT_EQ(twoSections.taps.back().first, steps[i].tap);
        EXPECT_EQ(twoSections.taps.back().second, steps[i].reported);
        EXPECT_EQ(selected(*panel, twoSections), steps[i].selected);
    }
    // The record of last selections keeps keys for both sections, even though the last two steps
    // cleared the selections.
    EXPECT_EQ(panel->itemLastSelected().keys(), (QStringList{"0", "1"}));

    // After the re-tap, (0,0) is selected again and shows selected colours; (1,0) stays unselected
    // and shows normal colours.
    SeletionButton* on = panel->itemAtIndexPath(IndexPath::forRow(0, 0));
    SeletionButton* off = panel->itemAtIndexPath(IndexPath::forRow(1, 0));
    tap(*panel, on->indexPath());
    EXPECT_EQ(on->backgroundColor(), kGreen);
    EXPECT_EQ(on->titleLabel()->textColor(), pf::Color::white());
    EXPECT_EQ(off->backgroundColor(), kNormalBackground);
    EXPECT_EQ(off->titleLabel()->textColor(), kNormalText);
}

// Even when the plain form takes the tap, the choice still becomes selected.
TEST_F(FilterViewTest, TheTapWithoutStateWinsWhenTheDelegateImplementsIt) {
    twoSections.plainForm = true;
    auto panel = show(&twoSections);
    tap(*panel, IndexPath::forRow(1, 1));
    EXPECT_EQ(twoSections.plainTaps, std::vector<IndexPath>{IndexPath::forRow(1, 1)});
    EXPECT_TRUE(twoSections.taps.empty());
    EXPECT_TRUE(panel->itemAtIndexPath(IndexPath::forRow(1, 1))->isSelected());
}

// A frame change makes the next pass build new buttons, so the pointers differ. The selection is
// restored on the new buttons, and a later tap in the same section still moves it.
TEST_F(FilterViewTest, ASelectedChoiceStaysSelectedWhenTheLayoutPassBuildsTheContentAgain) {
    auto panel = show(&twoSections);
    tap(*panel, IndexPath::forRow(1, 0));
    SeletionButton* before = panel->itemAtIndexPath(IndexPath::forRow(1, 0));
    panel->setFrame({0, 64, 300, 100});  // a size change: another pass
    settleLayout(*panel);
    SeletionButton* after = panel->itemAtIndexPath(IndexPath::forRow(1, 0));
    EXPECT_NE(after, before);
    EXPECT_EQ(selected(*panel, twoSections), std::vector<IndexPath>{IndexPath::forRow(1, 0)});
    tap(*panel, IndexPath::forRow(2, 0));
    EXPECT_EQ(selected(*panel, twoSections), std::vector<IndexPath>{IndexPath::forRow(2, 0)});
}

TEST_F(FilterViewTest, SelectionButtonSizesToItsTextAndTakesTheOwnersColours) {
    // The constructor ignores the given size and fits the empty text, giving 0 + 10 on each side.
    auto button = std::make_shared<SeletionButton>(Rect{20, 30, 100, 50});
    EXPECT_EQ(button->frame(), (Rect{20, 30, 10, 10}));  // sized to its (empty) text
    button->titleLabel()->setText("湖滨区");
    button->titleLabel()->sizeToFit();
    // Restores a 100 by 50 frame before the cases. The cases run in order on the same button, so
    // "only width" keeps the height of 50.
    button->setFrame({20, 30, 100, 50});
    const pf::Size text = button->titleLabel()->frame().size();
    struct Case {
        const char* name;
        std::function<void()> size;
        Rect frame;
    };
    const std::vector<Case> cases = {
        {"only width", [&] { button->sizeToFitOnlyWidth(); }, {20, 30, text.width + 10, 50}},
        {"both", [&] { button->sizeToFit(); }, {20, 30, text.width + 10, text.height + 10}},
        {"given frame", [&] { button->sizeToFitWithFrame({5, 6, 80, 40}); }, {5, 6, 80, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.size();
        EXPECT_EQ(button->frame(), c.frame);
        EXPECT_EQ(button->titleLabel()->center(), (pf::Point{c.frame.width / 2, c.frame.height / 2}));
        EXPECT_EQ(button->titleLabel()->frame().size(), text);
    }

    // A new normal background applies at once while unselected. Once selected, the background is
    // the green and the text takes the highlighted colour.
    EXPECT_EQ(button->backgroundColor(), kNormalBackground);
    button->setNormalBackgroundColor(pf::Color::black());
    button->setHighLightedTextColor(pf::Color::rgb(1, 2, 3));
    EXPECT_EQ(button->backgroundColor(), pf::Color::black());
    button->setIsSelected(true);
    EXPECT_EQ(button->backgroundColor(), kGreen);
    EXPECT_EQ(button->titleLabel()->textColor(), pf::Color::rgb(1, 2, 3));
    EXPECT_TRUE(button->isSelected());
}

}  // namespace
