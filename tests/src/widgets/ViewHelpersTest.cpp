// Helpers on the platform's own views and images: frame accessors and gesture callbacks, the
// enlarged touch area, label sizing, random colours, the bottom-line button, bundle images with
// their iOS 7 variants and scaling, and pictures by path relative to the image server.
#include "ScreenFixture.h"

#include "devserver/DevServer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Random.h"
#include "platform/render/Renderer.h"
#include "src/config/SysConfig.h"
#include "src/widgets/BottomLineButton.h"
#include "src/widgets/UIButton+EnlargeEdge.h"
#include "src/widgets/UIColor+RandomColor.h"
#include "src/widgets/UIImage+WB.h"
#include "src/widgets/UIImageView+AFNLocal.h"
#include "src/widgets/UILabel+Align.h"
#include "src/widgets/UIView+Utils.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pf;

namespace {

class ViewHelpersTest : public screentest::ScreenFixture {};

// Each setter must change only its own part of the frame {10, 20, 100, 30}; the readers derive the
// rest, e.g. right = 10 + 100 = 110, bottom = 20 + 30 = 50, centerX = 10 + 100 / 2 = 60, centerY =
// 20 + 30 / 2 = 35.
TEST_F(ViewHelpersTest, FrameAccessorsReadAndSetOnePartOfTheFrame) {
    View view(Rect{10, 20, 100, 30});
    EXPECT_EQ(left(view), 10);
    EXPECT_EQ(top(view), 20);
    EXPECT_EQ(right(view), 110);
    EXPECT_EQ(bottom(view), 50);
    EXPECT_EQ(centerX(view), 60);
    EXPECT_EQ(centerY(view), 35);
    EXPECT_EQ(width(view), 100);
    EXPECT_EQ(height(view), 30);
    EXPECT_EQ(origin(view), (Point{10, 20}));
    EXPECT_EQ(size(view), (Size{100, 30}));

    struct Case {
        const char* what;
        std::function<void(View&)> set;
        Rect expected;
    };
    // Setters of an edge or centre move the view and keep its size: setRight(300) gives left 300 −
    // 100 = 200, setBottom(100) gives top 70, setCenterX(160) gives left 160 − 50 = 110,
    // setCenterY(15) gives top 15 − 15 = 0.
    const Case cases[] = {
        {"left", [](View& v) { setLeft(v, 5); }, {5, 20, 100, 30}},
        {"top", [](View& v) { setTop(v, 7); }, {10, 7, 100, 30}},
        {"right", [](View& v) { setRight(v, 300); }, {200, 20, 100, 30}},
        {"bottom", [](View& v) { setBottom(v, 100); }, {10, 70, 100, 30}},
        {"centerX", [](View& v) { setCenterX(v, 160); }, {110, 20, 100, 30}},
        {"centerY", [](View& v) { setCenterY(v, 15); }, {10, 0, 100, 30}},
        {"width", [](View& v) { setWidth(v, 40); }, {10, 20, 40, 30}},
        {"height", [](View& v) { setHeight(v, 44); }, {10, 20, 100, 44}},
        {"origin", [](View& v) { setOrigin(v, {1, 2}); }, {1, 2, 100, 30}},
        {"size", [](View& v) { setSize(v, {3, 4}); }, {10, 20, 3, 4}},
    };
    for (const Case& c : cases) {
        // A fresh view for each case, so one setter's change cannot carry into the next
        // expectation.
        View v(Rect{10, 20, 100, 30});
        c.set(v);
        EXPECT_EQ(v.frame(), c.expected) << c.what;
    }
}

// The second tap callback must replace the first rather than add a recogniser, so one tap logs
// only "tap 2".
TEST_F(ViewHelpersTest, TapAndLongPressCallbacksUseOneRecogniserEachAndTheLatestCallback) {
    auto view = std::make_shared<View>(Rect{0, 100, 100, 100});
    window->addSubview(view);
    QStringList log;
    setTapActionWithBlock(*view, [&] { log << "tap 1"; });
    setTapActionWithBlock(*view, [&] { log << "tap 2"; });
    EXPECT_EQ(view->gestureRecognizers().size(), 1u);
    window->tap({50, 150});
    EXPECT_EQ(log, QStringList{"tap 2"});

    log.clear();
    // The long press adds its own recogniser next to the tap one, giving two.
    setLongPressActionWithBlock(*view, [&] { log << "press"; });
    EXPECT_EQ(view->gestureRecognizers().size(), 2u);
    window->touchDown({50, 150});
    // Held for 0.4 s nothing runs; after 0.6 s in all the callback has run, so the press threshold
    // lies between the two.
    advance(0.4);
    EXPECT_TRUE(log.isEmpty());
    advance(0.2);
    EXPECT_EQ(log, QStringList{"press"}) << "the callback runs when the long press begins";
    // Lifting the finger after the press began must not run the callback a second time.
    window->touchUp({50, 150});
    EXPECT_EQ(log, QStringList{"press"});
}

// The button spans x 100 to 140 in the window; (95, 120) is 5 points left of it, so at first it
// hits the window.
TEST_F(ViewHelpersTest, EnlargedEdgesGrowTheButtonsTouchArea) {
    auto button = std::make_shared<Button>(Rect{100, 100, 40, 40});
    window->addSubview(button);
    window->layoutIfNeeded();
    EXPECT_EQ(enlargeRect(*button), button->bounds());
    EXPECT_EQ(window->viewAtPoint({95, 120}), window.get());
    EXPECT_EQ(window->viewAtPoint({120, 120}), button.get());

    setEnlargeEdge(*button, 10);
    // An edge of 10 on every side turns bounds {0, 0, 40, 40} into {−10, −10, 60, 60}, i.e. window
    // x 90 to 150: 95 now hits the button, 85 still misses.
    EXPECT_EQ(enlargeRect(*button), (Rect{-10, -10, 60, 60}));
    EXPECT_EQ(window->viewAtPoint({95, 120}), button.get());
    EXPECT_EQ(window->viewAtPoint({85, 120}), window.get());

    // Arguments are top 1, right 2, bottom 3, left 4: x = −4, width = 40 + 4 + 2 = 46, y = −1,
    // height = 40 + 1 + 3 = 44. In the window that is x 96 to 142, so 97 and 141 hit and 143
    // misses.
    setEnlargeEdgeWithTop(*button, 1, 2, 3, 4);
    EXPECT_EQ(enlargeRect(*button), (Rect{-4, -1, 46, 44}));
    EXPECT_EQ(window->viewAtPoint({97, 120}), button.get());
    EXPECT_EQ(window->viewAtPoint({141, 120}), button.get());
    EXPECT_EQ(window->viewAtPoint({143, 120}), window.get());

    button->setHidden(true);
    EXPECT_EQ(window->viewAtPoint({120, 120}), window.get()) << "a hidden button takes no touches";
}

// The text is long enough that it must wrap at a width of 100.
TEST_F(ViewHelpersTest, LabelTakesTheSizeOfItsTextAtAWidth) {
    Label label(Rect{5, 7, 10, 10});
    label.setNumberOfLines(0);
    label.setText(QStringLiteral("岚渠古镇位于城市东部，是一处保存完好的明清古建筑群，"
                                 "游客可以步行游览。"));
    // The size returned is the font's bounding size at width 100 with no height limit, and the
    // label's frame takes that size while keeping its origin {5, 7}.
    const Size size = alignTopWithWidth(label, 100);
    EXPECT_EQ(size, label.font().boundingSize(label.text(), {100, 0}, label.lineBreakMode()));
    EXPECT_LE(size.width, 100);
    EXPECT_GT(size.height, label.font().lineHeight() * 2);
    EXPECT_EQ(label.frame(), (Rect{{5, 7}, size}));
}

TEST_F(ViewHelpersTest, RandomColourIsFairlySaturatedAndBright) {
    std::vector<uint32_t> values{128, 64, 127};
    size_t at = 0;
    // The source answers 128, 64, 127 in turn; the expected colour has hue 128 / 256 = 0.5,
    // saturation 64 / 256 + 0.5 = 0.75 and brightness 127 / 256 + 0.5, which fixes which draw
    // feeds which component.
    random::setSource([&] { return values[at++ % values.size()]; });
    EXPECT_EQ(randomColor(), Color::fromHSB(0.5, 0.75, 127 / 256.0 + 0.5, 1.0));
    // With the source cleared, fifty real draws must keep saturation below 1 and saturation and
    // value at least 0.49, a little under the 0.5 offset, and be fully opaque.
    random::setSource({});
    for (int i = 0; i < 50; ++i) {
        const QColor c = randomColor().toQColor();
        EXPECT_GE(c.hsvSaturationF(), 0.49);
        EXPECT_LT(c.hsvSaturationF(), 1.0);
        EXPECT_GE(c.valueF(), 0.49);
        EXPECT_EQ(c.alphaF(), 1.0);
    }
}

TEST_F(ViewHelpersTest, BottomLineButtonDrawsAGreyLineAlongItsBottomEdge) {
    BottomLineButton button(Rect{0, 0, 100, 30});
    button.setTitle(QStringLiteral("岚渠"));
    // At scale 2 the 100 × 30 button renders as 200 × 60 pixels, so row 59 is its bottom pixel
    // row, sampled near both ends and in the middle.
    const QImage shot = Renderer::renderView(button, 2.0);
    for (int x : {2, 50, 197}) {
        const QColor c = shot.pixelColor(x, 59);
        // A red near 128 equal to blue means a mid grey; row 50 staying transparent shows the line
        // covers only the bottom rows.
        EXPECT_NEAR(c.red(), 128, 2) << x;
        EXPECT_EQ(c.red(), c.blue());
        EXPECT_EQ(c.alpha(), 255);
    }
    EXPECT_EQ(shot.pixelColor(2, 50).alpha(), 0);
}

// Bundle images from a folder of the test's own.
class BundleImagesTest : public ViewHelpersTest {
protected:
    // Three 4 × 2 red PNGs go into a temporary folder made the bundle's resource folder; "back"
    // has an "_os7" sibling and "solo" has none. The image cache is cleared so images loaded by
    // earlier tests cannot answer.
    void SetUp() override {
        ViewHelpersTest::SetUp();
        saved = bundle::resourcePath();
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"back", "back_os7", "solo"}) {
            QImage image(4, 2, QImage::Format_ARGB32);
            image.fill(Qt::red);
            ASSERT_TRUE(image.save(QDir(dir.path()).filePath(QString(name) + ".png")));
        }
        bundle::setResourcePath(dir.path());
        Image::clearCache();
    }
    // The saved resource path is restored and the cache cleared again, so later tests do not get
    // these temporary images.
    void TearDown() override {
        bundle::setResourcePath(saved);
        Image::clearCache();
        ViewHelpersTest::TearDown();
    }
    QTemporaryDir dir;
    QString saved;
};

TEST_F(BundleImagesTest, SystemSevenPrefersTheOs7Variant) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"7.1", "back", "back_os7"}, {"7.0", "back", "back_os7"}, {"6.1", "back", "back"},
        {"7.1", "solo", "solo"},     {"6.1", "solo", "solo"},
    };
    // On 7.0 and 7.1 "back" resolves to "back_os7" and on 6.1 to itself; "solo" has no variant and
    // resolves to itself on either version; an unknown name gives null.
    for (const auto& [version, name, expected] : cases) {
        Device::current().setSystemVersion(version);
        auto image = imageWithNamed(name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->name(), expected) << version << " " << name;
    }
    EXPECT_EQ(imageWithNamed("none"), nullptr);
}

// The 200 × 100 bitmap at scale 2 has the same 2 : 1 shape as 100 × 50, so in a 100 × 100 canvas
// it fills the width and is drawn from row 25 to 74; rows 24 and 75 stay transparent.
TEST_F(ViewHelpersTest, ScaledImageFitsCentredOnATransparentCanvas) {
    QImage wide(200, 100, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    auto scaled = scaleToSize(Image(wide, 2.0), {100, 100});
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->scale(), 1.0);
    EXPECT_EQ(scaled->size(), (Size{100, 100}));
    const QImage& b = scaled->bitmap();
    EXPECT_EQ(b.pixelColor(50, 24).alpha(), 0);
    EXPECT_EQ(b.pixelColor(50, 25), QColor(Qt::red));
    EXPECT_EQ(b.pixelColor(0, 50), QColor(Qt::red));
    EXPECT_EQ(b.pixelColor(99, 74), QColor(Qt::red));
    EXPECT_EQ(b.pixelColor(50, 75).alpha(), 0);

    QImage odd(30, 20, QImage::Format_ARGB32);  // drawn at 45 × 30, offset (0, 7.5) → (0, 7)
    odd.fill(Qt::blue);
    const QImage o = scaleToSize(Image(odd), {45, 45})->bitmap();
    EXPECT_EQ(o.pixelColor(20, 6).alpha(), 0);
    EXPECT_EQ(o.pixelColor(20, 7), QColor(Qt::blue));
}

// This test uses the default bundle, not BundleImagesTest's folder. resizeWithNamed caps the image
// at half its width and height, truncated to int, while resizedImage takes the fractions given,
// here 0.25 and 0.1.
TEST_F(ViewHelpersTest, StretchableAndRescaledBundleImages) {
    const Size back = Image::named("back")->size();
    auto half = resizeWithNamed("back");
    ASSERT_NE(half, nullptr);
    EXPECT_TRUE(half->isResizable());
    EXPECT_EQ(half->capInsets().left, static_cast<int>(back.width / 2));
    EXPECT_EQ(half->capInsets().top, static_cast<int>(back.height / 2));
    auto quarter = resizedImage("back", 0.25, 0.1);
    EXPECT_EQ(quarter->capInsets().left, static_cast<int>(back.width * 0.25));
    EXPECT_EQ(quarter->capInsets().top, static_cast<int>(back.height * 0.1));
    // Loaded again at scale 4, "back" is expected at half the point size Image::named gives;
    // unknown names give null from both helpers.
    auto rescaled = imageWithName("back", 4.0);
    ASSERT_NE(rescaled, nullptr);
    EXPECT_EQ(rescaled->scale(), 4.0);
    EXPECT_EQ(rescaled->size(), (Size{back.width / 2, back.height / 2}));
    EXPECT_EQ(resizeWithNamed("none"), nullptr);
    EXPECT_EQ(imageWithName("none", 2), nullptr);
}

TEST_F(ViewHelpersTest, ImageAddressJoinsBaseAndPathWithOneSlash) {
    const std::tuple<QString, QString, QString> cases[] = {
        {"http://img.lanqu.cn/kavrent", "upload/a.jpg", "http://img.lanqu.cn/kavrent/upload/a.jpg"},
        {"http://img.lanqu.cn/kavrent/", "upload/a.jpg", "http://img.lanqu.cn/kavrent/upload/a.jpg"},
        {"http://img.lanqu.cn/kavrent", "/upload/a.jpg", "http://img.lanqu.cn/kavrent/upload/a.jpg"},
        {"http://img.lanqu.cn/kavrent/", "/upload/a.jpg", "http://img.lanqu.cn/kavrent/upload/a.jpg"},
        {"http://img.lanqu.cn", "/a.jpg", "http://img.lanqu.cn/a.jpg"},
        {"http://img.lanqu.cn/", "a.jpg", "http://img.lanqu.cn/a.jpg"},
        {"http://", "img.lanqu.cn/a.jpg", "http://img.lanqu.cn/a.jpg"},
        {"http://img.lanqu.cn/kavrent/", "", "http://img.lanqu.cn/kavrent/"},
        {"http://img.lanqu.cn/kavrent/", "http://cdn.lanqu.cn/b.jpg", "http://cdn.lanqu.cn/b.jpg"},
        {"http://img.lanqu.cn/kavrent/", "https://cdn.lanqu.cn/b.jpg", "https://cdn.lanqu.cn/b.jpg"},
    };
    for (const auto& [base, path, url] : cases) {
        EXPECT_EQ(imageUrlForPath(base, path), url) << base.toStdString() << " + " << path.toStdString();
    }
}

class ImageServerTest : public ViewHelpersTest {
protected:
    // The devserver starts first because the "Web IMG" base written to Info.plist needs its
    // origin; SysConfig::reset makes the configuration be read again from that file, and the
    // loader's cache is cleared so no earlier download answers.
    void SetUp() override {
        ViewHelpersTest::SetUp();
        ASSERT_GT(server.start(), 0);
        RemoteImageLoader::shared().clearCache();
        const QString plist = QDir(home::path()).filePath("Info.plist");
        ASSERT_TRUE(plist::writeFile(Value(Dictionary{{"Web IMG", origin() + "/kavrent/"}}), plist));
        bundle::setInfoPlistPath(plist);
        SysConfig::reset();
    }
    void TearDown() override {
        // Pending events are processed after the server stops, so outstanding load callbacks
        // finish before the configuration and cache are reset.
        server.stop();
        runloop::processEvents();
        bundle::setInfoPlistPath(QString());
        SysConfig::reset();
        RemoteImageLoader::shared().clearCache();
        ViewHelpersTest::TearDown();
    }
    QString origin() const { return QString::fromStdString(server.origin()); }
    // False when waitFor gives up before the run loop's busy count falls to zero.
    static bool loadsDone() {
        return waitFor([] { return runloop::busyCount() == 0; });
    }
    // A 6 × 4 green PNG, served as the picture's body.
    static std::string png() {
        QImage image(6, 4, QImage::Format_ARGB32);
        image.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes.toStdString();
    }
    devserver::DevServer server;
};

TEST_F(ImageServerTest, RelativePathLoadsFromTheImageServerAndTheCacheServesTheNextLoad) {
    server.answer("GET", "/kavrent/upload/a.png", devserver::Answer::text(png(), "image/png"));
    auto placeholder = Image::named("zanwu");
    ImageView first;
    // The placeholder shows at once while the download runs; once loads are done the view holds
    // the green picture.
    setImageWithUrlString(first, "/upload/a.png", placeholder);
    EXPECT_EQ(first.image(), placeholder);
    ASSERT_TRUE(loadsDone());
    ASSERT_NE(first.image(), placeholder);
    EXPECT_EQ(first.image()->bitmap().pixelColor(3, 2), QColor(Qt::green));

    ImageView second;
    // The whole address equals the one the relative path resolved to, so the cache answers without
    // waiting; "upload/a.png" without a leading slash also resolves to it, and the server sees a
    // single request in all.
    setImageWithUrlStringUnAppendingUrl(second, origin() + "/kavrent/upload/a.png", "zanwu");
    EXPECT_EQ(second.image(), first.image()) << "served from the cache at once";
    ImageView third;
    setImageWithUrlString(third, "upload/a.png");
    EXPECT_EQ(third.image(), first.image());
    ASSERT_TRUE(loadsDone());
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ImageServerTest, FailedPictureKeepsThePlaceholder) {
    server.answer("GET", "/kavrent/upload/gone.png", devserver::Answer::text("gone", "text/html", 404));
    ImageView byPath;
    setImageWithUrlString(byPath, "upload/gone.png", Image::named("zanwu"));
    ImageView whole;
    setImageWithUrlStringUnAppendingUrl(whole, origin() + "/kavrent/upload/gone.png", "zanwu");
    // Setting an address without a placeholder must clear the image the view had, both at once and
    // after the 404; the other two views keep "zanwu".
    ImageView bare;
    bare.setImage(Image::named("back"));
    setImageWithUrlString(bare, "upload/gone.png");
    EXPECT_EQ(bare.image(), nullptr) << "no placeholder clears the view";
    ASSERT_TRUE(loadsDone());
    EXPECT_EQ(byPath.image(), Image::named("zanwu"));
    EXPECT_EQ(whole.image(), Image::named("zanwu"));
    EXPECT_EQ(bare.image(), nullptr);
}

}  // namespace
