/*
 * Shows a table of list_ titles just below an anchor control, growing from zero height, and
 * removes it when a row is chosen or hideMenu runs. showMenuView sizes the view and places it in
 * the anchor's superview. shrink animates it back to zero height and then tears it down. The table
 * reads rows and cells from this object, and the row handler runs only after the shrink has
 * finished.
 */
#include "src/widgets/NIDropDown.h"

#include "platform/ui/Font.h"

#include <algorithm>

NIDropDown::NIDropDown() = default;

std::shared_ptr<NIDropDown> NIDropDown::showMenuInView(pf::View* anchor, double height, const QStringList& dataArray,
                                                       ClickHandle clickHandle) {
    auto dropDown = std::make_shared<NIDropDown>();
    dropDown->showMenuView(anchor, height, dataArray, std::move(clickHandle));
    return dropDown;
}

void NIDropDown::showMenuView(pf::View* anchor, double height, const QStringList& dataArray, ClickHandle clickHandle) {
    // The list and handler are kept even when the anchor is null, in which case no view is built.
    list_ = dataArray;
    clickHandle_ = std::move(clickHandle);
    if (!anchor) return;
    const pf::Font font = pf::Font::systemFont(16);
    double widest = 0;
    for (const QString& title : list_) widest = std::max(widest, font.boundingSize(title, {0, 40}).width);
    // Titles are measured in the row font: a widest title of 50 gives 110 points, one of 100 gives
    // 130.
    const double width = widest < 80 ? 110 : widest + 30;
    const pf::Rect a = anchor->frame();
    // Centred under the anchor and 5 points below it, in the anchor's superview coordinates, which
    // is why the view joins that superview.
    setFrame({a.x + a.width / 2 - width / 2, a.y + a.height + 5, width, 0});
    layer().cornerRadius = 2;
    layer().shadowRadius = 2;
    layer().shadowOpacity = 0.4;
    layer().shadowOffset = {0, 0};
    // Lets the layer shadow show outside the bounds.
    setClipsToBounds(false);

    dataView_ = std::make_shared<pf::TableView>(pf::Rect{0, 0, width, 0});
    dataView_->layer().cornerRadius = 2;
    dataView_->setSeparatorInset({});
    dataView_->setDataSource(this);
    dataView_->setDelegate(this);
    addSubview(dataView_);
    if (pf::View* parent = anchor->superview()) parent->addSubview(shared());

    auto self = std::static_pointer_cast<NIDropDown>(shared());
    pf::View::animate(0.2, [self, height] {
        pf::Rect f = self->frame();
        f.height = height;
        self->setFrame(f);
        self->dataView_->setFrame({0, 0, f.width, height});
    });
}

void NIDropDown::shrink(double duration, std::function<void()> then) {
    auto self = std::static_pointer_cast<NIDropDown>(shared());
    pf::View::animate(duration, [self] {
        pf::Rect f = self->frame();
        f.height = 0;
        self->setFrame(f);
        self->dataView_->setFrame({0, 0, f.width, 0});
    }, [self, then = std::move(then)](bool) {
        const auto subviews = self->subviews();
        for (const auto& sub : subviews) sub->removeFromSuperview();
        self->removeFromSuperview();
        if (then) then();
    });
}

void NIDropDown::hideMenu() { shrink(0.3, {}); }

int NIDropDown::tableViewNumberOfRowsInSection(pf::TableView&, int) { return static_cast<int>(list_.size()); }

std::shared_ptr<pf::TableViewCell> NIDropDown::tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                             const pf::IndexPath& indexPath) {
    const QString identifier = QStringLiteral("Cell");
    auto cell = tableView.dequeueReusableCell(identifier);
    // Font, alignment and colour are set only on new cells; reused cells keep them.
    if (!cell) {
        cell = std::make_shared<pf::TableViewCell>(pf::TableViewCellStyle::Default, identifier);
        cell->textLabel()->setFont(pf::Font::systemFont(16));
        cell->textLabel()->setTextAlignment(pf::TextAlignment::Center);
        cell->textLabel()->setTextColor(pf::Color::rgb(51, 51, 51));
    }
    cell->textLabel()->setText(list_.value(indexPath.row));
    return cell;
}

std::optional<double> NIDropDown::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) { return 40.0; }

void NIDropDown::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& indexPath) {
    const int row = indexPath.row;
    // The handler and row are copied into the completion, so the handler is called with the row
    // once the view has gone.
    ClickHandle handle = clickHandle_;
    shrink(0.2, [handle, row] {
        if (handle) handle(row);
    });
}
