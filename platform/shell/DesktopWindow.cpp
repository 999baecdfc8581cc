#include "platform/shell/Shell.h"
#include "platform/shell/ShellInternal.h"

#include "platform/foundation/Clock.h"
#include "platform/render/Compositor.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace pf::shell {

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

namespace {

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

}  // namespace

std::unique_ptr<QWidget> desktopWidget(Window& window) { return std::make_unique<PhoneWidget>(window); }

int runDesktop(Window& window) {
    PhoneWidget widget(window);
    widget.show();
    return QApplication::exec();
}

}  // namespace pf::shell
