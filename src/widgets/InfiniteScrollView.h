#pragma once
// The looping slideshow of the home page: one picture per slide, loaded from whole image
// addresses, with page dots. The slides sit in n + 2 slots 320 points wide: a copy of the last
// slide, the slides, a copy of the first; a swipe that comes to rest on a copy jumps to the slide
// it copies, so the show wraps around both ways. A tap reports the slide counted from 1. It never
// advances by itself.

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/foundation/Weak.h"
#include "src/widgets/PageStrip.h"

#include <QStringList>

#include <memory>
#include <vector>

class InfiniteScrollView;

class InfiniteScrollViewDelegate : public virtual pf::Trackable {
public:
    virtual ~InfiniteScrollViewDelegate() = default;
    // `index` counts from 1.
    virtual void imageScrollViewDidImageClickedAtIndex(InfiniteScrollView& view, unsigned index) {}
};

class InfiniteScrollView : public pf::View, public pf::ScrollViewDelegate {
public:
    // Width of every slot, whatever the frame's width.
    static constexpr double slotWidth = loopSlotWidth;

    // Builds the slideshow showing the first slide.
    InfiniteScrollView(const pf::Rect& frame, const QStringList& imageData);

    InfiniteScrollViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(InfiniteScrollViewDelegate* delegate) {
        delegate_ = pf::Weak<InfiniteScrollViewDelegate>(delegate);
    }
    double time() const { return time_; }
    void setTime(double time) { time_ = time; }

    const QStringList& imageArrays() const { return imageArrays_; }
    pf::ScrollView* scrollView() const { return scrollView_.get(); }
    pf::PageControl* pageControl() const { return pageControl_.get(); }
    // The n + 2 slots, left to right.
    const std::vector<std::shared_ptr<pf::ImageView>>& slotViews() const { return slots_; }

    // The tap on a slide.
    void showPicInfo(pf::GestureRecognizer* recognizer);
    // One step forward with animation (nothing schedules it).
    void changePicture();

    void scrollViewDidEndDragging(pf::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(pf::ScrollView& scrollView) override;

private:
    void settle();

    std::shared_ptr<pf::ScrollView> scrollView_;
    std::shared_ptr<pf::PageControl> pageControl_;
    std::vector<std::shared_ptr<pf::ImageView>> slots_;
    QStringList imageArrays_;
    pf::Weak<InfiniteScrollViewDelegate> delegate_;
    double time_ = 0;
};
