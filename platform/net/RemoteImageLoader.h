#pragma once
// The remote-image loader: images by address, kept in a memory cache and a disk cache (a folder
// under the caches folder) keyed by the address, and loaded into image views with a placeholder.
// Everything is called and answered on the main run loop (files are read, decoded and put in place
// on the background queue, each job with only its own file); each load keeps the run loop busy
// until it has answered, so a screenshot waits for pictures. Loads of an address that is already
// loading wait for that one load.
//
// Pictures are decoded for the box they are shown in (PictureDecoder.h): an image view's size at
// the screen's scale, or the default box when no size is known; the memory cache holds at most
// `memoryLimitBytes` of decoded pixels and answers a load only when what it holds covers the box
// asked for. A body goes into a temporary file of the disk cache piece by piece as it arrives (the
// client's download into a FileWriter), so a picture in flight holds a piece of it, not all of it;
// it is decoded from that file and put in place only when it arrived whole (the client's checks)
// and decodes, and a transfer that fails or is cut leaves nothing. A disk that cannot take the
// body (full) has the picture fetched again into memory, shown and not kept. A file of the disk
// cache that no longer decodes is dropped and fetched again. A transfer has the request's
// default time-out as a whole.

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PictureDecoder.h"

#include <QCache>
#include <QHash>
#include <QSet>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace pf {

class FileWriter;

class RemoteImageLoader {
public:
    using Completion = std::function<void(std::shared_ptr<Image> image)>;

    // Decoded pixels the memory cache holds at most.
    static constexpr qsizetype memoryLimitBytes = 32 * 1024 * 1024;
    // The largest picture body taken from the network.
    static constexpr qint64 maximumBodyBytes = 32LL * 1024 * 1024;

    // The process-wide loader.
    static RemoteImageLoader& shared();

    // The image at the address decoded for a box of pixels (empty: the default box): from memory
    // (answered at once), else from the disk cache or the network (answered later on the main run
    // loop). Nothing when the address is empty, not http or https, the transfer failed or was cut
    // short, or the body is not a picture the decoder takes.
    void loadImage(const QString& url, Completion completion);
    void loadImage(const QString& url, QSize boxPixels, PictureFit fit, Completion completion);
    // A local picture file decoded for a box, through the same memory cache (keyed by the file's
    // path, size and time of change); answered on the main run loop.
    void loadFile(const QString& path, QSize boxPixels, PictureFit fit, Completion completion);
    // Loads the address into the caches without a view.
    void prefetch(const QString& url);

    // The image if it is in the memory cache (at whatever size it was decoded).
    std::shared_ptr<Image> cachedImage(const QString& url) const;
    // The image if the memory cache holds it large enough for the box.
    std::shared_ptr<Image> cachedImage(const QString& url, QSize boxPixels, PictureFit fit) const;
    // Where the address's image is (or would be) kept on disk.
    static QString diskCachePath(const QString& url);
    static QString diskCacheFolder();
    // The decoded bytes the memory cache holds now.

    void clearMemory();
    void clearDisk();
    // Both caches.
    void clearCache();

private:
    struct Waiter {
        QSize box;
        PictureFit fit;
        Completion completion;
    };
    struct Source;

    RemoteImageLoader();
    void remember(const QString& key, const std::shared_ptr<Image>& image);
    void load(const QString& key, const std::shared_ptr<Source>& source, QSize box, PictureFit fit,
              Completion completion);
    void start(const QString& key, const std::shared_ptr<Source>& source);
    void fetch(const QString& key, const std::shared_ptr<Source>& source);
    // Decodes a body that has arrived whole in its file and puts the file in place if it decodes.
    void keep(const QString& key, const std::shared_ptr<Source>& source, const std::shared_ptr<FileWriter>& file);
    void fetchIntoMemory(const QString& key, const std::shared_ptr<Source>& source);
    // The box that covers every load waiting for the key.
    void decodeBox(const QString& key, QSize* box, PictureFit* fit) const;
    // Caches the image of a load that has ended and answers everyone waiting for it; a waiter
    // that asked for more than it has loads again.
    void finish(const QString& key, const std::shared_ptr<Source>& source, const std::shared_ptr<Image>& image);

    QCache<QString, std::shared_ptr<Image>> memory_;
    QHash<QString, std::vector<Waiter>> loading_;
    // Keys of loads on their way that were decoded again for a larger box: once is enough,
    // whatever the decoder gave.
    QSet<QString> decodedAgain_;
};

// Shows the placeholder (when there is one) and then the image at the address once it has loaded,
// decoded for the view's size (its content mode tells whether the picture fills or fits it).
// A failed load leaves the placeholder; a later call for the same view replaces an earlier one
// that is still loading (the earlier answer is dropped).
void setImageWithURL(ImageView& view, const QString& url, std::shared_ptr<Image> placeholder = nullptr);
// The same for a local picture file; a load that fails (the file gone, a picture the decoder refuses
// or that does not fit its budget) shows `missing` when one is given.
void setImageWithContentsOfFile(ImageView& view, const QString& path, std::shared_ptr<Image> placeholder = nullptr,
                                std::shared_ptr<Image> missing = nullptr);
// Drops the view's load in flight, if any (the view keeps what it shows).
void cancelImageLoad(ImageView& view);
// The pixel box and fit a view shows a picture in (an empty box when its size is not known).
QSize boxForView(const ImageView& view, PictureFit* fit);

}  // namespace pf
