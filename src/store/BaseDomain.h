#pragma once
// The base of every record class: a record of the store whose entity is named after its class.
// It turns one JSON object of the content server into a record.

#include "platform/data/Record.h"
#include "platform/foundation/Value.h"

#include <memory>

class BaseDomain : public pf::Record {
public:
    explicit BaseDomain(std::shared_ptr<const pf::Entity> entity);

    // When the other record is of this record's class, every attribute takes the other's value,
    // empty values included; else nothing changes.
    void valueFrom(const BaseDomain& other);

    // Fills the record from a JSON object: each declared attribute takes the value under its name
    // when that value is not empty (missing, null, "", " ", [] and {} leave it empty); then `sid`
    // takes the "id" value, empty when that is empty.
    virtual void readDictionary(const pf::Value& json);

    // The base of the per-class factory hook ("dicTo<Name>:") of the answer mapping: makes nothing.
    static std::shared_ptr<BaseDomain> dicToDomain(const pf::Value& json);

protected:
    static void insertInScratch(const std::shared_ptr<BaseDomain>& record);
    static void insertInMain(const std::shared_ptr<BaseDomain>& record);
};
