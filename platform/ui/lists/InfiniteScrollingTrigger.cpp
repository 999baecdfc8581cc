/*
 * Puts a spinner strip below a scroll view's content and registers it as both subview and
 * observer, reserving height points of bottom content inset. The scroll callbacks decide when the
 * handler runs. A drag past the end only arms triggered_, and the handler fires when that drag
 * ends, or at once when the scroll past the end comes without a drag. Once fired, loading_ blocks
 * any further firing until stopAnimating clears it.
 */
#include "platform/ui/lists/InfiniteScrollingTrigger.h"

#include <algorithm>

namespace pf {

InfiniteScrollingTrigger::InfiniteScrollingTrigger() : View(Rect{0, 0, 320, height}) {
    setOpaque(false);
    spinner_ = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::Gray);
    addSubview(spinner_);
}

std::shared_ptr<InfiniteScrollingTrigger> InfiniteScrollingTrigger::attach(ScrollView* scrollView,
                                                                           std::function<void()> handler) {
    // The constructor is private, so the shared pointer is built with new rather than make_shared.
    std::shared_ptr<InfiniteScrollingTrigger> t(new InfiniteScrollingTrigger());
    t->handler_ = std::move(handler);
    // A null scroll view gives back an unattached trigger with only its handler set.
    if (!scrollView) return t;
    t->scrollView_ = Weak<ScrollView>(scrollView);
    scrollView->setAlwaysBounceVertical(true);
    scrollView->addObserver(t.get());
    scrollView->addSubview(t);
    EdgeInsets in = scrollView->contentInset();
    // The extra bottom inset lets the scroll view rest with the spinner showing below the content.
    in.bottom += height;
    scrollView->setContentInset(in);
    // Placed once now; later content size changes move it again through the same callback.
    t->observedScrollViewContentSizeChanged(*scrollView);
    return t;
}

InfiniteScrollingTrigger* InfiniteScrollingTrigger::triggerOf(ScrollView* scrollView) {
    if (!scrollView) return nullptr;
    for (auto& v : scrollView->subviews()) {
        if (auto* t = dynamic_cast<InfiniteScrollingTrigger*>(v.get())) return t;
    }
    return nullptr;
}

void InfiniteScrollingTrigger::setShowsInfiniteScrolling(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    setHidden(!on);
    if (ScrollView* s = scrollView_.get()) {
        EdgeInsets in = s->contentInset();
        // Adds or takes back the same height that attach added, so switching off and on again
        // leaves the inset as it was.
        in.bottom += on ? height : -height;
        s->setContentInset(in);
    }
}

void InfiniteScrollingTrigger::startAnimating() {
    loading_ = true;
    spinner_->startAnimating();
}

void InfiniteScrollingTrigger::stopAnimating() {
    loading_ = false;
    triggered_ = false;
    spinner_->stopAnimating();
}

bool InfiniteScrollingTrigger::pastEnd() const {
    ScrollView* s = scrollView_.get();
    if (!s) return false;
    // Content shorter than the view ends at its top: it is past its end once pulled up.
    const double threshold = std::max(s->contentSize().height - s->bounds().height, s->minimumContentOffset().y);
    return s->contentOffset().y > threshold && s->contentSize().height > 0;
}

void InfiniteScrollingTrigger::fire() {
    triggered_ = false;
    startAnimating();
    if (handler_) handler_();
}

void InfiniteScrollingTrigger::observedScrollViewDidScroll(ScrollView& s) {
    // While loading, or when switched off, scrolling neither arms nor fires.
    if (!enabled_ || loading_) return;
    if (!pastEnd()) {
        triggered_ = false;
        return;
    }
    // While the finger is down the trigger is only armed; observedScrollViewDidEndDragging fires
    // it.
    if (s.isDragging()) triggered_ = true;
    else fire();
}

void InfiniteScrollingTrigger::observedScrollViewDidEndDragging(ScrollView&) {
    if (enabled_ && !loading_ && (triggered_ || pastEnd())) fire();
}

void InfiniteScrollingTrigger::observedScrollViewContentSizeChanged(ScrollView& s) {
    // Keeps the strip just below the content at the scroll view's full width.
    setFrame({0, s.contentSize().height, s.bounds().width, height});
}

void InfiniteScrollingTrigger::layoutSubviews() {
    const Size sz = spinner_->frame().size();
    spinner_->setFrame({(bounds().width - sz.width) / 2, (height - sz.height) / 2, sz.width, sz.height});
}

}  // namespace pf
