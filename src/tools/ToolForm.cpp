/*
 * Provides factory functions for the forms' views. Each call returns a new, separately owned view
 * with the style fixed here; the caller places it and adds it to the hierarchy.
 */
#include "src/tools/ToolForm.h"

#include "platform/ui/Font.h"

namespace toolform {

std::shared_ptr<pf::View> makeRoot() {
    // Sized to the 320×568 screen.
    auto root = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 568});
    root->setBackgroundColor(pf::Color::rgb(244, 244, 240));
    return root;
}

std::shared_ptr<pf::Label> makeTab(const pf::Rect& frame, const QString& title) {
    auto tab = std::make_shared<pf::Label>(frame);
    tab->setText(title);
    tab->setFont(pf::Font::systemFont(16));
    tab->setTextAlignment(pf::TextAlignment::Center);
    tab->setBackgroundColor(pf::Color::white());
    // The tab takes touches, so the caller can attach a tap to it.
    tab->setUserInteractionEnabled(true);
    // The line sits in the tab's own coordinates, along its bottom 1 point.
    auto line = std::make_shared<pf::View>(pf::Rect{0, frame.height - 1, frame.width, 1});
    line->setBackgroundColor(pf::Color::rgb(216, 216, 216));
    line->setUserInteractionEnabled(false);
    tab->addSubview(line);
    return tab;
}

std::shared_ptr<pf::TextField> makeField(const pf::Rect& frame, const QString& placeholder) {
    auto field = std::make_shared<pf::TextField>(frame);
    field->setBackgroundColor(pf::Color::white());
    field->setFont(pf::Font::systemFont(15));
    field->setPlaceholder(placeholder);
    // An empty 10-point-wide left view gives the text its inner margin.
    field->setLeftView(std::make_shared<pf::View>(pf::Rect{0, 0, 10, frame.height}));
    // With Always, the margin holds while the field is empty or not being edited.
    field->setLeftViewMode(pf::TextFieldViewMode::Always);
    return field;
}

std::shared_ptr<pf::Button> makeButton(const pf::Rect& frame, const QString& title) {
    auto button = pf::Button::create();
    button->setFrame(frame);
    button->setTitle(title);
    button->setTitleColor(pf::Color::white());
    button->titleLabel()->setFont(pf::Font::boldSystemFont(17));
    // This green has the same value as nativerows::kGreen.
    button->setBackgroundColor(pf::Color::rgb(89, 167, 58));
    button->layer().cornerRadius = 4;
    return button;
}

std::shared_ptr<pf::Label> makeNote(const pf::Rect& frame, const QString& text) {
    auto note = std::make_shared<pf::Label>(frame);
    note->setText(text);
    note->setFont(pf::Font::systemFont(13));
    note->setTextColor(pf::Color::rgb(140, 140, 140));
    note->setBackgroundColor(pf::Color::clear());
    // The note shows at most two lines.
    note->setNumberOfLines(2);
    return note;
}

}  // namespace toolform
