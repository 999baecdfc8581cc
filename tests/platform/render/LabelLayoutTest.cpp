// Labels lay their text out once and only as far as it shows: a huge text from outside costs the
// shaping of what fits the label, not of the text.
#include "platform/render/Renderer.h"
#include "platform/ui/Label.h"
#include "tests/support/Fixture.h"

using namespace pf;

namespace {

class LabelLayoutTest : public lqtest::Fixture {
protected:
    // A white 320 by 200 root holding the label, so dark pixels in its picture can only come from
    // the text.
    static std::shared_ptr<View> holder(const std::shared_ptr<Label>& label) {
        auto root = std::make_shared<View>(Rect{0, 0, 320, 200});
        root->setBackgroundColor(Color::white());
        root->addSubview(label);
        return root;
    }
    // Characters shaped while painting the view once.
    static uint64_t shapedWhilePainting(View& view, QImage* picture = nullptr) {
        // Font::charactersShaped is a running counter; its difference across one renderView counts
        // only the shaping that paint needed.
        const uint64_t before = Font::charactersShaped();
        QImage image = Renderer::renderView(view);
        if (picture) *picture = image;
        return Font::charactersShaped() - before;
    }
    // Counts pixels with lightness under 128, which on the white holder are text.
    static int darkPixels(const QImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) dark += image.pixelColor(x, y).lightness() < 128;
        }
        return dark;
    }
};

// Repeats `piece` until the text reaches at least `characters`, so it may overshoot by less than
// one piece. For a 7-character piece and 1 048 576 characters, 149 797 pieces give 1 048 579. The
// reserve covers that overshoot.
QString huge(const QString& piece, int characters) {
    QString text;
    text.reserve(characters + piece.size());
    while (text.size() < characters) text += piece;
    return text;
}

}  // namespace

TEST_F(LabelLayoutTest, ShapesOnlyWhatAHugeTextCanShow) {
    const QString chinese = huge(QStringLiteral("岚渠古城景区，"), 1 << 20);           // 1 M characters, one paragraph
    const QString latin = huge(QStringLiteral("West Lake scenic area "), 1 << 20);
    const QString narrow = huge(QStringLiteral("il.,"), 1 << 20);                         // the narrowest glyphs
    const QString lines = huge(QStringLiteral("渠湖\n"), 1 << 20);                         // many short paragraphs
    const struct {
        const char* name;
        QString text;
        int numberOfLines;
        LineBreakMode mode;
        Rect frame;
        bool attributed;
    } cases[] = {
        {"one line, elided at its end", chinese, 1, LineBreakMode::TruncatingTail, {10, 10, 200, 30}, false},
        {"one line, elided at its start", latin, 1, LineBreakMode::TruncatingHead, {10, 10, 200, 30}, false},
        {"one line, elided in the middle", latin, 1, LineBreakMode::TruncatingMiddle, {10, 10, 200, 30}, false},
        {"one line of the narrowest glyphs, clipped", narrow, 1, LineBreakMode::WordWrap, {10, 10, 300, 30}, false},
        {"three lines, wrapped", latin, 3, LineBreakMode::WordWrap, {10, 10, 200, 80}, false},
        {"any number of lines within its height", chinese, 0, LineBreakMode::WordWrap, {10, 10, 200, 90}, false},
        {"any number of short lines within its height", lines, 0, LineBreakMode::WordWrap, {10, 10, 200, 90}, false},
        {"an attributed text on one line", chinese, 1, LineBreakMode::TruncatingTail, {10, 10, 200, 30}, true},
        {"an attributed text on two lines", latin, 2, LineBreakMode::WordWrap, {10, 10, 200, 60}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = std::make_shared<Label>(c.frame);
        label->setNumberOfLines(c.numberOfLines);
        label->setLineBreakMode(c.mode);
        // Marks the first four characters red and bold; the third attribute is left unset.
        if (c.attributed) {
            AttributedString text(c.text);
            text.addAttributes({Color::rgb(200, 0, 0), Font::boldSystemFont(15), std::nullopt}, 0, 4);
            label->setAttributedText(text);
        } else {
            label->setText(c.text);
        }
        auto root = holder(label);
        QImage picture;
        // A few hundred characters fit the label; allow for measuring by doubling and for elision.
        EXPECT_LT(shapedWhilePainting(*root, &picture), 6000u);
        // Besides the cost bound, the paint must still show text.
        EXPECT_GT(darkPixels(picture), 100);  // the start of the text shows
    }
}

TEST_F(LabelLayoutTest, MeasuresAHugeTextNoFurtherThanTheLengthReadForDisplay) {
    auto label = std::make_shared<Label>(Rect{0, 0, 200, 30});
    label->setNumberOfLines(0);
    label->setText(huge(QStringLiteral("岚渠古城景区，"), 1 << 22));
    const uint64_t before = Font::charactersShaped();
    // Height 0 with unlimited lines asks for the height the text needs at width 200. The text is 4
    // 194 304 characters, yet shaping must stay within twice Font::maxTextLength.
    const Size size = label->sizeThatFits({200, 0});
    EXPECT_LE(Font::charactersShaped() - before, uint64_t(Font::maxTextLength) * 2);
    EXPECT_GT(size.height, 30);
    EXPECT_LE(size.width, 200);
}

TEST_F(LabelLayoutTest, LaysItsTextOutAgainOnlyWhenTextFontWidthOrLinesChange) {
    auto label = std::make_shared<Label>(Rect{10, 10, 200, 60});
    label->setNumberOfLines(2);
    label->setText(QStringLiteral("岚渠古城的夜景尤佳，古街、石桥与水巷相连"));
    auto root = holder(label);
    // The first paint lays the text out; an identical second paint must reuse that layout and
    // shape nothing.
    EXPECT_GT(shapedWhilePainting(*root), 0u);
    EXPECT_EQ(shapedWhilePainting(*root), 0u);

    const struct {
        const char* name;
        std::function<void()> change;
        bool laysOut;
    } changes[] = {
        {"colour", [&] { label->setTextColor(Color::rgb(0, 0, 200)); }, false},
        {"moved", [&] { label->setCenter({150, 100}); }, false},
        {"highlighted", [&] { label->setHighlighted(true); }, false},
        {"text", [&] { label->setText(QStringLiteral("渠江古镇")); }, true},
        {"font", [&] { label->setFont(Font::boldSystemFont(15)); }, true},
        {"width", [&] { label->setFrame({10, 10, 120, 60}); }, true},
        {"lines", [&] { label->setNumberOfLines(1); }, true},
        {"line break mode", [&] { label->setLineBreakMode(LineBreakMode::TruncatingHead); }, true},
        {"alignment", [&] { label->setTextAlignment(TextAlignment::Center); }, true},
    };
    // The changes accumulate in table order. Each must cause shaping on the next paint exactly
    // when `laysOut` says so, and the paint after it must shape nothing, proving the new layout
    // was kept.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(shapedWhilePainting(*root) > 0, c.laysOut);
        EXPECT_EQ(shapedWhilePainting(*root), 0u);
    }
}
