/*
 * Exercises SysConfig's reading of an Info.plist in the test home, its rewriting of addresses onto
 * a server origin, its path, text and encoding helpers, AppCache's stored location, the NotNull
 * helpers and CommonTools' validators, colours and crash report. ConfigTest points the bundle at
 * its own plist and resets SysConfig before and after each test, so every test starts with nothing
 * loaded. TearDown also clears the origin first, so a moved origin cannot reach the next test.
 */
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "src/config/AppCache.h"
#include "src/config/CommonTools.h"
#include "src/config/NSObject+NotNull.h"
#include "src/config/NSString+md5.h"
#include "src/config/SysConfig.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QFile>

class ConfigTest : public lqtest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        plistPath = QDir(pf::home::path()).filePath("Info.plist");
        pf::bundle::setInfoPlistPath(plistPath);
        // Drops any values loaded by an earlier test, so the first getValue reads this test's
        // file.
        SysConfig::reset();
    }
    void TearDown() override {
        pf::bundle::setInfoPlistPath(QString());
        SysConfig::setServerOrigin(QString());
        SysConfig::reset();
        Fixture::TearDown();
    }
    void writeConfig(const pf::Dictionary& d) { ASSERT_TRUE(pf::plist::writeFile(pf::Value(d), plistPath)); }
    QString plistPath;
};

TEST_F(ConfigTest, ReadsOnceAndRetriesWhileUnreadable) {
    // A missing file leaves nothing kept, which is why the file written next is still read on the
    // following call.
    EXPECT_TRUE(SysConfig::getValue("WebAPI").isNothing());  // no file yet: nothing kept
    writeConfig({{"WebAPI", "http://127.0.0.1:1/kavrent/"}, {"Data File", "db.sqlite"}});
    EXPECT_EQ(SysConfig::getAPI(), "http://127.0.0.1:1/kavrent/");
    // Loaded once: a later change of the file is not seen.
    writeConfig({{"WebAPI", "http://other/"}});
    // The values from the first successful read stay, so the rewritten file is ignored.
    EXPECT_EQ(SysConfig::getAPI(), "http://127.0.0.1:1/kavrent/");
    // A bare "Data File" name is resolved under Library/Caches/Documents.
    EXPECT_TRUE(SysConfig::getDataFile().endsWith("Library/Caches/Documents/db.sqlite"));
}

// The devserver's address is written once in the configuration ("Server Origin"); a run on
// another port moves every address on it, whatever follows the port, and nothing else.
TEST_F(ConfigTest, AServerOriginMovesEveryAddressOnTheConfiguredOriginAndNothingElse) {
    // Only values that start with the configured origin followed by an end, '/' or '?' move.
    // "Longer Port" begins with the same characters, but its next character is '1', so it stays.
    // "Inside" holds the origin, but not at its start, so it stays too, as do the host and the
    // number.
    writeConfig({{"Server Origin", "http://127.0.0.1:8790"},
                 {"WebAPI", "http://127.0.0.1:8790/api/"},
                 {"Admin Server", "http://127.0.0.1:8790"},
                 {"Query", "http://127.0.0.1:8790?page=1"},
                 {"Longer Port", "http://127.0.0.1:87901/api/"},
                 {"Inside", "http://lanqu.example/go?to=http://127.0.0.1:8790/"},
                 {"Reachability Host", "127.0.0.1"},
                 {"Port", 8790}});
    struct Case {
        const char* key;
        pf::Value moved;  // with --server http://127.0.0.1:4321/
    };
    const Case cases[] = {
        {"Server Origin", pf::Value("http://127.0.0.1:4321")},
        {"WebAPI", pf::Value("http://127.0.0.1:4321/api/")},
        {"Admin Server", pf::Value("http://127.0.0.1:4321")},
        {"Query", pf::Value("http://127.0.0.1:4321?page=1")},
        {"Longer Port", pf::Value("http://127.0.0.1:87901/api/")},
        {"Inside", pf::Value("http://lanqu.example/go?to=http://127.0.0.1:8790/")},
        {"Reachability Host", pf::Value("127.0.0.1")},
        {"Port", pf::Value(8790)},
    };
    // Taken before an origin is set, so clearing the origin later can be shown to bring back the
    // written value.
    const pf::Value asWritten = SysConfig::getValue("WebAPI");
    SysConfig::setServerOrigin("http://127.0.0.1:4321/");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(SysConfig::getValue(c.key), c.moved);
    }
    EXPECT_EQ(SysConfig::getAPI(), "http://127.0.0.1:4321/api/");
    // An empty origin turns the rewrite off again.
    SysConfig::setServerOrigin(QString());
    EXPECT_EQ(SysConfig::getValue("WebAPI"), asWritten);
    EXPECT_EQ(SysConfig::getValue("Admin Server"), pf::Value("http://127.0.0.1:8790"));

    // A configuration that names no origin keeps its addresses.
    writeConfig({{"WebAPI", "http://127.0.0.1:8790/api/"}});
    // Without a "Server Origin" key there is nothing to match, so WebAPI keeps port 8790.
    SysConfig::setServerOrigin("http://127.0.0.1:4321");
    EXPECT_EQ(SysConfig::getAPI(), "http://127.0.0.1:8790/api/");
}

TEST_F(ConfigTest, AServerOriginIsASchemeAndAHostWithNothingAfterThem) {
    // Only http or https with a host, an optional port and at most a trailing slash passes. A
    // path, a query, user info, another scheme, a missing scheme or host, or empty text is
    // refused.
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:8790", true},   {"http://127.0.0.1:8790/", true}, {"https://lanqu.example", true},
        {"http://127.0.0.1:8790/api/", false}, {"http://127.0.0.1:8790?x=1", false}, {"ftp://127.0.0.1:21", false},
        {"127.0.0.1:8790", false},         {"http://", false},               {"", false},
        {"http://user@127.0.0.1:8790", false},
    };
    for (const auto& [origin, ok] : cases) EXPECT_EQ(SysConfig::isServerOrigin(origin), ok) << origin;
}

TEST_F(ConfigTest, PathHelpers) {
    // The remote path is flattened into one name in the image folder: '/' and '.' become '_' and
    // ".png" is appended, so "upload/pic.jpg" gives "upload_pic_jpg.png".
    EXPECT_EQ(SysConfig::getImagePath(pf::Value("upload/pic.jpg")),
              QDir(SysConfig::getImageForderPath()).filePath("upload_pic_jpg.png"));
    // Empty text, a missing value and a null all give an empty path rather than the folder itself.
    EXPECT_TRUE(SysConfig::getImagePath(pf::Value("")).isEmpty());
    EXPECT_TRUE(SysConfig::getImagePath(pf::Value()).isEmpty());
    EXPECT_TRUE(SysConfig::getAudioFilePath(pf::Value::null()).isEmpty());
    // Audio keeps only the last segment of the URL, "guide.mp3", in the audio folder.
    EXPECT_EQ(SysConfig::getAudioFilePath(pf::Value("http://h/a/b/guide.mp3")),
              QDir(SysConfig::getAudioFolderPath()).filePath("guide.mp3"));
    // Zip files likewise keep their last segment, under a "zip" folder of Documents.
    EXPECT_TRUE(SysConfig::getZipFilePath(pf::Value("x/y.zip")).endsWith("Library/Caches/Documents/zip/y.zip"));
    EXPECT_EQ(SysConfig::getSandboxStoragePath(), pf::home::documents());
}

TEST_F(ConfigTest, ChineseNumerals) {
    // Only 1 to 6 have their own numeral; 0, 7 and -1 all fall back to 一.
    const std::pair<int, const char*> cases[] = {{1, "一"}, {2, "二"}, {3, "三"}, {4, "四"}, {5, "五"},
                                                 {6, "六"}, {0, "一"}, {7, "一"}, {-1, "一"}};
    for (auto [n, want] : cases) EXPECT_EQ(SysConfig::getWordsByNumer(n), QString::fromUtf8(want)) << n;
}

TEST_F(ConfigTest, EmailAndEscaping) {
    // The domain must contain a dot, and text before the address separated by a blank is refused.
    EXPECT_TRUE(SysConfig::isValidateEmail("a.b@lanqu.cn"));
    EXPECT_FALSE(SysConfig::isValidateEmail("a.b@lanqu"));
    EXPECT_FALSE(SysConfig::isValidateEmail("x a.b@lanqu.cn"));
    // Space and the ideograph are percent-encoded, the ideograph as its three UTF-8 bytes, while
    // '?', '=' and '&' are left as they are.
    EXPECT_EQ(SysConfig::getNSUTF8StringEncoding(QString::fromUtf8("a b?c=岚&d")), "a%20b?c=%E5%B2%9A&d");
}

TEST_F(ConfigTest, ClearHtmlPutsBreaksOnlyWhereTagsWere) {
    // Each tag and each &nbsp; becomes one newline, so "<p>ab</p>c&nbsp;d<br/>e" gives
    // "\nab\nc\nd\ne".
    EXPECT_EQ(SysConfig::clearHTML("<p>ab</p>c&nbsp;d<br/>e"), "\nab\nc\nd\ne");
    // A double hyphen also becomes a newline.
    EXPECT_EQ(SysConfig::clearHTML("a--b"), "a\nb");
}

TEST_F(ConfigTest, TextHeightIsMeasuredInTheLabelsSystemFontWithin300Points) {
    struct Case {
        QString text;
        double size;
        int lines;  // lines of the system font that the text takes
    };
    const QString longText = QString(50, QChar(0x5C9A));  // 50 ideographs of 15 points: 750 points
    // At 15 points, 300 points hold 20 ideographs per line, so the 50 take 20+20+10, that is 3
    // lines; empty text takes none.
    const std::vector<Case> cases = {
        {"岚渠", 15, 1},
        {"Lanqu", 12, 1},
        {"岚渠\n古镇", 15, 2},
        {"岚渠\n古镇\n温泉", 20, 3},
        {longText, 15, 3},
        {"", 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.size));
        const pf::Font font = pf::Font::systemFont(c.size);
        const double height = SysConfig::getCurrentTextSize(c.text, c.size);
        // The height is always a whole number of the font's line heights, with no padding.
        EXPECT_DOUBLE_EQ(height, font.lineHeight() * c.lines);
        // The same height that a label of that font gives the text in 300 points.
        pf::Label label;
        label.setFont(font);
        label.setNumberOfLines(0);
        label.setText(c.text);
        // The label reports whole points, so the measured height is rounded up before comparing.
        EXPECT_EQ(std::ceil(height), label.sizeThatFits({300, 0}).height);
    }
}

TEST_F(ConfigTest, LastLocationSurvivesRestart) {
    AppCache::setCurrentLocationLat(30.25);
    AppCache::setCurrentLocationLng(120.5);
    EXPECT_DOUBLE_EQ(AppCache::getCurrentLocationLat().toDouble(), 30.25);
    // Rereads the defaults from disk, so the values that follow must have been persisted and not
    // merely kept in memory.
    pf::UserDefaults::standard().reload();
    EXPECT_DOUBLE_EQ(AppCache::getCurrentLocationLat().toDouble(), 30.25);
    EXPECT_DOUBLE_EQ(AppCache::getCurrentLocationLng().toDouble(), 120.5);
    // "memberID" is its own entry, not the member area's "memberId".
    AppCache::setMemberID(7);
    // Setting the member ID leaves the "memberId" key absent.
    EXPECT_TRUE(pf::UserDefaults::standard().objectForKey("memberId").isNothing());
    EXPECT_EQ(AppCache::getMmeberID().toInt(), 7);
}

TEST(NotNull, Table) {
    pf::Value oneElement;
    oneElement.append(1);
    struct Case {
        pf::Value v;
        bool notNull, notEmpty;
        const char* what;
    };
    // isNotNull is false only for a missing value and a null. isNotEmpty is also false for empty
    // text, a single blank and empty containers, yet two blanks and the number 0 count as not
    // empty.
    const Case cases[] = {
        {pf::Value(), false, false, "missing"},
        {pf::Value::null(), false, false, "null object"},
        {pf::Value(""), true, false, "empty text"},
        {pf::Value(" "), true, false, "one blank"},
        {pf::Value("  "), true, true, "two blanks"},
        {pf::Value(pf::Array{}), true, false, "empty array"},
        {pf::Value(pf::Dictionary{}), true, false, "empty dictionary"},
        {pf::Value(0), true, true, "number 0"},
        {oneElement, true, true, "one-element array"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isNotNull(c.v), c.notNull) << c.what;
        EXPECT_EQ(isNotEmpty(c.v), c.notEmpty) << c.what;
    }
}

TEST(CommonTools, Validators) {
    // A number starting 12 is refused. The Dianxin check accepts the 189 prefix but refuses 138,
    // which the mobile check accepts.
    EXPECT_TRUE(CommonTools::isMobileNumber("13812345678"));
    EXPECT_FALSE(CommonTools::isMobileNumber("12812345678"));
    EXPECT_TRUE(CommonTools::isDianxinNumber("18912345678"));
    EXPECT_FALSE(CommonTools::isDianxinNumber("13812345678"));
    EXPECT_TRUE(CommonTools::isChinese(QString::fromUtf8("岚渠")));
    // Empty text passes, while a character needing four UTF-8 bytes makes the whole text fail.
    EXPECT_TRUE(CommonTools::isChinese(""));
    EXPECT_FALSE(CommonTools::isChinese("ab"));
    EXPECT_FALSE(CommonTools::isChinese(QString::fromUtf8("岚\U00020000")));  // four bytes in UTF-8
    // The second argument picks the rule: with 2, digits pass unless they begin with 0; with 1, an
    // address passes; with 9, "x" is refused.
    EXPECT_TRUE(CommonTools::validateCheck("12345", 2));
    EXPECT_FALSE(CommonTools::validateCheck("01234", 2));
    EXPECT_TRUE(CommonTools::validateCheck("ab.c@mail.com", 1));
    EXPECT_FALSE(CommonTools::validateCheck("x", 9));
}

TEST(CommonTools, IdentityNumbers) {
    const std::pair<const char*, bool> cases[] = {
        {"11010519491231002X", true},   // valid check character (upper-case X accepted)
        {"11010519491231002x", true},
        {"110105194912310021", false},  // wrong check character
        {"990105194912310021", false},  // no such province
        {"110105194913310021", false},  // no 13th month
        {"110105491231002", true},      // older 15-digit number, 1949-12-31
        {"110105491331002", false},     // 15 digits with a bad date: no read past its end
        {"11010549123100", false},
        {"", false},
    };
    for (auto [id, want] : cases) EXPECT_EQ(CommonTools::isIDCard(id), want) << id;
}

TEST(CommonTools, ColourAndDigest) {
    // The first character is skipped whatever it is, and three hex pairs are read: 59, A7 and 3A
    // give 89, 167 and 58, each divided by 255. With only five digits after '#', no colour is
    // returned.
    auto c = CommonTools::getRGBColor("x59A73A");
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->r, 89 / 255.0, 1e-9);
    EXPECT_NEAR(c->g, 167 / 255.0, 1e-9);
    EXPECT_NEAR(c->b, 58 / 255.0, 1e-9);
    EXPECT_FALSE(CommonTools::getRGBColor("#59A73").has_value());
    EXPECT_EQ(md5HexDigest("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(ConfigTest, CrashReportIsSavedAndMailed) {
    writeConfig({{"Support Email", "help@lanqu.example"}, {"CFBundleVersion", "1.0"}});
    // The report begins with a heading line, then "name:" and "reason:", each followed by its
    // value on its own line.
    const QString report = CommonTools::crashReport("E", "why", {"a", "b"});
    EXPECT_TRUE(report.startsWith(QString::fromUtf8("=============异常崩溃报告=============\nname:\nE\nreason:\nwhy")));
    // Written to Exception.txt in Documents and read back unchanged.
    CommonTools::saveAsText(report);
    QFile f(QDir(pf::home::documents()).filePath("Exception.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), report);
    // Opens exactly one mailto URL addressed to the "Support Email" from the plist, with the
    // subject in its query.
    CommonTools::sendEmail(report);
    ASSERT_EQ(pf::urls::opened().size(), 1);
    EXPECT_TRUE(pf::urls::opened().front().startsWith("mailto:help@lanqu.example?subject="));
}
