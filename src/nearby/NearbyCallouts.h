#pragma once
// NearbyCallouts: what the buttons of the nearby map's callouts do, for the map that derives from
// it (the way RouteMapScreen serves its two screens: the map gives a few hooks).
// - 导航 pushes the map point of the pin (MapPointController).
// - 图片 shows the pictures of the tapped place in the photo browser: the stored pictures of that
//   title, or, on a map opened from a detail or panorama, the opener's pictures for the opener's
//   own item and none for any other place; "暂无图片" when there are none.
// - 语音 loads the audio guide of the stored records of that title, or, on a map opened from a
//   detail or panorama, of the opener's own item only (another place: nothing happens).
// - 详情 opens the attraction detail at once (kinds 1, 2, 4), or the hotel detail once its record
//   has come with a title ("暂无详情" without one, the failure text when it could not be had; only
//   the latest tap's answer counts). An empty id says "暂无详情".
// The opener's item (a detail or panorama screen's) is compared by title; it is kept apart from
// the answers that replace the map's items, so a pin is never taken for the item that happens to
// come first. On the tab root, from a list or once a category is chosen every title is looked up
// in the store. Main run loop only.

#include "platform/foundation/Value.h"
#include "platform/ui/controllers/ViewController.h"
#include "src/nearby/CustomPaopaoView.h"
#include "src/nearby/HotelPopView.h"
#include "src/net/RequestToken.h"

#include <QString>

class NearbyCallouts : public CustomPaopaoViewDelegate, public HotelPopViewDelegate {
public:
    void navigationCilckPaopaoView(CustomPaopaoView& view, pf::LocationCoordinate2D coordinate,
                                   const QString& title) final;
    void imageCilckPaopaoView(CustomPaopaoView& view, const QString& title) final;
    void detailCilckPaopaoView(CustomPaopaoView& view, const QString& sid) final;
    void navWithHotelPopView(HotelPopView& view, pf::LocationCoordinate2D coordinate, const QString& title) final;
    void imageWithHotelPopView(HotelPopView& view, const QString& title) final;
    void soundWithHotelPopView(HotelPopView& view, const QString& title) final;
    void detailWithHotelPopView(HotelPopView& view, const QString& sid) final;

protected:
    // The screen that pushes, presents and says things.
    virtual pf::ViewController& calloutScreen() = 0;
    // Titles are looked up in the store rather than compared with the opener's item.
    virtual bool usesStoredRecords() const = 0;
    // The opener's item (nothing without one) and its pictures.
    virtual const pf::Value& openerItem() const = 0;
    virtual const pf::Array& openerPictures() const = 0;
    // Loads the audio guides of the items.
    virtual void playGuides(const pf::Array& items) = 0;

private:
    bool isOpenerItem(const QString& title) const;
    void navigate(pf::LocationCoordinate2D coordinate, const QString& title);
    void showPictures(const QString& title);
    void toast(const QString& message);

    RequestToken detailLoading_;
};
