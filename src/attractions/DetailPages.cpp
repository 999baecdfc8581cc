/*
 * Shared helpers of the detail screens: server HTML loaded into web views behind a no-script
 * policy, with their navigations routed by `shouldStartLoad`; web and telephone addresses checked
 * before they open; a record's detail requested and handed to the screen; and the common layout
 * pieces built. `loadHTML` marks the view in `ownLoad` while the load starts, so `shouldStartLoad`
 * can tell the app's own load from anything the page does. `requestDetail` clears the stored
 * pictures before asking, so the detail built in its answer reads only pictures stored since. The
 * layout builders return views that the screens place themselves.
 */
#include "src/attractions/DetailPages.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/photos/PhotoBrowser.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "src/screens/HotSpotMapInput.h"
#include "src/content/HotspotService.h"
#include "src/config/AppCache.h"
#include "src/config/NSObject+NotNull.h"
#include "src/routes/MapPointController.h"
#include "src/store/BaseDao.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIImage+WB.h"

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QRegularExpression>

namespace {

// The view whose own load is being started (should-start of an own load comes at once).
pf::WebView* ownLoad = nullptr;

}  // namespace

// The folder is made absolute and given a trailing slash, because a base address without one
// treats its last part as a file: with "/app/res", "img/a.png" would resolve to "/app/img/a.png",
// and with "/app/res/" it resolves to "/app/res/img/a.png".
QUrl DetailPages::bundleBaseUrl() {
    QString folder = QDir(pf::bundle::resourcePath()).absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return QUrl::fromLocalFile(folder);
}

const QString DetailPages::kNoScriptPolicy =
    QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'\">");

void DetailPages::loadHTML(pf::WebView& view, const QString& html) {
    // The marker holds only during the call, because the should-start of the view's own load comes
    // inside `loadHTMLString`. The previous marker is saved and restored, so a load started inside
    // another leaves the outer marker as it was.
    pf::WebView* previous = ownLoad;
    ownLoad = &view;
    // The policy goes first, so it is in force before any of the server's markup.
    view.loadHTMLString(kNoScriptPolicy + html, bundleBaseUrl());
    ownLoad = previous;
}

bool DetailPages::shouldStartLoad(pf::WebView& view, const QUrl& url, pf::WebViewNavigationType type) {
    // Only the marked view's own load may proceed. Redirects, frame loads and form posts of the
    // page, and every link, are refused.
    if (ownLoad == &view) return true;
    // A tapped link is only passed on; `openWebAddress` drops anything that is not a web address.
    if (type == pf::WebViewNavigationType::LinkClicked) openWebAddress(url.toString());
    return false;
}

bool DetailPages::openWebAddress(const QString& address) {
    // Strict parsing leaves a malformed address invalid instead of repairing it. The text is
    // trimmed first, so blanks around server data do not fail it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return false;
    }
    return pf::urls::openURL(url.toString());
}

bool DetailPages::callNumber(const QString& number) {
    // Only the listed characters are allowed, with at least one digit: "+86 (10) 1234" passes,
    // "call 110" fails on its letters, and "--" fails for want of a digit.
    static const QRegularExpression phone(QStringLiteral(R"(^[0-9+\-() ,;*#]*[0-9][0-9+\-() ,;*#]*$)"));
    const QString text = number.trimmed();
    if (!phone.match(text).hasMatch()) return false;
    return pf::urls::openURL(QStringLiteral("tel:%1").arg(text));
}

// ---- what the screens do alike ---------------------------------------------------------------

void DetailPages::requestDetail(const QString& id, int type, std::function<void(const Detail&)> done,
                                RequestFailed failed) {
    const QString pictures = QStringLiteral("HotspotPic");
    // Pictures left from an earlier detail are gone before the answer's pictures are selected, so
    // they never show with this record.
    BaseDao::deleteEntityByName(pictures);  // a new set starts without the old pictures
    HotspotService::requestHotspotDetailById(id, type, [done = std::move(done), pictures](const pf::Value& answer) {
        Detail detail;
        // A missing or mistyped "HotspotAll" leaves `record` empty. Tags, tour lines and pictures
        // then stay empty too, but `done` still runs, so the screen decides what an empty detail
        // means.
        detail.record = answer["HotspotAll"].as<BaseDomain>();
        if (detail.record) {
            if (isNotEmpty(answer["tags"])) detail.tags = answer["tags"];
            if (isNotEmpty(answer["strokeLines"])) detail.strokeLines = answer["strokeLines"];
            // Pictures are matched to the record by its title, not by `id`.
            detail.pictures = BaseDao::selectByNameAndPredicate(
                pictures, pf::Predicate::withFormat(QStringLiteral("title==%@"), {detail.record->value(QStringLiteral("title"))}));
        }
        if (done) done(detail);
    }, std::move(failed));
}

QString DetailPages::textOrEmpty(const pf::Value& value) { return isNotNull(value) ? value.toString() : QString(); }

bool DetailPages::textNotEmpty(const QString& text) { return isNotEmpty(pf::Value(text)); }

void DetailPages::showPhotos(pf::ViewController& screen, const std::vector<std::shared_ptr<BaseDomain>>& pictures,
                             unsigned index) {
    QStringList urls;
    // Every picture adds its address, even an empty one, so the browser's indexes match `pictures`
    // and `index` points at the same picture.
    for (const auto& picture : pictures) urls << picture->value(QStringLiteral("imgPath")).toString();
    if (urls.isEmpty()) return;
    auto browser = std::make_shared<pf::PhotoBrowser>(urls);
    browser->setCurrentPhotoIndex(static_cast<int>(index));
    screen.presentViewController(browser, true);
}

void DetailPages::showOnMap(pf::ViewController& screen, const std::shared_ptr<BaseDomain>& record) {
    pf::NavigationController* nav = screen.navigationController();
    if (!nav || !record) return;
    auto point = std::make_shared<MapPointController>();
    point->setTitleText(record->value(QStringLiteral("title")).toString());
    point->setCoordinate({record->value(QStringLiteral("lat")).toDouble(), record->value(QStringLiteral("lng")).toDouble()});
    nav->pushViewController(point, true);
}

bool DetailPages::keepDetail(const Detail& detail, std::shared_ptr<BaseDomain>& record, pf::Value& tags,
                             pf::Value& strokeLines, std::vector<std::shared_ptr<BaseDomain>>& pictures) {
    record = detail.record;
    if (!record) return false;
    // Null tags or tour lines leave the screen's current values in place, while `pictures` is
    // always replaced, even with an empty list.
    if (!detail.tags.isNull()) tags = detail.tags;
    if (!detail.strokeLines.isNull()) strokeLines = detail.strokeLines;
    pictures = detail.pictures;
    return true;
}

pf::LocationCoordinate2D DetailPages::startScreen(pf::ViewController& screen) {
    screen.setAutomaticallyAdjustsScrollViewInsets(false);
    apptabbar::hide(screen);
    return lastLocation();
}

pf::LocationCoordinate2D DetailPages::lastLocation() {
    // Each stored string is read as a double and then narrowed to float, which keeps about seven
    // significant digits.
    return {static_cast<float>(AppCache::getCurrentLocationLat().toDouble()),
            static_cast<float>(AppCache::getCurrentLocationLng().toDouble())};
}

void DetailPages::showNearby(pf::ViewController& screen, const std::shared_ptr<BaseDomain>& record,
                             const std::vector<std::shared_ptr<BaseDomain>>& pictures) {
    pf::NavigationController* nav = screen.navigationController();
    if (!nav || !record) return;
    // `setDetailItem` fills the map's input with the record and its pictures.
    openNearbyMap(*nav, [&record, &pictures](HotSpotMapInput& input) { setDetailItem(input, record, pictures); });
}

std::shared_ptr<pf::Button> DetailPages::addFavouriteButton(pf::View& strip) {
    // At x 280 and 40 wide, the button ends at 320, the strip's right edge, 5 below its top.
    auto button = std::make_shared<pf::Button>(pf::Rect{280, 5, 40, 40});
    button->setImage(imageWithNamed(QStringLiteral("hotspot_btn_favor")));
    button->setImage(imageWithNamed(QStringLiteral("hotspot_btn_favorselect")), pf::ControlStateSelected);
    strip.addSubview(button);
    return button;
}

// ---- pieces of the layouts ------------------------------------------------------------------

DetailPages::Skeleton DetailPages::makeSkeleton() {
    const pf::Rect screen = pf::Screen::main().bounds();
    Skeleton s;
    s.root = std::make_shared<pf::View>(screen);
    s.root->setBackgroundColor(kPageBackground);
    s.root->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
    // The page lies below the bars itself, because `startScreen` turns off the automatic insets.
    s.page = std::make_shared<pf::ScrollView>(belowBars());
    s.page->setBackgroundColor(kPageBackground);
    s.page->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
    s.root->addSubview(s.page);
    s.spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    s.spinner->setCenter(belowBarsCentre());
    s.spinner->setHidesWhenStopped(true);
    s.root->addSubview(s.spinner);
    // The strip is not added to the root; each screen puts it first on its page.
    s.strip = std::make_shared<pf::View>(pf::Rect{0, 0, 320, kStripHeight});
    s.strip->setBackgroundColor(pf::Color::rgb(226, 226, 222));
    s.strip->setClipsToBounds(true);
    return s;
}

DetailPages::PageInPlace DetailPages::addPageInPlace(pf::View& section, double top) {
    PageInPlace p;
    // Label, button and page share `top`. With `top` 40, the label covers 40–100 and the button
    // 100–130, and the 90-high page spans 40–130, the area of both.
    p.label = makeLabel({10, top, 300, 60}, 14, pf::Color::black());
    p.label->setNumberOfLines(3);
    p.seeMore = std::make_shared<pf::Button>(pf::Rect{110, top + 60, 100, 30});
    p.seeMore->setTitle(QStringLiteral("查看更多"));
    p.seeMore->setTitleColor(kGreen);
    p.seeMore->titleLabel()->setFont(pf::Font::systemFont(14));
    p.page = std::make_shared<pf::WebView>(pf::Rect{10, top, 300, 90});
    p.page->setHidden(true);
    section.addSubview(p.label);
    section.addSubview(p.seeMore);
    section.addSubview(p.page);
    return p;
}

void DetailPages::showPageInPlace(pf::Label* label, pf::Button* seeMore, pf::WebView* page, pf::WebViewDelegate* screen) {
    // Both are hidden even when no page is given; only the page steps need it.
    if (label) label->setHidden(true);
    if (seeMore) seeMore->setHidden(true);
    if (!page) return;
    page->setHidden(false);
    page->setBackgroundColor(pf::Color::white());
    page->setDelegate(screen);
    // The outer page does the scrolling; the web view is sized to its content rather than
    // scrolled.
    page->scrollView()->setScrollEnabled(false);
}

std::shared_ptr<pf::Label> DetailPages::makeLabel(const pf::Rect& frame, double size, const pf::Color& color, bool bold) {
    auto label = std::make_shared<pf::Label>(frame);
    label->setFont(bold ? pf::Font::boldSystemFont(size) : pf::Font::systemFont(size));
    label->setTextColor(color);
    label->setBackgroundColor(pf::Color::clear());
    return label;
}

std::shared_ptr<pf::View> DetailPages::makeFactRow(double height, const QString& caption) {
    auto row = std::make_shared<pf::View>(pf::Rect{0, 0, 320, height});
    row->setBackgroundColor(pf::Color::clear());
    if (!caption.isEmpty()) {
        // The caption, 74 wide from x 10, ends at 84, where the screens start their value labels.
        auto label = makeLabel({10, 10, 74, 18}, 14, kGrey);
        label->setText(caption);
        row->addSubview(label);
    }
    auto line = std::make_shared<pf::View>(pf::Rect{10, height - 1, 300, 1});
    line->setBackgroundColor(pf::Color::rgb(232, 232, 232));
    // The flexible top margin keeps the line on the bottom edge when `showNote` makes the row
    // taller.
    line->setAutoresizingMask(pf::AutoresizingFlexibleTopMargin);
    row->addSubview(line);
    return row;
}

std::shared_ptr<pf::View> DetailPages::makeSection(double height, const QString& title,
                                                   std::shared_ptr<pf::Label>* titleLabel) {
    auto section = std::make_shared<pf::View>(pf::Rect{0, 0, 320, height});
    section->setBackgroundColor(pf::Color::white());
    auto gap = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 8});
    gap->setBackgroundColor(kPageBackground);
    section->addSubview(gap);
    auto mark = std::make_shared<pf::View>(pf::Rect{10, 17, 3, 16});
    mark->setBackgroundColor(kGreen);
    section->addSubview(mark);
    auto label = makeLabel({20, 14, 290, 22}, 16, pf::Color::black(), true);
    label->setText(title);
    section->addSubview(label);
    // The title label is handed out only when the caller asks for it; a null pointer skips it.
    if (titleLabel) *titleLabel = label;
    return section;
}

void DetailPages::showNote(pf::Label& note, pf::View& row, const QString& text, double rowHeight) {
    constexpr double bottomMargin = 10;
    note.setNumberOfLines(0);
    note.setText(text);
    const pf::Rect frame = note.frame();
    // A height of 10000 stands for unbounded; rounding up keeps the last line from being clipped.
    const double needed = std::ceil(note.sizeThatFits({frame.width, 10000}).height);
    note.setFrame({frame.x, frame.y, frame.width, std::max(needed, 18.0)});
    const pf::Rect rowFrame = row.frame();
    // With the note at y 30 needing 34.2, it becomes 35 high and ends at 65, and the row becomes
    // max(`rowHeight` 50, 75) = 75.
    row.setFrame({rowFrame.x, rowFrame.y, rowFrame.width, std::max(rowHeight, note.frame().maxY() + bottomMargin)});
}

QString DetailPages::joinedTagNames(const pf::Value& tags) {
    QStringList names;
    for (const pf::Value& tag : tags.toArray()) {
        const QString name = tag["tagName"].toString();
        // Tags without a name are skipped, so no empty part appears between slashes.
        if (!name.isEmpty()) names << name;
    }
    return names.join(QLatin1Char('/'));
}
