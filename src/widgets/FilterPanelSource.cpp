/*
 * Answers a FilterView's questions from a list of sections and forwards each tap to an optional
 * handler. Sections out of range read as the shared empty kNothing, so their titles come out empty
 * and their row counts come out from an empty value.
 */
#include "src/widgets/FilterPanelSource.h"

namespace {

const pf::Value kNothing;

}  // namespace

const pf::Value& FilterPanelSource::choicesAt(int section) const {
    if (section < 0 || section >= static_cast<int>(sections_.size())) return kNothing;
    return sections_[static_cast<size_t>(section)].choices;
}

const pf::Value& FilterPanelSource::choiceAt(const pf::IndexPath& indexPath) const {
    // A section out of range gives kNothing, so the row is then looked up in the empty value.
    return choicesAt(indexPath.section).at(indexPath.row);
}

int FilterPanelSource::numberOfSectionsInFilterView(FilterView&) {
    return static_cast<int>(sections_.size());
}

int FilterPanelSource::filterViewNumberOfRowsInSections(FilterView&, int section) {
    return static_cast<int>(choicesAt(section).toArray().size());
}

QString FilterPanelSource::filterViewContentOfSectionAtSection(FilterView&, int section) {
    if (section < 0 || section >= static_cast<int>(sections_.size())) return QString();
    return sections_[static_cast<size_t>(section)].title;
}

QString FilterPanelSource::filterViewContentOfItemAtIndexPath(FilterView&, const pf::IndexPath& indexPath) {
    // The text of a choice is its "name" entry, as a string.
    return choiceAt(indexPath)["name"].toString();
}

void FilterPanelSource::filterViewDidSelectedAtIndexPathWithSelStatus(FilterView& view,
                                                                      const pf::IndexPath& indexPath, bool selected) {
    // Without a handler, taps are dropped.
    if (handler_) handler_(view, indexPath, selected);
}
