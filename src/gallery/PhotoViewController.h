#pragma once
// The full-screen photo viewer of the gallery, presented modally over it (layout
// "PhotoViewController"). The pictures lie side by side in a horizontally paged view 20 pt apart,
// each page a zoomable `PhotoImageScrollView`; only the pages on screen exist, the others wait in
// a pool for reuse. The title bar shows the name of the picture on screen; the tool bar has back,
// save (to the photo album) and share (the sharing kit's share sheet). A single tap shows or hides
// both bars (they start hidden, above and below the screen); a double tap zooms.
//
// The picture on screen is the one under the paged view's offset (rounded to the nearest page):
// the title, save and share always act on it. Its name is shown once its picture has loaded.
// Saving reports success only once the album holds the file ("存储照片成功"), else "存储照片失败".
// Pictures are read and decoded on the background queue, for the pages as for save and share, so
// the main run loop never waits for a decode.
//
// Open it with the pictures (local file paths, or addresses beginning "http://"), an optional
// delegate (kept weakly; the viewer does not call it) and the index to show first; give it the
// names with `setPicTitleArray` (one per picture) and present it modally.

#include "platform/foundation/Value.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/foundation/Weak.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "src/gallery/PhotoImageScrollView.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class PhotoViewController : public pf::ViewController,
                            public pf::ScrollViewDelegate,
                            public PhotoImageScrollViewDelegate {
public:
    static constexpr const char* layoutName = "PhotoViewController";
    static constexpr double pageGap = 20;        // points between neighbouring pictures
    static constexpr double barsDuration = 0.3;  // showing or hiding the bars
    static constexpr double titleBarHeight = 64;
    static constexpr double toolBarHeight = 44;
    static constexpr double shareResultSeconds = 2;
    static void registerLayout();

    // initWithImgUrls:delegate:pageIndex:
    PhotoViewController(const QStringList& imgUrls, pf::Trackable* delegate, int pageIndex);
    ~PhotoViewController() override;

    const QStringList& imageArray() const { return imageArray_; }
    void setImageArray(const QStringList& images) { imageArray_ = images; }
    const QStringList& picTitleArray() const { return picTitleArray_; }
    void setPicTitleArray(const QStringList& titles) { picTitleArray_ = titles; }
    const pf::Array& regionalArray() const { return regionalArray_; }
    void setRegionalArray(const pf::Array& tags) { regionalArray_ = tags; }
    const pf::Array& introArray() const { return introArray_; }
    void setIntroArray(const pf::Array& intros) { introArray_ = intros; }
    pf::Trackable* delegate() const { return delegate_.get(); }
    void setDelegate(pf::Trackable* delegate) { delegate_ = pf::Weak<pf::Trackable>(delegate); }
    int showType() const { return showType_; }
    void setShowType(int type) { showType_ = type; }
    int pageIndex() const { return pageIndex_; }
    // The picture on screen.
    int currentPag() const { return currentPag_; }
    bool isHorizontal() const { return isHorizontal_ != 0; }

    pf::ScrollView* pageScrollView() const { return pageScrollView_.get(); }
    const std::vector<std::shared_ptr<PhotoImageScrollView>>& visiblePages() const { return visiblePages_; }
    const std::vector<std::shared_ptr<PhotoImageScrollView>>& recycledPages() const { return recycledPages_; }
    // The page on screen that shows the picture, or null.
    PhotoImageScrollView* pageForIndex(int index) const;

    // Outlets of the layout.
    pf::View* titleView() const { return titleView_.get(); }
    pf::View* toolView() const { return toolView_.get(); }
    pf::Label* tagName() const { return tagName_.get(); }
    pf::Button* backButton() const { return backButton_.get(); }
    pf::Button* saveButton() const { return saveButton_.get(); }
    pf::Button* shareButton() const { return shareButton_.get(); }
    pf::Button* titleBackButton() const { return titleBackButton_.get(); }

    // Pages.
    void titlPages();
    void configurePage(PhotoImageScrollView& page, int index);
    std::shared_ptr<PhotoImageScrollView> dequeueRecycledPage();
    bool isDisplayingPageForIndex(int index) const;

    // Geometry.
    pf::Rect frameForPageScrollView() const;
    pf::Size contentSizeForScrollView() const;
    pf::Rect frameForPageAtIndex(int index) const;
    pf::Rect frameForPageScrollViewAtIndex(int index) const;

    // The picture and the name at an index; empty text beyond the lists.
    QString imagePathIndex(int index) const;
    QString getImageTitle(int index) const;

    // Bars and actions.
    void changeTitleViewAndToolStatus();
    void goBack();
    void backBtnChlick();
    void savePic();
    void sharePic();

    // Rotation (only when the window allows another orientation than portrait).
    void willRotateToInterfaceOrientation(pf::InterfaceOrientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientation(pf::InterfaceOrientation orientation, double duration) override;

    void viewDidLoad() override;
    unsigned supportedInterfaceOrientations() const override { return pf::OrientationMaskAll; }
    bool prefersStatusBarHidden() const override { return true; }

    void scrollViewDidScroll(pf::ScrollView& scrollView) override;
    void PhotoImageScrollViewDidClicked(PhotoImageScrollView& page) override;
    void PhotoImageScrollViewDidLoadImage(PhotoImageScrollView& page) override;

private:
    static std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner);
    // The index under the paged view's offset, within the pictures.
    int indexFromOffset() const;
    void updateTitle();
    // Hands the picture at an index to `use` on the main run loop while the viewer lives: a file
    // decoded on the background queue, or the loaded image of an address (null when there is none).
    void withImageAtIndex(int index, std::function<void(PhotoViewController&, std::shared_ptr<pf::Image>)> use);
    void share(int index, const std::shared_ptr<pf::Image>& image);
    void showShareResult(bool succeeded);

    QStringList imageArray_;
    QStringList picTitleArray_;
    pf::Array regionalArray_;
    pf::Array introArray_;
    pf::Weak<pf::Trackable> delegate_;
    int showType_ = 0;
    int pageIndex_ = 0;
    int currentPag_ = 0;
    int isHorizontal_ = 0;
    int firstVisiblePageIndexBeforeRotation_ = 0;
    double percentScrolledIntoFirstVisiblePage_ = 0;
    bool saving_ = false;

    std::shared_ptr<pf::ScrollView> pageScrollView_;
    std::vector<std::shared_ptr<PhotoImageScrollView>> visiblePages_;
    std::vector<std::shared_ptr<PhotoImageScrollView>> recycledPages_;
    pf::Weak<pf::View> titleView_;
    pf::Weak<pf::View> toolView_;
    pf::Weak<pf::Label> tagName_;
    pf::Weak<pf::Button> backButton_, saveButton_, shareButton_, titleBackButton_;
};
