#pragma once
// What the attraction and hotel details share: server HTML in web views that are sized to their
// content, whose links open in the browser and never inside the view; the addresses that the
// booking and call buttons may open; what a detail does when a request it waits on fails; the
// pieces and colours of their layouts; the favourite button on the picture strip, the photo
// browser on a tapped picture and the map point of the record. Everything on the main run loop.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"
#include "platform/location/Location.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/WebView.h"
#include "platform/foundation/Weak.h"
#include "src/net/RequestFailure.h"
#include "src/store/BaseDomain.h"
#include "src/widgets/RequestWait.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace pf {
class ActivityIndicatorView;
class Button;
class Label;
class ScrollView;
class View;
class ViewController;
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

    // The detail of a record as the screens take it: the record (none when the answer holds
    // none), its "tags" and "strokeLines" (nothing when empty) and the pictures stored under its
    // title.
    struct Detail {
        std::shared_ptr<BaseDomain> record;
        pf::Value tags;
        pf::Value strokeLines;
        std::vector<std::shared_ptr<BaseDomain>> pictures;
    };
    // Asks for the record of `id` of the kind `type` (a new set: the stored pictures are deleted
    // first) and hands its detail to `done` on the main run loop; when nothing usable came (no
    // network, a failed post, an answer that is no item) `failed` runs in its place.
    static void requestDetail(const QString& id, int type, std::function<void(const Detail&)> done,
                              RequestFailed failed);
    // What a detail screen does when a request it waits on fails: its wait `wait` ends (the
    // spinner stops and hides), and the screen says so. The screen is held weakly.
    template <class Screen>
    static RequestFailed failureOf(Screen* screen, requestwait::Wait Screen::*wait) {
        return pf::deliveryTo(screen, [wait](Screen& self, const pf::HttpError&) {
            (self.*wait).end();
            requestwait::showFailure(self);
        });
    }
    // Takes an attraction's detail into the screen's fields: the record always; with a record, the
    // tags and tour lines when given (else they stay) and the pictures. Answers whether a record came.
    static bool keepDetail(const Detail& detail, std::shared_ptr<BaseDomain>& record, pf::Value& tags,
                           pf::Value& strokeLines, std::vector<std::shared_ptr<BaseDomain>>& pictures);

    // The "tagName" of each tag that has one, joined by "/".
    static QString joinedTagNames(const pf::Value& tags);
    // The value's text, or "" when it is missing or the null object.
    static QString textOrEmpty(const pf::Value& value);
    // Whether the text counts as given (not empty and not a single blank).
    static bool textNotEmpty(const QString& text);

    // The photo browser, presented over the screen, on the pictures' "imgPath" addresses from the
    // one at `index`; nothing when there are no pictures.
    static void showPhotos(pf::ViewController& screen, const std::vector<std::shared_ptr<BaseDomain>>& pictures,
                           unsigned index);
    // The map point of the record (its "title" at its "lat" and "lng"), pushed onto the screen's
    // stack; nothing without a record or a stack.
    static void showOnMap(pf::ViewController& screen, const std::shared_ptr<BaseDomain>& record);
    // What a detail screen does when it loads: no automatic insets (its page lies below the bar
    // itself) and the tab bar hidden (0.8 seconds); answers the last stored location.
    static pf::LocationCoordinate2D startScreen(pf::ViewController& screen);
    // The last stored location, each coordinate read as a single-precision number.
    static pf::LocationCoordinate2D lastLocation();
    // The nearby map around the record, pushed onto the screen's stack; nothing without a record
    // or a stack.
    static void showNearby(pf::ViewController& screen, const std::shared_ptr<BaseDomain>& record,
                           const std::vector<std::shared_ptr<BaseDomain>>& pictures);
    // The favourite button at the right of the picture strip, added to it: unselected
    // "hotspot_btn_favor", selected "hotspot_btn_favorselect". The screen adds its action.
    static std::shared_ptr<pf::Button> addFavouriteButton(pf::View& strip);

    // Colours of the detail pages: the accent green, the grey of captions and notes, the page.
    static inline const pf::Color kGreen = pf::Color::rgb(89, 167, 58);
    static inline const pf::Color kGrey = pf::Color::rgb(102, 102, 102);
    static inline const pf::Color kPageBackground = pf::Color::rgb(244, 244, 240);

    // Pieces of the detail pages' layouts.
    // What every detail layout starts with: the root in the page's colour; the page, a scroll view
    // below the navigation bar; the busy indicator in the middle of the page (it hides when
    // stopped; the screen's wait turns it); and the picture strip's section, 320 × 177, that goes first on the page.
    struct Skeleton {
        std::shared_ptr<pf::View> root;
        std::shared_ptr<pf::ScrollView> page;
        std::shared_ptr<pf::ActivityIndicatorView> spinner;
        std::shared_ptr<pf::View> strip;
    };
    static Skeleton makeSkeleton();
    static constexpr double kStripHeight = 177;
    // A label of the system font (bold when asked) on a clear background.
    static std::shared_ptr<pf::Label> makeLabel(const pf::Rect& frame, double size, const pf::Color& color,
                                                bool bold = false);
    // A row of facts, 320 wide: the grey caption on the left and a thin line along the bottom.
    static std::shared_ptr<pf::View> makeFactRow(double height, const QString& caption);
    // A section of the page: white, below an 8-point gap of the page's colour, with its title.
    static std::shared_ptr<pf::View> makeSection(double height, const QString& title,
                                                 std::shared_ptr<pf::Label>* titleLabel);
    // A section's short text (three lines, 300 wide) at `top`, "查看更多" below it, and the page that
    // takes their place once shown (hidden until then), added to the section in that order.
    struct PageInPlace {
        std::shared_ptr<pf::Label> label;
        std::shared_ptr<pf::Button> seeMore;
        std::shared_ptr<pf::WebView> page;
    };
    static PageInPlace addPageInPlace(pf::View& section, double top);
    // A sized page in place of its short label and "查看更多": both hidden, the page shown, white,
    // with the screen as its delegate and no scrolling of its own.
    static void showPageInPlace(pf::Label* label, pf::Button* seeMore, pf::WebView* page, pf::WebViewDelegate* screen);
    // A fact row's note below its value: the text on as many lines as it takes, and the row as high
    // as the note needs (never lower than `rowHeight`), so the rows below it move down.
    static void showNote(pf::Label& note, pf::View& row, const QString& text, double rowHeight);
};
