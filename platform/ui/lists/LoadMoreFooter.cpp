/*
 * Attaches a load-more footer to a scroll view as subview and observer, at most one per scroll
 * view, and reserves height points of bottom inset. setInsetShown tracks insetShown_ so the inset
 * is added and taken back exactly once across attach, setHidden and remove. beginRefreshing
 * switches the label and spinner at once but runs the action later through deliverLater, and only
 * once the footer has a window. remove gives the scroll view back its own bounce setting.
 */
#include "platform/ui/lists/LoadMoreFooter.h"

#include "platform/foundation/Delivery.h"

namespace pf {

LoadMoreFooter::LoadMoreFooter() : View(Rect{0, 0, 320, height}) {
    setOpaque(false);
    label_ = std::make_shared<Label>();
    label_->setFont(Font::systemFont(13));
    label_->setTextColor(Color::white(0.4));
    label_->setTextAlignment(TextAlignment::Center);
    label_->setText(idleText_);
    addSubview(label_);
    spinner_ = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::Gray);
    addSubview(spinner_);
}

LoadMoreFooter::~LoadMoreFooter() = default;

std::shared_ptr<LoadMoreFooter> LoadMoreFooter::attach(ScrollView* scrollView, std::function<void()> action) {
    // The constructor is private, so the shared pointer is built with new rather than make_shared.
    std::shared_ptr<LoadMoreFooter> footer(new LoadMoreFooter());
    footer->action_ = std::move(action);
    if (!scrollView) return footer;
    // An older footer is detached first, which restores its inset and bounce, so this one records
    // the scroll view's own bounce setting.
    if (LoadMoreFooter* old = footerOf(scrollView)) old->remove();
    footer->scrollView_ = Weak<ScrollView>(scrollView);
    footer->scrollViewBounced_ = scrollView->alwaysBounceVertical();
    scrollView->setAlwaysBounceVertical(true);
    scrollView->addObserver(footer.get());
    scrollView->addSubview(footer);
    footer->setInsetShown(true);
    footer->place();
    return footer;
}

LoadMoreFooter* LoadMoreFooter::footerOf(ScrollView* scrollView) {
    if (!scrollView) return nullptr;
    for (auto& v : scrollView->subviews()) {
        if (auto* f = dynamic_cast<LoadMoreFooter*>(v.get())) return f;
    }
    return nullptr;
}

void LoadMoreFooter::remove() {
    ScrollView* s = scrollView_.get();
    if (!s) return;
    // A strong reference keeps this object alive while removeFromSuperview drops the scroll view's
    // reference to it.
    auto keep = weak_from_this().lock();
    setInsetShown(false);
    s->setAlwaysBounceVertical(scrollViewBounced_);
    s->removeObserver(this);
    removeFromSuperview();
    scrollView_.reset();
}

void LoadMoreFooter::setInsetShown(bool shown) {
    ScrollView* s = scrollView_.get();
    // The insetShown_ guard makes repeated calls harmless, so the inset never grows by two
    // heights.
    if (!s || insetShown_ == shown) return;
    insetShown_ = shown;
    EdgeInsets in = s->contentInset();
    in.bottom += shown ? height : -height;
    s->setContentInset(in);
}

void LoadMoreFooter::setHidden(bool hidden) {
    View::setHidden(hidden);
    // Hiding also gives back the inset, so a hidden footer takes no room.
    setInsetShown(!hidden);
}

void LoadMoreFooter::setRefreshingText(const QString& text) {
    refreshingText_ = text;
    if (refreshing_) label_->setText(text);
}

void LoadMoreFooter::setIdleText(const QString& text) {
    idleText_ = text;
    if (!refreshing_) label_->setText(text);
}

void LoadMoreFooter::place() {
    ScrollView* s = scrollView_.get();
    if (!s) return;
    setFrame({0, s->contentSize().height, s->bounds().width, height});
}

void LoadMoreFooter::layoutSubviews() {
    const Rect b = bounds();
    label_->setFrame({0, 0, b.width, b.height});
    const double textWidth = label_->sizeThatFits({0, 0}).width;
    const Size s = spinner_->frame().size();
    // The spinner sits 8 points left of the centred text. Example: width 320, text 100 and spinner
    // 20 give x = 110 - 20 - 8 = 82.
    spinner_->setFrame({(b.width - textWidth) / 2 - s.width - 8, (b.height - s.height) / 2, s.width, s.height});
}

void LoadMoreFooter::beginRefreshing() {
    if (refreshing_) return;
    refreshing_ = true;
    label_->setText(refreshingText_);
    spinner_->startAnimating();
    setNeedsLayout();
    // Off screen, the action waits in pending_ until didMoveToWindow sees a window.
    if (window()) start();
    else pending_ = true;
}

void LoadMoreFooter::start() {
    pending_ = false;
    // The action runs later and only if still refreshing, so an endRefreshing before then means it
    // never runs.
    deliverLater(this, [](LoadMoreFooter& f) {
        if (f.refreshing_ && f.action_) f.action_();
    });
}

void LoadMoreFooter::endRefreshing() {
    refreshing_ = false;
    // Clearing pending_ stops a later move to a window from starting the action.
    pending_ = false;
    label_->setText(idleText_);
    spinner_->stopAnimating();
    setNeedsLayout();
}

void LoadMoreFooter::didMoveToWindow() {
    if (pending_ && window()) start();
}

bool LoadMoreFooter::reachedEnd() const {
    ScrollView* s = scrollView_.get();
    if (!s || isHidden()) return false;
    const double offset = s->contentOffset().y;
    // Example: content 1156 in a 600-point view at offset 600 gives a bottom of 1200, which is at
    // least 1156 + 44 - 1, so the whole footer is in view, with one point of slack.
    const double visibleBottom = offset + s->bounds().height;
    // Wholly in view, and pulled up: under a short (or empty) page the footer is in view at rest.
    return visibleBottom >= s->contentSize().height + height - 1 && offset > s->minimumContentOffset().y;
}

void LoadMoreFooter::observedScrollViewDidScroll(ScrollView& s) {
    // A scroll that is neither a drag nor a deceleration does not start refreshing.
    if (!refreshing_ && (s.isDragging() || s.isDecelerating()) && reachedEnd()) beginRefreshing();
}

void LoadMoreFooter::observedScrollViewDidEndDragging(ScrollView&) {
    // Checked again when the finger lifts, whatever the last scroll event saw.
    if (!refreshing_ && reachedEnd()) beginRefreshing();
}

// Keeps the footer just below the content.
void LoadMoreFooter::observedScrollViewContentSizeChanged(ScrollView&) { place(); }

}  // namespace pf
