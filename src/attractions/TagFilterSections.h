#pragma once
// The filter rule of the attraction, hotel and nearby screens: three sections, and the section's
// position, not its list, picks the request key: 0 "areaIds", 1 "ryIds", 2 "tagIds".
//
// | screen      | tag file | position 0            | position 1            | position 2            |
// | attractions | "JDTags" | "区域" from "areaList" | "级别" from "feaList"  | "类型" from "tagList"  |
// | hotels      | "ZHTags" | "区域" from "areaList" | "类型" from "tagList"  | "周边" from "feaList"  |
//
// A tag list holds items with "name" (shown) and "value" (posted unchanged).

#include "platform/foundation/Value.h"
#include "src/widgets/FilterPanelSource.h"

#include <QString>

#include <array>
#include <vector>

class TagFilterSections {
public:
    static constexpr int count = 3;

    struct Section {
        QString title;
        QString list;  // the list of the tag file
    };

    static TagFilterSections attractions();
    static TagFilterSections hotels();
    // The filter of the content kind (2 attractions, 6 hotels; others: the attraction filter).
    static TagFilterSections forHotspotType(int hotspotType);

    // The request key of a position; "" for other positions.
    static QString keyForSection(int section);

    // The tag file's name (without ".plist") and the sections in order.
    QString tagFile() const { return tagFile_; }
    const std::array<Section, count>& sections() const { return sections_; }
    // The section's title; "" for other positions.
    QString titleAt(int section) const;
    // The list of a position in the tag dictionary; nothing for other positions.
    pf::Value listAt(const pf::Value& tags, int section) const;
    // The three sections of a filter panel: each title with its list in the tag dictionary.
    std::vector<FilterPanelSource::Section> panelSections(const pf::Value& tags) const;

private:
    TagFilterSections(QString tagFile, std::array<Section, count> sections)
        : tagFile_(std::move(tagFile)), sections_(std::move(sections)) {}

    QString tagFile_;
    std::array<Section, count> sections_;
};
