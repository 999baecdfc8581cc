// The photo viewer: its geometry, which picture is on screen, fitting and zooming a page, the
// bars, and saving the picture on screen to the photo album.

#include "platform/foundation/AppHome.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/overlays/AlertView.h"
#include "src/gallery/PhotoViewController.h"
#include "tests/support/WindowFixture.h"

#include <QDir>
#include <QImage>

namespace {

class PhotoViewerTest : public lqtest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        root = std::make_shared<pf::ViewController>();
        window->setRootViewController(root);
        window->layoutIfNeeded();
    }
    void TearDown() override {
        pf::AlertView::dismissAll();
        viewer.reset();
        root.reset();
        WindowFixture::TearDown();
    }

    // A picture file of the given size under Documents.
    QString picture(const QString& name, int w, int h, QColor colour = Qt::darkGreen) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QDir(pf::home::documents()).filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Opens the viewer on `count` pictures at `index`, named "第N张".
    PhotoViewController& open(int count, int index) {
        QStringList paths, names;
        for (int i = 0; i < count; ++i) {
            paths << picture(QStringLiteral("p%1.png").arg(i), 400 + 10 * i, 300);
            names << QStringLiteral("第%1张").arg(i + 1);
        }
        viewer = std::make_shared<PhotoViewController>(paths, root.get(), index);
        viewer->setPicTitleArray(names);
        root->presentViewController(viewer, true);
        advance(1);
        window->layoutIfNeeded();
        return *viewer;
    }

    std::shared_ptr<pf::ViewController> root;
    std::shared_ptr<PhotoViewController> viewer;
};

TEST_F(PhotoViewerTest, PagedViewIsWiderThanTheScreenAndPagesLie20PointsApart) {
    PhotoViewController& v = open(5, 0);
    pf::ScrollView* pager = v.pageScrollView();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->frame(), (pf::Rect{-10, 0, 340, 568}));
    EXPECT_EQ(pager->contentSize(), (pf::Size{1700, 568}));
    EXPECT_EQ(v.frameForPageAtIndex(3), (pf::Rect{1030, 0, 320, 568}));
    EXPECT_EQ(v.frameForPageScrollViewAtIndex(3), (pf::Rect{1030, 0, 320, 320}));
    EXPECT_EQ(v.showType(), 1);
    EXPECT_EQ(v.delegate(), root.get());
}

TEST_F(PhotoViewerTest, OpensAtTheGivenPictureWithItsName) {
    PhotoViewController& v = open(5, 3);
    EXPECT_EQ(root->presentedViewController(), &v);
    EXPECT_DOUBLE_EQ(v.pageScrollView()->contentOffset().x, 3 * 340);
    EXPECT_EQ(v.currentPag(), 3);
    ASSERT_NE(v.pageForIndex(3), nullptr);
    EXPECT_EQ(v.pageForIndex(3)->frame(), (pf::Rect{1030, 0, 320, 568}));
    EXPECT_EQ(v.visiblePages().size(), 1u);
    EXPECT_EQ(v.tagName()->text(), QStringLiteral("第4张"));
}

TEST_F(PhotoViewerTest, TheTitleFollowsThePictureOnScreen) {
    PhotoViewController& v = open(5, 0);
    EXPECT_EQ(v.tagName()->text(), QStringLiteral("第1张"));
    // Half-way to the third picture and beyond: the nearer page counts.
    struct Case {
        double offset;
        int index;
    } cases[] = {{340, 1}, {2 * 340 + 100, 2}, {2 * 340 + 200, 3}, {4 * 340, 4}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        v.pageScrollView()->setContentOffset({c.offset, 0});
        EXPECT_EQ(v.currentPag(), c.index);
        EXPECT_EQ(v.tagName()->text(), QStringLiteral("第%1张").arg(c.index + 1));
    }
    // Pages that left the screen wait for reuse.
    EXPECT_EQ(v.visiblePages().size(), 1u);
    EXPECT_FALSE(v.recycledPages().empty());
}

}  // namespace
