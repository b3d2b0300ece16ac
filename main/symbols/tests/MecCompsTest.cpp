// The mechanical load list: building it from the schematic pages and matching it against a
// layout page.

#include "symbols/MecComps.h"
#include "ComponentSortTestSupport.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

using namespace comptest;

namespace {

// The document starts with one schematic page and one layout page, and a test that needs more
// pages assigns Pages again. The pointers Schema and Layout stay usable after that, because the
// pages come from F and not from the document's list.
struct MecCompsTest : ::testing::Test {
    MecCompsTest()
    {
        Document.Database = &Database;
        Schema = F.NewPage();
        Layout = F.NewPage(pt_GroundPlane);
        Document.Pages = {Schema, Layout};
    }
    // Name and article come first here, while MakeSymbol wants type and group between them; both
    // are strings, so swapping them would compile and quietly change the match.
    TGdrSymbol* Put(TTestPage* P, const QString& AName, const QString& AArticle,
                    TSymbolType AType = st_Normal, Integer AGroup = 0, const QStringList& Pins = {})
    {
        TGdrSymbol* S = F.Keep(MakeSymbol(AName, AType, AGroup, AArticle, Pins));
        P->Add(S);
        return S;
    }
    // Runs a match of its own over Layout and returns the names in the order FindMissing listed
    // them. Marks read from the entries later are those of the latest match, which may be this
    // one.
    QStringList Unknown(TMecComps& L)
    {
        TBorrowedList<TSymbols> U(new TSymbols);
        L.FindMissing(Layout, U.get());
        QStringList R;
        for (int I = 0; I < U->Count(); ++I)
            R << U->Symbol(I)->SymbolTexts()->Name();
        return R;
    }

    TComponentFixture F;
    // Takes the address of F.Store, so F has to stay declared above it: members are built in this
    // order and destroyed in reverse.
    TSortDocument Document{&F.Store};
    TFakeDatabase Database;
    TTestPage* Schema;
    TTestPage* Layout;
};

TEST_F(MecCompsTest, BuildsFromSchematicPagesInNameOrder)
{
    // K2 goes in before K1, so the expected order proves sorting and not mere page order. K3 drops
    // out through its exclusion flag and K9 because it stands on the layout page.
    Put(Schema, "K2", "A", st_Relay);
    Put(Schema, "K1", "A");
    Put(Schema, "K3", "A")->SetExclMechLoad(true);
    Put(Layout, "K9", "A");
    TTestPage* Power = F.NewPage(pt_Schematic, pf_Power);
    TTestPage* Parts = F.NewPage(pt_Schematic, pf_Part);
    Put(Power, "M1", "M");
    Put(Parts, "M2", "M");
    // The power page counts as a source and the part page does not: M1 is listed, M2 is missing
    // from the result.
    Document.Pages = {Schema, Layout, Power, Parts};
    TMecComps L(&Document);
    L.BuildMecComps("", false);
    QStringList Names;
    for (int I = 0; I < L.Count(); ++I)
        Names << L[I]->StringCmpName();
    EXPECT_EQ(Names, QStringList({"K1", "K2", "M1"}));
    EXPECT_EQ(Database.Batches, 0) << "the batch of lookups is ended";
}

TEST_F(MecCompsTest, FindsPlacedComponentsByNameArticleAndGroup)
{
    TGdrSymbol* Relay = Put(Schema, "K1", "A", st_Relay);
    TGdrSymbol* Placed = Put(Layout, "K1", "A");
    // Layout symbols without a schematic counterpart do not count as missing. The search runs from
    // the load list to the page, not the other way round.
    Put(Layout, "", "");
    Put(Layout, "P", "", st_Insertion);
    TMecComps L(&Document);
    L.BuildMecComps("", false);
    ASSERT_EQ(L.Count(), 1);
    // The schematic K1 is a relay and the placed one an st_Normal symbol, so a difference in type
    // does not prevent the match.
    EXPECT_EQ(L[0]->AObject(), Relay);
    EXPECT_TRUE(Unknown(L).isEmpty());
    // Without a list the call only answers whether something is missing; the placed symbol is
    // still recorded on the entry.
    EXPECT_FALSE(L.FindMissing(Layout, nullptr));
    EXPECT_TRUE(L[0]->Processed());
    EXPECT_EQ(L[0]->MecObject(), Placed);
    EXPECT_FALSE(Placed->Processed()) << "the page's marks are cleared again";

    Placed->SymbolTexts()->SetArticle("B");
    // A second list starts without the marks that L's entries already carry. The name K1 still
    // agrees, but article A against B is enough to leave the entry unplaced.
    TMecComps Other(&Document);
    Other.BuildMecComps("", false);
    EXPECT_TRUE(Other.FindMissing(Layout, nullptr));
    EXPECT_FALSE(Other[0]->Processed());
    EXPECT_EQ(Unknown(Other), QStringList({"K1"}));

    TTestPage* Empty = F.NewPage(pt_GroundPlane);
    EXPECT_TRUE(Other.FindMissing(Empty, nullptr));
    // Never built, so it has no entries and nothing can be missing, even on an empty page.
    TMecComps None(&Document);
    EXPECT_FALSE(None.FindMissing(Empty, nullptr));
}

TEST_F(MecCompsTest, TerminalsMatchByTheirFirstPin)
{
    TGdrSymbol* X1a = Put(Schema, "X1", "T", st_Terminal, 0, {"1"});
    TGdrSymbol* X1b = Put(Schema, "X1", "T", st_Terminal, 0, {"2"});
    // Pins are placed in the reverse order of the schematic, so pairing by position instead of by
    // pin would give the wrong partners.
    TGdrSymbol* Pin2 = Put(Layout, "X1", "T", st_Terminal, 0, {"2"});
    TGdrSymbol* Pin1 = Put(Layout, "X1", "T", st_Terminal, 0, {"1"});
    TMecComps L(&Document);
    L.BuildMecComps("", false);
    ASSERT_EQ(L.Count(), 2);
    EXPECT_FALSE(L.FindMissing(Layout, nullptr));
    for (int I = 0; I < 2; ++I) {
        SCOPED_TRACE(I);
        // Both entries are named X1 and their order is left open; the schematic symbol behind the
        // entry decides which pin to expect.
        const bool First = L[I]->AObject() == X1a;
        EXPECT_TRUE(First || L[I]->AObject() == X1b);
        EXPECT_EQ(L[I]->MecObject(), First ? Pin1 : Pin2);
    }
}

TEST_F(MecCompsTest, PlacedAccessoriesEndTheSearch)
{
    TGdrSymbol* K5 = Put(Schema, "K5", "A");
    K5->Component()->SetAccessories(new TAccessoryList);
    K5->Component()->Accessories()->AddAccessory(1, "ACC", "", "");
    Put(Layout, "K5", "A");
    TMecComps L(&Document);
    L.BuildMecComps("", false);
    ASSERT_EQ(L.Count(), 1);
    EXPECT_TRUE(L.FindMissing(Layout, nullptr)) << "the accessory is not placed";
    // An accessory is placed as a symbol with the name of its component and the accessory's own
    // article. The same list is matched again without a new build.
    TGdrSymbol* Acc = Put(Layout, "K5", "ACC");
    EXPECT_FALSE(L.FindMissing(Layout, nullptr)) << "entry and accessory placed";
    ASSERT_EQ(L[0]->AccessoryProcessedSymbols().size(), 1u);
    EXPECT_EQ(L[0]->AccessoryProcessedSymbols()[0].TheMec, Acc);
    EXPECT_TRUE(L.Holds(Acc));
}

TEST_F(MecCompsTest, QuantitiesRepeatUpToALimit)
{
    Put(Schema, "M1", "M")->SetQuantity(3);
    Put(Schema, "M2", "M")->SetQuantity(1e9);
    TMecComps L(&Document);
    QStringList Warnings;
    // Set before the build, since the warning arises while the quantities are expanded.
    L.SetOnWarning([&Warnings](const String& W) { Warnings << W; });
    L.BuildMecComps("", false);
    // M1 gives 3 entries and M2 stops at 10000 instead of 1e9, 10003 in all, with one warning for
    // the symbol and not one per repeat.
    EXPECT_EQ(L.Count(), 3 + 10000);
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].contains("M2")) << Warnings[0].toStdString();
}

TEST(MecComps, MechanicalSymbolNames)
{
    struct TRow {
        Integer Index;
        const char* Value;
        const char* Name;
    };
    // The index counts the parts between semicolons from 1; 0 or a number past the end gives an
    // empty name. A bracketed part yields the text before the bar, so "[P|Q];R" gives R for index
    // 2.
    const TRow Rows[] = {
        {1, "[PANEL|other]", "PANEL"},
        {2, "A;B;C", "B"},
        {4, "A;B;C", ""},
        {0, "A;B;C", ""},
        {1, "", ""},
        {2, "[P|Q];R", "R"},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(std::to_string(R.Index) + " " + R.Value);
        EXPECT_EQ(TMecComps::GetMecType(R.Index, R.Value), QString(R.Name));
    }
    TMecData D;
    EXPECT_EQ(D.Lay(), 1);
    D.SetMirrored(true);
    D.SetPosDataValid(true);
    EXPECT_FALSE(D.Protect());
    EXPECT_EQ(D.Status(), md_Mirrored | md_PosDataValid);
}

} // namespace
