/*
 * Keeps article rows in memory as the database that sorting reads, and hands them over through a
 * document. A test fills the public fields and points TSortDocument at the fake; FindArticle then
 * selects the row that the plain field getters read. AddTestField puts data fields straight on a
 * symbol, independent of the database.
 */
#pragma once

// A document, a component database and data fields for the sorter tests.

#include "ComponentTestSupport.h"
#include "model/CompTexts.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/ComponentSort.h"
#include "symbols/DataFields.h"

#include <QHash>
#include <QMap>

namespace comptest {

// Articles with their field values; the additionals are field "ADD", their detail flag "DETAIL".
class TFakeDatabase : public IComponentDatabase {
public:
    bool DatabaseOn() const override { return On; }
    String AssignedFieldName(int ARole) const override { return Fields.value(ARole); }
    QStringList DatabaseFieldNames() const override { return FieldNames; }
    Integer FindArticle(const String& AArticle) override
    {
        ++Lookups;
        // An unknown article clears Current, so later field reads no longer see the row of the
        // article found before.
        Current = Articles.contains(AArticle) ? AArticle : String();
        return Current.isEmpty() ? 0 : 1;
    }
    String GetFieldValue(const String& AColName) override
    {
        return Articles.value(Current).value(AColName);
    }
    String GetTypeVal() override { return GetFieldValue("TYPE"); }
    String GetFunctionVal() override { return GetFieldValue("FUNC"); }
    String GetAdditionals(bool& Detail) override
    {
        Detail = GetFieldValue("DETAIL") == "1";
        return GetFieldValue("ADD");
    }
    String GetIndexedFieldValue(const String& AArticle, const String& AFieldName) override
    {
        // Counts as a lookup like FindArticle but leaves Current alone, so the selected row stays
        // selected.
        ++Lookups;
        return Articles.value(AArticle).value(AFieldName);
    }
    void BeginMultipleDBLookups(bool) override { ++Batches; }
    void EndMultipleDBLookups() override { --Batches; }

    bool On = true;
    QHash<int, String> Fields;
    QStringList FieldNames;
    QHash<String, QMap<String, String>> Articles;
    String Current;
    int Lookups = 0;
    // Batches still open: back at 0 once every Begin has had its End.
    int Batches = 0;
};

class TSortDocument : public TTestDocument {
public:
    explicit TSortDocument(TReferenceIDs* AStore) { Store = AStore; }
    IComponentDatabase* ComponentDatabase() const override { return Database; }

    // Not owned: the test keeps the database alive while the document uses it.
    IComponentDatabase* Database = nullptr;
};

// A data field of the symbol named AName, numbered ANumber, holding AValue.
inline void AddTestField(TGdrSymbol* S, Integer ANumber, const QString& AName,
                         const QString& AValue)
{
    if (!S->DataFieldList())
        S->SetDataFields(new TDataFields);
    auto* F = new TDataField(AName, 0, 25, 0, to_LB, 0, {0, 0, 0});
    F->SetDataNo(ANumber);
    F->SetDataText(AValue);
    S->DataFieldList()->FieldTexts().InsertText(F);
}

} // namespace comptest
