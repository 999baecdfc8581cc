#pragma once
// The row of the offline city on the downloads screen: the city, the package's size, the
// download's progress bar and percentage, and the download button ("下载", "暂停" when selected).
// Made from the layout "DownloadCell" (reuse identifier "downloadCell").

#include "platform/ui/Label.h"
#include "platform/foundation/Weak.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"

#include <memory>

class DownloadCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "DownloadCell";
    static constexpr const char* reuseIdentifier = "downloadCell";
    static void registerLayout();

    DownloadCell();
    static std::shared_ptr<DownloadCell> cellWithTableView(pf::TableView& tableView);

    pf::Label* city() const { return city_.get(); }
    pf::Label* size() const { return size_.get(); }
    pf::ProgressView* progressBar() const { return progressBar_.get(); }
    pf::Label* percentage() const { return percentage_.get(); }
    pf::Button* downBtn() const { return downBtn_.get(); }

private:
    pf::Weak<pf::Label> city_, size_, percentage_;
    pf::Weak<pf::ProgressView> progressBar_;
    pf::Weak<pf::Button> downBtn_;
};
