#pragma once
// The article page: guide articles, news articles and topic texts are shown on the bundle's local
// page "trendsinfo.html", loaded as HTML text with the resource folder as its base address; the
// screens then push the body, the title and the date label into it through its script functions
// "showContent", "showTitle" and "showTime", and hook a tap on its "videoimg" element.
//
// Each call passes its text as one script string literal in JSON string encoding (quotes,
// backslashes, line breaks, "<" and the line separators escaped), so server text of any kind
// arrives in the page exactly as sent and can never end the literal or run as script. The page
// itself shows the body as HTML and the title and date as plain text.
//
// No script of the server's runs in the page: the template is loaded with a script policy that
// allows only its own inline scripts (by their hashes), so handlers in the body ("onerror",
// "onload"), "javascript:" links and scripts in frames run nothing; the app's calls still run.
//
// Links that a reader follows in an article open in the browser (http and https only) and the page
// stays; the page navigates nowhere but to web addresses; of the local files it loads only the
// template. Main run loop only.

#include "platform/foundation/Value.h"
#include "platform/ui/WebView.h"

#include <QString>
#include <QUrl>

class ArticleTemplate {
public:
    static constexpr const char* fileName = "trendsinfo.html";
    // The address a tap on the "videoimg" element goes to: this, then the element's "src".
    static constexpr const char* imageTapPrefix = "lanquguide://openImage:/";

    // The template's text (UTF-8) from the bundle's resource folder; "" when it cannot be read.
    static QString templateHTML();
    // The file address of the bundle's resource folder (ending in "/").
    static QUrl baseURL();
    // Loads the template, with its script policy, into the web view.
    static void loadTemplate(pf::WebView& view);
    // The page's HTML: `html` with a Content-Security-Policy element at the start of its head
    // whose "script-src" allows each inline script of `html` by its SHA-256 hash and nothing else
    // ('none' when it has none).
    [[nodiscard]] static QString withScriptPolicy(const QString& html);

    // The text as a script string literal (with its double quotes).
    [[nodiscard]] static QString scriptLiteral(const QString& text);
    // "NAME(LITERAL)".
    [[nodiscard]] static QString call(const QString& function, const QString& argument);
    // "时间:  " and the date text.
    [[nodiscard]] static QString dateLabel(const QString& date);
    // The statement that hooks a tap on "videoimg".
    [[nodiscard]] static QString imageHookScript();

    // The body as the page gets it: every backslash-r-backslash-n written out as four characters
    // (a line break that the server escaped twice) is removed, then every CR LF, CR and LF (the
    // body is HTML: its paragraphs are its tags, and a line end between two Chinese characters
    // would show as a space).
    [[nodiscard]] static QString cleanBody(const QString& body);

    // Runs "showContent" with the cleaned body, "showTitle" with the title and "showTime" with the
    // date label (each value read as text; nothing is the empty text), then the image hook.
    static void fill(pf::WebView& view, const pf::Value& body, const pf::Value& title, const pf::Value& date);

    // Whether the article web view may go to `url`: the template itself, web addresses the app or
    // the page loads; a link the reader follows opens in the browser when it is a web address and
    // never loads in place; anything else (other schemes, other local files) is refused.
    static bool shouldStartLoad(const QUrl& url, pf::WebViewNavigationType type);
    // Whether a server-given address may be loaded as the page: http and https only.
    static bool isWebAddress(const QUrl& url);
};
