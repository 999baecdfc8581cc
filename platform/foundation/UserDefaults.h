#pragma once
// User defaults: values by key in a property list under the app home
// (Library/Preferences/defaults.plist), written to disk at once on every set that changes them, so
// they survive a restart (a set of the value already stored writes nothing, unless the last write
// failed). Registered defaults answer for keys that were never set and are not written.
// A write that fails leaves the file as it was (and the change is written with the next set or
// synchronize); a file at rest that cannot be read as a dictionary (damaged, too large, not a
// regular file) is set aside beside it as "defaults.plist.damaged" with the reason in the log, and
// the values start fresh. Main thread only.

#include "platform/foundation/Value.h"

namespace pf {

class UserDefaults {
public:
    static UserDefaults& standard();

    // The stored value, else the registered default, else nothing.
    Value objectForKey(const QString& key) const;
    void setObject(const Value& value, const QString& key);  // nothing or null removes the key
    void removeObjectForKey(const QString& key);
    void registerDefaults(const Dictionary& defaults);
    // Writes the values to disk unless the file already holds them (every set that changes a value
    // writes it); answers whether the file holds them.
    bool synchronize();

    QString filePath() const;
    // Forgets what is in memory and reads the file of the current app home again.
    void reload();

private:
    UserDefaults();
    Dictionary values_;
    Dictionary registered_;
    QString loadedFrom_;
    bool unsaved_ = false;  // memory holds more than the file (a change not written yet, or a failed write)
    void ensureLoaded() const;
};

}  // namespace pf
