/*
 * Builds a table cell in code and registers it under a layout name. The cell has a picture filling
 * the row, a translucent dark strip over its bottom 36 points, and a white bold title on the
 * strip. cellWithTableView registers the layout on first use, then reuses or loads a cell by its
 * identifier.
 */
#include "src/media/AudioRootCell.h"

#include "platform/ui/lists/CellLayouts.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"

AudioRootCell::AudioRootCell()
    : pf::TableViewCell(pf::Rect{0, 0, 320, rowHeight}, QString::fromLatin1(reuseIdentifier)) {}

void AudioRootCell::registerLayout() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<AudioRootCell>();
        cell->setBackgroundColor(pf::Color::clear());
        cell->contentView()->setBackgroundColor(pf::Color::clear());
        auto picture = std::make_shared<pf::ImageView>(pf::Rect{8, 8, 304, rowHeight - 8});
        picture->setContentMode(pf::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        picture->setBackgroundColor(pf::Color::rgb(220, 224, 216));
        // Only the picture widens with the cell; the strip and title keep their widths, which are
        // set for 320.
        picture->setAutoresizingMask(pf::AutoresizingFlexibleWidth);
        auto strip = std::make_shared<pf::View>(pf::Rect{8, rowHeight - 36, 304, 36});
        strip->setBackgroundColor(pf::Color{0, 0, 0, 0.45});
        strip->setUserInteractionEnabled(false);
        auto title = std::make_shared<pf::Label>(pf::Rect{20, rowHeight - 34, 280, 32});
        title->setFont(pf::Font::boldSystemFont(16));
        title->setTextColor(pf::Color::white());
        title->setBackgroundColor(pf::Color::clear());
        // The order of adding sets the stacking: the strip lies over the picture and the title
        // over the strip.
        cell->contentView()->addSubview(picture);
        cell->contentView()->addSubview(strip);
        cell->contentView()->addSubview(title);
        // The cell keeps unowned pointers to the picture and the title so they can be filled in
        // later.
        cell->bgImageView_ = picture.get();
        cell->titleText_ = title.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<AudioRootCell> AudioRootCell::cellWithTableView(pf::TableView& tableView) {
    const QString layout = QString::fromLatin1(layoutName);
    // Registration happens once; later calls find the layout and skip this step.
    if (!pf::Nib::exists(layout)) registerLayout();
    return pf::dequeueOrLoad<AudioRootCell>(tableView, QString::fromLatin1(reuseIdentifier), layout);
}
