#pragma once
// The rules that RouteAnnotation(Addons) and HotspotAll(Addons) share over a list of map points:
// which points count, the order by distance, the mean centre and the automatic zoom level. The two
// differ only in how they read a point and store its distance, and in the level for the closest
// points. Internal to src/map.

#include "platform/location/Location.h"

#include <functional>
#include <memory>
#include <vector>

namespace mappoints {

// Counts for the centre and the level: not at exactly (0, 0), and the whole degrees of its
// magnitudes at most 180 (longitude) and 90 (latitude).
bool isValid(pf::LocationCoordinate2D c);

// Metres between two coordinates, as the platform's location distance measures them.
double metresBetween(pf::LocationCoordinate2D a, pf::LocationCoordinate2D b);

// The mean of the valid coordinates, or (0, 0) when there is none.
pf::LocationCoordinate2D meanCentre(const std::vector<pf::LocationCoordinate2D>& coordinates);

// The level for a mean distance `d` in metres on a screen of `screenScale`, with `closest` for a
// mean under 42.4 metres.
unsigned levelForMeanDistance(double d, unsigned closest, double screenScale);

// Orders items by distance from `from` (stable), storing each distance with `store`.
template <class T>
std::vector<std::shared_ptr<T>> sortByDistance(const std::vector<std::shared_ptr<T>>& items, pf::LocationCoordinate2D from,
                                              const std::function<pf::LocationCoordinate2D(const T&)>& coordinate,
                                              const std::function<void(T&, double)>& store,
                                              std::vector<double>* distances = nullptr) {
    std::vector<std::pair<double, std::shared_ptr<T>>> keyed;
    for (const auto& item : items) {
        if (!item) continue;
        const double d = metresBetween(coordinate(*item), from);
        store(*item, d);
        keyed.emplace_back(d, item);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<T>> out;
    for (auto& [d, item] : keyed) {
        if (distances) distances->push_back(d);
        out.push_back(std::move(item));
    }
    return out;
}

// The automatic level: 13 for no items; else the mean distance of the valid items (the sum over
// their count, or over 1 for a count of 0 or 1) gives the level.
template <class T>
unsigned autoLevel(const std::vector<std::shared_ptr<T>>& items, pf::LocationCoordinate2D from,
                   const std::function<pf::LocationCoordinate2D(const T&)>& coordinate,
                   const std::function<void(T&, double)>& store, unsigned closest, double screenScale) {
    if (items.empty()) return 13;
    std::vector<double> distances;
    const auto sorted = sortByDistance(items, from, coordinate, store, &distances);
    double sum = 0;
    int count = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (!isValid(coordinate(*sorted[i]))) continue;
        sum += distances[i];
        ++count;
    }
    const double d = sum / (count <= 1 ? 1 : count);
    return levelForMeanDistance(d, closest, screenScale);
}

}  // namespace mappoints
