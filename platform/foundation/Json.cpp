#include "platform/foundation/Json.h"

#include <nlohmann/json.hpp>

namespace pf::json {

namespace {

Value fromJson(const nlohmann::ordered_json& j) {
    using T = nlohmann::ordered_json::value_t;
    switch (j.type()) {
    case T::null: return Value::null();
    case T::boolean: return Value(j.get<bool>());
    case T::number_integer: return Value(static_cast<long long>(j.get<int64_t>()));
    case T::number_unsigned: {
        const uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) return Value(static_cast<double>(u));
        return Value(static_cast<long long>(u));
    }
    case T::number_float: return Value(j.get<double>());
    case T::string: return Value(QString::fromStdString(j.get<std::string>()));
    case T::array: {
        Array a;
        a.reserve(j.size());
        for (const auto& e : j) a.push_back(fromJson(e));
        return Value(std::move(a));
    }
    case T::object: {
        Dictionary d;
        for (auto it = j.begin(); it != j.end(); ++it) d.set(QString::fromStdString(it.key()), fromJson(it.value()));
        return Value(std::move(d));
    }
    default: return Value();
    }
}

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
    try {
        auto j = nlohmann::ordered_json::parse(utf8.constBegin(), utf8.constEnd());
        return fromJson(j);
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

QByteArray encode(const Value& value, bool pretty) {
    const std::string s = toJson(value).dump(pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray::fromStdString(s);
}

}  // namespace pf::json
