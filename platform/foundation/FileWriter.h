#pragma once
// Writing the app's own files: every file the platform and the app write (user defaults, tag
// files, the picture caches, the photo album, downloads, offline packages) goes through here, and
// so does the object store's SQLite (platform/data), so a test can make the disk fail for all of
// them in one place (`pf::disk`).
//
// A FileWriter writes one file whole or not at all: the bytes go into a temporary file in the
// destination's folder (an unnamed one where the file system has them, so a process that ends
// before the commit leaves nothing; else "NAME.partial-XXXXXX"), every write is checked (a short
// write is an error, not a retry of the rest at another time), and `commit` flushes the file to
// the disk, closes it and renames it over the destination, each step checked. A write, flush,
// close or rename that fails removes the temporary file and leaves whatever was at the destination
// whole; so does a writer that goes before its commit. Any thread; a writer is used by one thread
// at a time; blocks.

#include <QByteArray>
#include <QString>

#include <optional>

namespace pf {

class FileWriter {
public:
    // What the commit does when a file already stands at the destination.
    enum class Existing { Replace, Keep };

    explicit FileWriter(QString destination, Existing existing = Existing::Replace);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Makes the temporary file (the destination's folder must exist). False: nothing was made.
    [[nodiscard]] bool open();
    // Appends the bytes; false when any of them could not be written (the writer is then spent:
    // the temporary file is gone and nothing more is written).
    [[nodiscard]] bool write(const char* data, qint64 size);
    [[nodiscard]] bool write(const QByteArray& data) { return write(data.constData(), data.size()); }
    // Puts the file in place. False: nothing changed at the destination (with Existing::Keep, also
    // when a file stands there).
    [[nodiscard]] bool commit();
    // Throws the temporary file away; the destination stays as it was.
    void cancel();

    const QString& destination() const { return destination_; }
    qint64 bytesWritten() const { return written_; }
    bool isOpen() const { return fd_ >= 0; }
    // Where the bytes written so far can be read back before the commit (the temporary file, or
    // the handle of an unnamed one under /proc); empty when the writer is not open.
    QString writtenPath() const;
    // Why the last step failed, in words for a log.
    const QString& errorString() const { return error_; }

    // Removes what writers of `destination` with named temporary files left when the process ended
    // before their commit ("NAME.partial-*") unless a writer of this process still holds it.
    // Blocks on the folder's listing: for a download's start, not for every small write.
    static void removeLeftovers(const QString& destination);

private:
    void fail(const QString& step, int error);
    [[nodiscard]] bool nameUnnamed(bool* inPlace);

    QString destination_;
    Existing existing_;
    QString temporary_;
    int fd_ = -1;
    qint64 written_ = 0;
    QString error_;
};

namespace files {

// Writes `data` as the whole file at `path` through a FileWriter; false (with the reason in
// `error`) leaves the file that was there as it was.
[[nodiscard]] bool writeWhole(const QString& path, const QByteArray& data, QString* error = nullptr);

}  // namespace files

// The disk as the writers see it. In a normal run it takes whatever the file system takes; a test
// can make it fill up (every writer then fails as on a full disk, "No space left on device").
namespace disk {

// The disk takes `bytes` more bytes of new file content, then is full. Any thread.
void setSpaceLeft(qint64 bytes);
// Back to the file system's own space (the start of every test).
void reset();
// The space a test left, or none when there is no limit.
std::optional<qint64> spaceLeft();
// How many of `bytes` new bytes the disk takes now (all of them without a limit); what it takes
// is counted against the space left. For writers of the platform.
qint64 take(qint64 bytes);

}  // namespace disk

}  // namespace pf
