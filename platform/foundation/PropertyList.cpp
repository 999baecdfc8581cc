#include "platform/foundation/PropertyList.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <plist/plist.h>

#include <cmath>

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

}  // namespace

std::optional<Value> parse(const QByteArray& data) {
    if (data.isEmpty()) return std::nullopt;
    if (data.startsWith("bplist") ? binaryHasNulInText(data) : xmlNamesNul(data)) return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(data.constData(), static_cast<uint32_t>(data.size()), &root);
    if (!root) return std::nullopt;
    std::optional<Value> v;
    try {
        v = fromNode(root);
    } catch (const Malformed&) {
    }
    plist_free(root);
    return v;
}

std::optional<Value> readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return parse(f.readAll());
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
    if (xml.isEmpty()) return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(xml);
    return f.commit();
}

}  // namespace pf::plist
