/*
 * Builds the panorama list's cell in code and registers that builder under the layout name. The
 * builder makes a white cell with rounded corners, an aspect-filled picture, a translucent band
 * across the bottom 34 points, and a white 16-point title on the band. cellWithTableView dequeues
 * under "cell" and otherwise instantiates the layout, registering it first when it is missing.
 */
#include "src/panorama/ImageCCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"

ImageCCell::ImageCCell() : pf::CollectionViewCell(pf::Rect{0, 0, width, height}) {}

void ImageCCell::registerLayout() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<ImageCCell>();
        cell->setBackgroundColor(pf::Color::white());
        // The corner radius together with clipping rounds the picture's corners as well.
        cell->layer().cornerRadius = 4;
        cell->setClipsToBounds(true);
        auto image = std::make_shared<pf::ImageView>(pf::Rect{0, 0, width, height});
        image->setContentMode(pf::ContentMode::ScaleAspectFill);
        image->setClipsToBounds(true);
        image->setBackgroundColor(pf::Color::rgb(226, 232, 222));
        // Band and title both start 34 points above the bottom edge, at y 136 for the 170-point
        // height.
        auto band = std::make_shared<pf::View>(pf::Rect{0, height - 34, width, 34});
        band->setBackgroundColor(pf::Color::rgb(0, 0, 0, 0.55));
        auto name = std::make_shared<pf::Label>(pf::Rect{12, height - 34, width - 24, 34});
        name->setFont(pf::Font::systemFont(16));
        name->setTextColor(pf::Color::white());
        name->setBackgroundColor(pf::Color::clear());
        cell->contentView()->addSubview(image);
        cell->contentView()->addSubview(band);
        cell->contentView()->addSubview(name);
        // The outlets are set before the cell is returned, so imageShow and name resolve on every
        // cell built from this layout.
        cell->imageShow_ = image.get();
        cell->name_ = name.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<ImageCCell> ImageCCell::cellWithTableView(pf::CollectionView& view, const pf::IndexPath& indexPath) {
    if (auto cell = std::dynamic_pointer_cast<ImageCCell>(view.dequeueReusableCell(QStringLiteral("cell"), indexPath))) {
        return cell;
    }
    if (!pf::Nib::exists(QString::fromLatin1(layoutName))) registerLayout();
    const auto objects = pf::Nib::named(QString::fromLatin1(layoutName))->instantiate(nullptr);
    // Only the first object is used; an empty result or an object of another type gives nullptr.
    return objects.empty() ? nullptr : std::dynamic_pointer_cast<ImageCCell>(objects.front());
}
