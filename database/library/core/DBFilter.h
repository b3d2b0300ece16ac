#pragma once

// The filter functions of the lookup (contains, begins with, equals, between, ...), conditions
// joined into one statement, and the search for duplicate values. Every value is bound as a
// parameter: where the library adds the wildcard, "%" and "_" in a value match themselves;
// "like" keeps the value as the pattern; an in-list is split into items.

#include "database/library/core/DBDataset.h"

#include <memory>
#include <vector>

enum TSQLFunctionID {
    fidQuery,
    fidDobbeltRecords,
    fidBeginWith,
    fidIsNull,
    fidEqual,
    fidContains
};

// The condition a function writes after the field.
enum class TSQLCondition {
    Contains,
    NotContains,
    BeginWith,
    NotBeginWith,
    Equal,
    NotEqual,
    Greater,
    GreaterEqual,
    Less,
    LessEqual,
    InList,
    NotInList,
    Between,
    NotBetween,
    EndsWith,
    NotEndsWith,
    Like,
    NotLike,
    IsNull,
    IsNotNull,
    Duplicates
};

class TSQLFunction {
public:
    String Name;
    TSQLCondition Condition = TSQLCondition::Equal;
    int ValuesCount = 1;
    TSQLFunctionID id = fidQuery;

    // At least one character outside "0".."9".
    static bool isAlfaValue(const String& Value);
    // "WHERE|OR|AND <field> <condition>"; the values go to Params in the order of their
    // placeholders (named from ParamBase on). Field is quoted by the caller.
    String SQLClause(const String& Head, const String& Field, const String& Value1,
                     const String& Value2, bool IgnoreCase, QVariantList& Params) const;
};

struct TFilterFunction {
    const TSQLFunction* SQLFunction = nullptr;
    String Field;
    String Value1;
    String Value2;
    bool IgnoreCase = false;
    bool OrderBy = false;
};

class TFilterDB : public TmrlQuery {
public:
    explicit TFilterDB(TmrlDBConnection* Connection);

    // All 21 functions in table order.
    void CreateAllFunctions();
    // The sixteen simple ones (no lists, no between, no duplicates).
    void CreateSimpleFunctions();
    void GetFunctionNames(TStrings* List) const;
    int GetFunctionIndex(TSQLFunctionID Id) const;
    const TSQLFunction* FunctionByID(TSQLFunctionID Id) const;
    const TSQLFunction* Function(int Index) const;
    int GetFunctionValuesCount(int Index) const;
    int FunctionCount() const { return int(fFunctions.size()); }

    void ApplyFilter(const TSQLFunction& Filter, const String& Field, const String& Value1,
                     const String& Value2, bool IgnoreCase);
    // Conditions joined by AND (OR when OrFilter); one-value conditions without a value and
    // two-value ones without both are left out; an empty list shows every record.
    void ApplyMultiFilter(bool OrFilter = false);
    // Values that occur more than once (sorted, once each, without regard to case).
    QStringList GetDobbeltRecordList(const String& Field, bool CheckDeleted, bool IgnoreCase);
    void DobbeltRecordQuery(const String& Value);
    // Deletes the records the last filter or duplicate query shows: one DELETE with the same
    // bound condition in one transaction, so a failure deletes nothing. The rows deleted; the
    // query shows what remains. Raises EDatabaseError when read-only or nothing was run.
    int DeleteFilteredRecords();

    String TableName;
    String CheckField;
    String CheckValue;
    bool IgnoreCase = false;
    bool ReadOnly = false;
    std::vector<TFilterFunction> MultiFilter;

private:
    void Run(const String& Sql, const QVariantList& Params);
    String From() const;

    std::vector<std::unique_ptr<TSQLFunction>> fFunctions;
    String fWhere;
    QVariantList fWhereParams;
};
