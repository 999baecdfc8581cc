#pragma once
// The requests of the travel news: the news list, whose items are stored as News records, and one
// news article, stored as a NewsDetail record; each saves the store once and then calls back with
// the whole answer. With no network nothing is sent and nothing is called back. Class-level only.

#include "platform/foundation/Value.h"
#include "src/net/RequestFailure.h"

#include <functional>

class NewsService {
public:
    using Completion = std::function<void(const pf::Value& answer)>;

    // The news ("info/list.jspx"). The page is not sent: the form is empty.
    static void requestNewsWithPage(const pf::Value& page, Completion success);
    // One article ("info/detail.jspx" with "id" as the caller holds it). Only a dictionary answer
    // makes a record.
    static void requestNewsWithId(const pf::Value& ID, Completion success);
    // The two for a screen that waits on them: an answer that is not an object goes to `failed` and
    // stores nothing (a list answer without its list stores nothing and is handed on).
    static void requestNewsWithPage(const pf::Value& page, Completion success, RequestFailed failed);
    static void requestNewsWithId(const pf::Value& ID, Completion success, RequestFailed failed);
};
