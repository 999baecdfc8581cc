/*
 * Keeps the enabled, selected and highlighted flags that form a control's state bitmask, calls
 * stateChanged only when one of them changes, and turns touches into control events delivered to
 * registered actions. Each touch phase updates the highlight and whether the touch is inside (with
 * trackingSlop around the bounds), drives the tracking hooks and sends the matching events.
 * Actions are stored with their event mask and, when tied to a target, a weak life token, so
 * entries whose target is gone are skipped instead of called.
 */
#include "platform/ui/controls/Control.h"

#include <algorithm>

namespace pf {

Control::Control() = default;

Control::Control(const Rect& frame) : View(frame) {}

void Control::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Disabling also clears the highlight, so both changes reach subclasses in a single
    // stateChanged.
    if (!on) highlighted_ = false;
    stateChanged();
}

void Control::setSelected(bool on) {
    if (selected_ == on) return;
    selected_ = on;
    stateChanged();
}

void Control::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    stateChanged();
}

unsigned Control::state() const {
    unsigned s = ControlStateNormal;
    // Flags combine, e.g. a selected control being pressed yields highlighted|selected, which
    // Button looks up as one key first.
    if (highlighted_) s |= ControlStateHighlighted;
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a) {
    hAlign_ = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a) {
    vAlign_ = a;
    setNeedsLayout();
}

void Control::addAction(unsigned events, Action action) {
    // Untargeted entries never expire; an empty action is not stored.
    if (action) actions_.push_back({events, nullptr, {}, std::move(action)});
}

void Control::addTargetAction(const Trackable* target, unsigned events, Action action) {
    // The token lets sending and counting skip this entry once the target has been destroyed.
    actions_.push_back({events, target, target ? target->lifeToken() : std::weak_ptr<void>(), std::move(action)});
}

void Control::removeTarget(const Trackable* target, unsigned events) {
    for (auto it = actions_.begin(); it != actions_.end();) {
        // A null target clears the events from every entry; an entry is dropped only when no
        // events remain, e.g. removing TouchDown from TouchDown|TouchUpInside leaves it firing on
        // TouchUpInside.
        if (!target || it->target == target) {
            it->events &= ~events;
            if (it->events == 0) {
                it = actions_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

bool Control::hasActions(unsigned events) const { return actionCount(events) > 0; }

int Control::actionCount(unsigned events) const {
    return static_cast<int>(std::count_if(actions_.begin(), actions_.end(), [&](const Entry& e) {
        // Entries whose target has expired stay stored but are not counted.
        return (e.events & events) != 0 && !(e.target && e.token.expired());
    }));
}

void Control::sendActionsForControlEvents(unsigned events) {
    // Holds the control alive for the loop even if an action drops its last owner.
    auto keep = weak_from_this().lock();  // an action may remove this control
    // Iterates a copy so actions may add or remove entries mid-send; such changes take effect on
    // the next send.
    const auto entries = actions_;
    for (const Entry& e : entries) {
        if ((e.events & events) == 0) continue;
        if (e.target && e.token.expired()) continue;
        e.action(*this);
    }
}

bool Control::isInsideForTracking(Point p) const {
    const Rect b = bounds();
    // The slop widens the tracked area past the bounds, so a touch slightly outside still counts
    // as inside; the right and bottom edges are exclusive.
    return p.x >= b.x - trackingSlop && p.y >= b.y - trackingSlop && p.x < b.maxX() + trackingSlop &&
           p.y < b.maxY() + trackingSlop;
}

void Control::touchesBegan(const Touch& touch) {
    // Every touch phase is ignored while disabled, ending and cancelling included.
    if (!enabled_) return;
    auto keep = weak_from_this().lock();
    // Later continueTracking calls happen only while this result stays true.
    tracking_ = beginTracking(touch);
    touchInside_ = true;
    setHighlighted(true);
    unsigned events = ControlEventTouchDown;
    // A multi-tap adds the repeat event to the same send.
    if (touch.tapCount > 1) events |= ControlEventTouchDownRepeat;
    sendActionsForControlEvents(events);
}

void Control::touchesMoved(const Touch& touch) {
    if (!enabled_) return;
    const bool inside = isInsideForTracking(touch.locationInView(this));
    const bool was = touchInside_;
    touchInside_ = inside;
    setHighlighted(inside);
    if (tracking_) tracking_ = continueTracking(touch);
    unsigned events = inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
    // Enter and exit fire only on the move that crosses the edge, together with the inside or
    // outside drag event.
    if (inside && !was) events |= ControlEventTouchDragEnter;
    if (!inside && was) events |= ControlEventTouchDragExit;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const Touch& touch) {
    if (!enabled_) return;
    auto keep = weak_from_this().lock();
    const bool inside = isInsideForTracking(touch.locationInView(this));
    touchInside_ = inside;
    tracking_ = false;
    endTracking(touch);
    setHighlighted(false);
    // Inside is judged at the release point with the slop, so releasing just past the edge still
    // sends TouchUpInside.
    sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const Touch& touch) {
    if (!enabled_) return;
    tracking_ = false;
    cancelTracking();
    setHighlighted(false);
    sendActionsForControlEvents(ControlEventTouchCancel);
}

}  // namespace pf
