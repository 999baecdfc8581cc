/*
 * Builds the message row and hands it to a table. registerLayout registers a factory under
 * layoutName once, and the factory builds a cell with a white card, three labels and weak label
 * outlets. cellWithTableView registers on first use, then lets dequeueOrLoad reuse a queued cell
 * or load a new one from that factory.
 */
#include "src/member/MyMessageCell.h"

#include "platform/ui/lists/CellLayouts.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"

MyMessageCell::MyMessageCell() : pf::TableViewCell(pf::Rect{0, 0, 320, 180}, QString::fromLatin1(reuseIdentifier)) {}

// A white card on the grey list: the title, up to five lines of text, the time at the bottom right.
void MyMessageCell::registerLayout() {
    // The early return keeps a second call from registering the layout again.
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<MyMessageCell>();
        cell->setBackgroundColor(pf::Color::rgb(234, 235, 236));
        pf::View* content = cell->contentView();
        // A 300-point card with a 10-point inset on a 320-point row. At y 10 with height 165 it
        // ends at 175, leaving 5 points of grey below in the 180-point row.
        auto card = std::make_shared<pf::View>(pf::Rect{10, 10, 300, 165});
        card->setBackgroundColor(pf::Color::white());
        card->layer().cornerRadius = 4;
        auto title = std::make_shared<pf::Label>(pf::Rect{12, 10, 276, 24});
        title->setFont(pf::Font::boldSystemFont(16));
        title->setTextColor(pf::Color::rgb(51, 51, 51));
        auto text = std::make_shared<pf::Label>(pf::Rect{12, 40, 276, 92});
        text->setFont(pf::Font::systemFont(14));
        text->setTextColor(pf::Color::rgb(102, 102, 102));
        // The text label is 92 points high and ends at 132, just above the time label at y 136.
        text->setNumberOfLines(5);
        auto time = std::make_shared<pf::Label>(pf::Rect{12, 136, 276, 20});
        time->setFont(pf::Font::systemFont(12));
        time->setTextColor(pf::Color::rgb(153, 153, 153));
        time->setTextAlignment(pf::TextAlignment::Right);
        for (const auto& label : {title, text, time}) {
            label->setBackgroundColor(pf::Color::clear());
            card->addSubview(label);
        }
        content->addSubview(card);
        cell->title_ = title.get();
        cell->content_ = text.get();
        cell->time_ = time.get();
        // The factory returns the cell as its single top view, and the weak outlets set just above
        // point into it.
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<MyMessageCell> MyMessageCell::cellWithTableView(pf::TableView& tableView) {
    const QString layout = QString::fromLatin1(layoutName);
    if (!pf::Nib::exists(layout)) registerLayout();
    // A queued cell keeps the labels of the row it last showed, so the caller sets every label.
    return pf::dequeueOrLoad<MyMessageCell>(tableView, QString::fromLatin1(reuseIdentifier), layout);
}
