#include "devserver/HostileStreams.h"

#include "devserver/AviWriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <nlohmann/json.hpp>

namespace devserver::hostile {

namespace {

void marker(std::string& out, unsigned char code) {
    out += static_cast<char>(0xFF);
    out += static_cast<char>(code);
}

void u16(std::string& out, int v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

// A segment: its marker, its length (counting the length itself) and its data.
void segment(std::string& out, unsigned char code, const std::string& data) {
    marker(out, code);
    u16(out, static_cast<int>(data.size()) + 2);
    out += data;
}

// A Huffman table of one symbol, coded by the single bit 0.
std::string oneSymbolTable(int tableClass, unsigned char symbol) {
    std::string t;
    t += static_cast<char>(tableClass << 4);  // class, table 0
    t += static_cast<char>(1);                // one code of length 1
    t.append(15, '\0');
    t += static_cast<char>(symbol);
    return t;
}

// Whole addresses in the stand-ins' bodies get the server's own origin in place of this one.
const std::string kOrigin = "http://127.0.0.1:8790";

std::string smallPng(unsigned rgb) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(rgb));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace

std::string flatJpeg(int width, int height) {
    std::string out;
    marker(out, 0xD8);  // start of image
    // Every coefficient divided by 1.
    segment(out, 0xDB, std::string(1, '\0') + std::string(64, '\1'));
    std::string frame;
    frame += static_cast<char>(8);  // bits a sample
    u16(frame, height);
    u16(frame, width);
    frame += static_cast<char>(1);     // one component
    frame += std::string("\x01\x11\x00", 3);  // component 1, no subsampling, quantisation table 0
    segment(out, 0xC0, frame);         // baseline
    // The DC table holds "no difference" and the AC table "end of block": every block of the
    // flat picture is then the two bits 00 (the DC of mid-grey is 0).
    segment(out, 0xC4, oneSymbolTable(0, 0x00));
    segment(out, 0xC4, oneSymbolTable(1, 0x00));
    segment(out, 0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));  // one component, tables 0/0, all 64 coefficients
    const long long blocks = static_cast<long long>((width + 7) / 8) * ((height + 7) / 8);
    const long long bits = blocks * 2;
    out.append(static_cast<size_t>(bits / 8), '\0');
    // The last byte is padded with ones, as the format asks.
    if (const int rest = static_cast<int>(bits % 8)) out += static_cast<char>(0xFF >> rest);
    marker(out, 0xD9);  // end of image
    return out;
}

std::string flatClip(int frameWidth, int frameHeight, int frames, int fps, int width, int height) {
    AviWriter writer(width > 0 ? width : frameWidth, height > 0 ? height : frameHeight, fps);
    const std::string jpeg = flatJpeg(frameWidth, frameHeight);
    for (int i = 0; i < frames; ++i) writer.addFrame(QByteArray(jpeg.data(), static_cast<qsizetype>(jpeg.size())));
    const QByteArray bytes = writer.bytes();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool mountStreams(DevServer& server, const std::string& mode) {
    using Json = nlohmann::ordered_json;
    const Json pager = {{"pageNo", 1}, {"totalPage", 1}};
    if (mode == "endless") {
        Json gallery = {{"list", Json::array()}, {"pager", pager}, {"areaList", Json::array()}};
        for (int i = 1; i <= 20; ++i) {
            const std::string kind = i % 2 == 0 ? "endless" : "small";
            gallery["list"].push_back({{"imgPath", kOrigin + "/hostile/" + kind + "/" + std::to_string(i) + ".png"},
                                       {"name", (i % 2 == 0 ? "无尽" : "图") + std::to_string(i)},
                                       {"mTag", ""}});
        }
        const std::string body = gallery.dump();
        const std::string picture = smallPng(0x3c7a5a);
        server.addService("/api/member/meidu.jspx", [body](const Request&) { return Answer::json(body); }, "hostile");
        server.addService(
            "/hostile/",
            [picture](const Request& r) -> std::optional<Answer> {
                Answer a = Answer::text(picture, "image/png");
                if (r.path.rfind("/hostile/endless/", 0) == 0) {
                    // A picture's start, then more bytes over and over, faster than any network.
                    a = Answer::text(picture + std::string(256 * 1024, '\0'), "image/png");
                    a.endless = true;
                    a.bytesPerSecond = 128.0 * 1024 * 1024;
                } else if (r.path.rfind("/hostile/small/", 0) != 0) {
                    return std::nullopt;
                }
                return a;
            },
            "hostile");
        return true;
    }
    if (mode == "clip") {
        const Json list = {{"list", Json::array({{{"name", "巨幅"}, {"imgPath", ""}, {"videoPath", kOrigin + "/hostile/clip.avi"}}})}};
        const std::string body = list.dump();
        const std::string clip = flatClip(16000, 16000, 3);
        server.addService("/api/member/video.jspx", [body](const Request&) { return Answer::json(body); }, "hostile");
        server.addService("/hostile/clip.avi", [clip](const Request&) { return Answer::text(clip, "video/avi"); }, "hostile");
        return true;
    }
    return false;
}

}  // namespace devserver::hostile

