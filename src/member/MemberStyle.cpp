/*
 * Builds the shared form pieces of the member screens and recolours field borders during editing.
 * makeField and makeGreenButton return new controls that the caller owns and places. markEditing
 * only touches the fields it is given, so a screen passes the whole set to move the highlight, or
 * a single field to turn just that one grey.
 */
#include "src/member/MemberStyle.h"

#include "platform/ui/Font.h"

namespace member_style {

std::shared_ptr<pf::TextField> makeField(const pf::Rect& frame, const QString& placeholder, bool secure) {
    auto field = std::make_shared<pf::TextField>(frame);
    field->setBackgroundColor(pf::Color::white());
    field->setFont(pf::Font::systemFont(16));
    field->setPlaceholder(placeholder);
    field->setSecureTextEntry(secure);
    field->layer().borderWidth = 1;
    field->layer().borderColor = kIdleBorder;
    field->layer().cornerRadius = 4;
    field->setReturnKeyType(pf::ReturnKeyType::Done);
    // The empty left view keeps typed text 10 points from the border. It takes the field's own
    // height, so it spans the full field.
    field->setLeftView(std::make_shared<pf::View>(pf::Rect{0, 0, 10, frame.height}));
    field->setLeftViewMode(pf::TextFieldViewMode::Always);
    return field;
}

void markEditing(pf::TextField* editing, std::initializer_list<pf::TextField*> fields) {
    for (pf::TextField* field : fields) {
        // Null entries are skipped. Passing nullptr as editing matches no field, so every given
        // field turns grey.
        if (field) field->layer().borderColor = field == editing ? kGreen : kIdleBorder;
    }
}

std::shared_ptr<pf::Button> makeGreenButton(const pf::Rect& frame, const QString& title) {
    auto button = std::make_shared<pf::Button>(frame);
    button->setBackgroundColor(kGreen);
    button->setTitle(title);
    button->setTitleColor(pf::Color::white());
    button->titleLabel()->setFont(pf::Font::systemFont(18));
    button->layer().cornerRadius = 4;
    return button;
}

}  // namespace member_style
