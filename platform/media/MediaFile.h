#pragma once
// The local file that Qt Multimedia plays for an address: a file of the app's own (its home folder
// or its bundle) as it is; an http or https address streamed into a temporary file under the
// caches, never held whole in memory, refused over a size cap, when it comes too slowly, when it
// is cut short or when it is a web page. Any other address (another scheme, a file elsewhere on
// the machine, a device) is refused. Used by the audio and video engines.

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>
#include <QUrl>

#include <functional>
#include <memory>

namespace pf::media {

// The largest clip and sound file taken from the network.
inline constexpr qint64 maximumVideoBytes = 512LL * 1024 * 1024;
inline constexpr qint64 maximumAudioBytes = 64LL * 1024 * 1024;

struct MediaFile {
    QString path;                            // the file to play; empty on failure
    std::unique_ptr<QTemporaryFile> download; // the downloaded copy, to keep while it plays
    QString error;                           // why there is no file
};

// Whether a local file lies inside the app's home folder or its bundle (links resolved).
[[nodiscard]] bool isAppFile(const QString& path);
// Whether the bytes begin as a web page or other markup does (after blanks): no media file does.
[[nodiscard]] bool looksLikeMarkup(const QByteArray& firstBytes);
// Whether the bytes begin as a sound file: MP3 (an ID3 tag or an MPEG frame), WAVE, Ogg, FLAC or
// MPEG-4 audio.
[[nodiscard]] bool looksLikeSound(const QByteArray& firstBytes);

// Answers on the main run loop, never from inside the call, and not at all once `alive` has
// expired. `prefix` names the temporary file ("audio", "video"); `maximumBytes` caps a download.
void fetchMediaFile(const QUrl& url, const QString& prefix, qint64 maximumBytes, std::weak_ptr<void> alive,
                    std::function<void(MediaFile file)> done);

}  // namespace pf::media
