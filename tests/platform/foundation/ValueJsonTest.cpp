#include "platform/foundation/Json.h"
#include "platform/foundation/Value.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

using pf::Value;

TEST(Value, NothingAndNullAreDifferent) {
    Value nothing;
    Value null = Value::null();
    EXPECT_TRUE(nothing.isNothing());
    EXPECT_FALSE(nothing.isNull());
    EXPECT_TRUE(null.isNull());
    EXPECT_NE(nothing, null);
}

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

TEST(Value, CopiesDoNotShareWrites) {
    Value a;
    a.append(1);
    Value b = a;
    b.append(2);
    EXPECT_EQ(a.count(), 1);
    EXPECT_EQ(b.count(), 2);
}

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

TEST(Json, RejectsWhatIsNotJson) {
    for (const char* t : {"", " ", "({\"a\":1})", "<html>", "{\"a\":"}) {
        QString err;
        EXPECT_FALSE(pf::json::decode(t, &err).has_value()) << t;
        EXPECT_FALSE(err.isEmpty());
    }
}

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
