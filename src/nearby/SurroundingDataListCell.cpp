/*
 * Builds the nearby result row in code and registers the builder as a layout. The layout's factory
 * makes the cell, places its three labels, two buttons and bottom rule on a 320-point-wide content
 * view, and wires the buttons to the cell's own actions. It then keeps weak pointers to those
 * views so the accessors can reach them. cellWithTableView reuses a queued row or loads the
 * layout, registering it first when needed. The actions pass the row's stored coordinates or
 * telephone text on to the delegate.
 */
#include "src/nearby/SurroundingDataListCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"

namespace {

// Labels get a clear background so the row's own colour shows through; `bold` only switches
// between the bold and the plain system font.
std::shared_ptr<pf::Label> makeLabel(const pf::Rect& frame, double size, const pf::Color& color, bool bold = false) {
    auto label = std::make_shared<pf::Label>(frame);
    label->setFont(bold ? pf::Font::boldSystemFont(size) : pf::Font::systemFont(size));
    label->setTextColor(color);
    label->setBackgroundColor(pf::Color::clear());
    return label;
}

// The row buttons are outlined: green title, a one-point green border and rounded corners, with no
// fill.
std::shared_ptr<pf::Button> makeButton(const pf::Rect& frame, const QString& title) {
    auto b = pf::Button::create();
    b->setFrame(frame);
    b->setTitle(title);
    b->setTitleColor(pf::Color::rgb(89, 167, 58));
    b->titleLabel()->setFont(pf::Font::systemFont(14));
    b->layer().borderWidth = 1;
    b->layer().borderColor = pf::Color::rgb(89, 167, 58);
    b->layer().cornerRadius = 4;
    return b;
}

}  // namespace

// The frame's height is the row height, and the reuse identifier is what lets cellWithTableView
// get this cell back from the table's queue.
SurroundingDataListCell::SurroundingDataListCell()
    : pf::TableViewCell(pf::Rect{0, 0, 320, rowHeightPoints}, QString::fromLatin1(reuseIdentifier)) {}

void SurroundingDataListCell::registerLayout() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<SurroundingDataListCell>();
        pf::View* content = cell->contentView();
        auto name = makeLabel({15, 10, 225, 24}, 16, pf::Color::rgb(40, 40, 40), true);
        auto distance = makeLabel({15, 38, 225, 20}, 13, pf::Color::rgb(89, 167, 58));
        auto address = makeLabel({15, 60, 225, 36}, 13, pf::Color::rgb(120, 120, 120));
        address->setNumberOfLines(2);
        auto nav = makeButton({250, 16, 56, 30}, QStringLiteral("导航"));
        auto tel = makeButton({250, 58, 56, 30}, QStringLiteral("电话"));
        // The rule sits on the row's last point: y = 104 - 1 = 103, one point tall, across the
        // full 320 width.
        auto line = std::make_shared<pf::View>(pf::Rect{0, rowHeightPoints - 1, 320, 1});
        line->setBackgroundColor(pf::Color::rgb(230, 230, 230));
        for (const std::shared_ptr<pf::View>& v :
             std::initializer_list<std::shared_ptr<pf::View>>{name, distance, address, nav, tel, line}) {
            content->addSubview(v);
        }
        // The buttons target the cell itself. The local shared pointers end with this factory, so
        // the labels and buttons stay alive only through the content view they were added to, and
        // the cell keeps weak references to them.
        SurroundingDataListCell* self = cell.get();
        nav->addTarget(self, &SurroundingDataListCell::navChick, pf::ControlEventTouchUpInside);
        tel->addTarget(self, &SurroundingDataListCell::telChick, pf::ControlEventTouchUpInside);
        cell->name_ = name.get();
        cell->distance_ = distance.get();
        cell->address_ = address.get();
        cell->nav_ = nav.get();
        cell->tel_ = tel.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

// A queued cell of another class fails the cast and is treated like an empty queue, so a new row
// is loaded instead.
std::shared_ptr<SurroundingDataListCell> SurroundingDataListCell::cellWithTableView(pf::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<SurroundingDataListCell>(
            tableView.dequeueReusableCell(QString::fromLatin1(reuseIdentifier)))) {
        return cell;
    }
    const QString name = QString::fromLatin1(layoutName);
    // Registering here when the layout is missing lets rows load even if start-up registration
    // never ran; the result is null if loading yields nothing or a view of another class.
    if (!pf::Nib::exists(name)) registerLayout();
    const auto views = pf::Nib::load(name, nullptr);
    return views.empty() ? nullptr : std::dynamic_pointer_cast<SurroundingDataListCell>(views.front());
}

// Without a delegate the tap does nothing; the array sent is whatever the controller last stored
// in coordinateArray for this row.
void SurroundingDataListCell::navChick() {
    if (SurroundingDataListCellDelegate* d = delegate()) d->navWithSurroundingDataListCell(*this, coordinateArray);
}

// Sends the telephone text last set on this row, which may be empty; the delegate decides what an
// empty number means.
void SurroundingDataListCell::telChick() {
    if (SurroundingDataListCellDelegate* d = delegate()) d->telWithSurroundingDataListCell(*this, telString);
}
