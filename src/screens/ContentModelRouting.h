#pragma once
// The one rule that turns a content item's model and id into its detail screen. The slideshow,
// the search and the special-topic lists use it.

#include "platform/foundation/Value.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace pf {
class NavigationController;
class ViewController;
}

class ContentModelRouting {
public:
    enum class Destination { None, HotelDetail, AttractionDetail, NewsDetail, GuideArticle, TourLineDetail };

    // The detail screen for the model ("11" hotel, "10"/"99" attraction, "1" news, "12"/"201"/"202"
    // guide article, "13" tour line when `allowTourLine`); any other model opens nothing. The
    // comparison is of text.
    static Destination destinationFor(const pf::Value& modelId, bool allowTourLine = false);

    // Makes the screen of a destination with its inputs set: the content id, and the title where
    // the caller passes one. Screens register their maker when they exist.
    using Maker = std::function<std::shared_ptr<pf::ViewController>(const pf::Value& id, const QString& title)>;
    static void registerMaker(Destination destination, Maker maker);

    // Pushes the detail screen onto the stack (animated); answers whether a screen was opened.
    static bool open(pf::NavigationController* navigation, const pf::Value& modelId, const pf::Value& id,
                     const QString& title = QString(), bool allowTourLine = false);

private:
    static std::map<Destination, Maker>& makers();
};
