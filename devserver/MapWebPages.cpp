// The map service's web pages: the web navigation page and the map vendor's mobile line-search
// page.
#include "devserver/Html.h"
#include "devserver/MapAnswers.h"
#include "devserver/MapService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace devserver::map {

// The map vendor's mobile line-search page: the bus lines of the city towards the place named after
// "end=word=" (escaped "%3D" or not), with the site's bottom banner.
Answer MapService::lineSearchPage(const std::string& rest) const {
    // The place is whatever follows the first marker found, the escaped form tried first, as it
    // appears in the path and escaped only for HTML; with neither marker the heading names the
    // city instead.
    std::string end;
    for (const char* marker : {"end=word%3D", "end=word="}) {
        const size_t at = rest.find(marker);
        if (at != std::string::npos) {
            end = rest.substr(at + std::string(marker).size());
            break;
        }
    }
    std::string body = "<!DOCTYPE html><html lang=\"zh\"><head><meta charset=\"utf-8\"><title>线路查询</title>"
                       "<meta name=\"viewport\" content=\"width=device-width\"></head><body style=\"margin:0;font:15px sans-serif\">"
                       "<h2 style=\"margin:8px\">到 " + escapeHtml(end.empty() ? data_->city : end) + " 的线路</h2><ul>";
    // Lines with no stops are left out; each listed line shows its first and last stop.
    for (const BusLine& line : data_->lines) {
        if (line.stops.empty()) continue;
        body += "<li style=\"padding:6px 0\"><b>" + escapeHtml(line.name) + "</b> " + escapeHtml(line.stops.front().name) +
                " — " + escapeHtml(line.stops.back().name) + "</li>";
    }
    body += "</ul><div id=\"common-bottombanner-widget-fis\" style=\"position:fixed;bottom:0;left:0;right:0;"
            "height:50px;background:#3385ff;color:#fff;text-align:center;line-height:50px\">打开地图客户端，查看更多</div>"
            "</body></html>";
    return Answer::text(body, "text/html; charset=utf-8");
}

Answer MapService::navigation(const Request& r) const {
    LatLng from, to;
    const std::string fromName = r.queryValue("origin_name"), toName = r.queryValue("destination_name");
    std::string body = "<!DOCTYPE html><html lang=\"zh\"><head><meta charset=\"utf-8\"><title>路线导航</title>"
                       "<meta name=\"viewport\" content=\"width=device-width\"></head><body><h1>路线导航</h1>";
    // Both origin and destination must parse, otherwise the page is answered with status 400 and
    // no route.
    if (!parseLatLon(r.queryValue("origin"), &from) || !parseLatLon(r.queryValue("destination"), &to)) {
        return Answer::text(body + "<p>缺少起点或终点。</p></body></html>", "text/html; charset=utf-8", 400);
    }
    body += "<p>从 " + escapeHtml(fromName.empty() ? "起点" : fromName) + " 到 " + escapeHtml(toName.empty() ? "终点" : toName) + "</p>";
    // Both ends are snapped to the driving network; a failed snap or no route gives a normal 200
    // page saying there is no route.
    const auto a = data_->snap(from, Profile::Driving), b = data_->snap(to, Profile::Driving);
    const auto path = a && b ? data_->route(*a, *b, Profile::Driving) : std::nullopt;
    if (!path) return Answer::text(body + "<p>暂无驾车路线。</p></body></html>", "text/html; charset=utf-8");
    char summary[96];
    // Minutes are rounded and shown as at least 1 even for very short routes.
    std::snprintf(summary, sizeof summary, "驾车 %s，约%ld分钟", distanceText(path->metres).c_str(),
                  std::max(1L, std::lround(path->seconds / 60)));
    body += "<p>" + std::string(summary) + "</p><ol>";
    // The list items are the step instructions from the same leg builder the route answers use,
    // with its final argument set to true.
    const Json leg = legOf(*data_, *path, Profile::Driving, true);
    for (const Json& step : leg["steps"]) body += "<li>" + escapeHtml(step["maneuver"]["instruction"].get<std::string>()) + "</li>";
    return Answer::text(body + "</ol></body></html>", "text/html; charset=utf-8");
}

}  // namespace devserver::map
