/*
 * Runs the QR scanner screen. viewDidLoad calls scanAction, which puts the camera reader behind a
 * scan line and starts a 0.02-second timer whose ticks run animation1. The reader's delegate calls
 * route the first QR symbol through qrcodetext: a web address opens in the browser, and any other
 * text shows in an alert. handled_ and lastSeen_ are shared by both delegate calls so that a code
 * staying in view is handled once. viewWillDisappear cancels the timer and stops the reader.
 */
#include "src/tools/ScanfViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/ui/Image.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "src/tools/QRCodeText.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIViewController+Addons.h"

#include <zbar.h>

ScanfViewController::ScanfViewController() = default;

ScanfViewController::~ScanfViewController() {
    if (readerView_) {
        readerView_->stop();
        readerView_->removeFromSuperview();
    }
}

void ScanfViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    setBackItem(*this);
    setTitle(QStringLiteral("扫一扫"));
    apptabbar::hide(*this);
}

void ScanfViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    view()->setBackgroundColor(pf::Color::black());
    // The scan line starts at num_ 100, moving down because upOrdown_ is false.
    num_ = 100;
    upOrdown_ = false;
    scanAction();
}

void ScanfViewController::scanAction() {
    const pf::Rect bounds = view()->bounds();
    // The reader fills the view below the bars.
    readerView_ =
        std::make_shared<pf::CameraReaderView>(pf::Rect{0, kBarsHeight, bounds.width, bounds.height - kBarsHeight});
    readerView_->setReaderDelegate(this);
    readerView_->setTorchMode(pf::TorchMode::Off);
    // The reader goes in at index 0 so the scan line added later stays above it.
    view()->insertSubview(readerView_, 0);
    // The crop is given as the screen's rectangle; as fractions of the picture it covers all of it.
    readerView_->setScanCrop({0, 0, 320, bounds.height - kBarsHeight});
    // Turns off the Interleaved 2 of 5 symbology, so the scanner does not report that kind of
    // barcode.
    readerView_->scanner().setConfig(zbar::ZBAR_I25, zbar::ZBAR_CFG_ENABLE, 0);

    line_ = std::make_shared<pf::ImageView>(pf::Rect{60, 200, 200, 2});
    line_->setImage(pf::Image::named(QStringLiteral("line.png")));
    view()->addSubview(line_);

    timer_.start(0.02, pf::deliveryTo(this, [](ScanfViewController& self) { self.animation1(); }), 0.02);
    readerView_->start();
}

void ScanfViewController::animation1() {
    // Each tick moves num_ by one, and each step of num_ moves the line by 2 points. Starting at
    // num_ 100 (y 270), the line goes down to num_ 155 (y 380), turns, goes up to num_ 50 (y 170)
    // and turns again. Each leg is 105 ticks, about 2.1 seconds.
    num_ += upOrdown_ ? -1 : 1;
    if (line_) line_->setFrame({60, 70 + 2.0 * num_, 200, 2});
    if (num_ == 155) upOrdown_ = true;
    if (num_ == 50) upOrdown_ = false;
}

void ScanfViewController::viewWillDisappear(bool animated) {
    pf::ViewController::viewWillDisappear(animated);
    timer_.cancel();
    if (readerView_) readerView_->stop();
}

void ScanfViewController::readerViewDidReadSymbols(pf::CameraReaderView&, const std::vector<pf::ScannedSymbol>& symbols,
                                                   const QImage&) {
    // Only the first symbol counts, and only when it is a QR code.
    if (symbols.empty() || symbols.front().type != zbar::ZBAR_QRCODE) return;
    const QString text = qrcodetext::fromDecoded(symbols.front().text());
    // The time is stamped before the duplicate check, so a code that stays in view keeps renewing
    // lastSeen_.
    lastSeen_ = pf::Clock::now();
    if (text == handled_) return;  // still in view
    handled_ = text;
    if (const std::optional<QUrl> address = qrcodetext::webAddress(text)) {
        pf::urls::openURL(address->toString(QUrl::FullyEncoded));
        return;
    }
    showAlertWithMessage(*this, text, QStringLiteral("搜索结果"));
}

// A code counts as gone once frames without it have been read for a while (a single frame that
// misses it does not make it new again).
void ScanfViewController::readerViewDidReadNothing(pf::CameraReaderView&, const QImage&) {
    // For example, a code last seen at 10.0 is still held by an empty frame at 10.3. A frame at
    // 10.5 or later clears it, so the next read of that code opens it again.
    if (!handled_.isEmpty() && pf::Clock::now() - lastSeen_ >= goneAfterSeconds) handled_.clear();
}
