#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFileInfo>

namespace pf {

UserDefaults& UserDefaults::standard() {
    static UserDefaults instance;
    return instance;
}

UserDefaults::UserDefaults() = default;

QString UserDefaults::filePath() const {
    return QDir(home::library()).filePath(QStringLiteral("Preferences/defaults.plist"));
}

void UserDefaults::ensureLoaded() const {
    if (loadedFrom_ == filePath()) return;
    const_cast<UserDefaults*>(this)->reload();
}

void UserDefaults::reload() {
    values_ = Dictionary();
    registered_ = Dictionary();
    unsaved_ = false;
    loadedFrom_ = filePath();
    // A file that cannot be read as a dictionary is set aside (the start goes on with fresh values);
    // it is never written over unseen.
    if (auto v = plist::readOwnDictionary(loadedFrom_, QStringLiteral("User defaults"))) values_ = std::move(*v);
}

Value UserDefaults::objectForKey(const QString& key) const {
    ensureLoaded();
    if (values_.contains(key)) return values_.value(key);
    return registered_.value(key);
}

void UserDefaults::setObject(const Value& value, const QString& key) {
    ensureLoaded();
    const bool had = values_.contains(key);
    if (value.isNothing() || value.isNull()) {
        // Nothing to write when nothing was there (and the file holds what memory holds).
        if (!had && !unsaved_) return;
        values_.remove(key);
    } else {
        if (had && !unsaved_ && values_.value(key) == value) return;
        values_.set(key, value);
    }
    unsaved_ = true;
    synchronize();
}

void UserDefaults::removeObjectForKey(const QString& key) { setObject(Value(), key); }

void UserDefaults::registerDefaults(const Dictionary& defaults) {
    ensureLoaded();
    for (const auto& [k, v] : defaults) registered_.set(k, v);
}

bool UserDefaults::synchronize() {
    ensureLoaded();
    // The file already holds what memory holds (every set that changed a value wrote it).
    if (!unsaved_ && QFileInfo::exists(filePath())) return true;
    QDir().mkpath(QFileInfo(filePath()).absolutePath());
    unsaved_ = !plist::writeFile(Value(values_), filePath());
    return !unsaved_;
}

}  // namespace pf
