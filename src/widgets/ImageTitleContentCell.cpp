/*
 * Builds a 320 by 100 list row in code and registers its factory under the layout name. The
 * factory creates the picture, text labels, distance label, mask and star area, and gives the cell
 * weak outlets to them. awakeFromNib then puts the OStart stars into the star area. setStar and
 * setShowStar update the rating and its visibility, and layoutSubviews keeps the stars sized to
 * their area.
 */
#include "src/widgets/ImageTitleContentCell.h"

#include "platform/ui/Nib.h"

namespace {

std::shared_ptr<pf::Label> makeLabel(const pf::Rect& frame, const pf::Font& font, const pf::Color& color) {
    auto label = std::make_shared<pf::Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    // A clear background lets the white row show through.
    label->setBackgroundColor(pf::Color::clear());
    return label;
}

}  // namespace

ImageTitleContentCell::ImageTitleContentCell()
    : pf::TableViewCell(pf::Rect{0, 0, 320, 100}, QString::fromLatin1(layoutName)) {}

void ImageTitleContentCell::registerLayout() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<ImageTitleContentCell>();
        cell->setBackgroundColor(pf::Color::white());
        pf::View* content = cell->contentView();
        const pf::Color grey = pf::Color::rgb(102, 102, 102);

        // The picture sits at the left, 100 by 80 with 10-point margins. The text column runs from
        // x = 120 to 310, and the bottom line holds the stars (120 to 200) and the right-aligned
        // distance (210 to 310).
        auto picture = std::make_shared<pf::ImageView>(pf::Rect{10, 10, 100, 80});
        picture->setContentMode(pf::ContentMode::ScaleToFill);
        picture->setClipsToBounds(true);
        auto name = makeLabel({120, 10, 190, 22}, pf::Font::boldSystemFont(16), pf::Color::black());
        auto tel = makeLabel({120, 36, 190, 16}, pf::Font::systemFont(13), grey);
        auto address = makeLabel({120, 56, 190, 16}, pf::Font::systemFont(13), grey);
        auto distance = makeLabel({210, 76, 100, 16}, pf::Font::systemFont(12), grey);
        distance->setTextAlignment(pf::TextAlignment::Right);
        // The white mask and the star area share one frame. The mask starts hidden and the stars
        // fully transparent, which matches showStar_ starting false.
        auto mask = std::make_shared<pf::View>(pf::Rect{120, 76, 80, 16});
        mask->setBackgroundColor(pf::Color::white());
        mask->setHidden(true);
        auto stars = std::make_shared<pf::View>(pf::Rect{120, 76, 80, 16});
        stars->setBackgroundColor(pf::Color::clear());
        stars->setAlpha(0);

        for (const auto& v : std::initializer_list<std::shared_ptr<pf::View>>{picture, name, tel, address, distance,
                                                                                mask, stars}) {
            content->addSubview(v);
        }
        // The outlets are weak and these locals end here, so the outlets stay valid only while the
        // content view holds the views.
        cell->imageShow_ = picture.get();
        cell->lbName_ = name.get();
        cell->lbTel_ = tel.get();
        cell->lbAddress_ = address.get();
        cell->lbDistance_ = distance.get();
        cell->mask_ = mask.get();
        cell->starView_ = stars.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

void ImageTitleContentCell::awakeFromNib() {
    pf::TableViewCell::awakeFromNib();
    oStar_ = std::make_shared<OStart>();
    oStar_->setNullStart(QStringLiteral("meixin"));
    oStar_->setWholeStart(QStringLiteral("youxin"));
    // If the star area is gone, the stars are made but not added.
    if (pf::View* area = starView_.get()) area->addSubview(oStar_);
}

void ImageTitleContentCell::setStar(int star) {
    star_ = star;
    if (oStar_) oStar_->setStar(star);
}

void ImageTitleContentCell::setShowStar(bool showStar) {
    // Setting the current value again does nothing.
    if (showStar == showStar_) return;
    showStar_ = showStar;
    pf::View* area = starView_.get();
    if (showStar) {
        if (area) area->setAlpha(1);
        if (pf::View* m = mask_.get()) m->setHidden(false);
    } else if (area) {
        area->setAlpha(0);
    }
}

void ImageTitleContentCell::layoutSubviews() {
    pf::TableViewCell::layoutSubviews();
    // Runs after the base layout so the star area's bounds are final.
    if (oStar_ && starView_.get()) oStar_->setFrame(starView_.get()->bounds());
}
