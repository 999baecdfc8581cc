#include "src/nearby/NearbyRequests.h"

#include "platform/foundation/Delivery.h"
#include "src/config/SysConfig.h"
#include "src/map/MapSettings.h"

#include <QRegularExpression>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace {

// The six kinds of the place request, in the order they are sent.
const QStringList& placeFlags() {
    static const QStringList flags{"jingdianCheck",    "jiudianCheck",  "meishiCheck",
                                   "xiuxianyuleCheck", "jiaotongCheck", "shenghuofuwuCheck"};
    return flags;
}

// The one kind a category button asks for (tags 105 to 108).
QString categoryFlag(int tag) {
    switch (tag) {
    case 105: return QStringLiteral("meishiCheck");
    case 106: return QStringLiteral("xiuxianyuleCheck");
    case 107: return QStringLiteral("jiaotongCheck");
    case 108: return QStringLiteral("shenghuofuwuCheck");
    default: return QString();
    }
}

// A bounding box from the configuration: "minLat minLng maxLat maxLng" (the south-west corner,
// then the north-east one), else a box of `spanDegrees` around the map's default centre.
struct Box {
    double leftBottomLat, leftBottomLng, topRightLat, topRightLng;
};

Box configuredBox(const QString& key, double spanDegrees) {
    static const QRegularExpression separator(QStringLiteral("[\\s,]+"));
    const QStringList parts = SysConfig::getValue(key).toString().trimmed().split(separator, Qt::SkipEmptyParts);
    if (parts.size() == 4) {
        bool ok[4] = {};
        const Box b{parts[0].toDouble(&ok[0]), parts[1].toDouble(&ok[1]), parts[2].toDouble(&ok[2]),
                    parts[3].toDouble(&ok[3])};
        if (ok[0] && ok[1] && ok[2] && ok[3]) return b;
    }
    const pf::LocationCoordinate2D c = MapSettings::defaultCentre();
    return {c.latitude - spanDegrees, c.longitude - spanDegrees, c.latitude + spanDegrees, c.longitude + spanDegrees};
}

Box cityBox() { return configuredBox(QStringLiteral("Nearby City Box"), 0.1); }

// A place request: the box as decimal degrees written as text, the kinds asked for, page 1.
pf::Dictionary placeParameters(const Box& b, const QStringList& flags, int pageSize) {
    pf::Dictionary parameters;
    auto text = [](double d) { return pf::Value(QString::number(d, 'f', 6)); };
    parameters.set(QStringLiteral("leftBottomLng"), text(b.leftBottomLng));
    parameters.set(QStringLiteral("leftBottomLat"), text(b.leftBottomLat));
    parameters.set(QStringLiteral("topRightLng"), text(b.topRightLng));
    parameters.set(QStringLiteral("topRightLat"), text(b.topRightLat));
    for (const QString& flag : flags) parameters.set(flag, 1);
    parameters.set(QStringLiteral("pageNo"), 1);
    parameters.set(QStringLiteral("pageSize"), pageSize);
    return parameters;
}

}  // namespace

pf::Dictionary NearbyRequests::wholeCityPlaces() {
    return placeParameters(configuredBox(QStringLiteral("Nearby Wider Box"), 0.25), placeFlags(), 100);
}

std::optional<pf::Dictionary> NearbyRequests::categoryPlaces(int tag) {
    if (tag == 101) return placeParameters(cityBox(), placeFlags(), 50);
    const QString flag = categoryFlag(tag);
    if (flag.isEmpty()) return std::nullopt;
    return placeParameters(cityBox(), {flag}, 50);
}

pf::Dictionary NearbyRequests::cityPlaces() { return placeParameters(cityBox(), placeFlags(), 100); }

// ---- sets ---------------------------------------------------------------------------------------

void NearbyRequests::setSpinner(pf::ActivityIndicatorView* spinner) { requestwait::spin(token_, spinner); }

RequestToken::Ticket NearbyRequests::start() { return token_.start(); }

bool NearbyRequests::finish(RequestToken::Ticket ticket) { return token_.finish(ticket); }

void NearbyRequests::fail() {
    if (failed_) failed_();
}

void NearbyRequests::askNothing() {
    token_.cancel();
}

void NearbyRequests::places(const pf::Dictionary& parameters, Items done) {
    const RequestToken::Ticket ticket = start();
    HotspotService::requestChildAttractionByprams(
        parameters,
        pf::deliveryTo(this, [ticket, done](NearbyRequests& self, const pf::Value& records) {
            if (!self.finish(ticket)) return;
            if (done) done(records.toArray());
        }),
        pf::deliveryTo(this, [ticket](NearbyRequests& self, const pf::HttpError&) {
            if (self.finish(ticket)) self.fail();
        }));
}

void NearbyRequests::list(int type, const pf::Dictionary& parameters, Answer done) {
    const RequestToken::Ticket ticket = start();
    service_.requestHotspotByType(
        type, parameters,
        pf::deliveryTo(this, [ticket, done](NearbyRequests& self, const pf::Value& answer) {
            if (!self.finish(ticket)) return;
            if (done) done(answer);
        }),
        pf::deliveryTo(this, [ticket](NearbyRequests& self, const pf::HttpError&) {
            if (self.finish(ticket)) self.fail();
        }));
}

void NearbyRequests::contentPages(int type, int pages, Items page) {
    const RequestToken::Ticket ticket = start();
    // The pages are handed on in their order, whatever order they come in, so the items (and the
    // result list made of them) are the same for the same answers: a page that comes before an
    // earlier one waits for it. A failed page is handed on as no records.
    struct Pages {
        int next = 1;  // the page to hand on next
        std::map<int, std::optional<pf::Array>> waiting;
        bool failed = false;
    };
    auto set = std::make_shared<Pages>();
    // A page is in (its records, or none when it failed): the set ends with its last page.
    auto pageIn = pf::deliveryTo(this, [ticket, set, page, pages](NearbyRequests& self, int number, const pf::Array* records) {
        if (!self.token_.isCurrent(ticket)) return;
        if (!records) set->failed = true;
        set->waiting[number] = records ? std::optional<pf::Array>(*records) : std::nullopt;
        std::vector<pf::Array> ready;
        for (auto it = set->waiting.find(set->next); it != set->waiting.end(); it = set->waiting.find(set->next)) {
            if (it->second) ready.push_back(std::move(*it->second));
            set->waiting.erase(it);
            ++set->next;
        }
        const bool last = set->next > pages;
        if (last) (void)self.finish(ticket);
        if (page) {
            for (const pf::Array& arrived : ready) page(arrived);
        }
        if (last && set->failed) self.fail();
    });
    for (int number = 1; number <= pages; ++number) {
        service_.requestHotspotByType(
            type, pf::Dictionary{{QStringLiteral("pageNo"), number}},
            [pageIn, number](const pf::Value& answer) mutable {
                const pf::Array records = answer["list"].toArray();
                pageIn(number, &records);
            },
            RequestFailed([pageIn, number](const pf::HttpError&) mutable { pageIn(number, nullptr); }));
    }
}
