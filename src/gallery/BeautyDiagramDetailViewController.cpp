/*
 * Builds the single-picture screen in code and wires its buttons. `buildLayout` creates the image
 * view and the tool bar for its owner and stores weak outlets on it. `makeScene` fills imageinfo_
 * with the configured name and loads the picture, which arrives through `setImg`. `showPicture`
 * sizes the image view from imageinfo_ or from the image's own size, and save and share report
 * back through delivered callbacks.
 */
#include "src/gallery/BeautyDiagramDetailViewController.h"

#include "platform/net/RemoteImageLoader.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/config/SysConfig.h"
#include "src/gallery/GalleryAlbum.h"

void BeautyDiagramDetailViewController::registerLayout() {
    // The registration is global under the layout name; the constructor calls this only when no
    // layout of that name exists yet, so building many screens registers once.
    pf::Nib::registerNib(QString::fromLatin1(layoutName), &BeautyDiagramDetailViewController::buildLayout);
}

// The tool bar sits just above the tab bar's place at the bottom of the 4-inch screen (the screen
// keeps the tab bar of the stack it is pushed on); on the 3.5-inch screen it starts 100 pt lower
// and the screen moves it up by 100 pt at load.
std::vector<std::shared_ptr<pf::View>> BeautyDiagramDetailViewController::buildLayout(pf::Responder* owner) {
    // The owner may be some other responder; dynamic_cast then gives null, the views are still
    // built, and no outlet or target is set.
    auto* self = dynamic_cast<BeautyDiagramDetailViewController*>(owner);
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::black());
    auto imageV = std::make_shared<pf::ImageView>(pf::Rect{0, 0, screen.width, 0});
    imageV->setContentMode(pf::ContentMode::ScaleToFill);
    root->addSubview(imageV);
    // e.g. on the 4-inch screen, 568 pt tall: 568 - 49 - 44 = 475. On the 3.5-inch screen, 480 pt
    // tall: 480 - 93 + 100 = 487, and the -100 translation in viewDidLoad brings it to 387.
    const double toolY = screen.height - tabBarHeight - toolBarHeight + (pf::Screen::main().isFourInch() ? 0 : 100);
    auto toolView = std::make_shared<pf::View>(pf::Rect{0, toolY, screen.width, toolBarHeight});
    toolView->setBackgroundColor(pf::Color::white(0.0, 0.6));
    auto back = gallery::toolBarButton({0, 0, 80, toolBarHeight}, QStringLiteral("返回"));
    // Each button is 80 pt wide: back at the left edge, save centred and share flush right; on a
    // 320 pt screen save starts at 120.
    auto save = gallery::toolBarButton({(screen.width - 80) / 2, 0, 80, toolBarHeight}, QStringLiteral("保存"));
    auto share = gallery::toolBarButton({screen.width - 80, 0, 80, toolBarHeight}, QStringLiteral("分享"));
    toolView->addSubview(back);
    toolView->addSubview(save);
    toolView->addSubview(share);
    root->addSubview(toolView);
    if (self) {
        // The outlets are weak, so the controller holds no strong reference to views that belong
        // to the returned root.
        self->imageV_ = pf::Weak<pf::ImageView>(imageV.get());
        self->toolView_ = pf::Weak<pf::View>(toolView.get());
        self->backButton_ = pf::Weak<pf::Button>(back.get());
        self->saveButton_ = pf::Weak<pf::Button>(save.get());
        self->shareButton_ = pf::Weak<pf::Button>(share.get());
        back->addTarget(self, &BeautyDiagramDetailViewController::back, pf::ControlEventTouchUpInside);
        save->addTarget(self, &BeautyDiagramDetailViewController::saveToAlbum, pf::ControlEventTouchUpInside);
        share->addTarget(self, &BeautyDiagramDetailViewController::share, pf::ControlEventTouchUpInside);
    }
    return {root};
}

BeautyDiagramDetailViewController::BeautyDiagramDetailViewController()
    : pf::ViewController(QString::fromLatin1(layoutName)) {
    if (!pf::Nib::exists(QString::fromLatin1(layoutName))) registerLayout();
}

BeautyDiagramDetailViewController::~BeautyDiagramDetailViewController() = default;

std::shared_ptr<BeautyDiagramDetailViewController> BeautyDiagramDetailViewController::makeScene() {
    auto screen = std::make_shared<BeautyDiagramDetailViewController>();
    const QString name = SysConfig::getValue(QStringLiteral("Gallery Detail Name")).toString();
    // Width and height stay 0 until the image arrives, so until then `showPicture` falls back on
    // the image's own size or gives a zero-height view.
    screen->setImageinfo({name, 0, 0});
    // Shown across the screen's width: decoded that wide at the screen's scale.
    const QSize box = pf::picture::boxForPoints({pf::Screen::main().applicationFrame().width, 0.5});
    pf::RemoteImageLoader::shared().loadImage(
        SysConfig::getValue(QStringLiteral("Gallery Detail Picture")).toString(), box, pf::PictureFit::Fill,
        pf::deliveryTo(screen.get(), [name](BeautyDiagramDetailViewController& self, std::shared_ptr<pf::Image> image) {
            // A null or empty image is ignored, leaving imageinfo_ at size 0 and no picture on
            // show.
            if (!image || image->isNull()) return;
            // The size is recorded before `setImg`, so `showPicture`, which `setImg` runs once the
            // view is loaded, already sees the real proportions.
            self.setImageinfo({name, image->size().width, image->size().height});
            self.setImg(std::move(image));
        }));
    return screen;
}

void BeautyDiagramDetailViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
}

void BeautyDiagramDetailViewController::viewDidLoad() {
    // This runs only on the 3.5-inch screen and undoes the +100 added in `buildLayout`; the
    // toolView_ check covers a layout built without this controller as its owner.
    if (!pf::Screen::main().isFourInch() && toolView_) {
        toolView_->setTransform(pf::AffineTransform::translation(0, -100));
    }
    showPicture();
}

void BeautyDiagramDetailViewController::setImg(std::shared_ptr<pf::Image> image) {
    img_ = std::move(image);
    if (isViewLoaded()) showPicture();
}

void BeautyDiagramDetailViewController::showPicture() {
    if (!imageV_) return;
    imageV_->setImage(img_);
    const double w = pf::Screen::main().applicationFrame().width;
    // The recorded size gives the proportions; a picture recorded without one uses its own.
    double width = imageinfo_.width, height = imageinfo_.height;
    if ((width <= 0 || height <= 0) && img_ && !img_->isNull()) {
        width = img_->size().width;
        height = img_->size().height;
    }
    // e.g. a picture recorded as 640x480 on a 320 pt wide frame: 480 * 320 / 640 = 240 pt high; a
    // width that is still 0 after the fallback gives a zero-height view.
    imageV_->setFrame({0, 0, w, width > 0 ? height * w / width : 0});
}

void BeautyDiagramDetailViewController::back() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void BeautyDiagramDetailViewController::saveToAlbum() {
    // saving_ blocks a second save until the album has answered; the return value of
    // `savePictureToAlbum` becomes the flag, and the delivered callback clears it.
    if (saving_) return;
    // The album answers later, on the main run loop.
    saving_ = gallery::savePictureToAlbum(imageV_ ? imageV_->image() : nullptr, pf::deliveryTo(this, [](BeautyDiagramDetailViewController& self) {
        self.saving_ = false;
    }));
}

void BeautyDiagramDetailViewController::share() {
    auto sheet = std::make_shared<pf::ActionSheet>(QString(), this, QStringLiteral("取消"), QString(),
                                                   QStringList{QStringLiteral("分享到QQ"), QStringLiteral("分享到新浪微博")});
    sheet->showInView(view());
}

void BeautyDiagramDetailViewController::actionSheetClickedButtonAtIndex(pf::ActionSheet&, int index) {
    // Index 0 is "分享到QQ", shared as QQSpace, and index 1 is Sina Weibo; any other index shares
    // nothing.
    if (index == 0) shareTo(pf::ShareType::QQSpace);
    if (index == 1) shareTo(pf::ShareType::SinaWeibo);
}

void BeautyDiagramDetailViewController::shareTo(pf::ShareType type) {
    pf::ShareContent content;
    // The picture's name serves as both the content and the title.
    content.content = imageinfo_.desc;
    content.defaultContent = QStringLiteral("无内容");
    if (img_ && !img_->isNull()) content.image = pf::ShareImage::png(*img_);
    content.title = imageinfo_.desc;
    content.url = SysConfig::getValue(QStringLiteral("Authority Site")).toString();
    content.description = QStringLiteral("旅游");
    content.mediaType = pf::PublishContentMediaType::News;
    pf::AuthOptions auth;
    auth.autoAuth = true;
    auth.allowCallback = true;
    auth.showBranding = false;
    auth.modalAuthView = true;
    pf::ShareKit::shareContent(type, content, auth, false, pf::deliveryTo(this, [](BeautyDiagramDetailViewController& self, pf::ShareType, pf::ResponseState state, const QString&) {
        self.showShareResult(state);
    }));
}

void BeautyDiagramDetailViewController::showShareResult(pf::ResponseState state) {
    QString text;
    if (state == pf::ResponseState::Success) text = QStringLiteral("分享成功");
    // Any other state leaves the text empty, and the HUD still shows with no text.
    if (state == pf::ResponseState::Fail || state == pf::ResponseState::Cancel) text = QStringLiteral("分享失败");
    auto hud = pf::ProgressHUD::showHUDAddedTo(view(), true);
    hud->setMode(pf::ProgressHUDMode::Text);
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, shareResultSeconds);
}
