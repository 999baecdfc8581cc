#pragma once
// What every screen is dressed with: the title rule, one-second toasts, alerts with callbacks, a
// right bar item with a callback, the wait view, and small text and file helpers.

#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/controllers/ViewController.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The title rule for every screen (installed as the platform's title hook): a title shorter than
// 13 characters becomes the navigation item's title; a longer one its title view, a 320 × 44
// label in the system font of 17 points, centred, with a layer shadow offset of (1, 1).
void setTitle(pf::ViewController& controller, const QString& title);

// The one-second toast: the progress overlay on the screen's view with the bundle image and the
// message, hiding itself after one second.
void showAlertWIthMessage(pf::ViewController& controller, const QString& message, const QString& imageName);
// A system alert with the title, the message and the one button "确定".
void showAlertWithMessage(pf::ViewController& controller, const QString& message, const QString& title);

// A system alert whose answer goes to the callbacks (kept with the screen, replacing those of any
// earlier alert): the cancel button calls `onCancel`, the other buttons call `onOther` with their
// index minus 1 (the first other button gives 0). A missing callback is skipped.
void showAlertViewWithTitle(pf::ViewController& controller, const QString& title, const QString& message,
                            const QString& cancelButtonTitle, const QStringList& otherButtonTitles,
                            std::function<void()> onCancel, std::function<void(int index)> onOther);
// The same with one plain text field, whose text both callbacks get.
void showFieldAlertViewWithTitle(pf::ViewController& controller, const QString& title, const QString& message,
                                 const QString& cancelButtonTitle, const QStringList& otherButtonTitles,
                                 std::function<void(const QString& text)> onCancel,
                                 std::function<void(const QString& text, int index)> onOther);
// The answer of those alerts.
void alertViewClickedButtonAtIndex(pf::ViewController& controller, pf::AlertView& alert, int index);

// The right bar item with a callback: the first call makes the button (the image as its
// background and the image's size, else the title's size in the system font of 16) and the bar
// item; every call keeps the callback in place of the earlier one.
void setNavigationRightItem(pf::ViewController& controller, std::shared_ptr<pf::Image> image,
                            std::function<void()> block);
void setNavigationRightItem(pf::ViewController& controller, std::shared_ptr<pf::Image> image, const QString& title,
                            std::function<void()> block);
// Calls the kept right-item callback, when there is one.
void handleActionForTouchUpInside(pf::ViewController& controller, pf::Control& sender);
// The right-item button the screen keeps, or null.
pf::Button* navigationRightButton(pf::ViewController& controller);

// The wait view: one view for the whole process, centred on the first screen that shows it, with
// a spinner and "正在加载,请稍后...". Showing it stops the screen's view from taking touches.
void showWaitview(pf::ViewController& controller);
void removeWaitview(pf::ViewController& controller);
// The process-wide wait view, or null before its first use.
pf::View* waitView();

// A byte count as "1023B", "1K", "1.4M", "2M", "1G" (1K = 1024).
QString getDataSizeString(int size);
// The text without its markup tags ("<...>").
QString filterHTML(const QString& text);
// The local copy of an image under Documents (its address's host and path segments; empty, "."
// and ".." segments dropped, so it never leaves the folder), loaded with a blocking request when
// missing; the path, or "" when the load fails (no 2xx answer, or not a picture) or the write
// fails. For the background queue.
QString saveImage(const QString& address);
