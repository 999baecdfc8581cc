/*
 * Builds an MJPEG AVI file in memory from the stored frames, all integers little-endian. bytes()
 * nests everything in one RIFF chunk: a header list (main header, one video stream header, its
 * frame format), a movi list holding one 00dc chunk per frame, and an idx1 index pointing at those
 * chunks. write() builds that buffer and writes it out whole.
 */
#include "devserver/AviWriter.h"

#include <QFile>

#include <algorithm>

namespace devserver {

namespace {

// Low byte first: 0x12345678 is written as 78 56 34 12.
void u32(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}
void u16(QByteArray& out, quint16 v) {
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8));
}
void fourcc(QByteArray& out, const char* code) { out.append(code, 4); }

// A chunk: its code, its size and its data, padded to an even length.
QByteArray chunk(const char* code, const QByteArray& data) {
    QByteArray out;
    fourcc(out, code);
    u32(out, static_cast<quint32>(data.size()));
    out.append(data);
    // The padding byte is not counted in the size field: 5 bytes of data give size 5 but take 6
    // bytes.
    if (data.size() % 2) out.append('\0');
    return out;
}

// The LIST chunk's size covers its type code as well as the data.
QByteArray list(const char* type, const QByteArray& data) {
    QByteArray body;
    fourcc(body, type);
    body.append(data);
    return chunk("LIST", body);
}

}  // namespace

QByteArray AviWriter::bytes() const {
    const quint32 count = static_cast<quint32>(frames_.size());
    quint32 largest = 0;
    qint64 total = 0;
    for (const QByteArray& f : frames_) {
        largest = std::max(largest, static_cast<quint32>(f.size()));
        total += f.size();
    }

    QByteArray avih;  // the main header
    // Microseconds per frame: 25 fps gives 40000.
    u32(avih, static_cast<quint32>(1000000 / fps_));
    // Average bytes per second: 3 frames of 30000 bytes in all at 10 fps give 100000; no frames
    // give 0 rather than dividing by zero.
    u32(avih, static_cast<quint32>(count ? total * fps_ / count : 0));
    u32(avih, 0);
    u32(avih, 0x10);  // has an index
    u32(avih, count);
    u32(avih, 0);
    u32(avih, 1);  // streams
    u32(avih, largest);
    u32(avih, static_cast<quint32>(width_));
    u32(avih, static_cast<quint32>(height_));
    for (int i = 0; i < 4; ++i) u32(avih, 0);

    QByteArray strh;  // the stream header
    fourcc(strh, "vids");
    fourcc(strh, "MJPG");
    u32(strh, 0);
    u16(strh, 0);
    u16(strh, 0);
    u32(strh, 0);
    u32(strh, 1);  // scale
    u32(strh, static_cast<quint32>(fps_));  // rate: frames per second
    u32(strh, 0);
    u32(strh, count);
    u32(strh, largest);
    u32(strh, 0xffffffffu);
    u32(strh, 0);
    u16(strh, 0);
    u16(strh, 0);
    u16(strh, static_cast<quint16>(width_));
    u16(strh, static_cast<quint16>(height_));

    QByteArray strf;  // the frame format
    u32(strf, 40);
    u32(strf, static_cast<quint32>(width_));
    u32(strf, static_cast<quint32>(height_));
    u16(strf, 1);
    u16(strf, 24);
    fourcc(strf, "MJPG");
    // Bytes of one decoded picture at 24 bits per pixel: 320 by 240 gives 230400.
    u32(strf, static_cast<quint32>(width_ * height_ * 3));
    for (int i = 0; i < 4; ++i) u32(strf, 0);

    const QByteArray hdrl = list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));

    QByteArray movi;
    QByteArray idx1;
    for (const QByteArray& f : frames_) {
        // Offsets count from the "movi" code.
        const quint32 offset = static_cast<quint32>(4 + movi.size());
        fourcc(idx1, "00dc");
        u32(idx1, 0x10);  // a key frame
        u32(idx1, offset);
        u32(idx1, static_cast<quint32>(f.size()));
        movi.append(chunk("00dc", f));
    }

    QByteArray body;
    fourcc(body, "AVI ");
    body.append(hdrl);
    body.append(list("movi", movi));
    body.append(chunk("idx1", idx1));
    return chunk("RIFF", body);
}

bool AviWriter::write(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray data = bytes();
    // A short write counts as failure.
    return file.write(data) == data.size();
}

}  // namespace devserver
