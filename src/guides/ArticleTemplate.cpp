/*
 * Builds and guards the article page. The template is read from the bundle's resource folder and
 * given a Content-Security-Policy that lets only its own inline scripts run. It is then loaded
 * with that folder as its base, so its relative file names resolve there. fill pushes text into
 * the page through script calls whose arguments pass through scriptLiteral, and shouldStartLoad
 * decides each navigation of the web view. All functions are static and share no state but the two
 * compiled regular expressions in withScriptPolicy.
 */
#include "src/guides/ArticleTemplate.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UrlOpener.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

QString ArticleTemplate::templateHTML() {
    QFile file(QDir(pf::bundle::resourcePath()).filePath(QString::fromLatin1(fileName)));
    // A missing or unreadable file gives "", and loadTemplate then loads just the policy element,
    // whose script source is 'none'.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QUrl ArticleTemplate::baseURL() {
    QString folder = QDir(pf::bundle::resourcePath()).absolutePath();
    // The trailing slash makes the folder itself the base, so relative names resolve inside it
    // rather than beside it; shouldStartLoad compares local addresses against this one.
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return QUrl::fromLocalFile(folder);
}

void ArticleTemplate::loadTemplate(pf::WebView& view) {
    view.loadHTMLString(withScriptPolicy(templateHTML()), baseURL());
}

QString ArticleTemplate::withScriptPolicy(const QString& html) {
    static const QRegularExpression inlineScript(QStringLiteral(R"(<script(\s[^>]*)?>([\s\S]*?)</script\s*>)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression head(QStringLiteral(R"(<head(\s[^>]*)?>)"), QRegularExpression::CaseInsensitiveOption);
    QStringList sources;
    for (auto it = inlineScript.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A script whose attribute text contains "src" in any case is skipped and gets no hash.
        if (m.captured(1).contains(QStringLiteral("src"), Qt::CaseInsensitive)) continue;  // not inline
        // The hash is of the text as the page's parser hands it on: line ends as LF.
        QString text = m.captured(2);
        // CR LF is replaced first so it yields one LF, not two: "a\r\nb\rc" becomes "a\nb\nc".
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
        sources << QStringLiteral("'sha256-%1'").arg(QString::fromLatin1(digest.toBase64()));
    }
    // With no inline script the element reads script-src 'none'.
    if (sources.isEmpty()) sources << QStringLiteral("'none'");
    const QString policy = QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"script-src %1\">")
                               .arg(sources.join(QLatin1Char(' ')));
    // Only the first head tag, in any case and with or without attributes, is used. The element
    // goes right after its ">", ahead of the head's scripts. Without a head tag the element is put
    // before the whole text.
    const QRegularExpressionMatch at = head.match(html);
    if (!at.hasMatch()) return policy + html;
    QString out = html;
    out.insert(at.capturedEnd(), policy);
    return out;
}

QString ArticleTemplate::scriptLiteral(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    out += QLatin1Char('"');
    auto escaped = [&out](char16_t c) { out += QStringLiteral("\\u%1").arg(static_cast<int>(c), 4, 16, QLatin1Char('0')); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'"': out += QStringLiteral("\\\""); continue;
        case u'\\': out += QStringLiteral("\\\\"); continue;
        case u'\n': out += QStringLiteral("\\n"); continue;
        case u'\r': out += QStringLiteral("\\r"); continue;
        case u'\t': out += QStringLiteral("\\t"); continue;
        // With "<" and ">" escaped, the literal can never hold a closing script tag; U+2028 and
        // U+2029 are line terminators that some script engines refuse inside a string literal.
        case u'<': case u'>': case u'\'': case u'&': case 0x2028: case 0x2029: escaped(c); continue;
        default: break;
        }
        if (c < 0x20 || c == 0x7f) {
            escaped(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            out += text.at(i);
            out += text.at(++i);
        } else if (QChar::isSurrogate(c)) {
            escaped(c);  // a lone half of a pair stays what it was
        } else {
            out += QChar(c);
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString ArticleTemplate::call(const QString& function, const QString& argument) {
    // The function name goes in unescaped, so it must be a plain script name given by the app, as
    // in fill.
    return function + QLatin1Char('(') + scriptLiteral(argument) + QLatin1Char(')');
}

QString ArticleTemplate::dateLabel(const QString& date) { return QStringLiteral("时间:  ") + date; }

QString ArticleTemplate::imageHookScript() {
    // getElementById finds only the first element with that id. Without one the statement does
    // nothing, and the tap address is the prefix followed by the image's src.
    return QStringLiteral("(function(){var e=document.getElementById('videoimg');"
                          "if(e){e.onclick=function(){document.location=%1+this.src;};}})()")
        .arg(scriptLiteral(QString::fromLatin1(imageTapPrefix)));
}

QString ArticleTemplate::cleanBody(const QString& body) {
    QString text = body;
    // The four written-out characters go first: "a\r\nb", with backslashes as text, gives "ab".
    text.remove(QStringLiteral("\\r\\n"));
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

void ArticleTemplate::fill(pf::WebView& view, const pf::Value& body, const pf::Value& title, const pf::Value& date) {
    // These functions live in the template, so fill belongs after it has loaded
    // (pageDidFinishLoad); the four calls run in this order and their results are dropped.
    view.stringByEvaluatingJavaScriptFromString(call(QStringLiteral("showContent"), cleanBody(body.toString())));
    view.stringByEvaluatingJavaScriptFromString(call(QStringLiteral("showTitle"), title.toString()));
    view.stringByEvaluatingJavaScriptFromString(call(QStringLiteral("showTime"), dateLabel(date.toString())));
    view.stringByEvaluatingJavaScriptFromString(imageHookScript());
}

bool ArticleTemplate::isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool ArticleTemplate::shouldStartLoad(const QUrl& url, pf::WebViewNavigationType type) {
    using Type = pf::WebViewNavigationType;
    // Followed links and form submissions never load in place; only a followed link with a web
    // address goes to the system opener, so forms go nowhere.
    if (type == Type::LinkClicked || type == Type::FormSubmitted || type == Type::FormResubmitted) {
        if (type == Type::LinkClicked && isWebAddress(url)) pf::urls::openURL(url.toString(QUrl::FullyEncoded));
        return false;
    }
    // A local file passes only as the resource folder itself, trailing slash ignored, which is the
    // address the template is loaded under. Any other file is refused, the template file named
    // directly among them.
    if (url.isLocalFile()) return url.adjusted(QUrl::StripTrailingSlash) == baseURL().adjusted(QUrl::StripTrailingSlash);
    const QString scheme = url.scheme().toLower();
    // Any other address loads only as http or https with a host, or with the "about" scheme, such
    // as about:blank.
    return isWebAddress(url) || scheme == QLatin1String("about");
}
