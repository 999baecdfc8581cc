#pragma once
// A few values kept in the user defaults, above all the last known location.

#include "platform/foundation/Value.h"

class AppCache {
public:
    static void setCurrentLocationLat(const pf::Value& lat);
    static pf::Value getCurrentLocationLat();
    static void setCurrentLocationLng(const pf::Value& lng);
    static pf::Value getCurrentLocationLng();
    static void setMemberID(const pf::Value& memberId);
    static pf::Value getMmeberID();
    static void setSyncDate(const pf::Value& date);
    static pf::Value getSyncDate();
    static void setMessageID(const pf::Value& time);
    static pf::Value getMessageID();
};
