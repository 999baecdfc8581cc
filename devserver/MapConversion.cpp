// The map service's coordinate conversion: the national offset of a device's fix, and the three
// conversion services that answer it.
#include "devserver/MapAnswers.h"
#include "devserver/MapService.h"

#include <cmath>

namespace devserver::map {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A sine term in x, the longitude offset in degrees, that is added to both the latitude and the
// longitude offsets.
double wave(double x) { return (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0; }

// Standard Base64 with '=' padding. Each full 3 bytes give 4 characters. For example, 4 input
// bytes give 6 characters plus "==".
std::string base64(const std::string& in) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int val = 0, bits = -6;
    for (unsigned char c : in) {
        val = (val << 8) + c;
        bits += 8;
        while (bits >= 0) {
            out.push_back(table[(val >> bits) & 0x3F]);
            bits -= 6;
        }
    }
    // Leftover bits (2 or 4) are shifted up with zero fill into one last 6-bit group.
    if (bits > -6) out.push_back(table[((val << 8) >> (bits + 8)) & 0x3F]);
    while (out.size() % 4) out.push_back('=');
    return out;
}

}  // namespace

// Fixes outside the fixed longitude/latitude box are returned unchanged; inside it, both offsets
// are computed from the fix's position.
LatLng offsetFromDevice(LatLng device) {
    if (device.lng < 72.004 || device.lng > 137.8347 || device.lat < 0.8293 || device.lat > 55.8271) return device;
    const double a = 6378245.0, ee = 0.00669342162296594323;
    // The polynomial and sine terms are evaluated on degrees relative to 105°E, 35°N.
    const double x = device.lng - 105.0, y = device.lat - 35.0;
    double dLat = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x)) + wave(x) +
                  (20.0 * std::sin(y * kPi) + 40.0 * std::sin(y / 3.0 * kPi)) * 2.0 / 3.0 +
                  (160.0 * std::sin(y / 12.0 * kPi) + 320.0 * std::sin(y / 30.0 * kPi)) * 2.0 / 3.0;
    double dLng = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x)) + wave(x) +
                  (20.0 * std::sin(x * kPi) + 40.0 * std::sin(x / 3.0 * kPi)) * 2.0 / 3.0 +
                  (150.0 * std::sin(x / 12.0 * kPi) + 300.0 * std::sin(x / 30.0 * kPi)) * 2.0 / 3.0;
    // Scales the two raw offsets into degrees. The ellipsoid values a and ee are used at the fix's
    // latitude, with the longitude term also divided by cos(latitude).
    const double phi = device.lat / 180.0 * kPi;
    const double w = 1.0 - ee * std::sin(phi) * std::sin(phi);
    dLat = dLat * 180.0 / ((a * (1 - ee)) / (w * std::sqrt(w)) * kPi);
    dLng = dLng * 180.0 / (a / std::sqrt(w) * std::cos(phi) * kPi);
    return {device.lat + dLat, device.lng + dLng};
}

// Returns nullopt for any other path so the caller can hand the request elsewhere. Each service
// reads its numbers from the form first and from the query otherwise.
std::optional<Answer> MapService::convert(const Request& r) const {
    const std::string& path = r.path;
    // A form value wins; the query value is used only when the form value is empty.
    auto field = [&](const char* key) {
        std::string v = r.formValue(key);
        return v.empty() ? r.queryValue(key) : v;
    };
    if (path == "/map/convert/ag/coord/convert") {
        double x = 0, y = 0;
        if (!parseNumber(field("x"), &x) || !parseNumber(field("y"), &y)) return jsonAnswer({{"error", 1}});
        // x is the longitude and y the latitude, hence {y, x}.
        const LatLng out = offsetFromDevice({y, x});
        // Both numbers are answered as Base64 of their six-decimal text, not as JSON numbers.
        return jsonAnswer({{"error", 0}, {"x", base64(fixed6(out.lng))}, {"y", base64(fixed6(out.lat))}});
    }
    if (path == "/map/mars/transgps.aspx") {
        double lat = 0, lng = 0;
        if (!parseNumber(field("lat"), &lat) || !parseNumber(field("lng"), &lng)) return jsonAnswer({{"error", 1}});
        const LatLng out = offsetFromDevice({lat, lng});
        return jsonAnswer({{"Lat", round6(out.lat)}, {"Lng", round6(out.lng)}});
    }
    if (path == "/kavrent/temp/geoconv/v1/") {
        Json result = Json::array();
        // Pairs are separated by ';' and written as "x,y". Empty coords give an empty result with
        // status 0, while one malformed pair fails the whole request.
        for (const auto& pair : split(field("coords"), ';')) {
            const auto xy = split(pair, ',');
            double x = 0, y = 0;
            if (xy.size() != 2 || !parseNumber(xy[0], &x) || !parseNumber(xy[1], &y)) {
                return jsonAnswer({{"status", 24}, {"message", "coords format error"}});
            }
            const LatLng out = offsetFromDevice({y, x});
            result.push_back({{"x", round6(out.lng)}, {"y", round6(out.lat)}});
        }
        return jsonAnswer({{"status", 0}, {"result", result}});
    }
    return std::nullopt;
}

}  // namespace devserver::map
