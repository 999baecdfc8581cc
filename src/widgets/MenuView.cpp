/*
 * Runs a drop-down menu over a target view. initInView builds a white table parked 200 points
 * above the top edge, a dimmed backdrop and its tap recognizer. showWithPoint slides the table
 * down and fades the backdrop in, and dismissComplete reverses this and removes the menu. Rows
 * come from dataArray_ and a chosen row goes to the delegate. Animations hold a shared pointer, so
 * the menu outlives them.
 */
#include "src/widgets/MenuView.h"

MenuView::MenuView(const pf::Rect& frame) : pf::View(frame) {}

std::shared_ptr<MenuView> MenuView::initMenuInView(pf::View* view, const QStringList& titles, MenuViewDelegate* delegate) {
    // The menu takes the view's frame, or an empty rect when view is null; the delegate is set
    // only after initInView has built the table.
    auto menu = std::make_shared<MenuView>(view ? view->frame() : pf::Rect{});
    menu->initInView(view, titles);
    menu->setDelegate(delegate);
    return menu;
}

void MenuView::initInView(pf::View* view, const QStringList& titles) {
    targetView_ = pf::Weak<pf::View>(view);
    dataArray_ = titles;
    const double width = view ? view->bounds().width : bounds().width;
    menuTableView_ = std::make_shared<pf::TableView>(pf::Rect{0, -200, width, 200});
    menuTableView_->setBackgroundColor(pf::Color::white());
    menuTableView_->setDataSource(this);
    menuTableView_->setDelegate(this);
    addSubview(menuTableView_);
    setBackgroundColor(pf::Color{0.2, 0.2, 0.2, 0.7});
    // Hidden until showWithPoint; sending it to the back keeps the view's other subviews in front
    // until then.
    setAlpha(0);
    if (view) {
        view->addSubview(shared());
        view->sendSubviewToBack(this);
    }
    singleTap_ = std::make_shared<pf::TapGestureRecognizer>();
    singleTap_->setNumberOfTapsRequired(1);
    singleTap_->setNumberOfTouchesRequired(1);
    singleTap_->setDelegate(this);
    singleTap_->addTarget(this, &MenuView::dismissView);
    addGestureRecognizer(singleTap_);
}

void MenuView::showWithPoint(pf::Point point) {
    pf::View* view = targetView_.get();
    if (!view) return;
    // A dismissal removes the menu from its superview, so it is added again here for the next
    // showing.
    if (superview() != view) view->addSubview(shared());
    view->sendSubviewToBack(this);
    // Sending the menu to the back first, then each subview whose top is no more than 5 points
    // above the point, leaves those behind the backdrop and the rest in front: with point.y = 64,
    // subviews at y >= 59 go behind.
    const auto subviews = view->subviews();
    for (const auto& sub : subviews) {
        if (sub.get() != this && sub->frame().y >= point.y - 5) view->sendSubviewToBack(sub.get());
    }
    auto self = std::static_pointer_cast<MenuView>(shared());
    pf::View::animate(0.35, 0, pf::AnimationCurveLinear, [self, point] {
        pf::Rect f = self->menuTableView_->frame();
        f.y = point.y;
        self->menuTableView_->setFrame(f);
        self->setAlpha(1);
    });
}

void MenuView::reloadData(const QStringList& titles) {
    dataArray_ = titles;
    menuTableView_->reloadData();
}

void MenuView::dismissComplete(std::function<void()> completion) {
    auto self = std::static_pointer_cast<MenuView>(shared());
    pf::View::animate(0.35, 0, pf::AnimationCurveEaseOut, [self] {
        pf::Rect f = self->menuTableView_->frame();
        f.y = -200;
        self->menuTableView_->setFrame(f);
        self->setAlpha(0);
    }, [self, completion = std::move(completion)](bool) {
        self->removeFromSuperview();
        if (completion) completion();
    });
}

void MenuView::dismissView(pf::GestureRecognizer*) { dismissComplete({}); }

int MenuView::tableViewNumberOfRowsInSection(pf::TableView&, int) { return static_cast<int>(dataArray_.size()); }

std::shared_ptr<pf::TableViewCell> MenuView::tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                           const pf::IndexPath& indexPath) {
    const QString identifier = QStringLiteral("Cell");
    auto cell = tableView.dequeueReusableCell(identifier);
    if (!cell) cell = std::make_shared<pf::TableViewCell>(pf::TableViewCellStyle::Default, identifier);
    cell->textLabel()->setText(dataArray_.value(indexPath.row));
    return cell;
}

std::optional<double> MenuView::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) { return 40.0; }

void MenuView::tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The delegate hears the row before the dismissal animation starts.
    if (MenuViewDelegate* d = delegate_.get()) d->menudSelectRowAtRow(indexPath.row);
    dismissView(nullptr);
}

bool MenuView::gestureRecognizerShouldBegin(pf::GestureRecognizer& recognizer) {
    if (&recognizer != singleTap_.get()) return true;
    // The location and the list's frame are both in this view's coordinates, so a tap inside the
    // list is left to the table.
    return !menuTableView_->frame().contains(recognizer.locationInView(this));
}
