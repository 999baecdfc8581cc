/*
 * Reads the app's Info.plist once into a cached dictionary, rewriting each text value that lies on
 * its "Server Origin" to an origin set at run time; setServerOrigin drops the cache so the next
 * getValue reloads. Around it sit path builders under Caches/Documents and the bundle, and small
 * text, date and size helpers.
 */
#include "src/config/SysConfig.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Font.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>

#include <optional>

namespace {

// Empty until the first successful getValue; reset empties it again.
std::optional<pf::Dictionary>& loaded() {
    static std::optional<pf::Dictionary> config;
    return config;
}

QString& serverOrigin() {
    static QString origin;
    return origin;
}

// `text` is an address on `origin`: it starts with it, followed by a path, a query or nothing
// (so "http://127.0.0.1:8790" is not the start of "http://127.0.0.1:87901/").
bool onOrigin(const QString& text, const QString& origin) {
    if (!text.startsWith(origin)) return false;
    // A text equal to the whole origin counts too, such as the "Server Origin" value itself.
    if (text.size() == origin.size()) return true;
    const QChar next = text.at(origin.size());
    return next == QLatin1Char('/') || next == QLatin1Char('?') || next == QLatin1Char('#');
}

// The configuration with its addresses on its "Server Origin" moved to the server origin set.
pf::Dictionary pointedAtServer(pf::Dictionary config) {
    const QString written = config.value(QStringLiteral("Server Origin")).toString();
    // With no origin set, or none written in the configuration, the file's addresses are kept
    // unchanged.
    if (serverOrigin().isEmpty() || written.isEmpty()) return config;
    for (const QString& key : config.keys()) {
        const pf::Value& value = config.value(key);
        if (value.isString() && onOrigin(value.toString(), written)) {
            config.set(key, serverOrigin() + value.toString().mid(written.size()));
        }
    }
    return config;
}

QString cachesDocuments() { return QDir(pf::home::caches()).filePath(QStringLiteral("Documents")); }

bool missing(const pf::Value& v) { return v.isNothing() || v.isNull(); }
bool missingOrEmpty(const pf::Value& v) { return missing(v) || v.toString().isEmpty(); }

QString lastPathComponent(const QString& path) {
    // A trailing slash is ignored except on "/" itself: "a/b/" gives "b", "x.mp3" gives "x.mp3",
    // and "/" gives "".
    const QString trimmed = path.endsWith(QLatin1Char('/')) && path.size() > 1 ? path.chopped(1) : path;
    const int slash = trimmed.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? trimmed : trimmed.mid(slash + 1);
}

}  // namespace

pf::Value SysConfig::getValue(const QString& key) {
    if (!loaded()) {
        auto root = pf::plist::readFile(pf::bundle::infoPlistPath());
        // A missing or non-dictionary file is not cached, so each later call tries the read again
        // and answers nothing.
        if (!root || !root->isDictionary()) return pf::Value();
        loaded() = pointedAtServer(root->toDictionary());
    }
    return loaded()->value(key);
}

void SysConfig::reset() { loaded().reset(); }

void SysConfig::setServerOrigin(const QString& origin) {
    serverOrigin() = origin.endsWith(QLatin1Char('/')) ? origin.chopped(1) : origin;
    reset();
}

bool SysConfig::isServerOrigin(const QString& origin) {
    const QUrl url(origin, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty() && (url.path().isEmpty() || url.path() == QLatin1String("/")) && !url.hasQuery() &&
           !url.hasFragment() && url.userInfo().isEmpty();
}

QString SysConfig::getAPI() { return getValue(QStringLiteral("WebAPI")).toString(); }
QString SysConfig::getWebAPI() { return getValue(QStringLiteral("Web API")).toString(); }
QString SysConfig::getTempAPI() { return getValue(QStringLiteral("Web TempAPI")).toString(); }
QString SysConfig::getImageApi() { return getValue(QStringLiteral("Web IMG")).toString(); }
QString SysConfig::getWebTheAPI() { return getValue(QStringLiteral("WebTheAPI")).toString(); }
QString SysConfig::getCurrentVersion() { return getValue(QStringLiteral("CFBundleVersion")).toString(); }

QString SysConfig::getDataFile() {
    // The configured "Data File" name is joined under Caches/Documents.
    return QDir(cachesDocuments()).filePath(getValue(QStringLiteral("Data File")).toString());
}

QString SysConfig::getAudioFolderPath() { return QDir(cachesDocuments()).filePath(QStringLiteral("audio")); }
QString SysConfig::getImageForderPath() { return QDir(cachesDocuments()).filePath(QStringLiteral("images")); }
QString SysConfig::getZipForderPath() { return QDir(cachesDocuments()).filePath(QStringLiteral("zip")); }

QString SysConfig::getAudioFilePath(const pf::Value& path) {
    // Only missing or null is rejected here; the image and zip builders also reject empty text.
    if (missing(path)) return QString();
    return QDir(getAudioFolderPath()).filePath(lastPathComponent(path.toString()));
}

QString SysConfig::getLocalAudioFilePath(const pf::Value& path) {
    if (missing(path)) return QString();
    return QDir(pf::bundle::resourcePath()).filePath(lastPathComponent(path.toString()));
}

QString SysConfig::getImagePath(const pf::Value& address) {
    if (missingOrEmpty(address)) return QString();
    QString name = address.toString();
    // Slashes and dots become underscores to flatten the address into one name: "img/a.jpg" gives
    // "img_a_jpg.png" in the images folder.
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_'));
    return QDir(getImageForderPath()).filePath(QStringLiteral("%1.png").arg(name));
}

QString SysConfig::getLocalImagePath(const pf::Value& path) {
    if (missingOrEmpty(path)) return QString();
    return QDir(pf::bundle::resourcePath()).filePath(lastPathComponent(path.toString()));
}

QString SysConfig::getZipFilePath(const pf::Value& path) {
    if (missingOrEmpty(path)) return QString();
    return QDir(getZipForderPath()).filePath(lastPathComponent(path.toString()));
}

double SysConfig::getCurrentBatteryLevel() {
    // A desktop stand-in has no battery to read.
    return -1.0;
}

bool SysConfig::isValidateEmail(const QString& text) {
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return re.match(text).hasMatch();
}

QString SysConfig::getNSUTF8StringEncoding(const QString& text) {
    // Escapes what may not stand in an address; reserved characters keep their meaning.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!#$&'()*+,/:;=?@[]~-._"));
}

QString SysConfig::getNowTime() {
    const QString now = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    pf::log(QStringLiteral("now time = %1").arg(now));
    return now;
}

double SysConfig::getCurrentTextSize(const QString& text, double fontSize) {
    // Without a GUI application there are no font metrics to ask, so 0 is answered, as for empty
    // text.
    if (text.isEmpty() || !QGuiApplication::instance()) return 0;
    // The system font that labels use, wrapped at words within 300 points, height unlimited.
    return pf::Font::systemFont(fontSize).boundingSize(text, {300, 0}).height;
}

QString SysConfig::clearHTML(const QString& text) {
    QString s = text;
    // Entities and tags each become a line break and each run of dashes one break: "a<p>b</p>--c"
    // gives "a\nb\n\nc".
    s.replace(QStringLiteral("&nbsp;"), QStringLiteral("\n"));
    s.replace(QStringLiteral("<br/>"), QStringLiteral("\n"));
    // Tags only: the pattern has no empty alternative, so no break lands between characters.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    s.replace(tags, QStringLiteral("\n"));
    static const QRegularExpression dashes(QStringLiteral("-{1,}"));
    s.replace(dashes, QStringLiteral("\n"));
    s.remove(QString::fromUtf8("-\u200D-\u200D-"));
    s.remove(QLatin1Char('-'));
    return s;
}

QString SysConfig::getSandboxStoragePath() { return pf::home::documents(); }

QString SysConfig::getWordsByNumer(int number) {
    // Only 2 to 6 get their own numeral; 1 and every other number, including 0 and 7, answer "一".
    switch (number) {
    case 2: return QStringLiteral("二");
    case 3: return QStringLiteral("三");
    case 4: return QStringLiteral("四");
    case 5: return QStringLiteral("五");
    case 6: return QStringLiteral("六");
    default: return QStringLiteral("一");
    }
}
