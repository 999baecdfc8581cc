#pragma once
// The local file that Qt Multimedia plays for an address: a local file as it is, an http or https
// address downloaded whole into a temporary file under the caches. Used by the audio and video
// engines.

#include <QString>
#include <QTemporaryFile>
#include <QUrl>

#include <functional>
#include <memory>

namespace pf::media {

struct MediaFile {
    QString path;                            // the file to play; empty on failure
    std::unique_ptr<QTemporaryFile> download; // the downloaded copy, to keep while it plays
    QString error;                           // why there is no file
};

// Answers on the main run loop, never from inside the call, and not at all once `alive` has
// expired. `prefix` names the temporary file ("audio", "video").
void fetchMediaFile(const QUrl& url, const QString& prefix, std::weak_ptr<void> alive,
                    std::function<void(MediaFile file)> done);

}  // namespace pf::media
