/*
 * Builds the guide menu row in code: a placeholder picture that fills an inset frame and is
 * clipped to it, then a translucent square and the title label. They are added in that order so
 * the label draws over the square and the square over the picture.
 */
#include "src/guides/RaidersCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

RaidersCell::RaidersCell(const QString& reuseIdentifier) : pf::TableViewCell(pf::Rect{0, 0, 320, 180}, reuseIdentifier) {
    imageV_ = std::make_shared<pf::ImageView>(pf::Rect{10, 10, 300, 170});
    imageV_->setImage(pf::Image::named(QStringLiteral("raudersTest.jpg")));
    imageV_->setContentMode(pf::ContentMode::ScaleAspectFill);
    imageV_->setClipsToBounds(true);
    auto square = std::make_shared<pf::View>(pf::Rect{35, 40, 75, 75});
    square->setBackgroundColor(pf::Color::black());
    square->setAlpha(0.4);
    // The label has the square's frame, so a title wrapped over any number of lines, broken
    // between characters, stays inside the square.
    label_ = std::make_shared<pf::Label>(pf::Rect{35, 40, 75, 75});
    label_->setNumberOfLines(0);
    label_->setFont(pf::Font::systemFont(29));
    label_->setTextColor(pf::Color::white());
    label_->setBackgroundColor(pf::Color::clear());
    label_->setTextAlignment(pf::TextAlignment::Center);
    label_->setLineBreakMode(pf::LineBreakMode::CharWrap);
    contentView()->addSubview(imageV_);
    contentView()->addSubview(square);
    contentView()->addSubview(label_);
}
