/*
 * Manages one strip view per window that slides up from the bottom to show an input's input and
 * accessory views, and slides down when that input hides it. show finds or creates the strip among
 * the window's direct subviews, records the input as owner, swaps in the new views, animates the
 * frame to rest on the window's bottom edge and posts will-show. hide acts only for the current
 * owner: it animates the strip below the window, posts will-hide, and on completion detaches the
 * views and removes the strip. A generation counter, bumped by both, lets a hide's completion see
 * that a later show has taken over and leave the strip alone.
 */
#include "platform/ui/controls/KeyboardArea.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Window.h"

namespace pf {

const QString KeyboardArea::willShowNotification = QStringLiteral("UIKeyboardWillShowNotification");
const QString KeyboardArea::willHideNotification = QStringLiteral("UIKeyboardWillHideNotification");
const QString KeyboardArea::frameBeginKey = QStringLiteral("UIKeyboardFrameBeginUserInfoKey");
const QString KeyboardArea::frameEndKey = QStringLiteral("UIKeyboardFrameEndUserInfoKey");
const QString KeyboardArea::durationKey = QStringLiteral("UIKeyboardAnimationDurationUserInfoKey");

namespace {

// Frames travel in notifications as dictionaries with x, y, width and height; rectOf reads the
// same keys back.
Value rectValue(const Rect& r) {
    return Dictionary{{QStringLiteral("x"), r.x}, {QStringLiteral("y"), r.y},
                      {QStringLiteral("width"), r.width}, {QStringLiteral("height"), r.height}};
}

Rect rectOf(const Value& v) {
    return {v[QStringLiteral("x")].toDouble(), v[QStringLiteral("y")].toDouble(), v[QStringLiteral("width")].toDouble(),
            v[QStringLiteral("height")].toDouble()};
}

}  // namespace

KeyboardArea::KeyboardArea() {
    setBackgroundColor(Color::rgb(209, 213, 219));
    setClipsToBounds(true);
}

// Only the window's direct subviews are searched; the first KeyboardArea found is used.
KeyboardArea* KeyboardArea::attached(const Window* window) {
    if (!window) return nullptr;
    for (const auto& v : window->subviews()) {
        if (auto* area = dynamic_cast<KeyboardArea*>(v.get())) return area;
    }
    return nullptr;
}

// An area still attached but going down has showing_ false, so it counts as absent here.
KeyboardArea* KeyboardArea::of(const Window* window) {
    KeyboardArea* area = attached(window);
    return area && area->showing_ ? area : nullptr;
}

Rect KeyboardArea::frameBegin(const Value& info) { return rectOf(info[frameBeginKey]); }
Rect KeyboardArea::frameEnd(const Value& info) { return rectOf(info[frameEndKey]); }

// Stacked height: a 216-high input view under a 44-high accessory gives 260; a missing view
// contributes 0.
double KeyboardArea::contentHeight() const {
    return (inputView_ ? inputView_->frame().height : 0) + (accessoryView_ ? accessoryView_->frame().height : 0);
}

void KeyboardArea::setViews(std::shared_ptr<View> inputView, std::shared_ptr<View> accessoryView) {
    // Detaches only outgoing views not reused in the new pair, so a view passed again keeps its
    // place instead of being removed and re-added.
    for (View* old : {inputView_.get(), accessoryView_.get()}) {
        if (old && old->superview() == this && old != inputView.get() && old != accessoryView.get()) {
            old->removeFromSuperview();
        }
    }
    inputView_ = std::move(inputView);
    accessoryView_ = std::move(accessoryView);
    // Views already inside the area are left where they are; others are detached from any previous
    // parent before being added.
    for (const auto& v : {accessoryView_, inputView_}) {
        if (!v) continue;
        if (v->superview() != this) {
            v->removeFromSuperview();
            addSubview(v);
        }
    }
    setNeedsLayout();
}

void KeyboardArea::layoutSubviews() {
    const double width = bounds().width;
    double y = 0;
    // The accessory sits at the top and the input view below it; each keeps its own height and
    // takes the full width.
    if (accessoryView_) {
        const double h = accessoryView_->frame().height;
        accessoryView_->setFrame({0, y, width, h});
        y += h;
    }
    if (inputView_) inputView_->setFrame({0, y, width, inputView_->frame().height});
}

void KeyboardArea::post(const QString& name, const Rect& begin, const Rect& end) const {
    NotificationCenter::defaultCenter().post(
        name, Dictionary{{frameBeginKey, rectValue(begin)}, {frameEndKey, rectValue(end)}, {durationKey, animationDuration}});
}

void KeyboardArea::show(View& input, std::shared_ptr<View> inputView, std::shared_ptr<View> accessoryView) {
    Window* window = input.window();
    if (!window) return;
    KeyboardArea* area = attached(window);
    std::shared_ptr<KeyboardArea> made;
    if (!area) {
        made.reset(new KeyboardArea());
        area = made.get();
    }
    const Rect w = window->bounds();
    // A new or lowered area starts just below the window's bottom edge. One already showing starts
    // from its current frame, so switching between inputs moves it from where it is.
    const Rect begin = area->showing_ ? area->frame() : Rect{0, w.height, w.width, area->frame().height};
    area->owner_ = Weak<View>(&input);
    area->showing_ = true;
    // Bumping the generation voids the completion of any hide still animating.
    ++area->generation_;
    area->setViews(std::move(inputView), std::move(accessoryView));
    const double h = area->contentHeight();
    const Rect end{0, w.height - h, w.width, h};
    // A new area gets its start frame before joining the window, so the movement begins off
    // screen; an existing one is raised above its siblings.
    if (made) {
        area->setFrame(begin);
        window->addSubview(made);
    } else {
        window->bringSubviewToFront(area);
    }
    Weak<KeyboardArea> weak(area);
    // The block holds the area weakly and only touches it if it still exists.
    View::animate(animationDuration, [weak, end] {
        if (KeyboardArea* a = weak.get()) a->setFrame(end);
    });
    area->layoutIfNeeded();
    area->post(willShowNotification, begin, end);
}

void KeyboardArea::hide(View& input) {
    Window* window = input.window();
    // Falls back to the key window when the input has left its window.
    KeyboardArea* area = attached(window ? window : Window::keyWindow());
    // Only the current owner can hide. A hide from an input that a later show replaced does
    // nothing.
    if (!area || !area->showing_ || area->owner_.get() != &input) return;
    area->showing_ = false;
    area->owner_.reset();
    const Rect begin = area->frame();
    // Ends with the top at the parent's bottom edge; with no parent it drops by its own height.
    const Rect end{begin.x, area->superview() ? area->superview()->bounds().height : begin.maxY(), begin.width, begin.height};
    const uint64_t generation = ++area->generation_;
    Weak<KeyboardArea> weak(area);
    View::animate(animationDuration, [weak, end] {
        if (KeyboardArea* a = weak.get()) a->setFrame(end);
    }, [weak, generation](bool) {
        KeyboardArea* a = weak.get();
        if (!a || a->generation_ != generation) return;
        auto keep = a->weak_from_this().lock();
        a->setViews(nullptr, nullptr);
        a->removeFromSuperview();
    });
    area->post(willHideNotification, begin, end);
}

}  // namespace pf
