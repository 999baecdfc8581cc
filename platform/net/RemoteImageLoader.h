#pragma once
// The remote-image loader: images by address, kept in a memory cache and a disk cache (a folder
// under the caches folder) keyed by the address, and loaded into image views with a placeholder.
// Everything is called and answered on the main run loop (files are read, decoded and written on
// the background queue); each load keeps the run loop busy until it has answered, so a screenshot
// waits for pictures. Loads of an address that is already loading wait for that one load.

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <QCache>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace pf {

class RemoteImageLoader {
public:
    using Completion = std::function<void(std::shared_ptr<Image> image)>;

    // The process-wide loader.
    static RemoteImageLoader& shared();

    // The image at the address: from memory (answered at once), else from the disk cache or the
    // network (answered later on the main run loop). Nothing when the address is empty or
    // invalid, the answer's status is not 2xx, or the body is not an image.
    void loadImage(const QString& url, Completion completion);
    // Loads the address into the caches without a view.
    void prefetch(const QString& url);

    // The image if it is in the memory cache.
    std::shared_ptr<Image> cachedImage(const QString& url) const;
    // Where the address's image is (or would be) kept on disk.
    static QString diskCachePath(const QString& url);
    static QString diskCacheFolder();

    void clearMemory();
    void clearDisk();
    // Both caches.
    void clearCache();

private:
    RemoteImageLoader();
    void remember(const QString& url, const std::shared_ptr<Image>& image);
    // Caches the image of a load that has ended and answers everyone waiting for it.
    void finish(const QString& url, const std::shared_ptr<Image>& image);

    QCache<QString, std::shared_ptr<Image>> memory_;
    QHash<QString, std::vector<Completion>> loading_;
};

// Shows the placeholder (when there is one) and then the image at the address once it has loaded.
// A failed load leaves the placeholder; a later call for the same view replaces an earlier one
// that is still loading (the earlier answer is dropped).
void setImageWithURL(ImageView& view, const QString& url, std::shared_ptr<Image> placeholder = nullptr);
// Drops the view's load in flight, if any (the view keeps what it shows).
void cancelImageLoad(ImageView& view);

}  // namespace pf
