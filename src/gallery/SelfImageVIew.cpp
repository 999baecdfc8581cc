#include "src/gallery/SelfImageVIew.h"

#include "platform/net/RemoteImageLoader.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Touch.h"

SelfImageVIew::SelfImageVIew(std::shared_ptr<ImageInfo> info, double y, int, double columnWidth)
    : data_(std::move(info)) {
    const double w = columnWidth - 4;
    // A picture that cannot be shown (its download failed or the decoder refuses it) keeps a
    // square tile with the "missing" picture, so the wall and its captions stay.
    const bool shown = data_ && data_->hasImage();
    const double h = shown ? data_->height * w / data_->width : w;
    setFrame({0, y, columnWidth, h + 4});
    setBackgroundColor(pf::Color::clear());

    imageView_ = std::make_shared<pf::ImageView>(pf::Rect{2, 2, w, h});
    imageView_->setBackgroundColor(pf::Color::white());
    imageView_->setContentMode(pf::ContentMode::Center);
    addSubview(imageView_);

    caption_ = std::make_shared<pf::Label>(pf::Rect{2, h - 16, w, 20});
    caption_->setTextColor(pf::Color::white());
    caption_->setTextAlignment(pf::TextAlignment::Center);
    caption_->setBackgroundColor(pf::Color::clear());
    if (data_) caption_->setText(data_->desc);
    addSubview(caption_);

    if (!shown) {
        showMissing();
        return;
    }
    // Decoded for the tile's size on the background queue; the white square shows until then,
    // and the "missing" picture if the decode fails.
    imageView_->setContentMode(pf::ContentMode::ScaleAspectFit);
    pf::PictureFit fit = pf::PictureFit::Fit;
    const QSize box = pf::boxForView(*imageView_, &fit);
    pf::RemoteImageLoader::shared().loadFile(
        data_->thumbUrl, box, fit, pf::deliveryTo(this, [](SelfImageVIew& tile, std::shared_ptr<pf::Image> image) {
            if (image && !image->isNull()) {
                tile.imageView_->setImage(std::move(image));
            } else {
                tile.showMissing();
            }
        }));
}

void SelfImageVIew::showMissing() {
    imageView_->setContentMode(pf::ContentMode::Center);
    imageView_->setImage(pf::Image::named(QStringLiteral("zanwu")));
    // White would vanish on the light "missing" picture.
    caption_->setTextColor(missingCaptionColor());
}

void SelfImageVIew::touchesBegan(const pf::Touch&) {
    if (ImageDelegate* d = delegate_.get()) d->clickImage(*this);
}
