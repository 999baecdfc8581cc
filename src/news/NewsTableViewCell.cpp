/*
 * Builds the news row in code and registers it under its layout name. The registered maker creates
 * the cell, adds the date pill, the card and the card's four views to the content view, and keeps
 * a weak pointer to each of the six for the accessors.
 */
#include "src/news/NewsTableViewCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"

NewsTableViewCell::NewsTableViewCell()
    : pf::TableViewCell(pf::Rect{0, 0, 320, rowHeight}, QString::fromLatin1(layoutName)) {}

void NewsTableViewCell::registerLayout() {
    // The owner is not used: every row is built the same way.
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<NewsTableViewCell>();
        cell->setBackgroundColor(pf::Color::clear());
        cell->contentView()->setBackgroundColor(pf::Color::clear());
        pf::View* content = cell->contentView();

        // The pill is 150 wide at x 85, so its centre is at 160, the middle of the 320-point row.
        auto time = std::make_shared<pf::Label>(pf::Rect{85, 8, 150, 22});
        time->setBackgroundColor(pf::Color::rgb(190, 190, 190));
        time->setTextColor(pf::Color::white());
        time->setFont(pf::Font::systemFont(12));
        time->setTextAlignment(pf::TextAlignment::Center);
        // The card runs from y 38 to 424, inside the 430-point row; the views below stack inside
        // it: title at 46, date at 72 (46 + 26), picture at 96, summary from 274 to 416.
        auto card = std::make_shared<pf::ImageView>(pf::Rect{10, 38, 300, 386});
        card->setBackgroundColor(pf::Color::white());
        auto title = std::make_shared<pf::Label>(pf::Rect{22, 46, 276, 26});
        title->setFont(pf::Font::boldSystemFont(17));
        title->setTextColor(pf::Color::rgb(34, 34, 34));
        title->setBackgroundColor(pf::Color::clear());
        auto date = std::make_shared<pf::Label>(pf::Rect{22, 72, 276, 18});
        date->setFont(pf::Font::systemFont(12));
        date->setTextColor(pf::Color::rgb(153, 153, 153));
        date->setBackgroundColor(pf::Color::clear());
        auto picture = std::make_shared<pf::ImageView>(pf::Rect{22, 96, 276, 172});
        picture->setContentMode(pf::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        picture->setBackgroundColor(pf::Color::rgb(230, 234, 226));
        auto summary = std::make_shared<pf::TextView>(pf::Rect{18, 274, 284, 142});
        summary->setEditable(false);
        summary->setSelectable(false);
        // With interaction off, a tap on the summary is not taken by the text view and falls
        // through to the row.
        summary->setUserInteractionEnabled(false);
        summary->setFont(pf::Font::systemFont(14));
        summary->setTextColor(pf::Color::rgb(102, 102, 102));
        summary->setBackgroundColor(pf::Color::clear());

        // Views added later draw on top, so the card must be added before the title, date, picture
        // and summary it carries.
        for (const auto& v : std::vector<std::shared_ptr<pf::View>>{time, card, title, date, picture, summary}) {
            content->addSubview(v);
        }
        // The content view owns the subviews; the cell keeps only weak pointers to them.
        cell->timeLabel_ = time.get();
        cell->bgImageView_ = card.get();
        cell->imageTitleLabel_ = title.get();
        cell->dateTimeLabel_ = date.get();
        cell->contentImageView_ = picture.get();
        cell->descriptTextView_ = summary.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}
