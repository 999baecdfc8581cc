// The renderer: view placement, layer attributes, clipping, text and whole screens.
#include "platform/render/Renderer.h"

#include "platform/render/Compositor.h"
#include "platform/ui/Image.h"
#include "platform/ui/PlainPicture.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Screen.h"
#include "tests/support/Fixture.h"

#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

using namespace pf;

namespace {

class RendererTest : public lqtest::Fixture {
protected:
    // Maps a point position to a pixel by multiplying by the scale and truncating. At scale 2,
    // (75, 50.5) reads pixel (150, 101).
    static QColor at(const QImage& img, double x, double y, double scale = 2) {
        return img.pixelColor(static_cast<int>(x * scale), static_cast<int>(y * scale));
    }
    static std::shared_ptr<View> box(const Rect& frame, const Color& color) {
        auto v = std::make_shared<View>(frame);
        v->setBackgroundColor(color);
        return v;
    }
};

// The root's own origin plays no part: the image is its 100 by 80 bounds at scale 2, 200 by 160.
// The green box at y 10 to 30 is shifted by its transform to y 50 to 70, leaving red at (70, 20).
// The hidden black box would otherwise cover everything.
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
    // Half-transparent black over white gives about 255 × 0.5 ≈ 128 in each channel.
    EXPECT_NEAR(at(img, 20, 20).red(), 128, 2);
    // (51, 51) is one point inside the rounded view's corner, outside a 20-point arc, so the white
    // root shows through.
    EXPECT_EQ(at(img, 51, 51), QColor(255, 255, 255));  // outside the rounded corner
    EXPECT_EQ(at(img, 75, 75), QColor(0, 255, 0));
    // y 50.5 is half a point below the rounded view's top, inside its 2-point border, which is
    // drawn over the clipped green subview.
    EXPECT_EQ(at(img, 75, 50.5), QColor(255, 0, 0));  // the border lies over the subview

    auto scroll = std::make_shared<ScrollView>(Rect{0, 0, 100, 100});
    scroll->setBackgroundColor(Color::white());
    scroll->setContentSize({100, 300});
    scroll->addSubview(box({0, 150, 100, 20}, Color::black()));
    // With offset 100, the black box at content y 150 to 170 appears at y 50 to 70 in the scroll
    // view.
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
            // The label's frame (10, 10, 120, 40) in points is pixels 20 to 260 by 20 to 100 at
            // scale 2.
            const bool inside = x >= 20 && x < 260 && y >= 20 && y < 100;
            (inside ? dark : darkOutside)++;
        }
    }
    EXPECT_GT(dark, 200);
    EXPECT_EQ(darkOutside, 0);
}

TEST_F(RendererTest, DrawsTheRunsOfAnAttributedTextInTheirOwnColours) {
    auto root = box({0, 0, 300, 40}, Color::white());
    auto label = std::make_shared<Label>(Rect{0, 0, 300, 40});
    AttributedString text(QStringLiteral("岚渠岚渠岚渠"));
    // Characters 2 and 3 (the second pair) get the red run, so red is expected only in the middle
    // third.
    text.addAttributes({Color::rgb(255, 0, 0), Font::systemFont(20), std::nullopt}, 2, 2);
    label->setFont(Font::systemFont(20));
    label->setAttributedText(text);
    EXPECT_EQ(label->text(), QStringLiteral("岚渠岚渠岚渠"));
    root->addSubview(label);
    const QImage img = Renderer::renderView(*root);
    // Count strongly red and dark pixels in each third of the text's width.
    const double glyphs = Font::systemFont(20).sizeOfText(QStringLiteral("岚渠")).width * 2;  // pixels
    int red[3] = {0, 0, 0}, dark[3] = {0, 0, 0};
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < static_cast<int>(glyphs * 3); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Clamping to 2 keeps the last pixel columns, where x / glyphs can reach 3, in the
            // last third.
            const int third = std::min(2, static_cast<int>(x / glyphs));
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90) red[third]++;
            if (c.lightness() < 90) dark[third]++;
        }
    }
    EXPECT_EQ(red[0], 0);
    EXPECT_GT(red[1], 50);
    EXPECT_EQ(red[2], 0);
    EXPECT_GT(dark[0], 50);
    EXPECT_GT(dark[2], 50);

    // Plain text again: the runs go.
    label->setText(QStringLiteral("岚渠"));
    EXPECT_TRUE(label->attributedText().runs().empty());
}

TEST_F(RendererTest, AttributesOfLaterRunsWinWhereRunsOverlap) {
    // The text is 6 characters long. The first run starts at 2 with length 10, so it is cut to 4.
    // The run at 7 lies wholly past the end and is dropped, leaving 2 runs.
    AttributedString text(QStringLiteral("abcdef"), {Color::black(), std::nullopt, 5.0});
    text.addAttributes({Color::rgb(255, 0, 0), Font::systemFont(15), std::nullopt}, 2, 10);  // clipped to the end
    text.addAttributes({}, 7, 2);                                                                 // past the end: nothing
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.runs()[1].length, 4);
    EXPECT_EQ(text.attributesAt(0), (AttributedString::Attributes{Color::black(), std::nullopt, 5.0}));
    // At index 3 the later run supplies colour and font, while the third attribute, unset in that
    // run, keeps 5.0.
    EXPECT_EQ(text.attributesAt(3), (AttributedString::Attributes{Color::rgb(255, 0, 0), Font::systemFont(15), 5.0}));
}

// Every bitmap has a 2:1 shape like the 100 by 50 view, so aspect fill covers the view exactly.
// Blue must reach its corners at (11, 11) and (109, 59), with white outside at (115, 65). The last
// case is 400 by 200 points shrunk by 4.
TEST_F(RendererTest, PicturesFillTheirViewsWhateverTheirScaleAndPixelRatio) {
    const struct {
        const char* name;
        QSize pixels;
        double scale;
        double pixelRatio;
    } cases[] = {
        {"a picture of one pixel per point", {100, 50}, 1, 1},
        {"a picture of two pixels per point, one to a canvas pixel", {200, 100}, 2, 1},
        {"the same picture carrying a pixel ratio", {200, 100}, 2, 2},
        {"a picture shrunk to fill", {400, 200}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage bitmap(c.pixels, QImage::Format_ARGB32_Premultiplied);
        bitmap.fill(QColor(0, 0, 255));
        bitmap.setDevicePixelRatio(c.pixelRatio);
        auto root = box({0, 0, 120, 70}, Color::white());
        auto picture = std::make_shared<ImageView>(Rect{10, 10, 100, 50});
        picture->setContentMode(ContentMode::ScaleAspectFill);
        picture->setImage(Image::fromQImage(bitmap, c.scale));
        root->addSubview(picture);
        const QImage img = Renderer::renderView(*root);
        for (const Point p : {Point{11, 11}, Point{60, 35}, Point{109, 59}}) EXPECT_EQ(at(img, p.x, p.y), QColor(0, 0, 255));
        EXPECT_EQ(at(img, 115, 65), QColor(255, 255, 255));
    }
}

// A view that paints nothing but a picture (a map pin): offered to the renderer to copy, or only
// painted by its own `draw`, which copies it the same way.
class Stamp : public View, public PlainPicture {
public:
    // The picture holds 2 pixels per point; its top-left quarter is cleared to transparent, so
    // copying it must blend over what lies below.
    Stamp(const Rect& frame, const QColor& colour, bool offered) : View(frame), offered_(offered) {
        setBackgroundColor(Color::clear());
        picture_ = QImage(static_cast<int>(frame.width * 2), static_cast<int>(frame.height * 2),
                          QImage::Format_ARGB32_Premultiplied);
        picture_.fill(colour);
        QPainter p(&picture_);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(0, 0, picture_.width() / 2, picture_.height() / 2, Qt::transparent);  // a see-through corner
    }
    // Offered only at scale 2 and only when `offered` is set; otherwise null, and the view is
    // painted through `draw`.
    const QImage* plainPicture(double scale) const override { return offered_ && scale == 2 ? &picture_ : nullptr; }
    void draw(QPainter& p, const Rect& b) const override {
        const QTransform t = p.transform();
        // With a pure scale of exactly 2, the origin is mapped to device pixels and rounded. The
        // picture is then drawn one pixel per pixel with the transform cleared and afterwards
        // restored. Any other transform stretches the picture into the bounds.
        if (t.type() <= QTransform::TxScale && t.m11() == 2 && t.m22() == 2) {
            const QPointF at = t.map(QPointF(b.x, b.y));
            p.setTransform(QTransform());
            p.drawImage(QPointF(std::round(at.x()), std::round(at.y())), picture_);
            p.setTransform(t);
        } else {
            p.drawImage(QRectF(b.x, b.y, b.width, b.height), picture_);
        }
    }

private:
    QImage picture_;
    bool offered_;
};

// Two identical trees are built; only `copied` offers its pictures. The compositor renders
// `copied` before each change, so the next frame is incremental and is compared with `drawn` both
// before and after a move.
TEST_F(RendererTest, PicturesCopiedWithoutPlacingThePainterLookAsTheirOwnDrawingPaintsThem) {
    // Runs of pins and other views among them: every case painted with the pictures offered for
    // copying must equal the same tree painted view by view, afresh and by the compositor after
    // the pins moved.
    struct Tree {
        std::shared_ptr<Window> window;
        std::shared_ptr<View> layer;
        std::vector<std::shared_ptr<Stamp>> stamps;
    };
    const struct {
        const char* name;
        std::function<void(Tree&)> change;
    } cases[] = {
        {"a run of pins with a plain view in their middle", [](Tree&) {}},
        {"at fractions of a point", [](Tree& t) {
             for (auto& s : t.stamps) s->setCenter({s->center().x + 0.3, s->center().y + 0.55});
         }},
        {"one translucent, one moved by a transform, one with a background", [](Tree& t) {
             t.stamps[0]->setAlpha(0.5);
             t.stamps[1]->setTransform(AffineTransform::translation(3, 4));
             t.stamps[2]->setBackgroundColor(Color::rgb(255, 200, 0));
         }},
        {"one hidden, one bordered, one holding a view", [](Tree& t) {
             t.stamps[0]->setHidden(true);
             t.stamps[1]->layer().borderWidth = 2;
             t.stamps[1]->layer().borderColor = Color::black();
             t.stamps[2]->addSubview(box({2, 2, 6, 6}, Color::rgb(0, 200, 200)));
         }},
        {"their layer translucent and clipping", [](Tree& t) {
             t.layer->setAlpha(0.6);
             t.layer->setClipsToBounds(true);
             t.layer->setFrame({30, 30, 110, 100});
         }},
        {"their layer rotated", [](Tree& t) { t.layer->setTransform(AffineTransform::rotation(0.2)); }},
        {"their layer scaled unevenly", [](Tree& t) { t.layer->setTransform(AffineTransform::scale(1.5, 1)); }},
    };
    // A 200 by 200 window with a white background and a clear layer holding four 20 by 24 pins,
    // stepped 12 points right and 10 down.
    auto build = [](bool offered) {
        Tree t;
        t.window = std::make_shared<Window>(Rect{0, 0, 200, 200});
        t.window->addSubview(box({0, 0, 200, 200}, Color::white()));
        t.layer = std::make_shared<View>(Rect{10, 10, 180, 180});
        t.layer->setBackgroundColor(Color::clear());
        t.window->addSubview(t.layer);
        const QColor colours[] = {QColor(0, 0, 255), QColor(0, 160, 0), QColor(200, 0, 200), QColor(120, 60, 0)};
        for (int i = 0; i < 4; ++i) {
            auto stamp = std::make_shared<Stamp>(Rect{20.0 + i * 12, 20.0 + i * 10, 20, 24}, colours[i], offered);
            t.stamps.push_back(stamp);
            t.layer->addSubview(stamp);
            // Added right after the second pin, the red box sits between pins 1 and 2 in stacking
            // order, breaking the run of pins.
            if (i == 1) t.layer->addSubview(box({40, 40, 14, 14}, Color::rgb(255, 0, 0)));  // over the first two
        }
        t.window->makeKeyAndVisible();
        return t;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tree copied = build(true), drawn = build(false);
        Compositor kept(2.0);
        kept.render(*copied.window);
        c.change(copied);
        c.change(drawn);
        const QImage expected = Renderer::renderWindow(*drawn.window);
        EXPECT_EQ(Renderer::renderWindow(*copied.window), expected);
        kept.render(*copied.window);
        EXPECT_EQ(kept.image(), expected) << "the compositor's picture";
        // Dragged a little: the compositor paints the pins' old and new places.
        for (Tree* t : {&copied, &drawn}) {
            // Moving both trees by (7, 3) makes the compositor repaint each pin's old and new
            // places.
            for (auto& s : t->stamps) s->setCenter({s->center().x + 7, s->center().y + 3});
        }
        kept.render(*copied.window);
        EXPECT_EQ(kept.image(), Renderer::renderWindow(*drawn.window)) << "after a move";
    }
}

TEST_F(RendererTest, WritesTheWholeWindowAsAPng) {
    // The four-inch setting is off only while the window is created, so it takes a 320 by 480
    // size. The setting is restored right after.
    Screen::main().setFourInch(false);
    auto window = std::make_shared<Window>();
    Screen::main().setFourInch(true);
    window->addSubview(box({0, 0, 320, 480}, Color::white()));
    window->makeKeyAndVisible();
    QTemporaryDir dir;
    const QString path = dir.filePath("shot.png");
    ASSERT_TRUE(Renderer::writePng(*window, path));
    QImage shot(path);
    // 320 by 480 points at scale 2 give a 640 by 960 PNG; its centre pixel is the white
    // background.
    EXPECT_EQ(shot.size(), QSize(640, 960));
    EXPECT_EQ(shot.pixelColor(320, 480), QColor(255, 255, 255));
}

}  // namespace
