#pragma once
// The demo data's "search" route kind: the site search's answers, computed from one index file of
// the data folder (see resources/demo/README.md):
//
//   {"queryField": "q", "pageField": "pageNo", "keys": ["channelId", "modelId"], "pageSize": 10,
//    "items": [{"record": {...}, "text": "what the keyword is looked for in",
//               "keys": {"modelId": ["10"], "channelId": ["103"]}}]}
//
// Unlike a "filter" route it answers every request, an empty keyword included (every item). The
// keyword is split at blanks into words; an item passes when its text holds every word (Latin
// letters in any case) and, for each key the request sends with a value, its list under that key
// holds the value. The answer is {"list": [records of the page], "pager": {"pageNo", "totalPage",
// "totalCount", "pageSize"}}, for the page of the page field (1 when absent), with "totalPage"
// at least 1; a page past the end has an empty list.

#include <optional>
#include <string>

namespace devserver {

class DevServer;
struct Request;

// The answer body for the request, from the index file's text.
std::optional<std::string> searchPage(const std::string& indexText, const Request& request);

// Installs the kind under the route key "search".
void installSearchRoute(DevServer& server);

}  // namespace devserver
