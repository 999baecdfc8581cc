/*
 * Builds the title panel with one SeletionButton per title over a translucent black backdrop. Each
 * button carries its index as a row of section 0 and calls click on touch-down. Each layout pass
 * restyles and places the buttons from the grid settings, then resizes the panel to fit. click
 * keeps one last-selected button and tells the delegate only about a newly chosen title.
 */
#include "src/panorama/FullScreenTagView.h"

#include "platform/ui/Font.h"

std::shared_ptr<FullScreenTagView> FullScreenTagView::initWIthTags(const QStringList& tags) {
    auto panel = std::make_shared<FullScreenTagView>();
    panel->tags_ = tags;
    for (int i = 0; i < tags.size(); ++i) {
        auto button = std::make_shared<SeletionButton>();
        button->titleLabel()->setFont(pf::Font::systemFont(14));
        button->setIndexPath(pf::IndexPath::forRow(i, 0));
        // Touch-down fires on the first contact, before the finger lifts.
        button->addTarget(panel.get(), &FullScreenTagView::click, pf::ControlEventTouchDown);
        panel->addSubview(button);
        panel->tagViews_.push_back(button);
    }
    return panel;
}

FullScreenTagView::FullScreenTagView() : pf::View(pf::Rect{0, 0, 0, 0}) {
    backAlphaView_ = std::make_shared<pf::View>(pf::Rect{0, 0, 0, 0});
    backAlphaView_->setBackgroundColor(pf::Color::rgb(0, 0, 0, 0.6));
    // The backdrop takes no touches, and the buttons, added after it, lie above it.
    backAlphaView_->setUserInteractionEnabled(false);
    addSubview(backAlphaView_);
}

void FullScreenTagView::layoutSubviews() {
    pf::View::layoutSubviews();
    layoutItems();
    // The backdrop is sized after layoutItems because layoutItems changes the panel's frame.
    backAlphaView_->setFrame(bounds());
}

void FullScreenTagView::layoutItems() {
    double x = borderHorizontalSpace;
    double y = borderVerSpace;
    int column = 0;
    int row = 0;
    const int count = static_cast<int>(tagViews_.size());
    for (int i = 0; i < count; ++i) {
        SeletionButton& button = *tagViews_[static_cast<size_t>(i)];
        // Colours and font are applied again on every pass, so a changed setting shows at the next
        // layout.
        button.setNormalBackgroundColor(normalBackColor.value_or(pf::Color::rgb(157, 160, 163)));
        button.setHighLightedBackgroundColor(highltBackColor.value_or(pf::Color::rgb(89, 166, 57)));
        button.setNormalTextColor(normalFontColor.value_or(pf::Color::black()));
        button.setHighLightedTextColor(highltFontColor.value_or(pf::Color::white()));
        if (fontSize != 0) button.titleLabel()->setFont(pf::Font::systemFont(fontSize));
        button.titleLabel()->setText(tags_.value(i));
        button.sizeToFitWithFrame({x, y, tagSize.width, tagSize.height});
        // Breaking on the last button leaves y at that button's row, which the panel height below
        // uses.
        if (i == count - 1) break;
        // With three columns, buttons 0 and 1 move one column right and button 2 starts a new row.
        // For four titles the last is at row 1: y = 17 + 1 × (27 + 15) = 59, so the height is 59 +
        // 17 + 27 = 103. A column count of zero or less puts every button on its own row.
        if (columnNumer > 0 && i % columnNumer != columnNumer - 1) {
            ++column;
        } else {
            ++row;
            column = 0;
        }
        x = borderHorizontalSpace + column * (tagSize.width + tagHSpace);
        y = borderVerSpace + row * (tagSize.height + tagVSpace);
    }
    const pf::Rect f = frame();
    // The width is always 320, whatever the buttons need.
    setFrame({f.x, f.y, 320, y + borderVerSpace + tagSize.height});
}

void FullScreenTagView::fixPosition(const pf::Point& point) {
    const pf::Rect f = frame();
    setFrame({point.x, point.y, f.width, f.height});
}

void FullScreenTagView::click(SeletionButton* button) {
    if (!button) return;
    // Touching the selected button again flips its state once more, and the delegate is not told.
    if (button == itemLastSelected_.get()) {
        // The chosen title stays chosen.
        button->setIsSelected(!button->isSelected());
        return;
    }
    // The previous button is cleared before the new one becomes the last selected, so at most one
    // stays selected through click.
    if (SeletionButton* last = itemLastSelected_.get()) last->setIsSelected(false);
    itemLastSelected_ = button;
    if (FullScreenTagViewDelegate* d = delegate()) d->didSelected(*this, button->indexPath().row, button->titleLabel()->text());
}
