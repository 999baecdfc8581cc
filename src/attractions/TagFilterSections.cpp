/*
 * Builds the two fixed three-section filter descriptions and maps positions to titles, tag lists
 * and request keys; forHotspotType picks a description, and panelSections pairs each title with
 * its list read from a loaded tag dictionary.
 */
#include "src/attractions/TagFilterSections.h"

#include "src/content/HotspotService.h"

namespace {

// Bounds every position lookup: only 0 to 2 pass, so titleAt(3) or listAt(tags, -1) answer empty
// instead of indexing past the array.
bool valid(int section) { return section >= 0 && section < TagFilterSections::count; }

}  // namespace

TagFilterSections TagFilterSections::attractions() {
    return {QStringLiteral("JDTags"),
            {Section{QStringLiteral("区域"), QStringLiteral("areaList")},
             Section{QStringLiteral("级别"), QStringLiteral("feaList")},
             Section{QStringLiteral("类型"), QStringLiteral("tagList")}}};
}

TagFilterSections TagFilterSections::hotels() {
    return {QStringLiteral("ZHTags"),
            {Section{QStringLiteral("区域"), QStringLiteral("areaList")},
             Section{QStringLiteral("类型"), QStringLiteral("tagList")},
             Section{QStringLiteral("周边"), QStringLiteral("feaList")}}};
}

TagFilterSections TagFilterSections::forHotspotType(int hotspotType) {
    // Only the hotel kind gets the hotel filter; kind 2 and every other kind fall through to the
    // attraction one.
    return hotspotType == HotspotService::kHotelType ? hotels() : attractions();
}

QString TagFilterSections::keyForSection(int section) {
    switch (section) {
    case 0: return QStringLiteral("areaIds");
    case 1: return QStringLiteral("ryIds");
    case 2: return QStringLiteral("tagIds");
    default: return QString();
    }
}

QString TagFilterSections::titleAt(int section) const {
    return valid(section) ? sections_[static_cast<size_t>(section)].title : QString();
}

pf::Value TagFilterSections::listAt(const pf::Value& tags, int section) const {
    if (!valid(section)) return pf::Value();
    return tags[sections_[static_cast<size_t>(section)].list];
}

// Always three entries in position order; for example, for hotels, position 2 pairs "周边" with
// tags["feaList"].
std::vector<FilterPanelSource::Section> TagFilterSections::panelSections(const pf::Value& tags) const {
    std::vector<FilterPanelSource::Section> out;
    for (int section = 0; section < count; ++section) out.push_back({titleAt(section), listAt(tags, section)});
    return out;
}
