#pragma once
// Reads the offline-map server's list of cities ("cities.json", described in OfflineMap.h).
// Internal to the offline maps.
//
// A value of the wrong kind reads as missing: an entry that is no object, or has no integer id
// or no package address, is left out; a name that is no text is empty, a size that is no number
// is 0, a centre that is not a pair of numbers inside the world's degrees is not known.

#include "platform/location/Location.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace pf::offline {

struct CatalogueEntry {
    int id = 0;
    QString name;
    qint64 size = 0;  // bytes, never below 0
    QUrl package;     // resolved against the list's own address
    std::optional<LocationCoordinate2D> centre;
};

// The cities of the list, or no value when the body is not such a list at all.
std::optional<std::vector<CatalogueEntry>> readCatalogue(const QByteArray& body, const QUrl& base);

}  // namespace pf::offline
