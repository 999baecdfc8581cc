#pragma once
// The sectioned filter panel: a white sheet with a soft shadow on which each section shows a green
// title tag at the left and its choices as selectable label buttons that flow into rows (from
// x = 65, wrapping before x = 310, 40 points a row, a grey line between sections). The owner gives
// the sections and choices through the delegate and hears of every tap with the choice's new
// state. At most one choice of a section is selected; sections are independent.

#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/foundation/Weak.h"
#include "src/widgets/SeletionButton.h"

#include <QMap>
#include <QString>

#include <memory>
#include <vector>

class FilterView;

class FilterViewDelegate : public virtual pf::Trackable {
public:
    virtual int numberOfSectionsInFilterView(FilterView& view) = 0;
    virtual int filterViewNumberOfRowsInSections(FilterView& view, int section) = 0;
    // The section's title.
    virtual QString filterViewContentOfSectionAtSection(FilterView& view, int section) = 0;
    // The text of the choice at (row, section).
    virtual QString filterViewContentOfItemAtIndexPath(FilterView& view, const pf::IndexPath& indexPath) = 0;
    // Optional: a tap on a choice. Answer true when this form is implemented: the panel then calls
    // nothing else for the tap.
    virtual bool filterViewDidSelectedAtIndexPath(FilterView& view, const pf::IndexPath& indexPath) { return false; }
    // Optional: a tap on a choice with its new state (true: now selected).
    virtual void filterViewDidSelectedAtIndexPathWithSelStatus(FilterView& view, const pf::IndexPath& indexPath,
                                                               bool selected) {}
};

class FilterView : public pf::View {
public:
    FilterView();
    explicit FilterView(const pf::Rect& frame);

    FilterViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(FilterViewDelegate* delegate) { delegate_ = pf::Weak<FilterViewDelegate>(delegate); }

    // The choice last tapped in each section, by the section number written as "%ld".
    const QMap<QString, std::shared_ptr<SeletionButton>>& itemLastSelected() const { return itemLastSelected_; }

    // What the last build made: the title tag of a section, the choice at (row, section), or null.
    pf::Button* sectionTitleAt(int section) const;
    SeletionButton* itemAtIndexPath(const pf::IndexPath& indexPath) const;
    // The text shown when there are no sections, or null.
    pf::Label* emptyLabel() const { return emptyLabel_.get(); }

    // Builds the content again (keeping the choices selected so far), then the platform's layout.
    void layoutSubviews() override;
    // The touch-down action of every choice: the section's earlier choice is deselected, the
    // choice remembered, and the delegate told.
    void selBtnClicked(SeletionButton* button);

private:
    void initCommon();
    void layerOutItems();
    void clearItems();
    void restoreSelection();

    pf::Weak<FilterViewDelegate> delegate_;
    QMap<QString, std::shared_ptr<SeletionButton>> itemLastSelected_;
    std::vector<std::shared_ptr<pf::View>> built_;
    std::vector<std::shared_ptr<pf::Button>> titles_;
    std::vector<std::vector<std::shared_ptr<SeletionButton>>> items_;
    std::shared_ptr<pf::Label> emptyLabel_;
};
