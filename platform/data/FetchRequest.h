#pragma once
// What a query asks for: the records of one entity that match a predicate, in the order of the
// sort keys (one after another), at most `limit` of them when the limit is 1 or more.

#include "platform/data/Predicate.h"

#include <QString>

#include <vector>

namespace pf {

struct SortKey {
    QString key;
    bool ascending = true;
};

struct FetchRequest {
    FetchRequest() = default;
    FetchRequest(QString entity, Predicate filter = {}, std::vector<SortKey> sort = {}, int maximum = 0)
        : entityName(std::move(entity)), predicate(std::move(filter)), sortKeys(std::move(sort)), limit(maximum) {}

    QString entityName;
    Predicate predicate;
    std::vector<SortKey> sortKeys;
    int limit = 0;
};

}  // namespace pf
