#pragma once
// The Chinese texts that the map kit writes for route steps when the route service gives none:
// manoeuvres of the OSRM route API ("左转，沿中山路向东行驶200米") and legs of an OpenTripPlanner
// itinerary ("在人民路站乘坐1路，经过3站，到达火车站"). Plain functions of their arguments.

#include <QString>

namespace pf::routetext {

// A heading in twelfths of a turn clockwise from north (0–11).
int twelfths(double bearingDegrees);
// "东", "东北", ...: the eight compass words.
QString compassWord(double bearingDegrees);
// "80米" (to ten metres) under a kilometre, "1.2公里" from there.
QString distanceText(int metres);
QString maneuverInstruction(const QString& type, const QString& modifier, const QString& road, double bearingDegrees,
                            int distanceMetres, bool walking);
// `stops` < 0: not known. `last`: the leg ends at the destination.
QString transitInstruction(const QString& mode, const QString& route, const QString& headsign, const QString& from,
                           const QString& to, int distanceMetres, int stops, bool last);

}  // namespace pf::routetext
