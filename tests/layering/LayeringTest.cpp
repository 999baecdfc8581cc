// The layers of the tree: the platform knows nothing of the app, the content server nothing of
// the app or the platform (the app reaches it only through addresses), and location nothing of
// views. Inside the app the folders stand in one order (kAppLayers): config, store, net, widgets,
// what the areas share (screens, content), the feature areas, each of which uses only the areas it
// names, and the start-up (app) on top; a folder knows nothing of those above it. The build gives
// each library only the include paths of the layers it may use; this reads every source as text,
// so a header that no library of its own compiles is checked too.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Files under `folder` may not include a path that starts with `forbidden`, unless it also starts
// with one of the prefixes of `except` (separated by '|').
struct Rule {
    std::string folder;
    std::string forbidden;
    std::string except = "";
};

const Rule kRules[] = {
    {"platform/", "src/"},
    {"platform/", "devserver/"},
    {"platform/", "tests/"},
    {"platform/foundation/", "platform/", "platform/foundation/"},
    {"platform/location/", "platform/ui/"},
    {"devserver/", "src/"},
    {"devserver/", "platform/"},
    {"devserver/", "tests/"},
    {"src/", "devserver/"},
    {"src/", "tests/"},
};

// The folders of src/ in their order, lowest first. Each may include its own folder and the ones
// it names (separated by '|'), which stand before it; a feature area also those below the areas
// (kBelowAreas); "*" may include every folder of src/.
struct Layer {
    const char* folder;
    const char* uses;
    bool area = false;
};

constexpr const char* kBelowAreas = "config|store|net|widgets|screens|content";

constexpr Layer kAppLayers[] = {
    {"config", ""},
    {"store", "config"},
    {"net", "config|store"},
    {"widgets", "config|store|net"},
    // What the areas share: opening another area's screen, the content items.
    {"screens", "config|store|net|widgets"},
    {"content", "config|store|net|widgets"},
    // The feature areas and the areas each may use.
    {"map", "", true},
    {"routes", "map", true},
    {"panorama", "", true},
    {"attractions", "routes|panorama", true},
    {"guides", "attractions", true},
    {"topics", "guides", true},
    {"news", "guides", true},
    {"gallery", "topics", true},
    {"search", "", true},
    {"tours", "map", true},
    {"nearby", "attractions|routes|map", true},
    {"tools", "", true},
    {"member", "map|tools", true},
    {"media", "", true},
    {"home", "", true},
    // The start-up: the application delegate, the storyboard, every area's registration.
    {"app", "*"},
};

std::vector<std::string> split(const std::string& names) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from < names.size()) {
        const std::size_t bar = std::min(names.find('|', from), names.size());
        if (bar > from) out.push_back(names.substr(from, bar - from));
        from = bar + 1;
    }
    return out;
}

// kRules, then one rule for each folder of kAppLayers: it may include of src/ only its own folder
// and the folders it may use.
std::vector<Rule> allRules() {
    std::vector<Rule> rules(std::begin(kRules), std::end(kRules));
    for (const Layer& layer : kAppLayers) {
        if (std::string(layer.uses) == "*") continue;
        std::string except = "src/" + std::string(layer.folder) + "/";
        std::vector<std::string> uses = split(layer.uses);
        if (layer.area) {
            const std::vector<std::string> below = split(kBelowAreas);
            uses.insert(uses.end(), below.begin(), below.end());
        }
        for (const std::string& use : uses) except += "|src/" + use + "/";
        rules.push_back({"src/" + std::string(layer.folder) + "/", "src/", except});
    }
    return rules;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool startsWithOneOf(const std::string& text, const std::string& prefixes) {
    std::size_t from = 0;
    while (from <= prefixes.size()) {
        const std::size_t bar = std::min(prefixes.find('|', from), prefixes.size());
        const std::string prefix = prefixes.substr(from, bar - from);
        if (!prefix.empty() && startsWith(text, prefix)) return true;
        from = bar + 1;
    }
    return false;
}

struct Scan {
    int files = 0;
    std::vector<std::string> faults;  // "file:line: includes X (folder may not include Y)"
};

// Every include of every C++ source below `root` that breaks one of `rules`.
Scan scanIncludes(const fs::path& root, const std::vector<Rule>& rules) {
    static const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    Scan scan;
    for (const char* top : {"platform", "devserver", "src"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            ++scan.files;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, include)) continue;
                const std::string target = match[1];
                for (const Rule& rule : rules) {
                    if (!startsWith(file, rule.folder) || !startsWith(target, rule.forbidden)) continue;
                    if (startsWithOneOf(target, rule.except)) continue;
                    scan.faults.push_back(file + ":" + std::to_string(number) + ": includes " + target + " (" +
                                          rule.folder + " may not include " + rule.forbidden + ")");
                }
            }
        }
    }
    return scan;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

TEST(Layering, NoSourceIncludesALayerItMayNotUse) {
    const Scan scan = scanIncludes(fs::path(LQ_SOURCE_DIR), allRules());
    EXPECT_GT(scan.files, 300) << "the walk did not reach the sources";
    EXPECT_TRUE(scan.faults.empty()) << joined(scan.faults);
}

// The scan itself, on a small tree with one file each: what it must catch and what it must let be.
TEST(Layering, ScanFindsTheIncludesThatBreakARule) {
    struct Case {
        const char* file;
        const char* text;
        bool fault;
    };
    const Case cases[] = {
        {"platform/net/A.h", "#include \"src/net/RequestCore.h\"\n", true},
        {"platform/net/B.cpp", "  #  include <src/config/SysConfig.h>\n", true},
        {"devserver/C.cpp", "#include \"platform/foundation/Value.h\"\n", true},
        {"platform/location/D.h", "#include \"platform/ui/Weak.h\"\n", true},
        {"platform/foundation/E.h", "#include \"platform/ui/View.h\"\n", true},
        {"src/app/F.cpp", "#include \"devserver/DevServer.h\"\n", true},
        {"platform/location/G.h", "#include \"platform/foundation/Weak.h\"\n", false},
        {"platform/foundation/H.h", "#include \"platform/foundation/RunLoop.h\"\n", false},
        {"platform/ui/I.h", "// the app's src/ folder\n#include <QString>\n", false},
        {"platform/map/J.h", "#include \"platform/location/Location.h\"\n", false},
        {"src/map/K.cpp", "#include \"platform/ui/View.h\"\n#include \"src/net/WebHttpService.h\"\n", false},
        {"src/net/L.cpp", "#include \"src/widgets/RequestWait.h\"\n", true},
        {"src/store/M.h", "#include \"src/net/HttpTool.h\"\n", true},
        {"src/config/N.h", "#include \"src/store/UserDefaults.h\"\n", true},
        {"src/widgets/O.cpp", "#include \"src/app/XJTabBarController.h\"\n", true},
        {"src/net/P.cpp", "#include \"src/store/CacheStore.h\"\n#include \"src/config/SysConfig.h\"\n", false},
        {"src/widgets/Q.h", "#include \"src/net/RequestToken.h\"\n", false},
        {"src/home/R.cpp", "#include \"src/app/XJTabBarController.h\"\n", true},
        {"src/media/S.cpp", "#include \"src/app/AppDelegate.h\"\n", true},
        {"src/attractions/T.cpp", "#include \"src/member/CollectionViewController.h\"\n", true},
        {"src/panorama/U.cpp", "#include \"src/attractions/GoWhereDetailViewController.h\"\n", true},
        {"src/topics/V.cpp", "#include \"src/attractions/LiveWhereViewController.h\"\n", true},
        {"src/content/W.cpp", "#include \"src/attractions/DetailPages.h\"\n", true},
        {"src/screens/X.h", "#include \"src/content/ContentItem.h\"\n", true},
        {"src/map/Y.cpp", "#include \"src/routes/RouteMapScreen.h\"\n", true},
        {"src/nearby/Z.cpp",
         "#include \"src/attractions/TagFilterSections.h\"\n#include \"src/routes/MapPointController.h\"\n", false},
        {"src/search/AA.cpp", "#include \"src/content/HotSpotRow.h\"\n#include \"src/screens/ScreenRegistry.h\"\n",
         false},
        {"src/app/AB.cpp",
         "#include \"src/member/MemberScreens.h\"\n#include \"src/home/HomeRootViewController.h\"\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path root = dir.path().toStdString();
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << c.text;
        const Scan scan = scanIncludes(root, allRules());
        EXPECT_EQ(scan.files, 1);
        EXPECT_EQ(scan.faults.size(), c.fault ? 1u : 0u) << joined(scan.faults);
    }
}

// The table is an order: every folder of src/ is in it once, each names only folders that stand
// before it, and the start-up stands last. A new folder, or one that would let two areas use each
// other, fails here.
TEST(Layering, TheAppsFoldersStandInOneOrder) {
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(fs::path(LQ_SOURCE_DIR) / "src"))
        if (entry.is_directory()) folders.push_back(entry.path().filename().string());
    std::vector<std::string> listed;
    for (const Layer& layer : kAppLayers) listed.push_back(layer.folder);
    std::sort(folders.begin(), folders.end());
    std::vector<std::string> sortedListed = listed;
    std::sort(sortedListed.begin(), sortedListed.end());
    EXPECT_EQ(sortedListed, folders) << "every folder of src/ stands in kAppLayers, once";

    std::vector<std::string> before;
    for (const Layer& layer : kAppLayers) {
        SCOPED_TRACE(layer.folder);
        const std::string uses = layer.uses;
        if (uses == "*") {
            EXPECT_EQ(std::string(layer.folder), listed.back()) << "only the start-up may use every folder";
        } else {
            std::vector<std::string> named = split(uses);
            if (layer.area) {
                const std::vector<std::string> below = split(kBelowAreas);
                named.insert(named.end(), below.begin(), below.end());
            }
            for (const std::string& use : named)
                EXPECT_NE(std::find(before.begin(), before.end(), use), before.end())
                    << layer.folder << " uses " << use << ", which does not stand before it";
        }
        before.push_back(layer.folder);
    }
}

}  // namespace
