// The compositor: after any sequence of changes, the picture it keeps (painting only what
// changed, moving scrolled pixels) is the picture of a full repaint, pixel for pixel; a frame
// with nothing changed paints nothing, and an idle window asks for no frame.
#include "platform/render/Compositor.h"

#include "platform/render/Renderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/Image.h"
#include "tests/support/Fixture.h"
#include "tests/support/ListRows.h"

#include <functional>
#include <vector>

using namespace pf;

namespace {

// A list screen under a navigation bar, with a badge floating over the list and a note beside it.
class CompositorTest : public lqtest::Fixture {
protected:
    // Builds the first screen before any test body runs, so every test starts with a window, the
    // list, the badge and the note already laid out.
    void SetUp() override {
        Fixture::SetUp();
        build();
    }
    // Drops the window and its view tree before the fixture's own teardown runs.
    void TearDown() override {
        window.reset();
        Fixture::TearDown();
    }

    // A fresh screen (and compositor).
    void build() {
        // On every call after SetUp a screen already exists. Time is advanced first so whatever
        // the previous sequence set running has finished before that window is released.
        if (window) {
            advance(2);  // what the last screen started ends
            window.reset();
        }
        // Sequences change the row count and prefix ("fewer rows", "reload with other texts").
        // Resetting them here keeps one sequence's changes out of the next.
        rows.count = 60;
        rows.prefix = QStringLiteral("岚渠古城");
        // A new compositor holds no kept picture, so the first render after a build paints the
        // whole window.
        compositor = Compositor(2.0);
        const lqtest::ListScreen screen = lqtest::makeListScreen(Color::white());
        window = screen.window;
        list = screen.list;
        nav = screen.nav;
        // The badge made here and the note added next both sit over the list, in the list
        // controller's view, so a scroll moves pixels beneath them.
        auto made = lqtest::addListWithBadge(*list->view(), list->view()->bounds(), rows);
        table = made.table;
        badge = made.badge;
        note = std::make_shared<View>(Rect{20, 420, 120, 60});
        note->setBackgroundColor(Color::rgb(30, 120, 200, 0.6));
        list->view()->addSubview(note);
        // Rows are loaded and pending events processed so the first frame already shows laid-out
        // cells.
        table->reloadData();
        runloop::processEvents();
    }


    // The kept picture after a frame against a full repaint of the same state.
    void expectSameAsFullRepaint(const char* step) {
        // Renders one incremental frame, then a full repaint at the same scale, and compares them
        // pixel by pixel. Only the first differing pixel in row order is reported, with the total
        // count.
        SCOPED_TRACE(step);
        compositor.render(*window);
        const QImage full = Renderer::renderWindow(*window, compositor.scale());
        const QImage& kept = compositor.image();
        // The size check stops the test before the scan, which indexes both images with the full
        // repaint's width and height. Reading scan lines as QRgb arrays needs 32 bits per pixel in
        // both images.
        ASSERT_EQ(kept.size(), full.size());
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < full.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(kept.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(full.constScanLine(y));
            for (int x = 0; x < full.width(); ++x) {
                if (a[x] == b[x]) continue;
                // The post-increment is zero only on the first mismatch, so `first` keeps the
                // earliest differing pixel.
                if (differing++ == 0) first = {x, y};
            }
        }
        EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
    }

public:  // what the steps of a sequence act on
    // An opaque search row over the top of the list (as the list screens have): a white bar with
    // a rounded, bordered field and a caption in it.
    void addSearchRow() {
        // The row is opaque white at y 64 to 108 in the list's view, covering the list rows under
        // it. The field spans x 10 to 214 and the caption x 222 to 312.
        row = std::make_shared<View>(Rect{0, 64, 320, 44});
        row->setBackgroundColor(Color::white());
        auto field = std::make_shared<View>(Rect{10, 7, 204, 30});
        field->setBackgroundColor(Color::white());
        field->layer().cornerRadius = 4;
        field->layer().borderWidth = 1;
        field->layer().borderColor = Color::rgb(216, 216, 216);
        row->addSubview(field);
        caption = std::make_shared<Label>(Rect{222, 7, 90, 30});
        caption->setText(QStringLiteral("搜索"));
        caption->setBackgroundColor(Color::rgb(89, 167, 58));
        caption->setTextColor(Color::white());
        row->addSubview(caption);
        list->view()->addSubview(row);
        // Processing events lays the new row out before the next frame is rendered.
        runloop::processEvents();
    }
    // `row`, `caption` and `tall` are set only by steps that create them (addSearchRow and the
    // tall-label step), and build does not touch them.
    lqtest::ListRows rows;
    std::shared_ptr<Window> window;
    std::shared_ptr<ViewController> list;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<TableView> table;
    std::shared_ptr<Label> badge;
    std::shared_ptr<View> note;
    std::shared_ptr<View> row;
    std::shared_ptr<Label> caption;
    std::shared_ptr<Label> tall;
    // Scale 2, so one point is two pixels. build replaces this compositor with a fresh one of the
    // same scale.
    Compositor compositor{2.0};
};

// One named action of a sequence; its name becomes the trace of the comparison made after it.
struct Step {
    const char* name;
    std::function<void(CompositorTest&)> act;
};

}  // namespace

// Each sequence starts from a fresh screen and first frame. After every step, events are processed
// and one incremental frame is compared with a full repaint, so a failure names both the sequence
// and the step.
TEST_F(CompositorTest, KeepsThePictureOfAFullRepaintThroughEverySequenceOfChanges) {
    const struct {
        const char* name;
        std::vector<Step> steps;
    } sequences[] = {
        {"scrolled by whole pixels, then by fractions, then back",
         {{"drag up", [](CompositorTest& t) { t.window->drag({160, 450}, {160, 250}, 8); }},
          {"drag by fractions", [](CompositorTest& t) { t.window->drag({160, 400}, {160, 330}, 7); }},
          {"drag down past the top", [](CompositorTest& t) { t.window->drag({160, 150}, {160, 500}, 5); }},
          {"settled", [](CompositorTest&) { advance(1); }}}},
        {"a scroll under a floating badge that then changes its text",
         {{"drag", [](CompositorTest& t) { t.window->drag({100, 500}, {100, 180}, 4); }},
          {"badge text", [](CompositorTest& t) { t.badge->setText(QStringLiteral("新消息 3")); }},
          {"drag again", [](CompositorTest& t) { t.window->drag({100, 500}, {100, 300}, 2); }}}},
        {"a scroll under an opaque search row that changes, moves and goes",
         {{"row", [](CompositorTest& t) { t.addSearchRow(); }},
          {"drag up", [](CompositorTest& t) { t.window->drag({160, 450}, {160, 250}, 8); }},
          {"drag down by fractions", [](CompositorTest& t) { t.window->drag({160, 300}, {160, 371}, 7); }},
          {"caption text", [](CompositorTest& t) { t.caption->setText(QStringLiteral("地图")); }},
          {"drag while the row turns translucent", [](CompositorTest& t) {
               // No frame is rendered inside this step. The alpha change lands between two moves
               // of one touch, so the next frame combines a scroll with the row no longer being
               // opaque.
               t.window->touchDown({160, 450});
               t.window->touchMove({160, 420});
               t.row->setAlpha(0.7);
               t.window->touchMove({160, 390});
               t.window->touchUp({160, 390});
           }},
          {"opaque again and moved down", [](CompositorTest& t) {
               // Restoring alpha and moving the row to y 200 in one step makes the next frame
               // cover both the row's old and new places.
               t.row->setAlpha(1);
               t.row->setFrame({0, 200, 320, 44});
           }},
          {"drag down", [](CompositorTest& t) { t.window->drag({160, 300}, {160, 500}, 6); }},
          {"row removed", [](CompositorTest& t) { t.row->removeFromSuperview(); }},
          {"drag again", [](CompositorTest& t) { t.window->drag({160, 450}, {160, 300}, 3); }}}},
        {"texts of the rows and of a cell change",
         {{"row text", [](CompositorTest& t) {
               // Changes one visible cell's label directly, without a reload, so only that cell's
               // text differs.
               t.table->cellForRowAtIndexPath({0, 2})->textLabel()->setText(QStringLiteral("改过的标题"));
           }},
          {"reload with other texts", [](CompositorTest& t) {
               // A new prefix followed by a reload changes the text of every visible row at once.
               t.rows.prefix = QStringLiteral("渠江");
               t.table->reloadData();
           }},
          {"fewer rows", [](CompositorTest& t) {
               // With only 3 rows, most of the list becomes empty and the rows below the third
               // vanish.
               t.rows.count = 3;
               t.table->reloadData();
           }}}},
        {"hidden and shown again, removed, put back elsewhere",
         {{"hide", [](CompositorTest& t) { t.badge->setHidden(true); }},
          {"show", [](CompositorTest& t) { t.badge->setHidden(false); }},
          {"remove", [](CompositorTest& t) { t.note->removeFromSuperview(); }},
          {"insert below the list", [](CompositorTest& t) {
               // Index 0 puts the resized note behind the views already in the list's view.
               t.note->setFrame({10, 100, 300, 200});
               t.list->view()->insertSubview(t.note, 0);
           }}}},
        {"an animation that fades and moves, hiding at its end",
         {{"animate", [](CompositorTest& t) {
               // The badge pointer is copied into both closures so the animation and its
               // completion hold the badge themselves.
               auto badge = t.badge;
               View::animate(0.3, [badge] {
                   badge->setAlpha(0.4);
                   badge->setCenter({120, 200});
               }, [badge](bool) { badge->setHidden(true); });
           }},
          {"animation ends", [](CompositorTest&) { advance(0.35); }}}},
        {"order, transform and layer changes",
         {{"note over the badge", [](CompositorTest& t) {
               // The note is moved over the badge's area and raised, so stacking order decides
               // which one shows there.
               t.note->setFrame({180, 290, 80, 60});
               t.list->view()->bringSubviewToFront(t.note.get());
           }},
          {"badge to the front", [](CompositorTest& t) { t.list->view()->bringSubviewToFront(t.badge.get()); }},
          {"rotated", [](CompositorTest& t) { t.badge->setTransform(AffineTransform::rotation(0.3)); }},
          {"rounded with a border", [](CompositorTest& t) {
               t.note->layer().cornerRadius = 12;
               t.note->layer().borderWidth = 2;
               t.note->layer().borderColor = Color::rgb(0, 0, 0);
           }},
          {"shadow", [](CompositorTest& t) {
               t.badge->layer().shadowOpacity = 0.5;
               t.badge->layer().shadowRadius = 4;
           }},
          {"cell highlighted", [](CompositorTest& t) { t.table->cellForRowAtIndexPath({0, 1})->setHighlighted(true); }}}},
        {"a view resized where the window hides the change of its outline",
         {{"a label past the bottom", [](CompositorTest& t) {
               // The label runs from y 400 to 700, past the window's bottom.
               t.tall = std::make_shared<Label>(Rect{0, 400, 320, 300});
               t.tall->setText(QStringLiteral("居中的字"));
               t.tall->setTextAlignment(TextAlignment::Center);
               t.list->view()->addSubview(t.tall);
           }},
          {"shortened to the bottom edge", [](CompositorTest& t) { t.tall->setFrame({0, 400, 320, 168}); }},
          {"longer again", [](CompositorTest& t) { t.tall->setFrame({0, 400, 320, 260}); }}}},
        {"a screen pushed over the list and popped",
         {{"push", [](CompositorTest& t) {
               // The push and the pop are animated; the `advance(1)` steps after each let the
               // transition finish before the next frame.
               auto next = std::make_shared<ViewController>();
               next->view()->setBackgroundColor(Color::rgb(240, 240, 240));
               next->setTitle(QStringLiteral("详情"));
               t.nav->pushViewController(next, true);
           }},
          {"pushed", [](CompositorTest&) { advance(1); }},
          {"pop", [](CompositorTest& t) { t.nav->popViewController(true); }},
          {"popped", [](CompositorTest&) { advance(1); }},
          {"scroll after", [](CompositorTest& t) { t.window->drag({160, 450}, {160, 250}, 4); }}}},
    };
    // All sequences run in one test on one fixture; build at the top of each makes them
    // independent of one another.
    for (const auto& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        build();
        expectSameAsFullRepaint("first frame");
        for (const Step& step : sequence.steps) {
            step.act(*this);
            runloop::processEvents();
            expectSameAsFullRepaint(step.name);
        }
    }
}

// After a first full frame, ten idle seconds must cause no display request, the next render must
// return an empty region, and the painted-frame counter must not move.
TEST_F(CompositorTest, PaintsNothingAndAsksForNoFrameWhenNothingChanges) {
    int requests = 0;
    window->setDisplayHandler([&] { ++requests; });
    ASSERT_FALSE(compositor.render(*window).isEmpty());
    const auto painted = compositor.counters().paintedFrames;
    // Building the screen and the first render may themselves request frames, so counting starts
    // from zero only here.
    requests = 0;
    advance(10);
    runloop::processEvents();
    EXPECT_EQ(requests, 0);
    EXPECT_TRUE(compositor.render(*window).isEmpty());
    EXPECT_EQ(compositor.counters().paintedFrames, painted);
    // Setting what is already there is no change either.
    badge->setText(badge->text());
    badge->setFrame(badge->frame());
    badge->setBackgroundColor(badge->backgroundColor());
    EXPECT_EQ(requests, 0);
    badge->setText(QStringLiteral("新 13"));
    EXPECT_GT(requests, 0);
}

TEST_F(CompositorTest, PaintsAChangedViewsPlaceOnlyAndMovesScrolledPixels) {
    compositor.render(*window);
    const QSize size = compositor.image().size();
    const double screen = double(size.width()) * size.height();

    auto before = compositor.counters();
    badge->setText(QStringLiteral("新 99"));
    const QRegion changed = compositor.render(*window);
    // The changed region's bounding box must fit in 240 by 80 pixels, which is 120 by 40 points at
    // scale 2. At most 19 views may be repainted.
    EXPECT_LE(changed.boundingRect().width() * changed.boundingRect().height(), 120 * 2 * 40 * 2);
    EXPECT_LT(compositor.counters().viewsPainted - before.viewsPainted, 20u);

    // A drag by whole pixels: the list's pixels move, a strip and what floats over the list is
    // painted.
    before = compositor.counters();
    // Six moves of 10 points (20 pixels) each, with a frame after every move, so each frame
    // scrolls by whole pixels.
    window->touchDown({160, 450});
    for (int i = 1; i <= 6; ++i) {
        window->touchMove({160, 450.0 - 10 * i});
        compositor.render(*window);
    }
    window->touchUp({160, 390});
    const auto after = compositor.counters();
    EXPECT_GT(after.pixelsMoved - before.pixelsMoved, 0u);
    // `screen` is one full image's pixel count. Over six frames, painting must stay under 35% of
    // six full repaints, so most of each frame comes from moved pixels.
    EXPECT_LT(double(after.pixelsPainted - before.pixelsPainted), screen * 6 * 0.35);
    expectSameAsFullRepaint("after the drag");
}

TEST_F(CompositorTest, LeavesAnUnchangedOpaqueRowOverAScrolledListAlone) {
    // Dragged 3 points (6 pixels) a frame, up the list and back, without the row and with it: the
    // row adds the strip beside it that comes into view, never the row itself.
    badge->setHidden(true);
    note->setHidden(true);
    // The row's area in pixels: 320 × 2 by 44 × 2 = 56 320.
    const uint64_t rowPixels = 320 * 2 * 44 * 2;
    auto paintedPerFrame = [&](const char* name) {
        SCOPED_TRACE(name);
        compositor.render(*window);
        const auto before = compositor.counters();
        for (const double direction : {-1.0, 1.0}) {
            // Upward drags start at 450 and downward ones at 200, each moving 12 × 3 = 36 points,
            // so the finger stays over the list.
            const double from = direction < 0 ? 450 : 200;
            window->touchDown({160, from});
            for (int i = 1; i <= 12; ++i) {
                window->touchMove({160, from + direction * 3 * i});
                compositor.render(*window);
            }
            window->touchUp({160, from + direction * 36});
        }
        const auto after = compositor.counters();
        const uint64_t frames = after.frames - before.frames;
        // Each frame must move more than 400 full-width rows of pixels on average, showing the
        // list was scrolled by copying rather than repainted.
        EXPECT_GT(after.pixelsMoved - before.pixelsMoved, frames * uint64_t(compositor.image().width()) * 400);
        expectSameAsFullRepaint("after the drags");
        // Returns the average number of pixels painted per frame over both drags.
        return (after.pixelsPainted - before.pixelsPainted) / frames;
    };
    const uint64_t without = paintedPerFrame("without the row");
    addSearchRow();
    const uint64_t with = paintedPerFrame("with the row");
    // The row may add at most an eighth of its own area, 7 040 pixels, per frame. That leaves room
    // for the newly exposed strip but not for repainting the row.
    EXPECT_LT(with, without + rowPixels / 8);
}
