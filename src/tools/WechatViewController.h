#pragma once
// The official WeChat account ("官方微信", layout "WechatViewController"): the account's QR code,
// which a tap saves to the photo album; the alert reports the save once the album has the file.

#include "platform/ui/ImageView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"

class WechatViewController : public pf::ViewController {
public:
    static constexpr const char* layoutName = "WechatViewController";
    static void registerLayout();

    WechatViewController();

    void viewDidLoad() override;
    // Nothing to load.
    void loadData() {}
    // A tap on the QR code: saves it to the album.
    void saveImage();

    pf::ImageView* weixinPic() const { return weixinPic_.get(); }

private:
    pf::Weak<pf::ImageView> weixinPic_;
};
