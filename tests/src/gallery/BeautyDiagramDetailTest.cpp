// The single gallery picture: its layout on both screens, save to the album, and sharing to
// QZone and Sina Weibo through the devserver's share service.

#include "devserver/MemberServices.h"
#include "platform/foundation/AppHome.h"
#include "platform/share/ShareKit.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Storyboard.h"
#include "platform/ui/overlays/ActionSheet.h"
#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/app/MainStoryboard.h"
#include "src/gallery/BeautyDiagramDetailViewController.h"
#include "tests/support/ScreenStackFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// Fixture for the detail scene: a 568-point-tall screen, member services on the loopback server, a
// served 600×300 PNG named in the configuration, and ShareKit connected to both platforms and
// pointed at the server's share service.
class BeautyDiagramDetailTest : public lqtest::ScreenStackFixture {
protected:
    void SetUp() override {
        ScreenStackFixture::SetUp();
        pf::Screen::main().setFourInch(true);
        ASSERT_TRUE(devserver::installMemberServices(server, "", &services));
        // 600×300 gives a 2:1 picture, so at the screen's 320-point width the scene shows it 160
        // points high.
        QImage bitmap(600, 300, QImage::Format_RGB32);
        bitmap.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        bitmap.save(&buffer, "PNG");
        server.answer("GET", "/upload/jd/lake.png", devserver::Answer{200, png.toStdString(), "image/png"});
        // The picture address and name are read from these keys; the name becomes imageinfo().desc
        // and the text and title of a share.
        configure({{"Authority Site", pf::Value(origin() + "/")},
                   {"Gallery Detail Picture", pf::Value(origin() + "/upload/jd/lake.png")},
                   {"Gallery Detail Name", pf::Value(QStringLiteral("渠湖风景区"))}});
        // Reset before connecting, so no connection from an earlier test carries over; TearDown
        // resets again.
        pf::ShareKit::reset();
        pf::ShareKit::connectSinaWeibo("3000", "weibo-secret", origin() + "/weibo/callback");
        pf::ShareKit::connectQZone("100200", "qzone-secret");
        // Share requests then go to "/share/<platform>/share" on this server, which is what the
        // share test counts.
        pf::ShareKit::setServiceAddress(origin() + "/share/");
    }
    void TearDown() override {
        // Open sheets are dismissed first so the next test's topSheet() starts with none.
        pf::ActionSheet::dismissAll();
        closeWindow();
        pf::ShareKit::reset();
        // openScene registers the storyboard scenes in each test, so they are unregistered here.
        pf::Storyboard::unregisterStoryboard("Main");
        ScreenStackFixture::TearDown();
    }

    // The screen of the scene, pushed on a navigation stack, with its picture loaded.
    BeautyDiagramDetailViewController& openScene() {
        MainStoryboard::registerScenes();
        auto* detail = dynamic_cast<BeautyDiagramDetailViewController*>(
            show(pf::Storyboard::named("Main")->instantiateViewController("BeautyDiagramDetailViewController")).get());
        EXPECT_NE(detail, nullptr);
        // The picture arrives from the server asynchronously, so the returned scene is only used
        // once its image is set.
        EXPECT_TRUE(waitFor([&] { return detail->imageV()->image() != nullptr; }));
        return *detail;
    }

    // Filled by installMemberServices in SetUp; the share test reads the recorded shares from it.
    devserver::MemberServices services;
};

TEST_F(BeautyDiagramDetailTest, TheSceneShowsTheConfiguredPictureAcrossTheWidthAndSavesIt) {
    BeautyDiagramDetailViewController& d = openScene();
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(d.imageinfo().desc, QStringLiteral("渠湖风景区"));
    EXPECT_EQ(d.imageV()->frame(), (pf::Rect{0, 0, 320, 160}));
    // A 44-point bar sitting above a 49-point bottom bar on the 568-point screen: y = 568 − 49 −
    // 44 = 475.
    EXPECT_EQ(d.toolView()->frame(), (pf::Rect{0, 568 - 49 - 44, 320, 44}));

    d.saveToAlbum();
    // Saving completes later, so no alert may be up straight after the call.
    EXPECT_EQ(pf::AlertView::topAlert(), nullptr);  // the album answers later
    ASSERT_TRUE(waitFor([] { return pf::AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(pf::AlertView::topAlert()->title(), QStringLiteral("存储照片成功"));
    EXPECT_EQ(pf::PhotoAlbum::photos().size(), 1);
    pf::AlertView::dismissAll();

    // A file where the album's folder would be: the album cannot be written.
    QDir(pf::PhotoAlbum::folder()).removeRecursively();
    // Removing the folders and then creating a plain file named "Media" in their place means the
    // album folder cannot be created again.
    QDir(QDir(pf::home::path()).filePath("Media")).removeRecursively();
    QFile blocker(QDir(pf::home::path()).filePath("Media"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    d.saveToAlbum();
    ASSERT_TRUE(waitFor([] { return pf::AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(pf::AlertView::topAlert()->title(), QStringLiteral("存储照片失败"));
}

TEST_F(BeautyDiagramDetailTest, OnTheSmallerScreenTheToolBarMovesUpAndAPictureWithoutASizeUsesItsOwn) {
    pf::Screen::main().setFourInch(false);
    auto d = std::make_shared<BeautyDiagramDetailViewController>();
    // A width and height of 0 make the layout fall back to the image's own size: 200×400 shown at
    // 320 wide is 640 high.
    d->setImageinfo({QStringLiteral("无尺寸"), 0, 0});
    d->setImg(pf::Image::filled({200, 400}, pf::Color::white()));
    d->loadViewIfNeeded();
    // On the 480-point screen the bar moves up to 480 − 49 − 44 = 387.
    EXPECT_EQ(d->toolView()->frame(), (pf::Rect{0, 480 - 49 - 44, 320, 44}));
    EXPECT_EQ(d->imageV()->frame(), (pf::Rect{0, 0, 320, 640}));
}

TEST_F(BeautyDiagramDetailTest, ShareGoesToQZoneOrSinaWeiboAndTellsTheResult) {
    BeautyDiagramDetailViewController& d = openScene();
    // Weibo's share answers 503, so button 1 must report failure while QZone, left to the member
    // services, succeeds.
    server.answer("POST", "/share/weibo/share", devserver::Answer::json(R"({"error":"busy"})", 503));
    struct Case {
        int button;
        std::string folder;
        QString text;
    } cases[] = {{0, "qzone", QStringLiteral("分享成功")}, {1, "weibo", QStringLiteral("分享失败")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        d.share();
        pf::ActionSheet* sheet = pf::ActionSheet::topSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->buttonTitleAtIndex(0), QStringLiteral("分享到QQ"));
        EXPECT_EQ(sheet->buttonTitleAtIndex(1), QStringLiteral("分享到新浪微博"));
        EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), QStringLiteral("取消"));
        sheet->tapButton(c.button);
        ASSERT_TRUE(waitFor([&] { return pf::ProgressHUD::HUDForView(d.view()) != nullptr; }));
        EXPECT_EQ(pf::ProgressHUD::HUDForView(d.view())->labelText(), c.text);
        EXPECT_EQ(server.requestsTo("/share/" + c.folder + "/share").size(), 1u);
        // After three seconds the result HUD must have dismissed itself before the next case opens
        // the sheet.
        advance(3);
        EXPECT_EQ(pf::ProgressHUD::HUDForView(d.view()), nullptr);
    }
    // The failed Weibo share records nothing, so only the QZone share is stored.
    const auto shares = services.shares->shares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].platform, "qzone");
    EXPECT_EQ(shares[0].text, "渠湖风景区");
    EXPECT_EQ(shares[0].title, "渠湖风景区");
    EXPECT_EQ(shares[0].imageType, "image/png");
    EXPECT_EQ(shares[0].mediaType, "news");
}

}  // namespace
