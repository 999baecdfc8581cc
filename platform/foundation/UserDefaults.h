#pragma once
// User defaults: values by key in a property list under the app home
// (Library/Preferences/defaults.plist), written to disk at once on every set, so they survive a
// restart. Registered defaults answer for keys that were never set and are not written.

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
    // Writes the values to disk (every set already does); answers whether it worked.
    bool synchronize();

    QString filePath() const;
    // Forgets what is in memory and reads the file of the current app home again.
    void reload();

private:
    UserDefaults();
    Dictionary values_;
    Dictionary registered_;
    QString loadedFrom_;
    void ensureLoaded() const;
};

}  // namespace pf
