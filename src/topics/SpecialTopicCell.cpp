/*
 * Builds the banner row's layout: a rounded white card that clips a full-size picture, a
 * half-transparent black band over its lower part, and a bold white title on that band.
 * cellWithTableView registers the layout on first need and loads a fresh cell on every call.
 * setTitleText sets the title as attributed text with letter spacing.
 */
#include "src/topics/SpecialTopicCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"

SpecialTopicCell::SpecialTopicCell() : pf::TableViewCell(pf::Rect{0, 0, 320, 190}, QString::fromLatin1(layoutName)) {}

void SpecialTopicCell::registerLayout() {
    // Each load creates a new SpecialTopicCell and returns it as the only top-level view, which
    // cellWithTableView casts back.
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<SpecialTopicCell>();
        cell->setBackgroundColor(pf::Color::clear());
        cell->contentView()->setBackgroundColor(pf::Color::clear());
        auto card = std::make_shared<pf::View>(pf::Rect{10, 10, 300, 175});
        card->setBackgroundColor(pf::Color::white());
        card->layer().cornerRadius = 6;
        card->setClipsToBounds(true);
        auto image = std::make_shared<pf::ImageView>(pf::Rect{0, 0, 300, 175});
        image->setContentMode(pf::ContentMode::ScaleAspectFill);
        image->setClipsToBounds(true);
        // The band starts at y 133 and is 42 high, ending at 175, the card's bottom edge, so it
        // covers the picture's lowest strip.
        auto band = std::make_shared<pf::View>(pf::Rect{0, 133, 300, 42});
        band->setBackgroundColor(pf::Color::black());
        band->setAlpha(0.45);
        auto title = std::make_shared<pf::Label>(pf::Rect{14, 133, 272, 42});
        title->setFont(pf::Font::boldSystemFont(17));
        title->setTextColor(pf::Color::white());
        title->setBackgroundColor(pf::Color::clear());
        card->addSubview(image);
        card->addSubview(band);
        card->addSubview(title);
        cell->contentView()->addSubview(card);
        // The image view is held strongly, while the title is only linked weakly.
        cell->imageV_ = image;
        cell->title_ = title.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<SpecialTopicCell> SpecialTopicCell::cellWithTableView(pf::TableView&) {
    if (!pf::Nib::exists(QString::fromLatin1(layoutName))) registerLayout();
    // The builder ignores its owner, so none is passed. An empty result, or a top view of another
    // type, gives nullptr.
    const auto tops = pf::Nib::load(QString::fromLatin1(layoutName), nullptr);
    return tops.empty() ? nullptr : std::dynamic_pointer_cast<SpecialTopicCell>(tops.front());
}

void SpecialTopicCell::setTitleText(const QString& text) {
    pf::Label* label = title();
    if (!label) return;
    pf::AttributedString spaced(text);
    // The kerning spans the whole text from 0 to its length, and the two nullopt slots leave those
    // attributes unset.
    spaced.addAttributes({std::nullopt, std::nullopt, kernPoints}, 0, spaced.length());
    label->setAttributedText(spaced);
}
