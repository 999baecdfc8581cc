/*
 * Builds StepInfoCell rows from a registered layout. The layout's factory makes the cell and its
 * three subviews and stores them in the cell's weak outlets. cellWithTableView registers the
 * layout if needed, then loads a fresh row on every call without dequeuing.
 */
#include "src/routes/StepInfoCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"

// 320 by 44 matches the 44-point height of the labels built in the layout.
StepInfoCell::StepInfoCell() : pf::TableViewCell(pf::Rect{0, 0, 320, 44}, QString()) {}

// The icon or the number at the left, the title beside it on up to two lines.
void StepInfoCell::registerLayout() {
    // The existence check lets cellWithTableView call this before every load.
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<StepInfoCell>();
        pf::View* content = cell->contentView();
        // The image and the number label both start at x 20; the controller fills only one of them
        // for each row.
        auto image = std::make_shared<pf::ImageView>(pf::Rect{20, 9, 26, 26});
        image->setContentMode(pf::ContentMode::ScaleAspectFit);
        auto index = std::make_shared<pf::Label>(pf::Rect{20, 0, 30, 44});
        index->setFont(pf::Font::systemFont(14));
        index->setTextColor(pf::Color::rgb(89, 167, 58));
        index->setBackgroundColor(pf::Color::clear());
        auto title = std::make_shared<pf::Label>(pf::Rect{52, 0, 250, 44});
        title->setFont(pf::Font::systemFont(14));
        title->setTextColor(pf::Color::rgb(51, 51, 51));
        title->setNumberOfLines(2);
        title->setBackgroundColor(pf::Color::clear());
        title->setAutoresizingMask(pf::AutoresizingFlexibleWidth);
        content->addSubview(image);
        content->addSubview(index);
        content->addSubview(title);
        // The outlets are weak, and the local shared pointers end with this lambda, so each view's
        // life rests on the content view it was added to.
        cell->stepTitle_ = title.get();
        cell->index_ = index.get();
        cell->startFinishImage_ = image.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<StepInfoCell> StepInfoCell::cellWithTableView(pf::TableView&) {
    registerLayout();
    const auto views = pf::Nib::load(QString::fromLatin1(layoutName), nullptr);
    // An empty load, or a first view that is not a StepInfoCell, yields nullptr, which callers
    // must check.
    return views.empty() ? nullptr : std::dynamic_pointer_cast<StepInfoCell>(views.front());
}
