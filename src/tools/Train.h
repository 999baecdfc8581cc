#pragma once
// One train as the travel data service describes it: eleven texts, in the service's order. A
// plain record, kept nowhere; nothing in the app makes one yet.

#include <QString>

class Train {
public:
    QString arriveTime;
    QString distance;
    QString endStation;
    QString startStation;
    QString startTime;
    QString taketime;
    QString totalendStation;  // so spelt
    QString totalStartStation;
    QString trains;
    QString trainTimeName;
    QString trainTypeName;
};
