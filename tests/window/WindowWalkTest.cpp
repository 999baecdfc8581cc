// The app in its desktop window on an X server of the test's own, walked as a user walks it: the
// mouse's presses, moves and releases go through the X server to the window, and after each step
// the server's own picture of the window (what a person sees there, whatever covers it) is compared
// with the headless picture of the same steps (the script runner's `shot`). Each walk opens screens
// with web pages, maps, video, a panorama or the keyboard area and goes back from them; a drag on a
// panorama must turn it. Each walk is a test of its own, so the walks run in parallel.
//
// The pictures may differ only by
// - antialiasing and scaling noise: a channel off by up to 24 of 255, on at most 0.5% of the pixels;
// - the parts that move by themselves with real time, named by the step that masks them (a clip
//   that plays, and its clock).
// A window picture is taken again until it matches its headless picture or a bound passes (the
// window shows a step once its pages and pictures have come, which takes as long as it takes).
#include "tests/support/AppSandbox.h"
#include "tests/support/DemoServer.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/XDisplay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QPainter>
#include <QProcess>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double kPixelsPerPoint = 2.0;
// A step's bound: far beyond what a step takes on a loaded machine; only a window that never shows
// the step's screen reaches it. Bounds of real time are stretched in the sanitizer builds
// (lqtest::realTimeBoundMs).
constexpr int kStepBoundMs = 45000;
const lqtest::PictureTolerance kTolerance{24, 0.005};

// One thing a user does, in points of the 4-inch screen: a tap, or a drag (slow, over `seconds`,
// resting before the finger lifts; with no seconds a flick).
struct Step {
    std::string name;
    enum Kind { Tap, Drag } kind = Tap;
    QPointF from, to;
    double seconds = 0;
    std::vector<QRectF> allowed;  // parts that change by themselves (points)
    bool turns = false;           // a panorama under the finger: the step turns the view
};

Step tap(std::string name, double x, double y, std::vector<QRectF> allowed = {}) {
    return {std::move(name), Step::Tap, {x, y}, {x, y}, 0, std::move(allowed)};
}
Step drag(std::string name, QPointF from, QPointF to, double seconds = 0) {
    return {std::move(name), Step::Drag, from, to, seconds, {}};
}
Step turn(std::string name, QPointF from, QPointF to, double seconds = 0) {
    Step s = drag(std::move(name), from, to, seconds);
    s.turns = true;
    return s;
}

struct Walk {
    std::string name;
    std::vector<Step> steps;
};

// The standard back item is at (24, 43); the tabs along the bottom; a clip's picture and its
// clock run on by themselves.
std::vector<Walk> walks() {
    const Step back = tap("back", 24, 43);
    return {
        {"tabs", {tap("topics", 96, 544), tap("nearby map", 160, 544), tap("tools", 224, 544), tap("member", 288, 543),
                  tap("home", 32, 544)}},
        {"attraction_detail", {tap("attractions", 82, 411), tap("渠湖风景区", 160, 160),
                               drag("introduction", {160, 500}, {160, 150}, 0.5), back, back}},
        {"hotel_detail", {tap("hotels", 238, 411), tap("渠湖国际大酒店", 160, 160), back, back}},
        {"news_article", {tap("news", 238, 487), tap("latest article", 160, 300), back, back}},
        {"topic", {tap("topics", 96, 544), tap("春到渠湖", 160, 160), tap("its guide", 160, 384), back, back,
                   tap("home", 32, 544)}},
        {"virtual_tour", {tap("virtual tour", 96, 296), turn("turned slowly", {220, 300}, {120, 300}, 0.6),
                          turn("turned by a flick", {100, 250}, {220, 280}), back}},
        {"panorama", {tap("attractions", 82, 411), tap("渠湖风景区", 160, 160), tap("its panoramas", 136, 466),
                      turn("turned", {220, 300}, {100, 300}, 0.6), turn("turned by a flick", {80, 200}, {240, 260}),
                      tap("back to the detail", 25, 544), back, back}},
        {"video", {tap("videos", 160, 296), tap("a clip playing", 160, 280, {{0, 194, 320, 180}, {0, 528, 320, 40}}),
                   tap("back", 29, 35)}},
        {"keyboard_area", {tap("tools", 224, 544), tap("flight query", 160, 139), tap("date wheels", 160, 288),
                           tap("a year on", 64, 519), tap("closed", 290, 388), tap("back", 30, 42), tap("home", 32, 544)}},
        {"microblog", {tap("tools", 224, 544), tap("microblog", 160, 489), tap("back", 30, 42), tap("home", 32, 544)}},
    };
}

// The step as a line of the script runner.
std::string scriptLine(const Step& s) {
    auto n = [](double v) { return QString::number(v).toStdString(); };
    if (s.kind == Step::Tap) return "tap " + n(s.from.x()) + " " + n(s.from.y());
    std::string line = "drag " + n(s.from.x()) + " " + n(s.from.y()) + " " + n(s.to.x()) + " " + n(s.to.y());
    if (s.seconds > 0) line += " " + n(s.seconds);
    return line;
}

// The step as the mouse does it on the X server, with the window's top left corner at `origin`
// (the same moves and pauses as the script runner's touches).
std::vector<lqtest::XDisplay::MouseStep> mouseSteps(const Step& s, QPoint origin) {
    using M = lqtest::XDisplay::MouseStep;
    auto at = [&](QPointF p) {
        return origin + QPoint(int(std::lround(p.x() * kPixelsPerPoint)), int(std::lround(p.y() * kPixelsPerPoint)));
    };
    std::vector<M> out{{M::Move, at(s.from)}, {M::Press, {}}};
    if (s.kind == Step::Drag) {
        const int steps = s.seconds > 0 ? std::max(12, int(std::ceil(s.seconds / 0.1))) : 12;
        for (int i = 1; i <= steps; ++i) {
            if (s.seconds > 0) out.push_back({M::Pause, {}, s.seconds / steps});
            const double f = double(i) / steps;
            out.push_back({M::Move, at(s.from + (s.to - s.from) * f)});
        }
        if (s.seconds > 0) out.push_back({M::Pause, {}, 0.1});
    }
    out.push_back({M::Release, {}});
    return out;
}

// Both pictures with the step's changing parts blacked out.
QImage masked(QImage picture, const std::vector<QRectF>& allowed) {
    if (allowed.empty() || picture.isNull()) return picture;
    picture = picture.convertToFormat(QImage::Format_RGB32);
    QPainter p(&picture);
    for (const QRectF& r : allowed) {
        p.fillRect(QRectF(r.x() * kPixelsPerPoint, r.y() * kPixelsPerPoint, r.width() * kPixelsPerPoint,
                          r.height() * kPixelsPerPoint),
                   Qt::black);
    }
    return picture;
}

class WindowWalkTest : public lqtest::Fixture, public testing::WithParamInterface<Walk> {
protected:
    void SetUp() override {
        Fixture::SetUp();
        std::string error;
        ASSERT_TRUE(lqtest::serveDemoData(server, &error)) << error;
        ASSERT_GT(server.start(), 0);
        const QString origin = QString::fromStdString(server.origin());
        headless = std::make_unique<lqtest::AppSandbox>(QDir(pf::home::path()).filePath("headless"), origin);
        windowed = std::make_unique<lqtest::AppSandbox>(QDir(pf::home::path()).filePath("window"), origin);
        ASSERT_TRUE(headless->ready() && windowed->ready());
    }
    void TearDown() override {
        if (app) {
            app->kill();
            app->waitForFinished(10000);
        }
        server.stop();
        Fixture::TearDown();
    }

    // The headless pictures of the walk: the start screen, then one after each step.
    std::vector<QImage> headlessPictures(const Walk& walk) {
        std::string script = "settle\nshot " + headless->path("shots/0.png").toStdString() + "\n";
        for (size_t i = 0; i < walk.steps.size(); ++i) {
            script += scriptLine(walk.steps[i]) + "\nsettle\nshot " +
                      headless->path(QStringLiteral("shots/%1.png").arg(i + 1)).toStdString() + "\n";
        }
        const lqtest::AppSandbox::Run run = headless->walk(QByteArray::fromStdString(script));
        EXPECT_TRUE(run.finished && run.status == QProcess::NormalExit && run.code == 0) << run.err.toStdString();
        std::vector<QImage> pictures;
        for (size_t i = 0; i <= walk.steps.size(); ++i) pictures.emplace_back(headless->path(QStringLiteral("shots/%1.png").arg(i)));
        return pictures;
    }

    // The app's window among the server's viewable top-level windows, once it shows.
    bool findWindow(const lqtest::XDisplay& x) {
        QDeadlineTimer deadline(lqtest::realTimeBoundMs(60000));
        while (!deadline.hasExpired() && app->state() == QProcess::Running) {
            for (const auto& w : x.viewableTopLevels()) {
                if (w.name == QLatin1String("\"Lanqu Guide\"")) {
                    windowRect = w.rect;
                    return true;
                }
            }
            // A pause in which QProcess also learns that the app has ended (it learns nothing while
            // the test sleeps).
            app->waitForFinished(100);
        }
        return false;
    }

    // Takes the window's picture until it matches `expected` or the bound passes; answers the
    // last comparison, and leaves the last picture in `last`.
    lqtest::PictureDifference awaitPicture(const lqtest::XDisplay& x, const QImage& expected, const std::vector<QRectF>& allowed) {
        const QImage want = masked(expected, allowed);
        QDeadlineTimer deadline(lqtest::realTimeBoundMs(kStepBoundMs));
        lqtest::PictureDifference d;
        do {
            last = x.screenPicture().copy(windowRect);
            d = lqtest::comparePictures(masked(last, allowed), want, kTolerance);
            if (d.within(kTolerance)) return d;
            app->waitForFinished(150);  // a pause that notices the app ending
        } while (!deadline.hasExpired() && app->state() == QProcess::Running);
        return d;
    }

    // Keeps both pictures of a failed step beside each other for a person to look at.
    QString keep(const std::string& walk, size_t step, const QImage& expected) const {
        const QString folder = QDir::temp().filePath(QStringLiteral("lanqu-window-walk/%1").arg(QString::fromStdString(walk)));
        QDir().mkpath(folder);
        last.save(QDir(folder).filePath(QStringLiteral("%1-window.png").arg(step)));
        expected.save(QDir(folder).filePath(QStringLiteral("%1-headless.png").arg(step)));
        return folder;
    }

    devserver::DevServer server;
    std::unique_ptr<lqtest::AppSandbox> headless, windowed;
    std::unique_ptr<QProcess> app;
    QRect windowRect;
    QImage last;
};

TEST_P(WindowWalkTest, EachStepShowsInTheWindowWhatItShowsHeadless) {
    const Walk& walk = GetParam();
    const std::vector<QImage> expected = headlessPictures(walk);
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_FALSE(expected[i].isNull()) << "no headless picture " << i;

    // No X server is a failure, never a skip: the window is a user's path.
    lqtest::XDisplay x;
    ASSERT_TRUE(x.running()) << x.error().toStdString();
    app = windowed->launchWindow(x.name());
    ASSERT_TRUE(app->waitForStarted(20000));
    ASSERT_TRUE(findWindow(x)) << "the window did not show\n" << app->readAllStandardError().toStdString();
    ASSERT_EQ(windowRect.size(), expected[0].size());
    QImage before;  // the window's picture after the step before

    for (size_t i = 0; i < expected.size(); ++i) {
        const Step* step = i > 0 ? &walk.steps[i - 1] : nullptr;
        const std::string name = step ? step->name : "start";
        SCOPED_TRACE(name);
        if (step) {
            ASSERT_TRUE(x.mouse(mouseSteps(*step, windowRect.topLeft()))) << "the mouse could not be moved";
        }
        const lqtest::PictureDifference d = awaitPicture(x, expected[i], step ? step->allowed : std::vector<QRectF>{});
        if (!d.within(kTolerance)) {
            ADD_FAILURE() << "the window does not show what the headless run shows after \"" << name << "\": "
                          << d.describe().toStdString() << "; pictures in " << keep(walk.name, i, expected[i]).toStdString()
                          << "\n" << app->readAllStandardError().toStdString();
            return;
        }
        // A drag on a panorama turns it, headless and in the window: much of the picture changes.
        if (step && step->turns) {
            constexpr double turned = 0.05;  // a still view differs by nothing; a turned one by 7% and more
            EXPECT_GT(lqtest::comparePictures(expected[i - 1], expected[i]).fraction(), turned) << "headless";
            EXPECT_GT(lqtest::comparePictures(before, last).fraction(), turned) << "in the window";
        }
        before = last;
        // With LQ_SCREENSHOT_DIR set, each step's window picture is kept there (the README's
        // pictures of the window come from here).
        if (const QString dir = qEnvironmentVariable("LQ_SCREENSHOT_DIR"); !dir.isEmpty()) {
            last.save(QDir(dir).filePath(QStringLiteral("window-%1-%2.png").arg(QString::fromStdString(walk.name)).arg(i)));
        }
        // Only the app's own window is on the screen: its pages and videos are drawn into it.
        const auto shown = x.viewableTopLevels();
        ASSERT_EQ(shown.size(), 1u) << "a window of the app's views is on the screen over its window";
    }
    EXPECT_EQ(app->state(), QProcess::Running) << app->readAllStandardError().toStdString();
}

void PrintTo(const Walk& w, std::ostream* os) { *os << w.name; }

INSTANTIATE_TEST_SUITE_P(Walks, WindowWalkTest, testing::ValuesIn(walks()),
                         [](const testing::TestParamInfo<Walk>& info) { return info.param.name; });

}  // namespace
