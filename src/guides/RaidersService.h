#pragma once
// The requests of the travel guides: the guide grids (food and shopping, humanities, the content
// channels) and one guide article. Each answer goes to the callback as it came (the decoded
// dictionary; after a failed post the raw answer text, or nothing); nothing is stored. With no
// network nothing is sent and nothing is called back. All operations are class-level.

#include "platform/foundation/Value.h"
#include "src/net/RequestFailure.h"

#include <functional>

class RaidersService {
public:
    using Completion = std::function<void(const pf::Value& answer)>;

    // A page of food or shopping guides of a type ("raiders/fs/list.jspx", "page" and "type").
    static void requestFoodShoppingWithPage(const pf::Value& page, const pf::Value& type, Completion success);
    // A page of humanities guides of a type ("raiders/humane_watch.jspx", "page" and "type").
    static void requestHumanWithPage(const pf::Value& page, const pf::Value& type, Completion success);
    // A page of a content channel ("content/list.jspx", "page" and "channelIds").
    static void requestHumanAndTipsListWithPage(const pf::Value& page, const pf::Value& channelIds,
                                                Completion success);
    // One guide article ("raiders/fs/detail.jspx", "id" as the caller holds it).
    static void requestFoodShoppingInfoWithID(const pf::Value& ID, Completion success);

    // The four above for a screen that waits on them: an answer that is not an object goes to
    // `failed`; exactly one of the two runs.
    static void requestFoodShoppingWithPage(const pf::Value& page, const pf::Value& type, Completion success,
                                            RequestFailed failed);
    static void requestHumanWithPage(const pf::Value& page, const pf::Value& type, Completion success,
                                     RequestFailed failed);
    static void requestHumanAndTipsListWithPage(const pf::Value& page, const pf::Value& channelIds,
                                                Completion success, RequestFailed failed);
    static void requestFoodShoppingInfoWithID(const pf::Value& ID, Completion success, RequestFailed failed);
    // Requests that no screen sends.
    // The tips ("raiders/tips.jspx"): the answer's "list".
    static void requestNewsWithPage(const pf::Value& page, Completion success);
    // The survey ("raiders/survey.jspx"): the whole answer.
    static void requestSurveyWithPage(const pf::Value& page, Completion success);
    // "raiders/NAME.jspx": the answer's "list".
    static void requestAllWithPage(const pf::Value& page, const QString& url, Completion success);
};
