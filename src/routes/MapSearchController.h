#pragma once
// MapSearchController ("路线搜索"): the route search entry for one destination: the start field
// ("当前位置"), the destination field, a swap button and the three mode buttons (tag 1 public
// transport, 2 car, 3 on foot), each of which opens the route screen. The fields only show
// texts: every route runs from the user's position to `coordinate`. Its layout is the bundle
// layout "MapSearchController".

#include "platform/location/Location.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/foundation/Weak.h"

#include <QString>

class MapSearchController : public pf::ViewController {
public:
    explicit MapSearchController(const QString& nibName = QString::fromLatin1(layoutName));

    static constexpr const char* layoutName = "MapSearchController";
    static void registerLayout();

    pf::LocationCoordinate2D coordinate() const { return coordinate_; }
    void setCoordinate(pf::LocationCoordinate2D coordinate) { coordinate_ = coordinate; }
    QString titleText() const { return titleText_; }
    void setTitleText(const QString& titleText) { titleText_ = titleText; }

    pf::TextField* startPoint() const { return startPoint_.get(); }
    pf::TextField* endPoint() const { return endPoint_.get(); }
    pf::View* topView() const { return topView_.get(); }

    void viewDidLoad() override;

    // The swap button: exchanges the two fields' texts.
    void changePoint(pf::Button* sender);
    // A mode button: the route screen for its mode (tags 1 to 3; any other tag opens nothing).
    void trafficChange(pf::Button* sender);

    // The layout hands over its fields and the mode buttons' view.
    void layoutDidLoad(const std::shared_ptr<pf::TextField>& start, const std::shared_ptr<pf::TextField>& end,
                       const std::shared_ptr<pf::View>& top);

private:
    pf::LocationCoordinate2D coordinate_;
    QString titleText_;
    pf::Weak<pf::TextField> startPoint_;
    pf::Weak<pf::TextField> endPoint_;
    pf::Weak<pf::View> topView_;
};
