#pragma once
// Files at rest that are read whole (user defaults, tag files, property lists): read only when they
// are regular files under a size bound, and set aside when they cannot be used, never silently
// replaced.
//
// `readWhole` opens without waiting (a FIFO or a device at the path never holds the caller up),
// checks what it opened and reads at most the bound. Any thread; blocks on the read only.
// `setAside` moves what stands at a path to "<path>.damaged" beside it (in place of an older one)
// and logs the reason: main thread only (the log is the main thread's).

#include <QByteArray>
#include <QString>

namespace pf::files {

struct WholeFile {
    enum class Outcome { Read, Missing, Unusable };
    Outcome outcome = Outcome::Missing;
    QByteArray data;  // when read
    QString problem;  // when unusable: why, in words for a log
    bool read() const { return outcome == Outcome::Read; }
    bool unusable() const { return outcome == Outcome::Unusable; }
};

// The whole file at `path` when it is a regular file of at most `maxBytes`.
[[nodiscard]] WholeFile readWhole(const QString& path, qint64 maxBytes);

// Moves whatever stands at `path` out of the way, to "<path>.damaged"; logs "WHAT: NAME set aside
// as NAME.damaged: PROBLEM". When it cannot be moved it is removed. Answers the new path, or ""
// when nothing is left of it.
QString setAside(const QString& path, const QString& what, const QString& problem);

}  // namespace pf::files
