#pragma once
// PhotoBrowser: the full-screen photo browser. It shows photos given by address side by side, one
// a page: swipe between them, pinch or double-tap to zoom (a double tap at the smallest zoom zooms
// in about the tapped point, another one back out), a spinner on each photo until it has loaded
// ("图片加载失败" when it cannot), and the neighbours of the photo on show loaded ahead into the
// image cache. The top bar has "完成" (dismisses the browser) and "n / total"; the bottom bar's
// "保存" writes the photo on show to the photo album and then says "已存入相册" once the file is
// written, or "保存失败".
//
// Present it modally. Everything runs on the main run loop; photos come through the remote image
// loader, so screenshots wait for them. Only the pages on screen exist; the others wait for reuse.

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace pf {

class PhotoBrowser;
class TapGestureRecognizer;

class PhotoBrowserDelegate : public virtual Trackable {
public:
    virtual void photoBrowserDidShowPhotoAtIndex(PhotoBrowser& browser, int index) {}
    // "完成" was tapped; the browser dismisses itself.
    virtual void photoBrowserDidFinish(PhotoBrowser& browser) {}
};

// One page: a photo that zooms, fitted into the page at the smallest zoom and kept centred.
class PhotoPage : public ScrollView, public ScrollViewDelegate {
public:
    static constexpr double maximumZoom = 3.0;

    explicit PhotoPage(const Rect& frame);
    ~PhotoPage() override;

    int index() const { return index_; }
    QString url() const { return url_; }
    // Shows the photo: at once from the memory cache, else with the spinner until it has loaded.
    void showPhoto(int index, const QString& url);
    bool isLoading() const { return loading_; }
    bool hasFailed() const { return failed_; }
    std::shared_ptr<Image> image() const { return imageView_->image(); }
    ImageView* imageView() const { return imageView_.get(); }
    ActivityIndicatorView* spinner() const { return spinner_.get(); }
    Label* failureLabel() const { return failureLabel_.get(); }

    View* viewForZoomingInScrollView(ScrollView&) override { return imageView_.get(); }
    void scrollViewDidZoom(ScrollView&) override { setNeedsLayout(); }
    void layoutSubviews() override;

private:
    void setPhoto(std::shared_ptr<Image> image);
    void fit();
    void doubleTapped(TapGestureRecognizer* tap);

    int index_ = -1;
    QString url_;
    uint64_t load_ = 0;  // the newest load; older answers are dropped
    bool loading_ = false;
    bool failed_ = false;
    Size fittedFor_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
    std::shared_ptr<Label> failureLabel_;
};

class PhotoBrowser : public ViewController, public ScrollViewDelegate {
public:
    static constexpr double pageGap = 20;  // points between neighbouring photos
    static constexpr double toastSeconds = 1.5;
    static constexpr const char* savedText = "已存入相册";
    static constexpr const char* saveFailedText = "保存失败";

    explicit PhotoBrowser(QStringList photoUrls);
    ~PhotoBrowser() override;

    const QStringList& photoUrls() const { return urls_; }
    int numberOfPhotos() const { return static_cast<int>(urls_.size()); }
    int currentIndex() const { return current_; }
    // The photo to show (kept within the photos), before or after the browser appears.
    void setCurrentPhotoIndex(int index);
    PhotoBrowserDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(PhotoBrowserDelegate* delegate) { delegate_ = Weak<PhotoBrowserDelegate>(delegate); }

    // Saves the photo on show to the photo album; tells the result once the album has answered.
    void savePhoto();
    // "完成": tells the delegate and dismisses the browser.
    void done();

    // The page that shows a photo, while it is on screen.
    PhotoPage* pageForIndex(int index) const;
    ScrollView* pagingScrollView() const { return pager_.get(); }
    Label* titleLabel() const { return title_.get(); }
    Button* doneButton() const { return doneButton_.get(); }
    Button* saveButton() const { return saveButton_.get(); }

    void loadView() override;
    void viewDidLayoutSubviews() override;
    bool prefersStatusBarHidden() const override { return true; }
    void scrollViewDidScroll(ScrollView& scrollView) override;

private:
    double pageWidth() const;
    Rect frameForPage(int index) const;
    void tilePages();
    void showIndex(int index);
    void toast(const QString& text);

    QStringList urls_;
    int current_ = 0;
    int announced_ = -1;  // the photo last announced (title, neighbours, delegate)
    bool saving_ = false;
    Weak<PhotoBrowserDelegate> delegate_;
    std::shared_ptr<ScrollView> pager_;
    std::vector<std::shared_ptr<PhotoPage>> visible_;
    std::vector<std::shared_ptr<PhotoPage>> recycled_;
    std::shared_ptr<View> topBar_, bottomBar_;
    std::shared_ptr<Label> title_;
    std::shared_ptr<Button> doneButton_, saveButton_;
};

}  // namespace pf
