/*
 * Two presence tests: isNotNull rejects missing and null values, and isNotEmpty also rejects empty
 * collections and the texts "" and " ", while "  " and 0 pass.
 */
#include "src/config/NSObject+NotNull.h"

bool isNotNull(const pf::Value& v) { return !v.isNothing() && !v.isNull(); }

bool isNotEmpty(const pf::Value& v) {
    if (!isNotNull(v)) return false;
    if (v.isArray() || v.isDictionary()) return v.count() != 0;
    if (v.isString()) {
        const QString s = v.toString();
        return !s.isEmpty() && s != QLatin1String(" ");
    }
    return true;
}
