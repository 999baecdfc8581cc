#pragma once
// The cache-first fetch: records of the store when there are any, else a request on the ".action"
// interface whose answer becomes stored records.

#include "platform/data/Predicate.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <functional>

class Middle4BaseService {
public:
    // Receives an array of records.
    using CallBack = std::function<void(const pf::Value& records)>;

    // When the store holds records of the entity that match the predicate, the callback gets them
    // at once and nothing is sent. Else the parameters are posted to the path (BaseService); each
    // element of the answer's "data" under the data key becomes a record of the entity's class,
    // added or updated; the store is saved once and the callback gets the new records (an empty
    // array when the answer has none).
    static void fetchedWithPredicate(const pf::Predicate& predicate, const QString& entityName, const QString& urlPath,
                                     const pf::Dictionary& parameters, const QString& dataKey, CallBack callBack);
};
