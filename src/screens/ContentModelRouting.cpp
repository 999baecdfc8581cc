/*
 * Turns a content model id into one of the detail destinations and opens that destination's screen
 * with the maker registered for it. destinationFor decides the destination, makers() holds the
 * registrations in a function-local static map, and open goes from one to the other, answering
 * false at the first step that yields nothing.
 */
#include "src/screens/ContentModelRouting.h"

#include "platform/ui/controllers/NavigationController.h"

ContentModelRouting::Destination ContentModelRouting::destinationFor(const pf::Value& modelId, bool allowTourLine) {
    // A value that is not a string is compared through its description text, so every match below
    // stays textual.
    const QString model = modelId.isString() ? modelId.toString() : modelId.description();
    if (model == QLatin1String("11")) return Destination::HotelDetail;
    if (model == QLatin1String("10") || model == QLatin1String("99")) return Destination::AttractionDetail;
    if (model == QLatin1String("1")) return Destination::NewsDetail;
    if (model == QLatin1String("12") || model == QLatin1String("201") || model == QLatin1String("202"))
        return Destination::GuideArticle;
    // Without allowTourLine, "13" falls through to None like any unknown model.
    if (model == QLatin1String("13") && allowTourLine) return Destination::TourLineDetail;
    return Destination::None;
}

std::map<ContentModelRouting::Destination, ContentModelRouting::Maker>& ContentModelRouting::makers() {
    // A function-local static, so registrations made at start-up find the map built whatever the
    // order in which statics are initialised.
    static std::map<Destination, Maker> m;
    return m;
}

void ContentModelRouting::registerMaker(Destination destination, Maker maker) {
    // A second registration for the same destination replaces the first.
    makers()[destination] = std::move(maker);
}

bool ContentModelRouting::open(pf::NavigationController* navigation, const pf::Value& modelId, const pf::Value& id,
                               const QString& title, bool allowTourLine) {
    const Destination d = destinationFor(modelId, allowTourLine);
    if (d == Destination::None || !navigation) return false;
    auto it = makers().find(d);
    // A destination with no registration, or with an empty maker, opens nothing.
    if (it == makers().end() || !it->second) return false;
    auto screen = it->second(id, title);
    if (!screen) return false;
    navigation->pushViewController(screen, true);
    return true;
}
