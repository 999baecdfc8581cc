// The reference for the cold-start benchmark: a bare Qt program that starts offscreen, paints
// one phone-sized frame with some text and writes it as a PNG.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) return 2;
    QImage frame(640, 1136, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    QPainter p(&frame);
    p.fillRect(QRect(0, 1038, 640, 98), QColor(89, 167, 58));
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(34);
    p.setFont(font);
    p.drawText(QRect(0, 0, 640, 128), Qt::AlignCenter, QStringLiteral("悠览岚渠"));
    p.end();
    return frame.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
