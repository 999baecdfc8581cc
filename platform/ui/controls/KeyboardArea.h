#pragma once
// KeyboardArea: the strip at the bottom of a window where the keyboard of the text input that is
// the first responder shows. The input's own input view (a date picker, say) rises there with its
// accessory view (a bar with a done button) above it; a field without an input view shows none,
// since on the desktop the real keyboard types. As the area rises and goes down the platform posts
// the keyboard notifications with the area's frame in window coordinates, so that screens can move
// what it would cover. Text fields and text views call `show` and `hide` as they become and stop
// being the first responder. Main thread only; the area's movement ends on the clock.

#include "platform/foundation/Value.h"
#include "platform/ui/View.h"

#include <QString>

#include <memory>

namespace pf {

class Window;

class KeyboardArea : public View {
public:
    // Notification names, posted with a dictionary of the keys below.
    static const QString willShowNotification;
    static const QString willHideNotification;
    static const QString frameBeginKey;    // where the area was (window coordinates)
    static const QString frameEndKey;      // where it comes to rest
    static const QString durationKey;      // seconds the movement takes
    static constexpr double animationDuration = 0.25;

    // Raises the area in `input`'s window with these views (either may be missing), in place of
    // whatever it showed, and posts the will-show notification.
    static void show(View& input, std::shared_ptr<View> inputView, std::shared_ptr<View> accessoryView);
    // Lowers the area when it shows `input`'s views and posts the will-hide notification.
    static void hide(View& input);
    // The area that shows in a window, or nothing (also while it goes down).
    static KeyboardArea* of(const Window* window);
    // The frames of a keyboard notification's dictionary.
    static Rect frameBegin(const Value& info);
    static Rect frameEnd(const Value& info);

    View* owner() const { return owner_.get(); }
    View* inputView() const { return inputView_.get(); }
    View* accessoryView() const { return accessoryView_.get(); }
    bool isShowing() const { return showing_; }

    void layoutSubviews() override;

private:
    KeyboardArea();
    static KeyboardArea* attached(const Window* window);
    void setViews(std::shared_ptr<View> inputView, std::shared_ptr<View> accessoryView);
    double contentHeight() const;
    void post(const QString& name, const Rect& begin, const Rect& end) const;

    Weak<View> owner_;
    std::shared_ptr<View> inputView_, accessoryView_;
    bool showing_ = false;
    uint64_t generation_ = 0;  // a later show outlives an earlier hide's end
};

}  // namespace pf
