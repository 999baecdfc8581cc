// The QR scanner: the demo pictures through zbar to an opened address or an alert, one handling per
// code while it stays in view, the rules for the code's text, the scan line, and the screen's life.
#include "platform/camera/CameraSource.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "src/widgets/XJTabBarController.h"
#include "src/home/HomeRootViewController.h"
#include "src/tools/QRCodeText.h"
#include "src/tools/ScanfViewController.h"
#include "src/tools/ScanfWebViewController.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "tests/src/tools/ToolsFixture.h"

#include <QDir>
#include <QPainter>

using namespace toolstest;

namespace {

QString picture(const char* name) { return lqtest::sourcePath(QStringLiteral("resources/camera/%1").arg(name)); }

QImage blank() {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// An interleaved 2 of 5 barcode of "12345670" (3 pixels a narrow element).
QImage interleaved25() {
    static const char* patterns[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    const QByteArray digits = "12345670";
    QString elements = "nnnn";
    for (int i = 0; i < digits.size(); i += 2) {
        for (int k = 0; k < 5; ++k) elements += QString(QChar(patterns[digits[i] - '0'][k])) + QChar(patterns[digits[i + 1] - '0'][k]);
    }
    elements += "wnn";
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    int x = 40;
    for (int i = 0; i < elements.size(); ++i) {
        const int w = elements[i] == 'w' ? 9 : 3;
        if (i % 2 == 0) p.fillRect(x, 10, w, 80, Qt::black);
        x += w;
    }
    return image;
}

// A camera whose frames the test hands over.
class HandCamera : public pf::CameraFeed {
public:
    explicit HandCamera(HandCamera** self) : self_(self) { *self_ = this; }
    ~HandCamera() override { *self_ = nullptr; }
    void start(FrameHandler onFrame) override { handler = std::move(onFrame); }
    void stop() override { handler = nullptr; }
    FrameHandler handler;

private:
    HandCamera** self_;
};

class ScanTest : public ToolsFixture {
protected:
    // The scanner with a camera that the test drives.
    std::shared_ptr<ScanfViewController> showWithHandCamera() {
        pf::CameraSource::shared().setDeviceFactory([this]() -> std::unique_ptr<pf::CameraFeed> {
            return std::make_unique<HandCamera>(&camera);
        });
        return show<ScanfViewController>();
    }
    // Hands one frame over at the current time and waits for its reading.
    void frame(const QImage& image) {
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(camera->handler);
        camera->handler(image);
        ASSERT_TRUE(waitFor([] { return pf::runloop::busyCount() == 0; }));
    }
    QStringList alertsShown() const {
        QStringList out;
        for (pf::AlertView* a : pf::AlertView::visibleAlerts()) out << a->title() + "|" + a->message();
        return out;
    }

    HandCamera* camera = nullptr;
};

}  // namespace

TEST_F(ScanTest, DemoPicturesOpenTheirWebAddressOrShowTheirText) {
    const struct {
        const char* picture;
        const char* opened;  // or else
        const char* alert;
    } cases[] = {
        {"qr-1-web.png", "http://travel.lanqu.example/scan/welcome", nullptr},
        {"qr-2-www.png", "http://www.lanqu.example/tours", nullptr},
        {"qr-3-text.png", nullptr, "搜索结果|LANQU-TICKET-20140501-0042"},
        {"qr-4-chinese.png", nullptr, "搜索结果|欢迎来到岚渠"},
        // GBK bytes without a character set: zbar guesses another one (giving 嵹, a private-use
        // character, 辣, 茩, 蠟); a text with characters beyond Latin-1 is shown as zbar read it.
        {"qr-5-gbk.png", nullptr, "搜索结果|\xe5\xb5\xb9\xef\x9e\xab\xe8\xbe\xa3\xe8\x8c\xa9\xe8\xa0\x9f"},
        // UTF-8 bytes marked as ISO 8859-1: read as Latin-1 by zbar, read again as UTF-8 here.
        {"qr-6-latin1.png", nullptr, "搜索结果|渠江夜游"},
        {"qr-7-tel.png", nullptr, "搜索结果|tel:12301"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        pf::urls::clearOpened();
        pf::AlertView::dismissAll();
        pf::CameraSource::shared().usePictures({picture(c.picture)});
        auto screen = show<ScanfViewController>();
        ASSERT_TRUE(waitFor([&] {
            advance(pf::CameraSource::frameIntervalSeconds);
            return !pf::urls::opened().isEmpty() || alert() != nullptr;
        }));
        // A few more frames of the same code change nothing.
        for (int i = 0; i < 5; ++i) {
            advance(pf::CameraSource::frameIntervalSeconds);
            waitFor([] { return pf::runloop::busyCount() == 0; });
        }
        EXPECT_EQ(pf::urls::opened(), c.opened ? QStringList{c.opened} : QStringList{});
        EXPECT_EQ(alertsShown(), c.alert ? QStringList{c.alert} : QStringList{});
        window.reset();
    }
}

TEST_F(ScanTest, AScannedTextTallerThanTheScreenScrollsInItsAlertAboveAButtonOnScreen) {
    // A code of 2,880 bytes of text: its alert would be far taller than the screen.
    pf::CameraSource::shared().usePictures({picture("qr-8-long-text.png")});
    auto screen = show<ScanfViewController>();
    ASSERT_TRUE(waitFor([&] {
        advance(pf::CameraSource::frameIntervalSeconds);
        return alert() != nullptr;
    }));
    pf::AlertView* shown = alert();
    EXPECT_EQ(shown->title(), "搜索结果");
    EXPECT_EQ(shown->message().toUtf8().size(), 2880);
    window->layoutIfNeeded();
    pf::Button* ok = nullptr;
    pf::Label* message = nullptr;
    std::function<void(pf::View*)> find = [&](pf::View* v) {
        if (auto* b = dynamic_cast<pf::Button*>(v); b && b->currentTitle() == "确定") ok = b;
        if (auto* l = dynamic_cast<pf::Label*>(v); l && l->text() == shown->message()) message = l;
        for (auto& sub : v->subviews()) find(sub.get());
    };
    find(shown);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(message, nullptr);
    const pf::Rect button = ok->convertRect(ok->bounds(), nullptr);
    EXPECT_GE(button.y, 0);
    EXPECT_LE(button.maxY(), window->bounds().height);
    const QString dir = qEnvironmentVariable("LQ_SCREENSHOT_DIR");
    if (!dir.isEmpty()) pf::Renderer::renderWindow(*window).save(QDir(dir).filePath("scan-long-text.png"), "PNG", 70);

    // A drag up over the text shows its later lines; the button stays where it is and closes it.
    const pf::Rect text = shown->textScrollView()->convertRect(shown->textScrollView()->bounds(), nullptr);
    const double top = message->convertRect(message->bounds(), nullptr).y;
    window->drag(text.center(), {text.center().x, text.center().y - 150});
    advance(3);
    EXPECT_LT(message->convertRect(message->bounds(), nullptr).y, top - 100);
    if (!dir.isEmpty()) {
        pf::Renderer::renderWindow(*window).save(QDir(dir).filePath("scan-long-text-scrolled.png"), "PNG", 70);
    }
    EXPECT_EQ(ok->convertRect(ok->bounds(), nullptr), button);
    window->tap(button.center());
    EXPECT_EQ(alert(), nullptr);
}

TEST_F(ScanTest, ACodeIsHandledOnceWhileInViewAndAgainAfterItLeaves) {
    auto screen = showWithHandCamera();
    const QImage code(picture("qr-3-text.png"));
    frame(code);
    frame(code);
    EXPECT_EQ(alertsShown().size(), 1);
    // A single frame that misses it does not make it new.
    frame(blank());
    advance(0.1);
    frame(code);
    EXPECT_EQ(alertsShown().size(), 1);
    // Out of view for a while: when it comes back it is handled again.
    for (int i = 0; i < 6; ++i) {
        advance(0.1);
        frame(blank());
    }
    frame(code);
    EXPECT_EQ(alertsShown().size(), 2);
    // Another code is handled at once.
    frame(QImage(picture("qr-1-web.png")));
    EXPECT_EQ(pf::urls::opened(), QStringList{"http://travel.lanqu.example/scan/welcome"});
}

TEST_F(ScanTest, OtherSymbolsAreIgnoredAndInterleaved25IsNotRead) {
    auto screen = showWithHandCamera();
    frame(interleaved25());
    advance(1);
    frame(interleaved25());
    EXPECT_TRUE(alertsShown().isEmpty());
    EXPECT_TRUE(pf::urls::opened().isEmpty());
    // The same barcode with that symbology on is readable, so it is the setting that keeps it out.
    EXPECT_EQ(pf::ImageScanner().scan(interleaved25()).size(), 1u);
}

TEST_F(ScanTest, TheCodesTextAndWhetherItIsAWebAddress) {
    const struct {
        QString decoded;
        QString text;
    } texts[] = {
        {"plain", "plain"},
        {"欢迎来到岚渠", "欢迎来到岚渠"},                                   // decoded right: kept
        {QString::fromLatin1(QByteArray("\xe6\xb8\xa0\xe6\xb1\x9f")), "渠江"},  // UTF-8 read as Latin-1
        {"café", "café"},                                                   // Latin-1, not UTF-8
        {"", ""},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.decoded.toStdString());
        EXPECT_EQ(qrcodetext::fromDecoded(t.decoded), t.text);
    }
    const struct {
        const char* text;
        const char* address;  // nothing: not a web address
    } addresses[] = {
        {"http://lanqu.example/a?b=c", "http://lanqu.example/a?b=c"},
        {"HTTPS://Lanqu.Example/X", "https://lanqu.example/X"},
        {"www.lanqu.example", "http://www.lanqu.example"},
        {"WWW.lanqu.example/t", "http://www.lanqu.example/t"},
        {"  http://lanqu.example/  ", "http://lanqu.example/"},
        {"see http://lanqu.example", nullptr},
        {"http://", nullptr},
        {"http:lanqu", nullptr},
        {"tel:12301", nullptr},
        {"file:///etc/passwd", nullptr},
        {"lanqu://scan", nullptr},
        {"javascript:alert(1)", nullptr},
        {"wwwlanqu", nullptr},
    };
    for (const auto& a : addresses) {
        SCOPED_TRACE(a.text);
        const auto url = qrcodetext::webAddress(QString::fromUtf8(a.text));
        EXPECT_EQ(url.has_value(), a.address != nullptr);
        if (url && a.address) {
            EXPECT_EQ(url->toString(QUrl::FullyEncoded), a.address);
        }
    }
}

TEST_F(ScanTest, TheScanLineRunsBetween170And380) {
    auto screen = showWithHandCamera();
    EXPECT_EQ(screen->navigationItem()->title(), "扫一扫");
    EXPECT_EQ(screen->readerView()->frame(), pf::Rect(0, 64, 320, 504));
    EXPECT_EQ(screen->view()->subviews().front().get(), screen->readerView());
    EXPECT_EQ(screen->readerView()->torchMode(), pf::TorchMode::Off);
    EXPECT_EQ(screen->line()->frame(), pf::Rect(60, 200, 200, 2));
    EXPECT_TRUE(screen->line()->image());
    EXPECT_EQ(screen->num(), 100);

    const double tick = 0.02;
    advance(55 * tick + tick / 2);
    EXPECT_EQ(screen->line()->frame().y, 380);
    EXPECT_TRUE(screen->upOrdown());
    advance(105 * tick);
    EXPECT_EQ(screen->line()->frame().y, 170);
    EXPECT_FALSE(screen->upOrdown());
    advance(tick);
    EXPECT_EQ(screen->line()->frame().y, 172);
}

TEST_F(ScanTest, LeavingTheScreenStopsTheLineAndTheReader) {
    auto screen = showWithHandCamera();
    EXPECT_TRUE(screen->isTimerRunning());
    EXPECT_TRUE(screen->readerView()->isRunning());
    auto* back = itemButton(*screen->navigationItem()->leftBarButtonItem());
    ASSERT_NE(back, nullptr);
    back->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    advance(1);
    EXPECT_NE(top(), screen.get());
    EXPECT_FALSE(screen->isTimerRunning());
    EXPECT_FALSE(screen->readerView()->isRunning());
    const double y = screen->line()->frame().y;
    advance(1);
    EXPECT_EQ(screen->line()->frame().y, y);
    // The camera has stopped and gone: nothing more arrives to be handled.
    EXPECT_EQ(camera, nullptr);
}

TEST_F(ScanTest, TheHomePagesScanButtonOpensTheScannerOverTheLivePicture) {
    pf::CameraSource::shared().usePictures({picture("qr-1-web.png")});
    ASSERT_NE(showApp(), nullptr);
    auto* home = topAs<HomeRootViewController>();
    ASSERT_NE(home, nullptr);
    home->scanfButtonClicked();
    advance(1);
    auto* scanner = topAs<ScanfViewController>();
    ASSERT_NE(scanner, nullptr);
    EXPECT_TRUE(tabs->isXJTabBarHidden());
    ASSERT_TRUE(waitFor([&] {
        advance(pf::CameraSource::frameIntervalSeconds);
        return !pf::urls::opened().isEmpty();
    }));
    EXPECT_FALSE(scanner->readerView()->currentFrame().isNull());
    EXPECT_EQ(pf::urls::opened(), QStringList{"http://travel.lanqu.example/scan/welcome"});
}

TEST_F(ScanTest, WebPageScreenShowsTheAddressGiven) {
    auto page = std::make_shared<ScanfWebViewController>();
    page->setStringValue(origin() + "/weixin/lanqu.html");
    show(page);
    EXPECT_EQ(page->navigationItem()->title(), "网页浏览");
    ASSERT_NE(page->webView(), nullptr);
    EXPECT_EQ(page->webView()->frame(), pf::Rect(0, 64, 320, 504));
    EXPECT_TRUE(page->webView()->scalesPageToFit());
    EXPECT_EQ(page->webView()->currentUrl().toString(), origin() + "/weixin/lanqu.html");
    EXPECT_NE(page->mask(), nullptr);
    drain();
    EXPECT_EQ(page->mask(), nullptr);  // removed once the page has loaded
}
