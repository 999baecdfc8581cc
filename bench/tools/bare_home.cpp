// The reference a developer would write instead of the app for the cold-start benchmark: a small
// Qt Widgets program that shows the start screen's texts (title, feature buttons, tiles, tab bar)
// and its first slide picture on a phone-sized window, paints it at 2 pixels per point and writes
// it as a PNG. Usage: bench_bare_home PICTURE OUT.png
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace {

QLabel* label(QWidget* parent, const QString& text, const QRect& frame, int pointSize, const QString& style,
              Qt::Alignment align = Qt::AlignCenter, bool bold = false) {
    auto* l = new QLabel(text, parent);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pointSize);
    font.setBold(bold);
    l->setFont(font);
    l->setStyleSheet(style);
    l->setAlignment(align);
    l->setGeometry(frame);
    return l;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    QWidget screen;
    screen.setFixedSize(320, 568);
    screen.setStyleSheet(QStringLiteral("background: rgb(244,244,240)"));
    const QString dark = QStringLiteral("color: rgb(80,80,80); background: transparent");
    const QString white = QStringLiteral("color: white; background: transparent");
    label(&screen, QStringLiteral("悠览岚渠"), {0, 20, 320, 44}, 18, QStringLiteral("color: white; background: rgb(89,167,58)"));
    auto* slide = new QLabel(&screen);
    slide->setGeometry(0, 64, 320, 201);
    slide->setScaledContents(true);
    slide->setPixmap(QPixmap(QString::fromLocal8Bit(argv[1])));
    auto* middle = new QWidget(&screen);
    middle->setGeometry(0, 265, 320, 100);
    middle->setStyleSheet(QStringLiteral("background: white"));
    const char* features[] = {"美图", "720°", "视频", "攻略", "扫一扫"};
    for (int i = 0; i < 5; ++i) label(&screen, QString::fromUtf8(features[i]), {i * 64, 318, 64, 16}, 12, dark);
    const struct {
        const char* title;
        const char* subtitle;
        QRect frame;
    } tiles[] = {{"去哪玩", "景点门票 一览无余", {8, 383, 148, 56}},
                 {"住哪儿", "特色酒店 舒心入住", {164, 383, 148, 56}},
                 {"推荐线路", "精选行程 轻松出发", {8, 459, 148, 56}},
                 {"旅游资讯", "岚渠新闻 及时掌握", {164, 459, 148, 56}}};
    for (const auto& t : tiles) {
        auto* tile = new QWidget(&screen);
        tile->setGeometry(t.frame);
        tile->setStyleSheet(QStringLiteral("background: rgb(89,167,58)"));
        label(tile, QString::fromUtf8(t.title), {12, 8, 120, 22}, 17, white, Qt::AlignLeft | Qt::AlignVCenter, true);
        label(tile, QString::fromUtf8(t.subtitle), {12, 32, 120, 14}, 10, white, Qt::AlignLeft | Qt::AlignVCenter);
    }
    const char* tabs[] = {"首页", "专题", "周边", "工具", "我的"};
    for (int i = 0; i < 5; ++i) label(&screen, QString::fromUtf8(tabs[i]), {i * 64, 519, 64, 49}, 11, dark);
    QImage frame(640, 1136, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    frame.fill(Qt::white);
    screen.render(&frame);
    return frame.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
