#pragma once
// TypeSelectView: a drop-down grid (or one row) of type buttons that opens below its own top
// edge and pushes the content view under it down; an invisible cover over that content closes it.
// Its buttons come from the delegate; an extra "全部" ("all") button comes first unless switched
// off, and the delegate's buttons report their index counted from 0 either way.

#include "platform/ui/controls/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/foundation/Weak.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TypeSelectView;

// Every operation is optional: the defaults stand for "not implemented".
class TypeSelectViewDelegate : public virtual pf::Trackable {
public:
    virtual ~TypeSelectViewDelegate() = default;
    virtual std::shared_ptr<pf::Button> typeSelectViewButtonAtIndex(TypeSelectView& view, unsigned index) { return nullptr; }
    virtual std::optional<unsigned> numberOfButtonsInTypeSelectView(TypeSelectView& view) { return std::nullopt; }
    virtual QString typeSelectViewTitleForButtonAtIndex(TypeSelectView& view, unsigned index) { return {}; }
    virtual std::shared_ptr<pf::Image> typeSelectViewImgForButtonAtIndex(TypeSelectView& view, unsigned index) {
        return nullptr;
    }
    virtual void typeSelectViewDidClickButtonAtIndex(TypeSelectView& view, unsigned index) {}
    virtual void typeSelectViewDidHide(TypeSelectView& view) {}
    virtual void typeSelectViewdidExtraButtonClicked(TypeSelectView& view) {}
};

class TypeSelectView : public pf::View {
public:
    static constexpr double kGridRowHeight = 54;
    static constexpr double kRowButtonHeight = 50;

    explicit TypeSelectView(const pf::Rect& frame = {});

    unsigned column() const { return column_; }
    void setColumn(unsigned column) { column_ = column; }
    double borderx() const { return borderx_; }
    void setBorderx(double border) { borderx_ = border; }
    double bordery() const { return bordery_; }
    void setBordery(double border) { bordery_ = border; }
    unsigned numberOfButtons() const { return numberOfButtons_; }
    bool isShow() const { return isShow_; }
    std::shared_ptr<pf::Image> backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<pf::Image> image);
    bool extraBtnStatus() const { return extraBtnStatus_; }
    void setExtraBtnStatus(bool on) { extraBtnStatus_ = on; }
    // 0: a grid (the default); 1: one row.
    int theme() const { return theme_; }
    void setTheme(int theme) { theme_ = theme; }
    TypeSelectViewDelegate* typeDelegate() const { return typeDelegate_.get(); }
    // Stores the delegate (not retained) and reloads.
    void setTypeDelegate(TypeSelectViewDelegate* delegate);

    void reloadData();
    void reloadScrollView();
    // The button at the index (the extra one first), or nothing.
    pf::Button* buttonAtIndex(unsigned index) const;
    const std::vector<std::shared_ptr<pf::Button>>& buttons() const { return buttons_; }
    pf::ScrollView* scrollview() const { return scrollview_.get(); }
    pf::Button* coverBtn() const { return coverBtn_.get(); }
    pf::Button* extraBtn() const { return extraBtn_.get(); }
    double lastHeight() const { return lastHeight_; }

    // Opens to `height` over 0.5 seconds and pushes `view` down below it.
    void showBelowView(pf::View* view);
    void showBelowView(pf::View* view, double height);
    // Closes over 0.5 seconds and brings the view back up (only while open).
    void hide();
    void removeExtraBtn();

    void didButtonClicked(pf::Button* button);
    void didExtraBtnClicked();

private:
    std::shared_ptr<pf::Button> plainButton() const;

    std::shared_ptr<pf::ImageView> backgroundView_;
    std::shared_ptr<pf::ScrollView> scrollview_;
    std::shared_ptr<pf::Button> coverBtn_;
    std::shared_ptr<pf::Button> extraBtn_;
    std::vector<std::shared_ptr<pf::Button>> buttons_;
    pf::Weak<pf::View> coverView_;
    double lastHeight_ = 0;

    unsigned column_ = 4;
    double borderx_ = 7;
    double bordery_ = 0;
    unsigned numberOfButtons_ = 0;
    bool isShow_ = false;
    std::shared_ptr<pf::Image> backgroundImage_;
    bool extraBtnStatus_ = true;
    int theme_ = 0;
    pf::Weak<TypeSelectViewDelegate> typeDelegate_;
};
