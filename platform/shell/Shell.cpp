#include "platform/shell/Shell.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RepeatingWork.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Compositor.h"
#include "platform/render/Renderer.h"
#include "platform/ui/BusyIndicators.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Storyboard.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/ui/lists/TableViewCell.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTextStream>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace pf::shell {

namespace {

QString& shotFolder() {
    static QString folder;
    return folder;
}

QString shotPath(const QString& file) {
    if (shotFolder().isEmpty() || QFileInfo(file).isAbsolute()) return file;
    return QDir(shotFolder()).filePath(QFileInfo(file).fileName());
}

bool settledNow() { return runloop::isSettled(0.5) && View::animationsInFlight() == 0; }

void runFor(double seconds) {
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000.0));
    while (!deadline.hasExpired()) runloop::waitForEvents(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
}

// The keyboard, in the window and in scripts: typing, Return, Backspace and Delete, the caret keys
// (Shift stretches the selection), the edit actions' usual shortcuts and Tab (Shift+Tab back)
// between text inputs.
void pressKey(Window& window, const QKeyEvent& e) {
    if (e.matches(QKeySequence::SelectAll)) return window.performEditAction(EditAction::SelectAll);
    if (e.matches(QKeySequence::Copy)) return window.performEditAction(EditAction::Copy);
    if (e.matches(QKeySequence::Cut)) return window.performEditAction(EditAction::Cut);
    if (e.matches(QKeySequence::Paste)) return window.performEditAction(EditAction::Paste);
    const bool shift = e.modifiers().testFlag(Qt::ShiftModifier);
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: window.pressReturn(); break;
    case Qt::Key_Backspace: window.deleteBackward(); break;
    case Qt::Key_Delete: window.deleteForward(); break;
    case Qt::Key_Left: window.moveCaret(CaretMove::Left, shift); break;
    case Qt::Key_Right: window.moveCaret(CaretMove::Right, shift); break;
    case Qt::Key_Up: window.moveCaret(CaretMove::Up, shift); break;
    case Qt::Key_Down: window.moveCaret(CaretMove::Down, shift); break;
    case Qt::Key_Home: window.moveCaret(CaretMove::LineStart, shift); break;
    case Qt::Key_End: window.moveCaret(CaretMove::LineEnd, shift); break;
    case Qt::Key_Tab: window.moveToNextInput(shift); break;
    case Qt::Key_Backtab: window.moveToNextInput(true); break;
    default:
        if (!e.text().isEmpty() && e.text().at(0).isPrint()) window.typeText(e.text());
    }
}

// The phone screen on the desktop. A frame is made only when a view of the window asks for one
// (at most one per frame interval, on the clock), and it changes only what changed. The window's
// backing store keeps the picture between frames: a frame moves the pixels of a scrolled list
// there (QWidget::scroll: in place, or by the X server) and paints what it must straight into it,
// so each changed pixel is written once and the window presents only those. Where a widget unit
// is not one pixel (a dense display), the compositor keeps its own canvas at the display's pixels
// and the frame copies the changed part of it, opaque, into the backing store. Nothing changes,
// nothing runs.
class PhoneWidget : public QWidget {
public:
    explicit PhoneWidget(Window& window) : window_(window) {
        const Rect b = window_.bounds();
        zoom_ = 2.0;
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            const QSize avail = s->availableSize();
            if (avail.height() < b.height * 2 + 80) zoom_ = 1.0;
        }
        fitToWindow();
        setWindowTitle(QStringLiteral("Lanqu Guide"));
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers the whole widget
        window_.setDisplayHandler([this] { scheduleFrame(); });
        scheduleFrame();
    }
    ~PhoneWidget() override { window_.setDisplayHandler({}); }

protected:
    static constexpr double kFrameInterval = 1.0 / 60.0;

    void fitToWindow() {
        const Rect b = window_.bounds();
        const QSize size(static_cast<int>(b.width * zoom_), static_cast<int>(b.height * zoom_));
        if (size != this->size()) setFixedSize(size);
    }
    void scheduleFrame() {
        // Changes made while a frame lays the window out are painted by that frame.
        if (inFrame_ || frameTimer_.isActive()) return;
        const double wait = std::max(0.0, lastFrame_ + kFrameInterval - Clock::now());
        frameTimer_.start(wait, [this] { frame(); });
    }
    // A widget unit is a pixel of the backing store: the compositor's frames go straight into it.
    bool inPlace() const { return devicePixelRatioF() == 1.0; }
    void frame() {
        lastFrame_ = Clock::now();
        fitToWindow();  // the screen turns with the interface
        // The window's own device pixel ratio keeps the picture sharp on dense displays.
        compositor_.setScale(zoom_ * devicePixelRatioF());
        if (inPlace() != inPlace_) {
            inPlace_ = inPlace();
            compositor_.invalidate();
        }
        if (!inPlace_) return frameOnCanvas();
        inFrame_ = true;
        const Compositor::Frame f = compositor_.prepare(window_);
        inFrame_ = false;
        if (f.isEmpty()) return;
        // The backing store's pixels move in place, each piece as a scroll of the rectangle that
        // holds its pixels before and after (what that leaves behind is painted below).
        for (const Compositor::Frame::Move& m : f.moves) scroll(m.delta.x(), m.delta.y(), m.to | m.to.translated(-m.delta));
        // Painted at once, while the window is as the frame found it. (A frame that only moves
        // pixels is presented with the strip its scroll leaves behind, on the next turn.)
        planned_ = !f.paint.isEmpty();
        if (planned_) repaint(Compositor::fewRectangles(f.paint));
        if (planned_) {
            // Not painted (the window is not shown): its picture is made whole when it shows.
            planned_ = false;
            compositor_.invalidate();
            update();
        }
    }
    void frameOnCanvas() {
        inFrame_ = true;
        const QRegion changed = compositor_.render(window_);
        inFrame_ = false;
        if (changed.isEmpty()) return;
        // Canvas pixels → widget coordinates.
        const double k = 1.0 / devicePixelRatioF();
        QRegion area;
        for (const QRect& r : changed) {
            area += QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k).toAlignedRect();
        }
        update(area);
    }
    void paintEvent(QPaintEvent* e) override {
        if (!inPlace_) return copyCanvas(*e);
        // Into the backing store's pixels themselves, rectangle by rectangle: under the paint
        // event's clip of several rectangles the painter would edge antialiased shapes a little
        // differently from a full repaint.
        QPaintDevice* store = backingStore() ? backingStore()->paintDevice() : nullptr;
        QImage* pixels = store ? storePixels(*store) : nullptr;
        if (pixels && !pixels->rect().contains(e->region().boundingRect())) pixels = nullptr;
        if (planned_) {
            // The frame's own paint, into the backing store: the window is as the frame found it.
            planned_ = false;
            if (pixels) {
                QPainter into(pixels);
                compositor_.paint(window_, into, e->region());
            } else {
                QPainter p(this);
                compositor_.paint(window_, p, e->region());
            }
            return;
        }
        // A paint that no frame asked for (the window shown or uncovered, a grab): the window as
        // it is now. When a frame is on its way, the backing store's pixels there may no longer
        // be the last frame's picture.
        QPainter p(this);
        const bool intoStore = store && p.paintEngine()->paintDevice() == store;
        if (intoStore && pixels) {
            p.end();
            QPainter into(pixels);
            Compositor::paintAfresh(window_, into, compositor_.scale(), e->region());
        } else {
            Compositor::paintAfresh(window_, p, compositor_.scale(), e->region());
        }
        if (intoStore && frameTimer_.isActive()) compositor_.invalidate(e->region());
    }
    // The compositor's canvas, opaque: its pixels are copied, not blended.
    void copyCanvas(const QPaintEvent& e) {
        QPainter p(this);
        const QImage& picture = compositor_.image();
        if (picture.isNull()) {
            p.fillRect(e.rect(), Qt::black);
            return;
        }
        p.setCompositionMode(QPainter::CompositionMode_Source);
        const double k = compositor_.scale() / zoom_;  // canvas pixels per widget unit
        for (const QRect& r : e.region()) {
            p.drawImage(QRectF(r), picture, QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k));
        }
    }
    // The pixels of the backing store `store` as an image of their own (kept while the store
    // keeps them, with its painter's engine), at 72 dpi as the renderer's canvases; null when the
    // store is no image of device pixels, or when the widget is placed inside another window
    // (its pixels are then not at the store's origin).
    QImage* storePixels(QPaintDevice& store) {
        if (!isWindow() || store.devType() != QInternal::Image) return nullptr;
        QImage& image = static_cast<QImage&>(store);
        if (image.devicePixelRatio() != 1.0) return nullptr;
        uchar* bits = image.bits();
        if (storeBits_ != bits || storePixels_.size() != image.size() || storePixels_.format() != image.format() ||
            storePixels_.bytesPerLine() != image.bytesPerLine()) {
            storePixels_ = QImage(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
            storePixels_.setDotsPerMeterX(2835);  // a point is a unit
            storePixels_.setDotsPerMeterY(2835);
            storeBits_ = bits;
        }
        return &storePixels_;
    }
    Point toPoint(const QPointF& pos) const { return {pos.x() / zoom_, pos.y() / zoom_}; }
    // The right button is a two-finger touch.
    void mousePressEvent(QMouseEvent* e) override {
        window_.touchDown(toPoint(e->position()), e->button() == Qt::RightButton ? 2 : 1);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (window_.isTouching()) window_.touchMove(toPoint(e->position()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override { window_.touchUp(toPoint(e->position())); }
    void wheelEvent(QWheelEvent* e) override {
        const Point at = toPoint(e->position());
        // With Ctrl held a wheel turn is a pinch: a notch away zooms in by a tenth.
        if (e->modifiers() & Qt::ControlModifier) {
            const double notches = e->angleDelta().y() / 120.0;
            if (notches != 0) window_.pinch(at, std::pow(1.1, notches));
            return;
        }
        // A view under the pointer may take the wheel (a map zooms); else a turn is a short drag.
        const double notchesY = e->angleDelta().y() / 120.0, notchesX = e->angleDelta().x() / 120.0;
        if (notchesX == 0 && notchesY == 0) return;
        if (window_.turnWheel(at, notchesX, notchesY)) return;
        window_.drag(at, {at.x + notchesX * 40.0, at.y + notchesY * 40.0}, 4);
    }
    void keyPressEvent(QKeyEvent* e) override { pressKey(window_, *e); }
    // Tab and Shift+Tab are the app's keys, not Qt's focus chain.
    bool focusNextPrevChild(bool) override { return false; }
    void closeEvent(QCloseEvent* e) override {
        e->accept();
        QCoreApplication::quit();
    }

private:
    Window& window_;
    double zoom_ = 2.0;
    Compositor compositor_;
    Timer frameTimer_;
    double lastFrame_ = -1;
    bool inFrame_ = false;
    bool inPlace_ = true;   // frames go straight into the backing store
    bool planned_ = false;  // a frame's paint is on its way
    QImage storePixels_;    // the backing store's pixels (see storePixels)
    const uchar* storeBits_ = nullptr;
};

bool parseNumbers(const QStringList& parts, int count, double* out) {
    if (parts.size() != count + 1) return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        out[i] = parts[i + 1].toDouble(&ok);
        if (!ok) return false;
    }
    return true;
}


// ---- the random walk ----------------------------------------------------------------------

// What a finger can reach on screen now: views that take a tap (controls, rows, views with a
// gesture) where the window's hit test finds them, scroll views to drag, and the back button.
struct Reachable {
    std::vector<Rect> taps;     // window coordinates: the part of each view that shows
    std::vector<Rect> scrolls;
    std::optional<Rect> back;
};

Rect overlap(const Rect& a, const Rect& b) {
    const double x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::max(0.0, std::min(a.maxX(), b.maxX()) - x), std::max(0.0, std::min(a.maxY(), b.maxY()) - y)};
}

bool takesTaps(View& v) {
    if (dynamic_cast<Control*>(&v) || dynamic_cast<TableViewCell*>(&v) || dynamic_cast<CollectionViewCell*>(&v)) return true;
    const auto& recognizers = v.gestureRecognizers();
    return std::any_of(recognizers.begin(), recognizers.end(), [](const std::shared_ptr<GestureRecognizer>& r) {
        return r->isEnabled() && (dynamic_cast<TapGestureRecognizer*>(r.get()) || dynamic_cast<LongPressGestureRecognizer*>(r.get()));
    });
}

// The window's hit test at the middle of `shown` lands on `v` or inside it.
bool reachableAt(Window& window, View& v, const Rect& shown) {
    View* hit = window.hitTest(shown.center());
    return hit && (hit == &v || hit->isDescendantOfView(&v));
}

void collectReachable(Window& window, View& v, Rect clip, Reachable& out) {
    if (v.isHidden() || v.alpha() < 0.01 || !v.isUserInteractionEnabled()) return;
    const Rect inWindow = v.convertRect(v.bounds(), nullptr);
    const Rect shown = overlap(inWindow, clip);
    if (v.clipsToBounds()) clip = shown;
    if (shown.width >= 4 && shown.height >= 4 && reachableAt(window, v, shown)) {
        if (auto* bar = dynamic_cast<NavigationBar*>(v.superview()); bar && bar->backButton() == &v) {
            out.back = shown;
        } else if (takesTaps(v)) {
            out.taps.push_back(shown);
        }
        if (dynamic_cast<ScrollView*>(&v) && shown.width >= 40 && shown.height >= 40) out.scrolls.push_back(shown);
    }
    if (clip.width <= 0 || clip.height <= 0) return;
    for (const std::shared_ptr<View>& sub : v.subviews()) collectReachable(window, *sub, clip, out);
}

Reachable reachable(Window& window) {
    Reachable out;
    window.layoutIfNeeded();
    collectReachable(window, window, window.bounds(), out);
    return out;
}

// A point of `r` away from its edges, in whole points (so that the printed move replays).
Point pointIn(random::Sequence& seq, const Rect& r) {
    const double x = r.x + r.width * (0.2 + 0.6 * seq.uniform(1001) / 1000.0);
    const double y = r.y + r.height * (0.2 + 0.6 * seq.uniform(1001) / 1000.0);
    return {std::round(x), std::round(y)};
}

QString pointText(Point p) { return QStringLiteral("%1 %2").arg(p.x).arg(p.y); }

void pass(double seconds) {
    if (Clock::isVirtual()) Clock::advance(seconds);
    else runFor(seconds);
}

// On the virtual clock nothing comes by itself: settling is a second of its time.
void settleForWalk() {
    if (Clock::isVirtual()) Clock::advance(1.0);
    else waitUntilSettled(5.0);
}

}  // namespace

bool waitUntilSettled(double boundSeconds) {
    QDeadlineTimer deadline(static_cast<qint64>(boundSeconds * 1000.0));
    int quiet = 0;
    while (!deadline.hasExpired()) {
        // While work is in flight, wait for its events; once quiet, only drain what is posted.
        if (quiet == 0) {
            runloop::waitForEvents(20);
        } else {
            runloop::processEvents();
        }
        // Settled when it stays quiet for a few turns of the loop (answers may start new work).
        quiet = settledNow() ? quiet + 1 : 0;
        if (quiet >= 3) return true;
    }
    return false;
}

void setShotFolder(const QString& folder) { shotFolder() = folder; }

bool writeScreenshot(Window& window, const QString& file) {
    window.layoutIfNeeded();
    const QImage image = Renderer::renderWindow(window, 2.0);
    const QFileInfo info(file);
    QDir().mkpath(info.absolutePath());
    // Light compression: a screenshot is written once and read by people, not shipped.
    return image.save(file, "PNG", 70);
}

bool openScene(Window& window, const QString& identifier) {
    ViewController* root = window.rootViewController();
    Storyboard* storyboard = root ? root->storyboard() : nullptr;
    if (!storyboard || !storyboard->hasScene(identifier)) return false;
    std::shared_ptr<ViewController> screen = storyboard->instantiateViewController(identifier);
    if (!screen) return false;
    // The screen on top: past every presented screen, into the selected tab.
    ViewController* top = root;
    for (;;) {
        if (ViewController* presented = top->presentedViewController()) {
            top = presented;
        } else if (auto* tabs = dynamic_cast<TabBarController*>(top); tabs && tabs->selectedViewController()) {
            top = tabs->selectedViewController();
        } else {
            break;
        }
    }
    auto* nav = dynamic_cast<NavigationController*>(top);
    if (nav && !dynamic_cast<NavigationController*>(screen.get())) {
        nav->pushViewController(screen, true);
    } else {
        top->presentViewController(screen, true);
    }
    window.layoutIfNeeded();
    return true;
}

QStringList randomWalk(Window& window, uint64_t seed, int steps) {
    random::Sequence seq(seed);
    QStringList moves;
    for (int step = 0; step < steps; ++step) {
        const Reachable now = reachable(window);
        const uint32_t roll = seq.uniform(100);
        if (now.back && roll < 15) {
            const Point at = now.back->center();
            moves << QStringLiteral("tap ") + pointText({std::round(at.x), std::round(at.y)});
            window.tap({std::round(at.x), std::round(at.y)});
        } else if (!now.scrolls.empty() && roll < 45) {
            const Rect& r = now.scrolls[seq.uniform(static_cast<uint32_t>(now.scrolls.size()))];
            const Point from = pointIn(seq, r);
            // Mostly along the list; as far as the view lets a finger go.
            const bool across = seq.uniform(4) == 0;
            const double length = 40 + seq.uniform(260);
            const double sign = seq.uniform(2) == 0 ? -1 : 1;
            Point to = from;
            if (across) to.x = std::clamp(from.x + sign * length, r.x + 1, r.x + r.width - 1);
            else to.y = std::clamp(from.y + sign * length, r.y + 1, r.y + r.height - 1);
            to = {std::round(to.x), std::round(to.y)};
            moves << QStringLiteral("drag ") + pointText(from) + QLatin1Char(' ') + pointText(to);
            window.drag(from, to, 12);
        } else if (!now.taps.empty()) {
            const Point at = pointIn(seq, now.taps[seq.uniform(static_cast<uint32_t>(now.taps.size()))]);
            moves << QStringLiteral("tap ") + pointText(at);
            window.tap(at);
        } else if (now.back) {
            const Point at = now.back->center();
            moves << QStringLiteral("tap ") + pointText({std::round(at.x), std::round(at.y)});
            window.tap({std::round(at.x), std::round(at.y)});
        } else {
            moves << QStringLiteral("wait 0.5");
        }
        // Now and then the screen settles; mostly the next move comes while answers, pages and
        // pictures are still on their way, as a hurried user's would.
        if (seq.uniform(4) == 0) {
            moves << QStringLiteral("settle");
            settleForWalk();
        } else {
            const double seconds = (50 + seq.uniform(700)) / 1000.0;
            moves << QStringLiteral("wait %1").arg(seconds);
            pass(seconds);
        }
        runloop::processEvents();
    }
    settleForWalk();
    return moves;
}

int runScriptLines(Window& window, const QStringList& lines, QString* error) {
    int lineNo = 0;
    for (const QString& raw : lines) {
        ++lineNo;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        auto fail = [&](const QString& why) {
            if (error) *error = QStringLiteral("line %1: %2: %3").arg(lineNo).arg(why, line);
            return 2;
        };
        double n[5] = {0, 0, 0, 0, 0};
        if (command == QLatin1String("tap")) {
            if (!parseNumbers(parts, 2, n)) return fail(QStringLiteral("expected: tap X Y"));
            window.tap({n[0], n[1]});
        } else if (command == QLatin1String("drag") && parts.size() == 6) {
            // A slow drag: the finger moves over SECONDS and rests before it lifts, so the
            // content stops where the finger left it. It moves at once, as a finger does, so a
            // scroll view takes it before content under the finger could.
            if (!parseNumbers(parts, 5, n) || n[4] <= 0) return fail(QStringLiteral("expected: drag X1 Y1 X2 Y2 [SECONDS]"));
            const int steps = std::max(12, static_cast<int>(std::ceil(n[4] / Window::dragStepSeconds)));
            auto pause = [](double seconds) {
                if (Clock::isVirtual()) Clock::advance(seconds);
                else runFor(seconds);
            };
            window.touchDown({n[0], n[1]});
            for (int i = 1; i <= steps; ++i) {
                pause(n[4] / steps);
                const double f = static_cast<double>(i) / steps;
                window.touchMove({n[0] + (n[2] - n[0]) * f, n[1] + (n[3] - n[1]) * f});
            }
            pause(0.1);
            window.touchMove({n[2], n[3]});
            window.touchUp({n[2], n[3]});
        } else if (command == QLatin1String("drag")) {
            if (!parseNumbers(parts, 4, n)) return fail(QStringLiteral("expected: drag X1 Y1 X2 Y2 [SECONDS]"));
            window.drag({n[0], n[1]}, {n[2], n[3]}, 12);
        } else if (command == QLatin1String("pinch")) {
            // Two fingers about a point, spread to SCALE times their distance (below 1: closer).
            if (!parseNumbers(parts, 3, n) || !(n[2] > 0)) return fail(QStringLiteral("expected: pinch X Y SCALE"));
            window.pinch({n[0], n[1]}, n[2]);
        } else if (command == QLatin1String("key")) {
            // A key that types no text, as Qt names it, with its modifiers: "End", "Shift+Left",
            // "Ctrl+A", "Tab" (text goes with `type`).
            const QKeySequence keys = parts.size() == 2 ? QKeySequence::fromString(parts[1], QKeySequence::PortableText)
                                                        : QKeySequence();
            if (keys.count() != 1 || keys[0].key() == Qt::Key_unknown) return fail(QStringLiteral("expected: key NAME"));
            pressKey(window, QKeyEvent(QEvent::KeyPress, keys[0].key(), keys[0].keyboardModifiers()));
        } else if (command == QLatin1String("type")) {
            const QString text = line.mid(command.size()).trimmed();
            if (text.isEmpty()) return fail(QStringLiteral("expected: type TEXT"));
            window.typeText(text);
        } else if (command == QLatin1String("settle")) {
            if (parts.size() != 1) return fail(QStringLiteral("expected: settle"));
            waitUntilSettled();
        } else if (command == QLatin1String("wait")) {
            if (!parseNumbers(parts, 1, n) || n[0] < 0) return fail(QStringLiteral("expected: wait SECONDS"));
            if (Clock::isVirtual()) {
                Clock::advance(n[0]);
            } else {
                runFor(n[0]);
            }
        } else if (command == QLatin1String("idle")) {
            // Once the screen has settled, nothing may still show a wait: a busy indicator up while
            // no request is in flight waits for something that has ended.
            waitUntilSettled(8.0);
            // A screen that never settles (a camera, a playing clip) is checked once its requests
            // have ended (the frames a camera reads again and again are no request); a slow server
            // gets until its requests' own time-outs. An answer may start another request on the
            // turns after it: that one is waited for too.
            QDeadlineTimer inFlight(65000);
            do {
                while (runloop::awaitedCount() > 0 && !inFlight.hasExpired()) runloop::waitForEvents(50);
                for (int turn = 0; turn < 3; ++turn) runloop::processEvents();
            } while (runloop::awaitedCount() > 0 && !inFlight.hasExpired());
            if (runloop::awaitedCount() > 0) return fail(QStringLiteral("requests still in flight"));
            // A wait that ends on a short timer of its own (a load-more footer shown for a second
            // after its pull) has not been forgotten: it gets a few seconds to go.
            QDeadlineTimer shortWaits(3000);
            while (!visibleBusyIndicators(window).empty() && !shortWaits.hasExpired()) {
                if (Clock::isVirtual()) Clock::advance(0.05);
                runloop::waitForEvents(50);
            }
            const std::vector<View*> busy = visibleBusyIndicators(window);
            if (!busy.empty()) {
                QStringList shown;
                for (View* indicator : busy) shown << describeBusyIndicator(*indicator);
                return fail(QStringLiteral("a wait is still shown: ") + shown.join(QStringLiteral("; ")));
            }
        } else if (command == QLatin1String("open")) {
            if (parts.size() != 2) return fail(QStringLiteral("expected: open SCENE"));
            if (!openScene(window, parts[1])) return fail(QStringLiteral("no such scene in the main storyboard"));
        } else if (command == QLatin1String("walk")) {
            bool seedOk = false, stepsOk = false;
            const uint64_t seed = parts.size() == 3 ? parts[1].toULongLong(&seedOk) : 0;
            const int walkSteps = parts.size() == 3 ? parts[2].toInt(&stepsOk) : 0;
            if (!seedOk || !stepsOk || walkSteps < 0) return fail(QStringLiteral("expected: walk SEED STEPS"));
            const QStringList moves = randomWalk(window, seed, walkSteps);
            // The moves as script lines, so that a walk that went wrong can be replayed and cut down.
            for (const QString& move : moves) std::fprintf(stderr, "walk %llu: %s\n", static_cast<unsigned long long>(seed), move.toUtf8().constData());
        } else if (command == QLatin1String("shot")) {
            const QString file = line.mid(command.size()).trimmed();
            if (file.isEmpty()) return fail(QStringLiteral("expected: shot FILE"));
            if (!writeScreenshot(window, shotPath(file))) return fail(QStringLiteral("could not write the picture"));
        } else {
            return fail(QStringLiteral("unknown command"));
        }
        runloop::processEvents();
    }
    return 0;
}

int runScript(Window& window, const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "lanqu-guide: cannot read the script %s\n", file.toLocal8Bit().constData());
        return 2;
    }
    QStringList lines;
    QTextStream in(&f);
    while (!in.atEnd()) lines << in.readLine();
    QString error;
    const int rc = runScriptLines(window, lines, &error);
    if (rc != 0) std::fprintf(stderr, "lanqu-guide: %s: %s\n", file.toLocal8Bit().constData(), error.toUtf8().constData());
    return rc;
}

std::unique_ptr<QWidget> desktopWidget(Window& window) { return std::make_unique<PhoneWidget>(window); }

int runDesktop(Window& window) {
    PhoneWidget widget(window);
    widget.show();
    return QApplication::exec();
}

}  // namespace pf::shell
