#pragma once
// The picture strip of the detail screens: pictures from whole addresses, one page each, with page
// dots. The strip is exactly as wide as its pictures (it does not wrap for the user) and shows
// them with three image views whose roles (last, current, next) rotate as the user pages; each
// step reloads only the view that came into a neighbour role. A tap reports the picture counted
// from 0. It pages only when swiped, unless `autoStart` runs its seven-second advance.

#include "platform/foundation/Clock.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/foundation/Weak.h"

#include <QStringList>

#include <memory>

class ImageScrollView;

class ImageScrollViewDelegate : public virtual pf::Trackable {
public:
    virtual ~ImageScrollViewDelegate() = default;
    // `index` counts from 0.
    virtual void imageScrollViewDidImageClickedAtIndex(ImageScrollView& view, unsigned index) {}
};

class ImageScrollView : public pf::View, public pf::ScrollViewDelegate {
public:
    static constexpr double autoChangeInterval = 7.0;

    // An empty strip.
    explicit ImageScrollView(const pf::Rect& frame);
    // The strip showing `defaultPage` (the last picture when the page lies past the end).
    ImageScrollView(const pf::Rect& frame, const QStringList& imageURLs, unsigned defaultPage = 0);

    ImageScrollViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ImageScrollViewDelegate* delegate) { delegate_ = pf::Weak<ImageScrollViewDelegate>(delegate); }

    const QStringList& imgURLs() const { return imgURLs_; }
    unsigned totalPage() const { return totalPage_; }
    unsigned currentPage() const { return currentPage_; }
    unsigned lastPage() const { return lastPage_; }
    unsigned nextPage() const { return nextPage_; }
    pf::ScrollView* scrollview() const { return scrollview_.get(); }
    pf::PageControl* pageControl() const { return pageControl_.get(); }
    pf::ImageView* firstView() const { return firstView_.get(); }
    pf::ImageView* secondView() const { return secondView_.get(); }
    pf::ImageView* thirdView() const { return thirdView_.get(); }
    pf::ImageView* lastView() const { return lastView_; }
    pf::ImageView* currentView() const { return currentView_; }
    pf::ImageView* nextView() const { return nextView_; }
    bool isDragging() const { return isDragging_; }

    // Paging by code; the strip calls them itself while the user scrolls. `showImageAtPage` also
    // brings the page into view.
    void showImageAtPage(unsigned page);
    void showNextPage();
    void showLastPage();

    // The seven-second advance; it does not start with fewer than two pictures.
    void autoStart();
    void autoStop();
    void autoChangePage();

    void didImageTaped(pf::GestureRecognizer* recognizer);

    void scrollViewDidScroll(pf::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(pf::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(pf::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(pf::ScrollView& scrollView) override;

private:
    void turn(pf::ImageView*& behind, unsigned& behindPage, pf::ImageView*& ahead, unsigned& aheadPage, unsigned step);
    void reload(pf::ImageView* view, unsigned page);

    QStringList imgURLs_;
    unsigned totalPage_ = 0;
    unsigned currentPage_ = 0;
    unsigned lastPage_ = 0;
    unsigned nextPage_ = 0;
    std::shared_ptr<pf::ScrollView> scrollview_;
    std::shared_ptr<pf::PageControl> pageControl_;
    std::shared_ptr<pf::ImageView> firstView_, secondView_, thirdView_;
    pf::ImageView* lastView_ = nullptr;
    pf::ImageView* currentView_ = nullptr;
    pf::ImageView* nextView_ = nullptr;
    bool isDragging_ = false;
    pf::Timer timer_;
    pf::Weak<ImageScrollViewDelegate> delegate_;
};
