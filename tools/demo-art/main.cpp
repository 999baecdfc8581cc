// lanqu-demo-art: draws the pictures of the demo data set.
//   lanqu-demo-art [--quality N] JOBS.json    draws every picture that JOBS.json lists
//   lanqu-demo-art --scenes                   lists the scenes it knows
//   --sheet FILE.png also writes every picture of the list at half size on one sheet, for review.
// JOBS.json is an array of {"file", "scene", "title", "caption", "seed", "width", "height",
// "slide", "panorama"}; each picture is written as a JPEG to "file" (folders are made as needed).
// scripts/make-demo writes the job list from resources/demo/city.json and runs this program.

#include "tools/demo-art/Scenes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cstdio>
#include <vector>

namespace {

// Exit code 2 marks a command-line mistake, apart from exit code 1, which marks a failure to read,
// draw or write.
int usage() {
    std::fprintf(stderr, "usage: lanqu-demo-art [--quality N] [--sheet FILE.png] JOBS.json | --scenes\n");
    return 2;
}

// Fills a Picture from the job, where width, height and the flags fall back to 640, 400 and false
// when absent or mistyped, then draws it and writes it as JPEG. Returns false on an empty "file",
// a null image or a failed write. `drawn` is set before writing, so a picture that draws but fails
// to write still goes on the sheet.
bool writeJob(const QJsonObject& job, int quality, QImage* drawn) {
    demoart::Picture pic;
    pic.scene = job.value("scene").toString();
    pic.title = job.value("title").toString();
    pic.caption = job.value("caption").toString();
    pic.seed = job.value("seed").toString();
    pic.width = job.value("width").toInt(640);
    pic.height = job.value("height").toInt(400);
    pic.slide = job.value("slide").toBool(false);
    pic.panorama = job.value("panorama").toBool(false);
    const QString file = job.value("file").toString();
    const QImage image = demoart::draw(pic);
    if (file.isEmpty() || image.isNull()) {
        std::fprintf(stderr, "lanqu-demo-art: cannot draw scene \"%s\" for \"%s\"\n", qPrintable(pic.scene), qPrintable(file));
        return false;
    }
    if (drawn) *drawn = image;
    // The result of mkpath is not checked; a folder that cannot be made surfaces as the writer's
    // failure below.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImageWriter writer(file, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    if (!writer.write(image)) {
        std::fprintf(stderr, "lanqu-demo-art: cannot write %s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Chooses the offscreen platform unless the caller set one, so the tool runs without a
    // display; it must come before QGuiApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int quality = 70;
    QString jobsFile;
    QString sheetFile;
    // Options may come in any order, and --scenes returns at once wherever it stands. A second
    // plain argument, an unknown option or a trailing --quality or --sheet without its value ends
    // in usage().
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--scenes") {
            for (const QString& name : demoart::sceneNames()) std::printf("%s\n", qPrintable(name));
            return 0;
        }
        if (args[i] == "--quality" && i + 1 < args.size()) {
            bool ok = false;
            quality = args[++i].toInt(&ok);
            if (!ok || quality < 1 || quality > 100) return usage();
        } else if (args[i] == "--sheet" && i + 1 < args.size()) {
            sheetFile = args[++i];
        } else if (jobsFile.isEmpty() && !args[i].startsWith("--")) {
            jobsFile = args[i];
        } else {
            return usage();
        }
    }
    if (jobsFile.isEmpty()) return usage();
    // Checked before the job list is opened, so no picture is written when the font is missing.
    if (!QFontDatabase::families().contains(demoart::fontFamily())) {
        std::fprintf(stderr, "lanqu-demo-art: the font \"%s\" is not installed (fonts-noto-cjk)\n", qPrintable(demoart::fontFamily()));
        return 1;
    }
    QFile in(jobsFile);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "lanqu-demo-art: cannot read %s\n", qPrintable(jobsFile));
        return 1;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &error);
    // A parse failure gives a null document, which is not an array; a valid object document also
    // lands here.
    if (!doc.isArray()) {
        std::fprintf(stderr, "lanqu-demo-art: %s is not a JSON array: %s\n", qPrintable(jobsFile), qPrintable(error.errorString()));
        return 1;
    }
    int failed = 0;
    std::vector<QImage> drawn;
    for (const QJsonValue& job : doc.array()) {
        QImage image;
        // Without a sheet a null pointer is passed, so `image` stays null and nothing is
        // collected.
        if (!writeJob(job.toObject(), quality, sheetFile.isEmpty() ? nullptr : &image)) ++failed;
        // Halving, e.g. 640x400 to 320x200, fits a 330x210 cell with its 5-pixel offset.
        if (!image.isNull()) drawn.push_back(image.scaled(image.width() / 2, image.height() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    if (!sheetFile.isEmpty() && !drawn.empty()) {
        const int columns = 4, cellW = 330, cellH = 210;
        // Ceiling division: 9 pictures need 3 rows of 4.
        const int rows = (static_cast<int>(drawn.size()) + columns - 1) / columns;
        QImage sheet(columns * cellW, rows * cellH, QImage::Format_RGB32);
        sheet.fill(QColor("#303030"));
        QPainter p(&sheet);
        // Row-major placement: picture 5 goes to column 1, row 1, at (335, 215).
        for (size_t i = 0; i < drawn.size(); ++i) {
            p.drawImage(QPoint(static_cast<int>(i % columns) * cellW + 5, static_cast<int>(i / columns) * cellH + 5), drawn[i]);
        }
        // Painting ends before the sheet is saved.
        p.end();
        if (!sheet.save(sheetFile, "png")) ++failed;
    }
    // The total is the number of jobs listed; a failed sheet save adds one to `failed`.
    std::printf("lanqu-demo-art: %lld pictures, %d failed\n", static_cast<long long>(doc.array().size()), failed);
    // Exits with 1 if any job or the sheet failed.
    return failed == 0 ? 0 : 1;
}
