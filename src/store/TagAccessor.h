#pragma once
// The tag lists of the filter panels: the tag files that the home page writes to the Documents
// folder ("JDTags.plist" for attractions, "ZHTags.plist" for hotels) and the stored `Tag` records.

#include "platform/foundation/Value.h"
#include "src/store/BaseDao.h"
#include "src/store/TagsService.h"

#include <QString>

class TagAccessor {
public:
    // The dictionary of the Documents folder's file "<name>.plist", or nothing when the file is
    // missing or not a property-list dictionary (such a file is set aside, with the reason in the
    // log).
    static pf::Value tagFetchedByJD(const QString& name);
    // The `Tag` records of that tag type.
    static BaseDao::Records tagFetchedByTagTypeId(int tagTypeId);
    // The same request as TagsService::requestTags.
    static void requestTags(const pf::Value& type, TagsService::Completion success);
};
