#pragma once
// The files a process maps (its /proc maps): what libraries it has loaded so far.

#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

namespace lqtest {

// The mapped files of a process (0: this one) whose names contain `part`, each once; empty when
// its maps cannot be read.
inline QStringList mappedFiles(const QString& part, qint64 pid = 0) {
    QFile maps(pid ? QStringLiteral("/proc/%1/maps").arg(pid) : QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return {};
    QSet<QString> seen;
    QStringList files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int slash = line.indexOf('/');
        if (slash < 0) continue;
        const QString file = QString::fromUtf8(line.mid(slash));
        if (file.contains(part) && !seen.contains(file)) {
            seen.insert(file);
            files << file;
        }
    }
    return files;
}

// Those of Qt Multimedia (the media engines module): its own library and the sound and codec
// libraries it links.
inline QStringList mappedMediaLibraries(qint64 pid = 0) {
    QStringList files;
    for (const char* name : {"libQt6Multimedia", "libpulse", "libsndfile", "libFLAC", "libvorbis", "libopus",
                             "libmp3lame", "libmpg123"})
        files << mappedFiles(QString::fromLatin1(name), pid);
    return files;
}

}  // namespace lqtest
