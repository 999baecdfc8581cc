#pragma once
// The callout of an attraction on the nearby map (layout "HotelPopView"): the item's name and the
// buttons "导航" (navigate, outlet `nav`), "图片" (pictures, `icon`), "语音" (audio guide, `sound`)
// and "详情" (details, `voiceBut`). Each button tells the delegate, which is held weakly and hears
// only what it implements. Main run loop only.

#include "platform/location/Location.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/foundation/Weak.h"

#include <QString>

#include <memory>

class HotelPopView;

class HotelPopViewDelegate : public virtual pf::Trackable {
public:
    virtual void navWithHotelPopView(HotelPopView& view, pf::LocationCoordinate2D coordinate, const QString& title) {}
    virtual void imageWithHotelPopView(HotelPopView& view, const QString& title) {}
    virtual void soundWithHotelPopView(HotelPopView& view, const QString& title) {}
    virtual void detailWithHotelPopView(HotelPopView& view, const QString& sid) {}
};

class HotelPopView : public pf::View {
public:
    static constexpr const char* layoutName = "HotelPopView";
    static void registerLayout();
    // The first view of the layout.
    static std::shared_ptr<HotelPopView> loadTheView();

    explicit HotelPopView(const pf::Rect& frame);

    pf::View* view() const { return view_.get(); }
    pf::Label* title() const { return title_.get(); }
    pf::Button* nav() const { return nav_.get(); }
    pf::Button* icon() const { return icon_.get(); }
    pf::Button* sound() const { return sound_.get(); }
    pf::Button* voiceBut() const { return voiceBut_.get(); }
    pf::LocationCoordinate2D coordinate;
    QString uid;
    HotelPopViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(HotelPopViewDelegate* delegate) { delegate_ = pf::Weak<HotelPopViewDelegate>(delegate); }

    // Actions of the layout's buttons.
    void navBtnClick();
    void imageBtnClick();
    void soundBtnClick();
    void detailsClick();

private:
    QString titleText() const { return title() ? title()->text() : QString(); }

    std::shared_ptr<pf::View> view_;
    pf::Weak<pf::Label> title_;
    pf::Weak<pf::Button> nav_, icon_, sound_, voiceBut_;
    pf::Weak<HotelPopViewDelegate> delegate_;
};
