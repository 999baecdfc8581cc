/*
 * Reads the JSON object's "cities" array into catalogue entries, one per usable item, with each
 * package address resolved against the list's own address.
 */
#include "platform/map/OfflineCatalogue.h"

#include "platform/foundation/AnswerReading.h"
#include "platform/foundation/Json.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pf::offline {

namespace {

std::optional<CatalogueEntry> entry(const Value& j, const QUrl& base) {
    const Value& id = j["id"];
    // An id outside int's range is refused here, so the cast below never truncates it.
    if (!id.isInt() || id.toInt() < INT_MIN || id.toInt() > INT_MAX) return std::nullopt;
    const QString package = answer::text(j["package"]);
    if (package.isEmpty()) return std::nullopt;
    CatalogueEntry c;
    c.id = static_cast<int>(id.toInt());
    c.name = answer::text(j["name"]);
    // Bytes: held below 2^53, where a double still counts every byte.
    c.size = static_cast<qint64>(std::clamp(std::floor(answer::number(j["size"]).value_or(0)), 0.0, 9007199254740992.0));
    // A relative package path resolves against the list's address the way a link in a page does.
    c.package = base.resolved(QUrl(package));
    const Value& centre = j["centre"];
    if (centre.isArray() && centre.count() == 2) {
        const Value& lat = centre.at(0);
        const Value& lng = centre.at(1);
        // The pair is read latitude first, then longitude; the number checks below decide whether
        // the point is kept.
        const LocationCoordinate2D at{lat.toDouble(), lng.toDouble()};
        if ((lat.isInt() || lat.isDouble()) && (lng.isInt() || lng.isDouble()) && isValidCoordinate(at)) c.centre = at;
    }
    return c;
}

}  // namespace

std::optional<std::vector<CatalogueEntry>> readCatalogue(const QByteArray& body, const QUrl& base) {
    const std::optional<Value> doc = json::decode(body);
    // A body that is not JSON, or that has no "cities" array, gives no value; an array whose items
    // all fail gives an empty list.
    if (!doc || !(*doc)["cities"].isArray()) return std::nullopt;
    std::vector<CatalogueEntry> cities;
    for (const Value& item : (*doc)["cities"].toArray()) {
        if (auto c = entry(item, base)) cities.push_back(std::move(*c));
    }
    return cities;
}

}  // namespace pf::offline
