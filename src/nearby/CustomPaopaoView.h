#pragma once
// The callout of a place or hotel on the nearby map (layout "CustomPaopaoView"): the item's name
// and the buttons "导航" (navigate), "图片" (pictures) and "详情" (details). Each button tells the
// delegate, which is held weakly and hears only what it implements. Main run loop only.

#include "platform/location/Location.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/foundation/Weak.h"

#include <QString>

#include <memory>

class CustomPaopaoView;

class CustomPaopaoViewDelegate : public virtual pf::Trackable {
public:
    virtual void navigationCilckPaopaoView(CustomPaopaoView& view, pf::LocationCoordinate2D coordinate,
                                           const QString& title) {}
    virtual void imageCilckPaopaoView(CustomPaopaoView& view, const QString& title) {}
    virtual void detailCilckPaopaoView(CustomPaopaoView& view, const QString& sid) {}
};
// (The "Cilck" in these names is the design documents' spelling; keep it.)

class CustomPaopaoView : public pf::View {
public:
    static constexpr const char* layoutName = "CustomPaopaoView";
    static void registerLayout();
    // The first view of the layout.
    static std::shared_ptr<CustomPaopaoView> loadTheView();

    explicit CustomPaopaoView(const pf::Rect& frame);

    pf::Label* name() const { return name_.get(); }
    pf::LocationCoordinate2D coordinate;
    QString uid;
    CustomPaopaoViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(CustomPaopaoViewDelegate* delegate) { delegate_ = pf::Weak<CustomPaopaoViewDelegate>(delegate); }

    // Actions of the layout's buttons.
    void goNavigation();
    void imageClick();
    void detailClick();

private:
    pf::Weak<pf::Label> name_;
    pf::Weak<CustomPaopaoViewDelegate> delegate_;
};
