#pragma once
// The version queries of the app.

#include "src/net/BaseService.h"

class SoftwareService : public BaseService {
public:
    // Posts "soft_manage!selectNewVersion.action?" on the ".action" interface with "type" and the
    // signature. The version in the answer is not passed on: nothing is called back.
    static void getCurrentVersionByType(int type);
    // Posts "home/update.jspx" with "smVersion" (the bundle's "CFBundleVersion") and "smPlatform"
    // ("ios") to the content server and passes the whole answer on.
    static void getCurrentVersionSuccess(Success success);
};
