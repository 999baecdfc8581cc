// Deeply nested input: the decoders refuse what nests deeper than pf::maxNestingDepth, and
// everything that walks a value handles the deepest accepted one, on the main thread and on the
// background queue alike.
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "tests/support/Fixture.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// `levels` arrays (or one-key dictionaries) inside one another around a number.
QByteArray nestedJson(int levels, bool dictionaries) {
    QByteArray open = dictionaries ? QByteArray("{\"k\":") : QByteArray("[");
    QByteArray close = dictionaries ? QByteArray("}") : QByteArray("]");
    return open.repeated(levels) + "7" + close.repeated(levels);
}

QByteArray nestedXmlPlist(int levels, bool dictionaries) {
    QByteArray open = dictionaries ? QByteArray("<dict><key>k</key>") : QByteArray("<array>");
    QByteArray close = dictionaries ? QByteArray("</dict>") : QByteArray("</array>");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + open.repeated(levels) +
           "<integer>7</integer>" + close.repeated(levels) + "</plist>";
}

void putBigEndian(QByteArray& out, uint64_t v, int size) {
    for (int i = size - 1; i >= 0; --i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A binary property list: object i is an array of the objects that `objects[i]` names, or the
// integer 7 when it names none; object 0 is the root.
QByteArray binaryPlist(const std::vector<std::vector<uint32_t>>& objects) {
    constexpr int kRef = 4, kOffset = 4;
    QByteArray out("bplist00");
    std::vector<uint64_t> offsets;
    for (const auto& refs : objects) {
        offsets.push_back(static_cast<uint64_t>(out.size()));
        if (refs.empty()) {
            out.append(static_cast<char>(0x10));  // a one-byte integer
            out.append(static_cast<char>(7));
            continue;
        }
        if (refs.size() < 15) {
            out.append(static_cast<char>(0xA0 | refs.size()));
        } else {
            out.append(static_cast<char>(0xAF));
            out.append(static_cast<char>(0x12));  // the count as a four-byte integer
            putBigEndian(out, refs.size(), 4);
        }
        for (uint32_t r : refs) putBigEndian(out, r, kRef);
    }
    const uint64_t table = static_cast<uint64_t>(out.size());
    for (uint64_t o : offsets) putBigEndian(out, o, kOffset);
    out.append(QByteArray(6, '\0'));
    out.append(static_cast<char>(kOffset));
    out.append(static_cast<char>(kRef));
    putBigEndian(out, objects.size(), 8);
    putBigEndian(out, 0, 8);
    putBigEndian(out, table, 8);
    return out;
}

// `levels` one-element arrays inside one another around the integer 7.
QByteArray nestedBinaryPlist(int levels) {
    std::vector<std::vector<uint32_t>> objects;
    for (int i = 0; i < levels; ++i) objects.push_back({static_cast<uint32_t>(i + 1)});
    objects.push_back({});
    return binaryPlist(objects);
}

// A root array holding a chain of `shallow` arrays and a chain of `deep` arrays whose innermost
// refers to the first chain again: read first at the second level, it also lies below the second
// chain, which makes the list 1 + deep + shallow levels deep.
QByteArray sharedBinaryPlist(int deep, int shallow) {
    std::vector<std::vector<uint32_t>> objects(1);
    const auto first = static_cast<uint32_t>(objects.size());
    for (int i = 0; i < shallow; ++i) objects.push_back({first + static_cast<uint32_t>(i) + 1});
    objects.push_back({});  // the leaf below the first chain
    const auto second = static_cast<uint32_t>(objects.size());
    for (int i = 0; i < deep; ++i) objects.push_back({i + 1 < deep ? second + static_cast<uint32_t>(i) + 1 : first});
    objects[0] = {first, second};
    return binaryPlist(objects);
}

int depthOf(const pf::Value& v) {
    int depth = 0;
    const pf::Value* at = &v;
    while (at->isArray() || at->isDictionary()) {
        ++depth;
        at = at->isArray() ? &at->toArray().front() : &at->toDictionary().begin()->second;
    }
    return depth;
}

class DeepNesting : public lqtest::Fixture {
protected:
    // Runs `work` on the background queue and waits for its hand-back.
    static void onBackground(const std::function<void()>& work) {
        bool done = false;
        pf::runloop::background(work, [&done] { done = true; });
        ASSERT_TRUE(waitFor([&done] { return done; }, 60000));
    }
};

}  // namespace

TEST_F(DeepNesting, JsonUpToTheLimitDecodesAndDeeperIsNotJson) {
    const int limit = pf::maxNestingDepth;
    ASSERT_EQ(limit, 512);
    for (bool dictionaries : {false, true}) {
        SCOPED_TRACE(dictionaries ? "dictionaries" : "arrays");
        auto atLimit = pf::json::decode(nestedJson(limit, dictionaries));
        ASSERT_TRUE(atLimit.has_value());
        EXPECT_EQ(depthOf(*atLimit), limit);
        QString error;
        EXPECT_FALSE(pf::json::decode(nestedJson(limit + 1, dictionaries), &error).has_value());
        EXPECT_TRUE(error.contains(QStringLiteral("512"))) << error.toStdString();
    }
    // Siblings do not add up: only the depth counts.
    EXPECT_TRUE(pf::json::decode("[" + nestedJson(limit - 1, false) + "," + nestedJson(limit - 1, true) + "]").has_value());
}

TEST_F(DeepNesting, AMillionLevelsAreNotJsonOnEitherThread) {
    const QByteArray arrays = nestedJson(1000000, false);
    const QByteArray dictionaries = nestedJson(1000000, true);
    const QByteArray unclosed = QByteArray("[").repeated(1000000);
    struct Outcome {
        bool decoded = true;
        QString error;
    };
    auto decodeAll = [&] {
        std::vector<Outcome> out;
        for (const QByteArray* text : {&arrays, &dictionaries, &unclosed}) {
            Outcome o;
            o.decoded = pf::json::decode(*text, &o.error).has_value();
            out.push_back(o);
        }
        return out;
    };
    std::vector<Outcome> onMain = decodeAll();
    std::vector<Outcome> inBackground;
    onBackground([&] { inBackground = decodeAll(); });
    ASSERT_EQ(inBackground.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(onMain[i].decoded);
        EXPECT_FALSE(inBackground[i].decoded);
        EXPECT_TRUE(onMain[i].error.contains(QStringLiteral("deeper than 512"))) << onMain[i].error.toStdString();
        EXPECT_EQ(inBackground[i].error, onMain[i].error);
    }
}

TEST_F(DeepNesting, EverythingThatWalksTheDeepestAcceptedValueWorksInTheBackground) {
    const QByteArray text = nestedJson(pf::maxNestingDepth, true);
    bool ok = false;
    onBackground([&] {
        std::optional<pf::Value> v = pf::json::decode(text);
        if (!v) return;
        pf::Value copy = *v;  // shares, then copies on write at the top
        copy.set(QStringLiteral("extra"), 1);
        const QByteArray encoded = pf::json::encode(*v);
        const QByteArray pretty = pf::json::encode(*v, true);
        const std::optional<pf::Value> again = pf::json::decode(encoded);
        const std::optional<pf::Value> fromPretty = pf::json::decode(pretty);
        const QByteArray xml = pf::plist::toXml(*v);
        const std::optional<pf::Value> fromXml = pf::plist::parse(xml);
        ok = again && *again == *v && fromPretty && *fromPretty == *v && fromXml && *fromXml == *v && copy != *v &&
             depthOf(*fromXml) == pf::maxNestingDepth;
    });  // and every one of them is destroyed there too
    EXPECT_TRUE(ok);
}

TEST_F(DeepNesting, PropertyListsDeeperThanTheLimitCannotBeRead) {
    const int limit = pf::maxNestingDepth;
    // 100,000 levels run libplist's own reader (binary) or its freeing (XML, on a smaller stack)
    // out of stack.
    const int far = 100000;
    struct Case {
        const char* name;
        QByteArray data;
        bool readable;
    };
    const Case cases[] = {
        {"xml arrays at the limit", nestedXmlPlist(limit, false), true},
        {"xml dictionaries at the limit", nestedXmlPlist(limit, true), true},
        {"xml arrays one deeper", nestedXmlPlist(limit + 1, false), false},
        {"xml dictionaries one deeper", nestedXmlPlist(limit + 1, true), false},
        {"xml arrays far deeper", nestedXmlPlist(far, false), false},
        {"xml dictionaries far deeper", nestedXmlPlist(far, true), false},
        {"binary at the limit", nestedBinaryPlist(limit), true},
        {"binary one deeper", nestedBinaryPlist(limit + 1), false},
        {"binary far deeper", nestedBinaryPlist(far), false},
        {"binary, a shared list at the limit", sharedBinaryPlist(100, limit - 101), true},
        {"binary, a shared list one deeper", sharedBinaryPlist(100, limit - 100), false},
        {"binary, a list inside itself", binaryPlist({{1}, {2}, {1}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<pf::Value> onMain = pf::plist::parse(c.data);
        bool inBackground = !c.readable;
        onBackground([&] { inBackground = pf::plist::parse(c.data).has_value(); });
        EXPECT_EQ(onMain.has_value(), c.readable);
        EXPECT_EQ(inBackground, c.readable);
        if (onMain && std::string(c.name).find("shared") == std::string::npos) {
            EXPECT_EQ(depthOf(*onMain), limit);
        }
    }
    // A million levels of XML: even on the main thread libplist could not free them itself.
    EXPECT_FALSE(pf::plist::parse(nestedXmlPlist(1000000, false)).has_value());
}
