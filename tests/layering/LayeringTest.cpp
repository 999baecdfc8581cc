// The layers of the tree: the platform knows nothing of the app, the content server nothing of
// the app or the platform (the app reaches it only through addresses), and location nothing of
// views. Inside the app the layers go upwards: config, store, net, widgets, then the feature areas;
// a lower one knows nothing of those above it. The build gives each library only the include paths of the layers it may use; this
// reads every source as text, so a header that no library of its own compiles is checked too.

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
    const char* folder;
    const char* forbidden;
    const char* except = "";
};

constexpr Rule kRules[] = {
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
    {"src/config/", "src/", "src/config/"},
    {"src/store/", "src/", "src/config/|src/store/"},
    {"src/net/", "src/", "src/config/|src/store/|src/net/"},
    {"src/widgets/", "src/", "src/config/|src/store/|src/net/|src/widgets/"},
};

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
    const Scan scan = scanIncludes(fs::path(LQ_SOURCE_DIR), {std::begin(kRules), std::end(kRules)});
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path root = dir.path().toStdString();
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << c.text;
        const Scan scan = scanIncludes(root, {std::begin(kRules), std::end(kRules)});
        EXPECT_EQ(scan.files, 1);
        EXPECT_EQ(scan.faults.size(), c.fault ? 1u : 0u) << joined(scan.faults);
    }
}

}  // namespace
