// The further shared views: the type selector, the drop-down menus, the flip view, the plated and
// spaced labels and the image-named buttons.
#include "platform/render/Renderer.h"
#include "src/widgets/AdjustableUILable.h"
#include "src/widgets/CollectButton.h"
#include "src/widgets/FlipView.h"
#include "src/widgets/MenuCellView.h"
#include "src/widgets/MenuView.h"
#include "src/widgets/NIDropDown.h"
#include "src/widgets/SLLabel.h"
#include "src/widgets/SelectButton.h"
#include "src/widgets/TypeSelectView.h"
#include "tests/src/widgets/ScreenFixture.h"

#include <QImage>

using screentest::ScreenFixture;

namespace {

// Titles the delegate's buttons by index, records each click (-1 for the extra "all" button) and
// counts hide notices.
class TypeSource : public TypeSelectViewDelegate {
public:
    explicit TypeSource(unsigned count) : count(count) {}
    std::optional<unsigned> numberOfButtonsInTypeSelectView(TypeSelectView&) override { return count; }
    QString typeSelectViewTitleForButtonAtIndex(TypeSelectView&, unsigned index) override {
        return QStringLiteral("类型%1").arg(index);
    }
    void typeSelectViewDidClickButtonAtIndex(TypeSelectView&, unsigned index) override { clicked.push_back(int(index)); }
    void typeSelectViewDidHide(TypeSelectView&) override { ++hidden; }
    void typeSelectViewdidExtraButtonClicked(TypeSelectView&) override { clicked.push_back(-1); }
    unsigned count;
    std::vector<int> clicked;  // -1: the "all" button
    int hidden = 0;
};

class MenuRecorder : public MenuViewDelegate {
public:
    void menudSelectRowAtRow(int row) override { rows.push_back(row); }
    std::vector<int> rows;
};

class FurtherViewsTest : public ScreenFixture {
protected:
    // A white background makes the dark-pixel count in the label test measure only drawn text.
    void SetUp() override {
        ScreenFixture::SetUp();
        screen = shownScreen();
        screen->view()->setBackgroundColor(pf::Color::white());
    }
    // The view's centre converted to window coordinates, ready for window taps.
    static pf::Point centreOf(const pf::View& view) { return view.convertPoint(view.bounds().center(), nullptr); }
    std::shared_ptr<pf::ViewController> screen;
};

}  // namespace

TEST_F(FurtherViewsTest, TypeSelectorLaysOutItsButtonsAndCountsTheDelegatesFromZero) {
    struct Case {
        int theme;
        bool extra;
        std::vector<pf::Rect> frames;  // of the first buttons
        pf::Size content;
    };
    // 320 wide, 4 columns, 7 points apart: buttons 71 wide.
    const Case cases[] = {
        {0, true, {{7, 0, 71, 54}, {85, 0, 71, 54}, {163, 0, 71, 54}, {241, 0, 71, 54}, {7, 54, 71, 54}}, {320, 108}},
        {0, false, {{7, 0, 71, 54}, {85, 0, 71, 54}, {163, 0, 71, 54}, {241, 0, 71, 54}, {7, 54, 71, 54}}, {320, 108}},
        {1, true, {{7, 0, 71, 50}, {85, 0, 71, 50}, {163, 0, 71, 50}, {241, 0, 71, 50}, {319, 0, 71, 50}}, {7 * 7 + 6 * 71, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme * 10 + c.extra);
        auto selector = std::make_shared<TypeSelectView>(pf::Rect{0, 64, 320, 120});
        screen->view()->addSubview(selector);
        selector->setTheme(c.theme);
        selector->setExtraBtnStatus(c.extra);
        // With the extra button the source gives 5 and "all" makes a sixth. Without it, the source
        // gives 6, so every case has six buttons.
        TypeSource source(c.extra ? 5 : 6);
        selector->setTypeDelegate(&source);
        ASSERT_EQ(selector->buttons().size(), 6u);
        for (size_t i = 0; i < c.frames.size(); ++i) EXPECT_EQ(selector->buttonAtIndex(unsigned(i))->frame(), c.frames[i]) << i;
        EXPECT_EQ(selector->scrollview()->contentSize(), c.content);
        EXPECT_EQ(selector->buttonAtIndex(6), nullptr);
        EXPECT_EQ(selector->buttonAtIndex(0)->title(), c.extra ? "全部" : "类型0");
        // The delegate's first button reports 0 whether or not "all" comes first.
        window->layoutIfNeeded();
        window->tap(centreOf(*selector->buttonAtIndex(c.extra ? 1 : 0)));
        window->tap(centreOf(*selector->buttonAtIndex(0)));
        // The first tap hits the delegate's first button (index 1 after "all", otherwise 0) and
        // reports 0. The second hits button 0, which reports -1 for "all" or 0 without it.
        EXPECT_EQ(source.clicked, (std::vector<int>{0, c.extra ? -1 : 0}));
        selector->removeFromSuperview();
    }
}

TEST_F(FurtherViewsTest, TypeSelectorPushesTheContentDownAndItsCoverClosesIt) {
    auto content = std::make_shared<pf::View>(pf::Rect{0, 64, 320, 300});
    content->setBackgroundColor(pf::Color::rgb(200, 220, 200));
    auto selector = std::make_shared<TypeSelectView>(pf::Rect{0, 64, 320, 0});
    screen->view()->addSubview(content);
    screen->view()->addSubview(selector);
    TypeSource source(3);
    selector->setTypeDelegate(&source);
    // The selector opens 108 high at once and moves the content down from 64 to 172. The
    // remembered height and the cover button follow after the 0.5 second animation.
    selector->showBelowView(content.get(), 108);
    EXPECT_TRUE(selector->isShow());
    EXPECT_EQ(selector->frame().height, 108);
    EXPECT_EQ(content->frame().y, 64 + 108);
    advance(0.5);
    EXPECT_EQ(selector->lastHeight(), 108);
    ASSERT_EQ(selector->coverBtn()->superview(), screen->view());
    EXPECT_EQ(selector->coverBtn()->frame(), content->frame());
    // A touch on the pushed-down content closes the selector.
    window->tap(centreOf(*content));
    EXPECT_EQ(source.hidden, 1);
    EXPECT_EQ(selector->coverBtn()->superview(), nullptr);
    EXPECT_EQ(content->frame().y, 64);
    advance(0.5);
    EXPECT_FALSE(selector->isShow());
    EXPECT_EQ(selector->lastHeight(), 0);
    // Hiding an already closed selector sends no second notice.
    selector->hide();  // already closed: nothing
    EXPECT_EQ(source.hidden, 1);
}

TEST_F(FurtherViewsTest, DropDownIsAtLeast110WideAndReportsTheChosenRow) {
    auto anchor = std::make_shared<pf::Button>(pf::Rect{100, 100, 60, 30});
    screen->view()->addSubview(anchor);
    struct Case {
        QStringList titles;
        bool wide;
    };
    for (const Case& c : {Case{{"东", "西"}, false}, Case{{"岚渠市旅游集散中心", "西"}, true}}) {
        SCOPED_TRACE(c.wide);
        int chosen = -1;
        auto dropDown = NIDropDown::showMenuInView(anchor.get(), 80, c.titles, [&](int row) { chosen = row; });
        // The width is the first title's width at 16 points plus 30 when that exceeds 110,
        // otherwise 110. The menu is centred on the anchor's middle, x 130, and starts 5 below its
        // bottom edge at 135.
        const double width = c.wide ? pf::Font::systemFont(16).boundingSize(c.titles[0], {0, 40}).width + 30 : 110;
        EXPECT_EQ(dropDown->frame(), (pf::Rect{130 - width / 2, 135, width, 80}));
        EXPECT_EQ(dropDown->superview(), screen->view());
        advance(0.2);
        window->layoutIfNeeded();
        // The choice is reported only after the 0.2 second shrink, and the menu then leaves the
        // view.
        dropDown->dataView()->tapRowAtIndexPath({0, 1});
        EXPECT_EQ(chosen, -1);  // once it has shrunk
        advance(0.2);
        EXPECT_EQ(chosen, 1);
        EXPECT_EQ(dropDown->superview(), nullptr);
    }
    // Hidden without a choice: gone, nothing reported.
    bool called = false;
    // Hiding without a choice removes the menu after its animation and never calls back.
    auto dropDown = NIDropDown::showMenuInView(anchor.get(), 80, {"东"}, [&](int) { called = true; });
    dropDown->hideMenu();
    advance(0.3);
    EXPECT_EQ(dropDown->superview(), nullptr);
    EXPECT_FALSE(called);
}

TEST_F(FurtherViewsTest, MenuReportsARowOrClosesOnTheBackdrop) {
    MenuRecorder recorder;
    auto cover = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 568});
    screen->view()->addSubview(cover);
    auto menu = MenuView::initMenuInView(cover.get(), {"最新", "最热", "附近"}, &recorder);
    EXPECT_EQ(menu->alpha(), 0);
    // The menu fades in from alpha 0 over about 0.35 seconds, with its list 320 by 200 at the
    // given point.
    menu->showWithPoint({0, 64});
    advance(0.35);
    EXPECT_EQ(menu->alpha(), 1);
    EXPECT_EQ(menu->menuTableView()->frame(), (pf::Rect{0, 64, 320, 200}));
    window->layoutIfNeeded();
    // A row: reported, then the menu closes.
    window->tap({160, 64 + 40 + 20});
    EXPECT_EQ(recorder.rows, (std::vector<int>{1}));
    advance(0.35);
    EXPECT_EQ(menu->superview(), nullptr);
    // The backdrop below the list: closed, nothing reported.
    menu->showWithPoint({0, 64});
    advance(0.35);
    ASSERT_EQ(menu->superview(), cover.get());
    // y 500 is below the list's bottom at 264, so the tap hits the backdrop: the menu closes and
    // reports nothing.
    window->tap({160, 500});
    advance(0.35);
    EXPECT_EQ(menu->superview(), nullptr);
    EXPECT_EQ(recorder.rows, (std::vector<int>{1}));
}

TEST_F(FurtherViewsTest, LabelsShowTheirText) {
    // The plated label starts empty and takes its title's size (within 60 x 100) when given one.
    auto plated = std::make_shared<SLLabel>(pf::Rect{20, 20, 80, 60});
    EXPECT_EQ(plated->label()->frame().size(), (pf::Size{0, 0}));
    plated->setTitle("岚渠古镇夜景");
    // The label takes the size its title needs within 60 by 100 points, breaking between
    // characters; being taller than one line shows it wrapped.
    const pf::Size fits =
        plated->label()->font().boundingSize("岚渠古镇夜景", {60, 100}, pf::LineBreakMode::CharWrap);
    EXPECT_EQ(plated->label()->frame().size(), fits);
    EXPECT_GT(fits.height, plated->label()->font().lineHeight());  // wrapped within 60 points

    // The spaced label draws its text, wider with more spacing.
    auto spaced = std::make_shared<AdjustableUILable>(pf::Rect{20, 200, 280, 40});
    spaced->setText("岚渠");
    spaced->setFont(pf::Font::systemFont(20));
    const double plain = spaced->sizeThatFits({}).width;
    spaced->setCharacterSpacing(8);
    // A spacing of 8 adds about 8 points per character, so two characters come out about 16 wider.
    EXPECT_NEAR(spaced->sizeThatFits({}).width, plain + 16, 1);
    screen->view()->addSubview(spaced);
    screen->view()->addSubview(plated);
    const QImage image = pf::Renderer::renderWindow(*window);
    int dark = 0;
    // This pixel region is the spaced label's frame (x 20 to 300, y 200 to 240) doubled, so the
    // check assumes two pixels per point. More than 50 pixels darker than lightness 100 means text
    // was drawn.
    for (int y = 400; y < 480; ++y) {
        for (int x = 40; x < 600; ++x) dark += image.pixelColor(x, y).lightness() < 100;
    }
    EXPECT_GT(dark, 50);
}

TEST_F(FurtherViewsTest, FlipViewTurnsBetweenItsFaces) {
    auto front = std::make_shared<pf::View>();
    auto back = std::make_shared<pf::View>();
    auto flip = std::make_shared<FlipView>(front, back, pf::Rect{10, 10, 100, 60});
    screen->view()->addSubview(flip);
    // The constructor sizes the front face to the flip view's bounds and puts the back face first
    // among subviews, behind the front.
    EXPECT_EQ(front->frame(), (pf::Rect{0, 0, 100, 60}));
    EXPECT_EQ(flip->subviews().front().get(), back.get());  // the back face lies behind
    flip->setCornerRadius(6);
    EXPECT_TRUE(front->clipsToBounds() && back->clipsToBounds() && flip->clipsToBounds());
    // Flipping swaps which face is attached at once, but the primary flag changes only once the
    // one-second animation ends.
    flip->flipView();
    EXPECT_EQ(back->superview(), flip.get());
    EXPECT_EQ(front->superview(), nullptr);
    EXPECT_TRUE(flip->displayingPrimary());
    advance(1);
    EXPECT_FALSE(flip->displayingPrimary());
    flip->flipView();
    advance(1);
    EXPECT_TRUE(flip->displayingPrimary());
    EXPECT_EQ(front->superview(), flip.get());
}

TEST_F(FurtherViewsTest, ButtonsTakeTheirImagesAndTheMenuCellItsStrip) {
    auto collect = std::make_shared<CollectButton>(pf::Rect{0, 0, 30, 30});
    // Both ways of making the favourite button set the same normal and selected images, by name.
    ASSERT_NE(collect->image(pf::ControlStateNormal), nullptr);
    EXPECT_EQ(collect->image(pf::ControlStateNormal)->name(), "hotspot_btn_favor");
    EXPECT_EQ(collect->image(pf::ControlStateSelected)->name(), "hotspot_btn_favorselect");
    EXPECT_EQ(CollectButton::buttonWithType(pf::ButtonType::Custom)->image(pf::ControlStateSelected)->name(),
              "hotspot_btn_favorselect");

    auto select = std::make_shared<SelectButton>();
    select->setSelImageName("BtnScreeningSelect");
    select->setUnSelImageName("BtnScreening");
    EXPECT_EQ(select->image(pf::ControlStateSelected)->name(), "BtnScreeningSelect");
    EXPECT_EQ(select->image(pf::ControlStateNormal)->name(), "BtnScreening");

    // In a 200 by 60 cell the title takes x 5 to 105, the 40-point image is centred vertically at
    // x 150, and a 4-point colour strip runs down the right edge at x 196.
    MenuCellView cell({0, 0, 200, 60});
    EXPECT_EQ(cell.titleLabel()->frame(), (pf::Rect{5, 0, 100, 60}));
    EXPECT_EQ(cell.imageView()->frame(), (pf::Rect{150, 10, 40, 40}));
    EXPECT_EQ(cell.colorView()->frame(), (pf::Rect{196, 0, 4, 60}));
    cell.setShowColor(pf::Color::rgb(89, 167, 58));
    EXPECT_EQ(cell.colorView()->backgroundColor(), pf::Color::rgb(89, 167, 58));
}
