/*
 * Builds the gallery's tool-bar buttons and saves pictures to the photo album, reporting the
 * outcome in a one-button alert. savePictureToAlbum rejects a missing or null image at once.
 * Otherwise it hands the image to the album and, in the album's callback, runs `finished` before
 * the alert.
 */
#include "src/gallery/GalleryAlbum.h"

#include "platform/ui/Font.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/overlays/AlertView.h"

namespace gallery {

namespace {

void showAlert(const QString& title, const QString& message) {
    std::make_shared<pf::AlertView>(title, message, nullptr, QStringLiteral("OK"))->show();
}

void showSaveFailed() {
    showAlert(QStringLiteral("存储照片失败"), QStringLiteral("照片未能存入图片库，请稍后再试。"));
}

}  // namespace

std::shared_ptr<pf::Button> toolBarButton(const pf::Rect& frame, const QString& title) {
    auto button = std::make_shared<pf::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(pf::Color::white());
    button->titleLabel()->setFont(pf::Font::systemFont(16));
    return button;
}

bool savePictureToAlbum(const std::shared_ptr<pf::Image>& image, std::function<void()> finished) {
    // Here no save is started, so `finished` is never called for this picture.
    if (!image || image->isNull()) {
        showSaveFailed();
        return false;
    }
    pf::PhotoAlbum::saveImage(*image, [finished = std::move(finished)](bool saved) {
        // `finished` runs before either alert, on success and on failure alike.
        if (finished) finished();
        if (saved) {
            showAlert(QStringLiteral("存储照片成功"), QStringLiteral("您已将照片存储于图片库中，打开照片程序即可查看。"));
        } else {
            showSaveFailed();
        }
    });
    return true;
}

}  // namespace gallery
