/*
 * Rebuilds the filter panel's content from its delegate on each layout pass: a disabled green
 * title button per section, choice buttons flowed left to right and wrapped into rows, and grey
 * lines between sections. Each built view is kept in built_ and removed at the start of the next
 * pass. itemLastSelected_ keeps the last tapped choice of each section, keyed by the section
 * number as text, and carries its selected state across rebuilds. A tap deselects the section's
 * earlier choice and records the new one, then lets the delegate claim the tap or passes the new
 * state on. With no delegate or no sections, only a grey placeholder label is shown and the panel
 * is 50 points tall.
 */
#include "src/widgets/FilterView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "src/widgets/ScreenLayout.h"

namespace {

const pf::Color kGreen = pf::Color::rgb(89, 167, 58);

// Section keys are decimal text; for example, section 2 gives the key "2".
QString sectionKey(int section) { return QString::asprintf("%ld", static_cast<long>(section)); }

}  // namespace

FilterView::FilterView() { initCommon(); }

FilterView::FilterView(const pf::Rect& frame) : pf::View(frame) { initCommon(); }

void FilterView::initCommon() {
    setBackgroundColor(pf::Color::white());
    pf::Layer& l = layer();
    l.shadowColor = pf::Color::white(0.5);
    l.shadowOffset = {0, 2};
    l.shadowRadius = 2;
    l.shadowOpacity = 0.5;
}

pf::Button* FilterView::sectionTitleAt(int section) const {
    if (section < 0 || section >= static_cast<int>(titles_.size())) return nullptr;
    return titles_[static_cast<size_t>(section)].get();
}

SeletionButton* FilterView::itemAtIndexPath(const pf::IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(items_.size())) return nullptr;
    const auto& row = items_[static_cast<size_t>(indexPath.section)];
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(row.size())) return nullptr;
    return row[static_cast<size_t>(indexPath.row)].get();
}

void FilterView::layoutSubviews() {
    // All content is rebuilt on each layout pass, so a change in the delegate's data appears at
    // the next layout.
    layerOutItems();
    pf::View::layoutSubviews();
}

void FilterView::clearItems() {
    // Only the views of the previous build are removed; itemLastSelected_ is kept so
    // restoreSelection can map it onto the new buttons.
    for (auto& v : built_) v->removeFromSuperview();
    built_.clear();
    titles_.clear();
    items_.clear();
    emptyLabel_.reset();
}

// Each pass builds the content anew; a choice that was selected is selected in the new build and
// takes the old button's place in itemLastSelected.
void FilterView::restoreSelection() {
    for (auto it = itemLastSelected_.begin(); it != itemLastSelected_.end();) {
        SeletionButton* old = it->get();
        // The new button is found at the old one's index path; a selection whose position no
        // longer exists is dropped from the map.
        SeletionButton* now = old ? itemAtIndexPath(old->indexPath()) : nullptr;
        if (!now) {
            it = itemLastSelected_.erase(it);
            continue;
        }
        now->setIsSelected(old->isSelected());
        *it = now->sharedAs<SeletionButton>();
        ++it;
    }
}

void FilterView::layerOutItems() {
    clearItems();
    FilterViewDelegate* d = delegate_.get();
    // Having no delegate counts as having zero sections.
    const int sections = d ? d->numberOfSectionsInFilterView(*this) : 0;
    if (sections <= 0) {
        emptyLabel_ = std::make_shared<pf::Label>();
        emptyLabel_->setText(QStringLiteral("无筛选条件"));
        emptyLabel_->setTextColor(pf::Color::white(0.5));
        emptyLabel_->sizeToFit();
        addSubview(emptyLabel_);
        built_.push_back(emptyLabel_);
        const pf::Rect f = frame();
        // The height shrinks to 50 and the label is centred at 25, half of that height.
        setFrame({f.x, f.y, f.width, 50});
        emptyLabel_->setCenter({f.width / 2, 25});
        return;
    }
    // y is the top of the current row, starting 10 points from the top of the panel.
    double y = 10;
    for (int s = 0; s < sections; ++s) {
        auto title = pf::Button::create();
        // The title is disabled, so it cannot be tapped and serves only as a label.
        title->setEnabled(false);
        title->setTitle(d->filterViewContentOfSectionAtSection(*this, s));
        title->setTitleColor(pf::Color::white());
        title->setBackgroundColor(kGreen);
        title->setFrame({10, y, 45, 30});
        addSubview(title);
        built_.push_back(title);
        titles_.push_back(title);

        items_.emplace_back();
        const int rows = d->filterViewNumberOfRowsInSections(*this, s);
        // Choices start at x 65, to the right of the 45-wide title at x 10 plus a 10-point gap.
        double x = 65;
        for (int r = 0; r < rows; ++r) {
            auto item = std::make_shared<SeletionButton>();
            item->setIndexPath(pf::IndexPath::forRow(r, s));
            item->titleLabel()->setText(d->filterViewContentOfItemAtIndexPath(*this, item->indexPath()));
            item->titleLabel()->setFont(pf::Font::systemFont(14));
            // Choices react on touch down, not on touch up.
            item->addTarget(this, &FilterView::selBtnClicked, pf::ControlEventTouchDown);
            item->sizeToFit();
            const double w = item->frame().width, h = item->frame().height;
            // A choice stays on the row while its right edge is below 310; otherwise a new row
            // starts 40 points lower at x 65. Example: at x 250, a choice 70 wide reaches 320, so
            // it wraps. A choice wider than the space is still placed.
            if (x + w < 310) {
                item->setFrame({x, y, w, h});
            } else {
                y += 40;
                x = 65;
                item->setFrame({x, y, w, h});
            }
            addSubview(item);
            built_.push_back(item);
            items_.back().push_back(item);
            // Each choice is followed by a 10-point gap.
            x += w + 10;
        }
        // Separator lines go only between sections, 40 points below the section's last row.
        if (s != sections - 1) {
            y += 40;
            auto line = std::make_shared<pf::View>(pf::Rect{10, y, 300, 1});
            line->setBackgroundColor(pf::Color::rgb(216, 216, 216));
            addSubview(line);
            built_.push_back(line);
        }
        y += 10;
    }
    // Selection is restored only after every button exists, because the lookup goes through items_
    // by index path.
    restoreSelection();
    const pf::Rect screen = pf::Screen::main().bounds();
    const pf::Rect f = frame();
    // Once content is built, the panel fills the screen's width and the height below the bars; the
    // content height reached in y is not used for the frame.
    setFrame({f.x, f.y, screen.width, screen.height - kBarsHeight});
}

void FilterView::selBtnClicked(SeletionButton* button) {
    if (!button) return;
    // A shared owner is taken so that itemLastSelected_ keeps the button alive.
    auto keep = button->sharedAs<SeletionButton>();
    const QString key = sectionKey(button->indexPath().section);
    auto earlier = itemLastSelected_.value(key);
    // Only one choice per section is tracked, so tapping another choice deselects the earlier one;
    // tapping the same choice again is not deselected here.
    if (earlier && earlier != keep) earlier->setIsSelected(false);
    itemLastSelected_.insert(key, keep);
    FilterViewDelegate* d = delegate_.get();
    if (!d) return;
    // When filterViewDidSelectedAtIndexPath returns true the delegate has handled the tap, and the
    // call with the selected state is skipped.
    if (d->filterViewDidSelectedAtIndexPath(*this, button->indexPath())) return;
    d->filterViewDidSelectedAtIndexPathWithSelStatus(*this, button->indexPath(), button->isSelected());
}
