// The article template's script calls and navigation rule, without a page.
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UrlOpener.h"
#include "src/guides/ArticleTemplate.h"
#include "tests/support/Fixture.h"

#include <QDir>

namespace {

using Type = pf::WebViewNavigationType;

// The cases call ArticleTemplate's functions directly; no page is shown and no server is asked.
class ArticleTemplateTest : public lqtest::Fixture {};

TEST_F(ArticleTemplateTest, CallsPassTheirTextAsOneEscapedStringLiteral) {
    const struct {
        const char* name;
        QString text;
        QString literal;
    } cases[] = {
        {"plain Chinese", QStringLiteral("岚渠"), QStringLiteral("\"岚渠\"")},
        {"quotes and apostrophes", QStringLiteral("a\"b'c"), QStringLiteral("\"a\\\"b\\u0027c\"")},
        {"backslashes", QStringLiteral("C:\\x\\n"), QStringLiteral("\"C:\\\\x\\\\n\"")},
        {"line breaks and tabs", QStringLiteral("a\r\nb\tc"), QStringLiteral("\"a\\r\\nb\\tc\"")},
        {"closing script tag", QStringLiteral("</script>"), QStringLiteral("\"\\u003c/script\\u003e\"")},
        {"line separators", QString(QChar(0x2028)) + QChar(0x2029), QStringLiteral("\"\\u2028\\u2029\"")},
        {"control characters", QString(QChar(0x01)) + QChar(0x7f), QStringLiteral("\"\\u0001\\u007f\"")},
        {"a pair of surrogates stays", QString::fromUtf8("😀"), QString::fromUtf8("\"😀\"")},
        {"a lone surrogate is escaped", QString(QChar(0xd800)), QStringLiteral("\"\\ud800\"")},
        {"empty", QString(), QStringLiteral("\"\"")},
    };
    // SCOPED_TRACE puts the case's name on any failure inside the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArticleTemplate::scriptLiteral(c.text), c.literal);
    }
    EXPECT_EQ(ArticleTemplate::call(QStringLiteral("showTitle"), QStringLiteral("x')")),
              QStringLiteral("showTitle(\"x\\u0027)\")"));
    // The page test expects this same label, "时间:" with two spaces before the date, in the time
    // element.
    EXPECT_EQ(ArticleTemplate::dateLabel(QStringLiteral("2014-05-06")), QStringLiteral("时间:  2014-05-06"));
}

// Written-out four-character "\r\n" sequences are removed before real breaks. In "a\\r<CR
// LF>\\nb", the real break keeps the four characters apart during the first pass; removing it
// afterwards joins them, and they stay.
TEST_F(ArticleTemplateTest, TheBodyLosesLineBreaksWrittenOutAsTextAndRealOnesAndKeepsEverythingElse) {
    const struct {
        const char* name;
        QString body;
        QString shown;
    } cases[] = {
        {"a written-out line break", QStringLiteral("第一段\\r\\n第二段"), QStringLiteral("第一段第二段")},
        {"several, at the ends too", QStringLiteral("\\r\\na\\r\\n\\r\\nb\\r\\n"), QStringLiteral("ab")},
        {"real line breaks go", QStringLiteral("a\r\nb\nc\rd\n\re"), QStringLiteral("abcde")},
        // In that order: four characters that come together only once a real break has gone stay.
        {"written out after the real ones go", QStringLiteral("a\\r\r\n\\nb"), QStringLiteral("a\\r\\nb")},
        {"only the whole four characters", QStringLiteral("C:\\rest\\new a\\r b\\n"),
         QStringLiteral("C:\\rest\\new a\\r b\\n")},
        {"quotes and apostrophes stay", QStringLiteral("他说\"好\"'s"), QStringLiteral("他说\"好\"'s")},
        {"empty", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // cleanBody only removes breaks; quotes, apostrophes and partial sequences such as "\rest"
        // come back unchanged.
        EXPECT_EQ(ArticleTemplate::cleanBody(c.body), c.shown);
    }
}

// Loads are allowed for the template's own file and for http or https addresses that were not
// clicked or submitted. A clicked web link is refused but handed to the browser. Forms, tel, other
// local files, the image-tap scheme, javascript and data addresses are refused and opened nowhere.
TEST_F(ArticleTemplateTest, FollowedWebLinksOpenInTheBrowserAndOnlyWebAddressesAndTheTemplateLoad) {
    // The template is loaded from a local file, so file addresses cannot be refused as a whole;
    // the "another local file" case shows that only this one is let through.
    const QUrl base = ArticleTemplate::baseURL();
    ASSERT_TRUE(base.isLocalFile());
    const struct {
        const char* name;
        QUrl url;
        Type type;
        bool loads;
        // An empty value means nothing should reach the browser.
        QString opened;  // what goes to the browser
    } cases[] = {
        {"the template", base, Type::Other, true, {}},
        {"a web page the app loads", QUrl("http://travel.lanqu.example/news/1.html"), Type::Other, true, {}},
        {"a secure page", QUrl("https://travel.lanqu.example/"), Type::Reload, true, {}},
        {"a link followed", QUrl("http://travel.lanqu.example/a?b=1"), Type::LinkClicked, false,
         QStringLiteral("http://travel.lanqu.example/a?b=1")},
        {"a secure link followed", QUrl("https://travel.lanqu.example/"), Type::LinkClicked, false,
         QStringLiteral("https://travel.lanqu.example/")},
        {"a telephone link", QUrl("tel:12301"), Type::LinkClicked, false, {}},
        {"a local file link", QUrl::fromLocalFile(QDir(pf::bundle::resourcePath()).filePath("Info.plist")),
         Type::LinkClicked, false, {}},
        {"a form", QUrl("http://travel.lanqu.example/form"), Type::FormSubmitted, false, {}},
        {"another local file", QUrl::fromLocalFile(QDir(pf::bundle::resourcePath()).filePath("Info.plist")),
         Type::Other, false, {}},
        {"the image-tap address", QUrl(QStringLiteral("lanquguide://openImage:/http://a/b.jpg")), Type::Other, false, {}},
        {"script addresses", QUrl(QStringLiteral("javascript:alert(1)")), Type::Other, false, {}},
        {"data addresses", QUrl(QStringLiteral("data:text/html,hi")), Type::Other, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first means opened() holds only the calls made for this case.
        pf::urls::clearOpened();
        EXPECT_EQ(ArticleTemplate::shouldStartLoad(c.url, c.type), c.loads);
        EXPECT_EQ(pf::urls::opened(), c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
    }
}

// The page test relies on these parts: the three functions the app calls, and the videoimg element
// whose onclick it checks.
TEST_F(ArticleTemplateTest, TheTemplateDefinesTheThreeFunctionsAndTheImageElement) {
    const QString page = ArticleTemplate::templateHTML();
    for (const char* part : {"function showContent(", "function showTitle(", "function showTime(", "id=\"videoimg\"",
                             "charset=\"utf-8\""}) {
        SCOPED_TRACE(part);
        EXPECT_TRUE(page.contains(QString::fromLatin1(part)));
    }
}

}  // namespace
