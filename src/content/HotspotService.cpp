#include "src/content/HotspotService.h"

#include "platform/foundation/Json.h"
#include "src/content/ContentItem.h"
#include "src/config/NSObject+NotNull.h"
#include "src/net/RequestFailure.h"
#include "src/net/ServiceRequest.h"
#include "src/net/WebHttpService.h"
#include "src/store/BaseDao.h"

#include <QLocale>

#include <memory>
#include <utility>

namespace {

const QString kDetailPath = QStringLiteral("content/detail.jspx");
const QString kPlacePath = QStringLiteral("place/list.jspx");

pf::Value object(std::shared_ptr<pf::Object> record) { return pf::Value(std::move(record)); }

// The decoded place answer: the text without surrounding white space, one trailing ";" and its
// enclosing parentheses, decoded (nothing when it does not decode); an answer that arrived decoded
// is taken as it is. No value when there is no text to decode.
std::optional<pf::Value> placeAnswer(const pf::Value& answer) {
    if (answer.isDictionary() || answer.isArray()) return answer;
    QString text = answer.toString().trimmed();
    if (text.endsWith(QLatin1Char(';'))) text = text.chopped(1).trimmed();
    if (text.startsWith(QLatin1Char('('))) text = text.mid(1, text.size() - 2);
    const QByteArray data = text.toUtf8();
    if (data.isEmpty()) return std::nullopt;
    return pf::json::decode(data).value_or(pf::Value());
}

// A place result as record values: the result with its name, location, category, address and uid
// under the names of the record's fields.
pf::Value placeValues(const pf::Value& place) {
    pf::Dictionary values = place.toDictionary();
    // A coordinate as text, in the shortest form that reads back as the same number.
    auto asText = [](const pf::Value& v) {
        if (v.isDouble()) return pf::Value(QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest));
        return isNotNull(v) ? pf::Value(v.description()) : pf::Value();
    };
    ContentItem::setValue(values, QStringLiteral("title"), place["name"]);
    ContentItem::setValue(values, QStringLiteral("lat"), asText(place["location"]["lat"]));
    ContentItem::setValue(values, QStringLiteral("lng"), asText(place["location"]["lng"]));
    ContentItem::setValue(values, QStringLiteral("hotspotType"), place["category"]);
    ContentItem::setValue(values, QStringLiteral("addr"), place["address"]);
    ContentItem::setValue(values, QStringLiteral("id"), place["uid"]);
    return pf::Value(std::move(values));
}

// The path of a list kind, or nothing for another kind.
QString listPath(int type) {
    if (type == HotspotService::kAttractionType) return QStringLiteral("hotspot/list.jspx");
    if (type == HotspotService::kHotelType) return QStringLiteral("tools/yp/hotel_list.jspx");
    return QString();
}

// A detail answer that is an item: a dictionary with an id. Only an item is stored: a record
// without an id would be added anew at each ask.
bool isItem(const pf::Value& answer) { return answer.isDictionary() && isNotEmpty(answer["id"]); }

// The detail answer as the callers take it: the record stored with its long texts, and the
// answer's "strokeLines" and "tags" when they are not empty.
pf::Value detailResult(const pf::Value& answer, int hotspotType) {
    pf::Dictionary result;
    result.set(QStringLiteral("HotspotAll"),
               object(ContentItem::storeHotspot(answer, hotspotType, ContentItem::detailFields())));
    for (const QString& key : {QStringLiteral("strokeLines"), QStringLiteral("tags")}) {
        if (isNotEmpty(answer[key])) result.set(key, answer[key]);
    }
    return pf::Value(std::move(result));
}

// Each result of a decoded place answer stored as a record, with its pictures.
pf::Array storePlaces(const pf::Value& decoded) {
    pf::Array made;
    BaseDao::Records records;
    for (const pf::Value& place : decoded["results"].toArray()) {
        if (!place.isDictionary()) continue;
        auto record = HotspotAll::initWithDictionary(placeValues(place));
        records.push_back(record);
        ContentItem::appendPictures(records, place["pictures"], place["name"], pf::Value());
        made.push_back(object(std::move(record)));
    }
    BaseDao::addOrUpdateEntities(records);
    return made;
}

ServiceRequest detail(const pf::Value& ID, ServiceRequest::Expect expect) {
    return {kDetailPath, {{QStringLiteral("id"), ID}}, std::move(expect)};
}

// An item is stored and handed on as the detail result; any other answer as no record.
ServiceRequest::Handler storeDetail(int hotspotType, HotspotService::Completion success) {
    return [hotspotType, success = std::move(success)](const pf::Value& answer) {
        if (!isItem(answer)) {
            if (success) success(pf::Value(pf::Dictionary()));
            return;
        }
        const pf::Value result = detailResult(answer, hotspotType);
        if (success) success(result);
        BaseDao::save();
    };
}

// The records of the items of a list answer with its "pager"; nothing without a pager.
ServiceRequest::Handler storePage(int type, HotspotService::Completion success) {
    return [type, success = std::move(success)](const pf::Value& answer) {
        const pf::Value& list = answer["list"];
        pf::Array records = isNotEmpty(list) ? ContentItem::storeItems(list, type, ContentItem::listFields()) : pf::Array();
        BaseDao::save();
        const pf::Value& pager = answer["pager"];
        if (isNotEmpty(pager) && success) {
            success(pf::Dictionary{{QStringLiteral("pager"), pager}, {QStringLiteral("list"), std::move(records)}});
        }
    };
}

ServiceRequest childAttractions(const pf::Value& ID) {
    return {kDetailPath, {{QStringLiteral("type"), "jingqd"}, {QStringLiteral("id"), ID}}, ServiceRequest::Expect::list()};
}

}  // namespace

void HotspotService::requestHotspotByType(int type, const pf::Dictionary& param, Completion success) {
    const QString path = listPath(type);
    if (path.isEmpty()) return;
    ServiceRequest{path, param}.send(storePage(type, std::move(success)));
}

void HotspotService::requestHotspotByType(int type, const pf::Dictionary& param, Completion success,
                                          RequestFailed failed) {
    const QString path = listPath(type);
    if (path.isEmpty()) return requestfailure::later(std::move(failed), requestfailure::lacking(QStringLiteral("a kind")));
    ServiceRequest{path, param, ServiceRequest::Expect::filled(QStringLiteral("pager"))}.send(
        storePage(type, std::move(success)), std::move(failed));
}

void HotspotService::requestHotspotDetailByType(int type, const pf::Value& ID, Completion success) {
    const pf::Dictionary parameters{{QStringLiteral("type"), type}, {QStringLiteral("id"), ID}};
    ServiceRequest{QStringLiteral("lbs/list.jspx"), parameters}.send([type, success](const pf::Value& answer) {
        pf::Array records = ContentItem::storeItems(answer["list"], type, ContentItem::lbsFields());
        if (success) success(pf::Value(std::move(records)));
        BaseDao::save();
    });
}

void HotspotService::requestHotspotDetailById(const pf::Value& ID, int hotspotType, Completion success) {
    detail(ID, ServiceRequest::Expect::anything()).send(storeDetail(hotspotType, std::move(success)));
}

// An object without an id stores nothing and is handed on as no record.
void HotspotService::requestHotspotDetailById(const pf::Value& ID, int hotspotType, Completion success,
                                              Failure failure) {
    detail(ID, ServiceRequest::Expect::object())
        .send(storeDetail(hotspotType, std::move(success)),
              failure ? RequestFailed([failure](const pf::HttpError&) { failure(); }) : RequestFailed());
}

// Only an item is an answer.
void HotspotService::requestHotspotDetailById(const pf::Value& ID, int hotspotType, Completion success,
                                              RequestFailed failed) {
    detail(ID, {isItem, QStringLiteral("an item with an id")})
        .send(storeDetail(hotspotType, std::move(success)), std::move(failed));
}

void HotspotService::requestChildAttractionById(const pf::Value& ID, Completion success) {
    childAttractions(ID).send(ServiceRequest::listOf(std::move(success)));
}

void HotspotService::requestChildAttractionById(const pf::Value& ID, Completion success, RequestFailed failed) {
    childAttractions(ID).send(ServiceRequest::listOf(std::move(success)), std::move(failed));
}

void HotspotService::requestChildAttractionByprams(const pf::Dictionary& prams, Completion success) {
    ServiceRequest{kPlacePath, prams}.send([success](const pf::Value& answer) {
        const std::optional<pf::Value> decoded = placeAnswer(answer);
        if (!decoded) return;
        pf::Array records = storePlaces(*decoded);
        if (success) success(pf::Value(std::move(records)));
        BaseDao::save();
    });
}

void HotspotService::requestChildAttractionByprams(const pf::Dictionary& prams, Completion success,
                                                   RequestFailed failed) {
    // The place answer is text that the post cannot decode, so it arrives as the raw text of a
    // failed post, which the failure callback then follows: that one tells the caller only when
    // the text brought no answer. An object without "results" (or whose "results" is no list) is
    // an answer of no places.
    auto told = std::make_shared<bool>(false);
    auto tell = [told, failed](const pf::HttpError& error) {
        if (*told) return;
        *told = true;
        if (failed) failed(error);
    };
    auto answered = [success, tell, told](const pf::Value& answer) {
        const std::optional<pf::Value> decoded = placeAnswer(answer);
        if (!decoded || !decoded->isDictionary()) {
            // A decoded answer is all there is; a raw text is followed by its failure.
            if (answer.isDictionary() || answer.isArray()) tell(requestfailure::lacking(QStringLiteral("an object")));
            return;
        }
        *told = true;
        pf::Array records = storePlaces(*decoded);
        if (success) success(pf::Value(std::move(records)));
        BaseDao::save();
    };
    WebHttpService::postTarget(WebHttpService::Target(), kPlacePath, prams, nullptr, false,
                               answered, [tell](const pf::HttpResponse&, const pf::HttpError& error) { tell(error); });
}

std::optional<pf::Value> HotspotService::unwrapPlaceAnswer(const pf::Value& answer) { return placeAnswer(answer); }
