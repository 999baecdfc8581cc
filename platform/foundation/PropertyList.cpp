#include "platform/foundation/PropertyList.h"

#include "platform/foundation/FileWriter.h"
#include "platform/foundation/FilesAtRest.h"

#include <QRegularExpression>

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace pf::plist {

namespace {

// Property-list dates count from 2001-01-01 UTC.
constexpr qint64 kPlistEpoch = 978307200;

// A list that cannot be read as a whole.
struct Malformed {};

uint64_t bigEndian(const uchar* p, int size) {
    uint64_t v = 0;
    for (int i = 0; i < size; ++i) v = (v << 8) | p[i];
    return v;
}

// Whether a binary list holds a text with a NUL character in it. The library reads such a text as
// a dictionary key only to stop the process (an assertion), so such lists are refused whole; no
// list that this app writes has one.
bool binaryHasNulInText(const QByteArray& data) {
    const auto* d = reinterpret_cast<const uchar*>(data.constData());
    const uint64_t size = static_cast<uint64_t>(data.size());
    if (size < 8 + 32) return false;
    const uchar* trailer = d + size - 32;
    const int offsetSize = trailer[6];
    const uint64_t count = bigEndian(trailer + 8, 8);
    const uint64_t table = bigEndian(trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || count > size || table > size) return false;
    if (count * static_cast<uint64_t>(offsetSize) > size - table) return false;
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t at = bigEndian(d + table + i * static_cast<uint64_t>(offsetSize), offsetSize);
        if (at >= size) continue;
        const int type = d[at] >> 4;
        if (type != 5 && type != 6) continue;  // ASCII and UTF-16 texts
        uint64_t length = d[at] & 0xf;
        ++at;
        if (length == 0xf) {
            if (at >= size || (d[at] >> 4) != 1) continue;
            const int bytes = 1 << (d[at] & 0xf);
            if (bytes > 8 || at + 1 + static_cast<uint64_t>(bytes) > size) continue;
            length = bigEndian(d + at + 1, bytes);
            at += 1 + static_cast<uint64_t>(bytes);
        }
        const uint64_t unit = type == 5 ? 1 : 2;
        if (length > size || at + length * unit > size) continue;
        for (uint64_t k = 0; k < length; ++k) {
            if (d[at + k * unit] == 0 && (unit == 1 || d[at + k * unit + 1] == 0)) return true;
        }
    }
    return false;
}

// Whether an XML list names the NUL character (as "&#0;" or "&#x0;"); refused for the same reason.
bool xmlNamesNul(const QByteArray& data) {
    static const QRegularExpression nul(QStringLiteral("&#(0+|[xX]0+);"));
    return QString::fromLatin1(data).contains(nul);
}

Value fromNode(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return Value(b != 0);
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        return Value(static_cast<long long>(u));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return Value(d);
    }
    case PLIST_STRING: {
        uint64_t len = 0;
        const char* p = plist_get_string_ptr(node, &len);
        return Value(QString::fromUtf8(p, static_cast<qsizetype>(len)));
    }
    case PLIST_DATA: {
        uint64_t len = 0;
        const char* p = plist_get_data_ptr(node, &len);
        return Value(QByteArray(p, static_cast<qsizetype>(len)));
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return Value(QDateTime::fromMSecsSinceEpoch((kPlistEpoch + sec) * 1000 + usec / 1000, Qt::UTC));
    }
    case PLIST_ARRAY: {
        Array a;
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i) a.push_back(fromNode(plist_array_get_item(node, i)));
        return Value(std::move(a));
    }
    case PLIST_DICT: {
        Dictionary d;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        while (true) {
            // The key is read only once it is known to be a key: a damaged binary list can put
            // any object there, and the library's key reader stops the process on that.
            plist_t val = nullptr;
            plist_dict_next_item(node, it, nullptr, &val);
            if (!val) break;
            const plist_t keyNode = plist_dict_item_get_key(val);
            if (!keyNode || plist_get_node_type(keyNode) != PLIST_KEY) {
                free(it);
                throw Malformed{};
            }
            char* key = nullptr;
            plist_get_key_val(keyNode, &key);
            const QString name = QString::fromUtf8(key);
            free(key);
            d.set(name, fromNode(val));
        }
        free(it);
        return Value(std::move(d));
    }
    default: return Value();
    }
}

plist_t toNode(const Value& v) {
    using K = Value::Kind;
    switch (v.kind()) {
    case K::Bool: return plist_new_bool(v.toBool() ? 1 : 0);
    case K::Int: return plist_new_uint(static_cast<uint64_t>(v.toInt()));
    case K::Double: return plist_new_real(v.toDouble());
    case K::String: return plist_new_string(v.toString().toUtf8().constData());
    case K::Bytes: {
        const QByteArray b = v.toBytes();
        return plist_new_data(b.constData(), static_cast<uint64_t>(b.size()));
    }
    case K::Date: {
        const qint64 ms = v.toDate().toMSecsSinceEpoch() - kPlistEpoch * 1000;
        const qint64 sec = static_cast<qint64>(std::floor(static_cast<double>(ms) / 1000.0));
        return plist_new_date(static_cast<int32_t>(sec), static_cast<int32_t>((ms - sec * 1000) * 1000));
    }
    case K::Array: {
        plist_t a = plist_new_array();
        for (const auto& e : v.toArray()) {
            if (plist_t n = toNode(e)) plist_array_append_item(a, n);
        }
        return a;
    }
    case K::Dictionary: {
        plist_t d = plist_new_dict();
        for (const auto& [k, e] : v.toDictionary()) {
            if (plist_t n = toNode(e)) plist_dict_set_item(d, k.toUtf8().constData(), n);
        }
        return d;
    }
    default: return nullptr;
    }
}

// --- Nesting depth ---------------------------------------------------------------------------
// libplist reads binary lists and frees, copies and writes every list recursively, so a hostile
// file nested deep enough runs the stack out. Binary text is measured before libplist reads it;
// an XML list (which libplist reads without recursion) is measured once read, and a list that is
// too deep is taken apart from its leaves up.

// Whether a binary property list nests no deeper than `maxNestingDepth`, following its object
// references without recursion; false too when its tables cannot be followed or refer in a circle.
bool binaryWithinDepth(const QByteArray& data) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    const uint64_t size = static_cast<uint64_t>(data.size());
    constexpr uint64_t kHeader = 8, kTrailer = 32;
    if (size < kHeader + kTrailer) return false;
    const uint8_t* trailer = bytes + size - kTrailer;
    const int offsetSize = trailer[6];
    const int refSize = trailer[7];
    const uint64_t objects = bigEndian(trailer + 8, 8);
    const uint64_t top = bigEndian(trailer + 16, 8);
    const uint64_t table = bigEndian(trailer + 24, 8);
    const uint64_t end = size - kTrailer;
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || objects == 0 || top >= objects ||
        table < kHeader || table > end || objects > (end - table) / static_cast<uint64_t>(offsetSize)) {
        return false;
    }
    auto offsetOf = [&](uint64_t object) { return bigEndian(bytes + table + object * offsetSize, offsetSize); };

    // The references of a container object (arrays, sets, dictionaries' keys and values);
    // false when the object is no container or cannot be read.
    auto references = [&](uint64_t object, uint64_t* first, uint64_t* count) {
        const uint64_t at = offsetOf(object);
        if (at < kHeader || at >= table) return false;
        const uint8_t marker = bytes[at];
        const int type = marker >> 4;
        if (type < 0xA || type > 0xD) return false;
        uint64_t n = marker & 0x0F;
        uint64_t pos = at + 1;
        if (n == 0x0F) {  // the count follows as an integer object
            if (pos >= table || (bytes[pos] >> 4) != 0x1) return false;
            const int width = 1 << (bytes[pos] & 0x0F);
            if (width > 8 || pos + 1 + static_cast<uint64_t>(width) > table) return false;
            n = bigEndian(bytes + pos + 1, width);
            pos += 1 + static_cast<uint64_t>(width);
        }
        if (type == 0xD) {
            if (n > UINT64_MAX / 2) return false;
            n *= 2;
        }
        if (n > (table - pos) / static_cast<uint64_t>(refSize)) return false;
        *first = pos;
        *count = n;
        return true;
    };

    // Depth-first along the references, with the path in `path`; each object is measured once:
    // its height (the levels of containers at and below it) is kept for later references to it.
    enum : uint8_t { Unseen, Open, Done };
    std::vector<uint8_t> state(objects, Unseen);
    std::vector<uint16_t> height(objects, 0);
    struct Step {
        uint64_t object, first, count, next;
        uint16_t below;  // the greatest height among the references followed so far
    };
    std::vector<Step> path;
    auto enter = [&](uint64_t object) {
        uint64_t first = 0, count = 0;
        if (!references(object, &first, &count)) {
            state[object] = Done;  // a leaf (or a malformed object, which libplist refuses itself)
            return true;
        }
        if (static_cast<int>(path.size()) >= maxNestingDepth) return false;
        state[object] = Open;
        path.push_back({object, first, count, 0, 0});
        return true;
    };
    if (!enter(top)) return false;
    while (!path.empty()) {
        Step& step = path.back();
        if (step.next == step.count) {
            const uint64_t object = step.object;
            height[object] = static_cast<uint16_t>(step.below + 1);
            state[object] = Done;
            path.pop_back();
            if (!path.empty()) path.back().below = std::max(path.back().below, height[object]);
            continue;
        }
        const uint64_t child = bigEndian(bytes + step.first + step.next * refSize, refSize);
        ++step.next;
        if (child >= objects || state[child] == Open) return false;  // out of range, or a circle
        if (state[child] == Done) {
            if (path.size() + height[child] > static_cast<size_t>(maxNestingDepth)) return false;
            step.below = std::max(step.below, height[child]);
            continue;
        }
        if (!enter(child)) return false;
    }
    return true;
}

bool isContainer(plist_t node) {
    const plist_type type = plist_get_node_type(node);
    return type == PLIST_ARRAY || type == PLIST_DICT;
}

// The first value of a dictionary, or null when it is empty.
plist_t firstValue(plist_t dict) {
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    plist_t value = nullptr;
    plist_dict_next_item(dict, it, nullptr, &value);
    free(it);
    return value;
}

void removeFromDictionary(plist_t dict, plist_t value) {
    char* key = nullptr;
    plist_dict_get_item_key(value, &key);
    if (key) plist_dict_remove_item(dict, key);
    free(key);
}

// Whether a list read into memory nests no deeper than `maxNestingDepth`, counted without recursion.
bool treeWithinDepth(plist_t root) {
    if (!isContainer(root)) return true;
    struct Step {
        plist_t node;
        uint32_t next;  // arrays: the next item
        plist_dict_iter it;  // dictionaries
    };
    std::vector<Step> path;
    auto enter = [&](plist_t node) {
        Step step{node, 0, nullptr};
        if (plist_get_node_type(node) == PLIST_DICT) plist_dict_new_iter(node, &step.it);
        path.push_back(step);
    };
    bool within = true;
    enter(root);
    while (!path.empty()) {
        Step& step = path.back();
        plist_t child = nullptr;
        if (step.it) {
            plist_dict_next_item(step.node, step.it, nullptr, &child);
        } else if (step.next < plist_array_get_size(step.node)) {
            child = plist_array_get_item(step.node, step.next++);
        }
        if (!child) {
            free(step.it);
            path.pop_back();
        } else if (isContainer(child)) {
            if (static_cast<int>(path.size()) >= maxNestingDepth) {
                within = false;
                break;
            }
            enter(child);
        }
    }
    for (const Step& step : path) free(step.it);
    return within;
}

// Frees a list of any depth: leaves first, then each container once it is empty.
void freeDeep(plist_t root) {
    std::vector<plist_t> path{root};
    while (!path.empty()) {
        plist_t node = path.back();
        plist_t child = nullptr;
        if (plist_get_node_type(node) == PLIST_DICT) {
            child = firstValue(node);
        } else if (plist_get_node_type(node) == PLIST_ARRAY) {
            if (const uint32_t n = plist_array_get_size(node)) child = plist_array_get_item(node, n - 1);
        }
        if (child && isContainer(child)) {
            path.push_back(child);
            continue;
        }
        if (child) {  // a leaf
            if (plist_get_node_type(node) == PLIST_DICT) removeFromDictionary(node, child);
            else plist_array_remove_item(node, plist_array_get_size(node) - 1);
            continue;
        }
        path.pop_back();  // empty now
        if (path.empty()) {
            plist_free(node);
        } else if (plist_get_node_type(path.back()) == PLIST_DICT) {
            removeFromDictionary(path.back(), node);
        } else {
            plist_array_item_remove(node);
        }
    }
}

}  // namespace

std::optional<Value> parse(const QByteArray& data, QString* problem) {
    auto refuse = [problem](const QString& why) {
        if (problem) *problem = why;
        return std::nullopt;
    };
    const QString notAList = QStringLiteral("is not a property list");
    const QString tooDeep = QStringLiteral("nests deeper than %1 levels").arg(maxNestingDepth);
    if (data.isEmpty()) return refuse(QStringLiteral("is empty"));
    if (data.size() > std::numeric_limits<uint32_t>::max()) return refuse(QStringLiteral("is too large"));
    if (data.startsWith("bplist") && !binaryWithinDepth(data)) return refuse(notAList + QStringLiteral(" that can be read, or ") + tooDeep);
    if (data.startsWith("bplist") ? binaryHasNulInText(data) : xmlNamesNul(data)) return refuse(QStringLiteral("holds a NUL character"));
    plist_t root = nullptr;
    plist_from_memory(data.constData(), static_cast<uint32_t>(data.size()), &root);
    if (!root) return refuse(notAList);
    if (!treeWithinDepth(root)) {
        freeDeep(root);
        return refuse(tooDeep);
    }
    std::optional<Value> v;
    try {
        v = fromNode(root);
    } catch (const Malformed&) {
    }
    plist_free(root);
    if (!v) return refuse(notAList);
    return v;
}

std::optional<Value> readFile(const QString& path, QString* problem) {
    if (problem) problem->clear();
    const files::WholeFile file = files::readWhole(path, maximumFileBytes);
    if (!file.read()) {
        if (problem) *problem = file.problem;
        return std::nullopt;
    }
    return parse(file.data, problem);
}

std::optional<Dictionary> readOwnDictionary(const QString& path, const QString& what) {
    QString problem;
    const std::optional<Value> root = readFile(path, &problem);
    if (root && root->isDictionary()) return root->toDictionary();
    if (root) problem = QStringLiteral("is a property list but not a dictionary");
    if (!problem.isEmpty()) files::setAside(path, what, problem);
    return std::nullopt;
}

QByteArray toXml(const Value& value) {
    plist_t root = toNode(value);
    if (!root) return QByteArray();
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(root, &xml, &len);
    QByteArray out(xml, static_cast<qsizetype>(len));
    plist_to_xml_free(xml);
    plist_free(root);
    return out;
}

bool writeFile(const Value& value, const QString& path) {
    const QByteArray xml = toXml(value);
    if (xml.isEmpty() || xml.size() > maximumFileBytes) return false;
    return files::writeWhole(path, xml);
}

}  // namespace pf::plist
