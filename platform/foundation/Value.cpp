/*
 * Implements Dictionary storage and Value's readers, text forms and equality. A Dictionary keeps
 * its entries in a vector in insertion order. Once it holds more than kIndexedFrom (16) entries,
 * it also keeps a hash from key to position, and find, set and remove keep the two in step.
 * Readers never fail: a Value of another kind answers 0, empty text or a shared static empty
 * container. Containers sit behind shared_ptr, and the mutable accessors copy a shared one before
 * handing out a writable reference.
 */
#include "platform/foundation/Value.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace pf {

namespace {
const Value& nothing() {
    static const Value v;
    return v;
}
const Array& emptyArray() {
    static const Array a;
    return a;
}
const Dictionary& emptyDictionary() {
    static const Dictionary d;
    return d;
}
}  // namespace

Dictionary::Dictionary(std::initializer_list<std::pair<QString, Value>> items) {
    for (const auto& [k, v] : items) set(k, v);
}

int Dictionary::find(const QString& key) const {
    // With more than 16 entries the hash answers (-1 when absent); at 16 or fewer the vector is
    // scanned in order.
    if (items_.size() > kIndexedFrom) return index_.value(key, -1);
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].first == key) return static_cast<int>(i);
    }
    return -1;
}

void Dictionary::rebuildIndex() {
    index_.clear();
    // At 16 entries or fewer the index stays empty, matching the size test in find, so removals
    // that shrink a dictionary back to 16 return it to scanning.
    if (items_.size() <= kIndexedFrom) return;
    index_.reserve(static_cast<qsizetype>(items_.size()));
    for (size_t i = 0; i < items_.size(); ++i) index_.insert(items_[i].first, static_cast<int>(i));
}

const Value& Dictionary::value(const QString& key) const {
    const int i = find(key);
    return i < 0 ? nothing() : items_[static_cast<size_t>(i)].second;
}

void Dictionary::set(const QString& key, Value value) {
    if (const int i = find(key); i >= 0) {
        items_[static_cast<size_t>(i)].second = std::move(value);
        return;
    }
    items_.emplace_back(key, std::move(value));
    // Adding the 17th entry builds the index over all 17 at once; each later new key adds only its
    // own position. Replacing an existing key never touches the index, since its position is
    // unchanged.
    if (items_.size() == kIndexedFrom + 1) {
        rebuildIndex();
    } else if (items_.size() > kIndexedFrom + 1) {
        index_.insert(key, static_cast<int>(items_.size() - 1));
    }
}

void Dictionary::remove(const QString& key) {
    const int i = find(key);
    if (i < 0) return;
    items_.erase(items_.begin() + i);
    // Erasing shifts every later entry down one place, leaving their indexed positions stale, so
    // the index is rebuilt in full, or cleared when 16 or fewer remain.
    rebuildIndex();
}

std::vector<QString> Dictionary::keys() const {
    std::vector<QString> out;
    out.reserve(items_.size());
    for (const auto& item : items_) out.push_back(item.first);
    return out;
}

// Order is ignored: {a:1, b:2} equals {b:2, a:1}. Since keys are unique, equal counts plus every
// key found with an equal value is enough.
bool Dictionary::operator==(const Dictionary& other) const {
    if (count() != other.count()) return false;
    for (const auto& [k, v] : items_) {
        if (!other.contains(k) || other.value(k) != v) return false;
    }
    return true;
}

bool Value::toBool() const {
    switch (kind()) {
    case Kind::Bool: return std::get<bool>(v_);
    case Kind::Int: return std::get<int64_t>(v_) != 0;
    case Kind::Double: return std::get<double>(v_) != 0.0;
    case Kind::String: {
        const QString s = std::get<QString>(v_).trimmed().toLower();
        // "true", "yes" and any non-zero number text are true after trimming and lower-casing: "
        // YES " and "2.5" are true, while "no", "0" and "" are false.
        return s == QLatin1String("true") || s == QLatin1String("yes") || s.toDouble() != 0.0;
    }
    default: return false;
    }
}

namespace {
// A double as an integer: its whole part, held at the integers' ends when it lies beyond them (a
// plain conversion of such a number is undefined); not a number or an infinity gives 0.
int64_t wholePart(double d) {
    if (!std::isfinite(d)) return 0;
    // 9223372036854775808.0 is 2^63, one past the int64 maximum, so 1e19 gives the maximum. -2^63
    // is exactly the minimum, hence the strict test below it. Otherwise the value is cut toward
    // zero: 3.9 gives 3, -3.9 gives -3.
    if (d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (d < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}
}  // namespace

int64_t Value::toInt() const {
    switch (kind()) {
    case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Kind::Int: return std::get<int64_t>(v_);
    case Kind::Double: {
        return wholePart(std::get<double>(v_));
    }
    case Kind::String: {
        const QString s = std::get<QString>(v_).trimmed();
        bool ok = false;
        // Integer parsing comes first, so "9007199254740993" keeps its last digit, which a double
        // would round away. "3.7" fails here and gives 3 through wholePart; "abc" gives 0.
        const qlonglong i = s.toLongLong(&ok);
        if (ok) return i;
        const double d = s.toDouble(&ok);
        return ok ? wholePart(d) : 0;
    }
    default: return 0;
    }
}

double Value::toDouble() const {
    switch (kind()) {
    case Kind::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
    case Kind::Int: return static_cast<double>(std::get<int64_t>(v_));
    case Kind::Double: return std::get<double>(v_);
    case Kind::String: {
        bool ok = false;
        const double d = std::get<QString>(v_).trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    default: return 0.0;
    }
}

QString numberText(double d) {
    // Whole numbers below 1e15 print as plain integers: 42.0 gives "42", while 1e20 takes the
    // shortest form below.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
        return QString::number(static_cast<qlonglong>(d));
    }
    // The shortest text that reads back as the same double (29.56, not 29.559999999999999).
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

QString Value::toString() const {
    switch (kind()) {
    case Kind::String: return std::get<QString>(v_);
    case Kind::Int: return QString::number(static_cast<qlonglong>(std::get<int64_t>(v_)));
    case Kind::Double: return numberText(std::get<double>(v_));
    default: return QString();
    }
}

QString Value::description() const {
    switch (kind()) {
    // Unlike toString, which answers "" for a boolean, description writes it as "1" or "0".
    case Kind::Bool: return std::get<bool>(v_) ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Bytes: return QString::fromUtf8(std::get<QByteArray>(v_));
    case Kind::Date: return std::get<QDateTime>(v_).toString(Qt::ISODate);
    case Kind::Null: return QStringLiteral("<null>");
    default: return toString();
    }
}

QByteArray Value::toBytes() const {
    if (kind() == Kind::Bytes) return std::get<QByteArray>(v_);
    if (kind() == Kind::String) return std::get<QString>(v_).toUtf8();
    return QByteArray();
}

QDateTime Value::toDate() const {
    return kind() == Kind::Date ? std::get<QDateTime>(v_) : QDateTime();
}

const Array& Value::toArray() const {
    // A value of another kind gets a reference to a static empty array, not to anything inside
    // this value, so it cannot be written through.
    return kind() == Kind::Array ? *std::get<std::shared_ptr<Array>>(v_) : emptyArray();
}

const Dictionary& Value::toDictionary() const {
    return kind() == Kind::Dictionary ? *std::get<std::shared_ptr<Dictionary>>(v_) : emptyDictionary();
}

std::shared_ptr<Object> Value::toObject() const {
    return kind() == Kind::Object ? std::get<std::shared_ptr<Object>>(v_) : nullptr;
}

const Value& Value::operator[](const QString& key) const {
    if (kind() != Kind::Dictionary) return nothing();
    return std::get<std::shared_ptr<Dictionary>>(v_)->value(key);
}

const Value& Value::at(int index) const {
    if (kind() != Kind::Array) return nothing();
    const Array& a = *std::get<std::shared_ptr<Array>>(v_);
    // A negative or past-the-end index answers nothing instead of reading outside the vector.
    if (index < 0 || static_cast<size_t>(index) >= a.size()) return nothing();
    return a[static_cast<size_t>(index)];
}

int Value::count() const {
    if (kind() == Kind::Array) return static_cast<int>(std::get<std::shared_ptr<Array>>(v_)->size());
    if (kind() == Kind::Dictionary) return std::get<std::shared_ptr<Dictionary>>(v_)->count();
    return 0;
}

Array& Value::mutableArray() {
    if (kind() != Kind::Array) v_ = std::make_shared<Array>();
    auto& p = std::get<std::shared_ptr<Array>>(v_);
    // A use count above one means another Value shares the array, so it is copied before being
    // handed out writable. A Value of any other kind, not just nothing, is replaced by a new empty
    // array.
    if (p.use_count() > 1) p = std::make_shared<Array>(*p);
    return *p;
}

Dictionary& Value::mutableDictionary() {
    if (kind() != Kind::Dictionary) v_ = std::make_shared<Dictionary>();
    auto& p = std::get<std::shared_ptr<Dictionary>>(v_);
    if (p.use_count() > 1) p = std::make_shared<Dictionary>(*p);
    return *p;
}

bool Value::operator==(const Value& other) const {
    // Ints and doubles compare by number, so Value(2) == Value(2.0). Booleans are kept out of this
    // branch, so Value(true) != Value(1) because their kinds differ. Two ints compare as int64,
    // avoiding precision loss through double.
    if (isNumber() && other.isNumber() && !isBool() && !other.isBool()) {
        if (isInt() && other.isInt()) return toInt() == other.toInt();
        return toDouble() == other.toDouble();
    }
    if (kind() != other.kind()) return false;
    switch (kind()) {
    case Kind::Array: return toArray() == other.toArray();
    case Kind::Dictionary: return toDictionary() == other.toDictionary();
    // For the remaining kinds the variant compares directly; objects compare by shared_ptr
    // identity, not content.
    default: return v_ == other.v_;
    }
}

}  // namespace pf
