/*
 * Builds the stop row in code and registers it as the "TourLineCell" layout. The factory places a
 * 2-point vertical line at x = 20 and, to its right, a white box holding the title, picture and
 * note. It keeps weak outlets to those views, while the view tree owns them. cellWithTableView
 * registers the layout on first use, then reuses a queued cell or loads a new one. awakeFromNib
 * adds the border and rounding to the box, through its outlet.
 */
#include "src/tours/TourLineCell.h"

#include "platform/ui/lists/CellLayouts.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"
#include "src/tours/TourLineSectionView.h"

TourLineCell::TourLineCell()
    : pf::TableViewCell(pf::Rect{0, 0, 320, rowHeight}, QString::fromLatin1(reuseIdentifierName)) {}

void TourLineCell::registerLayout() {
    // The owner argument is ignored, and the layout yields exactly one view, the cell itself.
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<TourLineCell>();
        cell->setBackgroundColor(pf::Color::clear());
        pf::View* content = cell->contentView();

        // The line of the day header goes on beside the stops.
        auto line = std::make_shared<pf::View>(pf::Rect{20, 0, 2, rowHeight});
        line->setBackgroundColor(TourLineSectionView::lineColor());
        content->addSubview(line);

        // The box leaves 6 points above and below in the 260-point row (6 + 248 + 6) and ends at x
        // = 310.
        auto box = std::make_shared<pf::View>(pf::Rect{36, 6, 274, 248});
        box->setBackgroundColor(pf::Color::white());
        content->addSubview(box);

        auto title = std::make_shared<pf::Label>(pf::Rect{10, 8, 254, 22});
        title->setFont(pf::Font::boldSystemFont(15));
        title->setTextColor(pf::Color::rgb(51, 51, 51));
        title->setBackgroundColor(pf::Color::clear());
        box->addSubview(title);

        auto picture = std::make_shared<pf::ImageView>(pf::Rect{10, 34, 254, 150});
        picture->setContentMode(pf::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        box->addSubview(picture);

        // The note starts 4 points under the picture, which ends at 184, and spans 188 to 242,
        // leaving 6 points inside the box's 248.
        auto note = std::make_shared<pf::Label>(pf::Rect{10, 188, 254, 54});
        note->setFont(pf::Font::systemFont(13));
        note->setTextColor(pf::Color::rgb(102, 102, 102));
        note->setNumberOfLines(3);
        note->setLineBreakMode(pf::LineBreakMode::WordWrap);
        note->setBackgroundColor(pf::Color::clear());
        box->addSubview(note);

        // The outlets are weak; the cell keeps these views alive through its subviews.
        cell->title_ = title.get();
        cell->imageShow_ = picture.get();
        cell->introduction_ = note.get();
        cell->contentBorderView_ = box.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<TourLineCell> TourLineCell::cellWithTableView(pf::TableView& tableView) {
    const QString layout = QString::fromLatin1(layoutName);
    // Registration happens lazily, so callers need not call registerLayout first.
    if (!pf::Nib::exists(layout)) registerLayout();
    return pf::dequeueOrLoad<TourLineCell>(tableView, QString::fromLatin1(reuseIdentifierName), layout);
}

void TourLineCell::awakeFromNib() {
    pf::TableViewCell::awakeFromNib();
    // The border is applied only once the box outlet is set; without it the box stays unframed.
    if (pf::View* box = contentBorderView_.get()) {
        box->layer().borderWidth = 1;
        box->layer().borderColor = pf::Color::rgb(211, 210, 210);
        box->layer().cornerRadius = 5;
    }
}
