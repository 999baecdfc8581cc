#pragma once
// The selectable label button of the filter panels: a label on a coloured background that flips
// between not selected and selected when a touch begins on it. Colours that the owner does not set
// take their defaults (normal: RGB 235, 230, 224 behind RGB 82, 78, 75; selected: RGB 89, 167, 58
// behind white).

#include "platform/ui/controls/Control.h"
#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/Label.h"

#include <memory>
#include <optional>

class SeletionButton : public pf::Control {
public:
    SeletionButton();
    explicit SeletionButton(const pf::Rect& frame);

    pf::Label* titleLabel() const { return titleLabel_.get(); }

    // On a change: keeps the state and shows its colours; the same value does nothing. The
    // platform's selected state is the same state.
    void setIsSelected(bool isSelected);
    void setSelected(bool on) override { setIsSelected(on); }

    pf::IndexPath indexPath() const { return indexPath_; }
    void setIndexPath(const pf::IndexPath& indexPath) { indexPath_ = indexPath; }

    // The colours in use (the owner's, else the defaults); setting one shows it at once.
    pf::Color normalBackgroundColor() const;
    void setNormalBackgroundColor(const pf::Color& color);
    pf::Color normalTextColor() const;
    void setNormalTextColor(const pf::Color& color);
    pf::Color highLightedBackgroundColor() const;
    void setHighLightedBackgroundColor(const pf::Color& color);
    pf::Color highLightedTextColor() const;
    void setHighLightedTextColor(const pf::Color& color);

    // The label sized to its text; the label grown by 5 points on every side gives the button's
    // width and height (each only when its flag is set), the origin stays; the label is centred.
    void sizeToFit() override { sizeToFitWithWidthFlag(true, true); }
    void sizeToFitOnlyWidth() { sizeToFitWithWidthFlag(true, false); }
    void sizeToFitWithWidthFlag(bool width, bool height);
    // The label sized to its text, the button given the frame, the label centred.
    void sizeToFitWithFrame(const pf::Rect& frame);

    void layoutSubviews() override;
    // A touch that begins on the button flips its state before the touch-down actions are sent.
    bool beginTracking(const pf::Touch& touch) override;

private:
    void loadCustom();
    void changeStatus();
    void centreLabel();

    std::shared_ptr<pf::Label> titleLabel_;
    pf::IndexPath indexPath_;
    std::optional<pf::Color> normalBackground_, normalText_, highLightedBackground_, highLightedText_;
};
