/*
 * Stores and reads five values in the standard user defaults under fixed keys; every setter goes
 * through store and every getter through read.
 */
#include "src/config/AppCache.h"

#include "platform/foundation/UserDefaults.h"

namespace {

// With a value: register it as the key's default, store it, and write the defaults at once.
void store(const QString& key, const pf::Value& value) {
    // A missing value is ignored, so passing nothing never clears a key and the previous value
    // stays.
    if (value.isNothing()) return;
    auto& defaults = pf::UserDefaults::standard();
    defaults.registerDefaults(pf::Dictionary{{key, value}});
    defaults.setObject(value, key);
    defaults.synchronize();
}

pf::Value read(const QString& key) { return pf::UserDefaults::standard().objectForKey(key); }

}  // namespace

void AppCache::setCurrentLocationLat(const pf::Value& lat) { store(QStringLiteral("currentLocationLat"), lat); }
pf::Value AppCache::getCurrentLocationLat() { return read(QStringLiteral("currentLocationLat")); }
void AppCache::setCurrentLocationLng(const pf::Value& lng) { store(QStringLiteral("currentLocationLng"), lng); }
pf::Value AppCache::getCurrentLocationLng() { return read(QStringLiteral("currentLocationLng")); }
void AppCache::setMemberID(const pf::Value& memberId) { store(QStringLiteral("memberID"), memberId); }
// Reads the same "memberID" key that setMemberID writes, whatever the getter's spelling.
pf::Value AppCache::getMmeberID() { return read(QStringLiteral("memberID")); }
void AppCache::setSyncDate(const pf::Value& date) { store(QStringLiteral("syncDate"), date); }
pf::Value AppCache::getSyncDate() { return read(QStringLiteral("syncDate")); }
// The message setter and getter use the key "messageTime", not a key named after the ID.
void AppCache::setMessageID(const pf::Value& time) { store(QStringLiteral("messageTime"), time); }
pf::Value AppCache::getMessageID() { return read(QStringLiteral("messageTime")); }
