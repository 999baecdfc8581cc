/*
 * Reads tag lists in two ways: as a property-list file in the Documents folder wrapped in a Value,
 * and as stored Tag records picked by tag type. Fetching fresh tags is passed straight on to
 * TagsService.
 */
#include "src/store/TagAccessor.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>

pf::Value TagAccessor::tagFetchedByJD(const QString& name) {
    // A damaged file is set aside (the home page writes the next answer in its place).
    auto root = pf::plist::readOwnDictionary(QDir(pf::home::documents()).filePath(QStringLiteral("%1.plist").arg(name)),
                                             QStringLiteral("Tag file"));
    // A missing or damaged file gives a default Value, so callers must check it before reading
    // keys.
    if (!root) return pf::Value();
    return pf::Value(std::move(*root));
}

BaseDao::Records TagAccessor::tagFetchedByTagTypeId(int tagTypeId) {
    // The %d takes tagTypeId, so for example 2 selects the records whose tagTypeId == 2.
    return BaseDao::selectByNameAndPredicate(QStringLiteral("Tag"),
                                             pf::Predicate::withFormat(QStringLiteral("tagTypeId == %d"), {tagTypeId}));
}

void TagAccessor::requestTags(const pf::Value& type, TagsService::Completion success) {
    TagsService::requestTags(type, std::move(success));
}
