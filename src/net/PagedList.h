#pragma once
// The answer of a page request: {"list": [records], "pager": {"pageNo": n, "totalPage": m}}.
// The page is the last one when "pageNo" equals "totalPage" as numbers.

#include "platform/foundation/Value.h"

class PagedList {
public:
    explicit PagedList(pf::Value answer) : answer_(std::move(answer)) {}

    // The records of the page; empty when the answer has none.
    const pf::Array& list() const { return answer_["list"].toArray(); }
    const pf::Value& pageNo() const { return answer_["pager"]["pageNo"]; }
    const pf::Value& totalPage() const { return answer_["pager"]["totalPage"]; }
    // Both page numbers are there (numbers, or text that reads as one) and they are equal.
    [[nodiscard]] bool isLastPage() const;

    [[nodiscard]] static bool isLastPage(const pf::Value& answer) { return PagedList(answer).isLastPage(); }

private:
    pf::Value answer_;
};
