// The devserver's hostile streams: a body that never ends is sent chunked without a length and
// stops when the client goes or the server stops; a flat JPEG of any size reads as what it claims
// without being held as pixels; a clip's headers say the size they are given.
#include "devserver/HostileStreams.h"

#include "tests/support/ServerFixture.h"

#include <httplib.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {

using devserver::Answer;

class HostileStreamsTest : public lqtest::ServerFixture {};

TEST_F(HostileStreamsTest, AnEndlessBodyIsChunkedWithoutALengthAndEndsWhenTheClientGoesOrTheServerStops) {
    Answer endless = Answer::text(std::string(1000, 'e'), "image/png");
    endless.endless = true;
    server.answer("GET", "/endless", endless);
    httplib::Client client("127.0.0.1", server.port());
    size_t received = 0;
    httplib::Headers headers;
    const auto result = client.Get(
        "/endless",
        [&](const httplib::Response& response) {
            headers = response.headers;
            return true;
        },
        [&](const char*, size_t n) {
            received += n;
            return received < 100000;  // the client goes
        });
    EXPECT_FALSE(result);
    EXPECT_GE(received, 100000u);
    EXPECT_EQ(headers.count("Content-Length"), 0u);
    EXPECT_EQ(headers.find("Transfer-Encoding")->second, "chunked");
    ASSERT_TRUE(waitFor([&] { return server.endlessAnswersInFlight() == 0; }));
    EXPECT_GE(server.endlessBytesSent(), 100000);

    // A client that keeps reading: stopping the server ends the body.
    std::thread reader([port = server.port()] {
        httplib::Client c("127.0.0.1", port);
        c.Get("/endless", [](const char*, size_t) { return true; });
    });
    ASSERT_TRUE(waitFor([&] { return server.endlessAnswersInFlight() == 1; }));
    server.stop();
    reader.join();
    EXPECT_EQ(server.endlessAnswersInFlight(), 0);
}

TEST_F(HostileStreamsTest, AFlatJpegReadsAsItsSizeOfGreyAndAClipsHeadersSayTheirSize) {
    for (const QSize size : {QSize(64, 48), QSize(63, 17), QSize(16000, 16000)}) {
        SCOPED_TRACE(size.width());
        const std::string jpeg = devserver::hostile::flatJpeg(size.width(), size.height());
        QByteArray bytes(jpeg.data(), static_cast<qsizetype>(jpeg.size()));
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "jpeg");
        EXPECT_EQ(reader.size(), size);
        if (size.width() > 100) {
            EXPECT_LT(jpeg.size(), 1100000u) << "two bits a block";
            continue;
        }
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.pixel(size.width() - 1, size.height() - 1), qRgb(128, 128, 128));
    }
    const std::string clip = devserver::hostile::flatClip(5000, 2000, 2, 8, 320, 180);
    ASSERT_GT(clip.size(), 200u);
    EXPECT_EQ(clip.substr(0, 4), "RIFF");
    EXPECT_EQ(clip.substr(8, 4), "AVI ");
    // The main header's width and height (after "avih" and its size).
    const size_t avih = clip.find("avih");
    ASSERT_NE(avih, std::string::npos);
    const auto u32 = [&](size_t at) {
        return static_cast<unsigned char>(clip[at]) | static_cast<unsigned char>(clip[at + 1]) << 8 |
               static_cast<unsigned char>(clip[at + 2]) << 16 | static_cast<unsigned char>(clip[at + 3]) << 24;
    };
    EXPECT_EQ(u32(avih + 8 + 32), 320u);
    EXPECT_EQ(u32(avih + 8 + 36), 180u);
}

}  // namespace
