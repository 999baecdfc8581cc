/*
 * Tests Predicate, which reads a format string with %@ and %d arguments. isValid reports whether
 * the format could be read. toSql also needs every attribute to be declared on the entity and
 * every argument to be comparable. Compiled predicates put arguments into a parameter list instead
 * of the where text. Queries go through the fixture's titles helper, which gives the matching
 * titles, or "<failed>" when the query fails.
 */
#include "platform/data/Predicate.h"
#include "tests/platform/data/StoreFixture.h"

class PredicateTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        reopen();
        ASSERT_TRUE(store);
    }
};

TEST_F(PredicateTest, ArgumentsAreBoundNeverPastedIntoSql) {
    const QString hostile = "x' OR 1=1 --";
    QString where;
    std::vector<pf::Value> parameters;
    // If the quote in the argument were pasted into the SQL, it would close the string. The test
    // checks that no OR reaches the where text and that both arguments appear as parameters, in
    // order.
    ASSERT_TRUE(pf::Predicate::withFormat("title==%@ AND count >= %d", {hostile, 3}).toSql(*item, &where, &parameters));
    EXPECT_FALSE(where.contains("OR"));
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters[0], pf::Value(hostile));
    EXPECT_EQ(parameters[1], pf::Value(3));
}

TEST_F(PredicateTest, OnlyDeclaredAttributesAndReadableFormatsAreAccepted) {
    struct Case {
        QString format;
        pf::Array args;
        bool readable;
        bool compiles;
    };
    // A case can be readable yet not compile: nosuch is not declared on Item, and a list argument
    // cannot be compared. Quoted names, LIKE, unknown options, trailing SQL and an empty format
    // are not read at all.
    const std::vector<Case> cases = {
        {"title==%@", {"a"}, true, true},
        {"count == %d AND title CONTAINS[cd] %@", {1, "a"}, true, true},
        {"title BEGINSWITH[c] 'a' && count != nil", {}, true, true},
        {"nosuch == %@", {"a"}, true, false},
        {"title == %@", {}, false, false},                   // missing argument
        {"title == %@) OR (1 == 1", {"a"}, false, false},    // not a condition
        {"title == %@; DROP TABLE Item", {"a"}, false, false},
        {"\"title\" == %@", {"a"}, false, false},
        {"title LIKE %@", {"a"}, false, false},
        {"title ==[x] %@", {"a"}, false, false},
        {"", {}, false, false},
        {"title == %@", {pf::Value(pf::Array{1})}, true, false},  // a list cannot be compared
    };
    for (const Case& c : cases) {
        const auto p = pf::Predicate::withFormat(c.format, c.args);
        EXPECT_EQ(p.isValid(), c.readable) << c.format.toStdString();
        QString where;
        std::vector<pf::Value> parameters;
        EXPECT_EQ(p.toSql(*item, &where, &parameters), c.compiles) << c.format.toStdString();
    }
    // A predicate that cannot be used fails the query, which reads as no records.
    add("a");
    // A predicate that fails to compile fails the whole query, rather than matching nothing.
    EXPECT_EQ(titles("nosuch == %@", {"a"}), QStringList({"<failed>"}));
}

TEST_F(PredicateTest, TextIsMatchedExactlyQuotesAndPercentIncluded) {
    const QString tricky = "O'Brien \"Lake\" 100%";
    add(tricky);
    add("O'Brien \"Lake\" 1000");
    add("o'brien \"lake\" 100%");
    EXPECT_EQ(titles("title==%@", {tricky}), QStringList({tricky}));
    // % and the quote are matched as plain characters. The title ending in 1000 has no %, so it is
    // left out.
    EXPECT_EQ(titles("title CONTAINS %@", {"100%"}), QStringList({tricky, "o'brien \"lake\" 100%"}));
    EXPECT_EQ(titles("title CONTAINS %@", {"%"}).size(), 2);
    // No title contains an underscore, so getting nothing shows that _ is not a wildcard.
    EXPECT_EQ(titles("title CONTAINS %@", {"_"}), QStringList());
}

TEST_F(PredicateTest, OptionsIgnoreCaseAndDiacritics) {
    add(QString::fromUtf8("Café Lanqu"));
    add("CAFE lanqu");
    add("tea");
    struct Case {
        QString format;
        QStringList expected;
    };
    // [c] ignores case and [d] ignores diacritics. [c] alone misses "Café" because é differs from
    // e, nothing ends with "cafe", and ==[cd] needs the whole title to match.
    const std::vector<Case> cases = {
        {"title CONTAINS %@", {}},
        {"title CONTAINS[c] %@", {"CAFE lanqu"}},
        {"title CONTAINS[cd] %@", {QString::fromUtf8("Café Lanqu"), "CAFE lanqu"}},
        {"title BEGINSWITH[cd] %@", {QString::fromUtf8("Café Lanqu"), "CAFE lanqu"}},
        {"title ENDSWITH[d] %@", {}},
        {"title ==[cd] %@", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(titles(c.format, {"cafe"}), c.expected) << c.format.toStdString();
    EXPECT_EQ(titles("title ==[cd] %@", {"cafe lanqu"}), QStringList({QString::fromUtf8("Café Lanqu"), "CAFE lanqu"}));
}

TEST_F(PredicateTest, ArgumentsAreComparedInTheAttributesType) {
    // add takes the title, then count, then sid, and each value is converted to its attribute's
    // type.
    add("seven", "7", 7);      // sid 7 -> "7", count "7" -> 7
    add("eight", 8.0, "8");
    add("none");
    struct Case {
        QString format;
        pf::Value arg;
        QStringList expected;
    };
    // Arguments are converted to the attribute's type before the comparison: 8.0 becomes "8" for
    // sid, and "7" becomes 7 for count. "many" has no number form, so == matches none while !=
    // matches all three. An empty argument or null is compared as nil, and < with it matches
    // nothing.
    const std::vector<Case> cases = {
        {"sid == %@", 7, {"seven"}},
        {"sid == %@", "7", {"seven"}},
        {"sid == %@", 8.0, {"eight"}},
        {"count == %@", "7", {"seven"}},
        {"count == %d", "8", {"eight"}},
        {"count > %@", 7.5, {"eight"}},
        {"count == %@", "many", {}},
        {"count != %@", "many", {"seven", "eight", "none"}},
        {"count == %@", pf::Value(), {"none"}},
        {"count != %@", pf::Value::null(), {"seven", "eight"}},
        {"count < %@", pf::Value(), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(titles(c.format, {c.arg}), c.expected)
            << c.format.toStdString() << " " << c.arg.description().toStdString();
    }
}
