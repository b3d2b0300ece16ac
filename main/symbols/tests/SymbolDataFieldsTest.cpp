// The data-field paths of symbols and library types, with the real data fields registered.

#include "SymbolTestHelpers.h"

#include "symbols/DataFields.h"
#include "symbols/RegisterSymbols.h"

#include <gtest/gtest.h>

#include <memory>

using namespace symtest;

namespace {

TDataField* AddField(TDataFields& L, Integer ANumber, const QString& AName,
                     const QString& APreText = QString())
{
    auto* F = new TDataField(AName, 0, 25, 0, to_LB, 0, {0, 0, 0});
    F->SetDataNo(ANumber);
    F->SetPreText(APreText);
    L.InsertText(F);
    return F;
}

struct TFieldsFixture : ::testing::Test {
    TFieldsFixture()
    {
        RegisterSymbols();
        Lib = MakeLibType("D", st_Normal, {{{0, 0, 0}, "1"}});
        LibFields = new TDataFields;
        AddField(*LibFields, 301, "Article", "Art: ");
        AddField(*LibFields, 5, "Page");
        AddField(*LibFields, 301, "Order");
        Lib->SetDataFields(LibFields);
        Symbol = std::make_unique<TGdrSymbol>(Lib, true, true);
    }
    TDataFields* Own() const { return Symbol->DataFields(); }

    // Ink drawn by the symbol placed at (15, 15) mm left of x = 10 mm, from y = 8 mm up to ATop.
    int InkLeftOfFigure(Integer ATop) const
    {
        modeltest::StrokeFont();
        Symbol->SetPosition({15000, 15000, 0});
        modeltest::TDrawFixture Fix{300, 300, TLongPoint{30000, 30000}};
        Symbol->Draw(Fix.DC.get());
        const QImage Drawn = Fix.Bitmap.Image();
        int Ink = 0;
        for (int X = 0; X < Fix.DC->ScrX(10000); ++X)
            for (int Y = Fix.DC->ScrY(ATop); Y < Fix.DC->ScrY(8000); ++Y)
                Ink += Drawn.pixel(X, Y) != qRgb(255, 255, 255);
        return Ink;
    }

    TGdrLibType* Lib;
    TDataFields* LibFields;
    std::unique_ptr<TGdrSymbol> Symbol;
};

} // namespace

TEST_F(TFieldsFixture, CreationCopiesTheFieldsAsSymbolFieldsShowingData)
{
    ASSERT_TRUE(Symbol->HasDataFields());
    ASSERT_NE(Own(), LibFields);
    ASSERT_EQ(Own()->Count(), 3);
    for (int I = 0; I < 3; ++I) {
        SCOPED_TRACE(I);
        EXPECT_TRUE(Own()->GetItem(I)->IsSymbolField());
        EXPECT_TRUE(Own()->GetItem(I)->ShowData());
        EXPECT_FALSE(LibFields->GetItem(I)->IsSymbolField());
        EXPECT_FALSE(LibFields->GetItem(I)->ShowData());
    }
    EXPECT_EQ(Own()->GetItem(0)->PreStr(), "Art: ");
}

TEST_F(TFieldsFixture, SymbolDataFieldsReadAndWrite)
{
    EXPECT_TRUE(Symbol->HasSymbolDataFields(0));
    EXPECT_TRUE(Symbol->HasSymbolDBDataFields());
    EXPECT_FALSE(Symbol->HasSymbolDataFields(302));
    EXPECT_TRUE(Lib->HasSymbolDataFields());
    EXPECT_TRUE(Symbol->DataFieldInUse(5, "Page"));
    EXPECT_FALSE(Symbol->DataFieldInUse(5, "page"));

    // Two fields numbered 301 are both listed.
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
    EXPECT_EQ(Own()->GetItem(2)->DataStr(), "4711");
    TStringList Names;
    Symbol->GetSymbolDataFieldNames(&Names);
    EXPECT_EQ(Names.Count(), 2);
}

TEST_F(TFieldsFixture, WrittenValuesWrapWithThePretextCutOff)
{
    TDataField* F = Own()->GetItem(0);
    F->SetWrapText(true);
    F->SetFieldWidth(10);
    TStringList Values;
    Values.AddObject("one two three", F);
    Symbol->SetSymbolDataFields(&Values);
    // "Art: one two three" in lines of 10, the pretext's five characters taken off the front.
    EXPECT_EQ(F->DataStr(), "one^two three");
}

TEST_F(TFieldsFixture, ReconnectRelinkAndCopyParms)
{
    TDataField* Mine = Own()->GetItem(0);
    Mine->SetTheText("changed");
    Mine->SetPreText("x");
    Symbol->ReconnectDataFields();
    EXPECT_EQ(Mine->TheText(), "Article");
    EXPECT_EQ(Mine->PreStr(), "Art: ");
    LibFields->GetItem(0)->SetPreText("Article no. ");
    Symbol->RelinkDataFields();
    EXPECT_EQ(Mine->PreStr(), "Article no. ");
    EXPECT_EQ(Mine->TheText(), "Article");

    std::unique_ptr<TGdrSymbol> Copy(Symbol->Copy());
    TDataFields* Copied = Copy->DataFields();
    ASSERT_NE(Copied, Own());
    EXPECT_TRUE(Copied->Equals(Own()));
    // Values go over only from fields that hold a data pointer.
    TObject Anything;
    Own()->GetItem(1)->SetDataText("12");
    Own()->GetItem(1)->SetDataPtr(&Anything);
    Own()->GetItem(2)->SetDataText("13");
    Copy->CopyParms(Symbol.get());
    EXPECT_EQ(Copied->GetItem(1)->DataStr(), "12");
    EXPECT_EQ(Copied->GetItem(2)->DataStr(), "");
    Own()->GetItem(1)->SetDataPtr(nullptr);
}

TEST_F(TFieldsFixture, SymbolFieldsHoldTheirLibraryTypes)
{
    TGdrLibType* Shown = MakeLibType("Shown", st_Normal, {{{0, 0, 0}, "1"}});
    Shown->AddRefCount(); // the test's own hold
    TDataField* F = Own()->GetItem(1);
    F->SetDataStatus(F->DataStatus() | ds_ObjectData);
    F->SetDataPtr(Shown);
    EXPECT_EQ(Shown->RefCount(), 2);
    EXPECT_EQ(F->GetDataStr(), "Shown");

    TObjectList* Found = nullptr;
    Symbol->FindLibTypeUsed(Shown, Found);
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(Found->Count(), 1);
    Found->FreeKeepObjects();
    Symbol->SetLibTypeUsed();
    EXPECT_TRUE(Shown->IsUsed());

    std::unique_ptr<TGdrSymbol> Copy(Symbol->Copy());
    EXPECT_EQ(Shown->RefCount(), 3);
    Copy.reset();
    Symbol.reset();
    EXPECT_EQ(Shown->RefCount(), 1);
    Shown->ReleaseRefCount(true);
}

TEST_F(TFieldsFixture, PlacedSymbolDrawsTheJumperLinksOfItsFields)
{
    // Two jumper fields of one link far left of the figure.
    for (const auto& [Y, Role] : {std::pair{-3000, "31"}, std::pair{-6000, "11"}}) {
        auto* J = new TDataField("", 0, 25, 0, to_LB, 0, {-9000, Y, 0});
        J->SetDataNo(132);
        J->SetDataStatus(ds_ShowData);
        J->SetDataText(QString::fromLatin1(Role));
        Own()->InsertText(J);
    }
    EXPECT_GT(InkLeftOfFigure(13000), 0);
}

TEST_F(TFieldsFixture, PlacedSymbolDrawsTheValuesOfItsFields)
{
    // The value of a field far left of the figure, the other fields blank.
    Own()->GetItem(0)->SetPreText(QString());
    Own()->GetItem(0)->SetPosition({-9000, -3000, 0});
    Own()->GetItem(0)->SetDataText(QStringLiteral("4711"));
    EXPECT_GT(InkLeftOfFigure(15000), 0);
}

// A symbol entering a project that holds its type under the same name takes that type when only
// the data link differs (linked in the other project, a field of a computed number carries the
// computed flag); a type of other content gets a generation name.
TEST_F(TFieldsFixture, AnEnteringSymbolTakesTheTypeTheProjectHoldsUnderItsNameAndContent)
{
    const struct {
        const char* Case;
        QString Pretext;
        bool Same;
    } Cases[] = {{"the same type, linked elsewhere", QString(), true},
                 {"another type of that name", QStringLiteral("Other: "), false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Case);
        auto Entering = std::make_unique<TGdrSymbol>(Lib, true, true);
        TLibTypes Project;
        TGdrLibType* Held = Lib->Copy();
        Project.DoAdd(Held);
        if (!C.Pretext.isNull())
            Held->DataFields()->GetItem(0)->SetPreText(C.Pretext);
        TDataField* Page = LibFields->GetItem(1);
        Page->SetDataStatus(Page->DataStatus() | ds_Computed);
        Entering->CheckAndInsertLibType(&Project, nullptr);
        Page->SetDataStatus(Page->DataStatus() & ~ds_Computed);
        EXPECT_EQ(Entering->LibType() == Held, C.Same);
        EXPECT_EQ(Project.Count(), C.Same ? 1 : 2);
        EXPECT_EQ(Held->LibName().contains(u'?') || Entering->LibType()->LibName().contains(u'?'),
                  !C.Same);
    }
}
