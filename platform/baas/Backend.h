#pragma once
// The backend-as-a-service client's stand-in. The app gives it its application id and client
// key at launch; they stay in memory and are never logged.

#include <QString>

namespace pf {

class Backend {
public:
    static void setApplicationId(const QString& appId, const QString& clientKey);
    static bool isConfigured();
    static QString applicationId();
    static void reset();
};

}  // namespace pf
