// Query conditions with hostile formats and arguments: a condition either is refused or becomes
// SQL that the store runs, with every argument bound (never pasted into the SQL text).
//
// Input: the format, then arguments, separated by NUL bytes; an argument's first byte names its
// kind (i integer, d double, s text, b bool, n null, a array of texts, t date, x bytes, anything
// else nothing) and the rest is its value.
#include "platform/data/Entity.h"
#include "platform/data/ObjectModel.h"
#include "platform/data/ObjectStore.h"
#include "platform/data/Predicate.h"
#include "platform/foundation/AppHome.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <QDateTime>
#include <QDir>

namespace {

std::shared_ptr<const pf::Entity> entity() {
    using pf::AttributeType;
    static const auto e = pf::Entity::make(QStringLiteral("Item"), {{QStringLiteral("title"), AttributeType::Text, true},
                                                                    {QStringLiteral("objId"), AttributeType::Number},
                                                                    {QStringLiteral("price"), AttributeType::Number},
                                                                    {QStringLiteral("when"), AttributeType::Date}});
    return e;
}

pf::ObjectStore& store() {
    static const std::shared_ptr<pf::ObjectStore> s = [] {
        auto model = std::make_shared<pf::ObjectModel>(std::vector<std::shared_ptr<const pf::Entity>>{entity()});
        auto opened = pf::ObjectStore::open(QDir(pf::home::path()).filePath(QStringLiteral("fuzz.sqlite")), model);
        // The one row every condition is run against: without it the fuzzer would test nothing.
        if (!opened->insertRow(*entity(), {pf::Value(QStringLiteral("岚渠")), pf::Value(7), pf::Value(1.5),
                                           pf::Value(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC))})) {
            std::abort();
        }
        return opened;
    }();
    return *s;
}

pf::Value argument(const QByteArray& part) {
    if (part.isEmpty()) return pf::Value();
    const QByteArray rest = part.mid(1);
    const QString text = QString::fromUtf8(rest);
    switch (part[0]) {
    case 'i': return pf::Value(rest.toLongLong());
    case 'd': return pf::Value(rest.toDouble());
    case 's': return pf::Value(text);
    case 'b': return pf::Value(!rest.isEmpty());
    case 'n': return pf::Value::null();
    case 'a': {
        pf::Array a;
        for (const QString& t : text.split(QLatin1Char(','))) a.push_back(pf::Value(t));
        return pf::Value(std::move(a));
    }
    case 't': return pf::Value(QDateTime::fromMSecsSinceEpoch(rest.toLongLong(), Qt::UTC));
    case 'x': return pf::Value(rest);
    default: return pf::Value();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lqfuzz::init();
    store();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = lqfuzz::bytes(data, size);
    const std::vector<QByteArray> parts = lqfuzz::split(input, 9);
    pf::Array arguments;
    for (size_t i = 1; i < parts.size(); ++i) arguments.push_back(argument(parts[i]));
    const pf::Predicate predicate = pf::Predicate::withFormat(QString::fromUtf8(parts[0]), arguments);

    QString where;
    std::vector<pf::Value> parameters;
    if (!predicate.isValid() || !predicate.toSql(*entity(), &where, &parameters)) return 0;
    // Every argument's text stays out of the SQL.
    for (const pf::Value& a : arguments) {
        const QString text = a.isString() ? a.toString() : QString();
        if (text.size() >= 3 && text.contains(QLatin1Char('\'')) && where.contains(text)) {
            lqfuzz::fail("an argument's text is in the SQL", input);
        }
    }
    const pf::FetchRequest request(QStringLiteral("Item"), predicate, {}, 5);
    if (!store().selectRows(*entity(), request)) lqfuzz::fail("a condition that compiled does not run", input);
    return 0;
}
