#pragma once
// One audio guide on the downloads screen: its name, the download's progress bar and percentage,
// the download button and the play button. Made from the layout "SoundDownloadView".

#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/foundation/Weak.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ProgressView.h"

#include <memory>

class SoundDownloadView : public pf::View {
public:
    static constexpr const char* layoutName = "SoundDownloadView";
    static void registerLayout();
    // The first view of the layout.
    static std::shared_ptr<SoundDownloadView> initWithView();

    SoundDownloadView();

    pf::Label* name() const { return name_.get(); }
    pf::ProgressView* progressBar() const { return progressBar_.get(); }
    pf::Button* downBtn() const { return downBtn_.get(); }
    pf::Label* percentage() const { return percentage_.get(); }
    pf::Button* showBtn() const { return showBtn_.get(); }

private:
    pf::Weak<pf::Label> name_;
    pf::Weak<pf::ProgressView> progressBar_;
    pf::Weak<pf::Button> downBtn_;
    pf::Weak<pf::Label> percentage_;
    pf::Weak<pf::Button> showBtn_;
};
