#pragma once
// Bar-button factories: each item's custom view is a plain button whose touch-up-inside runs the
// action. The target forms hold the target weakly.

#include "platform/ui/controllers/BarButtonItem.h"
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

template <class T>
BarItemAction weakAction(T* target, void (T::*action)()) {
    pf::Weak<T> weak(target);
    return [weak, action] {
        if (T* t = weak.get()) (t->*action)();
    };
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
