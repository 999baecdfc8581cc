/*
 * Gives every view frame and centre accessors and attaches tap and long-press callbacks. Each
 * frame setter reads the frame, changes one part and writes the whole frame back. Callbacks and
 * recognisers live on the view under fixed keys: the first setBlock call per gesture kind adds a
 * recogniser and records a weak reference to it. Later calls only replace the callback, and the
 * recogniser's action looks the current callback up by key each time it fires.
 */
#include "src/widgets/UIView+Utils.h"

#include "platform/ui/GestureRecognizer.h"

#include <QString>

namespace {

// Tap and long press each have their own key pair, so one view can carry both gestures and both
// callbacks at once.
const QString kTapRecognizer = QStringLiteral("UIView+Utils.tapRecognizer");
const QString kTapBlock = QStringLiteral("UIView+Utils.tapBlock");
const QString kLongPressRecognizer = QStringLiteral("UIView+Utils.longPressRecognizer");
const QString kLongPressBlock = QStringLiteral("UIView+Utils.longPressBlock");

void changeFrame(pf::View& view, const std::function<void(pf::Rect&)>& change) {
    pf::Rect f = view.frame();
    change(f);
    view.setFrame(f);
}

// Runs the callback kept under `blockKey` on the view the recogniser is attached to.
void runBlock(pf::GestureRecognizer& recognizer, const QString& blockKey) {
    pf::View* view = recognizer.view();
    if (!view || !view->hasAssociated(blockKey)) return;
    // A value of another type under the key yields a null pointer, and nothing runs.
    const auto* kept = std::any_cast<std::function<void()>>(&view->associated(blockKey));
    if (!kept || !*kept) return;
    const std::function<void()> block = *kept;  // the callback may replace itself
    block();
}

template <class Recognizer>
void setBlock(pf::View& view, const QString& recognizerKey, const QString& blockKey, pf::GestureState fireState,
              std::function<void()> block) {
    // Only the key's presence decides, so repeated calls never add a second recogniser to the
    // view.
    if (!view.hasAssociated(recognizerKey)) {
        auto recognizer = std::make_shared<Recognizer>();
        // The action captures the key, not the callback, so a later replacement is picked up
        // without touching the recogniser.
        recognizer->addAction([blockKey, fireState](pf::GestureRecognizer& r) {
            if (r.state() == fireState) runBlock(r, blockKey);
        });
        view.addGestureRecognizer(recognizer);
        view.associated(recognizerKey) = std::weak_ptr<pf::GestureRecognizer>(recognizer);
    }
    view.associated(blockKey) = std::move(block);
}

}  // namespace

double left(const pf::View& view) { return view.frame().x; }
void setLeft(pf::View& view, double x) {
    changeFrame(view, [x](pf::Rect& f) { f.x = x; });
}
double top(const pf::View& view) { return view.frame().y; }
void setTop(pf::View& view, double y) {
    changeFrame(view, [y](pf::Rect& f) { f.y = y; });
}
double right(const pf::View& view) { return view.frame().maxX(); }
void setRight(pf::View& view, double right) {
    // This moves the view and keeps its size: a frame at x 10 with width 50, given right 100, goes
    // to x 50.
    changeFrame(view, [right](pf::Rect& f) { f.x = right - f.width; });
}
double bottom(const pf::View& view) { return view.frame().maxY(); }
void setBottom(pf::View& view, double bottom) {
    changeFrame(view, [bottom](pf::Rect& f) { f.y = bottom - f.height; });
}
double centerX(const pf::View& view) { return view.center().x; }
// The centre's y is read just before, so only the horizontal position changes.
void setCenterX(pf::View& view, double x) { view.setCenter({x, view.center().y}); }
double centerY(const pf::View& view) { return view.center().y; }
void setCenterY(pf::View& view, double y) { view.setCenter({view.center().x, y}); }
double width(const pf::View& view) { return view.frame().width; }
void setWidth(pf::View& view, double width) {
    // The origin stays, so the view grows or shrinks at its right edge, and right() moves with it.
    changeFrame(view, [width](pf::Rect& f) { f.width = width; });
}
double height(const pf::View& view) { return view.frame().height; }
void setHeight(pf::View& view, double height) {
    changeFrame(view, [height](pf::Rect& f) { f.height = height; });
}
pf::Point origin(const pf::View& view) { return view.frame().origin(); }
void setOrigin(pf::View& view, pf::Point origin) {
    changeFrame(view, [origin](pf::Rect& f) {
        f.x = origin.x;
        f.y = origin.y;
    });
}
pf::Size size(const pf::View& view) { return view.frame().size(); }
void setSize(pf::View& view, pf::Size size) {
    changeFrame(view, [size](pf::Rect& f) {
        f.width = size.width;
        f.height = size.height;
    });
}

void setTapActionWithBlock(pf::View& view, std::function<void()> block) {
    setBlock<pf::TapGestureRecognizer>(view, kTapRecognizer, kTapBlock, pf::GestureState::Ended, std::move(block));
}

// Begin fires while the finger is still down, not on release as the tap's Ended does.
void setLongPressActionWithBlock(pf::View& view, std::function<void()> block) {
    setBlock<pf::LongPressGestureRecognizer>(view, kLongPressRecognizer, kLongPressBlock, pf::GestureState::Began,
                                             std::move(block));
}
