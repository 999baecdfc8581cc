/*
 * Checks the dynamic Value type, its ordered Dictionary, and JSON decoding and encoding. The Value
 * tests separate nothing from null, show that copies keep their own writes, and check that readers
 * of the wrong kind answer empty and that integer reads clamp. The Json tests decode every kind,
 * compare exact results through the local shape helper, which spells out each kind, and expect
 * broken text or NUL bytes to fail with a non-empty reason. The Dictionary tests run lookups,
 * replacements and removals across several sizes and check that equality ignores key order.
 */
#include "platform/foundation/Json.h"
#include "platform/foundation/Value.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using pf::Value;

// A default Value is nothing, while Value::null() is the null kind; the two compare unequal.
TEST(Value, NothingAndNullAreDifferent) {
    Value nothing;
    Value null = Value::null();
    EXPECT_TRUE(nothing.isNothing());
    EXPECT_FALSE(nothing.isNull());
    EXPECT_TRUE(null.isNull());
    EXPECT_NE(nothing, null);
}

// Calling set on a nothing Value turns it into a dictionary. Setting "a" again keeps its second
// place, and removing "b" makes "a" the first key.
TEST(Value, DictionaryKeepsInsertionOrderAndReplacesInPlace) {
    Value d;
    d.set("b", 1);
    d.set("a", 2);
    d.set("c", 3);
    d.set("a", 20);
    std::vector<QString> keys = d.toDictionary().keys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], "b");
    EXPECT_EQ(keys[1], "a");
    EXPECT_EQ(keys[2], "c");
    EXPECT_EQ(d["a"].toInt(), 20);
    d.mutableDictionary().remove("b");
    EXPECT_EQ(d.toDictionary().keys().front(), "a");
    EXPECT_EQ(d["c"].toInt(), 3);
}

// append on a nothing Value turns it into an array; b's second append must leave a with its single
// element.
TEST(Value, CopiesDoNotShareWrites) {
    Value a;
    a.append(1);
    Value b = a;
    b.append(2);
    EXPECT_EQ(a.count(), 1);
    EXPECT_EQ(b.count(), 2);
}

// Asking a string for a key or an index gives nothing instead of failing. Doubles print in their
// shortest exact form: 29.56 prints as written, but 0.1 + 0.2 needs all 17 digits. Value(3) equals
// Value(3.0), so equality compares numbers across int and double.
TEST(Value, ReadersOfTheWrongKindAnswerEmpty) {
    Value text("abc");
    EXPECT_TRUE(text["list"].isNothing());
    EXPECT_TRUE(text.at(0).isNothing());
    EXPECT_EQ(text.toArray().size(), 0u);
    EXPECT_EQ(Value(12).toString(), "12");
    EXPECT_EQ(Value(2.5).toString(), "2.5");
    EXPECT_EQ(Value(29.56).toString(), "29.56");
    EXPECT_EQ(Value(0.1 + 0.2).toString(), "0.30000000000000004");
    EXPECT_EQ(Value("42").toInt(), 42);
    EXPECT_EQ(Value(3), Value(3.0));
}

// toInt clamps to the int64 ends for doubles and numeric strings alike: 9.3e18 is past the largest
// int64 (about 9.22e18), so it reads as top. Fractions cut toward zero (-2.9 gives -2), and NaN
// and infinity both read as 0.
TEST(Value, NumbersBeyondTheIntegersReadAsTheirEnds) {
    constexpr int64_t top = std::numeric_limits<int64_t>::max();
    constexpr int64_t bottom = std::numeric_limits<int64_t>::min();
    const struct {
        Value value;
        int64_t expected;
    } cases[] = {
        {Value(1e300), top},          {Value(-1e300), bottom},     {Value("1e300"), top},
        {Value("-1e19"), bottom},     {Value(9.3e18), top},        {Value(-9223372036854775808.0), bottom},
        {Value(-2.9), -2},            {Value("nan"), 0},           {Value(std::numeric_limits<double>::infinity()), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.description().toStdString());
        EXPECT_EQ(c.value.toInt(), c.expected);
    }
}

// Bare scalars at the top level decode too, and 12 and 1.5 decode as Int and Double respectively.
TEST(Json, DecodesEveryKindIncludingBareTopLevelValues) {
    struct Case {
        const char* text;
        Value::Kind kind;
    };
    const Case cases[] = {
        {"{\"a\":1}", Value::Kind::Dictionary}, {"[1,2]", Value::Kind::Array}, {"12", Value::Kind::Int},
        {"1.5", Value::Kind::Double},           {"\"x\"", Value::Kind::String}, {"true", Value::Kind::Bool},
        {"null", Value::Kind::Null},
    };
    for (const auto& c : cases) {
        auto v = pf::json::decode(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(v->kind(), c.kind) << c.text;
    }
}

// Empty or blank text, a wrapped object, HTML and a cut-off object each return no value and set
// err.
TEST(Json, RejectsWhatIsNotJson) {
    for (const char* t : {"", " ", "({\"a\":1})", "<html>", "{\"a\":"}) {
        QString err;
        EXPECT_FALSE(pf::json::decode(t, &err).has_value()) << t;
        EXPECT_FALSE(err.isEmpty());
    }
}

// 9007199254740993 is 2^53 + 1, which no double can hold, so reading it back exactly shows that
// integers are kept as 64-bit integers. The encode and decode round trip must give an equal value.
TEST(Json, KeepsOrderPrecisionAndChineseText) {
    auto v = pf::json::decode(R"({"z":9007199254740993,"title":"岚渠古城","a":null,"lat":30.123456789})");
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["z"].toInt(), 9007199254740993LL);
    EXPECT_EQ((*v)["title"].toString(), QString::fromUtf8("岚渠古城"));
    EXPECT_TRUE((*v)["a"].isNull());
    EXPECT_DOUBLE_EQ((*v)["lat"].toDouble(), 30.123456789);
    EXPECT_EQ(v->toDictionary().keys().front(), "z");
    auto round = pf::json::decode(pf::json::encode(*v));
    ASSERT_TRUE(round);
    EXPECT_EQ(*round, *v);
}

namespace {

// A value written out with its kinds, so that a test can tell 1 from 1.0, null from nothing and
// the order of a dictionary's keys: i1, d1.5, s"x", null, true, [..], {k:..}.
std::string shape(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Nothing: return "nothing";
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return v.toBool() ? "true" : "false";
    case Value::Kind::Int: return "i" + std::to_string(v.toInt());
    // Seventeen significant digits show a double in full, so 9223372036854775808 appears as
    // 9.2233720368547758e+18 and cannot pass for a rounded neighbour.
    case Value::Kind::Double: return "d" + QString::number(v.toDouble(), 'g', 17).toStdString();
    case Value::Kind::String: return "s\"" + v.toString().toStdString() + "\"";
    case Value::Kind::Array: {
        std::string s = "[";
        // A comma is added only once s holds more than its opening bracket, so the first element
        // has none.
        for (const auto& e : v.toArray()) s += (s.size() > 1 ? "," : "") + shape(e);
        return s + "]";
    }
    case Value::Kind::Dictionary: {
        std::string s = "{";
        for (const auto& [k, e] : v.toDictionary()) s += (s.size() > 1 ? "," : "") + k.toStdString() + ":" + shape(e);
        return s + "}";
    }
    // Any kind not handled above prints as other, which no expected shape contains.
    default: return "other";
    }
}

}  // namespace

TEST(Json, DecodesEachValueExactly) {
    struct Case {
        const char* text;
        const char* shape;
    };
    // "-0" decodes as i0, while "1.0" and "1e2" become doubles because of their point or exponent.
    // One past the largest int64 becomes a double, and 2^64 - 1 and 2^64 round to the same double.
    const Case cases[] = {
        // Containers inside containers keep their keys and their places.
        {R"({"a":{"b":1},"c":[{"d":null},[]],"e":{}})", "{a:{b:i1},c:[{d:null},[]],e:{}}"},
        {R"([[1,[2,[3]]],{"x":[{"y":{"z":"深"}}]}])", R"([[i1,[i2,[i3]]],{x:[{y:{z:s"深"}}]}])"},
        // A repeated key keeps its first place and takes the last value.
        {R"({"b":1,"a":2,"b":{"c":3}})", "{b:{c:i3},a:i2}"},
        // Integers stay integers, up to the largest signed one; beyond, the number is a double.
        {"[0,-0,1.0,1e2,-7,2.5e-1]", "[i0,i0,d1,d100,i-7,d0.25]"},
        {"9223372036854775807", "i9223372036854775807"},
        {"-9223372036854775808", "i-9223372036854775808"},
        {"9223372036854775808", "d9.2233720368547758e+18"},
        {"18446744073709551615", "d1.8446744073709552e+19"},
        {"18446744073709551616", "d1.8446744073709552e+19"},
        // Escapes and text outside the basic plane.
        {R"("a\"b\\c\/d\n\u00e5\ud83d\ude00")", "s\"a\"b\\c/d\n\xc3\xa5\xf0\x9f\x98\x80\""},
        {R"({"":"","k":" "})", "{:s\"\",k:s\" \"}"},
        {"  [ true , false , null ]  \n", "[true,false,null]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        auto v = pf::json::decode(c.text, &error);
        // The parser's reason goes into the failure message, so a rejected case shows why.
        ASSERT_TRUE(v.has_value()) << error.toStdString();
        EXPECT_EQ(shape(*v), c.shape);
    }
}

TEST(Json, RejectsBrokenTextWithAReason) {
    // These are rejected: trailing commas, two top-level values, trailing junk, a 0xff byte that
    // is not UTF-8, a lone high surrogate, NaN, a leading zero, a comment, a missing colon, an
    // unclosed string, an unknown escape, and 1e400, which overflows a double.
    for (const char* t : {"[1,]", "{\"a\":1,}", "[1] [2]", "[1] x", "\"\xff\"", "\"\\ud800\"", "NaN", "01",
                          "/* note */ [1]", "{\"a\" 1}", "\"open", "[\"\\x\"]", "1e400"}) {
        SCOPED_TRACE(t);
        QString err;
        EXPECT_FALSE(pf::json::decode(t, &err).has_value());
        EXPECT_FALSE(err.isEmpty());
    }
}

TEST(Json, RefusesTextWithANulByteAnywhere) {
    // The parser underneath takes a NUL byte for the end of the text; what follows it must not be
    // ignored, nor a NUL inside a string let through.
    const QByteArray cases[] = {
        QByteArray("123\0", 4),          QByteArray("123\0garbage", 11), QByteArray("[1]\0", 4),
        QByteArray("{\"a\":1}\0]", 9),  QByteArray("\0", 1),            QByteArray(" \0[1]", 5),
        QByteArray("\"a\0b\"", 5),       QByteArray("[\"x\",\0 2]", 9),
    };
    for (const QByteArray& text : cases) {
        // The trace is written as hex because the raw bytes hold NULs that would cut the message
        // short.
        SCOPED_TRACE(text.toHex().toStdString());
        QString err;
        EXPECT_FALSE(pf::json::decode(text, &err).has_value());
        EXPECT_FALSE(err.isEmpty());
    }
    // An escaped NUL inside a string decodes, and is removed as from all outside text (it would
    // cut the text short where it is written as a C string).
    const auto escaped = pf::json::decode(R"("a\u0000b")");
    ASSERT_TRUE(escaped.has_value());
    EXPECT_EQ(escaped->toString(), QStringLiteral("ab"));
}

TEST(Dictionary, FindsReplacesAndRemovesKeysAtEverySize) {
    // Small dictionaries are searched in order, large ones through an index: both must agree.
    for (int n : {1, 2, 15, 16, 17, 18, 40}) {
        SCOPED_TRACE(n);
        pf::Dictionary d;
        for (int i = 0; i < n; ++i) d.set(QString::number(i), i);
        // Only the even keys are rewritten, so the count must stay n and each odd key keeps its
        // first value.
        for (int i = 0; i < n; i += 2) d.set(QString::number(i), i * 10);  // in place
        ASSERT_EQ(d.count(), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(d.contains(QString::number(i)));
            EXPECT_EQ(d[QString::number(i)].toInt(), i % 2 == 0 ? i * 10 : i);
        }
        EXPECT_FALSE(d.contains(QString::number(n)));
        EXPECT_TRUE(d[QString::number(n)].isNothing());

        // The middle key is removed, and removing a key that is not there changes nothing, so the
        // count drops by exactly one.
        d.remove(QString::number(n / 2));
        d.remove(QStringLiteral("absent"));
        ASSERT_EQ(d.count(), n - 1);
        EXPECT_FALSE(d.contains(QString::number(n / 2)));
        // Iteration must follow insertion order and skip the removed key: for n = 5, "2" is gone
        // and the keys come as 0, 1, 3, 4.
        int expected = 0;
        for (const auto& [k, v] : d) {
            if (expected == n / 2) ++expected;
            EXPECT_EQ(k, QString::number(expected));
            EXPECT_EQ(d[k], v);
            ++expected;
        }
        // A key added again after its removal goes to the end, not back to its old place.
        d.set(QString::number(n / 2), -1);  // back, at the end
        EXPECT_EQ(d.keys().back(), QString::number(n / 2));
        EXPECT_EQ(d[QString::number(n / 2)].toInt(), -1);
    }
}

TEST(Dictionary, EqualityIgnoresOrderButNotValues) {
    pf::Dictionary a, b;
    // a is filled from 0 to 19 and b from 19 down to 0, so the two hold the same pairs in opposite
    // orders.
    for (int i = 0; i < 20; ++i) a.set(QString::number(i), i);
    for (int i = 19; i >= 0; --i) b.set(QString::number(i), i);
    EXPECT_EQ(a, b);
    // Changing a single value is enough to make the dictionaries unequal.
    b.set(QStringLiteral("7"), 8);
    EXPECT_FALSE(a == b);
}
