#pragma once
// A Motion-JPEG film in an AVI file: one video stream of JPEG frames at a fixed rate, with the
// index that players use to seek. Enough for short clips; no sound. The demo clips
// (tools/demo-video) and the hostile clips (HostileStreams.h) are written with it.

#include <QByteArray>
#include <QString>

#include <vector>

namespace devserver {

class AviWriter {
public:
    AviWriter(int width, int height, int framesPerSecond) : width_(width), height_(height), fps_(framesPerSecond) {}

    // One frame, already JPEG-encoded.
    void addFrame(const QByteArray& jpeg) { frames_.push_back(jpeg); }
    // The whole file.
    QByteArray bytes() const;
    bool write(const QString& path) const;

private:
    int width_, height_, fps_;
    std::vector<QByteArray> frames_;
};

}  // namespace devserver
