/*
 * Builds a popover box sized to its content, with an arrow pointing at a point in a view. Each
 * showAtPoint variant makes item views, stacks them in a clear content view and hands that view to
 * the final showAtPoint. That overload covers the key window's frontmost subview with this view,
 * lays out box and arrow in setupLayout and pops it in. Item taps report their index in
 * subviewsArray_ to the delegate, and taps outside the content dismiss it. Status methods fade the
 * items to show an indicator or image, and draw paints box, arrow, shadow and title band.
 */
#include "src/widgets/PopoverView.h"

#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "src/widgets/BottomLineButton.h"
#include "src/widgets/UIImage+WB.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The normal text and item colour; the darker one is the pressed title colour of plain buttons.
const pf::Color kTextColor{0.329, 0.341, 0.353, 1};
const pf::Color kHighlightedTextColor{0.098, 0.102, 0.106, 1};

pf::Font textFont() { return pf::Font::named(QStringLiteral("HelveticaNeue"), 16); }
pf::Font titleFont() { return pf::Font::named(QStringLiteral("HelveticaNeue-Bold"), 16); }

double maxX(const pf::Rect& r) { return r.x + r.width; }
double maxY(const pf::Rect& r) { return r.y + r.height; }

// A text of any number of lines, centred, as wide as the screen allows less 40 points.
std::shared_ptr<pf::Label> textLabel(const QString& text) {
    const pf::Font font = textFont();
    // Wrapped at the screen width less 40, with up to 1000 points of height; the label's frame is
    // the measured size, so it is laid out as an item of that size.
    const pf::Size size = font.boundingSize(text, {PopoverView::screenSize().width - 40, 1000}, pf::LineBreakMode::WordWrap);
    auto label = std::make_shared<pf::Label>(pf::Rect{0, 0, size.width, size.height});
    label->setText(text);
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setLineBreakMode(pf::LineBreakMode::WordWrap);
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setTextColor(kTextColor);
    label->setBackgroundColor(pf::Color::clear());
    label->setUserInteractionEnabled(false);
    return label;
}

}  // namespace

PopoverView::PopoverView() : PopoverView(pf::Rect{}) {}

PopoverView::PopoverView(const pf::Rect& frame) : pf::View(frame) {
    setBackgroundColor(pf::Color::clear());
    setOpaque(false);
}

PopoverView::~PopoverView() = default;

pf::Size PopoverView::screenSize() {
    // The main screen's size turned to the status bar's orientation, less 20 points while the bar
    // shows: a 320 × 480 screen gives 320 × 460 upright and 480 × 300 in landscape.
    pf::Size size = pf::Screen::main().bounds().size();
    const auto orientation = pf::Application::shared().statusBarOrientation();
    if (orientation == pf::InterfaceOrientation::LandscapeLeft || orientation == pf::InterfaceOrientation::LandscapeRight) {
        std::swap(size.width, size.height);
    }
    if (!pf::Application::shared().isStatusBarHidden()) size.height -= 20;
    return size;
}

// ---- content --------------------------------------------------------------------------------

void PopoverView::showAtPoint(pf::Point point, pf::View* view, const QString& text) {
    showAtPoint(point, view, Views{textLabel(text)});
}

void PopoverView::showAtPoint(pf::Point point, pf::View* view, const QString& title, const QString& text) {
    showAtPoint(point, view, title, Views{textLabel(text)});
}

void PopoverView::showAtPoint(pf::Point point, pf::View* view, const Views& viewArray) {
    // Two columns for a long menu of two-character buttons; one otherwise.
    bool twoColumns = false;
    if (viewArray.size() >= 7) {
        if (auto* first = dynamic_cast<pf::Button*>(viewArray.front().get())) twoColumns = first->title().size() == 2;
    }
    double width = 0, height = 0, y = 0;
    for (size_t i = 0; i < viewArray.size(); ++i) {
        pf::View* item = viewArray[i].get();
        const pf::Rect f = item->frame();
        // One column: items stack at x 0 with kItemSpacing between them and none after the last;
        // width is the widest item and height the stack's.
        if (!twoColumns) {
            item->setFrame({0, y, f.width, f.height});
            y += f.height;
            width = std::max(width, f.width);
            height = y;
            if (i + 1 < viewArray.size()) y += kItemSpacing;
        } else if (i < 6) {
            item->setFrame({0, y, f.width, f.height});
            y += f.height + kItemSpacing;
            height = y;  // the left column with the gap after its sixth item
            if (i == 5) y = 0;
        } else {
            item->setFrame({f.width + kItemSpacing, y, f.width, f.height});
            y += f.height;
            if (i + 1 < viewArray.size()) y += kItemSpacing;
        }
    }
    // Two columns take their width from the last item, as if every item had its width.
    if (twoColumns) width = 2 * viewArray.back()->frame().width + kItemSpacing;
    auto content = std::make_shared<pf::View>(pf::Rect{0, 0, width, height});
    content->setBackgroundColor(pf::Color::clear());
    for (const auto& item : viewArray) content->addSubview(item);
    // tapped and didTapButton report an item's position in this list as its index.
    subviewsArray_ = viewArray;
    showAtPoint(point, view, content);
}

void PopoverView::showAtPoint(pf::Point point, pf::View* view, const QString& title, const Views& viewArray) {
    auto titleLabel = std::make_shared<pf::Label>();
    titleLabel->setFont(titleFont());
    titleLabel->setText(title);
    titleLabel->setTextAlignment(pf::TextAlignment::Center);
    titleLabel->setTextColor(kTextColor);
    titleLabel->setBackgroundColor(pf::Color::clear());
    // An empty title measures as zero, which leaves out the gap below it and titleView_.
    const pf::Size titleSize = title.isEmpty() ? pf::Size{} : titleFont().sizeOfText(title);
    titleLabel->setFrame({0, 0, titleSize.width, titleSize.height});

    // Items start below the title, the gap after it and kMargin; each later item comes
    // kItemSpacing lower, and width becomes the widest of the title and the items.
    double y = titleSize.height + (titleSize.height > 0 ? kItemSpacing : 0) + kMargin;
    double width = titleSize.width;
    for (size_t i = 0; i < viewArray.size(); ++i) {
        pf::View* item = viewArray[i].get();
        const pf::Rect f = item->frame();
        item->setFrame({0, y, f.width, f.height});
        y += f.height;
        if (i + 1 < viewArray.size()) y += kItemSpacing;
        width = std::max(width, f.width);
    }
    for (const auto& item : viewArray) {
        const pf::Rect f = item->frame();
        // Items whose mask is exactly a flexible width stretch to the content's width; the others
        // are centred, with x floored to a whole point.
        if (item->autoresizingMask() == pf::AutoresizingFlexibleWidth) {
            item->setFrame({0, f.y, width, f.height});
        } else {
            item->setFrame({std::floor(width / 2 - f.width / 2), f.y, f.width, f.height});
        }
    }
    titleLabel->setFrame({std::floor(width / 2 - titleSize.width / 2), 0, titleSize.width, titleSize.height});
    auto content = std::make_shared<pf::View>(pf::Rect{0, 0, width, y});
    content->setBackgroundColor(pf::Color::clear());
    content->addSubview(titleLabel);
    // titleView_ is set only for a non-empty title; the status methods and draw use it for the
    // title band and for a 20-point lower image.
    if (titleSize.height > 0) titleView_ = titleLabel;
    for (const auto& item : viewArray) content->addSubview(item);
    subviewsArray_ = viewArray;
    showAtPoint(point, view, content);
}

void PopoverView::showAtPoint(pf::Point point, pf::View* view, const QStringList& stringArray) {
    const pf::Font font = textFont();
    // The padding of every row follows the first string's length.
    const double padding = !stringArray.isEmpty() && stringArray.front().size() > 5 ? 40 : 20;
    Views rows;
    for (const QString& text : stringArray) {
        const pf::Size size = font.sizeOfText(text);
        // Each button is its text plus the padding wide and 10 points taller than the text: a
        // first string of six characters gives padding 40, so a 50-point text makes a 90-point
        // button.
        auto button = std::make_shared<BottomLineButton>(pf::Rect{0, 0, size.width + padding, size.height + 10});
        button->setBackgroundColor(pf::Color::clear());
        button->setTitle(text);
        button->titleLabel()->setFont(font);
        button->titleLabel()->setTextAlignment(pf::TextAlignment::Center);
        button->setTitleColor(pf::Color::black(), pf::ControlStateNormal);
        button->setTitleColor(pf::Color::black(), pf::ControlStateHighlighted);
        button->layer().cornerRadius = 4;
        button->addTarget(this, &PopoverView::didTapButton, pf::ControlEventTouchUpInside);
        rows.push_back(button);
    }
    showAtPoint(point, view, rows);
}

void PopoverView::showAtPoint(pf::Point point, pf::View* view, const QString& title, const QStringList& stringArray) {
    const pf::Font font = textFont();
    Views buttons;
    for (const QString& text : stringArray) {
        const pf::Size size = font.sizeOfText(text);
        // Plain buttons fit the text exactly and are centred under the title by the title variant.
        auto button = std::make_shared<pf::Button>(pf::Rect{0, 0, size.width, size.height});
        button->setBackgroundColor(pf::Color::clear());
        button->setTitle(text);
        button->titleLabel()->setFont(font);
        button->titleLabel()->setTextAlignment(pf::TextAlignment::Center);
        button->setShowsTouchWhenHighlighted(true);
        button->setTitleColor(kTextColor, pf::ControlStateNormal);
        button->setTitleColor(kHighlightedTextColor, pf::ControlStateHighlighted);
        button->addTarget(this, &PopoverView::didTapButton, pf::ControlEventTouchUpInside);
        buttons.push_back(button);
    }
    showAtPoint(point, view, title, buttons);
}

void PopoverView::showAtPoint(pf::Point point, pf::View* view, const QStringList& stringArray, const Images& imageArray) {
    showAtPoint(point, view, makeTempViewsWithStrings(stringArray, imageArray));
}

void PopoverView::showAtPoint(pf::Point point, pf::View* view, const QString& title, const QStringList& stringArray,
                              const Images& imageArray) {
    showAtPoint(point, view, title, makeTempViewsWithStrings(stringArray, imageArray));
}

void PopoverView::showAtPoint(pf::Point point, pf::View* view, const QString& title, std::shared_ptr<pf::View> contentView) {
    showAtPoint(point, view, title, Views{std::move(contentView)});
}

PopoverView::Views PopoverView::makeTempViewsWithStrings(const QStringList& strings, const Images& images) const {
    const pf::Font font = textFont();
    Views items;
    // Strings and images pair by position; the longer list has its extra entries dropped.
    const size_t n = std::min(static_cast<size_t>(strings.size()), images.size());
    for (size_t i = 0; i < n; ++i) {
        const QString& text = strings[static_cast<int>(i)];
        const pf::Size textSize = font.sizeOfText(text);
        auto label = std::make_shared<pf::Label>(pf::Rect{0, 0, textSize.width, textSize.height});
        label->setText(text);
        label->setFont(font);
        label->setTextAlignment(pf::TextAlignment::Center);
        label->setTextColor(kTextColor);
        label->setBackgroundColor(pf::Color::clear());
        label->layer().cornerRadius = 4;
        auto imageView = std::make_shared<pf::ImageView>(images[i]);
        // A null image counts as zero size.
        const pf::Size imageSize = images[i] ? images[i]->size() : pf::Size{};
        const double w = std::max(imageSize.width, textSize.width);
        // The image sits 3 points down and the text 3 points under it, both centred: a 30 × 30
        // image and a 50 × 20 text make a 50 × 56 item with the image at x 10 and the text at y
        // 36.
        auto item = std::make_shared<pf::View>(pf::Rect{0, 0, w, 3 + imageSize.height + 3 + textSize.height});
        item->setBackgroundColor(pf::Color::clear());
        imageView->setFrame({std::floor(w / 2 - imageSize.width / 2), 3, imageSize.width, imageSize.height});
        label->setFrame({std::floor(w / 2 - textSize.width / 2), imageSize.height + 6, textSize.width, textSize.height});
        item->addSubview(imageView);
        item->addSubview(label);
        items.push_back(item);
    }
    return items;
}

// ---- class-level showing ------------------------------------------------------------------

namespace {

template <class... Args>
std::shared_ptr<PopoverView> showNew(pf::Point point, pf::View* view, PopoverViewDelegate* delegate, const Args&... args) {
    auto popover = std::make_shared<PopoverView>();
    popover->showAtPoint(point, view, args...);
    popover->setDelegate(delegate);
    return popover;
}

}  // namespace

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(pf::Point point, pf::View* view, const QString& text,
                                                             PopoverViewDelegate* delegate) {
    return showNew(point, view, delegate, text);
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(pf::Point point, pf::View* view, const QString& title,
                                                             const QString& text, PopoverViewDelegate* delegate) {
    return showNew(point, view, delegate, title, text);
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(pf::Point point, pf::View* view, const Views& viewArray,
                                                             PopoverViewDelegate* delegate) {
    return showNew(point, view, delegate, viewArray);
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(pf::Point point, pf::View* view, const QString& title,
                                                             const Views& viewArray, PopoverViewDelegate* delegate) {
    return showNew(point, view, delegate, title, viewArray);
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(pf::Point point, pf::View* view, const QStringList& stringArray,
                                                             PopoverViewDelegate* delegate) {
    return showNew(point, view, delegate, stringArray);
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(pf::Point point, pf::View* view, const QString& title,
                                                             const QStringList& stringArray, PopoverViewDelegate* delegate) {
    return showNew(point, view, delegate, title, stringArray);
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(pf::Point point, pf::View* view, const QStringList& stringArray,
                                                             const Images& imageArray, PopoverViewDelegate* delegate) {
    return showNew(point, view, delegate, stringArray, imageArray);
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(pf::Point point, pf::View* view, const QString& title,
                                                             const QStringList& stringArray, const Images& imageArray,
                                                             PopoverViewDelegate* delegate) {
    return showNew(point, view, delegate, title, stringArray, imageArray);
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(pf::Point point, pf::View* view, const QString& title,
                                                             std::shared_ptr<pf::View> contentView,
                                                             PopoverViewDelegate* delegate) {
    return showNew(point, view, delegate, title, contentView);
}

std::shared_ptr<PopoverView> PopoverView::showPopoverAtPoint(pf::Point point, pf::View* view,
                                                             std::shared_ptr<pf::View> contentView,
                                                             PopoverViewDelegate* delegate) {
    return showNew(point, view, delegate, contentView);
}

// ---- showing and placement ------------------------------------------------------------------

void PopoverView::showAtPoint(pf::Point point, pf::View* view, std::shared_ptr<pf::View> contentView) {
    // Content and target are stored before the checks; with no key window, a window without
    // subviews or no content, nothing is shown.
    contentView_ = std::move(contentView);
    parentView_ = pf::Weak<pf::View>(view);
    pf::Window* window = pf::Window::keyWindow();
    if (!window || window->subviews().empty() || !contentView_) return;
    // The popover goes over the window's last subview, the frontmost one, and is laid out in its
    // coordinates.
    topView_ = pf::Weak<pf::View>(window->subviews().back().get());
    setupLayout(point, view);
    setAlpha(0);
    // setupLayout resets the transform, so the starting scale is set after it; the pop-in reaches
    // alpha 1 at 1.05 scale in 0.2 seconds, then settles to full size in 0.08.
    setTransform(pf::AffineTransform::scale(0.1, 0.1));
    auto self = std::static_pointer_cast<PopoverView>(shared());
    pf::View::animate(0.2, [self] {
        self->setAlpha(1);
        self->setTransform(pf::AffineTransform::scale(1.05, 1.05));
    }, [self](bool) {
        pf::View::animate(0.08, [self] { self->setTransform(pf::AffineTransform()); });
    });
}

void PopoverView::setupLayout(pf::Point point, pf::View* view) {
    pf::View* top = topView_.get();
    // Callers check topView_ before this; it is dereferenced here.
    const pf::Rect topBounds = top->bounds();
    const double W = topBounds.width, H = topBounds.height;
    const pf::Size content = contentView_->frame().size();
    // The target's point is converted into the top view's coordinates; without a target it is
    // taken as already in them.
    arrowPoint_ = view ? view->convertPoint(point, top) : point;
    const double bw = content.width + 2 * kMargin, bh = content.height + 2 * kMargin;

    // The tip keeps clear of the rounded corners at the screen's edges.
    const double edge = kScreenMargin + kCornerRadius + 5;
    if (arrowPoint_.x + kArrowHalfWidth > W - edge) {
        arrowPoint_.x = W - edge - kArrowHalfWidth;
    } else if (arrowPoint_.x - kArrowHalfWidth < edge) {
        arrowPoint_.x = edge + kArrowHalfWidth;
    }
    // The box centres on the tip, floored, then is pushed inside the top view's bounds with
    // kScreenMargin on each side; the tip keeps its x, so the arrow can sit off centre.
    double x = std::floor(arrowPoint_.x - bw / 2);
    if (x < topBounds.x + kScreenMargin) {
        x = topBounds.x + kScreenMargin;
    } else if (x + bw > maxX(topBounds) - kScreenMargin) {
        x = maxX(topBounds) - kScreenMargin - bw;
    }
    double y;
    // The box goes above the tip unless its content, the arrow and 50 more points would pass the
    // top: a tip at y 100 with 200 points of content opens below.
    if (arrowPoint_.y - content.height - kArrowHeight - 50 < topBounds.y) {
        above_ = false;
        y = arrowPoint_.y + kArrowHeight;
    } else {
        above_ = true;
        y = arrowPoint_.y - kArrowHeight - bh;
    }
    boxFrame_ = {x, y, bw, bh};
    // The content sits kMargin inside the box.
    contentView_->setFrame({x + kMargin, y + kMargin, content.width, content.height});

    // Scaling grows from the arrow's tip.
    layer().anchorPoint = {W > 0 ? arrowPoint_.x / W : 0.5, H > 0 ? arrowPoint_.y / H : 0.5};
    // The transform is cleared before setFrame so the frame is set on an untransformed view; the
    // popover then covers the top view's whole bounds, so taps anywhere reach tap_.
    setTransform(pf::AffineTransform());
    setFrame(topBounds);
    // Redraw so draw uses the new box and arrow.
    setNeedsDisplay();
    addSubview(contentView_);
    top->addSubview(shared());

    // The tap recognizer is made once and kept across relayouts; it does not cancel touches, so
    // buttons in the content still get theirs.
    if (!tap_) {
        tap_ = std::make_shared<pf::TapGestureRecognizer>();
        tap_->setCancelsTouchesInView(false);
        tap_->addTarget(this, &PopoverView::tapped);
        addGestureRecognizer(tap_);
    }
}

void PopoverView::layoutAtPoint(pf::Point point, pf::View* view) {
    auto self = std::static_pointer_cast<PopoverView>(shared());
    // The target is captured through pf::Weak, so a target removed during the fade gives a null
    // view and the point is then used as is.
    pf::View::animate(0.2, [self] { self->setAlpha(0); }, [self, point, view = pf::Weak<pf::View>(view)](bool) {
        // Nothing comes back if the top view or content has gone meanwhile; otherwise the popover
        // leaves its superview first, as setupLayout adds it to the top view again.
        if (!self->topView_ || !self->contentView_) return;
        self->removeFromSuperview();
        self->setupLayout(point, view.get());
        pf::View::animate(0.2, [self] { self->setAlpha(1); });
    });
}

// The rotation's duration is not used; the relayout always takes its own 0.2-second fades.
void PopoverView::animateRotationToNewPoint(pf::Point point, pf::View* view, double) { layoutAtPoint(point, view); }

// ---- taps and dismissal ---------------------------------------------------------------------

void PopoverView::tapped(pf::GestureRecognizer* recognizer) {
    // Taps are ignored once dismissal has begun.
    if (!recognizer || !contentView_ || dismissing_) return;
    // The tap location in the content's coordinates, the ones in which the items' frames are set.
    const pf::Point at = recognizer->locationInView(contentView_.get());
    for (size_t i = 0; i < subviewsArray_.size(); ++i) {
        pf::View* item = subviewsArray_[i].get();
        if (!item->frame().contains(at)) continue;
        // Buttons report through their own action.
        if (!dynamic_cast<pf::Button*>(item)) {
            if (PopoverViewDelegate* d = delegate_.get()) d->popoverViewDidSelectItemAtIndex(*this, static_cast<int>(i));
        }
        return;
    }
    // Taps inside the content but on no item do nothing; only taps outside it close the box.
    if (!contentView_->bounds().contains(at)) dismiss(true);
}

void PopoverView::didTapButton(pf::Button* button) {
    if (dismissing_) return;
    // The button's index is its position in subviewsArray_; the box stays open, and a button not
    // in the list reports nothing.
    for (size_t i = 0; i < subviewsArray_.size(); ++i) {
        if (subviewsArray_[i].get() != button) continue;
        if (PopoverViewDelegate* d = delegate_.get()) d->popoverViewDidSelectItemAtIndex(*this, static_cast<int>(i));
        return;
    }
}

void PopoverView::dismiss(bool animated) {
    // A second call, or one on a popover not in a superview, does nothing; once set, dismissing_
    // also mutes tapped and didTapButton.
    if (dismissing_ || !superview()) return;
    dismissing_ = true;
    if (!animated) {
        dismissComplete();
        return;
    }
    auto self = std::static_pointer_cast<PopoverView>(shared());
    // Shrinks toward the arrow tip, the layer's anchor point, while fading to 0.1, then finishes.
    pf::View::animate(0.3, [self] {
        self->setAlpha(0.1);
        self->setTransform(pf::AffineTransform::scale(0.1, 0.1));
    }, [self](bool) { self->dismissComplete(); });
}

void PopoverView::dismissComplete() {
    auto keep = shared();  // the superview holds the last reference
    removeFromSuperview();
    // The delegate is told only after removal.
    if (PopoverViewDelegate* d = delegate_.get()) d->popoverViewDidDismiss(*this);
}

// ---- status displays ------------------------------------------------------------------------

void PopoverView::fadeOutItems(double duration) {
    if (subviewsArray_.empty()) return;
    // The items are copied so the animation works on the list as it stands now.
    const Views items = subviewsArray_;
    pf::View::animate(duration, [items] {
        for (const auto& item : items) item->setAlpha(0);
    });
    showDividerRects_ = false;
    setNeedsDisplay();
}

void PopoverView::showActivityIndicatorWithMessage(const QString& message) {
    // The title text changes only when titleView_ is a label, which the title variants supply.
    if (auto* label = dynamic_cast<pf::Label*>(titleView_.get())) label->setText(message);
    fadeOutItems(0.2);
    // An earlier indicator is removed, so repeated calls keep a single one.
    if (activityIndicator_) activityIndicator_->removeFromSuperview();
    if (!contentView_) return;
    activityIndicator_ = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    const pf::Rect b = contentView_->bounds();
    // 20 × 20, centred across and starting 10 points below the content's centre: in a 200 × 100
    // content it sits at (90, 60).
    activityIndicator_->setFrame({b.x + b.width / 2 - 10, b.y + b.height / 2 + 10, 20, 20});
    contentView_->addSubview(activityIndicator_);
    activityIndicator_->startAnimating();
}

void PopoverView::hideActivityIndicatorWithMessage(const QString& message) {
    if (auto* label = dynamic_cast<pf::Label*>(titleView_.get())) label->setText(message);
    if (!activityIndicator_) return;
    // The closures keep the indicator while it fades for 0.1 seconds; the member is cleared at
    // once, so a new show starts a fresh one.
    auto indicator = activityIndicator_;
    indicator->stopAnimating();
    pf::View::animate(0.1, [indicator] { indicator->setAlpha(0); }, [indicator](bool) { indicator->removeFromSuperview(); });
    activityIndicator_.reset();
}

void PopoverView::showImage(std::shared_ptr<pf::Image> image, const QString& message) {
    if (!contentView_) return;
    auto imageView = std::make_shared<pf::ImageView>(image);
    const pf::Size size = image ? image->size() : pf::Size{};
    const pf::Rect b = contentView_->bounds();
    // With a title the image is centred 20 points lower.
    const double yShift = titleView_ ? 20 : 0;
    imageView->setFrame({std::floor(b.x + b.width / 2 - size.width / 2), std::floor(b.y + b.height / 2 - size.height / 2 + yShift),
                         size.width, size.height});
    imageView->setAlpha(0);
    imageView->setTransform(pf::AffineTransform::scale(0.1, 0.1));
    contentView_->addSubview(imageView);
    fadeOutItems(0.2);
    // A null message leaves the title as it is; an empty but non-null one clears it.
    if (!message.isNull()) {
        if (auto* label = dynamic_cast<pf::Label*>(titleView_.get())) label->setText(message);
    }
    // The image appears after a 0.2-second delay, as the items finish fading.
    pf::View::animate(0.2, 0.2, pf::AnimationCurveEaseOut, [imageView] {
        imageView->setAlpha(1);
        imageView->setTransform(pf::AffineTransform());
    });
}

namespace {

// Status images use a fixed 40 × 40 box at the content's centre, 20 points lower with a title, and
// appear after a 0.1-second delay.
void showStatusImage(PopoverView& popover, const QString& name) {
    pf::View* content = popover.contentView();
    if (!content) return;
    auto imageView = std::make_shared<pf::ImageView>(imageWithNamed(name));
    const pf::Rect b = content->bounds();
    const double yShift = popover.titleView() ? 20 : 0;
    imageView->setFrame({b.x + b.width / 2 - 20, b.y + b.height / 2 - 20 + yShift, 40, 40});
    imageView->setAlpha(0);
    imageView->setTransform(pf::AffineTransform::scale(0.1, 0.1));
    content->addSubview(imageView);
    pf::View::animate(0.1, 0.1, pf::AnimationCurveEaseOut, [imageView] {
        imageView->setAlpha(1);
        imageView->setTransform(pf::AffineTransform());
    });
}

}  // namespace

void PopoverView::showError() {
    fadeOutItems(0.1);
    showStatusImage(*this, QStringLiteral("error"));
}

void PopoverView::showSuccess() {
    fadeOutItems(0.1);
    showStatusImage(*this, QStringLiteral("success"));
}

// ---- drawing --------------------------------------------------------------------------------

void PopoverView::draw(QPainter& painter, const pf::Rect&) const {
    const double x0 = boxFrame_.x, y0 = boxFrame_.y, x1 = maxX(boxFrame_), y1 = maxY(boxFrame_);
    const double ax = arrowPoint_.x, ay = arrowPoint_.y;
    const double r = kCornerRadius, c = 2.2, a = kArrowHalfWidth;
    // Nothing is drawn before setupLayout has given the box a size.
    if (boxFrame_.width <= 0 || boxFrame_.height <= 0) return;

    QPainterPath path;
    // Each corner is a cubic curve with control points 2.2 points from the corner, ending r from
    // it. The arrow is cut into the top edge when the box is below the tip and into the bottom
    // edge when it is above. The arrow's base runs from ax - a to ax + a, and two curves meet at
    // the tip.
    path.moveTo(x0, y0 + r);
    path.cubicTo(x0, y0 + c, x0 + c, y0, x0 + r, y0);
    if (!above_) {
        path.lineTo(ax - a, y0);
        path.cubicTo(ax - a / 2, y0, ax, ay, ax, ay);
        path.cubicTo(ax, ay, ax + a / 2, y0, ax + a, y0);
    }
    path.lineTo(x1 - r, y0);
    path.cubicTo(x1 - c, y0, x1, y0 + c, x1, y0 + r);
    path.lineTo(x1, y1 - r);
    path.cubicTo(x1, y1 - c, x1 - c, y1, x1 - r, y1);
    if (above_) {
        path.lineTo(ax + a, y1);
        path.cubicTo(ax + a / 2, y1, ax, ay, ax, ay);
        path.cubicTo(ax, ay, ax - a / 2, y1, ax - a, y1);
    }
    path.lineTo(x0 + r, y1);
    path.cubicTo(x0 + c, y1, x0, y1 - c, x0, y1 - r);
    path.closeSubpath();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The shadow: black at 0.4, one point down, blurred over three points.
    painter.setPen(Qt::NoPen);
    // Widths 6, 4 and 2, each at 0.4 / 6 opacity, stack darker near the outline; the fill drawn
    // next covers their inner halves.
    for (int i = 3; i >= 1; --i) {
        QPen pen(QColor::fromRgbF(0, 0, 0, 0.4 / 6.0));
        pen.setWidthF(i * 2.0);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(path.translated(0, 1), pen);
    }
    const double midX = (x0 + x1) / 2;
    // The gradient runs over box and arrow together, starting kArrowHeight above the box when the
    // arrow is on top and ending kArrowHeight below it when the arrow is underneath.
    QLinearGradient fill(midX, above_ ? y0 : y0 - kArrowHeight, midX, above_ ? y1 + kArrowHeight : y1);
    fill.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.95));
    fill.setColorAt(1, QColor::fromRgbF(0.98, 0.98, 0.98, 0.95));
    painter.fillPath(path, fill);

    if (titleView_) {
        // The title band is the box's top t points, the title height plus 20, filled with a
        // slightly darker gradient and closed off by a half-point grey line.
        const double t = titleView_->frame().height + 20;
        QPainterPath head;
        head.moveTo(x0, y0 + t);
        head.lineTo(x0, y0 + r);
        head.cubicTo(x0, y0 + c, x0 + c, y0, x0 + r, y0);
        if (!above_) {
            head.lineTo(ax - a, y0);
            head.cubicTo(ax - a / 2, y0, ax, ay, ax, ay);
            head.cubicTo(ax, ay, ax + a / 2, y0, ax + a, y0);
        }
        head.lineTo(x1 - r, y0);
        head.cubicTo(x1 - c, y0, x1, y0 + c, x1, y0 + r);
        head.lineTo(x1, y0 + t);
        head.closeSubpath();
        QLinearGradient headFill(midX, above_ ? y0 : y0 - kArrowHeight, midX, y0 + t);
        headFill.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.95));
        headFill.setColorAt(1, QColor::fromRgbF(0.93, 0.93, 0.93, 0.95));
        painter.fillPath(head, headFill);
        painter.fillRect(QRectF(x0, y0 + t, x1 - x0, 0.5), QColor::fromRgbF(0.741, 0.741, 0.741, 0.5));
    }
    painter.restore();
}
