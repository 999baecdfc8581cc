/*
 * Writes a file so its destination gets the whole new content or none: open makes an unnamed
 * O_TMPFILE file in the destination's folder where the kernel allows, or else a randomly named
 * partial file beside it; write spends the disk budget that tests set; commit flushes, names and
 * moves the file into place. Every failure stores a message and calls cancel, which closes the
 * descriptor and deletes any named temporary. Named temporaries sit in a mutex-guarded set, so
 * removeLeftovers skips those a writer of this process still holds.
 */
#include "platform/foundation/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace pf {

namespace disk {

namespace {
// The space a test left, or -1: no limit.
std::atomic<qint64> g_spaceLeft{-1};
}  // namespace

// A negative limit clamps to 0, a full disk; only reset restores no limit.
void setSpaceLeft(qint64 bytes) { g_spaceLeft.store(std::max<qint64>(0, bytes)); }

void reset() { g_spaceLeft.store(-1); }

std::optional<qint64> spaceLeft() {
    const qint64 left = g_spaceLeft.load();
    return left < 0 ? std::nullopt : std::optional<qint64>(left);
}

qint64 take(qint64 bytes) {
    if (bytes <= 0) return 0;
    qint64 left = g_spaceLeft.load();
    while (true) {
        if (left < 0) return bytes;
        const qint64 granted = std::min(left, bytes);
        // Grants min(left, bytes): with 100 left, a request of 150 gets 100 and leaves 0. A failed
        // exchange reloads left, so two threads never take the same bytes.
        if (g_spaceLeft.compare_exchange_weak(left, left - granted)) return granted;
    }
}

}  // namespace disk

namespace {

// Temporaries are named destination + this + six characters, which removeLeftovers matches by
// exact length.
const QString kPartial = QStringLiteral(".partial-");

// The temporary files that writers of this process hold (any thread).
QMutex g_liveMutex;
QSet<QString>& liveTemporaries() {
    static QSet<QString> live;
    return live;
}

void hold(const QString& path) {
    QMutexLocker lock(&g_liveMutex);
    liveTemporaries().insert(path);
}

void release(const QString& path) {
    QMutexLocker lock(&g_liveMutex);
    liveTemporaries().remove(path);
}

QString randomSuffix() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    for (int i = 0; i < 6; ++i) out += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    return out;
}

// Writes all of `size` bytes, or fails with the error.
int writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        // Each call is capped at 1 GiB and partial writes advance; a call that writes nothing is
        // reported as EIO instead of looping.
        const ssize_t n = ::write(fd, data, static_cast<size_t>(std::min<qint64>(size, 1 << 30)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        data += n;
        size -= n;
    }
    return 0;
}

}  // namespace

// Absolute now, so a later change of the current folder does not move it and its temporaries
// compare equal to the paths removeLeftovers builds.
FileWriter::FileWriter(QString destination, Existing existing)
    : destination_(QFileInfo(destination).absoluteFilePath()), existing_(existing) {}

FileWriter::~FileWriter() { cancel(); }

void FileWriter::fail(const QString& step, int error) {
    // cancel comes after the message: after any failure the descriptor is closed and open must run
    // again.
    error_ = QStringLiteral("Cannot %1 %2: %3").arg(step, destination_, QString::fromLocal8Bit(std::strerror(error)));
    cancel();
}

bool FileWriter::open() {
    // Refuses while a file is already open or named; after commit or cancel it may open again.
    if (fd_ >= 0 || !temporary_.isEmpty()) return false;
    error_.clear();
    written_ = 0;
    // An unnamed file in the destination's folder where the file system has them (and it can be
    // named later, through /proc): a process that ends before the commit leaves nothing behind.
    static const bool canName = ::access("/proc/self/fd", X_OK) == 0;
    const QByteArray folder = QFile::encodeName(QFileInfo(destination_).absolutePath());
    const int unnamed = canName ? ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
    if (unnamed >= 0) {
        fd_ = unnamed;
        return true;
    }
    // These errors mean the file system has no unnamed files, so a named one is tried; any other
    // error fails at once.
    if (canName && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        const int error = errno;
        error_ = QStringLiteral("Cannot create a file beside %1: %2").arg(destination_, QString::fromLocal8Bit(std::strerror(error)));
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = destination_ + kPartial + randomSuffix();
        // O_EXCL fails with EEXIST on a taken name instead of opening it, so another file is never
        // written into.
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            temporary_ = candidate;
            hold(temporary_);
            return true;
        }
        if (errno != EEXIST) {
            const int error = errno;
            error_ = QStringLiteral("Cannot create a file beside %1: %2").arg(destination_, QString::fromLocal8Bit(std::strerror(error)));
            return false;
        }
    }
    error_ = QStringLiteral("Cannot create a file beside %1: no free name").arg(destination_);
    return false;
}

// Gives an unnamed file its name: the destination itself when a file there is kept (a name that
// is taken fails), else a temporary name beside it, to be renamed over the destination.
bool FileWriter::nameUnnamed(bool* inPlace) {
    // The /proc link names the open file; AT_SYMLINK_FOLLOW makes linkat link the file it points
    // to.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
    if (existing_ == Existing::Keep) {
        // linkat fails on a taken name, so Keep never replaces an existing file.
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, QFile::encodeName(destination_).constData(), AT_SYMLINK_FOLLOW) != 0) {
            fail(QStringLiteral("put in place"), errno);
            return false;
        }
        *inPlace = true;
        return true;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = destination_ + kPartial + randomSuffix();
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, QFile::encodeName(candidate).constData(), AT_SYMLINK_FOLLOW) == 0) {
            temporary_ = candidate;
            hold(temporary_);
            return true;
        }
        if (errno != EEXIST) {
            fail(QStringLiteral("name"), errno);
            return false;
        }
    }
    fail(QStringLiteral("name"), EEXIST);
    return false;
}

bool FileWriter::write(const char* data, qint64 size) {
    if (fd_ < 0) {
        if (error_.isEmpty()) error_ = QStringLiteral("Cannot write %1: not open").arg(destination_);
        return false;
    }
    if (size <= 0) return true;
    // The disk takes what it has room for; a write it has no room for fails as a full disk does.
    const qint64 room = disk::take(size);
    if (const int error = writeAll(fd_, data, room)) {
        fail(QStringLiteral("write"), error);
        return false;
    }
    written_ += room;
    // With 100 bytes of room, a write of 150 writes 100, counts them, then fails as ENOSPC and
    // cancels, so the partial file is dropped.
    if (room < size) {
        fail(QStringLiteral("write"), ENOSPC);
        return false;
    }
    return true;
}

bool FileWriter::commit() {
    if (fd_ < 0) {
        if (error_.isEmpty()) error_ = QStringLiteral("Cannot commit %1: not open").arg(destination_);
        return false;
    }
    // The bytes reach the disk before the name does: a crash after the rename finds the file whole.
    while (::fsync(fd_) != 0) {
        if (errno == EINTR) continue;
        fail(QStringLiteral("flush"), errno);
        return false;
    }
    bool inPlace = false;
    // A named temporary already has its name; only an unnamed file needs one here.
    if (temporary_.isEmpty() && !nameUnnamed(&inPlace)) return false;
    const int fd = fd_;
    // Cleared before close, so the cancel in a failure does not close it a second time.
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        const int error = errno;
        // The file is already at the destination, so it is unlinked again.
        if (inPlace) ::unlink(QFile::encodeName(destination_).constData());
        fail(QStringLiteral("close"), error);
        return false;
    }
    if (inPlace) return true;
    const QByteArray from = QFile::encodeName(temporary_);
    const QByteArray to = QFile::encodeName(destination_);
    if (existing_ == Existing::Replace) {
        if (::rename(from.constData(), to.constData()) != 0) {
            fail(QStringLiteral("put in place"), errno);
            return false;
        }
    } else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        int error = errno;
        // A file system without the flag: a second link fails the same way on a name that is taken.
        if (error == EINVAL || error == ENOSYS) {
            error = ::link(from.constData(), to.constData()) == 0 ? 0 : errno;
            if (error == 0) ::unlink(from.constData());
        }
        if (error != 0) {
            fail(QStringLiteral("put in place"), error);
            return false;
        }
    }
    // The temporary name is gone after the move, so it leaves the live set and cancel in the
    // destructor finds nothing to delete.
    release(temporary_);
    temporary_.clear();
    return true;
}

QString FileWriter::writtenPath() const {
    if (fd_ < 0) return {};
    // The open file's path so far: the /proc link for an unnamed file; empty once closed.
    return temporary_.isEmpty() ? QStringLiteral("/proc/self/fd/%1").arg(fd_) : temporary_;
}

void FileWriter::cancel() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(QFile::encodeName(temporary_).constData());
        release(temporary_);
        temporary_.clear();
    }
}

void FileWriter::removeLeftovers(const QString& destination) {
    const QFileInfo info(destination);
    const QString prefix = info.fileName() + kPartial;
    const QDir folder = info.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // The set knows only this process's writers, so a matching temporary of another process is
    // removed.
    QMutexLocker lock(&g_liveMutex);
    for (const QString& name : names) {
        // For data.db, data.db.partial-a1B2c3 matches and data.db.partial-old does not.
        if (!name.startsWith(prefix) || name.size() != prefix.size() + 6) continue;
        const QString path = QFileInfo(folder.filePath(name)).absoluteFilePath();
        if (!liveTemporaries().contains(path)) QFile::remove(path);
    }
}

namespace files {

bool writeWhole(const QString& path, const QByteArray& data, QString* error) {
    FileWriter writer(path);
    // A failed step skips the rest, and the writer's destructor cancels what was left.
    const bool written = writer.open() && writer.write(data) && writer.commit();
    if (!written && error) *error = writer.errorString();
    return written;
}

}  // namespace files

}  // namespace pf
