#pragma once

// Conditions of the lookup built from the field mapping: the client-side record filter of a
// dataset (alternatives of comparisons) and SQL conditions handed to other statements. Values
// are never written into statement text: a condition carries placeholders and the values bound
// to them.

#include "platform/rtl/Types.h"

#include <QVariant>

#include <utility>
#include <vector>

class TmrlDBConnection;

// An SQL condition: text with named placeholders (":name") and the values bound to them.
struct TDBCondition {
    String Sql;
    std::vector<std::pair<String, QVariant>> Params;
    // The condition as a user reads it, values quoted in place of their placeholders.
    String Display;
    bool IsEmpty() const { return Sql.isEmpty(); }
    // Adds Other's text joined by Joiner and its values.
    void Append(const TDBCondition& Other, const String& Joiner);
};

// One comparison of a record filter.
struct TRecordFilterTerm {
    enum TOp {
        opEqual,
        opNotEqual,
        opIsNull
    };
    String Field;
    TOp Op = opEqual;
    // Text or Boolean; unused for opIsNull.
    QVariant Value;
    // Text compared without regard to case (text columns).
    bool NoCase = false;
};

// Alternatives joined by OR, each a list of terms joined by AND; empty filters nothing. Text is
// the expression in the client filter syntax the lookup shows.
struct TRecordFilter {
    std::vector<std::vector<TRecordFilterTerm>> Alternatives;
    String Text;
    bool IsEmpty() const { return Alternatives.empty(); }
    bool operator==(const TRecordFilter& Other) const { return Text == Other.Text; }
    // The SQL condition over the connection's quoted names, placeholders named Prefix + n.
    TDBCondition Condition(const TmrlDBConnection& Connection, const String& Prefix) const;
    // Whether a row matches; Column answers a field's value in the row (QVariant() when the
    // field is unknown).
    template <class F> bool Matches(F&& Column) const
    {
        for (const auto& alternative : Alternatives) {
            bool all = true;
            for (const TRecordFilterTerm& term : alternative)
                if (!TermMatches(term, Column(term.Field))) {
                    all = false;
                    break;
                }
            if (all)
                return true;
        }
        return Alternatives.empty();
    }
    static bool TermMatches(const TRecordFilterTerm& Term, const QVariant& Value);
};

// A value quoted for display: 'it''s'.
String QuotedDisplayValue(const String& Value);
