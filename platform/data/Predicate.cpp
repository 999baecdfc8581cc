/*
 * Parses a small predicate language of terms written as "key op [options] argument", joined by AND
 * or &&, and turns the result into SQL for one entity. `Tokens` splits the format into names,
 * keywords, operators, placeholders, quoted text, numbers and bracketed options. `withFormat`
 * reads them term by term and takes placeholder arguments from the array in order. Any error marks
 * the predicate invalid and empties its terms, so `toSql` refuses it. `toSql` writes one condition
 * per term with its argument as a parameter. Text operators and terms with options go through
 * lq_match, which the store registers and which calls `matchText`.
 */
#include "platform/data/Predicate.h"

#include "platform/data/Entity.h"

namespace pf {

namespace {

struct Token {
    enum Kind { End, Name, Operator, Placeholder, Text, Number, Word, Options, Bad } kind = End;
    QString text;
    // Set for %d, %i, %u, %f, %g and %e, whose conversion letter `text` then holds. %@ leaves it
    // false and passes the argument through unchanged.
    bool numberPlaceholder = false;
};

// Holds a reference to the format string, which must outlive it. After a Bad token the position
// sits at the end, so every later call gives End.
class Tokens {
public:
    explicit Tokens(const QString& s) : s_(s) {}

    Token next() {
        while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
        Token t;
        if (i_ >= s_.size()) return t;
        const QChar c = s_[i_];
        if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = i_;
            while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == QLatin1Char('_'))) ++i_;
            t.text = s_.mid(start, i_ - start);
            static const QStringList words = {"AND", "CONTAINS", "BEGINSWITH", "ENDSWITH", "NIL", "NULL",
                                              "TRUE", "FALSE", "YES", "NO"};
            // Keywords are matched in any case and stored in upper case, so "and" and "&&" both
            // read as AND. A key spelled like a keyword, such as "yes", reads as a Word and not as
            // a Name.
            t.kind = words.contains(t.text.toUpper()) ? Token::Word : Token::Name;
            if (t.kind == Token::Word) t.text = t.text.toUpper();
            return t;
        }
        if (c == QLatin1Char('%')) return placeholder();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) return quoted(c);
        // A minus sign starts a number only when a digit follows it: "-2.5" is a number, and a
        // lone "-" is Bad.
        if (c.isDigit() || (c == QLatin1Char('-') && i_ + 1 < s_.size() && s_[i_ + 1].isDigit())) return number();
        // The options inside the brackets are lowercased, so "[CD]" gives "cd". A bracket with no
        // closing "]" is Bad.
        if (c == QLatin1Char('[')) {
            const int close = s_.indexOf(QLatin1Char(']'), i_);
            if (close < 0) return bad();
            t.kind = Token::Options;
            t.text = s_.mid(i_ + 1, close - i_ - 1).toLower();
            i_ = close + 1;
            return t;
        }
        // The two-character operators come before "=", "<" and ">", so "<=" is not read as "<"
        // followed by "=".
        static const QStringList ops = {"==", "!=", "<>", "<=", "=<", ">=", "=>", "&&", "=", "<", ">"};
        for (const QString& op : ops) {
            if (s_.mid(i_, op.size()) == op) {
                i_ += static_cast<int>(op.size());
                t.kind = op == QLatin1String("&&") ? Token::Word : Token::Operator;
                t.text = op == QLatin1String("&&") ? QStringLiteral("AND") : op;
                return t;
            }
        }
        return bad();
    }

private:
    Token bad() {
        i_ = static_cast<int>(s_.size());
        Token t;
        t.kind = Token::Bad;
        return t;
    }

    Token placeholder() {
        ++i_;  // '%'
        Token t;
        t.kind = Token::Placeholder;
        if (i_ < s_.size() && s_[i_] == QLatin1Char('@')) {
            ++i_;
            return t;
        }
        while (i_ < s_.size() && s_[i_] == QLatin1Char('l')) ++i_;
        if (i_ < s_.size() && QStringLiteral("diufge").contains(s_[i_])) {
            t.numberPlaceholder = true;
            t.text = s_[i_].toLower();
            ++i_;
            return t;
        }
        return bad();
    }

    Token quoted(QChar quote) {
        ++i_;
        Token t;
        t.kind = Token::Text;
        while (i_ < s_.size() && s_[i_] != quote) {
            // A backslash makes the next character literal: 'it\'s' gives it's, and "\n" gives
            // just n. Text with no closing quote is Bad.
            if (s_[i_] == QLatin1Char('\\') && i_ + 1 < s_.size()) ++i_;
            t.text += s_[i_++];
        }
        if (i_ >= s_.size()) return bad();
        ++i_;
        return t;
    }

    Token number() {
        const int start = i_++;
        while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == QLatin1Char('.'))) ++i_;
        Token t;
        t.kind = Token::Number;
        t.text = s_.mid(start, i_ - start);
        return t;
    }

    const QString& s_;
    int i_ = 0;
};

bool readOperator(const Token& t, Predicate::Op* op) {
    using Op = Predicate::Op;
    if (t.kind == Token::Operator) {
        const QString& s = t.text;
        if (s == QLatin1String("==") || s == QLatin1String("=")) *op = Op::Equal;
        else if (s == QLatin1String("!=") || s == QLatin1String("<>")) *op = Op::NotEqual;
        else if (s == QLatin1String("<")) *op = Op::Less;
        else if (s == QLatin1String("<=") || s == QLatin1String("=<")) *op = Op::LessOrEqual;
        else if (s == QLatin1String(">")) *op = Op::Greater;
        else *op = Op::GreaterOrEqual;
        return true;
    }
    if (t.kind != Token::Word) return false;
    if (t.text == QLatin1String("CONTAINS")) *op = Op::Contains;
    else if (t.text == QLatin1String("BEGINSWITH")) *op = Op::BeginsWith;
    else if (t.text == QLatin1String("ENDSWITH")) *op = Op::EndsWith;
    else return false;
    return true;
}

bool isTextOp(Predicate::Op op) {
    return op == Predicate::Op::Contains || op == Predicate::Op::BeginsWith || op == Predicate::Op::EndsWith;
}

// Only text, numbers and dates can be compared; any other argument, such as bytes, makes `toSql`
// fail.
bool comparable(const Value& v) { return v.isString() || v.isNumber() || v.isDate(); }

QString quotedName(const QString& name) {
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Removing diacritics decomposes the text and drops the combining marks, and case folding comes
// after that. With both options, "É" becomes "e".
QString fold(const QString& s, int options) {
    QString out = s;
    if (options & Predicate::DiacriticInsensitive) {
        out = out.normalized(QString::NormalizationForm_D);
        out.removeIf([](QChar c) { return c.isMark(); });
    }
    if (options & Predicate::CaseInsensitive) out = out.toCaseFolded();
    return out;
}

}  // namespace

Predicate Predicate::withFormat(const QString& format, const Array& arguments) {
    Predicate p;
    Tokens tokens(format);
    size_t next = 0;
    Token t = tokens.next();
    // An empty or all-space format is invalid.
    if (t.kind == Token::End) p.valid_ = false;
    while (p.valid_ && t.kind != Token::End) {
        Term term;
        if (t.kind != Token::Name) {
            p.valid_ = false;
            break;
        }
        term.key = t.text;
        if (!readOperator(tokens.next(), &term.op)) {
            p.valid_ = false;
            break;
        }
        t = tokens.next();
        if (t.kind == Token::Options) {
            if (t.text != QLatin1String("c") && t.text != QLatin1String("d") && t.text != QLatin1String("cd")
                && t.text != QLatin1String("dc")) {
                p.valid_ = false;
                break;
            }
            if (t.text.contains(QLatin1Char('c'))) term.options |= CaseInsensitive;
            if (t.text.contains(QLatin1Char('d'))) term.options |= DiacriticInsensitive;
            t = tokens.next();
        }
        switch (t.kind) {
        case Token::Placeholder: {
            // Too few arguments make the predicate invalid, while extra arguments are ignored.
            if (next >= arguments.size()) {
                p.valid_ = false;
                break;
            }
            const Value& arg = arguments[next++];
            if (!t.numberPlaceholder) term.argument = arg;
            else if (t.text == QLatin1String("f") || t.text == QLatin1String("g") || t.text == QLatin1String("e"))
                term.argument = Value(arg.toDouble());
            else
                term.argument = Value(static_cast<long long>(arg.toInt()));
            break;
        }
        case Token::Text: term.argument = Value(t.text); break;
        case Token::Number:
            // Any number token with a dot becomes a double, so "3" is an integer and "3.0" is a
            // double.
            term.argument = t.text.contains(QLatin1Char('.')) ? Value(t.text.toDouble()) : Value(t.text.toLongLong());
            break;
        case Token::Word:
            // NIL and NULL give a null argument, TRUE and YES give 1, FALSE and NO give 0. Any
            // other keyword, such as AND, is invalid in an argument's place.
            if (t.text == QLatin1String("NIL") || t.text == QLatin1String("NULL")) term.argument = Value::null();
            else if (t.text == QLatin1String("TRUE") || t.text == QLatin1String("YES")) term.argument = Value(1);
            else if (t.text == QLatin1String("FALSE") || t.text == QLatin1String("NO")) term.argument = Value(0);
            else p.valid_ = false;
            break;
        default: p.valid_ = false; break;
        }
        if (!p.valid_) break;
        p.terms_.push_back(std::move(term));
        t = tokens.next();
        if (t.kind == Token::End) break;
        // Terms may be joined only by AND, and an AND at the very end is invalid.
        if (t.kind != Token::Word || t.text != QLatin1String("AND")) {
            p.valid_ = false;
            break;
        }
        t = tokens.next();
        if (t.kind == Token::End) p.valid_ = false;
    }
    if (!p.valid_) p.terms_.clear();
    return p;
}

// Puts the terms of all parts into one conjunction; a single invalid part makes the whole result
// invalid and empty.
Predicate Predicate::andPredicates(const std::vector<Predicate>& parts) {
    Predicate p;
    for (const Predicate& part : parts) {
        if (!part.valid_) p.valid_ = false;
        p.terms_.insert(p.terms_.end(), part.terms_.begin(), part.terms_.end());
    }
    if (!p.valid_) p.terms_.clear();
    return p;
}

bool Predicate::toSql(const Entity& entity, QString* where, std::vector<Value>* parameters) const {
    if (!valid_) return false;
    QStringList parts;
    for (const Term& term : terms_) {
        const int index = entity.indexOf(term.key);
        // A key that is not an attribute of the entity fails the whole query.
        if (index < 0) return false;
        const Attribute& attribute = entity.attributes()[static_cast<size_t>(index)];
        const QString column = quotedName(attribute.name);
        const Value& arg = term.argument;
        // For a null argument, == becomes IS NULL and != becomes IS NOT NULL. Any other operator
        // gives the constant 0, so it matches no row.
        if (arg.isNothing() || arg.isNull()) {
            if (term.op == Op::Equal) parts << column + QStringLiteral(" IS NULL");
            else if (term.op == Op::NotEqual) parts << column + QStringLiteral(" IS NOT NULL");
            else parts << QStringLiteral("0");
            continue;
        }
        if (!comparable(arg)) return false;
        // The argument is turned into text and compared inside lq_match, with the operator and
        // options written as integer literals. SQLite hands the column's value to the function as
        // UTF-16 text, so a number column is compared in its text form.
        if (isTextOp(term.op) || term.options != 0) {
            const Value text = Attribute{QString(), AttributeType::Text}.convert(arg);
            if (text.isNothing()) return false;
            parts << QStringLiteral("lq_match(%1, %2, %3, ?)")
                         .arg(static_cast<int>(term.op))
                         .arg(term.options)
                         .arg(column);
            parameters->push_back(text);
            continue;
        }
        // Converted to the attribute's type, so the parameter has the same form as the stored
        // values it is compared with.
        const Value converted = attribute.convert(arg);
        if (converted.isNothing()) {
            // A value the attribute cannot hold equals none of its values.
            parts << (term.op == Op::NotEqual ? QStringLiteral("1") : QStringLiteral("0"));
            continue;
        }
        // Indexed by the operator's value. Text operators never reach this line because they took
        // the lq_match branch above.
        static const char* const sqlOps[] = {"=", "<>", "<", "<=", ">", ">="};
        parts << column + QLatin1Char(' ') + QLatin1String(sqlOps[static_cast<int>(term.op)]) + QStringLiteral(" ?");
        parameters->push_back(converted);
    }
    *where = parts.isEmpty() ? QStringLiteral("1") : parts.join(QStringLiteral(" AND "));
    return true;
}

bool Predicate::matchText(Op op, int options, const QString& value, const QString& argument) {
    // Folding is applied to both sides, and only when options are set. QString compares by UTF-16
    // code unit, not by locale. Contains with the case option finds "ELL" in "Hello" because both
    // sides are folded to "ell" and "hello"; an empty argument is contained in, begins and ends
    // every value.
    const QString v = options ? fold(value, options) : value;
    const QString a = options ? fold(argument, options) : argument;
    switch (op) {
    case Op::Equal: return v == a;
    case Op::NotEqual: return v != a;
    case Op::Less: return v < a;
    case Op::LessOrEqual: return v <= a;
    case Op::Greater: return v > a;
    case Op::GreaterOrEqual: return v >= a;
    case Op::Contains: return v.contains(a);
    case Op::BeginsWith: return v.startsWith(a);
    case Op::EndsWith: return v.endsWith(a);
    }
    // Reached only by an operator value outside the enumerators, which gives no match.
    return false;
}

}  // namespace pf
