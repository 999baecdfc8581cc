#pragma once
// A query condition read from a format with arguments, as "title==%@" or "objId == %d", joined
// with AND. Each comparison names an attribute on its left and takes a placeholder or a literal on
// its right: ==, =, !=, <>, <, <=, >, >=, CONTAINS, BEGINSWITH, ENDSWITH, with the options [c]
// (ignore case), [d] (ignore diacritics) or [cd]. Placeholders are %@ (any value) and the number
// forms %d, %i, %ld, %lld, %u, %lu, %f, %g.
//
// The condition becomes SQL in which every argument is a bound parameter and every name is an
// attribute that the entity declares: outside text never becomes SQL.

#include "platform/foundation/Value.h"

#include <QString>

#include <vector>

namespace pf {

class Entity;

class Predicate {
public:
    // No condition: every record matches.
    Predicate() = default;

    static Predicate withFormat(const QString& format, const Array& arguments = {});
    // All parts must hold. Parts without a condition add nothing.
    static Predicate andPredicates(const std::vector<Predicate>& parts);

    // False when the format could not be read or lacked arguments; such a predicate fails every query.
    bool isValid() const { return valid_; }
    bool isEmpty() const { return terms_.empty(); }

    // The SQL condition ("1" when there is none) and its parameters in order; false when a name is
    // not an attribute of the entity or an argument is of a kind that cannot be compared.
    [[nodiscard]] bool toSql(const Entity& entity, QString* where, std::vector<Value>* parameters) const;

    // Operators and options as the SQL function "lq_match" receives them.
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Contains, BeginsWith, EndsWith };
    enum Option { CaseInsensitive = 1, DiacriticInsensitive = 2 };
    // Compares text as the SQL function does (used by the store).
    static bool matchText(Op op, int options, const QString& value, const QString& argument);

private:
    struct Term {
        QString key;
        Op op = Op::Equal;
        int options = 0;
        Value argument;
    };
    std::vector<Term> terms_;
    bool valid_ = true;
};

}  // namespace pf
