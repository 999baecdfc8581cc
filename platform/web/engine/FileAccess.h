#pragma once
// Which local files a web page may read. Pages see nothing of the machine's files except the
// app's own bundle folder, and only pages that the app itself loads from that folder (a bundle
// file, or HTML text whose base address lies in the folder) may use its pictures, style sheets,
// scripts, fonts and media. No page may read a local file as data (requests from script, frames,
// plug-ins, workers) or navigate to one; only the app opens a bundle file as a page.
// A path counts by where it really leads: links and ".." are resolved first, and a file that does
// not exist is refused.

#include <QString>
#include <QUrl>

namespace pf::web {

enum class FileRequest {
    AppPage,         // the app loads the file as the page
    PageNavigation,  // the page (link, script, redirect) goes to the file
    Frame,           // a frame of the page shows the file
    Asset,           // picture, style sheet, script, font, media, icon
    Data,            // anything else: requests from script, plug-ins, workers, pings
};

// Whether `target` (a file address) may be read; `pageUrl` is the address of the page that asks
// (for HTML text, its base address).
[[nodiscard]] bool mayReadLocalFile(const QUrl& target, const QUrl& pageUrl, FileRequest kind,
                                    const QString& bundleFolder);

// Whether an existing path lies inside the folder (or is the folder), after resolving both.
[[nodiscard]] bool isInsideFolder(const QString& path, const QString& folder);

}  // namespace pf::web
