// Image files: the photo album folder under the app home, and bundle drawings found by name.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/foundation/AppHome.h"
#include "platform/ui/PhotoAlbum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <optional>

#include <gtest/gtest.h>

using namespace pf;

namespace {

class ImageFilesTest : public uitest::UiFixture {};

TEST_F(ImageFilesTest, SavedImagesLandNumberedInTheAlbumFolderAndAnswerOnMain) {
    std::vector<bool> answers;
    PhotoAlbum::saveImage(*Image::filled({3, 2}, Color::rgb(255, 0, 0)), [&](bool ok) { answers.push_back(ok); });
    PhotoAlbum::saveImage(*Image::filled({3, 2}, Color::rgb(0, 0, 255)), [&](bool ok) { answers.push_back(ok); });
    // A default Image has nothing to save, so its answer is false while the two filled pictures
    // answer true, in the order they were called.
    PhotoAlbum::saveImage(Image(), [&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty()) << "answers come on the main run loop, not inside the call";
    // Runs the queued answers; without it the vector stays empty and the comparison below fails.
    runloop::processEvents();
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false}));

    const QStringList photos = PhotoAlbum::photos();
    // Only the two real pictures are stored, so the album folder must be empty when each test
    // begins.
    ASSERT_EQ(photos.size(), 2);
    EXPECT_TRUE(photos[0].startsWith(home::path()));
    EXPECT_EQ(QFileInfo(photos[0]).fileName(), "IMG_0001.PNG");
    EXPECT_EQ(QFileInfo(photos[1]).fileName(), "IMG_0002.PNG");
    // Pixel (1, 1) lies inside the 3 x 2 picture, and blue shows that the second call took the
    // second number.
    EXPECT_EQ(QImage(photos[1]).pixelColor(1, 1), QColor(0, 0, 255));
}

TEST_F(ImageFilesTest, TheNextPictureTakesTheNextFreeNumberAndOverwritesNothing) {
    struct Case {
        const char* what;
        QStringList before;  // files in the album folder (a folder where the name ends in "/")
        const char* saved;   // the new picture's name
    };
    // Numbers are read as values, and four digits is only a minimum width. After IMG_9999.PNG
    // comes IMG_10000.PNG, and IMG_00010.PNG counts as 10, so the next is IMG_0011.PNG.
    const Case cases[] = {
        {"past ten thousand", {"IMG_9998.PNG", "IMG_9999.PNG", "IMG_10000.PNG"}, "IMG_10001.PNG"},
        {"the ten-thousandth", {"IMG_0001.PNG", "IMG_9999.PNG"}, "IMG_10000.PNG"},
        {"gaps are not filled", {"IMG_0002.PNG", "IMG_0040.PNG"}, "IMG_0041.PNG"},
        {"more leading zeros take the name", {"IMG_0009.PNG", "IMG_00010.PNG"}, "IMG_0011.PNG"},
        {"a name taken by a folder is passed over", {"IMG_0001.PNG", "IMG_0002.PNG/"}, "IMG_0003.PNG"},
        {"other files are not pictures", {"IMG_abc.PNG", "IMG_0003.png", "notes.txt", "IMG_0005.PNG.tmp"}, "IMG_0001.PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, so files left by the previous case cannot raise
        // the next number.
        QDir(PhotoAlbum::folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(PhotoAlbum::folder()));
        for (const QString& name : c.before) {
            if (name.endsWith('/')) {
                // Drops the trailing slash and makes a folder under that name, which the save must
                // pass over.
                ASSERT_TRUE(QDir(PhotoAlbum::folder()).mkdir(name.chopped(1)));
                continue;
            }
            QFile f(QDir(PhotoAlbum::folder()).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(name.toUtf8());  // each keeps its own name as its bytes
        }
        std::optional<bool> saved;
        // Green is never in the byte contents written above, so the pixel check cannot match an
        // old file.
        PhotoAlbum::saveImage(*Image::filled({3, 2}, Color::rgb(0, 255, 0)), [&](bool ok) { saved = ok; });
        runloop::processEvents();
        ASSERT_EQ(saved, true);
        const QString path = QDir(PhotoAlbum::folder()).filePath(c.saved);
        EXPECT_EQ(QImage(path).pixelColor(1, 1), QColor(0, 255, 0));
        for (const QString& name : c.before) {
            // A folder has no contents to compare.
            if (name.endsWith('/')) continue;
            QFile f(QDir(PhotoAlbum::folder()).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), name.toUtf8()) << name.toStdString() << " was overwritten";
        }
        // The new picture is the newest of the album.
        ASSERT_FALSE(PhotoAlbum::photos().isEmpty());
        // The album lists pictures by number, so the highest number comes last.
        EXPECT_EQ(PhotoAlbum::photos().last(), path);
    }
}

TEST_F(ImageFilesTest, BundleDrawingsAreFoundByNameAtTwoPixelsPerPoint) {
    auto back = Image::named("back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->scale(), 2.0);
    // The bitmap has twice as many pixels as the image has points across, matching the scale of 2.
    EXPECT_EQ(back->bitmap().width(), static_cast<int>(back->size().width * 2));
    EXPECT_GT(back->size().width, 0);
    // An unknown name gives null rather than an empty image.
    EXPECT_EQ(Image::named("no-such-image"), nullptr);
}

}  // namespace
