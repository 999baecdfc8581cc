// The tests' printers: failure messages show texts, dynamic values, index paths and coordinates
// as readable text, whatever container holds them.
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

namespace {

// Each case holds text already printed by gtest's PrintToString next to the exact text expected,
// so a failing check compares two plain std::strings and does not rely on the printers under test
// to show itself.
TEST(PrintersTest, ValuesPrintAsReadableText) {
    // The moment carries milliseconds and a Z zone, and the expected date(...) text keeps both, so
    // the printer must neither drop the fraction nor shift the zone.
    const QDateTime when = QDateTime::fromString("2014-05-01T08:30:00.250Z", Qt::ISODateWithMs);
    struct Case {
        std::string printed;
        const char* expected;
    };
    // Two container styles appear: a QStringList, an Array or a vector prints as "{ a, b }", while
    // a Dictionary, alone or inside a Value, prints as "{\"k\": v}". An index path made by
    // forRow(3, 1) prints its two numbers the other way round, as "(1, 3)".
    const std::vector<Case> cases = {
        {testing::PrintToString(QString("湖滨")), "\"湖滨\""},
        {testing::PrintToString(QStringList{"a", "b"}), "{ \"a\", \"b\" }"},
        {testing::PrintToString(pf::Value()), "nothing"},
        {testing::PrintToString(pf::Value::null()), "null"},
        {testing::PrintToString(pf::Value(true)), "true"},
        {testing::PrintToString(pf::Value(17)), "17"},
        {testing::PrintToString(pf::Value(1.5)), "1.5"},
        {testing::PrintToString(pf::Value("3")), "\"3\""},
        {testing::PrintToString(pf::Value(QByteArray("abc"))), "bytes(3)"},
        {testing::PrintToString(pf::Value(when)), "date(2014-05-01T08:30:00.250Z)"},
        {testing::PrintToString(pf::Value(pf::Dictionary{{"list", pf::Array{1, "x"}}, {"pager", pf::Value::null()}})),
         "{\"list\": [1, \"x\"], \"pager\": null}"},
        {testing::PrintToString(pf::Dictionary{{"pageNo", 2}}), "{\"pageNo\": 2}"},
        {testing::PrintToString(pf::Array{pf::Value(), 2}), "{ nothing, 2 }"},
        {testing::PrintToString(pf::IndexPath::forRow(3, 1)), "(1, 3)"},
        {testing::PrintToString(std::vector<pf::IndexPath>{pf::IndexPath::forRow(0, 2)}), "{ (2, 0) }"},
        {testing::PrintToString(pf::LocationCoordinate2D{30.25, 120.1625}), "(30.25, 120.1625)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.printed, c.expected);
}

}  // namespace
