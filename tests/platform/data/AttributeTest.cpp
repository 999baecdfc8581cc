/*
 * Checks, through a table of cases, that Attribute::convert turns a Value into the attribute's
 * declared type and gives back an empty Value where no conversion applies. Each result is compared
 * both by value and by kind.
 */
#include "platform/data/Entity.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

TEST(AttributeTest, ValuesAreConvertedToTheDeclaredType) {
    using enum pf::AttributeType;
    // The instant is fixed in UTC, so the Date cases do not depend on the local time zone.
    const QDateTime date = QDateTime::fromSecsSinceEpoch(1400000000, Qt::UTC);
    struct Case {
        pf::AttributeType type;
        pf::Value in;
        pf::Value out;
    };
    // Whole doubles come back as integers ("7.0" and 7.0 give 7, and 7.0 as Text gives "7").
    // Number trims spaces and rejects "nan". Lists, dictionaries and dates have no Text form, and
    // neither text nor a number becomes a Date.
    const std::vector<Case> cases = {
        {Text, "7", "7"},
        {Text, 7, "7"},
        {Text, 2.5, "2.5"},
        {Text, 7.0, "7"},
        {Text, "", ""},
        {Text, pf::Value::null(), pf::Value()},
        {Text, pf::Value(pf::Array{1}), pf::Value()},
        {Text, pf::Value(pf::Dictionary{{"a", 1}}), pf::Value()},
        {Text, date, pf::Value()},
        {Number, 7, 7},
        {Number, "7", 7},
        {Number, " 7 ", 7},
        {Number, "2.5", 2.5},
        {Number, "7.0", 7},
        {Number, 7.0, 7},
        {Number, true, 1},
        {Number, "seven", pf::Value()},
        {Number, "", pf::Value()},
        {Number, "nan", pf::Value()},
        {Number, pf::Value(pf::Array{}), pf::Value()},
        {Date, date, date},
        {Date, "2014-05-13", pf::Value()},
        {Date, 1400000000, pf::Value()},
    };
    for (const Case& c : cases) {
        const pf::Value got = pf::Attribute{"a", c.type}.convert(c.in);
        EXPECT_EQ(got, c.out) << static_cast<int>(c.type) << " " << c.in.description().toStdString();
        // Kind is checked apart from equality. For example, 7.0 given to Number must come back
        // with the kind of the int 7, and a null input must give an empty Value rather than a
        // null.
        EXPECT_EQ(got.kind(), c.out.kind()) << static_cast<int>(c.type) << " " << c.in.description().toStdString();
    }
}
