/*
 * Carries out the callout buttons of both callout kinds, sending the paired CustomPaopaoView and
 * HotelPopView delegate methods into shared helpers for navigation and pictures. Two hooks of the
 * deriving map decide what a title maps to: usesStoredRecords picks store lookups through
 * storedByTitle, and otherwise only openerItem's title is matched. The CustomPaopaoView detail is
 * the only asynchronous path, and detailLoading_ gives each tap a ticket so only the latest answer
 * or failure acts.
 */
#include "src/nearby/NearbyCallouts.h"

#include "platform/data/Predicate.h"
#include "platform/photos/PhotoBrowser.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/controllers/NavigationController.h"
#include "src/content/HotspotService.h"
#include "src/config/NSObject+NotNull.h"
#include "src/screens/ContentModelRouting.h"
#include "src/nearby/NearbyItem.h"
#include "src/routes/MapPointController.h"
#include "src/store/BaseDao.h"
#include "src/store/BaseDomain.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIViewController+Addons.h"

#include <QStringList>

namespace {

const QString kCheckmark = QStringLiteral("Checkmark");

// The stored records of an entity whose title is `title`.
pf::Array storedByTitle(const QString& entity, const QString& title) {
    pf::Array arguments;
    arguments.push_back(pf::Value(title));
    const pf::Predicate predicate = pf::Predicate::withFormat(QStringLiteral("title==%@"), arguments);
    pf::Array out;
    // Each record is cast up to pf::Object so it fits a pf::Array, in the order the store returns;
    // a title with no match gives an empty array.
    for (const auto& r : BaseDao::selectByNameAndPredicate(entity, predicate)) {
        out.emplace_back(std::static_pointer_cast<pf::Object>(r));
    }
    return out;
}

}  // namespace

void NearbyCallouts::toast(const QString& message) { showAlertWIthMessage(calloutScreen(), message, kCheckmark); }

bool NearbyCallouts::isOpenerItem(const QString& title) const {
    // Without an opener nothing matches, not even an empty title; with one, the match is exact on
    // the title as NearbyItem reads it.
    return !openerItem().isNothing() && NearbyItem::of(openerItem()).title == title;
}

// ---- navigate -------------------------------------------------------------------------------

void NearbyCallouts::navigate(pf::LocationCoordinate2D coordinate, const QString& title) {
    auto point = std::make_shared<MapPointController>();
    point->setTitleText(title);
    point->setCoordinate(coordinate);
    if (pf::NavigationController* nav = calloutScreen().navigationController()) nav->pushViewController(point, true);
}

void NearbyCallouts::navigationCilckPaopaoView(CustomPaopaoView&, pf::LocationCoordinate2D coordinate,
                                               const QString& title) {
    navigate(coordinate, title);
}

void NearbyCallouts::navWithHotelPopView(HotelPopView&, pf::LocationCoordinate2D coordinate, const QString& title) {
    navigate(coordinate, title);
}

// ---- pictures -------------------------------------------------------------------------------

void NearbyCallouts::imageCilckPaopaoView(CustomPaopaoView&, const QString& title) { showPictures(title); }

void NearbyCallouts::imageWithHotelPopView(HotelPopView&, const QString& title) { showPictures(title); }

// On the tab root, from a list or with a category chosen, a place's pictures are the stored ones of
// its title; opened from a detail or panorama, only the opener's own item has pictures (the
// opener's), and any other place has none.
void NearbyCallouts::showPictures(const QString& title) {
    pf::Array pictures;
    if (usesStoredRecords()) pictures = storedByTitle(QStringLiteral("HotspotPic"), title);
    else if (isOpenerItem(title)) pictures = openerPictures();
    QStringList urls;
    for (const pf::Value& picture : pictures) {
        // Stored pictures are records read through value(), and the opener's are dictionaries read
        // by key; both give imgPath, in the order held.
        if (auto record = picture.as<BaseDomain>()) {
            urls << record->value(QStringLiteral("imgPath")).toString();
        } else {
            urls << picture["imgPath"].toString();
        }
    }
    if (urls.isEmpty()) {
        toast(QStringLiteral("暂无图片"));
        return;
    }
    calloutScreen().presentViewController(std::make_shared<pf::PhotoBrowser>(urls), true);
}

// ---- audio guide ----------------------------------------------------------------------------

// The guides of the stored records of the title, or, opened from a detail or panorama, the
// opener's own item's guide; any other place has none and nothing happens.
void NearbyCallouts::soundWithHotelPopView(HotelPopView&, const QString& title) {
    pf::Array items;
    // playGuides is reached even with an empty array when the title is not the opener's; what
    // happens then is up to the deriving map.
    if (usesStoredRecords()) {
        items = storedByTitle(QStringLiteral("HotspotAll"), title);
    } else if (isOpenerItem(title)) {
        items.push_back(openerItem());
    }
    playGuides(items);
}

// ---- details --------------------------------------------------------------------------------

void NearbyCallouts::detailCilckPaopaoView(CustomPaopaoView&, const QString& sid) {
    if (!isNotEmpty(pf::Value(sid))) {
        toast(QStringLiteral("暂无详情"));
        return;
    }
    // A new ticket makes an earlier tap's pending answer fail its finish check, so after two quick
    // taps only the second one's detail can open.
    const RequestToken::Ticket ticket = detailLoading_.start();
    HotspotService::requestHotspotDetailById(
        pf::Value(sid), HotspotService::kHotelType,
        pf::deliveryTo(this, [ticket, sid](NearbyCallouts& self, const pf::Value& answer) {
            if (!self.detailLoading_.finish(ticket)) return;
            // Only a HotspotAll entry that is a record with a non-empty title counts; a missing
            // entry, another value type or an empty title all lead to the toast.
            auto record = answer["HotspotAll"].as<BaseDomain>();
            if (record && isNotEmpty(record->value(QStringLiteral("title")))) {
                ContentModelRouting::open(self.calloutScreen().navigationController(), pf::Value(QStringLiteral("11")),
                                          pf::Value(sid));
            } else {
                self.toast(QStringLiteral("暂无详情"));
            }
        }),
        pf::deliveryTo(this, [ticket](NearbyCallouts& self) {
            // A failure belonging to a superseded tap is dropped silently; only the current tap
            // shows the failure text.
            if (self.detailLoading_.finish(ticket)) {
                requestwait::showFailure(self.calloutScreen());
            }
        }));
}

void NearbyCallouts::detailWithHotelPopView(HotelPopView&, const QString& sid) {
    if (!isNotEmpty(pf::Value(sid))) {
        toast(QStringLiteral("暂无详情"));
        return;
    }
    // This callout's detail opens at once, with no request and no ticket.
    ContentModelRouting::open(calloutScreen().navigationController(), pf::Value(QStringLiteral("10")), pf::Value(sid));
}
