// The data-field paths of symbols and library types, with a test registration of the data-field
// services: a field is a text whose link id is its number and whose tag text is its value.

#include "SymbolTestHelpers.h"

#include "symbols/DataFieldServices.h"

#include <gtest/gtest.h>

#include <memory>

using namespace symtest;

namespace {

class TTestFields : public TTexts, public IDataFieldList {
public:
    static TTestFields* Of(TDataFields* L) { return reinterpret_cast<TTestFields*>(L); }
    TDataFields* DataFieldList() override { return reinterpret_cast<TDataFields*>(this); }
    TTexts& FieldTexts() override { return *this; }
    IDataFieldList* CopyFields() const override
    {
        auto* C = new TTestFields;
        for (int I = 0; I < Count(); ++I)
            C->InsertText(Items(I)->Copy());
        C->SymbolField = SymbolField;
        return C;
    }
    bool SameFields(const IDataFieldList& AOther) const override { return false; }
    void TransformFields(const TLineTransform&) override {}
    void DrawFields(TDrawControl*, TLineTextDraw) override {}

    TGdrText* Add(Integer ANumber, const QString& AName, const QString& AValue = QString())
    {
        auto* T = new TGdrText(AName, 0, 25, 0, to_LB, 0, {0, 0, 0});
        T->SetLinkID(ANumber);
        T->SetTagText(AValue);
        InsertText(T);
        return T;
    }
    bool SymbolField = false;
    bool ShowData = false;
    QStringList Calls;
};

void RegisterTestFields()
{
    TFigureDataFieldServices S;
    S.SetSymbolField = [](TDataFields* L, bool V) {
        TTestFields::Of(L)->SymbolField = V;
        TTestFields::Of(L)->Calls << (V ? "symbol on" : "symbol off");
    };
    S.SetShowData = [](TDataFields* L, bool V) { TTestFields::Of(L)->ShowData = V; };
    S.OffsDraw = [](TDataFields*, TDrawControl*, Integer, bool) {};
    S.OffsUnDraw = [](TDataFields*, TDrawControl*, Integer) {};
    S.SetLibTypesUsed = [](TDataFields*) {};
    S.FindLibTypeUsed = [](TDataFields*, TMainObject*, TObjectList*&) {};
    S.DataFieldInUse = [](TDataFields* L, Integer No, const String& Name) {
        for (int I = 0; I < TTestFields::Of(L)->Count(); ++I)
            if (TGdrText* T = TTestFields::Of(L)->Items(I);
                T->LinkID() == No && T->TheText() == Name)
                return true;
        return false;
    };
    S.FieldNumber = [](const TGdrText* F) { return F->LinkID(); };
    S.Reconnect = [](TGdrText* F, const TGdrText* L) { F->SetTheText(L->TheText()); };
    S.Relink = [](TGdrText* F, const TGdrText* L) { F->SetTagText(L->TagText() + "*"); };
    S.TakeValueOver = [](TGdrText* F, const TGdrText* From) { F->SetTagText(From->TagText()); };
    S.SetValueWrapped = [](TGdrText* F, const String& V) { F->SetTagText("[" + V + "]"); };
    SetFigureDataFieldServices(std::move(S));
}

struct TFieldsFixture : ::testing::Test {
    TFieldsFixture()
    {
        RegisterTestFields();
        Lib = MakeLibType("D", st_Normal, {{{0, 0, 0}, "1"}});
        LibFields = new TTestFields;
        LibFields->Add(301, "Article");
        LibFields->Add(5, "Page");
        LibFields->Add(301, "Order");
        Lib->SetDataFields(LibFields);
        Symbol = std::make_unique<TGdrSymbol>(Lib, true, true);
    }
    TGdrLibType* Lib;
    TTestFields* LibFields;
    std::unique_ptr<TGdrSymbol> Symbol;
};

} // namespace

TEST_F(TFieldsFixture, CreationCopiesTheFieldsAsSymbolFields)
{
    ASSERT_TRUE(Symbol->HasDataFields());
    TTestFields* Own = TTestFields::Of(Symbol->DataFields());
    EXPECT_NE(Own, LibFields);
    EXPECT_EQ(Own->Count(), 3);
    EXPECT_TRUE(Own->SymbolField); // copied while the library list was switched
    EXPECT_TRUE(Own->ShowData);
    EXPECT_EQ(LibFields->Calls, (QStringList{"symbol on", "symbol off"}));
    EXPECT_FALSE(LibFields->SymbolField);
}

TEST_F(TFieldsFixture, SymbolDataFields)
{
    EXPECT_TRUE(Symbol->HasSymbolDataFields(0));
    EXPECT_TRUE(Symbol->HasSymbolDBDataFields());
    EXPECT_FALSE(Symbol->HasSymbolDataFields(302));
    EXPECT_TRUE(Lib->HasSymbolDataFields());
    EXPECT_TRUE(Symbol->DataFieldInUse(5, "Page"));
    TObjectList* DB = nullptr;
    Symbol->GetSymbolDBDataFields(DB);
    ASSERT_NE(DB, nullptr);
    EXPECT_EQ(DB->Count(), 2);
    DB->FreeKeepObjects();

    TStringList* Values = nullptr;
    Symbol->GetSymbolDataFields(301, Values);
    ASSERT_NE(Values, nullptr);
    ASSERT_EQ(Values->Count(), 2);
    Values->SetStrings(1, "4711");
    Symbol->SetSymbolDataFields(Values);
    delete Values;
    TTestFields* Own = TTestFields::Of(Symbol->DataFields());
    EXPECT_EQ(Own->Items(2)->TagText(), "[4711]");
    TStringList Names;
    Symbol->GetSymbolDataFieldNames(&Names);
    EXPECT_EQ(Names.Count(), 2);
}

TEST_F(TFieldsFixture, ReconnectRelinkAndCopyParms)
{
    TTestFields* Own = TTestFields::Of(Symbol->DataFields());
    Own->Items(0)->SetTheText("changed");
    LibFields->Items(0)->SetTagText("v");
    Symbol->ReconnectDataFields();
    EXPECT_EQ(Own->Items(0)->TheText(), "Article");
    Symbol->RelinkDataFields();
    EXPECT_EQ(Own->Items(0)->TagText(), "v*");

    std::unique_ptr<TGdrSymbol> Copy(Symbol->Copy());
    TTestFields* Copied = TTestFields::Of(Copy->DataFields());
    EXPECT_NE(Copied, Own);
    Own->Items(1)->SetTagText("12");
    Copy->CopyParms(Symbol.get());
    EXPECT_EQ(Copied->Items(1)->TagText(), "12");
}
