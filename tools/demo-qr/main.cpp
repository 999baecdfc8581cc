// lanqu-demo-qr: draws the pictures that stand in for the camera, and the official account's QR
// image, from the list below.
//   lanqu-demo-qr RESOURCES    writes RESOURCES/camera/*.png and RESOURCES/images/weixin_qr.png
// Each camera picture is a QR code printed on a card lying on a desk, as a phone camera would see
// it (640 x 480). The texts cover what the scan screen must tell apart: web addresses, plain text,
// Chinese text in UTF-8, in GBK and in UTF-8 marked as ISO 8859-1, a non-web scheme, and a text
// of 2,880 bytes, near the most a code holds, taller than the screen when shown.

#include <qrencode.h>

#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QStringConverter>

#include <cstdio>
#include <memory>

namespace {

struct Code {
    const char* file;
    QByteArray bytes;  // exactly what the code holds
    int eci = 0;       // an ECI designator before the data (0: none)
    QRecLevel level = QR_ECLEVEL_M;
};

QByteArray utf8(const char* text) { return QByteArray(text); }

// A sentence of 24 bytes 120 times: 2,880 bytes of UTF-8.
QByteArray longText() {
    QByteArray text;
    for (int i = 0; i < 120; ++i) text += "岚渠古城欢迎您。";
    return text;
}

// "岚渠欢迎您" in GBK (GB 2312 bytes).
QByteArray gbk() { return QByteArray::fromHex("e1b0c7febbb6d3adc4fa"); }

// The QR modules of `bytes` in 8-bit mode, at the code's error correction; null on failure.
std::unique_ptr<QRcode, void (*)(QRcode*)> encode(const Code& code) {
    std::unique_ptr<QRinput, void (*)(QRinput*)> input(QRinput_new2(0, code.level), QRinput_free);
    std::unique_ptr<QRcode, void (*)(QRcode*)> none(nullptr, QRcode_free);
    if (!input) return none;
    if (code.eci && QRinput_appendECIheader(input.get(), static_cast<unsigned>(code.eci)) != 0) return none;
    if (QRinput_append(input.get(), QR_MODE_8, static_cast<int>(code.bytes.size()),
                       reinterpret_cast<const unsigned char*>(code.bytes.constData())) != 0)
        return none;
    return std::unique_ptr<QRcode, void (*)(QRcode*)>(QRcode_encodeInput(input.get()), QRcode_free);
}

// The code's modules, black on white, `module` pixels each, with a quiet zone of four modules.
QImage codeImage(const QRcode& qr, int module) {
    const int size = (qr.width + 8) * module;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < qr.width; ++y) {
        for (int x = 0; x < qr.width; ++x) {
            if (qr.data[y * qr.width + x] & 1) p.fillRect((x + 4) * module, (y + 4) * module, module, module, Qt::black);
        }
    }
    return image;
}

// A desk seen from above with a card, and the code printed on the card (a code too fine for the
// card fills a sheet of the picture's height at its own size).
QImage cameraPicture(const QImage& code) {
    QImage picture(640, 480, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient desk(0, 0, 640, 480);
    desk.setColorAt(0, QColor(118, 86, 58));
    desk.setColorAt(1, QColor(84, 58, 38));
    p.fillRect(picture.rect(), desk);
    // Wood grain.
    p.setPen(QPen(QColor(70, 48, 30, 90), 2));
    for (int y = 12; y < 480; y += 23) p.drawLine(0, y, 640, y + (y % 3) * 6 - 6);
    if (code.width() > 260) {
        const QRect sheet((640 - 480) / 2, 0, 480, 480);
        p.fillRect(sheet, Qt::white);
        p.drawImage(QPoint(sheet.x() + (480 - code.width()) / 2, (480 - code.height()) / 2), code);
        return picture;
    }
    const QRect card(170, 70, 300, 340);
    p.fillRect(card.translated(6, 8), QColor(0, 0, 0, 80));
    p.fillRect(card, QColor(250, 250, 246));
    p.drawImage(QRect(card.x() + 20, card.y() + 20, 260, 260), code);
    p.setPen(QColor(89, 167, 58));
    p.fillRect(QRect(card.x() + 20, card.bottom() - 40, 260, 6), QColor(89, 167, 58));
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lanqu-demo-qr RESOURCES\n");
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    const Code codes[] = {
        {"camera/qr-1-web.png", utf8("HTTP://Travel.Lanqu.example/scan/welcome")},
        {"camera/qr-2-www.png", utf8("www.lanqu.example/tours")},
        {"camera/qr-3-text.png", utf8("LANQU-TICKET-20140501-0042")},
        {"camera/qr-4-chinese.png", utf8("欢迎来到岚渠")},
        {"camera/qr-5-gbk.png", gbk()},
        {"camera/qr-6-latin1.png", utf8("渠江夜游"), 3},
        {"camera/qr-7-tel.png", utf8("tel:12301")},
        {"camera/qr-8-long-text.png", longText(), 0, QR_ECLEVEL_L},
    };
    int failed = 0;
    QDir().mkpath(resources.filePath("camera"));
    for (const Code& code : codes) {
        auto qr = encode(code);
        const QString file = resources.filePath(QString::fromLatin1(code.file));
        // Eight pixels a module; two for a code of many modules, printed at its own size.
        if (!qr || !cameraPicture(codeImage(*qr, qr->width > 40 ? 2 : 8)).save(file, "png")) {
            std::fprintf(stderr, "lanqu-demo-qr: cannot write %s\n", qPrintable(file));
            ++failed;
        }
    }
    // The official account's code on the official account page (a plain code, 4 pixels a module).
    const Code account{"images/weixin_qr.png", utf8("http://127.0.0.1:8790/weixin/lanqu.html")};
    auto qr = encode(account);
    if (!qr || !codeImage(*qr, 6).save(resources.filePath(QString::fromLatin1(account.file)), "png")) ++failed;
    std::printf("lanqu-demo-qr: %d failed\n", failed);
    return failed == 0 ? 0 : 1;
}
