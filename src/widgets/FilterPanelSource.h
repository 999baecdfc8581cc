#pragma once
// FilterPanelSource: what a filter panel shows, as data, for any screen that puts a FilterView on
// it: the sections in order, each a title and a list of choices whose "name" is shown. It answers
// the panel's questions itself and passes each tap on a choice, with the choice's new state, to
// the owner's handler, so a screen writes only what a choice does. The panel holds it weakly: the
// owner keeps it. Main run loop only; positions that do not exist read as empty.

#include "platform/foundation/Value.h"
#include "platform/ui/lists/IndexPath.h"
#include "src/widgets/FilterView.h"

#include <QString>

#include <functional>
#include <vector>

class FilterPanelSource : public FilterViewDelegate {
public:
    struct Section {
        QString title;
        pf::Value choices;  // an array of dictionaries with at least "name"
    };
    // A tap on the choice at (row, section); `selected`: the choice is now selected.
    using ChoiceHandler = std::function<void(FilterView& view, const pf::IndexPath& indexPath, bool selected)>;

    const std::vector<Section>& sections() const { return sections_; }
    void setSections(std::vector<Section> sections) { sections_ = std::move(sections); }
    // The choices of a section; nothing for other positions.
    const pf::Value& choicesAt(int section) const;
    // The choice at (row, section); nothing where there is none.
    const pf::Value& choiceAt(const pf::IndexPath& indexPath) const;

    void setChoiceHandler(ChoiceHandler handler) { handler_ = std::move(handler); }

    int numberOfSectionsInFilterView(FilterView& view) override;
    int filterViewNumberOfRowsInSections(FilterView& view, int section) override;
    QString filterViewContentOfSectionAtSection(FilterView& view, int section) override;
    QString filterViewContentOfItemAtIndexPath(FilterView& view, const pf::IndexPath& indexPath) override;
    void filterViewDidSelectedAtIndexPathWithSelStatus(FilterView& view, const pf::IndexPath& indexPath,
                                                       bool selected) override;

private:
    std::vector<Section> sections_;
    ChoiceHandler handler_;
};
