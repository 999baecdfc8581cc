// Image files: the photo album folder under the app home, and bundle drawings found by name.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/foundation/AppHome.h"
#include "platform/ui/PhotoAlbum.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace pf;

namespace {

class ImageFilesTest : public uitest::UiFixture {};

TEST_F(ImageFilesTest, SavedImagesLandNumberedInTheAlbumFolderAndAnswerOnMain) {
    std::vector<bool> answers;
    PhotoAlbum::saveImage(*Image::filled({3, 2}, Color::rgb(255, 0, 0)), [&](bool ok) { answers.push_back(ok); });
    PhotoAlbum::saveImage(*Image::filled({3, 2}, Color::rgb(0, 0, 255)), [&](bool ok) { answers.push_back(ok); });
    PhotoAlbum::saveImage(Image(), [&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty()) << "answers come on the main run loop, not inside the call";
    runloop::processEvents();
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false}));

    const QStringList photos = PhotoAlbum::photos();
    ASSERT_EQ(photos.size(), 2);
    EXPECT_TRUE(photos[0].startsWith(home::path()));
    EXPECT_EQ(QFileInfo(photos[0]).fileName(), "IMG_0001.PNG");
    EXPECT_EQ(QFileInfo(photos[1]).fileName(), "IMG_0002.PNG");
    EXPECT_EQ(QImage(photos[1]).pixelColor(1, 1), QColor(0, 0, 255));
}

TEST_F(ImageFilesTest, BundleDrawingsAreFoundByNameAtTwoPixelsPerPoint) {
    auto back = Image::named("back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->scale(), 2.0);
    EXPECT_EQ(back->bitmap().width(), static_cast<int>(back->size().width * 2));
    EXPECT_GT(back->size().width, 0);
    EXPECT_EQ(Image::named("no-such-image"), nullptr);
}

}  // namespace
