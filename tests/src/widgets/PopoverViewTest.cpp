// The popover menu: where its box and arrow go, its one- and two-column menus, what taps report
// and how it closes.
#include "platform/render/Renderer.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "src/widgets/BottomLineButton.h"
#include "src/widgets/PopoverView.h"
#include "tests/src/widgets/ScreenFixture.h"

#include <QImage>

#include <cmath>

using screentest::ScreenFixture;

namespace {

class Recorder : public PopoverViewDelegate {
public:
    void popoverViewDidSelectItemAtIndex(PopoverView&, int index) override { events.push_back(index); }
    void popoverViewDidDismiss(PopoverView& popover) override {
        events.push_back(-1);
        removedBeforeTold = popover.superview() == nullptr;
    }
    std::vector<int> events;  // indexes chosen; -1: dismissed
    bool removedBeforeTold = false;
};

const QStringList kModes{"驾车", "步行", "公交"};

// The row size of a menu string: its text plus 20 points (40 when the first string is long)
// across, plus 10 points down.
pf::Size rowSize(const QString& text, double padding = 20) {
    const pf::Size s = pf::Font::named("HelveticaNeue", 16).sizeOfText(text);
    return {s.width + padding, s.height + 10};
}

class PopoverViewTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        screen = shownScreen();
        screen->view()->setBackgroundColor(pf::Color::white());
    }
    // Shows a menu and lets its opening animation finish.
    std::shared_ptr<PopoverView> menu(pf::Point at, const QStringList& items = kModes) {
        auto popover = PopoverView::showPopoverAtPoint(at, screen->view(), items, &recorder);
        advance(0.3);
        return popover;
    }

    std::shared_ptr<pf::ViewController> screen;
    Recorder recorder;
};

}  // namespace

TEST_F(PopoverViewTest, TheBoxStaysOnScreenWithItsArrowOnThePoint) {
    const pf::Size row = rowSize("驾车");
    const double bw = row.width + 20, bh = 3 * row.height + 2 * 10 + 20;
    ASSERT_GT(bw, 42);
    struct Case {
        const char* name;
        pf::Point at;
        pf::Point arrow;
        pf::Rect box;
        bool above;
    };
    const Case cases[] = {
        {"under the bar", {165, 64}, {165, 64}, {std::floor(165 - bw / 2), 76, bw, bh}, false},
        {"right edge", {310, 64}, {289, 64}, {310 - bw, 76, bw, bh}, false},
        {"left edge", {5, 64}, {31, 64}, {10, 76, bw, bh}, false},
        {"low on the screen", {165, 400}, {165, 400}, {std::floor(165 - bw / 2), 400 - 12 - bh, bw, bh}, true},
        // Just enough room above: the point less the content, the arrow and 50 points is the top.
        {"room above", {100, bh - 20 + 62}, {100, bh - 20 + 62}, {std::floor(100 - bw / 2), 30, bw, bh}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto popover = menu(c.at);
        EXPECT_EQ(popover->arrowPoint(), c.arrow);
        EXPECT_EQ(popover->boxFrame(), c.box);
        EXPECT_EQ(popover->above(), c.above);
        // The popover covers the top-level view; the content sits 10 points inside the box.
        EXPECT_EQ(popover->superview(), window->subviews().back().get());
        EXPECT_EQ(popover->frame(), window->subviews().back()->bounds());
        EXPECT_EQ(popover->contentView()->frame(), (pf::Rect{c.box.x + 10, c.box.y + 10, c.box.width - 20, c.box.height - 20}));
        EXPECT_EQ(popover->alpha(), 1.0);
        EXPECT_TRUE(popover->transform().isIdentity());
        popover->dismiss(false);
    }
}

TEST_F(PopoverViewTest, MenusOfOneAndTwoColumns) {
    // Three short strings: one column, rows 10 points apart, each its text + 20 by + 10.
    auto popover = menu({165, 64});
    ASSERT_EQ(popover->subviewsArray().size(), 3u);
    double y = 0;
    for (int i = 0; i < 3; ++i) {
        auto* row = dynamic_cast<BottomLineButton*>(popover->subviewsArray()[static_cast<size_t>(i)].get());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->title(), kModes[i]);
        EXPECT_EQ(row->frame(), (pf::Rect{0, y, rowSize(kModes[i]).width, rowSize(kModes[i]).height})) << i;
        y += row->frame().height + 10;
    }
    EXPECT_EQ(popover->contentView()->frame().height, y - 10);
    popover->dismiss(false);

    // A long first string widens every row by 40.
    popover = menu({165, 64}, {"从这里出发去", "到"});
    EXPECT_EQ(popover->subviewsArray()[1]->frame().width, rowSize("到", 40).width);
    popover->dismiss(false);

    // Eight two-character strings: six on the left, two on the right.
    const QStringList eight{"东城", "西城", "南城", "北城", "湖滨", "古镇", "新区", "港口"};
    popover = menu({165, 64}, eight);
    const auto& items = popover->subviewsArray();
    const pf::Size cell = rowSize("东城");
    for (size_t i = 0; i < items.size(); ++i) {
        const bool right = i >= 6;
        const double x = right ? items[i]->frame().width + 10 : 0;
        const double top = static_cast<double>(right ? i - 6 : i) * (cell.height + 10);
        EXPECT_EQ(items[i]->frame().x, x) << i;
        EXPECT_EQ(items[i]->frame().y, top) << i;
    }
    EXPECT_EQ(popover->contentView()->frame().width, 2 * items.back()->frame().width + 10);
    EXPECT_EQ(popover->contentView()->frame().height, 6 * (cell.height + 10));
    popover->dismiss(false);

    // Seven items whose first is not a two-character button: one column.
    popover = menu({165, 64}, {"东城区", "西城", "南城", "北城", "湖滨", "古镇", "新区"});
    for (const auto& item : popover->subviewsArray()) EXPECT_EQ(item->frame().x, 0);
}

TEST_F(PopoverViewTest, TapsChooseItemsAndTapsOutsideClose) {
    auto popover = menu({165, 64});
    auto centreOf = [&](int i) {
        const pf::View* item = popover->subviewsArray()[static_cast<size_t>(i)].get();
        return item->convertPoint(item->bounds().center(), nullptr);
    };
    // A row reports its index and the menu stays.
    window->tap(centreOf(1));
    window->tap(centreOf(2));
    advance(1);
    EXPECT_EQ(recorder.events, (std::vector<int>{1, 2}));
    EXPECT_NE(popover->superview(), nullptr);

    // The box's inner margin closes it: removed first, then the delegate is told.
    const pf::Rect box = popover->boxFrame();
    window->tap({box.x + box.width / 2, box.y + 4});
    EXPECT_NE(popover->superview(), nullptr);  // closing takes 0.3 seconds
    advance(0.3);
    EXPECT_EQ(popover->superview(), nullptr);
    EXPECT_EQ(recorder.events, (std::vector<int>{1, 2, -1}));
    EXPECT_TRUE(recorder.removedBeforeTold);

    // Anywhere outside the box closes it too; a tap after that reaches the screen again.
    recorder.events.clear();
    popover = menu({165, 64});
    window->tap({160, 500});
    advance(0.3);
    EXPECT_EQ(popover->superview(), nullptr);
    EXPECT_EQ(recorder.events, (std::vector<int>{-1}));
    EXPECT_EQ(window->viewAtPoint({160, 500}), screen->view());
}

TEST_F(PopoverViewTest, ViewItemsReportThroughTheTapAndTitlesSitAbove) {
    // Plain views are chosen by the popover's tap; a tap between them does nothing.
    auto a = std::make_shared<pf::View>(pf::Rect{0, 0, 80, 30});
    auto b = std::make_shared<pf::View>(pf::Rect{0, 0, 120, 30});
    auto popover = PopoverView::showPopoverAtPoint({160, 300}, screen->view(), "标题", PopoverView::Views{a, b}, &recorder);
    advance(0.3);
    ASSERT_NE(popover->titleView(), nullptr);
    const double titleHeight = popover->titleView()->frame().height;
    // Items below the title, centred on the widest.
    const double width = std::max(120.0, popover->titleView()->frame().width);
    EXPECT_EQ(a->frame(), (pf::Rect{std::floor(width / 2 - 40), titleHeight + 20, 80, 30}));
    EXPECT_EQ(b->frame(), (pf::Rect{std::floor(width / 2 - 60), titleHeight + 60, 120, 30}));
    window->tap(b->convertPoint(b->bounds().center(), nullptr));
    window->tap(a->convertPoint({40, 35}, nullptr));  // in the gap between the items
    window->tap(a->convertPoint({40, 15}, nullptr));
    EXPECT_EQ(recorder.events, (std::vector<int>{1, 0}));
    EXPECT_NE(popover->superview(), nullptr);

    // Without a delegate taps choose nothing and closing tells no one.
    popover->setDelegate(nullptr);
    window->tap(b->convertPoint(b->bounds().center(), nullptr));
    popover->dismiss(false);
    EXPECT_EQ(popover->superview(), nullptr);
    EXPECT_EQ(recorder.events, (std::vector<int>{1, 0}));
}

TEST_F(PopoverViewTest, TheBoxIsDrawnWithItsArrow) {
    screen->view()->setBackgroundColor(pf::Color::white(0.5));
    auto popover = menu({165, 200});
    ASSERT_TRUE(popover->above());
    const QImage image = pf::Renderer::renderWindow(*window);
    const pf::Rect box = popover->boxFrame();
    auto at = [&](double x, double y) { return image.pixelColor(static_cast<int>(x * 2), static_cast<int>(y * 2)); };
    // Near-white inside the box and in the arrow just above its tip; the grey screen beside them.
    EXPECT_GT(at(box.x + 5, box.y + 5).lightness(), 240);
    EXPECT_GT(at(165, 200 - 4).lightness(), 240);
    EXPECT_NEAR(at(140, 200 - 4).lightness(), 128, 2);
    EXPECT_NEAR(at(box.x - 6, box.y + 20).lightness(), 128, 2);
    // The shadow darkens the screen just under the box's bottom edge, away from the arrow.
    EXPECT_LT(at(box.x + 6, box.y + box.height + 1).lightness(), 126);
}

TEST_F(PopoverViewTest, StatusDisplaysReplaceTheItems) {
    auto popover = PopoverView::showPopoverAtPoint({160, 300}, screen->view(), "请选择", kModes, &recorder);
    advance(0.3);
    // The spinner: the items fade out, the title becomes the message.
    popover->showActivityIndicatorWithMessage("加载中");
    advance(0.2);
    for (const auto& item : popover->subviewsArray()) EXPECT_EQ(item->alpha(), 0);
    EXPECT_EQ(dynamic_cast<pf::Label*>(popover->titleView())->text(), "加载中");
    ASSERT_NE(popover->activityIndicator(), nullptr);
    EXPECT_TRUE(popover->activityIndicator()->isAnimating());
    const pf::Rect content = popover->contentView()->bounds();
    EXPECT_EQ(popover->activityIndicator()->frame(), (pf::Rect{content.width / 2 - 10, content.height / 2 + 10, 20, 20}));
    popover->hideActivityIndicatorWithMessage("完成");
    advance(0.1);
    EXPECT_EQ(popover->activityIndicator(), nullptr);
    EXPECT_EQ(dynamic_cast<pf::Label*>(popover->titleView())->text(), "完成");
    // The success picture, 40 points square, below the middle with a title.
    popover->showSuccess();
    advance(0.2);
    auto* picture = dynamic_cast<pf::ImageView*>(popover->contentView()->subviews().back().get());
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->image(), nullptr);
    EXPECT_EQ(picture->image()->name(), "success");
    EXPECT_EQ(picture->frame(), (pf::Rect{content.width / 2 - 20, content.height / 2, 40, 40}));
    EXPECT_EQ(picture->alpha(), 1);

    // Laid out again at another point: the box follows it.
    popover->layoutAtPoint({160, 100}, screen->view());
    advance(0.4);
    EXPECT_EQ(popover->arrowPoint(), (pf::Point{160, 100}));
    EXPECT_FALSE(popover->above());
    EXPECT_EQ(popover->alpha(), 1);
}
