/*
 * Reads small files whole and moves unusable ones aside. readWhole opens the path once and judges
 * only the opened descriptor, so the kind, the size and the bytes all come from the same file;
 * each failure gives an Unusable result whose problem reads after the file's name. setAside
 * renames the path to a ".damaged" sibling, deletes it when the rename fails, and logs one line
 * either way.
 */
#include "platform/foundation/FilesAtRest.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf::files {

namespace {

// Text for an errno value; callers pass errno before any later call can change it.
QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

WholeFile unusable(QString problem) {
    WholeFile out;
    out.outcome = WholeFile::Outcome::Unusable;
    out.problem = std::move(problem);
    return out;
}

QString kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(mode)) return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    return QStringLiteral("not a regular file");
}

// Closes the descriptor on every return of readWhole, including the early failures.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

WholeFile readWhole(const QString& path, qint64 maxBytes) {
    const QByteArray name = QFile::encodeName(path);
    // Without waiting: opening a FIFO for reading would wait for a writer.
    Descriptor file;
    file.fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0) {
        // A missing file, or a missing folder on the way to it, is no error: the default result
        // means Missing.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return unusable(QStringLiteral("cannot be opened (%1)").arg(errorText(errno)));
    }
    // What was opened is what counts (the path may change meanwhile).
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return unusable(QStringLiteral("cannot be examined (%1)").arg(errorText(errno)));
    if (!S_ISREG(st.st_mode)) return unusable(QStringLiteral("is %1").arg(kindOf(st.st_mode)));
    if (st.st_size > maxBytes) {
        return unusable(QStringLiteral("is %1 bytes, more than the %2 it may have").arg(st.st_size).arg(maxBytes));
    }
    WholeFile out;
    out.outcome = WholeFile::Outcome::Read;
    // One byte more than the bound, so that a file that grew meanwhile is seen to be too large.
    out.data.resize(static_cast<qsizetype>(std::min<qint64>(st.st_size, maxBytes) + 1));
    qint64 got = 0;
    while (got < out.data.size()) {
        const ssize_t n = ::read(file.fd, out.data.data() + got, static_cast<size_t>(out.data.size() - got));
        // Reads cut short by a signal are repeated; zero bytes means the end of the file.
        if (n < 0 && (errno == EINTR)) continue;
        if (n < 0) return unusable(QStringLiteral("cannot be read (%1)").arg(errorText(errno)));
        if (n == 0) break;
        got += n;
    }
    if (got > maxBytes) return unusable(QStringLiteral("is more than the %1 bytes it may have").arg(maxBytes));
    out.data.truncate(static_cast<qsizetype>(got));
    return out;
}

QString setAside(const QString& path, const QString& what, const QString& problem) {
    const QString to = path + QStringLiteral(".damaged");
    const QByteArray from = QFile::encodeName(path);
    const QByteArray target = QFile::encodeName(to);
    // An older file set aside makes room (a folder there is taken away whole).
    if (QFileInfo(to).isDir() && !QFileInfo(to).isSymLink()) QDir(to).removeRecursively();
    if (::rename(from.constData(), target.constData()) != 0) {
        // Kept before the removal below, which may set errno again.
        const QString why = errorText(errno);
        const bool removed = QFileInfo(path).isDir() && !QFileInfo(path).isSymLink() ? QDir(path).removeRecursively()
                                                                                    : QFile::remove(path);
        log(QStringLiteral("%1: %2 %3; it cannot be set aside (%4) and was %5").arg(what, QFileInfo(path).fileName(), problem, why,
                                                                               removed ? QStringLiteral("removed") : QStringLiteral("left")));
        // An empty answer means nothing stands at the path; the path itself means it could be
        // neither moved nor removed.
        return removed ? QString() : path;
    }
    log(QStringLiteral("%1: %2 set aside as %3: it %4").arg(what, QFileInfo(path).fileName(), QFileInfo(to).fileName(), problem));
    return to;
}

}  // namespace pf::files
