#pragma once
// Value: the platform's dynamic object. It tells "nothing" (no object at all) apart from the
// null object, and holds booleans, integers, doubles, text, bytes, dates, arrays, dictionaries
// that keep their insertion order, and shared objects of the app's own classes.
//
// Arrays and dictionaries are shared until written (copy on write), so passing a Value around
// is cheap and a copy never changes behind its holder's back.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace pf {

// The deepest nesting of arrays and dictionaries that the decoders (JSON, property lists) accept;
// deeper input counts as unreadable. Whatever walks a Value goes this deep safely on any thread.
inline constexpr int maxNestingDepth = 512;

// Base of app objects that travel inside a Value (records in a list, for example).
class Object {
public:
    virtual ~Object() = default;
};

class Value;

// An insertion-ordered dictionary from text keys to values. Small dictionaries (most answers'
// records) are searched in order; larger ones keep a hash index of their keys as well.
class Dictionary {
public:
    Dictionary() = default;
    Dictionary(std::initializer_list<std::pair<QString, Value>> items);

    int count() const;
    bool isEmpty() const;
    bool contains(const QString& key) const { return find(key) >= 0; }
    // The value under the key, or nothing.
    const Value& value(const QString& key) const;
    const Value& operator[](const QString& key) const { return value(key); }
    // Sets a value; a new key goes to the end, an existing key keeps its place.
    void set(const QString& key, Value value);
    void remove(const QString& key);
    // Room for `n` entries, so that filling the dictionary does not grow it step by step.
    void reserve(int n);
    std::vector<QString> keys() const;

    using Item = std::pair<QString, Value>;
    std::vector<Item>::const_iterator begin() const { return items_.begin(); }
    std::vector<Item>::const_iterator end() const { return items_.end(); }

    bool operator==(const Dictionary& other) const;

private:
    // Past this many entries the dictionary keeps `index_`; below it `index_` stays empty.
    static constexpr size_t kIndexedFrom = 16;
    int find(const QString& key) const;
    void rebuildIndex();

    std::vector<Item> items_;
    QHash<QString, int> index_;
};

using Array = std::vector<Value>;

class Value {
public:
    enum class Kind { Nothing, Null, Bool, Int, Double, String, Bytes, Date, Array, Dictionary, Object };
    struct NullTag {};

    Value() = default;  // nothing
    Value(NullTag) : v_(NullTag{}) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<int64_t>(i)) {}
    Value(long i) : v_(static_cast<int64_t>(i)) {}
    Value(long long i) : v_(static_cast<int64_t>(i)) {}
    Value(unsigned i) : v_(static_cast<int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(const QString& s) : v_(s) {}
    Value(QString&& s) : v_(std::move(s)) {}
    Value(const char* s) : v_(QString::fromUtf8(s)) {}
    Value(const QByteArray& b) : v_(b) {}
    Value(const QDateTime& d) : v_(d) {}
    Value(Array a) : v_(std::make_shared<Array>(std::move(a))) {}
    Value(Dictionary d) : v_(std::make_shared<Dictionary>(std::move(d))) {}
    Value(std::shared_ptr<Object> o) : v_(std::move(o)) {}

    static Value null() { return Value(NullTag{}); }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNothing() const { return kind() == Kind::Nothing; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isDouble() const { return kind() == Kind::Double; }
    bool isNumber() const { return isInt() || isDouble() || isBool(); }
    bool isString() const { return kind() == Kind::String; }
    bool isBytes() const { return kind() == Kind::Bytes; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isObject() const { return kind() == Kind::Object; }
    explicit operator bool() const = delete;

    // Readers answer an empty value of their kind when the value is of another kind.
    bool toBool() const;
    int64_t toInt() const;       // numbers; numeric text is read as a number; else 0
    double toDouble() const;     // as toInt
    QString toString() const;    // text; a number as its decimal digits; else ""
    QByteArray toBytes() const;
    QDateTime toDate() const;
    const Array& toArray() const;
    const Dictionary& toDictionary() const;
    std::shared_ptr<Object> toObject() const;
    template <class T>
    std::shared_ptr<T> as() const { return std::dynamic_pointer_cast<T>(toObject()); }

    // Dictionary look-up: nothing when this is no dictionary or the key is absent.
    const Value& operator[](const QString& key) const;
    const Value& operator[](const char* key) const { return (*this)[QString::fromUtf8(key)]; }
    // Array element: nothing when out of range or not an array.
    const Value& at(int index) const;
    int count() const;  // elements of an array or dictionary, else 0

    // Writers turn nothing into an empty container of the needed kind.
    Array& mutableArray();
    Dictionary& mutableDictionary();
    void set(const QString& key, Value value) { mutableDictionary().set(key, std::move(value)); }
    void append(Value value) { mutableArray().push_back(std::move(value)); }

    // The form a value takes in a form post or query: text as is, numbers as decimal digits,
    // booleans as 1 or 0.
    QString description() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    using Storage = std::variant<std::monostate, NullTag, bool, int64_t, double, QString, QByteArray, QDateTime,
                                 std::shared_ptr<Array>, std::shared_ptr<Dictionary>, std::shared_ptr<Object>>;
    Storage v_;
};

inline bool operator==(Value::NullTag, Value::NullTag) { return true; }

// Text form of a double as the platform prints numbers (no trailing zeros).
QString numberText(double d);

// Defined once Value is complete (clang needs the element type to size the vector).
inline int Dictionary::count() const { return static_cast<int>(items_.size()); }
inline bool Dictionary::isEmpty() const { return items_.empty(); }
inline void Dictionary::reserve(int n) { items_.reserve(static_cast<size_t>(n)); }

}  // namespace pf
