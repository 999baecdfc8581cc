#include "devserver/HostilePictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace devserver::hostile {

namespace {

using Json = nlohmann::ordered_json;

// The demo origin: the server puts its own in its place in what its stand-ins answer.
const std::string kOrigin = "http://127.0.0.1:8790";

QImage drawing(int width, int height, unsigned rgb) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(rgb));
    QPainter p(&image);
    p.setPen(QColor::fromRgb(~rgb & 0xffffff));
    for (int y = 0; y < height; y += 40) p.drawLine(0, y, width - 1, y);
    p.drawLine(0, 0, width - 1, height - 1);
    return image;
}

std::string encode(const QImage& image, const char* format, int quality, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes.toStdString();
}

uint32_t crc32(const unsigned char* data, size_t n) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBigEndian(std::string& s, size_t at, uint32_t v) {
    s[at] = static_cast<char>(v >> 24);
    s[at + 1] = static_cast<char>(v >> 16);
    s[at + 2] = static_cast<char>(v >> 8);
    s[at + 3] = static_cast<char>(v);
}

// The huge picture, made once for the whole run.
const std::string& hugePicture(int side) {
    static std::mutex mutex;
    static std::string bytes;
    static int madeSide = 0;
    std::lock_guard<std::mutex> lock(mutex);
    if (madeSide != side) {
        bytes = png(side, side);
        madeSide = side;
    }
    return bytes;
}

std::optional<Answer> pictureAnswer(const Request& r, const Pages& pages) {
    // "/hostile/huge/N.png" or "/hostile/row/N.png"
    const std::string huge = "/hostile/huge/", row = "/hostile/row/";
    if (r.path.rfind(huge, 0) == 0) return Answer::text(hugePicture(pages.side), "image/png");
    if (r.path.rfind(row, 0) == 0) {
        const int n = std::atoi(r.path.c_str() + row.size());
        // A colour of its own for each row, so no two pictures are the same.
        const unsigned rgb = (static_cast<unsigned>(n) * 2654435761u) & 0xffffff;
        return Answer::text(png(pages.rowWidth, pages.rowHeight, rgb), "image/png");
    }
    return std::nullopt;
}

Json pager() { return Json{{"pageNo", 1}, {"totalPage", 1}}; }

}  // namespace

std::string png(int width, int height, unsigned rgb) { return encode(drawing(width, height, rgb), "png", 0); }

std::string jpeg(int width, int height, bool progressive, unsigned rgb) {
    return encode(drawing(width, height, rgb), "jpeg", 80, progressive);
}

std::string pngClaiming(int width, int height) {
    std::string bytes = png(4, 4);
    // The IHDR chunk: length at 8, type at 12, width at 16, height at 20, checksum at 29.
    putBigEndian(bytes, 16, static_cast<uint32_t>(width));
    putBigEndian(bytes, 20, static_cast<uint32_t>(height));
    putBigEndian(bytes, 29, crc32(reinterpret_cast<const unsigned char*>(bytes.data()) + 12, 17));
    return bytes;
}

std::string cut(const std::string& bytes, double fraction) {
    const double f = std::clamp(fraction, 0.0, 1.0);
    return bytes.substr(0, static_cast<size_t>(static_cast<double>(bytes.size()) * f));
}

void mountPages(DevServer& server, const Pages& pages) {
    Json gallery = Json::object();
    gallery["list"] = Json::array();
    for (int i = 1; i <= pages.galleryPictures; ++i) {
        gallery["list"].push_back({{"imgPath", kOrigin + "/hostile/huge/" + std::to_string(i) + ".png"},
                                   {"name", "巨图" + std::to_string(i)},
                                   {"mTag", ""}});
    }
    gallery["pager"] = pager();
    gallery["areaList"] = Json::array();
    const std::string galleryBody = gallery.dump();

    Json list = Json::object();
    list["list"] = Json::array();
    for (int i = 1; i <= pages.listRows; ++i) {
        const std::string picture =
            i <= pages.hugeRows ? "/hostile/huge/l" + std::to_string(i) + ".png" : "/hostile/row/" + std::to_string(i) + ".png";
        list["list"].push_back({{"id", std::to_string(900000 + i)},
                                {"title", "第" + std::to_string(i) + "行"},
                                {"desc", "一行，一张图。"},
                                {"titleImg", kOrigin + picture},
                                {"modelId", "10"},
                                {"attr", {{"lat", "30.246012"}, {"lng", "120.142035"}}}});
    }
    list["pager"] = pager();
    const std::string listBody = list.dump();

    // Stand-ins rather than fixtures, so that the server puts its own origin into the addresses.
    if (pages.galleryPictures > 0) {
        server.addService("/api/member/meidu.jspx", [galleryBody](const Request&) { return Answer::json(galleryBody); },
                          "hostile");
    }
    if (pages.listRows > 0) {
        server.addService("/api/hotspot/list.jspx", [listBody](const Request&) { return Answer::json(listBody); },
                          "hostile");
    }
    server.addService("/hostile/", [pages](const Request& r) { return pictureAnswer(r, pages); }, "hostile");
}

}  // namespace devserver::hostile
