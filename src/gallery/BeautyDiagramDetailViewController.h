#pragma once
// A single gallery picture with save and share (layout "BeautyDiagramDetailViewController"): the
// picture across the screen's width at its own proportions, and a tool bar with back, save to the
// photo album and share. Share offers "分享到QQ" (QZone) and "分享到新浪微博" in an action sheet and
// reports the result for two seconds ("分享成功", "分享失败").
//
// No screen of the app opens it; the scene "BeautyDiagramDetailViewController" of storyboard
// "Main" makes one for the configured picture. Set the picture (`img`) and its name and size
// (`imageinfo`) before the screen loads. Saving reports success only once the album holds the
// file ("存储照片成功"), else "存储照片失败".

#include "platform/share/ShareKit.h"
#include "platform/ui/ImageView.h"
#include "platform/foundation/Weak.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/overlays/ActionSheet.h"

#include <QString>

#include <memory>

class BeautyDiagramDetailViewController : public pf::ViewController, public pf::ActionSheetDelegate {
public:
    static constexpr const char* layoutName = "BeautyDiagramDetailViewController";
    static constexpr double toolBarHeight = 44;
    static constexpr double tabBarHeight = 49;  // the app's tab bar, left in place below
    static constexpr double shareResultSeconds = 2;
    static void registerLayout();

    // The picture's name and size in points, as the gallery keeps them for a picture.
    struct PictureInfo {
        QString desc;
        double width = 0;
        double height = 0;
    };

    BeautyDiagramDetailViewController();
    // The screen of the scene: the picture at the configured address ("Gallery Detail Picture")
    // with its configured name ("Gallery Detail Name"), shown once it has loaded.
    static std::shared_ptr<BeautyDiagramDetailViewController> makeScene();
    ~BeautyDiagramDetailViewController() override;

    const PictureInfo& imageinfo() const { return imageinfo_; }
    void setImageinfo(const PictureInfo& info) { imageinfo_ = info; }
    std::shared_ptr<pf::Image> img() const { return img_; }
    // Once the screen has loaded, the picture on show follows.
    void setImg(std::shared_ptr<pf::Image> image);

    // Outlets of the layout.
    pf::ImageView* imageV() const { return imageV_.get(); }
    pf::View* toolView() const { return toolView_.get(); }
    pf::Button* backButton() const { return backButton_.get(); }
    pf::Button* saveButton() const { return saveButton_.get(); }
    pf::Button* shareButton() const { return shareButton_.get(); }

    void back();
    void saveToAlbum();
    void share();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void actionSheetClickedButtonAtIndex(pf::ActionSheet& sheet, int index) override;

private:
    static std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner);
    void showPicture();
    void shareTo(pf::ShareType type);
    void showShareResult(pf::ResponseState state);

    PictureInfo imageinfo_;
    std::shared_ptr<pf::Image> img_;
    bool saving_ = false;
    pf::Weak<pf::ImageView> imageV_;
    pf::Weak<pf::View> toolView_;
    pf::Weak<pf::Button> backButton_, saveButton_, shareButton_;
};
