#pragma once
// InfiniteScrollingTrigger: calls its handler when the user scrolls a scroll view past the end of
// its content, and shows a spinner below the content until `stopAnimating`. Like a load-more
// footer it makes its scroll view always bounce vertically, so content shorter than the view is
// pulled past its end too. Switched off (`setShowsInfiniteScrolling(false)`) it takes no room and
// never fires.

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <memory>

namespace pf {

class InfiniteScrollingTrigger : public View, public ScrollViewObserver {
public:
    static constexpr double height = 60.0;

    static std::shared_ptr<InfiniteScrollingTrigger> attach(ScrollView* scrollView, std::function<void()> handler);
    static InfiniteScrollingTrigger* triggerOf(ScrollView* scrollView);

    bool showsInfiniteScrolling() const { return enabled_; }
    void setShowsInfiniteScrolling(bool on);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return loading_; }

    void observedScrollViewDidScroll(ScrollView& scrollView) override;
    void observedScrollViewDidEndDragging(ScrollView& scrollView) override;
    void observedScrollViewContentSizeChanged(ScrollView& scrollView) override;
    void layoutSubviews() override;

private:
    InfiniteScrollingTrigger();
    bool pastEnd() const;
    void fire();

    Weak<ScrollView> scrollView_;
    std::function<void()> handler_;
    bool enabled_ = true;
    bool loading_ = false;
    bool triggered_ = false;
    std::shared_ptr<ActivityIndicatorView> spinner_;
};

}  // namespace pf
