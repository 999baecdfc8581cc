#pragma once
// ProgressHUD: the progress overlay: a dark rounded box in the middle of a view with a spinner
// (or a custom view, or nothing) above a one-line label and an optional detail line. It can hide
// itself after a delay; hiding fades it out and, when asked, removes it from its view.

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/Label.h"

#include <functional>
#include <memory>

namespace pf {

enum class ProgressHUDMode { Indeterminate, Determinate, CustomView, Text };

class ProgressHUD : public View {
public:
    explicit ProgressHUD(View* host);
    ~ProgressHUD() override;

    // Makes an overlay on `view`, adds it and shows it.
    static std::shared_ptr<ProgressHUD> showHUDAddedTo(View* view, bool animated);
    // Hides (and removes) the newest overlay on `view`; answers whether there was one.
    static bool hideHUDForView(View* view, bool animated);
    static ProgressHUD* HUDForView(View* view);

    ProgressHUDMode mode() const { return mode_; }
    void setMode(ProgressHUDMode mode);
    QString labelText() const { return label_->text(); }
    void setLabelText(const QString& text);
    QString detailsLabelText() const { return details_->text(); }
    void setDetailsLabelText(const QString& text);
    std::shared_ptr<View> customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    double progress() const { return progress_; }
    void setProgress(double progress) { progress_ = progress; }
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool on) { removeOnHide_ = on; }
    bool dimBackground() const { return dim_; }
    void setDimBackground(bool on) {
        dim_ = on;
        setNeedsDisplay();
    }
    void setCompletion(std::function<void()> completion) { completion_ = std::move(completion); }

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    // Shows the overlay while `seconds` pass on the clock, then hides it.
    void showWhileWaiting(double seconds, bool animated = true);
    bool isShowing() const { return showing_; }

    Label* label() const { return label_.get(); }
    Label* detailsLabel() const { return details_.get(); }

    static constexpr double fadeDuration = 0.3;

    void layoutSubviews() override;
    void draw(QPainter& painter, const Rect& rect) const override;

private:
    void finishHide();

    ProgressHUDMode mode_ = ProgressHUDMode::Indeterminate;
    std::shared_ptr<ActivityIndicatorView> spinner_;
    std::shared_ptr<Label> label_, details_;
    std::shared_ptr<View> customView_;
    double progress_ = 0;
    bool removeOnHide_ = false;
    bool dim_ = false;
    bool showing_ = false;
    Rect box_;
    uint64_t hideTimer_ = 0;
    uint64_t fadeGeneration_ = 0;
    std::function<void()> completion_;
};

}  // namespace pf
