/*
 * Builds, reuses and fills the sub-attraction row. registerLayout registers a factory that creates
 * the cell and its subviews in code and keeps weak pointers to them. cellWithTableView prefers a
 * dequeued cell, then that layout, then a bare cell. showItem writes one item into whichever
 * outlets exist.
 */
#include "src/attractions/ZijingdianCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"
#include "src/content/HotSpotRow.h"
#include "src/config/NSObject+NotNull.h"
#include "src/widgets/UIImageView+AFNLocal.h"

namespace {

// All row labels share this setup; the clear background lets the cell's white show through.
std::shared_ptr<pf::Label> makeLabel(const pf::Rect& frame, const pf::Font& font, const pf::Color& color) {
    auto label = std::make_shared<pf::Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(pf::Color::clear());
    return label;
}

// A sub-attraction's coordinate: its own "lat"/"lng", else those of its "attr".
pf::LocationCoordinate2D itemCoordinate(const pf::Value& item) {
    // isNotEmpty, not isNotNull, decides, so an item whose "lat" is "" or " " also falls back to
    // "attr"; both numbers always come from the same source, never lat from one and lng from the
    // other.
    const pf::Value& source = isNotEmpty(item["lat"]) ? item : item["attr"];
    return {source["lat"].toDouble(), source["lng"].toDouble()};
}

}  // namespace

ZijingdianCell::ZijingdianCell() : pf::TableViewCell(pf::Rect{0, 0, 320, 100}, QString::fromLatin1(layoutName)) {}

void ZijingdianCell::registerLayout() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<ZijingdianCell>();
        cell->setBackgroundColor(pf::Color::white());
        pf::View* content = cell->contentView();
        const pf::Color grey = pf::Color::rgb(102, 102, 102);
        auto picture = std::make_shared<pf::ImageView>(pf::Rect{10, 10, 100, 80});
        picture->setContentMode(pf::ContentMode::ScaleToFill);
        picture->setClipsToBounds(true);
        auto name = makeLabel({120, 12, 190, 22}, pf::Font::boldSystemFont(16), pf::Color::black());
        auto address = makeLabel({120, 42, 190, 34}, pf::Font::systemFont(13), grey);
        address->setNumberOfLines(2);
        auto distance = makeLabel({210, 76, 100, 16}, pf::Font::systemFont(12), grey);
        distance->setTextAlignment(pf::TextAlignment::Right);
        // A one-point separator at y 99, the last row of the 100-point cell.
        auto line = std::make_shared<pf::View>(pf::Rect{10, 99, 300, 1});
        line->setBackgroundColor(pf::Color::rgb(235, 235, 235));
        for (const auto& v : std::initializer_list<std::shared_ptr<pf::View>>{picture, name, address, distance, line}) {
            content->addSubview(v);
        }
        // The content view owns the subviews; the cell keeps only weak pointers.
        cell->image_ = picture.get();
        cell->name_ = name.get();
        cell->address_ = address.get();
        cell->distance_ = distance.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<ZijingdianCell> ZijingdianCell::cellWithTableView(pf::TableView& table) {
    const QString identifier = QString::fromLatin1(layoutName);
    if (auto cell = std::dynamic_pointer_cast<ZijingdianCell>(table.dequeueReusableCell(identifier))) return cell;
    // Registers on first use, so callers need not call registerLayout beforehand.
    if (!pf::Nib::exists(identifier)) registerLayout();
    for (auto& top : pf::Nib::load(identifier, nullptr)) {
        if (auto cell = std::dynamic_pointer_cast<ZijingdianCell>(top)) return cell;
    }
    // A cell made this way has no outlets; showItem's null checks then leave it blank.
    return std::make_shared<ZijingdianCell>();
}

void ZijingdianCell::showItem(const pf::Value& item, pf::LocationCoordinate2D user) {
    if (name()) name()->setText(item["title"].toString());
    if (address()) address()->setText(item["attr"]["addr"].toString());
    if (pf::ImageView* picture = image()) {
        // Clearing first keeps a reused cell from showing the previous row's picture while the new
        // one loads, or when the item has none.
        picture->setImage(nullptr);
        if (isNotNull(item["titleImg"])) {
            setImageWithUrlStringUnAppendingUrl(*picture, item["titleImg"].toString(), QStringLiteral("zanwu"));
        }
    }
    if (distance()) {
        // The user position and the item's coordinate give the metres, which distanceText formats.
        distance()->setText(HotSpotRow::distanceText(HotSpotRow::distanceInMeters(user, itemCoordinate(item))));
    }
}
