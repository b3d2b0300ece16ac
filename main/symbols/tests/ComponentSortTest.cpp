// The component sorter: collecting parts and component lists, extra, additional and accessory
// articles, the keys and the stable sort, and the list queries.

#include "ComponentSortTestSupport.h"
#include "symbols/SymbolList.h"
#include "symbols/SymbolListComponents.h"

#include <gtest/gtest.h>

using namespace comptest;

namespace {

// Joins the registry fixture with a document and a fake database, so that a test can fill pages,
// collect them into a sorter and set article data by hand.
struct ComponentSortTest : ::testing::Test {
    ComponentSortTest() { Document.Database = &Database; }
    TGdrSymbol* Symbol(const QString& AName, const QString& AArticle, double AQuantity = 1,
                       Integer AGroup = 0, TSymbolType AType = st_Normal)
    {
        // The symbol is only owned by F here; it takes part once a test adds it to a page.
        TGdrSymbol* S = F.Keep(MakeSymbol(AName, AType, AGroup, AArticle));
        S->SetQuantity(AQuantity);
        return S;
    }
    // Lists APage's symbols into the sorter, as the list builders do.
    void Collect(TComponentSort& ASort, TTestPage* APage, TMainTextType AType1,
                 TMainTextType AType2, bool AddOptAccessory = false)
    {
        // Adds to what the sorter already holds, so a list over several pages takes one call per
        // page, and the order of the calls decides the order of the rows.
        ASort.GetComponents(APage, true, false, false, APage->List.get(), AType1, AType2, false, {},
                            QString(), nullptr, AddOptAccessory);
    }

    // The order of these members matters: Document takes the address of the store inside F. It
    // gets the database in the constructor body.
    TComponentFixture F;
    TSortDocument Document{&F.Store};
    TFakeDatabase Database;
};

TEST_F(ComponentSortTest, PartsAndComponentListsAddUp)
{
    TTestPage* P1 = F.NewPage();
    TTestPage* P2 = F.NewPage();
    P1->Add(Symbol("K1", "A", 1));
    P2->Add(Symbol("K2", "A", 2));
    P2->Add(Symbol("K3", "B", 1));
    TComponentSort Parts(&Document);
    Collect(Parts, P1, tt_SymbolArticle, tt_None);
    Collect(Parts, P2, tt_SymbolArticle, tt_None);
    // A parts list joins rows by article: A gets 1 from K1 and 2 from K2, B stays alone. The row
    // keeps the name of the symbol that opened it and lists each page once.
    ASSERT_EQ(Parts.Count(), 2);
    EXPECT_EQ(Parts[0]->Quantity(), 3);
    EXPECT_EQ(Parts[0]->PageList(), (std::vector<TMainObject*>{P1, P2}));
    EXPECT_EQ(Parts[0]->StringCmpName(), "K1");

    // A component list: one component's symbols count their largest quantity, terminals of main
    // group 0 add up, and an article-less, group-less symbol of a listed name is left out.
    TTestPage* P3 = F.NewPage();
    P3->Add(Symbol("K1", "A", 1, 1));
    P3->Add(Symbol("K1", "A", 2, 1));
    P3->Add(Symbol("X1", "T", 1, 0, st_Terminal));
    P3->Add(Symbol("X1", "T", 1, 0, st_Terminal));
    P3->Add(Symbol("K1", "", 1, 0));
    TComponentSort Comps(&Document);
    // These two calls turn the sorter from a parts list into a component list, whose rows are told
    // apart by name, article and group instead of by article alone.
    Comps.UseCompFinder();
    Comps.SetPartList(false);
    Collect(Comps, P3, tt_SymbolName, tt_SymbolArticle);
    // Five symbols give two rows: K1 with the larger of 1 and 2, and X1 with 1 + 1. The last K1
    // has neither article nor group and opens no row.
    ASSERT_EQ(Comps.Count(), 2);
    EXPECT_EQ(Comps[0]->Quantity(), 2);
    EXPECT_EQ(Comps[1]->StringCmpName(), "X1");
    EXPECT_EQ(Comps[1]->Quantity(), 2);
    EXPECT_TRUE(Comps[1]->Status() & cd_Terminal);
    EXPECT_TRUE(Comps.AnyTerminals());
}

TEST_F(ComponentSortTest, PartsListCountsADeviceOnce)
{
    // A contactor drawn as coil, contacts and a layout symbol is one device: its quantity is the
    // largest its symbols give, however many of them there are and on whichever page.
    TTestPage* P1 = F.NewPage();
    TTestPage* P2 = F.NewPage();
    P1->Add(Symbol("K1", "A", 1));
    P1->Add(Symbol("K1", "A", 1));
    P2->Add(Symbol("K1", "A", 1));
    P2->Add(Symbol("K2", "A", 1));
    P2->Add(Symbol("K2", "A", 3));
    P2->Add(Symbol("K3", "A", 1, 1));
    P2->Add(Symbol("K3", "A", 1, 2));
    // A terminal drawn on a schematic, a terminal diagram and a layout is one terminal; terminals
    // without a number of their own each count.
    for (const char* Sub : {"1", "1", "1", "2", "", ""}) {
        // The sub-name is the number of the terminal within X1, and this is what tells whether two
        // drawings show the same one.
        TGdrSymbol* T = Symbol("X1", "T", 1, 0, st_Terminal);
        T->SymbolTexts()->SetStringNameSubName(QString::fromLatin1(Sub));
        P2->Add(T);
    }
    // A layout footprint of terminals 1 and 2 is no terminal itself, but it is theirs.
    for (const char* Sub : {"1", "2"}) {
        // The footprint has the article and the number of its terminal but another symbol type. It
        // must be matched to the terminal already counted and add nothing.
        TGdrSymbol* Footprint = Symbol("X1", "T", 1, 0, st_NoneElectric);
        Footprint->SymbolTexts()->SetStringNameSubName(QString::fromLatin1(Sub));
        P2->Add(Footprint);
    }
    TComponentSort Parts(&Document);
    Collect(Parts, P1, tt_SymbolArticle, tt_None);
    Collect(Parts, P2, tt_SymbolArticle, tt_None);
    ASSERT_EQ(Parts.Count(), 2);
    // K1 once, K2 with its largest quantity 3, K3 once per group: 1 + 3 + 2.
    EXPECT_EQ(Parts[0]->Quantity(), 6);
    EXPECT_EQ(Parts[0]->PageList(), (std::vector<TMainObject*>{P1, P2}));
    // Number 1 drawn three times counts 1, number 2 counts 1, the two without a number count 2,
    // and the footprints add 0.
    EXPECT_EQ(Parts[1]->Quantity(), 4);

    // A new fill counts again.
    Parts.DisposeComps();
    Collect(Parts, P1, tt_SymbolArticle, tt_None);
    ASSERT_EQ(Parts.Count(), 1);
    EXPECT_EQ(Parts[0]->Quantity(), 1);

    // A component list counts a terminal drawn twice once, too.
    TComponentSort Comps(&Document);
    Comps.UseCompFinder();
    Comps.SetPartList(false);
    Collect(Comps, P2, tt_SymbolName, tt_SymbolArticle);
    // K1, K2, K3 of group 1, K3 of group 2 and X1. Unlike the parts list, each group of K3 has its
    // own row.
    ASSERT_EQ(Comps.Count(), 5);
    EXPECT_EQ(Comps[4]->StringCmpName(), "X1");
    EXPECT_EQ(Comps[4]->Quantity(), 4);
}

TEST_F(ComponentSortTest, PartsListKeepsDevicesWithoutArticleApart)
{
    // Symbols without an article share no article: each device keeps a row of its own, its
    // symbols still count once.
    TTestPage* P = F.NewPage();
    P->Add(Symbol("Q1", "", 1));
    P->Add(Symbol("K1", "", 1));
    P->Add(Symbol("K1", "", 1));
    P->Add(Symbol("S1", "", 1));
    TComponentSort Parts(&Document);
    Collect(Parts, P, tt_SymbolArticle, tt_None);
    // Joining by the empty article would give a single row for all four symbols. The two drawings
    // of K1 still share one row with quantity 1.
    ASSERT_EQ(Parts.Count(), 3);
    EXPECT_EQ(Parts[0]->StringCmpName(), "Q1");
    EXPECT_EQ(Parts[1]->StringCmpName(), "K1");
    EXPECT_EQ(Parts[1]->Quantity(), 1);
    EXPECT_EQ(Parts[2]->StringCmpName(), "S1");
}

// A new project's motor starter as a user names it: the article typed into the main contacts
// only, the terminals all named X1. Whichever page comes first, the contactor is its article's
// row with its coil standing for it, the strip one row per kind of terminal, and a device
// without an article a row of its own.
TEST_F(ComponentSortTest, PartsListRowsOfDevicesWithoutAnArticle)
{
    // Puts the kind of symbol into the file name of its library type, which is how the rows below
    // tell a coil from contacts and a PE terminal from a plain one.
    const auto Drawn = [this](const QString& AKind, const QString& AName, TSymbolType AType,
                              const QString& AArticle = QString(), const QString& ASub = {}) {
        auto S = std::make_unique<TGdrSymbol>(
            symtest::MakeLibType("C:\\S\\" + AKind + ".SYM", AType, {}), true, false);
        S->SymbolTexts()->SetName(AName);
        S->SymbolTexts()->SetArticle(AArticle);
        if (!ASub.isEmpty())
            S->SymbolTexts()->SetStringNameSubName(ASub);
        return F.Keep(std::move(S));
    };
    // Both passes expect the same rows. With the control page first the coil is met before the
    // symbol that has the article, with the power page first after it.
    for (const bool CoilFirst : {true, false}) {
        SCOPED_TRACE(CoilFirst);
        TTestPage* Power = F.NewPage();
        TTestPage* Control = F.NewPage();
        Power->Add(Drawn("QM3", "Q1", st_Normal));
        // A typed article gives a symbol of group 0 group 1 (CheckArticleSetGroupIndex); its
        // coil's group 0 still makes it the same device.
        TGdrSymbol* Contacts = Drawn("K3", "K1", st_Normal, "CTR-9A");
        Contacts->SetMainGroupIndex(1);
        Power->Add(Contacts);
        for (int I = 0; I < 3; ++I)
            Power->Add(Drawn("X", "X1", st_Terminal));
        // The name is the same as that of the three terminals above but the library symbol is
        // another, so it must get a row of its own.
        Power->Add(Drawn("X_PE", "X1", st_Terminal));
        // Terminal 1 of X2 drawn twice is one terminal.
        Power->Add(Drawn("X", "X2", st_Terminal, {}, "1"));
        Power->Add(Drawn("X", "X2", st_Terminal, {}, "1"));
        TGdrSymbol* Coil = Drawn("COIL", "K1", st_Relay);
        Control->Add(Coil);
        Control->Add(Drawn("NO", "K1", st_Normal));
        Control->Add(Drawn("COIL", "K2", st_Relay));
        TComponentSort Parts(&Document);
        for (TTestPage* P : CoilFirst ? std::vector{Control, Power} : std::vector{Power, Control})
            Collect(Parts, P, tt_SymbolArticle, tt_None);
        // Joining needs both pages collected, because the article of a device may come from a
        // later page than its other symbols. Rows that are not to be listed stay in the sorter
        // until RemoveNotListed drops them, so it has to run second.
        Parts.JoinDevicesToTheirArticles();
        Parts.RemoveNotListed();
        QStringList Rows;
        for (int I = 0; I < Parts.Count(); ++I) {
            const TCompData* R = Parts[I];
            // A row can also stand for something other than a symbol, such as a part line, so the
            // cast may give null and the kind is then left blank.
            const auto* S = dynamic_cast<const TGdrSymbol*>(R->AObject());
            Rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(R->StringCmpName(), R->CmpArticle(),
                             S ? S->LibType()->LibName().section(u'\\', -1) : QString())
                        .arg(R->Quantity());
            // Only the contacts on the power page carry the article, yet the row must point to the
            // coil on the control page and name both pages.
            if (R->CmpArticle() == "CTR-9A") {
                EXPECT_EQ(R->AObject(), Coil) << "the coil stands for the contactor";
                EXPECT_EQ(R->PageList().size(), 2u);
            }
        }
        // The order of the rows depends on which page came first, so they are sorted before they
        // are compared.
        Rows.sort();
        // K1 is drawn as contacts, coil and auxiliary contact but counts 1. X1 splits into 3 plain
        // terminals and 1 of X_PE, and the doubly drawn terminal of X2 counts 1. Two blanks in a
        // row mean an empty article.
        EXPECT_EQ(Rows, (QStringList{"K1 CTR-9A COIL.SYM 1", "K2  COIL.SYM 1", "Q1  QM3.SYM 1",
                                     "X1  X.SYM 3", "X1  X_PE.SYM 1", "X2  X.SYM 1"}));
    }
}

// The same four symbols are collected under different settings. The signal S1 appears in none of
// the expected lists, not even when wire numbers are asked for.
TEST_F(ComponentSortTest, WhichSymbolsTakePart)
{
    TTestPage* P = F.NewPage();
    TGdrSymbol* Wire = Symbol("W1", "", 1, 0, st_WireNumber);
    TGdrSymbol* Signal = Symbol("S1", "", 1, 0, st_Signal);
    TGdrSymbol* OnLayer3 = Symbol("K3", "A3");
    OnLayer3->SetLay(3);
    TGdrSymbol* OnLayer5 = Symbol("K5", "A5");
    OnLayer5->SetLay(5);
    for (TGdrSymbol* S : {Wire, Signal, OnLayer3, OnLayer5})
        P->Add(S);
    TStringList Layer3;
    Layer3.Add("3");
    struct TRow {
        // A null Layers pointer means no restriction by layer. The expected names stand in the
        // order of the page.
        const char* Name;
        bool WireNumbers;
        const TStringList* Layers;
        QStringList Listed;
    };
    const TRow Rows[] = {
        {"all layers", false, nullptr, {"K3", "K5"}},
        {"wire numbers too", true, nullptr, {"W1", "K3", "K5"}},
        {"layer 3 only", false, &Layer3, {"K3"}},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Name);
        TComponentSort S(&Document);
        S.UseCompFinder();
        S.SetIncludeWirenumbers(R.WireNumbers);
        // Called directly instead of through Collect, because the layer list changes from row to
        // row.
        S.GetComponents(P, true, false, false, P->List.get(), tt_SymbolName, tt_SymbolArticle,
                        false, {}, "*", R.Layers, false);
        QStringList Names;
        for (int I = 0; I < S.Count(); ++I)
            Names << S[I]->StringCmpName();
        EXPECT_EQ(Names, R.Listed);
    }
}

TEST_F(ComponentSortTest, PartLineCountsItsLengthInMetres)
{
    TTestPage* P = F.NewPage();
    // The line runs from 0 to 2500000 along the first axis, and this length has to come out as the
    // quantity 2.5.
    auto* Line = new TGdrLine(1, ls_Solid, 250, 0, 0);
    Line->AddLinePoint({0, 0, 0});
    Line->AddLinePoint({2500000, 0, 0});
    Line->PartLineSwitch(&symtest::Defaults(), 1);
    Line->LineTexts()->SetLineString(tt_SymbolArticle, "CABLE");
    // The sorter only borrows the line. Declared before the sorter, this owner is destroyed after
    // it, so the rows never outlive what they point to.
    std::unique_ptr<TGdrLine> Owned(Line);
    TComponentSort S(&Document);
    bool Existed = false;
    TStringList All;
    All.Add("0");
    S.InsertComponent(P, true, false, Line, false, &All, Existed);
    ASSERT_EQ(S.Count(), 1);
    EXPECT_EQ(S[0]->Quantity(), 2.5);
    EXPECT_EQ(S[0]->CmpArticle(), "CABLE");
    // A null layer list lists nothing here, whereas GetComponents takes null as all layers (see
    // WhichSymbolsTakePart).
    S.InsertComponent(P, true, false, Line, false, nullptr, Existed);
    EXPECT_EQ(S.Count(), 1) << "without layers nothing is listed";
}

TEST_F(ComponentSortTest, ExtraArticlesFromDataFields)
{
    TTestPage* P = F.NewPage();
    // The quantity 5 is what an extra article falls back on when its value field is missing.
    TGdrSymbol* K1 = Symbol("K1", "A", 5);
    AddTestField(K1, 300, "Extra", "X");
    AddTestField(K1, 301, "Factor", "2");
    AddTestField(K1, 302, "Value", "5");
    AddTestField(K1, 303, "Extra2", "Y");
    AddTestField(K1, 304, "Factor2", "two");
    TGdrSymbol* K2 = Symbol("K2", "B", 1);
    P->Add(K1);
    P->Add(K2);
    TComponentSort S(&Document);
    // The three lists belong together by position: Extra goes with Factor and Value, Extra2 with
    // Factor2 and Missing. A name added to one list alone would shift the pairs.
    S.SetOnGetExtArticlesLists([](TStringList*& A, TStringList*& Fa, TStringList*& V) {
        A->Add("Extra");
        A->Add("Extra2");
        Fa->Add("Factor");
        Fa->Add("Factor2");
        V->Add("Value");
        V->Add("Missing");
    });
    S.SetUseExtArticles(true);
    Collect(S, P, tt_SymbolArticle, tt_None);
    // Extra articles come right after the row of their symbol: A, X, Y, then B of K2.
    ASSERT_EQ(S.Count(), 4);
    EXPECT_EQ(S[1]->CmpArticle(), "X");
    // Factor 2 times value 5.
    EXPECT_EQ(S[1]->Quantity(), 10);
    EXPECT_EQ(S[1]->StringCmpName(), "K1");
    EXPECT_EQ(S[1]->Status(), cd_ExtraArticle);
    // The extra row points to the symbol that carries the fields, so it can be traced back to K1.
    EXPECT_EQ(S[1]->AObject(), K1);
    EXPECT_EQ(S[2]->CmpArticle(), "Y");
    EXPECT_EQ(S[2]->Quantity(), 5) << "unreadable factor 1, missing value the quantity";
    EXPECT_EQ(S[3]->StringCmpName(), "K2") << "the next symbol keeps its own name";
    // All five fields of K1 are kept with its row, including those that name no article. Asking
    // for a field it does not have gives an empty string.
    EXPECT_EQ(S[0]->DataFields().size(), 5u);
    EXPECT_EQ(S[0]->GetSymbolDataValue("Factor"), "2");
    EXPECT_EQ(S[0]->GetSymbolDataValue("None"), "");
}

TEST_F(ComponentSortTest, AccessoriesAdditionalsAndIgnoredArticles)
{
    // One component of two symbols with one accessory: listed once, by component number.
    TTestPage* P = F.NewPage();
    TGdrSymbol* A = Symbol("K1", "A", 1, 1);
    TGdrSymbol* B = Symbol("K1", "A", 1, 1);
    P->Add(A);
    P->Add(B);
    // Both symbols have the same name and group and so share this component; setting the
    // accessories through A sets them for B as well.
    A->Component()->SetAccessories(new TAccessoryList);
    A->Component()->Accessories()->AddAccessory(4, "ACC", "fn", "ty");
    TComponentSort S(&Document);
    S.UseCompFinder();
    S.SetPartList(false);
    Collect(S, P, tt_SymbolName, tt_SymbolArticle, true);
    // One row for K1 and one for its accessory. The quantity of the accessory stays 4 and does not
    // become 8 although two symbols lead to it.
    ASSERT_EQ(S.Count(), 2);
    EXPECT_TRUE(S[1]->IsOptionalAccessory());
    EXPECT_EQ(S[1]->CmpArticle(), "ACC");
    EXPECT_EQ(S[1]->Quantity(), 4);
    EXPECT_EQ(S[1]->OptionalAccessoryOwnerCmpName(), "K1");
    // The sorter records each component whose accessories it has listed, and this record is what
    // keeps the second symbol from listing them again.
    EXPECT_EQ(S.ArrayOfAccessedComponent().size(), 1u);
    EXPECT_EQ(S.PartFindComponent("ACC", "", 0, false, st_Normal), -1)
        << "accessory entries never take others";

    // Additionals X1;X2 for article A of quantity 3 (the component K1 once, K2 twice), the second
    // unknown to the database.
    Database.Articles["A"] = {{"ADD", "X1;X2"}};
    Database.Articles["X1"] = {{"TYPE", "T1"}, {"FUNC", "F1"}};
    // Tells the sorter which database column plays which part: additionals are read from ADD, the
    // mechanical symbol from MEC.
    Database.Fields = {{dbf_Additionals, "ADD"}, {dbf_MecSymbol, "MEC"}};
    TComponentSort Parts(&Document);
    P->Add(Symbol("K2", "A", 2));
    Collect(Parts, P, tt_SymbolArticle, tt_None);
    // Runs after collecting because the additionals take their quantity from the finished article
    // row: 1 for K1 plus 2 for K2 gives 3 for X1 and for X2.
    Parts.InsertAdditionals(true, false);
    ASSERT_EQ(Parts.Count(), 3);
    EXPECT_EQ(Parts[0]->Quantity(), 3);
    for (int I : {1, 2}) {
        SCOPED_TRACE(I);
        EXPECT_EQ(Parts[I]->Status(), cd_ExtraArticle);
        EXPECT_EQ(Parts[I]->Quantity(), 3);
        EXPECT_EQ(Parts[I]->StringCmpName(), "K1");
    }
    EXPECT_EQ(Parts[1]->CmpType(), "T1");
    EXPECT_EQ(Parts[2]->CmpArticle(), "X2");
    EXPECT_EQ(Parts[2]->CmpType(), "") << "an unknown item has no type";

    // A single piece ("##"), and detail parts that replace their article.
    Database.Articles["A"] = {{"ADD", "X1##;X2"}, {"DETAIL", "1"}};
    TComponentSort Detail(&Document);
    Collect(Detail, P, tt_SymbolArticle, tt_None);
    Detail.InsertAdditionals(true, false);
    // The article is marked as having detail parts, so without the second flag nothing is inserted
    // and the same sorter can be used for the next call.
    EXPECT_EQ(Detail.Count(), 1) << "detail parts only on request";
    std::vector<int> Percent;
    Detail.SetOnProgress([&Percent](int V) { Percent.push_back(V); });
    Detail.InsertAdditionals(true, true);
    ASSERT_EQ(Detail.Count(), 3);
    // The article row is not removed, only marked as not listed, so the count is 3 and the parts
    // stand at 1 and 2.
    EXPECT_TRUE(Detail[0]->Status() & cd_NotListed);
    EXPECT_EQ(Detail[1]->CmpArticle(), "X1");
    // The mark ## limits X1 to one piece whatever the article's quantity, while X2 follows the
    // quantity 3.
    EXPECT_EQ(Detail[1]->Quantity(), 1);
    EXPECT_EQ(Detail[2]->Quantity(), 3);
    EXPECT_EQ(Percent.front(), 0);
    EXPECT_EQ(Percent.back(), 100);

    // In the load list an ignored article is left out, its accessories stay; any letter case.
    struct TIgnore {
        const char* Value;
        bool Ignored;
    };
    // The closing bracket belongs to the mark: "(ignore) panel" counts with text after it,
    // "(Ignore" does not.
    for (const TIgnore& R :
         {TIgnore{"(IGNORE)", true}, TIgnore{"(ignore) panel", true}, TIgnore{"(Ignore", false}}) {
        SCOPED_TRACE(R.Value);
        // Replaces the whole entry of A, so the additionals and the detail mark set above no
        // longer apply.
        Database.Articles["A"] = {{"MEC", R.Value}};
        TComponentSort Load(&Document);
        Load.UseCompFinder();
        Load.SetMecLoad(true);
        Load.GetComponents(P, true, false, true, P->List.get(), tt_SymbolName, tt_SymbolArticle,
                           false, {}, "", nullptr, true);
        // Not ignored: K1 with its accessory, and K2 once per piece.
        ASSERT_EQ(Load.Count(), R.Ignored ? 1 : 4);
        // With A ignored, K1 and both pieces of K2 are gone and the accessory moves up to the
        // first row.
        EXPECT_EQ(Load[0]->IsOptionalAccessory(), R.Ignored);
    }
    Database.On = false;
    TComponentSort Off(&Document);
    Off.SetMecLoad(true);
    Off.UseCompFinder();
    Off.GetComponents(P, true, false, true, P->List.get(), tt_SymbolName, tt_SymbolArticle, false,
                      {}, "", nullptr, false);
    // K1 once and K2 twice, as the load list gives one row per piece. Accessories were not asked
    // for in this call.
    EXPECT_EQ(Off.Count(), 3) << "a database switched off ignores nothing";
}

TEST_F(ComponentSortTest, KeysAndStableSort)
{
    TTestPage* P = F.NewPage();
    for (const char* N : {"K2", "K10", "k1", "K1", "K1"})
        P->Add(Symbol(N, QString("ART_") + N));
    TComponentSort S(&Document);
    S.UseCompFinder();
    // The false after the page keeps equal symbols apart instead of adding them up, so both K1 get
    // rows and the stability of the sort can be seen.
    S.GetComponents(P, false, false, false, P->List.get(), tt_SymbolName, tt_SymbolArticle, false,
                    {}, "", nullptr, false);
    S[3]->SetStatusBit(64, true); // marks the first K1 to see it keep its place
    S.SortComponents("", tt_SymbolName, tt_SymbolName);
    QStringList Order;
    for (int I = 0; I < S.Count(); ++I)
        Order << S[I]->XDataStr1();
    // Digits compare as numbers, so K2 comes before K10, and the lower-case k1 comes after all
    // capitals.
    EXPECT_EQ(Order, QStringList({"K1", "K1", "K2", "K10", "k1"}));
    EXPECT_TRUE(S[0]->Status() & 64) << "equal keys keep their order";
    EXPECT_FALSE(S.NotSorted());

    // A second type breaks ties; a major field puts entries without value last.
    Database.Articles["ART_K10"] = {{"GROUP", "a"}};
    Database.Articles["ART_K2"] = {{"GROUP", "b"}};
    // The database must know a column by this name for it to serve as major field; NOFIELD below
    // is not in the list.
    Database.FieldNames = {"GROUP"};
    S.SortComponents("GROUP", tt_SymbolName, tt_SymbolArticle);
    Order.clear();
    for (int I = 0; I < S.Count(); ++I)
        Order << S[I]->MajorSortValue() + "/" + S[I]->XDataStr1();
    EXPECT_EQ(Order, QStringList({"A/K10", "B/K2", "\u00FF\u00FF/K1", "\u00FF\u00FF/K1",
                                  "\u00FF\u00FF/k1"}));
    EXPECT_EQ(S.MajorSort(), "GROUP");
    // CountMajor returns the length of the run that begins at this index and moves the index to
    // the start of the next run, so repeated calls walk the groups. An index past the end gives 0
    // and is left as it is.
    Integer At = 0;
    EXPECT_EQ(S.CountMajor(At), 1);
    EXPECT_EQ(At, 1);
    At = 9;
    EXPECT_EQ(S.CountMajor(At), 0);
    EXPECT_EQ(At, 9);

    // The same arguments rebuild nothing; another major field rebuilds only the major keys.
    const int Lookups = Database.Lookups;
    // Changes the name behind the keys. With the same arguments the old key K10 must remain, which
    // shows that the keys were not rebuilt.
    S[0]->SetStringCmpName("Z");
    S.SortComponents("GROUP", tt_SymbolName, tt_SymbolArticle);
    EXPECT_EQ(Database.Lookups, Lookups);
    EXPECT_EQ(S[0]->XDataStr1(), "K10");
    S.SortComponents("NOFIELD", tt_SymbolName, tt_SymbolArticle);
    EXPECT_EQ(S.MajorSort(), "");
    EXPECT_EQ(S[0]->XDataStr1(), "K1") << "sorted by the data keys alone";
}

TEST_F(ComponentSortTest, MajorRunsIgnoreCase)
{
    TTestPage* P = F.NewPage();
    TComponentSort S(&Document);
    for (const char* A : {"P1", "P2", "P3"}) {
        // Rows can also be made from bare texts without a symbol, here three with different
        // articles.
        TCompTexts T("K", A);
        S.InsertCompData(P, false, &T, 0, 1, true);
    }
    Database.FieldNames = {"GROUP"};
    Database.Articles["P1"] = {{"GROUP", "ABC"}};
    Database.Articles["P2"] = {{"GROUP", "abc"}};
    Database.Articles["P3"] = {{"GROUP", "X"}};
    S.GetMajorSortData("GROUP");
    Integer At = 0;
    // ABC and abc form one run of two, so the index moves from 0 to 2; the next call finds X
    // alone.
    EXPECT_EQ(S.CountMajor(At), 2);
    EXPECT_EQ(At, 2);
    EXPECT_EQ(S.CountMajor(At), 1);
}

TEST_F(ComponentSortTest, ListQueries)
{
    TTestPage* P = F.NewPage();
    TComponentSort S(&Document);
    S.UseCompFinder();
    for (const char* N : {"K1", "K1", "K2"})
        P->Add(Symbol(N, "A"));
    P->Add(Symbol("M1", "B"));
    // Rows are kept apart again: K1, K1, K2 with article A at 0 to 2, M1 with article B at 3.
    S.GetComponents(P, false, false, false, P->List.get(), tt_SymbolName, tt_SymbolArticle, false,
                    {}, "", nullptr, false);
    EXPECT_FALSE(S.IsOnlyCompWithThisName(0)) << "K1 is not unique";
    EXPECT_TRUE(S.IsOnlyCompWithThisName(2));
    // An index past the end answers false instead of failing.
    EXPECT_FALSE(S.IsOnlyCompWithThisName(9));
    // Marks the repeated K1 as not listed but leaves it in place, so the indexes stay valid until
    // RemoveNotListed.
    S.GetFirstNames();
    EXPECT_FALSE(S[0]->Status() & cd_NotListed);
    EXPECT_TRUE(S[1]->Status() & cd_NotListed);
    EXPECT_FALSE(S[2]->Status() & cd_NotListed);
    S.GetPartNames();
    // The first row of an article gathers its names. The text shows K1 once, while the count takes
    // in all three rows.
    EXPECT_EQ(S[0]->CmpNames(), "K1,K2");
    EXPECT_EQ(S[0]->NoOfCmpNames(), 3);
    EXPECT_EQ(S[3]->CmpNames(), "M1");
    S.RemoveNotListed();
    // Dropping the marked K1 moves K2 from index 2 to 1, and K1 now counts as unique.
    ASSERT_EQ(S.Count(), 3);
    EXPECT_EQ(S[1]->StringCmpName(), "K2");
    EXPECT_TRUE(S.IsOnlyCompWithThisName(0)) << "counted again after the removal";

    // Sorted by article the names of an article are its run.
    TComponentSort ByArticle(&Document);
    ByArticle.SetDataType1(tt_SymbolArticle);
    for (const char* N : {"K1", "K2", "M1", "K3"}) {
        TCompTexts T(N, N == QString("M1") ? "B" : "A");
        ByArticle.InsertCompData(P, false, &T, 0, 1, true);
    }
    TNameStringList Names;
    // Only neighbouring rows are read. M1 with article B stands between K2 and K3, so two names
    // come back although three rows have article A.
    ByArticle.FindArticles("A", &Names);
    EXPECT_EQ(Names.Count(), 2);
    ByArticle.GetPartNames();
    EXPECT_EQ(ByArticle[3]->NoOfCmpNames(), 2);

    // The prices of three items are awaited. After items 0 and 1 the total is not ready, with item
    // 2 it is; the two totals are kept apart, so the first is 1.5 + 1.
    S.SetItemCount(3);
    S.AddTotalPrice1(1.5, 0);
    S.AddTotalPrice2(2, 1);
    EXPECT_FALSE(S.PriceReady());
    S.AddTotalPrice1(1, 2);
    EXPECT_TRUE(S.PriceReady());
    EXPECT_EQ(S.TotalPrice1(), 2.5);
    S.SetSeparationCount(1, 7);
    // There is no row 8, so this must do nothing, just as reading at -1 gives 0.
    S.SetSeparationCount(8, 7);
    EXPECT_EQ(S.GetSeparationCount(1), 7);
    EXPECT_EQ(S.GetSeparationCount(-1), 0);
    // Disposing also resets the price state and the sorted mark, so the next fill starts afresh.
    S.DisposeComps();
    EXPECT_EQ(S.Count(), 0);
    EXPECT_FALSE(S.PriceReady());
    EXPECT_TRUE(S.NotSorted());
}

// Linear states the rule for a match as a plain walk over the rows, and the indexed finder has to
// give the same answer after each kind of change.
TEST_F(ComponentSortTest, FindersMatchAListWalkAfterRenames)
{
    // The finders' index against the definitions, over renames of designations and names.
    TTestPage* P = F.NewPage();
    std::vector<TGdrSymbol*> Syms;
    for (int I = 0; I < 40; ++I) {
        // Seven names, five articles and three groups repeat at different steps, so the rows mix
        // equal names with different articles and groups. Odd symbols also get one of two
        // designations.
        TGdrSymbol* S = Symbol("K" + QString::number(I % 7), "A" + QString::number(I % 5), 1, I % 3,
                               I % 11 == 0 ? st_Terminal : st_Normal);
        if (I % 2)
            NameTextOf(S)->SetReferenceID(asFunction, I % 4 == 1 ? F.G1 : F.G2);
        P->Add(S);
        Syms.push_back(S);
    }
    TComponentSort S(&Document);
    S.UseCompFinder();
    Collect(S, P, tt_SymbolName, tt_SymbolArticle);
    const auto Linear = [&](const String& Name, const String& Art, Integer G, bool T) {
        for (int I = 0; I < S.Count(); ++I) {
            const TCompData* E = S[I];
            if (E->GetStringCmpFullName(S.Syntax()) != Name)
                continue;
            // Without an article, group 0 of anything but a terminal is satisfied by the name
            // alone and answers -2, listed but no particular row. Any other group must match
            // exactly.
            if (IsBlank(Art)) {
                if (!T && G == 0)
                    return -2;
                if (E->CmpGroupIndex() == G)
                    return I;
            } else if (E->CmpArticle() == Art &&
                       ((!T && (E->CmpGroupIndex() == 0 || G == 0)) || E->CmpGroupIndex() == G)) {
                // With an article, group 0 on either side matches any group unless a terminal is
                // sought. The first such row wins, so the index must respect the order of the
                // rows.
                return I;
            }
        }
        return -1;
    };
    const auto Check = [&](const char* AStep) {
        SCOPED_TRACE(AStep);
        for (TGdrSymbol* Sym : Syms) {
            // The full name is read anew at each check, so after a designation is renamed the
            // question changes along with the rows.
            String Full;
            Sym->SymbolTexts()->GetFullName(Full);
            for (const String& Art : {Sym->SymbolTexts()->Article(), String()})
                EXPECT_EQ(S.CompFindComponent(Full, Art, Sym->MainGroupIndex(), false, st_Normal),
                          Linear(Full, Art, Sym->MainGroupIndex(), false))
                    << Full.toStdString() << "/" << Art.toStdString();
        }
    };
    Check("collected");
    // Changes the full names of many rows at once without touching the sorter, so an index built
    // from the old texts would miss them.
    F.G1->SetID("=G9");
    Check("designation renamed");
    // Sorting moves the rows, and the finder returns positions, so kept positions would now point
    // to the wrong ones.
    S.SortComponents("", tt_SymbolName, tt_SymbolArticle);
    Check("sorted");
    // Only the row is renamed, not its symbol. A search for the old name must skip it and go on to
    // the next match, or find nothing.
    S[0]->SetStringCmpName("K99");
    Check("entry renamed");
}

// The rows point to symbols and pages they do not own, so when one of these goes the whole list is
// dropped.
TEST_F(ComponentSortTest, EmptiesWhenABorrowedObjectGoes)
{
    TTestPage* P = F.NewPage();
    TGdrSymbol* K1 = Symbol("K1", "A");
    TGdrSymbol* Other = Symbol("K2", "B");
    P->Add(K1);
    TComponentSort S(&Document);
    Collect(S, P, tt_SymbolArticle, tt_None);
    EXPECT_TRUE(S.Holds(K1));
    EXPECT_TRUE(S.Holds(P));
    // The result tells whether the sorter held the object. A symbol it never listed costs nothing
    // and leaves the rows as they are.
    EXPECT_FALSE(S.ObjectRemoved(Other));
    EXPECT_EQ(S.Count(), 1);
    EXPECT_TRUE(S.ObjectRemoved(K1));
    EXPECT_EQ(S.Count(), 0);
    // The page itself still exists, but the emptied sorter must no longer refer to it.
    EXPECT_FALSE(S.Holds(P));
}

TEST_F(ComponentSortTest, SymbolListNamesAndSort)
{
    // The list only borrows the symbols; F keeps them.
    TBorrowedList<TSymbols> L(new TSymbols);
    for (const char* N : {"K10", "K2", "K10"})
        L->Add(Symbol(N, QString("A") + N));
    L->Add(Symbol("W1", "", 1, 0, st_WireNumber));
    // With no object of the wanted type the result is null and not an empty list, so a caller has
    // to test it.
    std::unique_ptr<TNameStringList> None(L->NameList(TObjectTypeSet{ot_Cable}, false));
    EXPECT_FALSE(None);
    std::unique_ptr<TNameStringList> Names(L->NameList(TObjectTypeSet{ot_Symbol}, true));
    ASSERT_TRUE(Names);
    // K10 is listed once though two symbols have it, the wire number W1 is left out, and K2 sorts
    // before K10.
    ASSERT_EQ(Names->Count(), 2);
    EXPECT_EQ(Names->Strings(0), "K2");
    EXPECT_EQ(Names->Strings(1), "K10");
    // Each name carries its data as a string list of its own, here with the article first.
    auto* Data = dynamic_cast<TStringList*>(Names->Objects(1));
    ASSERT_TRUE(Data);
    EXPECT_EQ(Data->Strings(0), "AK10");
    // This frees the list together with the attached data, so the smart pointer must give it up
    // afterwards or it would be deleted twice.
    Names->FreeWithObjects();
    Names.release();

    L->SetOnSort(ArticleSort);
    // The routine passed here holds for this sort alone; ArticleSort stays the routine of the
    // list.
    L->SortSymbols(NameSort);
    EXPECT_EQ(L->Symbol(0)->SymbolTexts()->Name(), "K2");
    EXPECT_EQ(L->Symbol(3)->SymbolTexts()->Name(), "W1");
    // A comparison that throws must let the exception through and still put the list's own routine
    // back.
    EXPECT_THROW(
        L->SortSymbols([](TMainObject*, TMainObject*) -> int { throw EListError("broken"); }),
        EListError);
    // Function wrappers cannot be compared directly, so the types of their targets are. The lambda
    // above has a type of its own and would show if it had been left in place.
    EXPECT_EQ(L->OnSort().target_type(), TSortProcedure(ArticleSort).target_type())
        << "the list's own routine is back, also after a failure";
}

} // namespace
