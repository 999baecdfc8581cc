#include "src/attractions/DetailPages.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/overlays/ProgressHUD.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// The view whose own load is being started (should-start of an own load comes at once).
pf::WebView* ownLoad = nullptr;

}  // namespace

QUrl DetailPages::bundleBaseUrl() {
    QString folder = QDir(pf::bundle::resourcePath()).absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return QUrl::fromLocalFile(folder);
}

const QString DetailPages::kNoScriptPolicy =
    QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'\">");

void DetailPages::loadHTML(pf::WebView& view, const QString& html) {
    pf::WebView* previous = ownLoad;
    ownLoad = &view;
    view.loadHTMLString(kNoScriptPolicy + html, bundleBaseUrl());
    ownLoad = previous;
}

bool DetailPages::shouldStartLoad(pf::WebView& view, const QUrl& url, pf::WebViewNavigationType type) {
    if (ownLoad == &view) return true;
    if (type == pf::WebViewNavigationType::LinkClicked) openWebAddress(url.toString());
    return false;
}

bool DetailPages::openWebAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return false;
    }
    return pf::urls::openURL(url.toString());
}

bool DetailPages::callNumber(const QString& number) {
    static const QRegularExpression phone(QStringLiteral(R"(^[0-9+\-() ,;*#]*[0-9][0-9+\-() ,;*#]*$)"));
    const QString text = number.trimmed();
    if (!phone.match(text).hasMatch()) return false;
    return pf::urls::openURL(QStringLiteral("tel:%1").arg(text));
}

void DetailPages::showLoading(std::shared_ptr<pf::ProgressHUD>& hud, pf::View* view) {
    hideLoading(hud);
    if (!view) return;
    hud = pf::ProgressHUD::showHUDAddedTo(view, true);
    hud->setLabelText(QStringLiteral("正在加载..."));
    hud->setRemoveFromSuperViewOnHide(true);
}

void DetailPages::hideLoading(std::shared_ptr<pf::ProgressHUD>& hud) {
    if (!hud) return;
    hud->hide(true);
    hud.reset();
}

// ---- pieces of the layouts ------------------------------------------------------------------

namespace {
const pf::Color kDetailGreen = pf::Color::rgb(89, 167, 58);
const pf::Color kDetailGrey = pf::Color::rgb(102, 102, 102);
const pf::Color kDetailPageBackground = pf::Color::rgb(244, 244, 240);
}  // namespace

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
        auto label = makeLabel({10, 10, 74, 18}, 14, kDetailGrey);
        label->setText(caption);
        row->addSubview(label);
    }
    auto line = std::make_shared<pf::View>(pf::Rect{10, height - 1, 300, 1});
    line->setBackgroundColor(pf::Color::rgb(232, 232, 232));
    line->setAutoresizingMask(pf::AutoresizingFlexibleTopMargin);
    row->addSubview(line);
    return row;
}

std::shared_ptr<pf::View> DetailPages::makeSection(double height, const QString& title,
                                                   std::shared_ptr<pf::Label>* titleLabel) {
    auto section = std::make_shared<pf::View>(pf::Rect{0, 0, 320, height});
    section->setBackgroundColor(pf::Color::white());
    auto gap = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 8});
    gap->setBackgroundColor(kDetailPageBackground);
    section->addSubview(gap);
    auto mark = std::make_shared<pf::View>(pf::Rect{10, 17, 3, 16});
    mark->setBackgroundColor(kDetailGreen);
    section->addSubview(mark);
    auto label = makeLabel({20, 14, 290, 22}, 16, pf::Color::black(), true);
    label->setText(title);
    section->addSubview(label);
    if (titleLabel) *titleLabel = label;
    return section;
}

QString DetailPages::joinedTagNames(const pf::Value& tags) {
    QStringList names;
    for (const pf::Value& tag : tags.toArray()) {
        const QString name = tag["tagName"].toString();
        if (!name.isEmpty()) names << name;
    }
    return names.join(QLatin1Char('/'));
}
