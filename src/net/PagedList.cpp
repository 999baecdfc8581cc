/*
 * Reads the two pager values as numbers, accepting JSON numbers or text that parses as one, and
 * compares them.
 */
#include "src/net/PagedList.h"

#include <optional>

namespace {

std::optional<double> numberOf(const pf::Value& v) {
    if (v.isInt() || v.isDouble()) return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        // The text is trimmed first. For example, pageNo " 3 " and totalPage 3 count as the last
        // page, while "three" counts as no number.
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok) return d;
    }
    return std::nullopt;
}

}  // namespace

bool PagedList::isLastPage() const {
    const auto page = numberOf(pageNo());
    const auto total = numberOf(totalPage());
    return page && total && *page == *total;
}
