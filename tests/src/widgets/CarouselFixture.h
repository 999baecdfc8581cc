#pragma once
// Shared set-up of the carousel tests: a key window of the 4-inch screen, and picture addresses
// whose pictures wait in the remote-image loader's disk cache (no network): picture k is k + 1
// points wide, so a view shows which address it loaded.

#include "platform/foundation/RunLoop.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/support/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <memory>

namespace carouseltest {

class CarouselFixture : public lqtest::WindowFixture {
protected:
    void SetUp() override {
        pf::RemoteImageLoader::shared().clearMemory();
        WindowFixture::SetUp();
    }

    // `count` addresses (on a closed loopback port) with their pictures in the disk cache.
    static QStringList pictures(int count) {
        QStringList urls;
        for (int k = 0; k < count; ++k) {
            const QString url = QStringLiteral("http://127.0.0.1:9/slide-%1.png").arg(k);
            const QString path = pf::RemoteImageLoader::diskCachePath(url);
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) {
                file.write(pf::Image::filled({k + 1.0, 1}, pf::Color::black())->pngData());
            }
            urls << url;
        }
        return urls;
    }
    // The picture an image view shows, by the index of its address; -1 for none.
    static int pictureShown(const pf::ImageView& view) {
        return view.image() ? static_cast<int>(view.image()->size().width) - 1 : -1;
    }
    // Waits (not sleeping) until the picture loads in flight have answered.
    static bool picturesArrived() {
        return waitFor([] { return pf::runloop::busyCount() == 0; });
    }
};

}  // namespace carouseltest
