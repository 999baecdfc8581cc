#include "src/store/TagAccessor.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>

pf::Value TagAccessor::tagFetchedByJD(const QString& name) {
    const auto root = pf::plist::readFile(QDir(pf::home::documents()).filePath(QStringLiteral("%1.plist").arg(name)));
    if (!root || !root->isDictionary()) return pf::Value();
    return *root;
}

BaseDao::Records TagAccessor::tagFetchedByTagTypeId(int tagTypeId) {
    return BaseDao::selectByNameAndPredicate(QStringLiteral("Tag"),
                                             pf::Predicate::withFormat(QStringLiteral("tagTypeId == %d"), {tagTypeId}));
}

void TagAccessor::requestTags(const pf::Value& type, TagsService::Completion success) {
    TagsService::requestTags(type, std::move(success));
}
