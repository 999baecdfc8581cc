#pragma once
// The QR scanner ("扫一扫"): the live camera picture under the navigation bar with a scan line
// moving up and down over it. The first QR code read is opened in the browser when it is a web
// address, else shown in the alert "搜索结果"; while the same code stays in view it is handled
// once.

#include "platform/camera/CameraReaderView.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/controllers/ViewController.h"

#include <QString>

#include <memory>

class ScanfViewController : public pf::ViewController, public pf::CameraReaderViewDelegate {
public:
    // A code that frames read without it for this long has left the view.
    static constexpr double goneAfterSeconds = 0.5;

    ScanfViewController();
    ~ScanfViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Sets up the reader and the scan line.
    void scanAction();
    // The timer's tick: the scan line moves by 2 points.
    void animation1();

    void readerViewDidReadSymbols(pf::CameraReaderView& view, const std::vector<pf::ScannedSymbol>& symbols,
                                  const QImage& image) override;
    void readerViewDidReadNothing(pf::CameraReaderView& view, const QImage& image) override;

    pf::CameraReaderView* readerView() const { return readerView_.get(); }
    pf::ImageView* line() const { return line_.get(); }
    int num() const { return num_; }
    bool upOrdown() const { return upOrdown_; }
    bool isTimerRunning() const { return timer_.isActive(); }

private:
    std::shared_ptr<pf::CameraReaderView> readerView_;
    std::shared_ptr<pf::ImageView> line_;
    pf::Timer timer_;
    int num_ = 0;
    bool upOrdown_ = false;
    // The code handled last, and when it was last seen.
    QString handled_;
    double lastSeen_ = 0;
};
