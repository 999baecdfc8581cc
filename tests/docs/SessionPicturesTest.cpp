// The sessions of docs/ (every docs/*session*.txt) replayed as a person replays them: the app as
// its own process, each session in a fresh home, against the demo server or as the session's
// "# Set-up:" line asks (no server, the hostile pictures, the 3.5-inch screen, the home another
// session left). A session must end clean: every session ends with `idle`, so the app exits
// normally only when no request is left in flight and no wait is still shown; and it writes
// nothing outside its home but the pictures. Each picture it takes must match the one committed in docs/ within the
// tolerance below. Each session is a test of its own, so they run in parallel.
//
// A picture that differs is kept under session-pictures/ in the test's working folder (the build's
// tests/ folder); where a screen changed on purpose, retake the session's pictures with
// `scripts/retake-docs docs/NAME`, look at them and commit them.
#include "devserver/DevServer.h"
#include "devserver/HostilePictures.h"
#include "devserver/MemberServices.h"
#include "tests/support/AppSandbox.h"
#include "tests/support/Fixture.h"
#include "tests/support/PictureCompare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRect>
#include <QTextStream>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// How a session is run, from its "# Set-up:" line (none: the demo server, the 4-inch screen):
//   no-server           every address of the configuration leads where nothing listens
//   hostile-pictures=K  the demo server with the hostile pages of mode K (huge, rows or a kind:
//                       the devserver's --hostile-pictures modes)
//   held-downloads      the demo server holds each download at its hold point until it is asked
//                       for again (the devserver's --downloads held)
//   after=FILE          in the home that the session docs/FILE left (that session runs first)
//   screen=3.5          the 3.5-inch screen
struct Session {
    QString file;  // under docs/
    bool noServer = false;
    bool heldDownloads = false;
    QString hostilePictures;
    QString after;
    QString screen;
    QStringList shots;    // the file names of its pictures, in order
    QString problem;      // what of its set-up line is not understood
    QString lastCommand;
    QStringList lines;
};

Session readSession(const QString& file) {
    Session s;
    s.file = file;
    QFile f(lqtest::sourcePath(QStringLiteral("docs/") + file));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        s.problem = QStringLiteral("cannot read it");
        return s;
    }
    QTextStream in(&f);
    while (!in.atEnd()) s.lines << in.readLine();
    for (const QString& raw : s.lines) {
        const QString line = raw.trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) s.lastCommand = line;
        if (line.startsWith(QLatin1String("shot "))) s.shots << QFileInfo(line.mid(5).trimmed()).fileName();
        if (!line.startsWith(QLatin1String("# Set-up:"))) continue;
        for (const QString& word : line.mid(9).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString key = word.section(QLatin1Char('='), 0, 0), value = word.section(QLatin1Char('='), 1);
            if (word == QLatin1String("no-server")) s.noServer = true;
            else if (word == QLatin1String("held-downloads")) s.heldDownloads = true;
            else if (devserver::hostile::Pages pages; key == QLatin1String("hostile-pictures") &&
                                                      devserver::hostile::pagesForMode(value.toStdString(), &pages)) {
                s.hostilePictures = value;
            }
            else if (key == QLatin1String("after") && !value.isEmpty()) s.after = value;
            else if (key == QLatin1String("screen") && value == QLatin1String("3.5")) s.screen = value;
            else s.problem += QStringLiteral("unknown set-up \"%1\"; ").arg(word);
        }
    }
    return s;
}

QStringList sessionFiles() {
    return QDir(lqtest::sourcePath(QStringLiteral("docs"))).entryList({QStringLiteral("*session*.txt")}, QDir::Files, QDir::Name);
}

std::vector<std::string> sessionNames() {
    std::vector<std::string> names;
    for (const QString& f : sessionFiles()) names.push_back(f.toStdString());
    return names;
}

// How close a picture must be to the committed one. The app draws the same pixels for the same
// screen on the same fonts, so most pictures differ in no pixel at all; the tolerance takes the
// noise of antialiased edges (a channel off by up to 24 of 255 does not count) and of a picture
// that comes from another machine's font rendering (0.2% of the pixels, about 1,450 of 640 × 1136:
// a few glyphs). A wrong screen, a field typed into the wrong box, a toast or a list that moved
// differ in far more.
constexpr lqtest::PictureTolerance kTolerance{24, 0.002};

// Pictures with content that varies from run to run: the rectangles (in points) are left out of
// the comparison, or the picture gets a larger share of differing pixels; each says why.
struct Allowance {
    const char* picture;
    std::vector<QRect> masked;  // points
    double differingFraction;
    const char* why;
};

const std::vector<Allowance>& allowances() {
    static const std::vector<Allowance> all{
        // A tour line's route is stroked in a colour picked at random for each drawing (about 0.8%
        // of the pixels); everything else of the screen is compared.
        {"tour-line.png", {}, 0.015, "the route's random colour"},
        {"tour-line-variant.png", {}, 0.015, "the route's random colour"},
        // The flight query starts at today's date, and the picked date is a year and a day on: the
        // date field, the date wheels and the result page's date line move with the day.
        {"tools-flight-form.png", {QRect(20, 268, 280, 40)}, 0, "today's date"},
        {"tools-flight-page.png", {QRect(0, 115, 320, 55)}, 0, "today's date"},
        {"touch-flight-picker.png", {QRect(20, 268, 280, 40), QRect(0, 400, 320, 168)}, 0, "today's date"},
        {"touch-flight-picked.png", {QRect(20, 268, 280, 40), QRect(0, 400, 320, 168)}, 0, "a date from today"},
        {"touch-flight-page.png", {QRect(0, 115, 320, 55)}, 0, "a date from today"},
        // The nearby result list after a category switch: its rows from the fifth on come in the
        // order in which the attraction list's pages arrive, which varies from run to run.
        {"nearby-list.png", {QRect(0, 480, 320, 88)}, 0, "the arrival order of the list's pages"},
        // The scan line sweeps over the camera picture.
        {"tools-scan.png", {QRect(50, 30, 220, 310)}, 0, "the moving scan line"},
        // A clip's frame, its time and the slider depend on how far it has played; the bars and the
        // back button are compared, and the landscape picture's size says the screen turned.
        {"video-playing.png", {QRect(0, 194, 320, 180), QRect(0, 530, 320, 38)}, 0, "the playing clip"},
        {"video-landscape.png", {QRect(0, 0, 568, 320)}, 0, "the playing clip, full screen"},
        {"media-panel-video.png", {QRect(0, 194, 320, 360)}, 0, "the playing clip"},
        // A panorama page draws its viewer in the web engine on its own time (a scene switched to
        // may still show the last one); the rest of the screen (the bars, the scene buttons, the
        // area's name and the title panel) is compared.
        {"panorama-virtual-tour.png", {QRect(0, 140, 320, 300)}, 0, "the panorama page's own drawing"},
        {"panorama-virtual-tour-temple.png", {QRect(0, 140, 320, 300)}, 0, "the panorama page's own drawing"},
        {"media-panel-panorama.png", {QRect(0, 0, 320, 521)}, 0, "the panorama page's own drawing"},
        {"media-panel-panorama-titles.png", {QRect(0, 0, 320, 470)}, 0, "the panorama page's own drawing"},
    };
    return all;
}

// The picture with the allowance's rectangles painted over, at 2 pixels per point.
QImage masked(QImage image, const Allowance* allowance) {
    if (!allowance || allowance->masked.empty()) return image;
    image = image.convertToFormat(QImage::Format_ARGB32);
    QPainter p(&image);
    for (const QRect& r : allowance->masked) p.fillRect(QRect(r.topLeft() * 2, r.size() * 2), Qt::magenta);
    return image;
}

class SessionListTest : public lqtest::Fixture {};

// The test and the retake script read the same set-up lines; a typo would run a session against
// the wrong server, and two sessions writing one picture would make one of them always differ.
TEST_F(SessionListTest, EverySessionHasAKnownSetUpAndPicturesOfItsOwn) {
    ASSERT_FALSE(sessionFiles().isEmpty());
    std::map<QString, QString> owner;
    for (const QString& file : sessionFiles()) {
        SCOPED_TRACE(file.toStdString());
        const Session s = readSession(file);
        EXPECT_EQ(s.problem, QString());
        // Its last step checks that nothing is left in flight or shown waiting, in a person's run too.
        EXPECT_TRUE(s.lastCommand.startsWith(QLatin1String("idle"))) << "it does not end with idle";
        if (!s.after.isEmpty()) {
            EXPECT_TRUE(sessionFiles().contains(s.after)) << "after a session that is not there";
            EXPECT_TRUE(readSession(s.after).after.isEmpty()) << "only one session goes first";
        }
        for (const QString& shot : s.shots) {
            const auto [it, added] = owner.emplace(shot, file);
            EXPECT_TRUE(added) << shot.toStdString() << " is taken by " << it->second.toStdString() << " too";
            EXPECT_TRUE(QFile::exists(lqtest::sourcePath(QStringLiteral("docs/") + shot))) << shot.toStdString() << " is not committed";
        }
    }
}

class SessionPicturesTest : public lqtest::Fixture, public testing::WithParamInterface<std::string> {
protected:
    // Runs one session in the sandbox (its set-up's server started for the run), its pictures into
    // the sandbox's "shots" folder.
    lqtest::AppSandbox::Run run(const Session& s) {
        devserver::DevServer server;
        QString origin = QStringLiteral("http://127.0.0.1:9");  // nothing listens there
        if (!s.noServer) {
            const std::string data = lqtest::sourcePath("resources/demo").toStdString();
            server.setDataDir(data);
            std::string error;
            if (!devserver::installMemberServices(server, data, nullptr, &error)) {
                ADD_FAILURE() << error;
                return {};
            }
            server.setHeldDownloads(s.heldDownloads);
            if (!s.hostilePictures.isEmpty()) {
                devserver::hostile::Pages pages;
                (void)devserver::hostile::pagesForMode(s.hostilePictures.toStdString(), &pages);
                devserver::hostile::mountPages(server, pages);
            }
            if (server.start() <= 0) {
                ADD_FAILURE() << "the server did not start";
                return {};
            }
            origin = QString::fromStdString(server.origin());
        }
        // The sandbox's configuration points at this run's server; the home stays.
        const lqtest::AppSandbox sandbox(pf::home::path(), origin);
        if (!sandbox.ready()) {
            ADD_FAILURE() << "no sandbox";
            return {};
        }
        QStringList args{QStringLiteral("--shots"), sandbox.path(QStringLiteral("shots"))};
        if (!s.screen.isEmpty()) args << QStringLiteral("--screen") << s.screen;
        lqtest::AppSandbox::Run r = sandbox.walk(s.lines.join(QLatin1Char('\n')).toUtf8(), 280000, args);
        server.stop();
        outside = sandbox.writtenOutsideTheHome();
        return r;
    }

    // Each picture the session took matches the committed one within the tolerance; one that
    // does not is kept under session-pictures/ and named with the way to retake it.
    void expectCommittedPictures(const Session& s) {
        const QString retake = QStringLiteral("scripts/retake-docs docs/") + s.file;
        const QDir taken(pf::home::path() + QStringLiteral("/shots"));
        for (const QString& shot : s.shots) {
            SCOPED_TRACE(shot.toStdString());
            const QImage now(taken.filePath(shot));
            const QImage committed(lqtest::sourcePath(QStringLiteral("docs/") + shot));
            if (now.isNull() || committed.isNull()) {
                ADD_FAILURE() << (now.isNull() ? "the session took no picture " : "not committed: docs/") << shot.toStdString()
                              << "; " << retake.toStdString();
                continue;
            }
            const Allowance* allowance = nullptr;
            for (const Allowance& a : allowances()) {
                if (shot == QLatin1String(a.picture)) allowance = &a;
            }
            lqtest::PictureTolerance tolerance = kTolerance;
            if (allowance) tolerance.differingFraction = std::max(tolerance.differingFraction, allowance->differingFraction);
            const lqtest::PictureDifference d = lqtest::comparePictures(masked(now, allowance), masked(committed, allowance), tolerance);
            if (d.within(tolerance)) continue;
            const QString kept = QDir::current().absoluteFilePath(QStringLiteral("session-pictures/") + shot);
            QDir().mkpath(QFileInfo(kept).absolutePath());
            QFile::remove(kept);
            QFile::copy(taken.filePath(shot), kept);
            ADD_FAILURE() << "docs/" << shot.toStdString() << " differs from the picture docs/" << s.file.toStdString()
                          << " takes now: " << d.describe().toStdString() << " (in pixels, 2 a point); the tolerance is "
                          << tolerance.differingFraction * 100 << "% of the pixels by more than " << tolerance.channelDelta
                          << " of 255. The picture taken: " << kept.toStdString()
                          << ". If the screen changed on purpose, retake the pictures: " << retake.toStdString();
        }
    }

    QStringList outside;
};

TEST_P(SessionPicturesTest, EndsCleanAndShowsTheCommittedPictures) {
    const Session s = readSession(QString::fromStdString(GetParam()));
    ASSERT_EQ(s.problem, QString());
    if (!s.after.isEmpty()) {
        // The session that goes first must have left its home as its own pictures show.
        const Session first = readSession(s.after);
        const lqtest::AppSandbox::Run r = run(first);
        ASSERT_TRUE(r.finished && r.status == QProcess::NormalExit && r.code == 0)
            << "docs/" << s.after.toStdString() << ", which goes first, did not end clean\n"
            << r.err.toStdString();
        expectCommittedPictures(first);
        QDir(pf::home::path() + QStringLiteral("/shots")).removeRecursively();
    }
    const lqtest::AppSandbox::Run r = run(s);
    const std::string err = r.err.toStdString();
    ASSERT_TRUE(r.finished) << "the app hung\n" << err;
    EXPECT_EQ(r.status, QProcess::NormalExit) << err;
    EXPECT_EQ(r.code, 0) << "the session did not end clean (a failing line, or a wait still shown at its end)\n" << err;
    EXPECT_EQ(outside, QStringList()) << "written outside the app's home";
    expectCommittedPictures(s);
}

std::string paramName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(0, info.param.size() - 4);  // without ".txt"
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Docs, SessionPicturesTest, testing::ValuesIn(sessionNames()), paramName);

}  // namespace
