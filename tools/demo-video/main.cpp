// lanqu-demo-video: writes one demo video clip and its poster picture.
//   lanqu-demo-video CLIP.avi POSTER.jpg SECONDS SCENE TITLE SEED
// (TITLE is kept for the callers but not drawn: the list writes the name over the poster.)
// The clip is a slow pan and zoom over a demo-art scene (the same one that the poster shows),
// 320 × 180 pixels at 8 frames a second, Motion-JPEG in an AVI file, with a running time in a
// corner; its JPEG quality is lowered until the file stays under 280 KB. The same arguments
// always give the same files. scripts/make-video runs this program for every demo clip.

#include "tools/demo-art/Scenes.h"
#include "devserver/AviWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>

namespace {

constexpr int width = 320;
constexpr int height = 180;
constexpr int fps = 8;
constexpr qint64 budget = 280 * 1000;

int usage() {
    std::fprintf(stderr, "usage: lanqu-demo-video CLIP.avi POSTER.jpg SECONDS SCENE TITLE SEED\n");
    return 2;
}

QByteArray jpeg(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// Frame `i` of `count`: the part of the scene in view moves from the left half to the right and
// closes in a little.
QImage frame(const QImage& scene, int i, int count) {
    const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0;
    const double zoom = 1.0 + 0.25 * t;
    const double viewW = scene.width() / 1.6 / zoom;
    const double viewH = viewW * height / width;
    const double x = (scene.width() - viewW) * (0.1 + 0.8 * t);
    const double y = (scene.height() - viewH) * (0.5 - 0.2 * t);
    QImage out(width, height, QImage::Format_RGB32);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(0, 0, width, height), scene, QRectF(x, y, viewW, viewH));
    // The running time, so every second looks different.
    const int second = i / fps;
    const QString text = QStringLiteral("00:%1").arg(second, 2, 10, QChar('0'));
    QFont font(demoart::fontFamily());
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    const QRectF badge(width - 52, 8, 44, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawRoundedRect(badge, 4, 4);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, text);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) return usage();
    const QString clipPath = args[1], posterPath = args[2];
    bool ok = false;
    const int seconds = args[3].toInt(&ok);
    if (!ok || seconds < 1 || seconds > 20) return usage();

    demoart::Picture picture;
    picture.scene = args[4];
    picture.title = args[5];
    picture.seed = args[6];
    picture.width = 1024;
    picture.height = 640;
    // Neither the film nor the poster carries the title: the list writes the name over the poster.
    demoart::Picture plain = picture;
    plain.title.clear();
    const QImage scene = demoart::draw(plain);
    plain.width = 640;
    plain.height = 350;
    const QImage poster = demoart::draw(plain);
    if (scene.isNull() || poster.isNull()) {
        std::fprintf(stderr, "lanqu-demo-video: unknown scene \"%s\"\n", qPrintable(picture.scene));
        return 1;
    }

    const int count = seconds * fps;
    std::vector<QImage> frames;
    for (int i = 0; i < count; ++i) frames.push_back(frame(scene, i, count));
    QByteArray bytes;
    for (int quality = 70; quality >= 20; quality -= 5) {
        devserver::AviWriter writer(width, height, fps);
        for (const QImage& f : frames) writer.addFrame(jpeg(f, quality));
        bytes = writer.bytes();
        if (bytes.size() <= budget) break;
    }
    QDir().mkpath(QFileInfo(clipPath).absolutePath());
    QDir().mkpath(QFileInfo(posterPath).absolutePath());
    QFile clip(clipPath);
    if (!clip.open(QIODevice::WriteOnly | QIODevice::Truncate) || clip.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "lanqu-demo-video: cannot write %s\n", qPrintable(clipPath));
        return 1;
    }
    QImageWriter posterWriter(posterPath, "jpeg");
    posterWriter.setQuality(80);
    if (!posterWriter.write(poster)) {
        std::fprintf(stderr, "lanqu-demo-video: cannot write %s\n", qPrintable(posterPath));
        return 1;
    }
    return 0;
}
