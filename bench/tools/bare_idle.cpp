// The reference for the idle benchmark: a bare Qt widget program that shows a phone-sized window
// with a picture on it (offscreen) and waits, painting only when asked to.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

class Screen : public QWidget {
public:
    Screen() : picture_(640, 1136, QImage::Format_ARGB32_Premultiplied) {
        picture_.fill(Qt::white);
        QPainter p(&picture_);
        p.fillRect(QRect(0, 1038, 640, 98), QColor(89, 167, 58));
        p.drawText(QRect(0, 0, 640, 128), Qt::AlignCenter, QStringLiteral("悠览岚渠"));
        setFixedSize(640, 1136);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, picture_);
    }

private:
    QImage picture_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Screen screen;
    screen.show();
    return QApplication::exec();
}
