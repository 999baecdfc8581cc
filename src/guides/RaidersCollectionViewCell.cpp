/*
 * Defines the guide grid item's layout under its layout name and the way grids ask for one. The
 * layout's builder makes a white cell with rounded, clipped corners, a picture across its top and
 * a title of up to two lines under it, and stores both views in pic_ and titleLabel_.
 * cellWithCollectionView dequeues under the same name.
 */
#include "src/guides/RaidersCollectionViewCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"

RaidersCollectionViewCell::RaidersCollectionViewCell() : pf::CollectionViewCell(pf::Rect{0, 0, width, height}) {}

void RaidersCollectionViewCell::registerLayout() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<RaidersCollectionViewCell>();
        cell->setBackgroundColor(pf::Color::white());
        cell->layer().cornerRadius = 4;
        cell->setClipsToBounds(true);
        auto pic = std::make_shared<pf::ImageView>(pf::Rect{0, 0, width, 96});
        pic->setContentMode(pf::ContentMode::ScaleAspectFill);
        pic->setClipsToBounds(true);
        pic->setBackgroundColor(pf::Color::rgb(226, 232, 222));
        // The title starts 2 points under the 96-point picture and is 12 points narrower, 6 on
        // each side: 146 − 12 = 134 wide.
        auto title = std::make_shared<pf::Label>(pf::Rect{6, 98, width - 12, 32});
        title->setFont(pf::Font::systemFont(13));
        title->setTextColor(pf::Color::rgb(51, 51, 51));
        title->setNumberOfLines(2);
        title->setBackgroundColor(pf::Color::clear());
        cell->contentView()->addSubview(pic);
        cell->contentView()->addSubview(title);
        // Only this builder sets the outlets, so a cell made by the plain constructor has no
        // picture or title.
        cell->pic_ = pic.get();
        cell->titleLabel_ = title.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<RaidersCollectionViewCell> RaidersCollectionViewCell::cellWithCollectionView(
    pf::CollectionView& view, const pf::IndexPath& indexPath) {
    const QString identifier = QString::fromLatin1(layoutName);
    auto cell = std::dynamic_pointer_cast<RaidersCollectionViewCell>(view.dequeueReusableCell(identifier, indexPath));
    // On a miss the layout is registered under the identifier and null is returned, so the caller
    // must handle null and ask again.
    if (!cell) view.registerNib(pf::Nib::named(identifier), identifier);
    return cell;
}
