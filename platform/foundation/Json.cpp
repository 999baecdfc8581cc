#include "platform/foundation/Json.h"

#include "platform/foundation/AnswerReading.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace pf::json {

namespace {

// Builds a Value straight from the parser's events, with its own stack of the arrays and
// dictionaries still open (the parser itself keeps no recursion either), so that no text can run
// the stack out. Deeper nesting than `maxNestingDepth` stops the parse: such a text is not JSON to us.
class ValueBuilder {
public:
    using Json = nlohmann::json;

    bool null() { return add(Value::null()); }
    bool boolean(bool b) { return add(Value(b)); }
    bool number_integer(Json::number_integer_t i) { return add(Value(static_cast<long long>(i))); }
    bool number_unsigned(Json::number_unsigned_t u) {
        // Above the largest signed integer a number is kept as a double, as the text's magnitude.
        if (u > static_cast<Json::number_unsigned_t>(INT64_MAX)) return add(Value(static_cast<double>(u)));
        return add(Value(static_cast<long long>(u)));
    }
    bool number_float(Json::number_float_t d, const Json::string_t&) { return add(Value(d)); }
    bool string(Json::string_t& s) { return add(Value(text(s))); }
    bool binary(Json::binary_t&) { return false; }  // never sent for JSON text

    bool start_object(std::size_t) { return open(true); }
    bool key(Json::string_t& s) {
        // Records repeat their keys: each distinct key is made once and shared.
        auto [it, added] = knownKeys_.try_emplace(s);
        if (added) it->second = text(s);
        keys_.push_back(it->second);
        return true;
    }
    bool end_object() {
        const Open top = open_.back();
        open_.pop_back();
        Dictionary d;
        d.reserve(static_cast<int>(values_.size() - top.values));
        for (size_t i = top.values, k = top.keys; i < values_.size(); ++i, ++k) d.set(keys_[k], std::move(values_[i]));
        values_.resize(top.values);
        keys_.resize(top.keys);
        return add(Value(std::move(d)));
    }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() {
        const Open top = open_.back();
        open_.pop_back();
        const auto first = values_.begin() + static_cast<std::ptrdiff_t>(top.values);
        Array a(std::make_move_iterator(first), std::make_move_iterator(values_.end()));
        values_.erase(first, values_.end());
        return add(Value(std::move(a)));
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = QString::fromUtf8(e.what());
        return false;
    }

    Value take() { return std::move(root_); }
    QString error() const {
        return error_.isEmpty() ? QStringLiteral("nested deeper than %1 levels").arg(maxNestingDepth) : error_;
    }

private:
    // An array or dictionary still open: its members so far are `values_` from `values`
    // on (with their keys in `keys_` from `keys` on, for a dictionary).
    struct Open {
        bool isDictionary = false;
        size_t values = 0;
        size_t keys = 0;
    };

    static QString text(const Json::string_t& s) {
        return answer::outsideText(s.data(), static_cast<qsizetype>(s.size()));
    }

    bool open(bool isDictionary) {
        if (static_cast<int>(open_.size()) >= maxNestingDepth) return false;
        open_.push_back({isDictionary, values_.size(), keys_.size()});
        return true;
    }

    bool add(Value v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return true;
        }
        values_.push_back(std::move(v));
        return true;
    }

    std::vector<Open> open_;
    std::vector<Value> values_;
    std::vector<QString> keys_;
    std::unordered_map<std::string, QString> knownKeys_;
    Value root_;
    QString error_;
};

nlohmann::ordered_json toJson(const Value& v) {
    using K = Value::Kind;
    switch (v.kind()) {
    case K::Nothing:
    case K::Null:
    case K::Object: return nullptr;
    case K::Bool: return v.toBool();
    case K::Int: return v.toInt();
    case K::Double: return v.toDouble();
    case K::String: return v.toString().toStdString();
    case K::Bytes: return v.toBytes().toStdString();
    case K::Date: return v.toDate().toString(Qt::ISODate).toStdString();
    case K::Array: {
        auto a = nlohmann::ordered_json::array();
        for (const auto& e : v.toArray()) a.push_back(toJson(e));
        return a;
    }
    case K::Dictionary: {
        auto o = nlohmann::ordered_json::object();
        for (const auto& [k, e] : v.toDictionary()) o[k.toStdString()] = toJson(e);
        return o;
    }
    }
    return nullptr;
}

}  // namespace

std::optional<Value> decode(const QByteArray& utf8, QString* error) {
    // The parser stops at a NUL byte as at the end of the text, so "123" followed by NUL and
    // anything would read as 123. A NUL byte has no place in JSON text (inside a string it must be
    // written as an escape), so the text is not JSON.
    if (const qsizetype nul = utf8.indexOf('\0'); nul >= 0) {
        if (error) *error = QStringLiteral("a NUL byte at offset %1").arg(nul);
        return std::nullopt;
    }
    ValueBuilder builder;
    if (!nlohmann::json::sax_parse(utf8.constBegin(), utf8.constEnd(), &builder)) {
        if (error) *error = builder.error();
        return std::nullopt;
    }
    return builder.take();
}

QByteArray encode(const Value& value, bool pretty) {
    const std::string s = toJson(value).dump(pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray::fromStdString(s);
}

}  // namespace pf::json
