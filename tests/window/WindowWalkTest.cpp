// The app in its desktop window on an X server of the test's own, walked as a user walks it: the
// mouse's presses, moves and releases go through the X server to the window, and after each step
// the server's own picture of the window (what a person sees there, whatever covers it) is compared
// with the headless picture of the same steps (the script runner's `shot`). Each walk opens screens
// with web pages, maps, video, a panorama or the keyboard area and goes back from them; a drag on a
// panorama must turn it. Each walk is a test of its own, so the walks run in parallel.
//
// Each step names the screen it reaches, and its picture must show it (a title, or a feature of
// that screen, compared with the pictures of docs/), so that a walk that goes astray fails rather
// than comparing pictures of the wrong screens.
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
#include <functional>
#include <memory>
#include <optional>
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

// What shows that a step reached the screen it names, in the walk's pictures (the start screen's,
// then one a step) at the step's: nothing when it shows, else what shows instead.
struct Mark {
    std::string what;
    std::function<std::string(const std::vector<QImage>& pictures, size_t at)> misses;
};

QRect pixels(const QRectF& points) {
    return QRectF(points.x() * kPixelsPerPoint, points.y() * kPixelsPerPoint, points.width() * kPixelsPerPoint,
                  points.height() * kPixelsPerPoint)
        .toAlignedRect();
}

// The part `at` of the picture shows what the part `from` (the same, by default) of the picture
// `docs/NAME` shows.
Mark looksLike(const char* name, QRectF from, std::optional<QRectF> at = std::nullopt) {
    return {std::string("as docs/") + name + " shows it", [name, from, at](const std::vector<QImage>& pictures, size_t i) -> std::string {
                const QImage& now = pictures[i];
                const QImage reference(lqtest::sourcePath(QStringLiteral("docs/%1").arg(QString::fromLatin1(name))));
                if (reference.isNull()) return "no picture docs/" + std::string(name);
                const lqtest::PictureDifference d =
                    lqtest::comparePictures(now.copy(pixels(at.value_or(from))), reference.copy(pixels(from)), kTolerance.channelDelta);
                return d.within({kTolerance.channelDelta, 0.02}) ? std::string() : d.describe().toStdString();
            }};
}
// The screen's title in the navigation bar, as the picture of docs/ shows it.
Mark title(const char* name) { return looksLike(name, {90, 22, 140, 40}); }

// Part of the picture changed from the step before (a map zoomed, a text typed).
Mark changed(QRectF part, double fraction = 0.002) {
    return {"a change", [part, fraction](const std::vector<QImage>& pictures, size_t i) -> std::string {
                const lqtest::PictureDifference d = lqtest::comparePictures(pictures[i].copy(pixels(part)),
                                                                            pictures[i - 1].copy(pixels(part)), kTolerance.channelDelta);
                return d.sameSize && d.fraction() > fraction ? std::string() : "no change: " + d.describe().toStdString();
            }};
}

// Part of the picture shows what it showed after step `step` (a text typed in another way).
Mark asAfterStep(size_t step, QRectF part) {
    return {"as after step " + std::to_string(step), [step, part](const std::vector<QImage>& pictures, size_t i) -> std::string {
                const lqtest::PictureDifference d = lqtest::comparePictures(pictures[i].copy(pixels(part)),
                                                                            pictures[step].copy(pixels(part)), kTolerance.channelDelta);
                return d.within({kTolerance.channelDelta, 0.001}) ? std::string() : d.describe().toStdString();
            }};
}

// The screen is turned (landscape) or upright.
Mark turned(bool landscape) {
    return {landscape ? "landscape" : "portrait", [landscape](const std::vector<QImage>& pictures, size_t i) -> std::string {
                const QImage& now = pictures[i];
                return (now.width() > now.height()) == landscape ? std::string() : "turned the other way";
            }};
}

// The video's seek thumb (its orange ring above the track, whose colour it shares) has its centre
// between `left` and `right` (points) on the slider's row at `y`.
Mark thumbBetween(double left, double right, double y) {
    return {"the seek thumb", [=](const std::vector<QImage>& pictures, size_t i) -> std::string {
                const QImage& now = pictures[i];
                double sum = 0;
                int count = 0;
                for (int py = int((y - 8) * kPixelsPerPoint); py < int((y - 3) * kPixelsPerPoint); ++py) {
                    for (int px = 0; px < now.width(); ++px) {
                        const QColor c = now.pixelColor(px, py);
                        if (std::abs(c.red() - 242) < 40 && std::abs(c.green() - 96) < 40 && c.blue() < 60) {
                            sum += px;
                            ++count;
                        }
                    }
                }
                if (count == 0) return "no thumb";
                const double x = sum / count / kPixelsPerPoint;
                if (x >= left && x <= right) return {};
                return "the thumb at " + std::to_string(x);
            }};
}

// One thing a user does, in points of the screen: a tap, a drag (slow, over `seconds`, resting
// before the finger lifts; with no seconds a flick), a pinch (the wheel turned with Ctrl held),
// typing, a key that types no text (as Qt names it), or waiting.
struct Step {
    std::string name;
    enum Kind { Tap, Drag, Pinch, Type, Key, Wait } kind = Tap;
    QPointF from, to;
    double seconds = 0;
    std::vector<QRectF> allowed;  // parts that change by themselves (points)
    bool turns = false;           // a panorama under the finger: the step turns the view
    std::vector<Mark> marks;      // what shows that it reached its screen
    int notches = 0;              // a pinch's wheel notches
    QString text;                 // what is typed; the key
};

Step step(std::string name, Step::Kind kind, QPointF from, QPointF to, std::vector<Mark> marks) {
    Step s;
    s.name = std::move(name);
    s.kind = kind;
    s.from = from;
    s.to = to;
    s.marks = std::move(marks);
    return s;
}
Step tap(std::string name, double x, double y, std::vector<Mark> marks, std::vector<QRectF> allowed = {}) {
    Step s = step(std::move(name), Step::Tap, {x, y}, {x, y}, std::move(marks));
    s.allowed = std::move(allowed);
    return s;
}
Step drag(std::string name, QPointF from, QPointF to, double seconds, std::vector<Mark> marks,
          std::vector<QRectF> allowed = {}) {
    Step s = step(std::move(name), Step::Drag, from, to, std::move(marks));
    s.seconds = seconds;
    s.allowed = std::move(allowed);
    return s;
}
Step turn(std::string name, QPointF from, QPointF to, double seconds, std::vector<Mark> marks) {
    Step s = drag(std::move(name), from, to, seconds, std::move(marks));
    s.turns = true;
    return s;
}
Step pinch(std::string name, QPointF at, int notches, std::vector<Mark> marks) {
    Step s = step(std::move(name), Step::Pinch, at, at, std::move(marks));
    s.notches = notches;
    return s;
}
Step type(std::string name, QString text, std::vector<Mark> marks) {
    Step s = step(std::move(name), Step::Type, {}, {}, std::move(marks));
    s.text = std::move(text);
    return s;
}
Step key(std::string name, QString key, std::vector<Mark> marks) {
    Step s = step(std::move(name), Step::Key, {}, {}, std::move(marks));
    s.text = std::move(key);
    return s;
}
Step wait(std::string name, double seconds, std::vector<Mark> marks, std::vector<QRectF> allowed = {}) {
    Step s = step(std::move(name), Step::Wait, {}, {}, std::move(marks));
    s.seconds = seconds;
    s.allowed = std::move(allowed);
    return s;
}

struct Walk {
    std::string name;
    std::vector<Step> steps;
    bool smallScreen = false;  // the 3.5-inch screen
};

// The standard back item is at (24, 43) (on a tab's root screen: back to the start screen); the
// tabs along the bottom of the start screen (every other screen hides them); a clip's picture and
// its clock run on by themselves.
std::vector<Walk> walks() {
    const Mark home = title("home.png");
    const Mark attractions = title("attractions.png"), attraction = title("detail-attraction.png");
    const Mark toolsMenu = title("tools-menu.png"), member = title("member.png"), login = title("member-login.png");
    const Mark nearby = title("nearby-map.png"), topics = title("editorial-topics.png");
    auto backTo = [](const Mark& mark) { return tap("back", 24, 43, {mark}); };
    // The panorama screen's bar: the back arrow and the locate pin.
    const Mark panorama = looksLike("panorama-area.png", {0, 521, 60, 47});
    // The video screen's back arrow, over the black above the picture.
    const Mark videoScreen = looksLike("video-playing.png", {8, 16, 44, 38});
    const Mark clips = title("video-list.png");
    const std::vector<QRectF> clip = {{0, 194, 320, 180}, {0, 528, 320, 40}};
    // On the 3.5-inch screen: the clip's picture and the bottom bar's clock and slider while it
    // plays or where it was paused; at its end its picture alone (which frame shows last is the
    // decoder's). A picture out of its place still shows beside its part.
    const std::vector<QRectF> smallClip = {{0, 150, 320, 180}, {0, 436, 290, 44}};
    const std::vector<QRectF> smallPicture = {{0, 150, 320, 180}};
    const QRectF userName{16, 86, 288, 40}, password{16, 142, 288, 40};
    return {
        {"tabs", {tap("topics", 96, 544, {topics}), backTo(home), tap("nearby map", 160, 544, {nearby}),
                  pinch("the map pinched", {150, 330}, 2, {nearby, changed({0, 64, 320, 400}, 0.05)}), backTo(home),
                  tap("tools", 224, 544, {toolsMenu}), backTo(home), tap("member", 288, 543, {member}), backTo(home)}},
        // A name typed whole, then typed again with a letter put in its middle: at the end of the
        // line, the field shows what it showed the first time.
        {"text_editing", {tap("member", 288, 543, {member}), tap("login", 285, 42, {login}),
                          tap("user name", 160, 106, {login, changed(userName)}), type("typed", "dexmo", {login, changed(userName)}),
                          key("all selected", "Ctrl+A", {login, changed(userName)}),
                          type("typed over", "demo", {login, changed(userName)}),
                          tap("between de and mo", 44, 106, {login, changed(userName)}),
                          type("typed in the middle", "x", {login, changed(userName)}),
                          key("to the end", "End", {login, asAfterStep(4, userName)}),
                          key("to the password", "Tab", {login, changed(password)}),
                          type("password typed", "lanqu", {login, changed(password)}), backTo(member), backTo(home)}},
        {"attraction_detail", {tap("attractions", 82, 411, {attractions}), tap("渠湖风景区", 160, 160, {attraction}),
                               drag("introduction", {160, 500}, {160, 150}, 0.5, {attraction, changed({0, 64, 320, 504}, 0.2)}),
                               backTo(attractions), backTo(home)}},
        {"hotel_detail", {tap("hotels", 238, 411, {title("hotels.png")}), tap("渠湖国际大酒店", 160, 160, {title("detail-hotel.png")}),
                          backTo(title("hotels.png")), backTo(home)}},
        {"news_article", {tap("news", 238, 487, {title("editorial-news.png")}),
                          tap("latest article", 160, 300, {title("editorial-news-article.png")}),
                          backTo(title("editorial-news.png")), backTo(home)}},
        {"topic", {tap("topics", 96, 544, {topics}), tap("春到渠湖", 160, 160, {title("editorial-topic.png")}),
                   tap("its guide", 160, 384, {title("editorial-topic-article.png")}), backTo(title("editorial-topic.png")),
                   backTo(topics), backTo(home)}},
        {"virtual_tour", {tap("virtual tour", 96, 296, {title("panorama-virtual-tour.png")}),
                          turn("turned slowly", {220, 300}, {120, 300}, 0.6, {title("panorama-virtual-tour.png")}),
                          turn("turned by a flick", {100, 250}, {220, 280}, 0, {title("panorama-virtual-tour.png")}),
                          backTo(home)}},
        {"panorama", {tap("attractions", 82, 411, {attractions}), tap("渠湖风景区", 160, 160, {attraction}),
                      tap("its panoramas", 136, 466, {panorama}), turn("turned", {220, 300}, {100, 300}, 0.6, {panorama}),
                      turn("turned by a flick", {80, 200}, {240, 260}, 0, {panorama}),
                      tap("back to the detail", 25, 544, {attraction}), backTo(attractions), backTo(home)}},
        {"video", {tap("videos", 160, 296, {clips}), tap("a clip playing", 160, 280, {videoScreen}, clip),
                   tap("back", 29, 35, {clips})}},
        // A clip on the 3.5-inch screen: paused, turned to landscape and back (its picture where it
        // was: nothing new is drawn over it), played to its end, paused there, and a seek from the
        // outer half of the thumb at the slider's end.
        {"video_small_screen",
         {tap("videos", 160, 283, {clips}), tap("a clip playing", 160, 280, {videoScreen, turned(false)}, smallClip),
          tap("paused", 18, 456, {videoScreen}, smallClip),
          tap("landscape", 303, 456, {turned(true)}, {{0, 25, 480, 270}, {0, 276, 445, 44}}),
          tap("back to portrait", 29, 35, {videoScreen, turned(false)}, smallClip),
          tap("playing on", 18, 456, {videoScreen}, smallClip),
          wait("played to its end", 6, {videoScreen, thumbBetween(280, 286, 454)}, smallPicture),
          tap("paused at its end", 18, 456, {videoScreen, thumbBetween(280, 286, 454)}, smallPicture),
          // The bar may not differ (the thumb, the time; it hides five seconds after the finger lifts).
          drag("a seek from the thumb", {288, 454}, {165, 454}, 1.0, {videoScreen, thumbBetween(150, 170, 454)},
               smallPicture),
          tap("back", 29, 35, {clips})},
         true},
        {"keyboard_area", {tap("tools", 224, 544, {toolsMenu}), tap("flight query", 160, 139, {title("tools-flight-form.png")}),
                           tap("date wheels", 160, 288, {title("touch-flight-picker.png")}),
                           tap("a year on", 64, 519, {title("touch-flight-picker.png")}),
                           tap("closed", 290, 388, {title("tools-flight-form.png")}), tap("back", 30, 42, {toolsMenu}),
                           backTo(home)}},
        {"microblog", {tap("tools", 224, 544, {toolsMenu}), tap("microblog", 160, 489, {title("tools-weibo.png")}),
                       tap("back", 30, 42, {toolsMenu}), backTo(home)}},
    };
}

// The step as a line of the script runner (a pinch: a tenth more a notch, as the window's wheel).
std::string scriptLine(const Step& s) {
    auto n = [](double v) { return QString::number(v, 'g', 12).toStdString(); };
    if (s.kind == Step::Tap) return "tap " + n(s.from.x()) + " " + n(s.from.y());
    if (s.kind == Step::Pinch) return "pinch " + n(s.from.x()) + " " + n(s.from.y()) + " " + n(std::pow(1.1, s.notches));
    if (s.kind == Step::Type) return "type " + s.text.toStdString();
    if (s.kind == Step::Key) return "key " + s.text.toStdString();
    if (s.kind == Step::Wait) return "wait " + n(s.seconds);
    std::string line = "drag " + n(s.from.x()) + " " + n(s.from.y()) + " " + n(s.to.x()) + " " + n(s.to.y());
    if (s.seconds > 0) line += " " + n(s.seconds);
    return line;
}

// The step as the mouse does it on the X server, with the window's top left corner at `origin`
// (the same moves and pauses as the script runner's touches); a tap or a drag.
// (See xdotoolKey below for keys.)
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

// A key as Qt names it ("Ctrl+A", "End") as xdotool names it ("ctrl+a", "End").
QString xdotoolKey(const QString& qtName) {
    QStringList parts = qtName.split(QLatin1Char('+'));
    for (int i = 0; i + 1 < parts.size(); ++i) parts[i] = parts[i].toLower();
    QString& k = parts.last();
    if (k == QLatin1String("Backspace")) k = QStringLiteral("BackSpace");
    else if (k.size() == 1) k = k.toLower();
    return parts.join(QLatin1Char('+'));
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

    // The app's arguments for the walk's screen.
    static QStringList screenArgs(const Walk& walk) {
        return walk.smallScreen ? QStringList{"--screen", "3.5"} : QStringList{};
    }

    // The headless pictures of the walk: the start screen, then one after each step.
    std::vector<QImage> headlessPictures(const Walk& walk) {
        std::string script = "settle\nshot " + headless->path("shots/0.png").toStdString() + "\n";
        for (size_t i = 0; i < walk.steps.size(); ++i) {
            script += scriptLine(walk.steps[i]) + "\nsettle\nshot " +
                      headless->path(QStringLiteral("shots/%1.png").arg(i + 1)).toStdString() + "\n";
        }
        const lqtest::AppSandbox::Run run = headless->walk(QByteArray::fromStdString(script), 120000, screenArgs(walk));
        EXPECT_TRUE(run.finished && run.status == QProcess::NormalExit && run.code == 0) << run.err.toStdString();
        std::vector<QImage> pictures;
        for (size_t i = 0; i <= walk.steps.size(); ++i) pictures.emplace_back(headless->path(QStringLiteral("shots/%1.png").arg(i)));
        return pictures;
    }

    // The app's window among the server's viewable top-level windows, once it shows (of `size`,
    // when given: the window turns with the screen).
    bool findWindow(const lqtest::XDisplay& x, std::optional<QSize> size = std::nullopt) {
        QDeadlineTimer deadline(lqtest::realTimeBoundMs(60000));
        while (!deadline.hasExpired() && app->state() == QProcess::Running) {
            for (const auto& w : x.viewableTopLevels()) {
                if (w.name == QLatin1String("\"Lanqu Guide\"") && (!size || w.rect.size() == *size)) {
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

    // Which of the step's marks its picture (of `pictures`, at `at`) misses, one a line.
    static std::string missedMarks(const Step& step, const std::vector<QImage>& pictures, size_t at) {
        std::string missed;
        for (const Mark& m : step.marks) {
            const std::string why = m.misses(pictures, at);
            if (!why.empty()) missed += "\n  " + m.what + ": " + why;
        }
        return missed;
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
    // Each step reached the screen it names (headless; the window's pictures must match these).
    for (size_t i = 1; i < expected.size(); ++i) {
        const std::string missed = missedMarks(walk.steps[i - 1], expected, i);
        ASSERT_TRUE(missed.empty()) << "after \"" << walk.steps[i - 1].name << "\" (step " << i << ") the picture does not show "
                                    << "its screen:" << missed << "\npictures in " << keep(walk.name, i, expected[i]).toStdString();
    }

    // No X server is a failure, never a skip: the window is a user's path.
    lqtest::XDisplay x;
    ASSERT_TRUE(x.running()) << x.error().toStdString();
    app = windowed->launchWindow(x.name(), screenArgs(walk));
    ASSERT_TRUE(app->waitForStarted(20000));
    ASSERT_TRUE(findWindow(x)) << "the window did not show\n" << app->readAllStandardError().toStdString();
    ASSERT_EQ(windowRect.size(), expected[0].size());
    QImage before;  // the window's picture after the step before

    for (size_t i = 0; i < expected.size(); ++i) {
        const Step* step = i > 0 ? &walk.steps[i - 1] : nullptr;
        const std::string name = step ? step->name : "start";
        SCOPED_TRACE(name);
        if (step) {
            const QPoint at = windowRect.topLeft() + QPoint(int(std::lround(step->from.x() * kPixelsPerPoint)),
                                                            int(std::lround(step->from.y() * kPixelsPerPoint)));
            switch (step->kind) {
                case Step::Tap:
                case Step::Drag: ASSERT_TRUE(x.mouse(mouseSteps(*step, windowRect.topLeft()))) << "the mouse could not be moved"; break;
                case Step::Pinch: ASSERT_TRUE(x.wheelWithControl(at, step->notches)) << "the wheel could not be turned"; break;
                case Step::Type: ASSERT_TRUE(x.type(step->text)) << "the keys could not be typed"; break;
                case Step::Key: ASSERT_TRUE(x.key(xdotoolKey(step->text))) << "the key could not be pressed"; break;
                case Step::Wait: break;  // the window's picture comes when it comes
            }
        }
        // The window turns with the screen: its new place once it has the picture's size.
        if (expected[i].size() != windowRect.size()) {
            ASSERT_TRUE(findWindow(x, expected[i].size())) << "the window did not turn";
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
