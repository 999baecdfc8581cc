/*
 * Checks how PagedList reads a service answer. The static isLastPage treats a page as last when
 * the pager's pageNo and totalPage are equal as numbers: "3" against 3 and 3 against 3.0 both
 * count as last. An instance built from any answer gives a list and its own last-page flag.
 */
#include "src/net/PagedList.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace {

TEST(PagedListTest, TheLastPageIsWherePageNoEqualsTotalPageAsNumbers) {
    struct Case {
        pf::Value pageNo;
        pf::Value totalPage;
        bool last;
    };
    // An absent key, two nulls, two empty strings and two equal non-numeric strings all give
    // false. Two zeros give true.
    const std::vector<Case> cases = {
        {3, 3, true},         {2, 3, false},           {3, 3.0, true},     {"3", 3, true},
        {3, pf::Value(), false}, {pf::Value(), pf::Value(), false}, {pf::Value::null(), pf::Value::null(), false},
        {"", "", false},      {"x", "x", false},       {0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageNo.description().toStdString() + " / " + c.totalPage.description().toStdString());
        pf::Dictionary pager;
        // A nothing value leaves the key out of the pager entirely. That keeps the missing-key
        // cases apart from the explicit null case.
        if (!c.pageNo.isNothing()) pager.set("pageNo", c.pageNo);
        if (!c.totalPage.isNothing()) pager.set("totalPage", c.totalPage);
        EXPECT_EQ(PagedList::isLastPage(pf::Dictionary{{"list", pf::Array{}}, {"pager", pager}}), c.last);
    }
}

TEST(PagedListTest, ListReadsAsEmptyForAnyOtherAnswer) {
    EXPECT_EQ(PagedList(pf::Dictionary{{"list", pf::Array{1, 2}}}).list().size(), 2u);
    // Four other answers: nothing, an HTML string, a bare array, and a dictionary whose list is a
    // string. Each reads as an empty list, and none reads as the last page.
    for (const pf::Value& other : {pf::Value(), pf::Value("<html>"), pf::Value(pf::Array{1}),
                                   pf::Value(pf::Dictionary{{"list", "x"}})}) {
        EXPECT_TRUE(PagedList(other).list().empty());
        EXPECT_FALSE(PagedList(other).isLastPage());
    }
}

}  // namespace
