#pragma once
// SLLabel: a white label on a translucent black plate that fills the view. The label wraps by characters and takes
// the size of its title in "HelveticaNeue" 14 within 60 × 100 points each time the title is set.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QString>

#include <memory>

class SLLabel : public pf::View {
public:
    explicit SLLabel(const pf::Rect& frame = {});

    pf::Label* label() const { return label_.get(); }
    QString title() const { return title_; }
    void setTitle(const QString& title);

private:
    void sizeLabel();

    std::shared_ptr<pf::ImageView> plate_;
    std::shared_ptr<pf::Label> label_;
    QString title_;
};
