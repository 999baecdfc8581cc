// Reading outside values: a value of the wrong kind reads as missing, numbers are finite, and a
// reader that throws all the same ends as no value with a line in the log.
#include "platform/foundation/AnswerReading.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

namespace {

using pf::Value;

TEST(AnswerReading, AValueOfTheWrongKindReadsAsMissing) {
    struct Case {
        const char* json;  // the value under "v"
        const char* text;
        const char* identifier;
        std::optional<double> number;
        std::optional<int> whole;
    };
    const Case cases[] = {
        {R"("岚渠")", "岚渠", "岚渠", std::nullopt, std::nullopt},
        {R"(" 12.5 ")", " 12.5 ", " 12.5 ", 12.5, 13},
        {"12", "", "12", 12, 12},
        {"-3.4", "", "", -3.4, -3},
        {"true", "", "", std::nullopt, std::nullopt},
        {"null", "", "", std::nullopt, std::nullopt},
        {"[1]", "", "", std::nullopt, std::nullopt},
        {R"({"a":1})", "", "", std::nullopt, std::nullopt},
        {R"("nan")", "nan", "nan", std::nullopt, std::nullopt},
        {R"("inf")", "inf", "inf", std::nullopt, std::nullopt},
        {R"("-1e999")", "-1e999", "-1e999", std::nullopt, std::nullopt},
        {"1e300", "", "", 1e300, INT_MAX},
        {"-1e300", "", "", -1e300, INT_MIN},
        {"9223372036854775807", "", "9223372036854775807", 9223372036854775807.0, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto doc = pf::json::decode(QByteArray(R"({"v":)") + c.json + "}");
        ASSERT_TRUE(doc.has_value());
        const Value& v = (*doc)["v"];
        EXPECT_EQ(pf::answer::text(v), QString::fromUtf8(c.text));
        EXPECT_EQ(pf::answer::identifier(v), QString::fromUtf8(c.identifier));
        EXPECT_EQ(pf::answer::number(v), c.number);
        EXPECT_EQ(pf::answer::whole(v), c.whole);
    }
    // Nothing at all (a key that is not there) reads as missing too.
    EXPECT_EQ(pf::answer::text(Value()), QString());
    EXPECT_FALSE(pf::answer::number(Value()).has_value());
}

TEST(AnswerReading, AReaderThatThrowsGivesNoValueAndSaysSoInTheLog) {
    pf::logging::setCapture(true);
    pf::logging::clearCaptured();
    const std::optional<int> read = pf::answer::guarded("city list", []() -> std::optional<int> {
        throw std::out_of_range("index 3");
    });
    EXPECT_FALSE(read.has_value());
    ASSERT_EQ(pf::logging::captured().size(), 1);
    EXPECT_TRUE(pf::logging::captured()[0].startsWith("city list: unreadable answer"));
    EXPECT_TRUE(pf::logging::captured()[0].contains("index 3"));
    // A reader that does not throw gives its value.
    EXPECT_EQ(pf::answer::guarded("city list", [] { return std::optional<int>(4); }), 4);
    pf::logging::setCapture(false);
    pf::logging::clearCaptured();
}

}  // namespace

namespace {

// A NUL inside outside text would end it early wherever it is written as a C string (a property
// list, a log): it is removed once, where the answer is decoded, so the store and the files that
// are written from one answer hold the same text.
TEST(AnswerReading, NulInOutsideTextIsRemovedWhereTheAnswerIsDecoded) {
    struct Case {
        const char* json;
        const char* name;
    };
    const Case cases[] = {
        {R"({"name":"A\u0000B标题\u0000尾"})", "AB标题尾"},
        {R"({"name":"\u0000"})", ""},
        {R"({"name":"\u0000\u0000岚渠\u0000"})", "岚渠"},
        {R"({"na\u0000me":"岚渠"})", "岚渠"},
        {R"({"name":"no NUL"})", "no NUL"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto v = pf::json::decode(QByteArray(c.json));
        ASSERT_TRUE(v);
        const QString name = pf::answer::text((*v)["name"]);
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        EXPECT_FALSE(name.contains(QChar(u'\0')));
        // Written to a property list and read back, the text is the one decoded.
        const QString path = dir.filePath("tags.plist");
        ASSERT_TRUE(pf::plist::writeFile(*v, path));
        const auto back = pf::plist::readFile(path);
        ASSERT_TRUE(back);
        EXPECT_EQ((*back)["name"].toString(), name);
    }
    EXPECT_EQ(pf::answer::outsideText("a\0b", 3), QStringLiteral("ab"));
}

}  // namespace
