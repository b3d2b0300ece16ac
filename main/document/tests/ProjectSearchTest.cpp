/*
 * Builds small drawings in memory and checks what the project's searches, clean-ups and page
 * insertions do with them. Many tests fill their pages through AddNamedPages, address the expected
 * symbol with SymbolAt and compare it by pointer with the answer. Searches that collect hits fill
 * a list pointer that starts as null; Entries copies the hits out and releases the list, so the
 * pointer must be reset before the next search. The last tests insert pages from outside the
 * project and check their numbers, user data and library types.
 */
#include "DocumentTestHelpers.h"

#include "designations/ReferenceIDs.h"
#include "document/PageDataLink.h"
#include "document/ProjectGenerator.h"
#include "model/ApplicationData.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

using namespace doctest;

namespace {

// Pages of generated symbols (types P2, P3, P4 in turn) with these names.
void AddNamedPages(TDrawing& D, const std::vector<QStringList>& APages)
{
    for (const QStringList& Names : APages) {
        TGeneratedProjectShape Shape;
        Shape.SymbolsPerPage = int(Names.size());
        Shape.WiresPerPage = Shape.TextsPerPage = 0;
        TDocPage* P = NewPage(QString::number(D.Pages()->Count() + 1));
        D.AddPage(P);
        FillGeneratedPage(D, *P, Shape);
        for (int I = 0; I < Names.size(); ++I)
            P->Symbols()->Symbol(I)->SymbolTexts()->SetName(Names[I]);
    }
}

TGdrSymbol* SymbolAt(const TDrawing& D, int APage, int ASymbol)
{
    return D.Pages()->Page(APage)->Symbols()->Symbol(ASymbol);
}

// The entries of a found list, released afterwards.
std::vector<TObject*> Entries(TSymbols* AList)
{
    // The pointers are copied into R before Own goes out of scope at the return. Callers compare
    // them with pages and symbols of the drawing, so releasing the list must leave its entries
    // alive.
    const TBorrowedList<TSymbols> Own(AList);
    std::vector<TObject*> R;
    // A search without a hit can leave its list pointer null; the result is then an empty vector.
    for (int I = 0; AList && I < AList->Count(); ++I)
        R.push_back(AList->Items(I));
    return R;
}

const String P2Type = QStringLiteral("C:\\GEN\\P2.SYM");

} // namespace

TEST(ProjectSearch, TextSearchesAcrossPages)
{
    auto D = NewDrawing();
    AddNamedPages(*D, {{"K1", "K2", "K1"}, {"K3", "K1"}});
    // The first argument picks the direction. K1 occurs three times: true gives the hit nearest
    // the front, false the one nearest the end.
    EXPECT_EQ(D->TextFindSymbol(true, tt_SymbolName, "K1"), SymbolAt(*D, 0, 0));
    EXPECT_EQ(D->TextFindSymbol(false, tt_SymbolName, "K1"), SymbolAt(*D, 1, 1));
    EXPECT_EQ(D->TextFindSymbol(true, tt_SymbolName, "K9"), nullptr);
    EXPECT_EQ(D->TextFindSymbol(true, tt_SymbolName, " "), nullptr);

    // Going on: the symbol index restarts on the page after a page without a further hit.
    Integer Page = 0, Symbol = 1;
    EXPECT_EQ(D->TextFindNextSymbol(Page, Symbol, tt_SymbolName, "K1"), SymbolAt(*D, 0, 2));
    EXPECT_EQ(Page, 0);
    EXPECT_EQ(Symbol, 2);
    // The caller steps past the hit itself. Index 3 lies behind the three symbols of page 0, so
    // the search goes on to page 1. Carried over to that page, the 3 would miss its K1 at index 1.
    Symbol = 3;
    EXPECT_EQ(D->TextFindNextSymbol(Page, Symbol, tt_SymbolName, "K1"), SymbolAt(*D, 1, 1));
    EXPECT_EQ(Page, 1);
    EXPECT_EQ(Symbol, 1);
    Symbol = 2;
    EXPECT_EQ(D->TextFindNextSymbol(Page, Symbol, tt_SymbolName, "K1"), nullptr);

    // K3 becomes the only signal symbol. Type and name must match together, so K1, present three
    // times but never as a signal, gives null below.
    SymbolAt(*D, 1, 0)->SetSymbolType(st_Signal, st_None);
    EXPECT_EQ(D->PASTextFindSymbolType(st_Signal, tt_SymbolName, "K3"), SymbolAt(*D, 1, 0));
    EXPECT_EQ(D->PASTextFindSymbolType(st_Signal, tt_SymbolName, "K1"), nullptr);
    EXPECT_EQ(Entries(D->FindSymbolsType(st_Signal)), std::vector<TObject*>{SymbolAt(*D, 1, 0)});
    // Without a symbol of the type the answer is null, not an empty list.
    EXPECT_EQ(D->FindSymbolsType(st_WireNumber), nullptr);

    TSymbols* Found = nullptr;
    D->TextFindSymbols(tt_SymbolName, false, "K1", Found);
    EXPECT_EQ(Entries(Found).size(), 3u);
}

// Page 0 is an unprocessed schematic page with two symbols; page 1, a processed layout page, and
// page 2, a processed schematic page, have one each. All four symbols are relays named K1, so the
// results differ only by the pages a search takes.
TEST(ProjectSearch, PageListTextSearchesByPageKind)
{
    auto D = NewDrawing();
    AddNamedPages(*D, {{"K1", "K1"}, {"K1"}, {"K1"}});
    for (int I = 0; I < 3; ++I)
        for (int K = 0; K < D->Pages()->Page(I)->SymbolCount(); ++K)
            SymbolAt(*D, I, K)->SetSymbolType(st_Relay, st_None);
    TDocPage* Schematic = D->Pages()->Page(0);
    TDocPage* Layout = D->Pages()->Page(1);
    TDocPage* Done = D->Pages()->Page(2);
    Layout->SetPageType(pt_GroundPlane);
    Layout->SetProcessed(true);
    Done->SetProcessed(true);
    // Symbol 0 moves far along X, so sorting by position puts it behind symbol 1, while the list
    // order still has it first.
    SymbolAt(*D, 0, 0)->SetPosition({90000, 0, 0});
    const TObjectTypeSet Symbols{ot_Symbol};
    const auto Object = [&](TFindSymbolPageType AKind, bool IncludePages, bool PosSort) {
        TSymbols* Found = nullptr;
        D->TextFindSymbolsObject(Symbols, tt_SymbolName, "K1", AKind, false, false, IncludePages,
                                 PosSort, Found);
        return Entries(Found);
    };
    const auto Type = [&](TFindSymbolPageType AKind) {
        TSymbols* Found = nullptr;
        D->TextFindSymbolsType(st_Relay, tt_SymbolName, "K1", AKind, false, false, false, false,
                               Found);
        return Entries(Found).size();
    };
    // The object search skips processed pages except layout pages asked for as such.
    EXPECT_EQ(Object(fs_AllPages, false, false).size(), 2u);
    EXPECT_EQ(Object(fs_SchematicAndMechanical, false, false).size(), 2u);
    EXPECT_EQ(Object(fs_GroundPlane, false, false), std::vector<TObject*>{SymbolAt(*D, 1, 0)});
    // With IncludePages the page itself comes ahead of its symbols, and sorting reorders only the
    // symbols behind it.
    EXPECT_EQ(Object(fs_NormalSchematic, true, true),
              (std::vector<TObject*>{Schematic, SymbolAt(*D, 0, 1), SymbolAt(*D, 0, 0)}));
    EXPECT_EQ(Object(fs_NormalSchematic, true, false),
              (std::vector<TObject*>{Schematic, SymbolAt(*D, 0, 0), SymbolAt(*D, 0, 1)}));
    // The type search takes every page of its kind, processed or not.
    EXPECT_EQ(Type(fs_SchematicAndMechanical), 4u);
    EXPECT_EQ(Type(fs_AllPages), 4u);
    // Two symbols from page 0 and one from page 2; the layout page is of another kind.
    EXPECT_EQ(Type(fs_NormalSchematic), 3u);
    EXPECT_EQ(Type(fs_GroundPlane), 1u);
}

TEST(ProjectSearch, LibraryTypeSearchesWithPagesAndPageRules)
{
    auto D = NewDrawing();
    AddNamedPages(*D, {{"K1", "K2", "K3"}, {"K4", "K5"}});
    TGdrLibType* P2 = D->LibTypes()->FindType(P2Type, 0, true, false);
    ASSERT_NE(P2, nullptr);
    TDocPage* Page0 = D->Pages()->Page(0);
    TDocPage* Page1 = D->Pages()->Page(1);
    EXPECT_EQ(D->LibTypeFindSymbol(true, P2), SymbolAt(*D, 0, 0));
    EXPECT_EQ(D->LibTypeFindSymbol(false, P2), SymbolAt(*D, 1, 0));

    TSymbols* Found = nullptr;
    // The third argument adds the pages to the result, each directly before its own hits.
    D->LibTypeFindSymbols(P2, false, true, Found);
    EXPECT_EQ(Entries(Found),
              (std::vector<TObject*>{Page0, SymbolAt(*D, 0, 0), Page1, SymbolAt(*D, 1, 0)}));

    // Entries has released the earlier list, so Found must not point at it when the next search
    // receives it.
    Found = nullptr;
    Page0->SetProcessed(true);
    Page1->SetPageType(pt_GroundPlane);
    D->LibTypeFindSymbols(P2, false, false, Found);
    EXPECT_EQ(Found, nullptr) << "a processed page and a layout page are skipped";
    // With the second argument true the layout page is searched. Found needs no reset here,
    // because the search before left it null.
    D->LibTypeFindSymbols(P2, true, false, Found);
    EXPECT_EQ(Entries(Found), std::vector<TObject*>{SymbolAt(*D, 1, 0)});

    Found = nullptr;
    Page0->SetProcessed(false);
    D->PASLibNameFindSymbols(QStringLiteral("C:\\GEN\\P3.SYM"), true, Found);
    EXPECT_EQ(Entries(Found), (std::vector<TObject*>{SymbolAt(*D, 0, 1), SymbolAt(*D, 1, 1)}));
}

// An option survives only if its key names a signal symbol. SIG1 does, K2 names a symbol of
// another type, and GONE names no symbol at all.
TEST(ProjectSearch, NetOptionsOfMissingSignalsAreRemoved)
{
    auto D = NewDrawing();
    AddNamedPages(*D, {{"SIG1", "K2"}});
    SymbolAt(*D, 0, 0)->SetSymbolType(st_Signal, st_None);
    const String Section = QStringLiteral("[Net options]");
    TApplicationData* A = D->ApplicationData();
    A->WriteString(Section, "SIG1", "a");
    A->WriteString(Section, "K2", "b");
    A->WriteString(Section, "GONE", "c");
    D->RemoveNotUsedNetOptions();
    EXPECT_TRUE(A->KeyExists(Section, "SIG1"));
    EXPECT_FALSE(A->KeyExists(Section, "K2")) << "a plain symbol is no signal";
    EXPECT_FALSE(A->KeyExists(Section, "GONE"));

    auto Empty = NewDrawing();
    Empty->RemoveNotUsedNetOptions();
    EXPECT_FALSE(Empty->ApplicationData()->SectionExists(Section));
}

TEST(ProjectSearch, CheckJoinsDropsBrokenJoins)
{
    auto D = NewDrawing();
    TDocPage* P = NewPage("1");
    D->AddPage(P);
    auto Line = [&](Integer X1, Integer X2) {
        auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
        L->AddLinePoint({X1, 0, 0});
        L->AddLinePoint({X2, 0, 0});
        L->SetElectrical(true);
        P->InsertLine(L);
        return L;
    };
    TGdrLine* A = Line(0, 1000);
    TGdrLine* B = Line(1000, 2000);
    TGdrLine* C = Line(5000, 6000);
    P->CreateJoins();
    ASSERT_EQ(P->Joins()->Count(), 1);
    // A join of one point connects nothing. It is linked both ways, the join listing the point and
    // the point referring to the join, so dropping it has to undo both sides.
    auto* Single = new TJoin();
    Single->InsertPoint(C->FirstPoint());
    C->FirstPoint()->SetJointTo(Single);
    P->Joins()->InsertJoin(Single);
    // The join of A and B now holds points at X 1000 and X 1500; moving a point does not undo its
    // join.
    B->FirstPoint()->SetPosition({1500, 0, 0});

    D->CheckJoins(false);
    EXPECT_EQ(C->FirstPoint()->JointTo(), nullptr);
    ASSERT_EQ(P->Joins()->Count(), 1) << "drifted points stay joined without repair";
    EXPECT_NE(A->LastPoint()->JointTo(), nullptr);

    // Repair also dissolves the join whose points lie 500 apart and clears the reference in both
    // points.
    D->CheckJoins(true);
    EXPECT_EQ(P->Joins()->Count(), 0);
    EXPECT_EQ(A->LastPoint()->JointTo(), nullptr);
    EXPECT_EQ(B->FirstPoint()->JointTo(), nullptr);

    // Put back, the next repair finds the meeting ends again only when the page is rebuilt.
    B->FirstPoint()->SetPosition({1000, 0, 0});
    P->CreateJoins();
    // Both points lie at X 1000 again, so the repair leaves the rebuilt join alone.
    D->CheckJoins(true);
    EXPECT_EQ(P->Joins()->Count(), 1);
}

TEST(ProjectSearch, PageByItsDesignation)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "2", "3"});
    TReferenceIDs* Store = D->ReferenceIDs();
    TDocPage* P = D->Pages()->Page(1);
    P->InitReferenceID();
    P->ReferenceID()->SetItems(asFunction, Store->AddID(asFunction, "=G1", String()));
    P->ReferenceID()->SetItems(asLocation, Store->AddID(asLocation, "+A1", String()));
    const TRefIDSyntax Syntax;
    EXPECT_EQ(D->Pages()->PageReferenceIDsFindPage("=G1+A1", Syntax), 1);
    // An empty designation finds the first page, which has none, while an unknown one gives -1.
    EXPECT_EQ(D->Pages()->PageReferenceIDsFindPage(String(), Syntax), 0);
    EXPECT_EQ(D->Pages()->PageReferenceIDsFindPage("=G2", Syntax), -1);
    // The order is the active project's list order.
    SetNameListFormat("LF");
    EXPECT_EQ(D->Pages()->PageReferenceIDsFindPage("+A1=G1", Syntax), 1);
    // The format belongs to no drawing and would outlast this test, so the default order is put
    // back. The check above uses EXPECT, which goes on after a failure, so this line is still
    // reached.
    SetNameListFormat(DefaultOrderString());
}

TEST(ProjectSearch, PageTitleSearch)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "2"});
    D->Pages()->Page(0)->SetTitle(QStringLiteral("Main Pump"));
    TFindTextRec R;
    R.FindText = QStringLiteral("pump");
    // The search must rewrite this field: a hit puts the whole title there, a miss empties it.
    R.PageTitleFound = QStringLiteral("stale");
    EXPECT_TRUE(D->Pages()->FindPageTitle(R));
    EXPECT_EQ(R.PageTitleFound, QStringLiteral("Main Pump"));
    R.CaseCmp = true;
    EXPECT_FALSE(D->Pages()->FindPageTitle(R));
    EXPECT_EQ(R.PageTitleFound, String());
    // Index 1 is a page without a matching title, 2 lies just behind the last page and -1 before
    // the first; all three give false.
    for (Integer Index : {1, 2, -1}) {
        R.PageIndex = Index;
        R.CaseCmp = false;
        EXPECT_FALSE(D->Pages()->FindPageTitle(R)) << "page " << Index;
    }
}

TEST(ProjectSearch, HeaderStatesByLibraryName)
{
    auto D = NewDrawing();
    AddNamedPages(*D, {{"H1", "H2"}});
    AddPages(*D, {"2", "3"});
    TDocPage* Source = D->Pages()->Page(0);
    for (int I : {0, 1}) {
        // Extract shortens the list, so index 0 gives H1 in the first round and H2 in the second.
        TGdrSymbol* H = Source->Symbols()->Symbol(0);
        Source->Symbols()->Extract(H);
        H->SetState(3);
        EXPECT_EQ(D->Pages()->Page(I + 1)->SetPageHeader(1, H), nullptr);
    }
    // the headers are of types P2 (page "2") and P3 (page "3")
    EXPECT_EQ(D->M_SetPageHeaderState(1, QStringLiteral("c:\\gen\\p2.sym"), 0), 1);
    // The path was given in lower case, so library names match without regard to case. Only page
    // "2" has a P2 header, hence the count of 1.
    EXPECT_EQ(D->Pages()->Page(1)->GetPageHeaders(1)->State(), 0);
    EXPECT_EQ(D->M_SetPageHeaderState(1, String(), 5), 0) << "no valid state of the types";
    // Without a library name the headers of all types are meant. The result counts real changes:
    // page "2" is already in state 0, so only page "3" adds to it.
    EXPECT_EQ(D->M_SetPageHeaderState(1, String(), 0), 1);
    EXPECT_EQ(D->M_SetPageHeaderState(1, String(), 0), 0);
    EXPECT_EQ(D->M_SetPageHeaderState(2, String(), 0), 0);
}

namespace {

struct TRecordingLink final : IPageDataLink {
    std::vector<TDocPage*> Pages;
    void LinkDataFields(TDataFields*) override {}
    void LinkPageDataFields(TDocPage* APage) override { Pages.push_back(APage); }
    void LinkAreaDataFields(TDrawingObjects*) override {}
};

TDocPage* PageWithValues(const QString& ANumber, const QStringList& AValues,
                         TPageFunction AFunction = pf_Normal)
{
    TDocPage* P = NewPage(ANumber, AFunction);
    for (const QString& V : AValues)
        P->LocalUserData()->Add(V);
    return P;
}

} // namespace

TEST(ProjectSearch, AlienPagesAreNumberedAndAdopted)
{
    // The other project orders its fields B, A and this one A, B, so the values "b", "a" must
    // change places on insertion.
    TStringList TheirFields;
    TheirFields.Add("B");
    TheirFields.Add("A");
    struct TCase {
        const char* Name;
        QString Number;
        bool SuffixAdd, NoRename;
        TPageFunction Function;
        QStringList Expected;
    };
    // The page goes in at index 1. In the first row it becomes "2" and the old "2" and "3" move up
    // to "3" and "4"; in the other rows the present pages keep their numbers. A divider keeps its
    // own "9" even with NoRename false.
    const TCase Cases[] = {
        {"numbered here", "", false, false, pf_Normal, {"1", "2", "3", "4"}},
        {"given number", "7", false, false, pf_Normal, {"1", "7", "2", "3"}},
        {"own number kept", "", false, true, pf_Normal, {"1", "9", "2", "3"}},
        {"suffix", "", true, false, pf_Normal, {"1", "DIA(1)", "2", "3"}},
        {"divider", "", false, false, pf_Divider, {"1", "9", "2", "3"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto D = NewDrawing({}, {"A", "B"});
        AddPages(*D, {"1", "2", "3"});
        TRecordingLink Link;
        TDocPage* P = PageWithValues("9", {"b", "a"}, C.Function);
        // This is a lower bound taken before the insertion: the page time may equal it but must
        // not be older.
        const Integer Before = CurrentPackedTime();
        D->InsertAlienPageAt(P, 1, C.Number, &TheirFields, C.SuffixAdd, C.NoRename, &Link);
        EXPECT_EQ(PageNumbers(*D), C.Expected);
        EXPECT_TRUE(IndexesInStep(*D));
        EXPECT_EQ(Link.Pages, std::vector<TDocPage*>{P});
        EXPECT_EQ(P->LocalUserData()->Strings(0), "a");
        EXPECT_EQ(P->LocalUserData()->Strings(1), "b");
        EXPECT_FALSE(FileTimeLater(Before, P->PageTime()));
    }
}

TEST(ProjectSearch, AlienPagesBringTheirLibraryTypes)
{
    auto Their = NewDrawing();
    AddNamedPages(*Their, {{"K1"}});
    TDocPage* P = Their->Pages()->Page(0);
    // The page leaves its project but stays alive, since P goes into D below.
    Their->RemovePage(P, false);

    auto D = NewDrawing();
    AddPages(*D, {"1"});
    D->InsertAlienPageAt(P, 1, String(), nullptr, false, false, nullptr);
    TGdrLibType* Adopted = D->LibTypes()->FindType(P2Type, 0, true, false);
    ASSERT_NE(Adopted, nullptr);
    // The symbol must point at D's own entry for the type; an entry of Their would tie the page to
    // another project.
    EXPECT_EQ(P->Symbols()->Symbol(0)->LibType(), Adopted);

    // A page of a project is refused and nothing changes.
    EXPECT_THROW(D->InsertAlienPageAt(D->Pages()->Page(0), 0, "5", nullptr, false, false, nullptr),
                 EInvalidOpException);
    std::unique_ptr<TDocPage> Outside(NewPage("x"));
    // D has two pages by now, so index 2 would append and 3 lies outside. The refused page stays
    // with Outside and keeps its number "x", although "5" was asked for.
    EXPECT_THROW(D->InsertAlienPageAt(Outside.get(), 3, "5", nullptr, false, false, nullptr),
                 EListError);
    EXPECT_EQ(Outside->PageNumber(), "x");
    EXPECT_EQ(PageNumbers(*D), (QStringList{"1", "2"}));
}

TEST(ProjectSearch, AlienPageListNumberedOnFromTheGivenNumber)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "2"});
    // With the page index at 2 the new pages end up between "1" and "2", at list indexes 1 to 3.
    D->SetPageIndex(2);
    const TBorrowedList<TDocPages> NewPages(new TDocPages(nullptr));
    NewPages->Add(NewPage("x"));
    NewPages->Add(NewPage("y", pf_Divider));
    NewPages->Add(NewPage("z"));
    // The digits at the end of the given number are counted up: A9, A10, A11. The divider takes
    // its turn in the count, and the present page "2" keeps its number.
    D->InsertAlienPages(QStringLiteral("A9"), NewPages.get(), nullptr, false, false, nullptr);
    EXPECT_EQ(PageNumbers(*D), (QStringList{"1", "A9", "A10", "A11", "2"}));
    EXPECT_TRUE(IndexesInStep(*D));
}
