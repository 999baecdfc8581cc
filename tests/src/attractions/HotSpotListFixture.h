#pragma once
// The attraction and hotel lists in a navigation stack of a test window, against the loopback
// content server, with the filter-tag files in Documents and the device's position from the
// process's location source.

#include "platform/foundation/PropertyList.h"
#include "platform/location/LocationSource.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/Screen.h"
#include "src/attractions/BaseHotSpotViewController.h"
#include "src/config/SysConfig.h"
#include "src/store/BaseDomain.h"
#include "tests/support/ScreenStackFixture.h"

#include <QDir>
#include <QStringList>

#include <map>
#include <memory>
#include <string>

namespace liststest {

constexpr const char* kAttractions = "/api/hotspot/list.jspx";
constexpr const char* kHotels = "/api/tools/yp/hotel_list.jspx";

using Form = lqtest::Fields;

class HotSpotListFixture : public lqtest::ScreenStackFixture {
protected:
    void SetUp() override {
        ScreenStackFixture::SetUp();
        pf::LocationSource::shared().reset();
        pf::Screen::main().setFourInch(true);
        pf::RemoteImageLoader::shared().clearMemory();
    }
    void TearDown() override {
        closeWindow();
        pf::LocationSource::shared().reset();
        ScreenStackFixture::TearDown();
    }

    // Writes Documents/NAME.plist with the three tag lists, each a list of (name, value).
    using Tags = std::vector<std::pair<QString, QString>>;
    static void writeTags(const QString& name, const Tags& areas, const Tags& features, const Tags& tags) {
        auto list = [](const Tags& items) {
            pf::Array out;
            for (const auto& [n, v] : items) out.push_back(pf::Dictionary{{"name", n}, {"value", v}});
            return pf::Value(out);
        };
        const pf::Dictionary file{{"areaList", list(areas)}, {"feaList", list(features)}, {"tagList", list(tags)}};
        const QString path = QDir(SysConfig::getSandboxStoragePath()).filePath(name + ".plist");
        ASSERT_TRUE(pf::plist::writeFile(pf::Value(file), path));
    }

    static QStringList titles(const BaseHotSpotViewController& screen) {
        QStringList out;
        for (const pf::Value& r : screen.dataSource()) out << r.as<BaseDomain>()->value("title").toString();
        return out;
    }
};

}  // namespace liststest
