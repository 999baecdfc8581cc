/*
 * Collects form validators, a "#RRGGBB" parser and the crash path. setExceptionHandler installs
 * terminateHandler, which builds a report with crashReport, saves it with saveAsText, opens a
 * prefilled support mail with sendEmail and then aborts. validateCheck selects a validator by a
 * small integer type.
 */
#include "src/config/CommonTools.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/FileWriter.h"
#include "platform/foundation/UrlOpener.h"
#include "src/config/SysConfig.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include <exception>
#include <typeinfo>

namespace {

bool matchesWhole(const QString& text, const QString& pattern) {
    // anchoredPattern makes the whole text match, unlike containsMatch, whose patterns carry their
    // own ^ and $.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    return re.match(text).hasMatch();
}

bool containsMatch(const QString& text, const QString& pattern) {
    return QRegularExpression(pattern).match(text).hasMatch();
}

// Two-digit province-level codes of the national administrative division table.
bool isProvinceCode(int code) {
    static const int codes[] = {11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33, 34, 35, 36, 37, 41, 42, 43,
                                44, 45, 46, 50, 51, 52, 53, 54, 61, 62, 63, 64, 65, 71, 81, 82, 91};
    for (int c : codes) {
        if (c == code) return true;
    }
    return false;
}

void terminateHandler() {
    QString name = QStringLiteral("std::terminate");
    QString reason;
    // With no exception in flight, as when terminate is called directly, the name stays
    // "std::terminate" and the reason stays empty.
    if (auto ex = std::current_exception()) {
        try {
            std::rethrow_exception(ex);
        } catch (const std::exception& e) {
            name = QString::fromUtf8(typeid(e).name());
            reason = QString::fromUtf8(e.what());
        } catch (...) {
            reason = QStringLiteral("unknown exception");
        }
    }
    // No call stack is gathered, so the report's stack section is empty.
    const QString report = CommonTools::crashReport(name, reason, {});
    CommonTools::saveAsText(report);
    CommonTools::sendEmail(report);
    // The process ends after the report is written and the mail requested; a terminate handler
    // must not return.
    std::abort();
}

}  // namespace

QString CommonTools::crashReport(const QString& name, const QString& reason, const QStringList& callStack) {
    // The multi-argument arg substitutes in one pass, so a "%1" inside the name or reason stays
    // literal.
    return QStringLiteral("=============异常崩溃报告=============\nname:\n%1\nreason:\n%2\ncallStackSymbols:\n%3")
        .arg(name, reason, callStack.join(QLatin1Char('\n')));
}

void UncaughtExceptionHandler() { terminateHandler(); }

void CommonTools::setExceptionHandler() { std::set_terminate(terminateHandler); }

// Answers whatever handler is installed now, which is terminateHandler only after
// setExceptionHandler.
CommonTools::ExceptionHandler CommonTools::getExceptionHandler() { return std::get_terminate(); }

void CommonTools::saveAsText(const QString& text) {
    // The write's result is discarded, so a failed save still lets the mail go out.
    static_cast<void>(pf::files::writeWhole(QDir(pf::home::documents()).filePath(QStringLiteral("Exception.txt")), text.toUtf8()));
}

void CommonTools::sendEmail(const QString& text) {
    const QString address = SysConfig::getValue(QStringLiteral("Support Email")).toString();
    const QString subject = QStringLiteral("嗯,遇到麻烦了...%1")
                                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const QString body =
        QStringLiteral("%1%2发生未捕捉异常错误,希望发送bug至技术支持邮箱,我们会尽快修复该bug,感谢您的配合!<br><br><br>错误详情:%3")
            .arg(SysConfig::getValue(QStringLiteral("CFBundleDisplayName")).toString(),
                 SysConfig::getValue(QStringLiteral("CFBundleVersion")).toString(), text);
    // Subject and body are percent-encoded to stand in the mailto query; the address is inserted
    // as read from configuration.
    const QString url = QStringLiteral("mailto:%1?subject=%2&body=%3")
                            .arg(address, QString::fromLatin1(QUrl::toPercentEncoding(subject)),
                                 QString::fromLatin1(QUrl::toPercentEncoding(body)));
    pf::urls::openURL(url);
}

bool CommonTools::validateCheck(const QString& text, int type) {
    switch (type) {
    case 1:
        return containsMatch(text, QStringLiteral("^([a-zA-Z0-9]+[_|\\_|\\.]?)*[a-zA-Z0-9]+@([a-zA-Z0-9]+[_|\\_|\\.]?)*"
                                                  "[a-zA-Z0-9]+\\.[a-zA-Z]{2,3}$"));
    // Type 2 accepts digits only, first not zero, at least five: "10001" passes, while "01234" and
    // "1234" fail.
    case 2: return containsMatch(text, QStringLiteral("^[1-9][0-9]{4,}$"));
    case 3: return isMobileNumber(text);
    case 4: return isChinese(text);
    case 5: return isIDCard(text);
    default: return false;
    }
}

bool CommonTools::isMobileNumber(const QString& text) {
    static const char* patterns[] = {
        "^1(3[0-9]|5[0-35-9]|8[0235-9])\\d{8}$",
        "^1(34[0-8]|(3[5-9]|5[017-9]|8[2378])\\d)\\d{7}$",
        "^1(3[0-2]|5[256]|8[56])\\d{8}$",
        "^1((33|53|8[09])[0-9]|349)\\d{7}$",
    };
    for (const char* p : patterns) {
        if (matchesWhole(text, QString::fromLatin1(p))) return true;
    }
    return false;
}

bool CommonTools::isDianxinNumber(const QString& text) {
    return matchesWhole(text, QStringLiteral("^1((33|53|8[09])[0-9]|349)\\d{7}$"));
}

bool CommonTools::isChinese(const QString& text) {
    // Each code point must take exactly three UTF-8 bytes: "中" passes, while "a" (one byte) or an
    // emoji (four) fails; an empty text passes.
    for (const uint cp : text.toUcs4()) {
        if (QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1).toUtf8().size() != 3) return false;
    }
    return true;
}

bool CommonTools::isIDCard(const QString& text) {
    if (!containsMatch(text, QStringLiteral("^(^\\d{15}$|^\\d{18}$|^\\d{17}(\\d|X|x))$"))) return false;
    if (!isProvinceCode(text.left(2).toInt())) return false;
    if (text.size() == 15) {
        // The older 15-digit number: a two-digit year in the 1900s and no check character.
        return QDate::fromString(QStringLiteral("19") + text.mid(6, 6), QStringLiteral("yyyyMMdd")).isValid();
    }
    // Digits 7 to 14 must form a real date: "19800230" fails because February has no 30th.
    if (!QDate::fromString(text.mid(6, 8), QStringLiteral("yyyyMMdd")).isValid()) return false;
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char checks[] = {'1', '0', 'x', '9', '8', '7', '6', '5', '4', '3', '2'};
    int sum = 0;
    for (int i = 0; i < 17; ++i) sum += text.at(i).digitValue() * weights[i];
    // The weighted sum of the first 17 digits modulo 11 picks the expected last character;
    // remainder 2 picks 'x', and lowering the last character lets "X" match too.
    return QChar(QLatin1Char(checks[sum % 11])) == text.at(17).toLower();
}

std::optional<pf::Color> CommonTools::getRGBColor(const QString& text) {
    // Any other length answers nothing; a pair that is not hex counts as 0.
    if (text.size() != 7) return std::nullopt;
    bool okR = false, okG = false, okB = false;
    const int r = text.mid(1, 2).toInt(&okR, 16);
    const int g = text.mid(3, 2).toInt(&okG, 16);
    const int b = text.mid(5, 2).toInt(&okB, 16);
    // For example, "#FF8000" gives 255/255 = 1.0, 128/255 ≈ 0.502 and 0, fully opaque.
    return pf::Color{(okR ? r : 0) / 255.0, (okG ? g : 0) / 255.0, (okB ? b : 0) / 255.0, 1.0};
}
