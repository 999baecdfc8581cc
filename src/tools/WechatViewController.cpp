/*
 * Builds the QR-code screen's layout and keeps a weak link to its picture. On load it makes the
 * picture tappable, so a tap saves the picture's image to the photo album. The layout's builder is
 * what fills weixinPic_, so viewDidLoad and saveImage find the picture only when this layout was
 * loaded with this controller as its owner. The album's callback then picks a success or a failure
 * alert.
 */
#include "src/tools/WechatViewController.h"

#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/PhotoAlbum.h"

void WechatViewController::registerLayout() {
    // A layout already registered under this name is kept, so the constructor can call this every
    // time and the builder is registered once.
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder* owner) {
        auto root = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 568});
        root->setBackgroundColor(pf::Color::rgb(244, 244, 240));
        auto name = std::make_shared<pf::Label>(pf::Rect{20, 92, 280, 30});
        name->setText(QStringLiteral("岚渠旅游"));
        name->setFont(pf::Font::boldSystemFont(20));
        // The white card reaches 10 points past the 200-point picture on every side (x 50..270
        // around 60..260, y 136..356 around 146..346), framing it with rounded corners.
        auto card = std::make_shared<pf::View>(pf::Rect{50, 136, 220, 220});
        card->setBackgroundColor(pf::Color::white());
        card->layer().cornerRadius = 6;
        auto picture = std::make_shared<pf::ImageView>(pf::Rect{60, 146, 200, 200});
        picture->setImage(pf::Image::named(QStringLiteral("weixin_qr")));
        picture->setContentMode(pf::ContentMode::ScaleAspectFit);
        auto note = std::make_shared<pf::Label>(pf::Rect{20, 370, 280, 44});
        note->setText(QStringLiteral("扫描二维码，关注岚渠旅游官方微信\n轻点二维码可保存到相册"));
        note->setFont(pf::Font::systemFont(14));
        note->setNumberOfLines(2);
        note->setTextColor(pf::Color::rgb(110, 110, 110));
        for (auto* l : {name.get(), note.get()}) {
            l->setTextAlignment(pf::TextAlignment::Center);
            l->setBackgroundColor(pf::Color::clear());
        }
        // The card is added before the picture, so the picture draws on top of it.
        for (const std::shared_ptr<pf::View>& v : std::initializer_list<std::shared_ptr<pf::View>>{name, card, picture, note})
            root->addSubview(v);
        // Only an owner of this class gets weixinPic_ set; any other owner still gets the views,
        // but with no picture link.
        if (auto* self = dynamic_cast<WechatViewController*>(owner)) self->weixinPic_ = picture.get();
        return std::vector<std::shared_ptr<pf::View>>{root};
    });
}

WechatViewController::WechatViewController() : pf::ViewController(QString::fromLatin1(layoutName)) {
    registerLayout();
}

void WechatViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("官方微信"));
    // With no picture linked, the screen shows the code but adds no tap.
    if (pf::ImageView* picture = weixinPic()) {
        // Interaction is switched on so the recognizer added below receives the taps.
        picture->setUserInteractionEnabled(true);
        auto tap = std::make_shared<pf::TapGestureRecognizer>();
        tap->addTarget(this, &WechatViewController::saveImage);
        picture->addGestureRecognizer(tap);
    }
}

void WechatViewController::saveImage() {
    pf::ImageView* picture = weixinPic();
    // Without a picture or an image there is nothing to save, and no alert is shown.
    if (!picture || !picture->image()) return;
    // The callback reports whether the album stored the image. It captures nothing from the
    // controller and only shows one of two alerts.
    pf::PhotoAlbum::saveImage(*picture->image(), [](bool saved) {
        auto alert = saved ? std::make_shared<pf::AlertView>(QStringLiteral("存储照片成功"),
                                                             QStringLiteral("您已将照片存储于图片库中，打开照片程序即可查看。"),
                                                             nullptr, QStringLiteral("OK"))
                           : std::make_shared<pf::AlertView>(QStringLiteral("存储照片失败"),
                                                             QStringLiteral("照片未能存入图片库，请稍后再试。"), nullptr,
                                                             QStringLiteral("OK"));
        alert->show();
    });
}
