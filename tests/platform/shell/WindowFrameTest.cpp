// The desktop window's frames, as the window presents them: a list under a navigation bar and a
// row of rounded filter buttons (as the site search has), with a badge floating over it, dragged
// with the mouse through the window's widget while the clock runs (a frame each sixtieth of a
// second). After every step the screen's picture of the window equals
// the window painted afresh, pixel for pixel, also after paints that no frame asked for (a grab,
// the window hidden and shown again while a frame is on its way), also with the phone screen
// placed inside another window; and a drag's frames paint only
// what comes into view, the list's pixels moving in the window's own picture.
#include "platform/render/Renderer.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "tests/support/Fixture.h"
#include "tests/support/ListRows.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace pf;

namespace {

// Counts the pixels of the paint events the window's widget gets.
class PaintCounter : public QObject {
public:
    uint64_t pixels = 0;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) pixels += uint64_t(r.width()) * uint64_t(r.height());
        }
        return false;
    }
};

class WindowFrameTest : public lqtest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        const lqtest::ListScreen screen = lqtest::makeListScreen(Color::rgb(242, 242, 238));
        window = screen.window;
        list = screen.list;
        nav = screen.nav;
        auto filters = std::make_shared<View>(Rect{10, 70, 300, 30});
        for (int i = 0; i < 5; ++i) {
            auto button = std::make_shared<Button>(Rect{61.0 * i, 0, 56, 30});
            button->setTitle(QStringLiteral("筛选%1").arg(i + 1));
            button->setTitleColor(Color::black());
            button->setBackgroundColor(Color::white());
            button->setClipsToBounds(true);
            button->layer().borderColor = Color::rgb(211, 211, 211);
            button->layer().borderWidth = 0.1;
            button->layer().cornerRadius = 4;
            filters->addSubview(button);
        }
        list->view()->addSubview(filters);
        rows.count = 80;
        rows.accessories = false;
        auto made = lqtest::addListWithBadge(*list->view(), Rect{0, 108, 320, 460}, rows);
        table = made.table;
        badge = made.badge;
        table->reloadData();
        widget = shell::desktopWidget(*window);
        widget->installEventFilter(&counter);
        widget->show();
        advance(0.1);
    }
    void TearDown() override {
        widget.reset();
        advance(2);
        window.reset();
        Fixture::TearDown();
    }

public:  // what the steps act on
    // Widget pixels per point.
    double zoom() const { return widget->width() / window->bounds().width; }
    QPointF at(Point p) const { return {p.x * zoom(), p.y * zoom()}; }
    void mouse(QEvent::Type type, Point p) {
        QMouseEvent e(type, at(p), widget->mapToGlobal(at(p)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget.get(), &e);
    }
    // A drag with the mouse by `step` points a frame, a frame after each move.
    void drag(Point from, Point to, double step) {
        const int moves = std::max(1, int(std::ceil(std::hypot(to.x - from.x, to.y - from.y) / step)));
        mouse(QEvent::MouseButtonPress, from);
        for (int i = 1; i <= moves; ++i) {
            const double f = double(i) / moves;
            mouse(QEvent::MouseMove, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
            advance(1.0 / 60);
        }
        mouse(QEvent::MouseButtonRelease, to);
        advance(1.0 / 60);
    }
    // An opaque search row over the top of the list, with a caption in it.
    void addSearchRow() {
        auto row = std::make_shared<View>(Rect{0, 108, 320, 44});
        row->setBackgroundColor(Color::white());
        caption = std::make_shared<Label>(Rect{222, 7, 90, 30});
        caption->setText(QStringLiteral("搜索"));
        caption->setBackgroundColor(Color::rgb(89, 167, 58));
        caption->setTextColor(Color::white());
        row->addSubview(caption);
        list->view()->addSubview(row);
    }

    // The pixels where the screen's picture of the window differs from the window painted afresh
    // (the widget's part of the picture of the window it is in).
    int differingPixels() const {
        QWidget* top = widget->window();
        const QRect at(widget->mapTo(top, QPoint(0, 0)), widget->size());
        const QImage shown =
            top->screen()->grabWindow(top->winId()).toImage().copy(at).convertToFormat(QImage::Format_RGB32);
        const QImage fresh = Renderer::renderWindow(*window, zoom()).convertToFormat(QImage::Format_RGB32);
        if (shown.size() != fresh.size()) return shown.width() * shown.height();
        int n = 0;
        for (int y = 0; y < fresh.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(fresh.constScanLine(y));
            for (int x = 0; x < fresh.width(); ++x) n += a[x] != b[x] ? 1 : 0;
        }
        return n;
    }

    lqtest::ListRows rows;
    std::shared_ptr<Window> window;
    std::shared_ptr<ViewController> list;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<TableView> table;
    std::shared_ptr<Label> badge;
    std::shared_ptr<Label> caption;
    std::unique_ptr<QWidget> widget;
    PaintCounter counter;
};

struct Step {
    const char* name;
    std::function<void(WindowFrameTest&)> act;
};

}  // namespace

TEST_F(WindowFrameTest, ShowsThePictureOfAFullRepaintAfterEveryStep) {
    const Step steps[] = {
        {"shown", [](WindowFrameTest&) {}},
        {"dragged up by whole points", [](WindowFrameTest& t) { t.drag({160, 450}, {160, 200}, 3); }},
        {"dragged down by fractions", [](WindowFrameTest& t) { t.drag({160, 200}, {160, 371}, 2.7); }},
        {"the badge's text changed during a drag", [](WindowFrameTest& t) {
             t.mouse(QEvent::MouseButtonPress, {100, 500});
             t.mouse(QEvent::MouseMove, {100, 480});
             t.advance(1.0 / 60);
             t.badge->setText(QStringLiteral("新消息 3"));
             t.mouse(QEvent::MouseMove, {100, 450});
             t.advance(1.0 / 60);
             t.mouse(QEvent::MouseButtonRelease, {100, 450});
             t.advance(1);
         }},
        {"an opaque row over the list, dragged under it", [](WindowFrameTest& t) {
             t.addSearchRow();
             t.drag({160, 450}, {160, 300}, 3);
             t.drag({160, 300}, {160, 420}, 4);
         }},
        {"grabbed while a frame is on its way", [](WindowFrameTest& t) {
             t.mouse(QEvent::MouseButtonPress, {160, 450});
             t.mouse(QEvent::MouseMove, {160, 430});
             t.caption->setText(QStringLiteral("地图"));
             (void)t.widget->grab();
             t.advance(1.0 / 60);
             t.mouse(QEvent::MouseMove, {160, 400});
             t.advance(1.0 / 60);
             t.mouse(QEvent::MouseButtonRelease, {160, 400});
             t.advance(1);
         }},
        {"hidden and shown again, dragged before it has painted", [](WindowFrameTest& t) {
             t.widget->hide();
             t.advance(0.1);
             t.widget->show();
             t.mouse(QEvent::MouseButtonPress, {160, 390});
             t.mouse(QEvent::MouseMove, {160, 380});
             t.mouse(QEvent::MouseMove, {160, 370});
             t.advance(1.0 / 60);
             t.mouse(QEvent::MouseMove, {160, 340});
             t.advance(0.5);  // the finger rests: the list stops where it is
             t.mouse(QEvent::MouseButtonRelease, {160, 340});
             t.advance(1);
         }},
        {"hidden while dragged, then shown", [](WindowFrameTest& t) {
             t.widget->hide();
             t.drag({160, 450}, {160, 390}, 3);
             t.widget->show();
             t.advance(1.0 / 60);
         }},
        {"a screen pushed over the list and popped", [](WindowFrameTest& t) {
             auto next = std::make_shared<ViewController>();
             next->view()->setBackgroundColor(Color::rgb(240, 240, 240));
             next->setTitle(QStringLiteral("详情"));
             t.nav->pushViewController(next, true);
             t.advance(1);
             t.nav->popViewController(true);
             t.advance(1);
             t.drag({160, 450}, {160, 250}, 3);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(*this);
        advance(0.1);
        EXPECT_EQ(differingPixels(), 0);
    }
}

TEST_F(WindowFrameTest, ShowsTheSamePictureInsideAnotherWindow) {
    // The phone screen placed in a window of its own with a margin around it.
    QWidget host;
    host.resize(widget->width() + 60, widget->height() + 80);
    widget->setParent(&host);
    widget->move(30, 40);
    widget->show();
    host.show();
    advance(0.1);
    EXPECT_EQ(differingPixels(), 0);
    drag({160, 450}, {160, 250}, 3);
    advance(0.1);
    EXPECT_EQ(differingPixels(), 0);
    badge->setText(QStringLiteral("新消息 3"));
    advance(0.1);
    EXPECT_EQ(differingPixels(), 0);
    widget->setParent(nullptr);
}

TEST_F(WindowFrameTest, ADragPaintsOnlyWhatComesIntoView) {
    // 3 points a frame, up the list and back: each frame paints the strip that comes in and what
    // floats over the list (the badge, the translucent bar), not the list's pixels that only
    // moved (most of the screen).
    const QSize size = widget->size();
    const double screen = double(size.width()) * size.height();
    const uint64_t pixelsBefore = counter.pixels;
    const int paintsBefore = counter.paints;
    drag({160, 450}, {160, 210}, 3);
    drag({160, 210}, {160, 450}, 3);
    const int paints = counter.paints - paintsBefore;
    ASSERT_GE(paints, 150);
    EXPECT_LT(double(counter.pixels - pixelsBefore) / paints, 0.25 * screen);
    EXPECT_EQ(differingPixels(), 0);
}
