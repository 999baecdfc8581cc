#include "src/widgets/CustomNavigationTitleView.h"

// The label is fitted to the title and centred at (68, 22), the middle of the 136 × 44 view, so a
// title wider than the view extends equally past both edges.
CustomNavigationTitleView::CustomNavigationTitleView(const QString& title) : pf::View(pf::Rect{0, 0, 136, 44}) {
    setBackgroundColor(pf::Color::clear());
    label_ = std::make_shared<pf::Label>();
    label_->setText(title);
    label_->setBackgroundColor(pf::Color::clear());
    label_->setFont(pf::Font::systemFont(20));
    label_->setTextColor(pf::Color::black());
    label_->sizeToFit();
    label_->setCenter({68, 22});
    addSubview(label_);
}
