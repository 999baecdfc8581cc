#pragma once
// The tour-line screens in a navigation stack of a test window, against the loopback server with
// the demo city's map service mounted (the route screens' fixture), with helpers for the list's
// requests and a stand-in attraction detail for the stops.

#include "platform/ui/controllers/NavigationController.h"
#include "src/screens/ContentModelRouting.h"
#include "tests/src/routes/RouteFixture.h"

#include <map>
#include <string>
#include <vector>

namespace tourstest {

constexpr const char* kList = "/api/content/list.jspx";
constexpr const char* kDetail = "/api/tourist_line/detail.jspx";

using Form = std::vector<std::pair<std::string, std::string>>;

// The screen a stand-in maker made for the attraction detail: it remembers the id.
class StandInDetail : public pf::ViewController {
public:
    explicit StandInDetail(pf::Value id) : id(std::move(id)) {}
    pf::Value id;
};

class TourFixture : public routetest::RouteFixture {
protected:
    void SetUp() override {
        RouteFixture::SetUp();
        ContentModelRouting::registerMaker(ContentModelRouting::Destination::AttractionDetail,
                                           [](const pf::Value& id, const QString&) {
                                               return std::make_shared<StandInDetail>(id);
                                           });
    }
    void TearDown() override {
        ContentModelRouting::registerMaker(ContentModelRouting::Destination::AttractionDetail, nullptr);
        RouteFixture::TearDown();
    }

    // The form fields of the requests to a path, in the order sent (a field sent twice shows twice).
    std::vector<Form> forms(const char* path) const {
        std::vector<Form> out;
        for (const auto& r : server.requestsTo(path)) out.push_back(r.form);
        return out;
    }
};

}  // namespace tourstest
