#pragma once
// A row of the guide menu, 320 × 180 points: the row's picture ("raudersTest.jpg" until it is
// set), and over it a translucent black square holding the row's title in large white type.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableViewCell.h"

#include <memory>

class RaidersCell : public pf::TableViewCell {
public:
    explicit RaidersCell(const QString& reuseIdentifier = QStringLiteral("Cell"));

    pf::ImageView* imageV() const { return imageV_.get(); }
    pf::Label* label() const { return label_.get(); }

private:
    std::shared_ptr<pf::ImageView> imageV_;
    std::shared_ptr<pf::Label> label_;
};
