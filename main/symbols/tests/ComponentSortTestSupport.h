#pragma once

// A document, a component database and data fields for the sorter tests.

#include "ComponentTestSupport.h"
#include "model/CompTexts.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/ComponentSort.h"
#include "symbols/DataFieldServices.h"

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
    int Batches = 0;
};

class TSortDocument : public IComponentDocument {
public:
    explicit TSortDocument(TReferenceIDs* AStore) : Store(AStore) {}
    TReferenceIDs* ComponentReferenceIDs() const override { return Store; }
    std::vector<IComponentPage*> ComponentPages() const override { return Pages; }
    IComponentDatabase* ComponentDatabase() const override { return Database; }

    TReferenceIDs* Store;
    std::vector<IComponentPage*> Pages;
    IComponentDatabase* Database = nullptr;
};

// A data field: its own text is its name, its tag text the value, its link id the number.
class TTestField : public TGdrText {
public:
    TTestField(Integer ANumber, const QString& AName, const QString& AValue)
        : TGdrText(AName, 0, 25, 0, to_LB, 0, {0, 0, 0})
    {
        SetLinkID(ANumber);
        SetTagText(AValue);
    }
    String GetPASDataText() override { return TagText(); }
};

class TTestFieldList : public TTexts, public IDataFieldList {
public:
    TDataFields* DataFieldList() override { return reinterpret_cast<TDataFields*>(this); }
    TTexts& FieldTexts() override { return *this; }
    IDataFieldList* CopyFields() const override { return new TTestFieldList; }
    bool SameFields(const IDataFieldList&) const override { return false; }
    void TransformFields(const TLineTransform&) override {}
    void DrawFields(TDrawControl*, TLineTextDraw) override {}
    void GetLineDataFieldNames(TStrings*) const override {}
};

inline void RegisterTestDataFields()
{
    TFigureDataFieldServices S;
    S.SetSymbolField = [](TDataFields*, bool) {};
    S.SetShowData = [](TDataFields*, bool) {};
    S.OffsDraw = [](TDataFields*, TDrawControl*, Integer, bool) {};
    S.OffsUnDraw = [](TDataFields*, TDrawControl*, Integer) {};
    S.SetLibTypesUsed = [](TDataFields*) {};
    S.FindLibTypeUsed = [](TDataFields*, TMainObject*, TObjectList*&) {};
    S.DataFieldInUse = [](TDataFields*, Integer, const String&) { return false; };
    S.FieldNumber = [](const TGdrText* F) { return F->LinkID(); };
    S.Reconnect = [](TGdrText*, const TGdrText*) {};
    S.Relink = [](TGdrText*, const TGdrText*) {};
    S.TakeValueOver = [](TGdrText*, const TGdrText*) {};
    S.SetValueWrapped = [](TGdrText*, const String&) {};
    SetFigureDataFieldServices(std::move(S));
}

inline void AddTestField(TGdrSymbol* S, Integer ANumber, const QString& AName,
                         const QString& AValue)
{
    if (!S->DataFieldList())
        S->SetDataFields(new TTestFieldList);
    S->DataFieldList()->FieldTexts().InsertText(new TTestField(ANumber, AName, AValue));
}

} // namespace comptest
