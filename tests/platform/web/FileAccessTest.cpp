// Which local files a page may read: only the bundle folder's, only as assets of a page that the
// app loaded from it, or as the page itself when the app opens a bundle file.
#include "platform/web/engine/FileAccess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using pf::web::FileRequest;

// Creates any missing parent folders, then writes one byte; a failed open fails the test but
// returns only from this helper.
void write(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

class FileAccessTest : public ::testing::Test {
protected:
    // Lays out a bundle holding a page, a picture in a subfolder, a name with a space and a
    // configuration file; outside it go a secret file and a sibling folder whose name starts with
    // the bundle's. Inside it go a file link and a folder link that both lead outside.
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        bundle = root.filePath("App.bundle");
        write(bundle + "/page.html");
        write(bundle + "/img/pic.png");
        write(bundle + "/my pic.png");
        write(bundle + "/Info.plist");
        write(root.filePath("secret.txt"));
        write(root.filePath("App.bundle-evil/pic.png"));
        ASSERT_TRUE(QFile::link(root.filePath("secret.txt"), bundle + "/link.png"));
        ASSERT_TRUE(QFile::link(root.path(), bundle + "/up"));
    }
    // fromLocalFile percent-encodes characters such as the space in "my pic.png".
    QUrl inBundle(const QString& relative) const { return QUrl::fromLocalFile(bundle + "/" + relative); }
    QUrl outside(const QString& relative) const { return QUrl::fromLocalFile(root.filePath(relative)); }

    QTemporaryDir root;
    QString bundle;
};

TEST_F(FileAccessTest, OnlyBundleAssetsOfBundlePagesAndTheAppsOwnBundlePagesAreReadable) {
    const QUrl bundlePage = inBundle("page.html");
    // The bundle folder with a trailing slash, used as the base of a page that has no file of its
    // own.
    const QUrl bundleBase = QUrl::fromLocalFile(bundle + "/");
    // A page loaded over HTTP, used to show that even loopback servers get no bundle files.
    const QUrl serverPage("http://127.0.0.1:8790/page.html");
    struct Case {
        const char* name;
        QUrl target;
        QUrl page;
        FileRequest kind;
        bool allowed;
    };
    // Each case gives a target, the page that asks for it, the kind of request and the expected
    // answer. App pages must be existing bundle files, not the folder. Assets must come from a
    // file page or base inside the bundle and lie inside it after resolving "..", links and
    // percent-encoding. A host other than localhost is refused. Data, frame and link requests are
    // refused even for bundle files.
    const Case cases[] = {
        {"the app opens a bundle page", bundlePage, QUrl(), FileRequest::AppPage, true},
        {"the app opens a file outside the bundle", outside("secret.txt"), QUrl(), FileRequest::AppPage, false},
        {"the app opens a bundle file that does not exist", inBundle("gone.html"), QUrl(), FileRequest::AppPage, false},
        {"the app opens the bundle folder itself", bundleBase, QUrl(), FileRequest::AppPage, false},
        {"a picture of a bundle page", inBundle("img/pic.png"), bundlePage, FileRequest::Asset, true},
        {"a picture of HTML text on the bundle base", inBundle("img/pic.png"), bundleBase, FileRequest::Asset, true},
        {"a percent-encoded picture name", QUrl("file://" + bundle + "/my%20pic.png"), bundleBase, FileRequest::Asset, true},
        {"a picture of a server page", inBundle("img/pic.png"), serverPage, FileRequest::Asset, false},
        {"a picture of a page without address", inBundle("img/pic.png"), QUrl(), FileRequest::Asset, false},
        {"a picture outside the bundle", outside("secret.txt"), bundlePage, FileRequest::Asset, false},
        {"a sibling folder sharing the bundle's name as prefix", outside("App.bundle-evil/pic.png"), bundlePage,
         FileRequest::Asset, false},
        {"a path that climbs out with ..", QUrl::fromLocalFile(bundle + "/img/../../secret.txt"), bundlePage,
         FileRequest::Asset, false},
        {"a link inside the bundle that leads outside", inBundle("link.png"), bundlePage, FileRequest::Asset, false},
        {"a folder link inside the bundle that leads outside", inBundle("up/secret.txt"), bundlePage,
         FileRequest::Asset, false},
        {"a file on another host", QUrl("file://otherhost" + bundle + "/img/pic.png"), bundlePage,
         FileRequest::Asset, false},
        {"file on localhost", QUrl("file://localhost" + bundle + "/img/pic.png"), bundlePage, FileRequest::Asset, true},
        {"the configuration read as data by a bundle page", inBundle("Info.plist"), bundlePage, FileRequest::Data, false},
        {"a bundle file in a frame", inBundle("page.html"), bundlePage, FileRequest::Frame, false},
        {"a bundle page opened by a link", inBundle("page.html"), bundlePage, FileRequest::PageNavigation, false},
        {"a web address is no file", QUrl("http://127.0.0.1/x.png"), bundlePage, FileRequest::Asset, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Prints the target along with the case name, so a failure shows the exact URL that was
        // checked.
        EXPECT_EQ(pf::web::mayReadLocalFile(c.target, c.page, c.kind, bundle), c.allowed) << c.target.toString().toStdString();
    }
}

TEST_F(FileAccessTest, WithoutABundleFolderNothingIsReadable) {
    // An empty path, a folder that does not exist, and a path to a file rather than a folder: each
    // must refuse both an asset and an app page.
    for (const QString& folder : {QString(), root.filePath("missing"), bundle + "/page.html"}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_FALSE(pf::web::mayReadLocalFile(inBundle("img/pic.png"), inBundle("page.html"), FileRequest::Asset, folder));
        EXPECT_FALSE(pf::web::mayReadLocalFile(inBundle("page.html"), QUrl(), FileRequest::AppPage, folder));
    }
}

}  // namespace
