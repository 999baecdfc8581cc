#pragma once
// What the attraction and hotel details share: server HTML in web views that are sized to their
// content, whose links open in the browser and never inside the view; the addresses that the
// booking and call buttons may open; and the busy overlay "正在加载..." of a page being measured.
// Everything on the main run loop.

#include "platform/foundation/Value.h"
#include "platform/ui/WebView.h"

#include <QString>
#include <QUrl>

#include <memory>

namespace pf {
class Color;
class Label;
class ProgressHUD;
class View;
struct Rect;
}

class DetailPages {
public:
    // The base address of server HTML: the bundle's folder.
    static QUrl bundleBaseUrl();

    // Loads the HTML text into the view with the bundle folder as its base address, under a
    // policy that lets the page run no scripts of its own: a "javascript:" link is run by the page
    // itself, without asking the view, so only the policy stops it (the app's own scripts, such as
    // the height it reads, still run).
    static void loadHTML(pf::WebView& view, const QString& html);
    // The policy put before the HTML.
    static const QString kNoScriptPolicy;
    // Whether a detail's web view may go to the address: only for the load that `loadHTML` is
    // making. A tapped link to a web address (http, https) opens in the browser instead; any other
    // link ("javascript:", "file:", ...) and every navigation of the page's own does nothing.
    [[nodiscard]] static bool shouldStartLoad(pf::WebView& view, const QUrl& url, pf::WebViewNavigationType type);

    // Opens the address in the browser when it is a web address (http or https with a host);
    // answers whether it did.
    static bool openWebAddress(const QString& address);
    // Calls "tel:" followed by the text when the text is a telephone number (digits with "+",
    // "-", blanks, brackets and the dial characters ",;*#"); answers whether it did.
    static bool callNumber(const QString& number);

    // A new busy overlay "正在加载..." on the view, in place of `hud` (hidden first when shown).
    static void showLoading(std::shared_ptr<pf::ProgressHUD>& hud, pf::View* view);
    // Hides the overlay, if there is one.
    static void hideLoading(std::shared_ptr<pf::ProgressHUD>& hud);

    // The "tagName" of each tag that has one, joined by "/".
    static QString joinedTagNames(const pf::Value& tags);

    // Pieces of the detail pages' layouts.
    // A label of the system font (bold when asked) on a clear background.
    static std::shared_ptr<pf::Label> makeLabel(const pf::Rect& frame, double size, const pf::Color& color,
                                                bool bold = false);
    // A row of facts, 320 wide: the grey caption on the left and a thin line along the bottom.
    static std::shared_ptr<pf::View> makeFactRow(double height, const QString& caption);
    // A section of the page: white, below an 8-point gap of the page's colour, with its title.
    static std::shared_ptr<pf::View> makeSection(double height, const QString& title,
                                                 std::shared_ptr<pf::Label>* titleLabel);
};
