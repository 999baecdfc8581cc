#pragma once
// The video screen: the clip fills the screen in the program's own player view; while it is on,
// the application's full-screen flag lets the window turn, and the zoom button turns the device
// between portrait and landscape. Leaving the screen stops playback.

#include "platform/ui/controllers/ViewController.h"
#include "src/media/JZVideoPlayerView.h"

#include <QString>

#include <memory>

class VedioDetailViewController : public pf::ViewController, public JZPlayerViewDelegate {
public:
    VedioDetailViewController();

    void setVedioURL(const QString& url) { vedioURL_ = url; }
    QString vedioURL() const { return vedioURL_; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initJZPlayer();

    void playerViewZoomButtonClicked(JZVideoPlayerView& view) override;
    void JZOnBackBtn() override;
    void playerViewDidFailToLoad(JZVideoPlayerView& view) override;

    void willRotateToInterfaceOrientation(pf::InterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(pf::InterfaceOrientation fromOrientation) override;

    JZVideoPlayerView* player() const { return jzPlayer_.get(); }
    // The last text read from Singleton.
    QString str;

private:
    QString vedioURL_;
    std::shared_ptr<JZVideoPlayerView> jzPlayer_;
};
