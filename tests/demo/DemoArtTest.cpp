// The drawn pictures of the demo city: an item picture's title and caption lie within the part of
// the picture that the detail screens' picture strip (320 × 177 points, filled) shows.

#include "tools/demo-art/Scenes.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// The rows [first, last] of a picture that a strip of 320 × 177 points shows when the picture
// fills it (scaled to cover it, centred, the rest cut off).
struct Rows {
    int first, last;
};
Rows rowsShownInTheStrip(int width, int height) {
    const double scale = std::max(320.0 / width, 177.0 / height);
    const double cut = (height * scale - 177.0) / 2 / scale;
    return {static_cast<int>(std::ceil(cut)), static_cast<int>(std::floor(height - cut)) - 1};
}

}  // namespace

TEST(DemoArtTest, AnItemPicturesTitleAndCaptionAreWhollyInTheDetailStrip) {
    const struct {
        const char* title;
        const char* caption;
    } texts[] = {
        {"渠湖风景区", "烟波渠湖"},
        {"渠湖国际大酒店", "园景客房"},
        {"桃花堤", "桃堤春晓"},
        {"望渠塔", ""},  // a title alone
    };
    for (const QString& scene : demoart::sceneNames()) {
        for (const auto& t : texts) {
            SCOPED_TRACE((scene + " " + t.title + "/" + t.caption).toStdString());
            demoart::Picture picture;
            picture.scene = scene;
            picture.title = t.title;
            picture.caption = t.caption;
            picture.seed = QStringLiteral("%1#1").arg(t.title);
            const QImage written = demoart::draw(picture);
            ASSERT_FALSE(written.isNull());
            picture.title.clear();
            picture.caption.clear();
            const QImage bare = demoart::draw(picture);
            ASSERT_EQ(bare.size(), written.size());
            // The rows that the texts changed.
            int top = -1, bottom = -1;
            for (int y = 0; y < written.height(); ++y) {
                for (int x = 0; x < written.width(); ++x) {
                    if (written.pixel(x, y) != bare.pixel(x, y)) {
                        if (top < 0) top = y;
                        bottom = y;
                        break;
                    }
                }
            }
            ASSERT_GE(top, 0) << "the texts are drawn";
            const Rows shown = rowsShownInTheStrip(written.width(), written.height());
            EXPECT_GE(top, shown.first);
            EXPECT_LE(bottom, shown.last);
        }
    }
}
