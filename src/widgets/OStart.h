#pragma once
// The star rating: five star images in a row showing a rating from 0 to 5.

#include "platform/ui/ImageView.h"

#include <QString>

#include <memory>
#include <vector>

class OStart : public pf::View {
public:
    OStart();
    explicit OStart(const pf::Rect& frame);

    // The five stars, left to right.
    const std::vector<std::shared_ptr<pf::ImageView>>& imageViews() const { return imageViews_; }

    // The image names of a filled and an empty star; they take effect at the next setStar.
    QString wholeStart() const { return wholeStart_; }
    void setWholeStart(const QString& name) { wholeStart_ = name; }
    QString nullStart() const { return nullStart_; }
    void setNullStart(const QString& name) { nullStart_ = name; }

    // The rating, kept within 0 to 5: the first `star` stars show filled, the rest empty.
    int star() const { return star_; }
    void setStar(int star);

    // Each star a square of a fifth of the width, centred in its fifth and vertically.
    void layoutSubviews() override;

private:
    void initO();

    std::vector<std::shared_ptr<pf::ImageView>> imageViews_;
    QString wholeStart_;
    QString nullStart_;
    int star_ = 0;
};
