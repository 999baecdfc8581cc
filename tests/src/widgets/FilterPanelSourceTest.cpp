// The filter panel's data source: sections given as data show on the panel as they stand, missing
// positions read as empty, and taps reach the owner's handler with the choice's new state.
#include "ScreenFixture.h"

#include "src/widgets/FilterPanelSource.h"

#include <gtest/gtest.h>

using pf::IndexPath;

namespace {

// Builds a list of choice values from names. Each choice's "value" is its name with "!" appended,
// so a test can tell the value apart from the name the panel shows. For example, {"a"} gives one
// choice with name "a" and value "a!".
pf::Value choices(const QStringList& names) {
    pf::Array out;
    for (const QString& name : names) {
        pf::Value choice;
        choice.set("name", name);
        choice.set("value", name + "!");
        out.push_back(std::move(choice));
    }
    return out;
}

class FilterPanelSourceTest : public screentest::ScreenFixture {
protected:
    // Adds the panel with zero height and lays it out. The first pass always runs; up to four more
    // run while the panel still asks for layout, so a pass that changes the panel's own size can
    // settle.
    std::shared_ptr<FilterView> show(FilterPanelSource& source) {
        auto panel = std::make_shared<FilterView>(pf::Rect{0, 64, 320, 0});
        panel->setDelegate(&source);
        window->addSubview(panel);
        for (int pass = 0; pass < 5 && (pass == 0 || panel->needsLayout()); ++pass) window->layoutIfNeeded();
        return panel;
    }
    // Taps through the window at the button's centre, converted to window coordinates, so the tap
    // goes through hit-testing. If no button exists, ASSERT_NE records a failure and leaves only
    // this helper.
    void tap(FilterView& panel, IndexPath ip) {
        SeletionButton* b = panel.itemAtIndexPath(ip);
        ASSERT_NE(b, nullptr);
        window->tap(b->convertPoint({b->bounds().width / 2, b->bounds().height / 2}, nullptr));
    }
};

// Each case lists sections as data and, per section, the choice names expected on screen. The last
// case gives one section with no value and one with a plain text value. Both must show their title
// tag but no choices.
TEST_F(FilterPanelSourceTest, ThePanelShowsTheSectionsAsGiven) {
    struct Case {
        const char* name;
        std::vector<FilterPanelSource::Section> sections;
        std::vector<QStringList> shown;  // the choices shown in each section
    };
    const std::vector<Case> cases = {
        {"three tag lists",
         {{"区域", choices({"湖滨区", "岚山区"})}, {"级别", choices({"5A景区"})}, {"类型", choices({"山水风光"})}},
         {{"湖滨区", "岚山区"}, {"5A景区"}, {"山水风光"}}},
        {"one section", {{"日程", choices({"一日游", "二日游", "三日游"})}}, {{"一日游", "二日游", "三日游"}}},
        {"a list that is missing or no list", {{"区域", pf::Value()}, {"景点", pf::Value("x")}}, {{}, {}}},
    };
    // Each case gets a fresh source and panel, and removes the panel at the end, so panels from
    // earlier cases do not stack in the window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilterPanelSource source;
        source.setSections(c.sections);
        auto panel = show(source);
        for (size_t s = 0; s < c.sections.size(); ++s) {
            const int section = static_cast<int>(s);
            ASSERT_NE(panel->sectionTitleAt(section), nullptr);
            EXPECT_EQ(panel->sectionTitleAt(section)->currentTitle(), c.sections[s].title);
            QStringList shown;
            // Reads rows until the panel returns no button, so the list holds exactly the buttons
            // the panel built for the section.
            for (int r = 0; SeletionButton* item = panel->itemAtIndexPath(IndexPath::forRow(r, section)); ++r) {
                shown << item->titleLabel()->text();
            }
            EXPECT_EQ(shown, c.shown[s]);
        }
        EXPECT_EQ(panel->sectionTitleAt(static_cast<int>(c.sections.size())), nullptr);
        panel->removeFromSuperview();
    }
}

TEST_F(FilterPanelSourceTest, ChoicesAreReadByPositionAndMissingPositionsAreEmpty) {
    FilterPanelSource source;
    source.setSections({{"区域", choices({"湖滨区", "岚山区"})}, {"类型", choices({"山水风光"})}});
    struct Case {
        IndexPath at;
        const char* value;  // "" for nothing
    };
    // Two positions inside the data, then a row past the end, a section past the end, a negative
    // section and a negative row; the last four read as nothing.
    const Case cases[] = {{IndexPath::forRow(1, 0), "岚山区!"}, {IndexPath::forRow(0, 1), "山水风光!"},
                          {IndexPath::forRow(2, 0), ""},        {IndexPath::forRow(0, 2), ""},
                          {IndexPath::forRow(0, -1), ""},       {IndexPath::forRow(-1, 0), ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.section) + "/" + std::to_string(c.at.row));
        const pf::Value& choice = source.choiceAt(c.at);
        EXPECT_EQ(choice["value"].toString(), QString::fromUtf8(c.value));
        // An empty expected text marks a position that must read as nothing. Any other text marks
        // a real choice.
        EXPECT_EQ(choice.isNothing(), *c.value == 0);
    }
    EXPECT_EQ(source.choicesAt(1).count(), 1);
    EXPECT_TRUE(source.choicesAt(2).isNothing());
}

TEST_F(FilterPanelSourceTest, EachTapReachesTheHandlerWithTheChoicesNewState) {
    FilterPanelSource source;
    source.setSections({{"区域", choices({"湖滨区", "岚山区"})}, {"类型", choices({"山水风光"})}});
    auto panel = show(source);
    // Tapping with no handler set must go through without a call.
    tap(*panel, IndexPath::forRow(0, 0));  // no handler yet: nothing to tell

    std::vector<std::pair<IndexPath, bool>> heard;
    FilterView* heardOn = nullptr;
    source.setChoiceHandler([&](FilterView& view, const IndexPath& ip, bool selected) {
        heardOn = &view;
        heard.emplace_back(ip, selected);
    });
    // The third tap repeats the second one's choice, so it turns that choice off and reports
    // false.
    for (const IndexPath& ip : {IndexPath::forRow(1, 0), IndexPath::forRow(0, 1), IndexPath::forRow(0, 1)}) {
        tap(*panel, ip);
    }
    const std::vector<std::pair<IndexPath, bool>> expected = {
        {IndexPath::forRow(1, 0), true}, {IndexPath::forRow(0, 1), true}, {IndexPath::forRow(0, 1), false}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(heardOn, panel.get());
}

}  // namespace
