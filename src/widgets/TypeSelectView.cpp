/*
 * Builds a background image view and a scroll view. `reloadData` fetches the buttons from the
 * delegate, and `reloadScrollView` lays them out, either as a grid of `column_` columns or as one
 * sideways row. `showBelowView` and `hide` animate this view's height and move the covered view
 * with it. While the view is open, an invisible cover button over the covered view calls `hide` on
 * touch-down. A tapped button's tag is mapped back to the delegate's index, skipping the extra
 * button at position 0.
 */
#include "src/widgets/TypeSelectView.h"

#include "platform/ui/Font.h"
#include "src/widgets/UIImage+WB.h"

#include <cmath>

TypeSelectView::TypeSelectView(const pf::Rect& frame) : pf::View(frame) {
    const pf::Rect inside{0, 0, frame.width, frame.height};
    backgroundView_ = std::make_shared<pf::ImageView>(inside);
    scrollview_ = std::make_shared<pf::ScrollView>(inside);
    scrollview_->setBackgroundColor(pf::Color::clear());
    scrollview_->setScrollEnabled(true);
    scrollview_->setShowsVerticalScrollIndicator(false);
    scrollview_->setClipsToBounds(false);
    scrollview_->setAutoresizesSubviews(false);
    scrollview_->setBounces(false);
    addSubview(backgroundView_);
    addSubview(scrollview_);
    coverBtn_ = pf::Button::create();
    coverBtn_->setBackgroundColor(pf::Color::clear());
    // The cover is made once here, but it joins a view tree only after an opening animation ends.
    coverBtn_->addTarget(this, &TypeSelectView::hide, pf::ControlEventTouchDown);
    setBackgroundImage(imageWithNamed(QStringLiteral("type_select_bg.png")));
}

void TypeSelectView::setBackgroundImage(std::shared_ptr<pf::Image> image) {
    backgroundImage_ = std::move(image);
    backgroundView_->setImage(backgroundImage_);
}

void TypeSelectView::setTypeDelegate(TypeSelectViewDelegate* delegate) {
    typeDelegate_ = pf::Weak<TypeSelectViewDelegate>(delegate);
    reloadData();
}

std::shared_ptr<pf::Button> TypeSelectView::plainButton() const {
    auto button = pf::Button::create();
    button->titleLabel()->setFont(pf::Font::named(QStringLiteral("Arial"), 14));
    return button;
}

void TypeSelectView::reloadData() {
    buttons_.clear();
    TypeSelectViewDelegate* d = typeDelegate_.get();
    if (d) {
        // When the delegate returns no count, the previous `numberOfButtons_` is kept and reused.
        if (const auto count = d->numberOfButtonsInTypeSelectView(*this)) numberOfButtons_ = *count;
    }
    // Without a delegate, or with a count of 0, `buttons_` stays empty, no extra button is made,
    // and `reloadScrollView` only clears the scroll view.
    if (d && numberOfButtons_ > 0) {
        for (unsigned i = 0; i < numberOfButtons_; ++i) {
            std::shared_ptr<pf::Button> button = d->typeSelectViewButtonAtIndex(*this, i);
            if (!button) button = plainButton();
            // Only a null string, which is what the default returns, skips `setTitle`; an empty
            // non-null title is still set.
            if (const QString title = d->typeSelectViewTitleForButtonAtIndex(*this, i); !title.isNull()) button->setTitle(title);
            if (auto image = d->typeSelectViewImgForButtonAtIndex(*this, i)) button->setImage(image, pf::ControlStateNormal);
            button->addTarget(this, &TypeSelectView::didButtonClicked, pf::ControlEventTouchUpInside);
            buttons_.push_back(button);
        }
        if (extraBtnStatus_) {
            extraBtn_ = plainButton();
            extraBtn_->setTitle(QStringLiteral("全部"));
            extraBtn_->addTarget(this, &TypeSelectView::didExtraBtnClicked, pf::ControlEventTouchUpInside);
            // Putting the extra button first gives it tag 0 and gives the delegate's buttons tags
            // from 1; `didButtonClicked` subtracts the 1 again.
            buttons_.insert(buttons_.begin(), extraBtn_);
        }
    }
    reloadScrollView();
}

void TypeSelectView::reloadScrollView() {
    const auto old = scrollview_->subviews();
    for (const auto& sub : old) {
        // Only buttons and image views are removed, that is, the previous buttons and separators;
        // other subviews stay.
        if (dynamic_cast<pf::Button*>(sub.get()) || dynamic_cast<pf::ImageView*>(sub.get())) sub->removeFromSuperview();
    }
    const pf::Size area = scrollview_->bounds().size();
    // The content size is reset to the visible area first, so an early return below leaves nothing
    // to scroll.
    scrollview_->setContentSize(area);
    // A `column_` of 0 would divide by zero in the width below.
    if (buttons_.empty() || column_ == 0) return;
    const unsigned n = static_cast<unsigned>(buttons_.size());
    // Example: width 320, 4 columns, `borderx_` 7 gives (320 − 35) / 4 = 71.25, truncated to 71.
    const double w = std::trunc((area.width - (column_ + 1) * borderx_) / column_);
    for (unsigned i = 0; i < n; ++i) {
        pf::Button* button = buttons_[i].get();
        if (theme_ == 1) {
            // In the row theme, button i sits at x = i·w + (i+1)·borderx, y = bordery, 50 high,
            // and never wraps to a new row.
            button->setFrame({i * w + (i + 1) * borderx_, bordery_, w, kRowButtonHeight});
        } else {
            const unsigned row = i / column_, k = i % column_;
            // Example: 4 columns with w 71 and `borderx_` 7 put i = 5 in row 1, column 1, at x =
            // 71 + 14 = 85 and y = 54.
            button->setFrame({k * w + (k + 1) * borderx_, row * kGridRowHeight, w, kGridRowHeight});
        }
        // The tag is the position in `buttons_`, counting the extra button; `didButtonClicked`
        // reads it back.
        button->setTag(static_cast<int>(i));
        if (auto image = button->image()) {
            // The image in a 34-point area at the top centre, 5 points down; the title below it.
            const pf::Rect f = button->frame();
            const double imageLeft = (f.width - 34) / 2;
            // Example: a 71 × 54 button gets left and right insets of 18.5 and a bottom inset of
            // 15, leaving a 34 × 34 image area 5 points down.
            button->setImageEdgeInsets({5, imageLeft, f.height - 5 - 34, imageLeft});
            // The title starts 39 points down and is shifted left by the image's width.
            button->setTitleEdgeInsets({5 + 34, -image->size().width, 0, 0});
        }
        scrollview_->addSubview(buttons_[i]);
        auto separator = std::make_shared<pf::ImageView>(imageWithNamed(QStringLiteral("type_select_seprate.png")));
        const pf::Rect f = button->frame();
        // Each separator is centred on its button's right edge, halfway down the button.
        separator->setCenter({f.x + f.width, f.y + f.height / 2});
        scrollview_->addSubview(separator);
    }
    if (theme_ == 1) {
        // Example: 5 buttons 71 wide with `borderx_` 7 give 6·7 + 5·71 = 397, wider than 320, so
        // the row scrolls sideways.
        scrollview_->setContentSize({(n + 1) * borderx_ + n * w, area.height});
    } else {
        const unsigned rows = (n + column_ - 1) / column_;
        // `rows` is n / column_ rounded up: 5 buttons in 4 columns give 2 rows, 108 + 3·bordery
        // high.
        scrollview_->setContentSize({area.width, rows * kGridRowHeight + (rows + 1) * bordery_});
    }
}

pf::Button* TypeSelectView::buttonAtIndex(unsigned index) const {
    return index < buttons_.size() ? buttons_[index].get() : nullptr;
}

// The view's current frame height is used as the open height.
void TypeSelectView::showBelowView(pf::View* view) { showBelowView(view, frame().height); }

void TypeSelectView::showBelowView(pf::View* view, double height) {
    isShow_ = true;
    coverView_ = pf::Weak<pf::View>(view);
    // Both animation blocks capture a shared pointer to this view, which keeps it alive until they
    // run; `view` is captured as a raw pointer.
    auto self = std::static_pointer_cast<TypeSelectView>(shared());
    const double top = frame().y;
    pf::View::animate(0.5, [self, view, top, height] {
        pf::Rect f = self->frame();
        f.height = height;
        self->setFrame(f);
        if (view) {
            const pf::Rect v = view->frame();
            // The covered view's top edge moves to this view's top plus the open height, right
            // under the opened view.
            view->setCenter({view->center().x, top + height + v.height / 2});
        }
    }, [self, height](bool) {
        pf::View* covered = self->coverView_.get();
        // The cover is inserted only if the covered view still exists and has a superview when the
        // animation ends. It takes that view's frame and sits directly above it, so touches there
        // reach `hide`.
        if (covered && covered->superview()) {
            self->coverBtn_->setFrame(covered->frame());
            covered->superview()->insertSubviewAbove(self->coverBtn_, covered);
        }
        self->lastHeight_ = height;
    });
}

void TypeSelectView::hide() {
    if (!isShow_) return;
    // The delegate hears of the hide before the cover is removed and the animation starts.
    if (TypeSelectViewDelegate* d = typeDelegate_.get()) d->typeSelectViewDidHide(*this);
    coverBtn_->removeFromSuperview();
    auto self = std::static_pointer_cast<TypeSelectView>(shared());
    pf::View* view = coverView_.get();
    const double top = frame().y;
    pf::View::animate(0.5, [self, view, top] {
        pf::Rect f = self->frame();
        f.height = 0;
        self->setFrame(f);
        // With the height back at 0, the covered view's top returns to this view's top.
        if (view) view->setCenter({view->center().x, top + view->frame().height / 2});
    }, [self](bool) {
        // `isShow_` is cleared only when the closing animation ends.
        self->isShow_ = false;
        self->lastHeight_ = 0;
    });
}

void TypeSelectView::removeExtraBtn() {
    // The extra button leaves the screen but stays in `buttons_`, so the tags and indexes do not
    // shift.
    if (extraBtn_) extraBtn_->removeFromSuperview();
}

void TypeSelectView::didButtonClicked(pf::Button* button) {
    if (!button) return;
    // Example: with the extra button on, tag 3 reaches the delegate as index 2; tag 0 gives −1 and
    // is dropped.
    const int index = button->tag() - (extraBtnStatus_ ? 1 : 0);
    if (index < 0) return;
    if (TypeSelectViewDelegate* d = typeDelegate_.get()) d->typeSelectViewDidClickButtonAtIndex(*this, static_cast<unsigned>(index));
}

void TypeSelectView::didExtraBtnClicked() {
    if (TypeSelectViewDelegate* d = typeDelegate_.get()) d->typeSelectViewdidExtraButtonClicked(*this);
}
