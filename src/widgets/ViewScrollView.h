#pragma once
// A looping pager of blank white pages with page dots, laid out like the home slideshow
// (InfiniteScrollView): n + 2 slots 320 points wide, a copy of the last page first and a copy of
// the first page last. Its owner lays its own subviews over it. When a swipe comes to rest it
// tells the delegate the slot it landed on: 1 to n for a page, 0 for the leading copy (the last
// page then shows), n + 1 for the trailing copy (the first page then shows).

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/foundation/Weak.h"
#include "src/widgets/PageStrip.h"

#include <memory>
#include <vector>

class ViewScrollView;

class ViewScrollViewDelegate : public virtual pf::Trackable {
public:
    virtual ~ViewScrollViewDelegate() = default;
    virtual void imageScrollViewDidImageClickedAtIndex(ViewScrollView& view, unsigned index) {}
    virtual void imageScrollViewDidEndScrollingAnimation(ViewScrollView& view, int page) {}
};

class ViewScrollView : public pf::View, public pf::ScrollViewDelegate {
public:
    static constexpr double slotWidth = loopSlotWidth;

    // Builds the pager showing page 1; a negative count counts as none.
    ViewScrollView(const pf::Rect& frame, int pageNum);

    ViewScrollViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ViewScrollViewDelegate* delegate) { delegate_ = pf::Weak<ViewScrollViewDelegate>(delegate); }
    double time() const { return time_; }
    void setTime(double time) { time_ = time; }

    int pageNum() const { return pageNum_; }
    pf::ScrollView* scrollView() const { return scrollView_.get(); }
    pf::PageControl* pageControl() const { return pageControl_.get(); }
    // The n + 2 slots, left to right.
    const std::vector<std::shared_ptr<pf::View>>& slotViews() const { return slots_; }

    // Reports the lit dot counted from 1 (no recogniser calls it).
    void showPicInfo(pf::GestureRecognizer* recognizer);

    void scrollViewDidEndDragging(pf::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(pf::ScrollView& scrollView) override;

private:
    void settle();

    std::shared_ptr<pf::ScrollView> scrollView_;
    std::shared_ptr<pf::PageControl> pageControl_;
    std::vector<std::shared_ptr<pf::View>> slots_;
    int pageNum_ = 0;
    pf::Weak<ViewScrollViewDelegate> delegate_;
    double time_ = 0;
};
