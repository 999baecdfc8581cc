#pragma once
// An X server of the test's own (Xvfb, started on a free display and stopped with the object), for
// tests of the desktop window as a user meets it: input goes through the X server as a mouse's and
// a keyboard's does (xdotool, which sends presses, motion and releases through the XTest
// extension), and pictures are the server's own picture of the screen (xwd), cut to a window's
// rectangle, so whatever covers the window shows in them. Every call blocks until its tool has
// answered. Header-only.

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <cstdlib>
#include <memory>
#include <vector>

namespace lqtest {

// A picture in the X window dump format (as xwd writes it) of a 24-bit screen, its pixels packed in
// 3 or 4 bytes (xwd writes either, depending on the screen's visual); a null picture for anything
// else.
inline QImage decodeXwd(const QByteArray& data) {
    constexpr int fields = 25;
    if (data.size() < fields * 4) return {};
    quint32 h[fields];
    for (int i = 0; i < fields; ++i) h[i] = qFromBigEndian<quint32>(data.constData() + i * 4);
    const quint32 headerSize = h[0], width = h[4], height = h[5], byteOrder = h[7], bitsPerPixel = h[11],
                  bytesPerLine = h[12], redMask = h[14], greenMask = h[15], blueMask = h[16], colours = h[19];
    if (h[1] != 7 || h[2] != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24)) return {};
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return {};
    if (redMask != 0xff0000 || greenMask != 0xff00 || blueMask != 0xff) return {};
    const quint32 bytes = bitsPerPixel / 8;
    const qint64 start = qint64(headerSize) + qint64(colours) * 12;
    if (bytesPerLine < width * bytes || start + qint64(bytesPerLine) * height > data.size()) return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(data.constData() + start + qint64(y) * bytesPerLine);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            const uchar* p = row + x * bytes;
            // Least significant byte first (blue) unless the dump says otherwise.
            const uchar b = byteOrder ? p[bytes - 1] : p[0], g = byteOrder ? p[bytes - 2] : p[1], r = byteOrder ? p[bytes - 3] : p[2];
            out[x] = qRgb(r, g, b);
        }
    }
    return image;
}

class XDisplay {
public:
    // Starts a server with one screen of `screen` pixels (24 bits deep).
    explicit XDisplay(QSize screen = QSize(1280, 1400)) {
        server_ = std::make_unique<QProcess>();
        server_->setProcessChannelMode(QProcess::SeparateChannels);
        // The server picks a free display and writes its number to standard output once it listens.
        server_->start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0",
                                                QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                                "-nolisten", "tcp", "-noreset"});
        if (!server_->waitForStarted(10000)) {
            error_ = QStringLiteral("Xvfb did not start: ") + server_->errorString();
            return;
        }
        QByteArray out;
        while (!out.contains('\n') && server_->state() == QProcess::Running && server_->waitForReadyRead(20000)) {
            out += server_->readAllStandardOutput();
        }
        out += server_->readAllStandardOutput();
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (!ok) {
            error_ = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(server_->readAllStandardError());
            return;
        }
        name_ = QStringLiteral(":%1").arg(number);
    }
    ~XDisplay() {
        if (server_ && server_->state() != QProcess::NotRunning) {
            server_->terminate();
            if (!server_->waitForFinished(5000)) {
                server_->kill();
                server_->waitForFinished(5000);
            }
        }
    }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool running() const { return !name_.isEmpty() && server_->state() == QProcess::Running; }
    QString error() const { return error_; }
    QString name() const { return name_; }  // ":N"

    // Runs a client of this display; answers its standard output (empty when it failed).
    QByteArray run(const QString& program, const QStringList& args, bool* ok = nullptr, int boundMs = 20000) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), name_);
        p.setProcessEnvironment(env);
        p.start(program, args);
        const bool done = p.waitForFinished(boundMs);
        if (!done) {
            p.kill();
            p.waitForFinished();
        }
        if (ok) *ok = done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return p.readAllStandardOutput();
    }

    // The ids of the top-level windows that are mapped and viewable, with their rectangles.
    struct TopLevel {
        QString id;
        QString name;
        QRect rect;
    };
    std::vector<TopLevel> viewableTopLevels() const {
        std::vector<TopLevel> out;
        const QString tree = QString::fromLocal8Bit(run(QStringLiteral("xwininfo"), {"-root", "-children"}));
        static const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) (.*?): \\(.*\\)\\s+(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)"),
                                              QRegularExpression::MultilineOption);
        for (auto it = child.globalMatch(tree); it.hasNext();) {
            const auto m = it.next();
            const QString info = QString::fromLocal8Bit(run(QStringLiteral("xwininfo"), {"-id", m.captured(1)}));
            if (!info.contains(QStringLiteral("Map State: IsViewable"))) continue;
            out.push_back({m.captured(1), m.captured(2),
                           QRect(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(3).toInt(), m.captured(4).toInt())});
        }
        return out;
    }

    // The whole screen as the server shows it.
    QImage screenPicture() const {
        bool ok = false;
        const QByteArray dump = run(QStringLiteral("xwd"), {"-root", "-silent"}, &ok);
        return ok ? decodeXwd(dump) : QImage();
    }

    // Mouse input through the server, in screen pixels: a press, moves and a release of the
    // left button, with pauses (seconds) where asked.
    struct MouseStep {
        enum Kind { Move, Press, Release, Pause } kind;
        QPoint at;
        double seconds = 0;
    };
    bool mouse(const std::vector<MouseStep>& steps) const {
        QStringList args;
        for (const MouseStep& s : steps) {
            switch (s.kind) {
                case MouseStep::Move: args << "mousemove" << QString::number(s.at.x()) << QString::number(s.at.y()); break;
                case MouseStep::Press: args << "mousedown" << "1"; break;
                case MouseStep::Release: args << "mouseup" << "1"; break;
                case MouseStep::Pause: args << "sleep" << QString::number(s.seconds, 'f', 3); break;
            }
        }
        bool ok = false;
        run(QStringLiteral("xdotool"), args, &ok, 60000);
        return ok;
    }

    // Keyboard input through the server: the text typed key by key (its characters as the keys of
    // a keyboard give them).
    bool type(const QString& text) const {
        bool ok = false;
        run(QStringLiteral("xdotool"), {"type", "--delay", "60", text}, &ok, 60000);
        return ok;
    }
    // A key pressed and let go, as xdotool names it, with its modifiers ("End", "ctrl+a").
    bool key(const QString& name) const {
        bool ok = false;
        run(QStringLiteral("xdotool"), {"key", name}, &ok);
        return ok;
    }
    // The mouse wheel turned at a point of the screen with Ctrl held, `notches` away from the user
    // (towards: negative).
    bool wheelWithControl(QPoint at, int notches) const {
        QStringList args{"mousemove", QString::number(at.x()), QString::number(at.y()), "keydown", "ctrl"};
        for (int i = 0; i < std::abs(notches); ++i) args << "click" << (notches > 0 ? "4" : "5");
        args << "keyup" << "ctrl";
        bool ok = false;
        run(QStringLiteral("xdotool"), args, &ok, 60000);
        return ok;
    }

private:
    std::unique_ptr<QProcess> server_;
    QString name_;
    QString error_;
};

}  // namespace lqtest
