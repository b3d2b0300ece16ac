#include "database/library/core/DBRecordFilter.h"

#include "database/library/core/DBConnection.h"

void TDBCondition::Append(const TDBCondition& Other, const String& Joiner)
{
    if (Other.IsEmpty())
        return;
    if (!IsEmpty()) {
        Sql += Joiner;
        Display += Joiner;
    }
    Sql += Other.Sql;
    Display += Other.Display;
    Params.insert(Params.end(), Other.Params.begin(), Other.Params.end());
}

String QuotedDisplayValue(const String& Value)
{
    return u'\'' + String(Value).replace(u'\'', QStringLiteral("''")) + u'\'';
}

TDBCondition TRecordFilter::Condition(const TmrlDBConnection& Connection,
                                      const String& Prefix) const
{
    TDBCondition result;
    QStringList alternatives;
    for (const auto& alternative : Alternatives) {
        QStringList terms;
        for (const TRecordFilterTerm& term : alternative) {
            const String field = Connection.QuoteFieldName(term.Field);
            if (term.Op == TRecordFilterTerm::opIsNull) {
                terms << field + QStringLiteral(" IS NULL");
                continue;
            }
            const String name = Prefix + String::number(result.Params.size());
            const bool fold = term.NoCase && term.Value.typeId() == QMetaType::QString;
            result.Params.emplace_back(name, fold ? QVariant(term.Value.toString().toUpper())
                                                  : term.Value);
            const String op = term.Op == TRecordFilterTerm::opEqual ? QStringLiteral(" = ")
                                                                    : QStringLiteral(" <> ");
            terms << (fold ? QStringLiteral("UPPER(%1)").arg(field) : field) + op + u':' + name;
        }
        alternatives << u'(' + terms.join(QStringLiteral(" AND ")) + u')';
    }
    result.Sql = alternatives.join(QStringLiteral(" OR "));
    result.Display = Text;
    return result;
}

bool TRecordFilter::TermMatches(const TRecordFilterTerm& Term, const QVariant& Value)
{
    if (Term.Op == TRecordFilterTerm::opIsNull)
        return Value.isNull();
    // As in SQL: a null value neither equals nor differs.
    if (Value.isNull())
        return false;
    bool equal;
    if (Term.Value.typeId() == QMetaType::Bool)
        equal = Value.toBool() == Term.Value.toBool();
    else
        equal =
            Value.toString().compare(Term.Value.toString(),
                                     Term.NoCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    return Term.Op == TRecordFilterTerm::opEqual ? equal : !equal;
}
