/*
 * Builds the list row in code. The registered maker creates a 320 × 180 cell and adds the rounded
 * picture, the bold title, three tag labels and a bottom line to its content view. It then stores
 * weak pointers to them as the cell's outlets; the content view holds the subviews.
 */
#include "src/tours/TourViewCell.h"

#include "platform/ui/Nib.h"

TourViewCell::TourViewCell()
    : pf::TableViewCell(pf::Rect{0, 0, 320, rowHeight}, QString::fromLatin1(layoutName)) {}

void TourViewCell::registerLayout() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<TourViewCell>();
        cell->setBackgroundColor(pf::Color::white());
        pf::View* content = cell->contentView();

        auto picture = std::make_shared<pf::ImageView>(pf::Rect{10, 10, 300, 130});
        picture->setContentMode(pf::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        // Aspect fill with clipping keeps the picture inside its 300 × 130 frame, so the rounded
        // corners show.
        picture->layer().cornerRadius = 4;
        content->addSubview(picture);

        auto title = std::make_shared<pf::Label>(pf::Rect{12, 146, 296, 24});
        title->setFont(pf::Font::boldSystemFont(16));
        title->setTextColor(pf::Color::rgb(51, 51, 51));
        title->setBackgroundColor(pf::Color::clear());
        content->addSubview(title);

        // The tag labels sit over the picture's lower right corner; empty, they show nothing.
        std::shared_ptr<pf::Label> tags[3];
        for (int i = 0; i < 3; ++i) {
            // Example: the tags start at x 140, 196 and 252, each 52 wide with 4 points between
            // them, so the last ends at 304, inside the picture's right edge at 310; y 112 to 132
            // lies above the picture's bottom at 140.
            tags[i] = std::make_shared<pf::Label>(pf::Rect{140.0 + i * 56, 112, 52, 20});
            tags[i]->setFont(pf::Font::systemFont(12));
            tags[i]->setTextColor(pf::Color::white());
            tags[i]->setTextAlignment(pf::TextAlignment::Center);
            tags[i]->setBackgroundColor(pf::Color::clear());
            content->addSubview(tags[i]);
        }
        // At y = rowHeight − 1 (179) the one-point line fills the row's last point; the list turns
        // off the table's own separators, so this line stands in for them.
        auto line = std::make_shared<pf::View>(pf::Rect{0, rowHeight - 1, 320, 1});
        line->setBackgroundColor(pf::Color::rgb(230, 230, 230));
        content->addSubview(line);

        cell->picView_ = picture.get();
        cell->titleLabel_ = title.get();
        cell->tag1_ = tags[0].get();
        cell->tag2_ = tags[1].get();
        cell->tag3_ = tags[2].get();
        // The cell itself is the layout's only top-level view.
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}
