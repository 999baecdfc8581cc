/*
 * Adds a white bar of type buttons under the navigation bar and keys the grid's paging on a "type"
 * parameter. loadView builds the grid first, then one equal-width button per entry of types();
 * viewDidLoad adds the footer and presses the first button. Pressing a button, or reloadData with
 * another type or page, starts a new result set, starts the spinner, selects the button and asks
 * for the first page; sendPage reads the type back from the page's parameters.
 */
#include "src/guides/RaidersTypedGridViewController.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "src/widgets/ScreenLayout.h"

namespace {

const pf::Color kGreen = pf::Color::rgb(89, 167, 58);
const QString kTypeKey = QStringLiteral("type");

}  // namespace

void RaidersTypedGridViewController::loadView() {
    RaidersGridViewController::loadView();
    const pf::Rect screen = pf::Screen::main().bounds();
    auto bar = std::make_shared<pf::View>(pf::Rect{0, kBarsHeight, screen.width, barHeight});
    bar->setBackgroundColor(pf::Color::white());
    auto line = std::make_shared<pf::View>(pf::Rect{0, barHeight - 1, screen.width, 1});
    line->setBackgroundColor(pf::Color::rgb(216, 216, 216));
    bar->addSubview(line);
    const std::vector<Type> all = types();
    // Buttons share the width evenly: a 320-point screen with three types gives about 106.67
    // points each; with no types the division is skipped.
    const double width = all.empty() ? screen.width : screen.width / static_cast<double>(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        auto button = pf::Button::create();
        // Buttons stop one point above the bar's bottom, leaving the grey separator line visible.
        button->setFrame({width * static_cast<double>(i), 0, width, barHeight - 1});
        button->setTitle(all[i].title);
        button->setTitleColor(pf::Color::rgb(80, 80, 80));
        button->setTitleColor(kGreen, pf::ControlStateSelected);
        button->titleLabel()->setFont(pf::Font::systemFont(15));
        button->setTag(all[i].type);
        button->addTarget(this, &RaidersTypedGridViewController::btnClick, pf::ControlEventTouchUpInside);
        bar->addSubview(button);
        buttons_.push_back(button.get());
    }
    view()->addSubview(bar);
}

void RaidersTypedGridViewController::viewDidLoad() {
    RaidersGridViewController::viewDidLoad();
    setTitle(screenTitle());
    setupFooter();
    if (!buttons_.empty()) btnClick(buttons_.front());
}

void RaidersTypedGridViewController::btnClick(pf::Button* sender) {
    if (!sender) return;
    startResultSet({{kTypeKey, sender->tag()}});
    maskWait_.start();
    select(sender);
    loadNextPage();
}

void RaidersTypedGridViewController::reloadData(const pf::Value& type, int page) {
    // Only when the shown type and page both match does the grid keep its guides and continue
    // paging: with type 3 shown and page 2 next, reloadData(3, 2) goes on while reloadData(3, 1)
    // restarts.
    const bool typeShown = paging_.fixedParameters().contains(kTypeKey) &&
                           paging_.fixedParameters()[kTypeKey].toInt() == type.toInt();
    if (typeShown && page == paging_.pageNo()) {
        loadNextPage();
        return;
    }
    startResultSet({{kTypeKey, type}}, page);
    maskWait_.start();
    pf::Button* typeButton = nullptr;
    for (pf::Button* button : buttons_) {
        // The last button with a matching tag wins; no match selects none and clears the previous
        // selection.
        if (button->tag() == type.toInt()) typeButton = button;
    }
    select(typeButton);
    loadNextPage();
}

void RaidersTypedGridViewController::select(pf::Button* button) {
    // The old button is deselected only if it differs, so pressing the selected button again
    // leaves it selected.
    if (pf::Button* previous = selected_.get(); previous && previous != button) previous->setSelected(false);
    if (button) button->setSelected(true);
    selected_ = button;
}

void RaidersTypedGridViewController::sendPage(const PagedQuery::Page& page, PageAnswer done) {
    // The type comes from the page's own parameters, not the current selection, so a late page
    // keeps the type it was asked with.
    requestPage(page.number, page.parameters[kTypeKey], std::move(done));
}
