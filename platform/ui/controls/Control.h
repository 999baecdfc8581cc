/*
 * Declares the base class for touch-tracking controls: bit-mask event and state enums, content
 * alignment options, and a Control view that keeps a list of actions, each keyed by an event mask.
 * Actions are either plain callables or bound member functions of a target. Bound member functions
 * are wrapped in a lambda that checks a weak handle first, so a destroyed target's method is
 * skipped rather than called. Subclasses refine behaviour through the virtual tracking hooks and
 * stateChanged.
 */
#pragma once
// Control: a view that tracks a touch and sends actions for control events (touch down, touch up
// inside, value changed, editing events). Targets are held weakly; actions run in the order they
// were added.

#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace pf {

// Each event is a single bit, so sets of events are OR-ed together. The touch group fills the low
// 12 bits (0x00000FFF), so ValueChanged at bit 12 falls outside it. The editing group is bits 16
// to 19 (0x000F0000), and AllEvents matches every bit.
enum ControlEvent : unsigned {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchDownRepeat = 1u << 1,
    ControlEventTouchDragInside = 1u << 2,
    ControlEventTouchDragOutside = 1u << 3,
    ControlEventTouchDragEnter = 1u << 4,
    ControlEventTouchDragExit = 1u << 5,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventTouchCancel = 1u << 8,
    ControlEventValueChanged = 1u << 12,
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventEditingDidEndOnExit = 1u << 19,
    ControlEventAllTouchEvents = 0x00000FFFu,
    ControlEventAllEditingEvents = 0x000F0000u,
    ControlEventAllEvents = 0xFFFFFFFFu,
};

// Normal is zero, meaning no flag is set. The other states are bits that combine, e.g.
// Highlighted|Selected is 5.
enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    Control();
    explicit Control(const Rect& frame);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool on);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool on);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool on);
    unsigned state() const;
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }
    ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);
    ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);

    // Actions for a set of events.
    void addAction(unsigned events, Action action);
    // Binds a member taking a pointer to the sender's type S. The sender goes through
    // dynamic_cast, so if the control is not an S the method receives a null pointer.
    template <class T, class S>
    void addTarget(T* target, void (T::*method)(S*), unsigned events) {
        Weak<T> weak(target);
        addTargetAction(target, events, [weak, method](Control& sender) {
            if (T* t = weak.get()) (t->*method)(dynamic_cast<S*>(&sender));
        });
    }
    // Same binding for a member that takes no argument; the sender is ignored.
    template <class T>
    void addTarget(T* target, void (T::*method)(), unsigned events) {
        Weak<T> weak(target);
        addTargetAction(target, events, [weak, method](Control&) {
            if (T* t = weak.get()) (t->*method)();
        });
    }
    // Removes the actions of a target (nothing: every action) for the events.
    void removeTarget(const Trackable* target, unsigned events = ControlEventAllEvents);
    void removeAllActions() { actions_.clear(); }
    bool hasActions(unsigned events) const;
    int actionCount(unsigned events = ControlEventAllEvents) const;
    // Sends the actions of every event in `events`.
    void sendActionsForControlEvents(unsigned events);

    // Tracking (subclasses refine): answer whether to keep tracking.
    virtual bool beginTracking(const Touch& touch) { return true; }
    virtual bool continueTracking(const Touch& touch) { return true; }
    virtual void endTracking(const Touch& touch) {}
    virtual void cancelTracking() {}

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

    // How far outside its bounds a tracked touch still counts as inside.
    static constexpr double trackingSlop = 70.0;

protected:
    // Requests both a new layout and a redraw. An override replaces both requests unless it calls
    // this base version.
    virtual void stateChanged() {
        setNeedsLayout();
        setNeedsDisplay();
    }

private:
    void addTargetAction(const Trackable* target, unsigned events, Action action);
    bool isInsideForTracking(Point p) const;

    // One registered action: the event mask it answers to, the target pointer it was added with
    // (null for addAction), and the callable itself.
    struct Entry {
        unsigned events = 0;
        const Trackable* target = nullptr;
        std::weak_ptr<void> token;
        Action action;
    };
    std::vector<Entry> actions_;
    // A control starts enabled, unselected, unhighlighted and not tracking, with both content
    // alignments centred.
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
};

}  // namespace pf
