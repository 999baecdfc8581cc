#pragma once
// PopoverView: a small floating box next to a point on the screen: a rounded, slightly
// translucent white box with a soft shadow and an arrow whose tip sits on the point. The box lies
// below the point when there is no room above it, else above, and stays 10 points inside the
// screen's edges. Its content is a text, a menu of strings, strings with images, any views or one
// content view, optionally under a bold title.
//
// The popover covers the window's top-most view with a transparent layer, so every tap while it
// shows is its own: a tap on an item that is not a button reports the item's index to the
// delegate (buttons report through their own action); a tap outside the content closes the box.
// Choosing an item does not close it: the delegate does when it wants to.

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/foundation/Weak.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class PopoverView;

class PopoverViewDelegate : public virtual pf::Trackable {
public:
    virtual ~PopoverViewDelegate() = default;
    virtual void popoverViewDidSelectItemAtIndex(PopoverView& popover, int index) {}
    virtual void popoverViewDidDismiss(PopoverView& popover) {}
};

class PopoverView : public pf::View {
public:
    using Views = std::vector<std::shared_ptr<pf::View>>;
    using Images = std::vector<std::shared_ptr<pf::Image>>;

    // Sizes of the box, in points.
    static constexpr double kMargin = 10;         // content to the box's edge
    static constexpr double kCornerRadius = 4;
    static constexpr double kArrowHeight = 12;
    static constexpr double kArrowHalfWidth = 12;
    static constexpr double kScreenMargin = 10;
    static constexpr double kItemSpacing = 10;

    // A zero frame, transparent. Make it with std::make_shared: once shown it keeps itself in the
    // view tree.
    PopoverView();
    explicit PopoverView(const pf::Rect& frame);
    ~PopoverView() override;

    // Showing, each with the point in `view`'s coordinates.
    void showAtPoint(pf::Point point, pf::View* view, const QString& text);
    void showAtPoint(pf::Point point, pf::View* view, const QString& title, const QString& text);
    void showAtPoint(pf::Point point, pf::View* view, const Views& viewArray);
    void showAtPoint(pf::Point point, pf::View* view, const QString& title, const Views& viewArray);
    void showAtPoint(pf::Point point, pf::View* view, const QStringList& stringArray);
    void showAtPoint(pf::Point point, pf::View* view, const QString& title, const QStringList& stringArray);
    void showAtPoint(pf::Point point, pf::View* view, const QStringList& stringArray, const Images& imageArray);
    void showAtPoint(pf::Point point, pf::View* view, const QString& title, const QStringList& stringArray,
                     const Images& imageArray);
    void showAtPoint(pf::Point point, pf::View* view, const QString& title, std::shared_ptr<pf::View> contentView);
    void showAtPoint(pf::Point point, pf::View* view, std::shared_ptr<pf::View> contentView);

    // The same as class-level operations: a new popover, shown, then given the delegate.
    static std::shared_ptr<PopoverView> showPopoverAtPoint(pf::Point point, pf::View* view, const QString& text,
                                                           PopoverViewDelegate* delegate);
    static std::shared_ptr<PopoverView> showPopoverAtPoint(pf::Point point, pf::View* view, const QString& title,
                                                           const QString& text, PopoverViewDelegate* delegate);
    static std::shared_ptr<PopoverView> showPopoverAtPoint(pf::Point point, pf::View* view, const Views& viewArray,
                                                           PopoverViewDelegate* delegate);
    static std::shared_ptr<PopoverView> showPopoverAtPoint(pf::Point point, pf::View* view, const QString& title,
                                                           const Views& viewArray, PopoverViewDelegate* delegate);
    static std::shared_ptr<PopoverView> showPopoverAtPoint(pf::Point point, pf::View* view,
                                                           const QStringList& stringArray, PopoverViewDelegate* delegate);
    static std::shared_ptr<PopoverView> showPopoverAtPoint(pf::Point point, pf::View* view, const QString& title,
                                                           const QStringList& stringArray, PopoverViewDelegate* delegate);
    static std::shared_ptr<PopoverView> showPopoverAtPoint(pf::Point point, pf::View* view,
                                                           const QStringList& stringArray, const Images& imageArray,
                                                           PopoverViewDelegate* delegate);
    static std::shared_ptr<PopoverView> showPopoverAtPoint(pf::Point point, pf::View* view, const QString& title,
                                                           const QStringList& stringArray, const Images& imageArray,
                                                           PopoverViewDelegate* delegate);
    static std::shared_ptr<PopoverView> showPopoverAtPoint(pf::Point point, pf::View* view, const QString& title,
                                                           std::shared_ptr<pf::View> contentView,
                                                           PopoverViewDelegate* delegate);
    static std::shared_ptr<PopoverView> showPopoverAtPoint(pf::Point point, pf::View* view,
                                                           std::shared_ptr<pf::View> contentView,
                                                           PopoverViewDelegate* delegate);

    // Closing: animated over 0.3 seconds, or at once; then removed, and the delegate told.
    void dismiss() { dismiss(true); }
    void dismiss(bool animated);

    // Fades out, lays out again at the new point and fades in over 0.2 seconds.
    void layoutAtPoint(pf::Point point, pf::View* view);
    void animateRotationToNewPoint(pf::Point point, pf::View* view, double duration);

    // Status displays inside the box.
    void showActivityIndicatorWithMessage(const QString& message);
    void hideActivityIndicatorWithMessage(const QString& message);
    void showImage(std::shared_ptr<pf::Image> image, const QString& message);
    void showError();
    void showSuccess();

    // The screen's size less the status bar while it shows.
    static pf::Size screenSize();

    // The items in order (an item's index is the one reported), the content, the title.
    const Views& subviewsArray() const { return subviewsArray_; }
    void setSubviewsArray(Views views) { subviewsArray_ = std::move(views); }
    pf::View* contentView() const { return contentView_.get(); }
    void setContentView(std::shared_ptr<pf::View> view) { contentView_ = std::move(view); }
    pf::View* titleView() const { return titleView_.get(); }
    void setTitleView(std::shared_ptr<pf::View> view) { titleView_ = std::move(view); }
    pf::ActivityIndicatorView* activityIndicator() const { return activityIndicator_.get(); }
    PopoverViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(PopoverViewDelegate* delegate) { delegate_ = pf::Weak<PopoverViewDelegate>(delegate); }

    // The box (without the arrow) and the arrow's tip, in the top-level view's coordinates;
    // whether the box lies above the point.
    pf::Rect boxFrame() const { return boxFrame_; }
    pf::Point arrowPoint() const { return arrowPoint_; }
    bool above() const { return above_; }
    pf::View* parentView() const { return parentView_.get(); }
    pf::View* topView() const { return topView_.get(); }
    bool showDividerRects() const { return showDividerRects_; }

    // The popover's tap recogniser and the action of button items.
    void tapped(pf::GestureRecognizer* recognizer);
    void didTapButton(pf::Button* button);

    void draw(QPainter& painter, const pf::Rect& rect) const override;

private:
    Views makeTempViewsWithStrings(const QStringList& strings, const Images& images) const;
    void setupLayout(pf::Point point, pf::View* view);
    void dismissComplete();
    void fadeOutItems(double duration);

    pf::Rect boxFrame_;
    pf::Point arrowPoint_;
    bool above_ = false;
    pf::Weak<PopoverViewDelegate> delegate_;
    pf::Weak<pf::View> parentView_;
    pf::Weak<pf::View> topView_;
    Views subviewsArray_;
    std::shared_ptr<pf::View> contentView_;
    std::shared_ptr<pf::View> titleView_;
    std::shared_ptr<pf::ActivityIndicatorView> activityIndicator_;
    bool showDividerRects_ = false;
    std::shared_ptr<pf::TapGestureRecognizer> tap_;
    bool dismissing_ = false;
};
