#pragma once
// What the nearby map takes from a screen that opens it: a list screen with the records loaded so
// far, a detail or panorama screen with its one item and its pictures. The screen of the scene
// "SurroundingViewController" implements it. Openers set only what they have.

#include "platform/foundation/Value.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class BaseDomain;

namespace pf {
class NavigationController;
}

class HotSpotMapInput {
public:
    virtual ~HotSpotMapInput() = default;
    // The items: HotspotAll records, or one dictionary with "title", "lat" and "lng".
    virtual void setArray(const pf::Array& records) = 0;
    // The opener's pictures of its item (HotspotPic records).
    virtual void setImageList(const pf::Array& pictures) {}
    // The opening mode: 0 tab root or list screen, 2 detail or panorama screen.
    virtual void setIndex(int index) {}
    // The display mode: 1 from a list screen, 2 from a detail or panorama screen.
    virtual void setPhotoIndex(int index) = 0;
    // The content kind of the opening list (2 attractions, 6 hotels).
    virtual void setDistinguishIndex(int index) = 0;
    // The screen title; empty: "我的周边".
    virtual void setTitleName(const QString& titleName) {}
};

// Pushes the nearby map (the scene "SurroundingViewController" of storyboard "Main"), animated,
// after `setUp` has given it its input; nothing when the scene is missing.
void openNearbyMap(pf::NavigationController& nav, const std::function<void(HotSpotMapInput&)>& setUp);

// The input of a detail screen: its record alone with its pictures, in the detail mode (2, 2).
void setDetailItem(HotSpotMapInput& input, const std::shared_ptr<BaseDomain>& record,
                   const std::vector<std::shared_ptr<BaseDomain>>& pictures);
