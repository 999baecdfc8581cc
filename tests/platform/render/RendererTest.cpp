// The renderer: view placement, layer attributes, clipping, text and whole screens.
#include "platform/render/Renderer.h"

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Screen.h"
#include "tests/support/Fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pf;

namespace {

class RendererTest : public lqtest::Fixture {
protected:
    static QColor at(const QImage& img, double x, double y, double scale = 2) {
        return img.pixelColor(static_cast<int>(x * scale), static_cast<int>(y * scale));
    }
    static std::shared_ptr<View> box(const Rect& frame, const Color& color) {
        auto v = std::make_shared<View>(frame);
        v->setBackgroundColor(color);
        return v;
    }
};

TEST_F(RendererTest, PaintsViewsWhereTheirFramesAreAtTheScale) {
    auto root = box({50, 50, 100, 80}, Color::rgb(255, 0, 0));
    root->addSubview(box({10, 10, 20, 20}, Color::rgb(0, 0, 255)));
    auto moved = box({60, 10, 20, 20}, Color::rgb(0, 255, 0));
    moved->setTransform(AffineTransform::translation(0, 40));
    root->addSubview(moved);
    auto hidden = box({0, 0, 100, 80}, Color::black());
    hidden->setHidden(true);
    root->addSubview(hidden);

    const QImage img = Renderer::renderView(*root);
    EXPECT_EQ(img.size(), QSize(200, 160));
    EXPECT_EQ(at(img, 5, 5), QColor(255, 0, 0));
    EXPECT_EQ(at(img, 20, 20), QColor(0, 0, 255));
    EXPECT_EQ(at(img, 70, 20), QColor(255, 0, 0));  // moved down by its transform
    EXPECT_EQ(at(img, 70, 60), QColor(0, 255, 0));
}

TEST_F(RendererTest, AppliesAlphaCornersClippingBordersAndScrolling) {
    auto root = box({0, 0, 100, 100}, Color::white());
    auto half = box({0, 0, 50, 50}, Color::black());
    half->setAlpha(0.5);
    root->addSubview(half);
    auto round = box({50, 50, 50, 50}, Color::rgb(0, 0, 255));
    round->layer().cornerRadius = 20;
    round->setClipsToBounds(true);
    round->layer().borderWidth = 2;
    round->layer().borderColor = Color::rgb(255, 0, 0);
    round->addSubview(box({-10, -10, 100, 100}, Color::rgb(0, 255, 0)));  // clipped to the round shape
    root->addSubview(round);

    const QImage img = Renderer::renderView(*root);
    EXPECT_NEAR(at(img, 20, 20).red(), 128, 2);
    EXPECT_EQ(at(img, 51, 51), QColor(255, 255, 255));  // outside the rounded corner
    EXPECT_EQ(at(img, 75, 75), QColor(0, 255, 0));
    EXPECT_EQ(at(img, 75, 50.5), QColor(255, 0, 0));  // the border lies over the subview

    auto scroll = std::make_shared<ScrollView>(Rect{0, 0, 100, 100});
    scroll->setBackgroundColor(Color::white());
    scroll->setContentSize({100, 300});
    scroll->addSubview(box({0, 150, 100, 20}, Color::black()));
    scroll->setContentOffset({0, 100});
    const QImage scrolled = Renderer::renderView(*scroll);
    EXPECT_EQ(at(scrolled, 50, 60), QColor(0, 0, 0));
    EXPECT_EQ(at(scrolled, 50, 40), QColor(255, 255, 255));
}

TEST_F(RendererTest, DrawsChineseTextInsideTheLabel) {
    auto root = box({0, 0, 200, 60}, Color::white());
    auto label = std::make_shared<Label>(Rect{10, 10, 120, 40});
    label->setText(QStringLiteral("悠览岚渠"));
    label->setFont(Font::systemFont(20));
    root->addSubview(label);
    const QImage img = Renderer::renderView(*root);
    int dark = 0, darkOutside = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixelColor(x, y).lightness() >= 128) continue;
            const bool inside = x >= 20 && x < 260 && y >= 20 && y < 100;
            (inside ? dark : darkOutside)++;
        }
    }
    EXPECT_GT(dark, 200);
    EXPECT_EQ(darkOutside, 0);
}

TEST_F(RendererTest, WritesTheWholeWindowAsAPng) {
    Screen::main().setFourInch(false);
    auto window = std::make_shared<Window>();
    Screen::main().setFourInch(true);
    window->addSubview(box({0, 0, 320, 480}, Color::white()));
    window->makeKeyAndVisible();
    QTemporaryDir dir;
    const QString path = dir.filePath("shot.png");
    ASSERT_TRUE(Renderer::writePng(*window, path));
    QImage shot(path);
    EXPECT_EQ(shot.size(), QSize(640, 960));
    EXPECT_EQ(shot.pixelColor(320, 480), QColor(255, 255, 255));
}

}  // namespace
