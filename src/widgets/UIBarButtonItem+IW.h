#pragma once
// Bar-button factories: each item's custom view is a plain button whose touch-up-inside runs the
// action. The target forms hold the target weakly. Among them the standard "back" item that every
// pushed screen shows on its left: `setBackItem` is the one way to give a screen its back item.

#include "platform/foundation/Delivery.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/Button.h"

#include <QString>

#include <functional>
#include <memory>

using BarItemAction = std::function<void()>;

// Images `image` and `highlightedImage` (UIImage(WB)'s imageWithNamed) with the image insets; the
// button's bounds are the normal image's size (zero when it is missing).
std::shared_ptr<pf::BarButtonItem> itemWithImage(const QString& image, const pf::EdgeInsets& edgeInsets,
                                                 const QString& highlightedImage, BarItemAction action);
// The same images and insets, with the given frame.
std::shared_ptr<pf::BarButtonItem> itemWithImage(const QString& image, const pf::EdgeInsets& edgeInsets,
                                                 const pf::Rect& bounds, const QString& highlightedImage,
                                                 BarItemAction action);
// The title in RGB(89, 167, 58) for the normal state, with the given frame.
std::shared_ptr<pf::BarButtonItem> itemWithTitle(const QString& title, const pf::Rect& bounds, BarItemAction action);

// The button an item of these factories shows.
pf::Button* itemButton(const pf::BarButtonItem& item);

// The standard "back" item: the image "back" (the green chevron) in both states, with the insets
// top 10, left 0, bottom 8, right 10; a tap runs the action.
std::shared_ptr<pf::BarButtonItem> backItem(BarItemAction action);
// Puts the standard back item on the screen's left. A tap pops the screen off its navigation stack
// (animated), or runs `action` instead when one is given (a tab root that selects the home tab, a
// modal stack that closes). The screen is held weakly.
void setBackItem(pf::ViewController& screen, BarItemAction action = {});

template <class T>
BarItemAction weakAction(T* target, void (T::*action)()) {
    return pf::deliveryTo(target, [action](T& t) {
        (t.*action)();
    });
}

template <class T>
std::shared_ptr<pf::BarButtonItem> itemWithImage(const QString& image, const pf::EdgeInsets& edgeInsets,
                                                 const QString& highlightedImage, T* target, void (T::*action)()) {
    return itemWithImage(image, edgeInsets, highlightedImage, weakAction(target, action));
}

template <class T>
std::shared_ptr<pf::BarButtonItem> itemWithImage(const QString& image, const pf::EdgeInsets& edgeInsets,
                                                 const pf::Rect& bounds, const QString& highlightedImage, T* target,
                                                 void (T::*action)()) {
    return itemWithImage(image, edgeInsets, bounds, highlightedImage, weakAction(target, action));
}

template <class T>
std::shared_ptr<pf::BarButtonItem> itemWithTitle(const QString& title, const pf::Rect& bounds, T* target,
                                                 void (T::*action)()) {
    return itemWithTitle(title, bounds, weakAction(target, action));
}
