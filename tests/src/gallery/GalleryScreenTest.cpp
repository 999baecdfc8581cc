// The gallery screen against the loopback server: the first page becomes the wall and the filter,
// pictures are downloaded into Documents (a failed download or a non-picture keeps its place as a
// square tile with the missing picture, a ".." address stays in the folder), the filter's area changes only the spots, a spot starts a new
// result set from page 1 (older answers and downloads are dropped), a late page is appended once,
// a drag over the wall scrolls it without opening anything, and a tap hands the viewer every
// picture with the tapped one's index.
#include "devserver/HostilePictures.h"
#include "platform/foundation/AppHome.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/ui/controllers/Storyboard.h"
#include "platform/ui/lists/InfiniteScrollingTrigger.h"
#include "src/app/MainStoryboard.h"
#include "src/screens/ScreenRegistry.h"
#include "src/widgets/XJTabBarController.h"
#include "src/gallery/BeautyDiagramRootViewController.h"
#include "src/gallery/BeautyDiagramViewController.h"
#include "src/gallery/PhotoViewController.h"
#include "src/media/AudioRootCell.h"
#include "src/media/AudioRootViewController.h"
#include "src/widgets/CustomNavigationTitleView.h"
#include "tests/src/guides/EditorialFixture.h"
#include "tests/support/FailureKinds.h"
#include "tests/support/Pull.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <set>

using namespace editorialtest;

namespace {

using devserver::Answer;
constexpr const char* kGallery = "/api/member/meidu.jspx";
const QString kFailedText = QStringLiteral("网络异常，请稍后再试");

QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class GalleryScreenTest : public EditorialFixture {
protected:
    struct Pic {
        std::string path;  // as written in the answer, after the origin
        std::string name;
        std::string tag;
    };
    // Serves a picture of that size at the path.
    void servePicture(const std::string& path, int width, int height) {
        server.answer("GET", path, Answer::text(png(width, height).toStdString(), "image/png"));
    }
    std::string page(const std::vector<Pic>& pics, int pageNo, int totalPage, bool areas = false) const {
        std::string list;
        for (const Pic& p : pics) {
            if (!list.empty()) list += ",";
            list += R"({"imgPath":")" + server.origin() + p.path + R"(","name":")" + p.name + R"(","mTag":")" + p.tag + R"("})";
        }
        std::string out = R"({"list":[)" + list + R"(],"pager":{"pageNo":)" + std::to_string(pageNo) +
                          R"(,"totalPage":)" + std::to_string(totalPage) + "}";
        if (areas) {
            out += R"(,"areaList":[{"title":"湖滨区","list":[{"name":"渠湖","qid":"2001"},{"name":"望渠塔","qid":"2002"}]},)"
                   R"({"title":"岚山区","list":[{"name":"慈岚寺","qid":"2006"},{"name":"凤鸣山","qid":"2012"},{"name":"落霞亭","qid":"2017"}]}])";
        }
        return out + "}";
    }
    // The gallery's pages by "page" and "qid" (none: the whole gallery); those `held` says wait
    // for `release`.
    void answerPages(std::map<std::pair<std::string, std::string>, std::string> pages,
                     std::function<bool(const std::string& page, const std::string& qid)> held = {}) {
        holdAnswers(
            "POST", kGallery,
            [held](const devserver::Request& r) { return held && held(r.formValue("page"), r.formValue("qid")); },
            [pages](const devserver::Request& r) {
                const auto it = pages.find({r.formValue("page"), r.formValue("qid")});
                return it == pages.end() ? Answer::json(R"({"list":[]})") : Answer::json(it->second);
            });
    }
    // The standard whole gallery: page 1 of 2 with three pictures and the areas, page 2 with two.
    void standardGallery(std::function<bool(const std::string&, const std::string&)> held = {}) {
        servePicture("/g/a.png", 400, 300);
        servePicture("/g/b.png", 400, 600);
        servePicture("/g/c.png", 400, 300);
        servePicture("/g/d.png", 300, 300);
        servePicture("/g/e.png", 400, 200);
        servePicture("/s/1.png", 400, 500);
        servePicture("/s/2.png", 400, 300);
        servePicture("/s/3.png", 400, 300);
        answerPages({{{"1", ""}, page({{"/g/a.png", "甲", "ta"}, {"/g/b.png", "乙", "tb"}, {"/g/c.png", "丙", "tc"}}, 1, 2, true)},
                     {{"2", ""}, page({{"/g/d.png", "丁", "td"}, {"/g/e.png", "戊", "te"}}, 2, 2)},
                     {{"1", "2012"}, page({{"/s/1.png", "凤一", "s1"}, {"/s/2.png", "凤二", "s2"}}, 1, 2)},
                     {{"2", "2012"}, page({{"/s/3.png", "凤三", "s3"}}, 2, 2)}},
                    std::move(held));
    }
    static QStringList names(const BeautyDiagramRootViewController& screen) {
        QStringList out;
        for (const auto& info : screen.arrayImage()) out << info->desc;
        return out;
    }
    // The wall's tiles in order: true for a tile that shows the missing picture.
    static std::vector<bool> missingTiles(const BeautyDiagramRootViewController& screen) {
        std::vector<bool> out;
        if (!screen.waterView()) return out;
        const auto missing = pf::Image::named(QStringLiteral("zanwu"));
        for (const auto& tile : screen.waterView()->tiles()) out.push_back(tile->imageView()->image() == missing);
        return out;
    }
    static QStringList tileNames(const BeautyDiagramRootViewController& screen) {
        QStringList out;
        if (!screen.waterView()) return out;
        for (const auto& tile : screen.waterView()->tiles()) out << tile->data()->desc;
        return out;
    }
    // Waits until the screen has no page on its way and every transfer and job is done.
    bool ready(BeautyDiagramRootViewController& screen) {
        return waitFor([&] { return !screen.isLoading() && pf::runloop::busyCount() == 0; });
    }
    std::vector<std::pair<std::string, std::string>> pagesAsked() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : server.requestsTo(kGallery)) out.emplace_back(r.formValue("page"), r.formValue("qid"));
        return out;
    }
    // A finger pulls the wall past its end, where its trigger asks for the next page.
    void pullToEnd(ImageWaterView& wall) { lqtest::pullPastEnd(*window, wall); }
    // The wall moved past its end the way a scroll from code would, while the loading overlay
    // keeps the user's touches off it.
    static void scrollToEnd(ImageWaterView& wall) {
        wall.setContentOffset({0, wall.contentSize().height - wall.bounds().height + 30});
        wall.setContentOffset({0, 0});
    }
    // A real tap on a choice of the open filter panel.
    void tapChoice(BeautyDiagramRootViewController& screen, int row, int section) {
        window->layoutIfNeeded();
        SeletionButton* choice = screen.filterView()->itemAtIndexPath(pf::IndexPath::forRow(row, section));
        ASSERT_NE(choice, nullptr);
        const pf::Rect b = choice->bounds();
        window->tap(choice->convertPoint({b.width / 2, b.height / 2}, nullptr));
    }
};

TEST_F(GalleryScreenTest, TheFirstPageBecomesTheWallAndTheFilterAndFailedDownloadsKeepAMissingTile) {
    servePicture("/g/a.png", 400, 300);
    servePicture("/g/b.png", 400, 600);
    servePicture("/x/c.png", 300, 300);  // "/g/../../x/c.png" arrives here
    server.answer("GET", "/g/missing.png", Answer::text("<html>404</html>", "text/html", 404));
    server.answer("GET", "/g/page.png", Answer::text("<html>sorry</html>", "text/html"));
    answerPages({{{"1", ""}, page({{"/g/a.png", "甲", "ta"}, {"/g/missing.png", "缺", "tm"}, {"/g/b.png", "乙", "tb"},
                                   {"/g/page.png", "页", "tp"}, {"/g/../../x/c.png", "丙", "tc"}},
                                  1, 3, true)}});
    auto screen = show(std::make_shared<BeautyDiagramRootViewController>());
    ASSERT_TRUE(answered(kGallery));
    ASSERT_TRUE(ready(*screen));

    EXPECT_EQ(pagesAsked(), (std::vector<std::pair<std::string, std::string>>{{"1", ""}}));
    EXPECT_FALSE(server.requestsTo(kGallery).front().hasForm("qid"));
    auto* title = dynamic_cast<CustomNavigationTitleView*>(screen->navigationItem()->titleView().get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->label()->text(), "美图");
    EXPECT_EQ(screen->hud(), nullptr);

    // Every picture keeps its place in the answer's order; the two that failed have no file.
    const QStringList all{"甲", "缺", "乙", "页", "丙"};
    EXPECT_EQ(names(*screen), all);
    EXPECT_EQ(tileNames(*screen), all);
    const QString documents = QDir(pf::home::documents()).absolutePath() + "/";
    ASSERT_EQ(screen->arrayImage().size(), 5u);
    for (const int failed : {1, 3}) {
        SCOPED_TRACE(failed);
        EXPECT_TRUE(screen->arrayImage()[failed]->thumbUrl.isEmpty());
        EXPECT_FALSE(screen->arrayImage()[failed]->hasImage());
    }
    for (const int kept : {0, 2, 4}) {
        const QString& path = screen->arrayImage()[kept]->thumbUrl;
        EXPECT_TRUE(QDir::cleanPath(path).startsWith(documents)) << path.toStdString();
    }
    EXPECT_TRUE(screen->arrayImage()[4]->thumbUrl.endsWith("/g/x/c.png")) << screen->arrayImage()[4]->thumbUrl.toStdString();
    EXPECT_EQ(screen->pageNumber(), 2);

    ImageWaterView* wall = screen->waterView();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->frame(), (pf::Rect{5, 64, 310, 568}));
    EXPECT_EQ(wall->superview()->subviews().front().get(), wall) << "the lowest subview";
    EXPECT_EQ(wall->columnWidth(), 155);
    EXPECT_TRUE(pf::InfiniteScrollingTrigger::triggerOf(wall)->showsInfiniteScrolling());
    // Heights from the pictures' proportions (151 pt wide inside a 155-pt column); a failed picture
    // is a square with the missing picture.
    ASSERT_EQ(wall->tiles().size(), 5u);
    std::vector<double> heights;
    for (const auto& tile : wall->tiles()) heights.push_back(tile->frame().height);
    EXPECT_EQ(heights, (std::vector<double>{151 * 300.0 / 400 + 4, 155, 151 * 600.0 / 400 + 4, 155, 155}));
    EXPECT_EQ(missingTiles(*screen), (std::vector<bool>{false, true, false, true, false}));

    ASSERT_EQ(screen->regionalArray().size(), 2u);
    EXPECT_EQ(screen->regionalArray()[1]["name"].toString(), "岚山区");
    EXPECT_EQ(screen->scenicArray().toArray().size(), 2u) << "the first area's spots";

    // A tap on the third tile opens the viewer on the third picture of all.
    SelfImageVIew* third = wall->tiles()[2].get();
    const pf::Rect b = third->bounds();
    window->touchDown(third->convertPoint({b.width / 2, b.height / 2}, nullptr));
    window->touchUp(third->convertPoint({b.width / 2, b.height / 2}, nullptr));
    const auto& input = screen->lastViewerInput();
    EXPECT_EQ(input.pageIndex, 2);
    EXPECT_EQ(input.picTitles, all);
    ASSERT_EQ(input.imgUrls.size(), 5);
    EXPECT_EQ(input.imgUrls[2], screen->arrayImage()[2]->thumbUrl);
    EXPECT_TRUE(input.imgUrls[1].isEmpty());
    ASSERT_EQ(input.regional.size(), 5u);
    EXPECT_EQ(input.regional[2].toString(), "tb");
    EXPECT_EQ(input.regional[4].toString(), "tc");

    auto* viewer = dynamic_cast<PhotoViewController*>(screen->presentedViewController());
    ASSERT_NE(viewer, nullptr) << "the viewer is presented";
    EXPECT_EQ(viewer->pageIndex(), 2);
    EXPECT_EQ(viewer->imageArray(), input.imgUrls);
    EXPECT_EQ(viewer->picTitleArray(), input.picTitles);
    EXPECT_EQ(viewer->regionalArray(), input.regional);
    advance(1);
    window->layoutIfNeeded();
    EXPECT_EQ(viewer->currentPag(), 2) << "it opens on the tapped picture";
    EXPECT_NE(viewer->pageForIndex(2), nullptr);
}

TEST_F(GalleryScreenTest, ADragOverTheWallScrollsItAndOpensNothingWhileATapOpensTheViewer) {
    std::vector<Pic> first, second;
    for (int i = 0; i < 8; ++i) {
        const std::string path = "/w/" + std::to_string(i) + ".png";
        servePicture(path, 400, 600);
        first.push_back({path, "图" + std::to_string(i), "t"});
    }
    for (int i = 8; i < 10; ++i) {
        const std::string path = "/w/" + std::to_string(i) + ".png";
        servePicture(path, 400, 300);
        second.push_back({path, "图" + std::to_string(i), "t"});
    }
    answerPages({{{"1", ""}, page(first, 1, 2, true)}, {{"2", ""}, page(second, 2, 2)}});
    auto screen = show(std::make_shared<BeautyDiagramRootViewController>());
    ASSERT_TRUE(answered(kGallery));
    ASSERT_TRUE(ready(*screen));
    ImageWaterView* wall = screen->waterView();
    ASSERT_GT(wall->contentSize().height, wall->bounds().height) << "a page taller than the screen";

    // A drag that starts on a picture scrolls the wall.
    window->drag({160, 500}, {160, 100});
    advance(1);
    drain();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(wall->contentOffset().y, 400);
    EXPECT_EQ(pagesAsked().size(), 1u);

    // Pulled past its end, it asks for the next page, and still opens nothing.
    pullToEnd(*wall);
    ASSERT_TRUE(answered(kGallery, 2));
    ASSERT_TRUE(ready(*screen));
    drain();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(pagesAsked().back(), (std::pair<std::string, std::string>{"2", ""}));
    EXPECT_EQ(wall->tiles().size(), 10u);

    // A tap on a picture in view opens the viewer on it.
    advance(1);
    window->layoutIfNeeded();
    int tapped = -1;
    pf::Rect target;
    for (size_t i = 0; i < wall->tiles().size() && tapped < 0; ++i) {
        const pf::Rect r = wall->tiles()[i]->convertRect(wall->tiles()[i]->bounds(), nullptr);
        if (r.y >= 64 && r.maxY() <= 568) {
            tapped = static_cast<int>(i);
            target = r;
        }
    }
    ASSERT_GE(tapped, 0);
    window->tap({target.midX(), target.midY()});
    auto* viewer = dynamic_cast<PhotoViewController*>(screen->presentedViewController());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->pageIndex(), tapped);
    EXPECT_EQ(screen->lastViewerInput().picTitles.at(tapped), wall->tiles()[static_cast<size_t>(tapped)]->data()->desc);
}

TEST_F(GalleryScreenTest, AnAreaChangesOnlyTheSpotsAndASpotReloadsTheWallFromItsFirstPage) {
    standardGallery();
    auto screen = show(std::make_shared<BeautyDiagramRootViewController>());
    ASSERT_TRUE(answered(kGallery));
    ASSERT_TRUE(ready(*screen));
    auto wholeWall = screen->waterView()->sharedAs<ImageWaterView>();

    screen->filter();
    advance(0.5);
    ASSERT_TRUE(screen->isShow());
    EXPECT_EQ(screen->filterView()->transform(), pf::AffineTransform::translation(-320, 0));
    tapChoice(*screen, 1, 0);  // "岚山区"
    drain();
    EXPECT_EQ(screen->scenicArray().toArray().size(), 3u);
    window->layoutIfNeeded();
    ASSERT_NE(screen->filterView()->itemAtIndexPath(pf::IndexPath::forRow(2, 1)), nullptr);
    EXPECT_EQ(screen->filterView()->itemAtIndexPath(pf::IndexPath::forRow(2, 1))->titleLabel()->text(), "落霞亭");
    EXPECT_EQ(screen->filterView()->itemAtIndexPath(pf::IndexPath::forRow(0, 0))->titleLabel()->text(), "湖滨区");
    EXPECT_EQ(screen->regionalArray().size(), 2u);
    EXPECT_EQ(screen->waterView(), wholeWall.get()) << "the wall stays";
    EXPECT_EQ(server.requestsTo(kGallery).size(), 1u) << "an area sends nothing";
    EXPECT_TRUE(screen->isShow());

    tapChoice(*screen, 1, 1);  // "凤鸣山"
    EXPECT_EQ(screen->ID(), "2012");
    EXPECT_FALSE(screen->isShow()) << "the panel closes";
    ASSERT_TRUE(answered(kGallery, 2));
    ASSERT_TRUE(ready(*screen));
    advance(0.5);
    EXPECT_TRUE(screen->filterView()->isHidden());
    EXPECT_EQ(pagesAsked().back(), (std::pair<std::string, std::string>{"1", "2012"}));
    EXPECT_NE(screen->waterView(), wholeWall.get());
    EXPECT_EQ(wholeWall->superview(), nullptr) << "the whole gallery's wall is gone";
    EXPECT_EQ(names(*screen), (QStringList{"凤一", "凤二"}));
    EXPECT_EQ(tileNames(*screen), (QStringList{"凤一", "凤二"}));
    EXPECT_EQ(screen->scenicNumber(), 2);
    EXPECT_EQ(screen->pageNumber(), 2) << "the whole gallery's counter keeps its value";

    pullToEnd(*screen->waterView());
    ASSERT_TRUE(answered(kGallery, 3));
    ASSERT_TRUE(ready(*screen));
    EXPECT_EQ(pagesAsked().back(), (std::pair<std::string, std::string>{"2", "2012"}));
    EXPECT_EQ(tileNames(*screen), (QStringList{"凤一", "凤二", "凤三"}));
    EXPECT_FALSE(pf::InfiniteScrollingTrigger::triggerOf(screen->waterView())->showsInfiniteScrolling())
        << "page 2 of 2 was the last";
}

// A first page with no usable picture still builds the filter and a wall of its own height (the
// taller column of 1 + 70): an empty list says nothing, records that are no pictures are dropped
// and said as a failure only when none of the page was usable. The spots are reached as ever.
TEST_F(GalleryScreenTest, AFirstPageWithoutPicturesStillBuildsTheFilterAndTheWallAndJunkIsDropped) {
    standardGallery();
    const std::string junk = R"(null,5,"x",{"name":"无图"},{"imgPath":7})";
    const std::string pictures = page({{"/g/a.png", "甲", "ta"}}, 1, 2, true);
    const std::string empty = page({}, 1, 2, true);
    const std::string listStart = R"({"list":[)";
    const struct {
        const char* name;
        std::string answer;
        QStringList tiles, said;
    } cases[] = {
        {"an empty list", empty, {}, {}},
        {"junk beside a picture", listStart + junk + "," + pictures.substr(listStart.size()), {"甲"}, {}},
        {"junk only", listStart + junk + empty.substr(listStart.size()), {}, {kFailedText}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        answerPages({{{"1", ""}, c.answer},
                     {{"1", "2012"}, page({{"/s/1.png", "凤一", "s1"}, {"/s/2.png", "凤二", "s2"}}, 1, 2)}});
        auto screen = show(std::make_shared<BeautyDiagramRootViewController>());
        ASSERT_TRUE(answered(kGallery));
        ASSERT_TRUE(ready(*screen));
        drain();
        EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
        EXPECT_EQ(lqtest::messagesShown(*window), c.said);
        EXPECT_EQ(tileNames(*screen), c.tiles);
        ASSERT_NE(screen->waterView(), nullptr);
        if (c.tiles.isEmpty()) {
            EXPECT_EQ(screen->waterView()->contentSize().height, 71);
        }
        EXPECT_EQ(screen->pageNumber(), 2);
        EXPECT_EQ(screen->regionalArray().size(), 2u);

        screen->filter();
        advance(0.5);
        tapChoice(*screen, 1, 0);  // "岚山区"
        drain();
        tapChoice(*screen, 1, 1);  // "凤鸣山"
        ASSERT_TRUE(answered(kGallery, 2));
        ASSERT_TRUE(ready(*screen));
        EXPECT_EQ(pagesAsked().back(), (std::pair<std::string, std::string>{"1", "2012"}));
        EXPECT_EQ(tileNames(*screen), (QStringList{"凤一", "凤二"}));
        advance(2);
    }
}

TEST_F(GalleryScreenTest, AnAnswerOfTheOlderSetAddsNothingOnceASpotIsChosen) {
    standardGallery([](const std::string& page, const std::string& qid) { return page == "2" && qid.empty(); });
    auto screen = show(std::make_shared<BeautyDiagramRootViewController>());
    ASSERT_TRUE(answered(kGallery));
    ASSERT_TRUE(ready(*screen));
    pullToEnd(*screen->waterView());
    ASSERT_TRUE(heldWaiting());
    EXPECT_EQ(pagesAsked().back(), (std::pair<std::string, std::string>{"2", ""}));

    // "岚山区", then "凤鸣山", while page 2 of the whole gallery is on its way.
    FilterView& panel = *screen->filterView();
    screen->filterViewDidSelectedAtIndexPathWithSelStatus(panel, pf::IndexPath::forRow(1, 0), true);
    screen->filterViewDidSelectedAtIndexPathWithSelStatus(panel, pf::IndexPath::forRow(1, 1), true);
    ASSERT_TRUE(waitFor([&] { return tileNames(*screen) == QStringList{"凤一", "凤二"}; }));
    release();
    ASSERT_TRUE(waitFor([&] { return pf::runloop::busyCount() == 0; }));
    drain();
    EXPECT_EQ(names(*screen), (QStringList{"凤一", "凤二"}));
    EXPECT_EQ(tileNames(*screen), (QStringList{"凤一", "凤二"}));
    EXPECT_EQ(screen->scenicNumber(), 2);
    EXPECT_TRUE(server.requestsTo("/g/d.png").empty()) << "the older page's pictures are not even downloaded";
}

TEST_F(GalleryScreenTest, DownloadsOfAnOlderSetStopAndItsPicturesNeverReachTheWall) {
    servePicture("/g/a.png", 400, 300);
    // The spot's first four pictures are held at the server while they download (a few at once);
    // the last two wait for one of them to end.
    std::vector<Pic> spot;
    for (int i = 1; i <= 6; ++i) {
        const std::string path = "/s/" + std::to_string(i) + ".png";
        spot.push_back({path, "凤" + std::to_string(i), "s"});
        holdAnswers("GET", path, [](const devserver::Request&) { return true; },
                    [](const devserver::Request&) { return Answer::text(png(400, 500).toStdString(), "image/png"); });
    }
    server.answerWith("POST", kGallery, [this, spot](const devserver::Request& r) {
        if (r.formValue("qid") == "2012") return Answer::json(page(spot, 1, 1));
        if (r.formValue("qid") == "2002") return Answer::json(page({}, 1, 1));
        return Answer::json(page({{"/g/a.png", "甲", "ta"}}, 1, 2, true));
    });
    auto screen = show(std::make_shared<BeautyDiagramRootViewController>());
    ASSERT_TRUE(answered(kGallery));
    ASSERT_TRUE(ready(*screen));

    FilterView& panel = *screen->filterView();
    screen->filterViewDidSelectedAtIndexPathWithSelStatus(panel, pf::IndexPath::forRow(1, 0), true);
    screen->filterViewDidSelectedAtIndexPathWithSelStatus(panel, pf::IndexPath::forRow(1, 1), true);
    ASSERT_TRUE(heldWaiting(4));
    // Another area's spot while the first spot's pictures are on their way.
    screen->filterViewDidSelectedAtIndexPathWithSelStatus(panel, pf::IndexPath::forRow(0, 0), true);
    screen->filterViewDidSelectedAtIndexPathWithSelStatus(panel, pf::IndexPath::forRow(1, 1), true);
    EXPECT_EQ(screen->ID(), "2002");
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kGallery).size() >= 3; }));
    release();
    ASSERT_TRUE(waitFor([&] { return pf::runloop::busyCount() == 0 && !screen->isLoading(); }));
    drain();
    EXPECT_TRUE(names(*screen).isEmpty());
    EXPECT_TRUE(tileNames(*screen).isEmpty());
    EXPECT_TRUE(server.requestsTo("/s/5.png").empty()) << "no download starts once its set is over";
    EXPECT_TRUE(server.requestsTo("/s/6.png").empty());
}

// The pictures of a page load a few at once, not one after another; each has a deadline of its
// own, so one that never comes holds the page up for no longer than that, and then shows missing.
TEST_F(GalleryScreenTest, APagesPicturesLoadAFewAtOnceAndOneThatNeverComesShowsMissingAtItsDeadline) {
    std::vector<Pic> pics;
    for (int i = 1; i <= 8; ++i) {
        const std::string path = "/h/" + std::to_string(i) + ".png";
        pics.push_back({path, "图" + std::to_string(i), "t"});
        if (i == 8) {
            server.answer("GET", path, Answer{200, "", "image/png", 0.0, true});  // never answered
        } else {
            holdAnswers("GET", path, [](const devserver::Request&) { return true; },
                        [](const devserver::Request&) { return Answer::text(png(400, 300).toStdString(), "image/png"); });
        }
    }
    answerPages({{{"1", ""}, page(pics, 1, 1, true)}});
    auto screen = show(std::make_shared<BeautyDiagramRootViewController>());
    ASSERT_TRUE(heldWaiting(4)) << "four pictures on their way at once";
    const auto asked = [&] {
        size_t n = 0;
        for (int i = 1; i <= 8; ++i) n += server.requestsTo("/h/" + std::to_string(i) + ".png").size();
        return n;
    };
    EXPECT_EQ(asked(), 4u) << "and no more";
    release();
    // Seven arrive (and are kept under Documents); the last one never answers.
    const QDir kept(QDir(pf::home::documents()).filePath(QStringLiteral("127.0.0.1/h")));
    ASSERT_TRUE(waitFor([&] { return asked() == 8u && kept.entryList(QDir::Files).size() == 7; }));
    drain();
    // At its deadline the page is shown, the last picture as missing.
    EXPECT_TRUE(screen->isLoading());
    advance(21);
    ASSERT_TRUE(ready(*screen));
    EXPECT_EQ(names(*screen), (QStringList{"图1", "图2", "图3", "图4", "图5", "图6", "图7", "图8"}));
    EXPECT_EQ(tileNames(*screen), names(*screen));
    EXPECT_EQ(missingTiles(*screen), (std::vector<bool>{false, false, false, false, false, false, false, true}));
    EXPECT_TRUE(screen->arrayImage().back()->thumbUrl.isEmpty());
}

// A picture cut short is no picture: its tile shows missing and nothing of it is kept; a copy
// under Documents that an earlier download left cut short is dropped and fetched again.
TEST_F(GalleryScreenTest, ACutPictureShowsMissingAndACutCopyUnderDocumentsIsFetchedAgain) {
    QImage drawn(600, 400, QImage::Format_RGB32);
    drawn.fill(Qt::darkYellow);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    drawn.save(&buffer, "JPEG");
    Answer cut = Answer::text(jpeg.toStdString(), "image/jpeg");
    cut.cutAfter = jpeg.size() * 4 / 10;
    server.answer("GET", "/g/cut.jpg", cut);
    server.answer("GET", "/g/old.jpg", Answer::text(jpeg.toStdString(), "image/jpeg"));
    const QString oldCopy = QDir(pf::home::documents()).filePath(QStringLiteral("127.0.0.1/g/old.jpg"));
    QDir().mkpath(QFileInfo(oldCopy).absolutePath());
    QFile file(oldCopy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg.left(jpeg.size() * 4 / 10));
    file.close();
    answerPages({{{"1", ""}, page({{"/g/cut.jpg", "断", "t"}, {"/g/old.jpg", "旧", "t"}}, 1, 1, true)}});
    auto screen = show(std::make_shared<BeautyDiagramRootViewController>());
    ASSERT_TRUE(answered(kGallery));
    ASSERT_TRUE(ready(*screen));

    EXPECT_EQ(names(*screen), (QStringList{"断", "旧"}));
    EXPECT_EQ(tileNames(*screen), names(*screen));
    EXPECT_EQ(missingTiles(*screen), (std::vector<bool>{true, false}));
    EXPECT_FALSE(QFileInfo::exists(QDir(pf::home::documents()).filePath(QStringLiteral("127.0.0.1/g/cut.jpg"))));
    EXPECT_EQ(server.requestsTo("/g/old.jpg").size(), 1u);
    EXPECT_EQ(QFileInfo(oldCopy).size(), jpeg.size());
    ASSERT_EQ(screen->arrayImage().size(), 2u);
    EXPECT_TRUE(screen->arrayImage()[0]->thumbUrl.isEmpty());
    EXPECT_EQ(screen->arrayImage()[1]->width, 600);
    EXPECT_EQ(screen->arrayImage()[1]->height, 400);
}

// A picture whose body never ends (sent chunked, without a length) is cut at the picture cap as it
// arrives: its tile shows missing, nothing of it is kept, and the pictures beside it come.
TEST_F(GalleryScreenTest, APictureWithoutEndShowsMissingAndThePicturesBesideItCome) {
    servePicture("/g/a.png", 400, 300);
    servePicture("/g/c.png", 300, 300);
    Answer endless = Answer::text(png(400, 300).toStdString() + std::string(256 * 1024, '\0'), "image/png");
    endless.endless = true;  // the picture's bytes and more, over and over
    endless.bytesPerSecond = 128.0 * 1024 * 1024;
    server.answer("GET", "/g/endless.png", endless);
    answerPages({{{"1", ""}, page({{"/g/a.png", "甲", "t"}, {"/g/endless.png", "无尽", "t"}, {"/g/c.png", "丙", "t"}}, 1, 1, true)}});
    auto screen = show(std::make_shared<BeautyDiagramRootViewController>());
    ASSERT_TRUE(answered(kGallery));
    ASSERT_TRUE(ready(*screen));
    ASSERT_TRUE(waitFor([&] { return server.endlessAnswersInFlight() == 0; }));

    EXPECT_EQ(tileNames(*screen), (QStringList{"甲", "无尽", "丙"}));
    EXPECT_EQ(missingTiles(*screen), (std::vector<bool>{false, true, false}));
    const QDir kept(QDir(pf::home::documents()).filePath(QStringLiteral("127.0.0.1/g")));
    EXPECT_EQ(kept.entryList(QDir::Files | QDir::Hidden), (QStringList{"a.png", "c.png"}));
    // No more than the cap and what the sockets hold was ever sent (and so read).
    EXPECT_LT(server.endlessBytesSent(), pf::picture::maximumFileBytes + (48LL << 20));
}

TEST_F(GalleryScreenTest, APageThatArrivesLateIsAppendedOnce) {
    standardGallery([](const std::string& page, const std::string& qid) { return page == "2" && qid.empty(); });
    auto screen = show(std::make_shared<BeautyDiagramRootViewController>());
    ASSERT_TRUE(answered(kGallery));
    ASSERT_TRUE(ready(*screen));
    ImageWaterView* wall = screen->waterView();
    pullToEnd(*wall);
    ASSERT_TRUE(heldWaiting());
    ASSERT_NE(screen->hud(), nullptr);
    EXPECT_EQ(screen->hud()->labelText(), "正在加载...");
    // The trigger's indicator stops after a second; the user reaches the end again and again.
    advance(1);
    scrollToEnd(*wall);
    advance(1);
    scrollToEnd(*wall);
    screen->reloadData();
    release();
    ASSERT_TRUE(answered(kGallery, 2));
    ASSERT_TRUE(ready(*screen));
    EXPECT_EQ(pagesAsked(), (std::vector<std::pair<std::string, std::string>>{{"1", ""}, {"2", ""}}));
    EXPECT_EQ(screen->waterView(), wall);
    EXPECT_EQ(tileNames(*screen), (QStringList{"甲", "乙", "丙", "丁", "戊"}));
    EXPECT_EQ(screen->arrayImage().size(), 5u);
    EXPECT_EQ(screen->pageNumber(), 3);
    EXPECT_EQ(screen->hud(), nullptr);
}

TEST_F(GalleryScreenTest, TheHomeButtonAndTheListSceneOpenTheGalleryWithTheDemoPictures) {
    server.setDataDir(std::string(LQ_SOURCE_DIR) + "/resources/demo");
    MainStoryboard::registerScenes();
    auto made = screens::make(screens::Target::BeautyDiagram);
    ASSERT_NE(std::dynamic_pointer_cast<BeautyDiagramRootViewController>(made), nullptr) << "the home page's \"美图\"";
    show(made);
    auto* gallery = topAs<BeautyDiagramRootViewController>();
    ASSERT_NE(gallery, nullptr);
    ASSERT_TRUE(waitFor([&] { return gallery->waterView() && !gallery->isLoading() && pf::runloop::busyCount() == 0; }));
    EXPECT_GE(gallery->waterView()->tiles().size(), 8u);
    std::set<double> heights;
    for (const auto& tile : gallery->waterView()->tiles()) heights.insert(tile->frame().height);
    EXPECT_GE(heights.size(), 3u) << "pictures of several shapes make a waterfall";
    EXPECT_GE(gallery->regionalArray().size(), 2u);
    for (const pf::Value& area : gallery->allScenicArray().toArray()) {
        EXPECT_FALSE(area["list"].toArray().empty()) << area["title"].toString().toStdString();
        for (const pf::Value& spot : area["list"].toArray()) EXPECT_FALSE(spot["qid"].toString().isEmpty());
    }
    // A spot of the demo has pictures of its own.
    gallery->filterViewDidSelectedAtIndexPathWithSelStatus(*gallery->filterView(), pf::IndexPath::forRow(0, 1), true);
    ASSERT_TRUE(waitFor([&] { return gallery->waterView() && !gallery->isLoading() && pf::runloop::busyCount() == 0; }));
    EXPECT_FALSE(gallery->arrayImage().empty());
    nav->popViewController(false);

    auto list = pf::Storyboard::named("Main")->instantiateViewController("BeautyDiagramViewController");
    auto* scene = dynamic_cast<BeautyDiagramViewController*>(list.get());
    ASSERT_NE(scene, nullptr);
    nav->pushViewController(list, false);
    window->layoutIfNeeded();
    ASSERT_TRUE(waitFor([&] { return !scene->rows().empty() && pf::runloop::busyCount() == 0; }));
    EXPECT_EQ(server.requestsTo(kGallery).back().formValue("page"), "1");
    EXPECT_FALSE(server.requestsTo(kGallery).back().hasForm("qid"));
    EXPECT_TRUE(!scene->mask() || !scene->mask()->superview()) << "the indicator is gone";
    EXPECT_EQ(scene->table()->rectForRowAtIndexPath({0, 0}).height, 190);
    // Its footer pages on when a finger pulls the table past its end, over rows that open nothing.
    lqtest::pullPastEnd(*window, *scene->table());
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kGallery).back().formValue("page") == "2" && pf::runloop::busyCount() == 0; }));
    EXPECT_EQ(top(), scene);
    scene->table()->tapRowAtIndexPath({0, 0});
    drain();
    EXPECT_NE(topAs<BeautyDiagramRootViewController>(), nullptr);
}

// Pictures whose decode would be far more work than they show (progressive JPEGs of 40,000 scans
// that change nothing, which pass every header check) show as missing on the wall, and the
// pictures of a screen opened meanwhile (the video list's) still come.
TEST_F(GalleryScreenTest, PicturesOfTooMuchDecodingWorkShowMissingAndAnotherScreensPicturesStillCome) {
    devserver::hostile::Pages pages;
    pages.kind = devserver::hostile::Kind::ScanHeavyJpeg;
    pages.side = 1024;
    pages.emptyScans = 40000;
    pages.galleryPictures = 24;
    pages.listRows = 0;
    devserver::hostile::mountPages(server, pages);
    std::string clips;
    for (int i = 1; i <= 2; ++i) {
        const std::string poster = "/v/" + std::to_string(i) + ".png";
        servePicture(poster, 640, 360);
        clips += std::string(clips.empty() ? "" : ",") + R"({"name":"片)" + std::to_string(i) + R"(","imgPath":")" +
                 server.origin() + poster + R"(","videoPath":"http://video.test/)" + std::to_string(i) + R"(.avi"})";
    }
    server.answer("POST", "/api/member/video.jspx", Answer::json(R"({"list":[)" + clips + "]}"));

    auto screen = show(std::make_shared<BeautyDiagramRootViewController>());
    ASSERT_TRUE(waitFor([&] { return screen->waterView() && screen->waterView()->tiles().size() == 24u; }, 30000));
    // The user goes on to the video list while the wall's pictures load.
    auto list = std::make_shared<AudioRootViewController>();
    nav->pushViewController(list, false);
    window->layoutIfNeeded();
    const auto missing = pf::Image::named(QStringLiteral("zanwu"));
    const auto postersShown = [&] {
        window->layoutIfNeeded();
        for (int row = 0; row < 2; ++row) {
            auto* cell = dynamic_cast<AudioRootCell*>(list->tableView()->cellForRowAtIndexPath({0, row}));
            if (!cell || !cell->bgImageView()->image() || cell->bgImageView()->image() == missing) return false;
        }
        return true;
    };
    ASSERT_TRUE(waitFor(postersShown)) << "the video list's pictures came";
    ASSERT_TRUE(waitFor([] { return pf::runloop::busyCount() == 0; }));
    EXPECT_EQ(missingTiles(*screen), std::vector<bool>(24, true));
}

// Pictures that carry far more than their pixels (a text chunk, comments, compressed texts and
// suggested palettes) show on the wall, and the wall keeps nothing of them but their pixels.
TEST_F(GalleryScreenTest, PicturesCarryingMoreThanTheirPixelsShowAndOnlyTheirPixelsAreKept) {
    const struct {
        std::string path;
        std::string bytes;
        const char* type;
    } pictures[] = {
        {"/m/text.png", devserver::hostile::pngWithText(400, 300, 4LL << 20), "image/png"},
        {"/m/comments.jpg", devserver::hostile::jpegWithComments(400, 300, 4LL << 20), "image/jpeg"},
        {"/m/chunks.png", devserver::hostile::pngWithChunks(400, 300, 8, 7LL << 20, 200, 2000), "image/png"},
    };
    std::vector<Pic> pics;
    for (const auto& p : pictures) {
        server.answer("GET", p.path, Answer::text(p.bytes, p.type));
        pics.push_back({p.path, "多", "t"});
    }
    answerPages({{{"1", ""}, page(pics, 1, 1, true)}});
    auto screen = show(std::make_shared<BeautyDiagramRootViewController>());
    ASSERT_TRUE(answered(kGallery));
    ASSERT_TRUE(ready(*screen));
    EXPECT_EQ(missingTiles(*screen), (std::vector<bool>{false, false, false}));
    for (const auto& tile : screen->waterView()->tiles()) {
        const QImage& bitmap = tile->imageView()->image()->bitmap();
        EXPECT_LE(bitmap.width(), 312) << "decoded for its tile";
        EXPECT_TRUE(bitmap.textKeys().isEmpty()) << bitmap.textKeys().join(", ").toStdString();
        EXPECT_FALSE(bitmap.colorSpace().isValid());
    }
}

}  // namespace
