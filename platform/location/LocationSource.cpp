/*
 * Implements the process-wide location source. Each setter records its data and then calls `use`,
 * which switches the kind and resets the permission. `configure` tries the setting in a fixed
 * order: empty, then the words "denied" and "off", then a coordinate, then a file path. A log is
 * installed only if every line of it parses.
 */
#include "platform/location/LocationSource.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QDir>
#include <QFile>

namespace pf {

LocationSource& LocationSource::shared() {
    // A function-local static, so it is built on the first call and the same instance serves the
    // whole process.
    static LocationSource source;
    return source;
}

void LocationSource::use(Kind kind) {
    kind_ = kind;
    // Every switch of source resets the permission, so a status granted under an earlier source
    // does not carry over.
    status_ = kind == Kind::Denied ? AuthorizationStatus::Denied : AuthorizationStatus::NotDetermined;
}

void LocationSource::useFixed(LocationCoordinate2D coordinate, double accuracy) {
    fixed_ = coordinate;
    accuracy_ = accuracy;
    // Clearing the log stops entries from an earlier log lingering while the kind is Fixed.
    log_.clear();
    use(Kind::Fixed);
}

void LocationSource::useLog(std::vector<Entry> entries) {
    log_ = std::move(entries);
    // Log fixes always report the default accuracy, whatever an earlier `useFixed` set.
    accuracy_ = defaultAccuracy;
    use(Kind::Log);
}

bool LocationSource::useLogLines(const QStringList& lines) {
    std::vector<Entry> entries;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // Lines are trimmed first, so an indented "#" line is also skipped.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        Entry entry;
        if (!parseEntry(line, &entry)) {
            // `i + 1` counts skipped lines too, so the number matches the line in the file.
            pf::log(QStringLiteral("Location log: cannot read line %1: %2").arg(i + 1).arg(line));
            // Returning before `useLog` leaves the current source untouched; a log is taken whole
            // or not at all.
            return false;
        }
        entries.push_back(entry);
    }
    // Input with no usable lines still succeeds and installs an empty log.
    useLog(std::move(entries));
    return true;
}

void LocationSource::useDenied() { use(Kind::Denied); }

void LocationSource::useServicesOff() { use(Kind::Off); }

void LocationSource::reset() { useFixed(cityCentre); }

bool LocationSource::parseEntry(const QString& line, Entry* entry) {
    const QString text = line.trimmed();
    // Any capitalisation of "fail" is accepted; a failure entry keeps a default coordinate.
    if (text.compare(QLatin1String("fail"), Qt::CaseInsensitive) == 0) {
        *entry = Entry{true, {}};
        return true;
    }
    const auto c = coordinateFromText(text);
    if (!c) return false;
    *entry = Entry{false, *c};
    return true;
}

bool LocationSource::configure(const QString& setting) {
    const QString text = setting.trimmed();
    if (text.isEmpty()) {
        reset();
        return true;
    }
    if (text.compare(QLatin1String("denied"), Qt::CaseInsensitive) == 0) {
        useDenied();
        return true;
    }
    if (text.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) {
        useServicesOff();
        return true;
    }
    if (const auto c = coordinateFromText(text)) {
        useFixed(*c);
        return true;
    }
    // A relative setting such as "walk.txt" is looked up in the bundle's resource folder.
    const QString path = QDir::isRelativePath(text) ? QDir(bundle::resourcePath()).filePath(text) : text;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        pf::log(QStringLiteral("Location log: cannot open %1").arg(path));
        return false;
    }
    // In text mode line ends arrive as '\n'; the empty piece after a final newline is skipped as a
    // blank line.
    return useLogLines(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')));
}

}  // namespace pf
