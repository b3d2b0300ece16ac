/*
 * Tests a project document, its pages and the notices sent when they change. The recorder defined
 * first serves the event tests: its handlers are included in a drawing's event lists and turn each
 * information object into a plain call record, whose count and addresses the test then compares.
 * Pages made outside a drawing stand for the case without an owner, while generated projects
 * supply filled pages for copying, freeing and component checks. Ownership runs through the tests:
 * a page given to a drawing, or an object given to a page, belongs there until it is taken out
 * again.
 */
#include "DocumentTestHelpers.h"

#include "document/PageReference.h"
#include "document/ProjectGenerator.h"
#include "foundation/LogMessages.h"
#include "model/ApplicationData.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/ComponentSort.h"
#include "symbols/MecComps.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

using namespace doctest;

// Tries the known kinds of information in turn. Page and symbol notices fill Object alone, line
// and text notices fill Page too, and another kind is still recorded with both left null, so the
// counts stay right. AInfo is stored as it comes and is not freed here.
void doctest::TEventRecorder::Handle(TObject* ASender, TEventInfo* AInfo)
{
    TCall C{ASender, AInfo, nullptr, nullptr};
    if (auto* P = dynamic_cast<TEventInfoPage*>(AInfo))
        C.Object = P->Page;
    else if (auto* S = dynamic_cast<TEventInfoSymbol*>(AInfo))
        C.Object = reinterpret_cast<TObject*>(S->Symbol);
    else if (auto* L = dynamic_cast<TEventInfoLine*>(AInfo)) {
        // The cast just carries the address for comparison. The result must not be used as a
        // TObject, and a test has to cast its expected pointer in the same way.
        C.Object = reinterpret_cast<TObject*>(L->Line);
        C.Page = L->Page;
    } else if (auto* T = dynamic_cast<TEventInfoText*>(AInfo)) {
        C.Object = reinterpret_cast<TObject*>(T->Text);
        C.Page = T->Page;
    }
    Calls.push_back(C);
}

namespace {

TGdrLine* Wire(T3DLongPoint A, T3DLongPoint B)
{
    auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
    L->AddLinePoint(A);
    L->AddLinePoint(B);
    L->SetElectrical(true);
    return L;
}

TGdrText* FreeText(const QString& S)
{
    auto* T = new TGdrText(S, 0, 25, 0, to_LB, 0, {0, 0, 0});
    T->SetTextType(tt_FreeText);
    return T;
}

} // namespace

TEST(Drawing, NewDocumentState)
{
    modeltest::TTestSettings Settings;
    auto D = NewDrawing({"Customer", "Plant", "Order"}, {"Drawn"});
    EXPECT_EQ(D->Status(), 259u);
    EXPECT_TRUE(D->Saved() && D->NewFile() && D->FullExclConcat());
    EXPECT_EQ(D->Pages()->Count(), 0);
    EXPECT_EQ(D->PageIndex(), 0);
    EXPECT_EQ(D->ProjectUserData()->Count(), 3);
    for (int I = 0; I < 3; ++I)
        EXPECT_TRUE(D->ProjectUserData()->Strings(I).isEmpty());
    EXPECT_EQ(D->LocalAskData()->Count(), 1);
    EXPECT_EQ(D->InitProgramVersion(), "17.0");
    EXPECT_EQ(D->FileTime(), D->InitTime());
    EXPECT_EQ(D->DIAFineSnap(), 500);
    EXPECT_EQ(D->GRPNormalSnap(), 2500);
    EXPECT_TRUE(D->VisibleTexts[tt_FreeText]);
    D->Changed();
    EXPECT_FALSE(D->Saved());
}

TEST(Drawing, RefIDSyntaxKeyGoesForTheDefault)
{
    auto D = NewDrawing();
    // A syntax other than the default is kept under this key. Saving the default removes the key
    // instead of writing it, so after a save the key exists just for a syntax that differs.
    D->ApplicationData()->WriteString("[RefID]", "Syntax", "(dot)");
    D->LoadRefIDSyntaxFromAppData();
    EXPECT_FALSE(D->ReferenceIDs()->Syntax().Equals(DefaultRefIDSyntax()));
    D->SaveRefIDSyntaxToAppData();
    EXPECT_TRUE(D->ApplicationData()->KeyExists("[RefID]", "Syntax"));
    D->ReferenceIDs()->SetSyntax(DefaultRefIDSyntax());
    D->SaveRefIDSyntaxToAppData();
    EXPECT_FALSE(D->ApplicationData()->KeyExists("[RefID]", "Syntax"));
    EXPECT_FALSE(D->Saved());
}

TEST(DrawingEvents, PageEventsOfTheProjectOnly)
{
    auto D = NewDrawing();
    TEventRecorder Added, Removed;
    D->OnPageAddedMC().Include(Added.Handler());
    D->OnPageRemovedMC().Include(Removed.Handler());

    TDocPage* P = NewPage("1");
    D->AddPage(P);
    ASSERT_EQ(Added.Calls.size(), 1u);
    EXPECT_EQ(Added.Calls[0].Sender, D.get());
    EXPECT_EQ(Added.Calls[0].Object, P);

    // A result list tells nobody.
    TDocPages Result(nullptr);
    // P still belongs to the drawing, so Extract has to take it out of the local list before that
    // list is destroyed.
    Result.Add(P);
    Result.Extract(P);
    EXPECT_EQ(Added.Calls.size(), 1u);

    D->RemovePage(P, true);
    ASSERT_EQ(Removed.Calls.size(), 1u);
    EXPECT_EQ(Removed.Calls[0].Object, P);
}

TEST(DrawingEvents, ExcludedHandlerLeavesTheOther)
{
    auto D = NewDrawing();
    TEventRecorder A, B;
    D->OnPageAddedMC().Include(A.Handler());
    D->OnPageAddedMC().Include(B.Handler());
    // Handler() is asked again here, so Exclude must find the entry by what it refers to, not by
    // the very value that was given to Include.
    D->OnPageAddedMC().Exclude(A.Handler());
    D->AddPage(NewPage("1"));
    EXPECT_TRUE(A.Calls.empty());
    EXPECT_EQ(B.Calls.size(), 1u);
}

TEST(DrawingEvents, EmptySlotsMakeNoInformation)
{
    TDrawingMultiEventLaunchers L;
    int Calls = 0;
    struct TCounter {
        int* N;
        void Handle(TObject*, TEventInfo* AInfo)
        {
            ++*N;
            // In this single slot the handler is the one that frees the information object;
            // without the delete each call would leave one behind.
            delete AInfo;
        }
    } Counter{&Calls};
    L.OnSymbolChanged = TNotifyEventObj(&Counter, &TCounter::Handle);
    L.FireSymbolChanged(nullptr, nullptr);
    EXPECT_EQ(Calls, 1);
    L.Clear();
    L.FireSymbolChanged(nullptr, nullptr);
    L.FirePageAdded(nullptr, nullptr); // would raise if an information object were made
    EXPECT_EQ(Calls, 1);
}

TEST(DrawingEvents, PageInformationNeedsAPage)
{
    TStringList NotAPage;
    // The braces are needed: with round brackets the statement would declare a reference named
    // NotAPage instead of making an information object.
    EXPECT_THROW(TEventInfoPage{&NotAPage}, EInvalidCast);
    std::unique_ptr<TDocPage> P(NewPage("1"));
    EXPECT_EQ(TEventInfoPage(P.get()).Page, P.get());
}

TEST(DrawingEvents, ObjectsOfOwnedPagesOnly)
{
    auto D = NewDrawing();
    TEventRecorder LineAdded, TextAdded, TextRemoved, SymbolAdded;
    D->OnLineAddedMC().Include(LineAdded.Handler());
    D->OnTextAddedMC().Include(TextAdded.Handler());
    D->OnTextRemovedMC().Include(TextRemoved.Handler());
    D->OnSymbolAddedMC().Include(SymbolAdded.Handler());

    // This page is in no drawing, so changes to its texts reach no listener, although D has
    // handlers included. The text is deleted by hand because DeleteText merely takes it out of the
    // page.
    std::unique_ptr<TDocPage> Alone(NewPage("x"));
    TGdrText* T0 = FreeText("alone");
    Alone->InsertText(T0);
    Alone->Texts()->DeleteText(T0);
    delete T0;
    EXPECT_TRUE(TextAdded.Calls.empty());
    EXPECT_TRUE(TextRemoved.Calls.empty());

    TDocPage* P = NewPage("1");
    D->AddPage(P);
    TGdrLine* L = Wire({0, 0, 0}, {1000, 0, 0});
    P->InsertLine(L);
    TGdrText* T = FreeText("t");
    P->InsertText(T);
    P->Texts()->DeleteText(T);
    delete T;
    TGeneratedProjectShape One;
    One.SymbolsPerPage = 1;
    One.WiresPerPage = One.TextsPerPage = 0;
    FillGeneratedPage(*D, *P, One);

    ASSERT_EQ(LineAdded.Calls.size(), 1u);
    EXPECT_EQ(LineAdded.Calls[0].Object, reinterpret_cast<TObject*>(L));
    EXPECT_EQ(LineAdded.Calls[0].Page, P);
    ASSERT_EQ(TextRemoved.Calls.size(), 1u);
    EXPECT_EQ(TextRemoved.Calls[0].Page, P);
    EXPECT_EQ(SymbolAdded.Calls.size(), 1u);
    EXPECT_EQ(P->Symbols()->Symbol(0)->OwnerDrawing(), D.get());
}

// Lines added while nobody listens make no notice; a listener included later, or again after it
// left, hears the lines added from then on.
TEST(DrawingEvents, LineAddedReachesTheListenersOfTheMoment)
{
    auto D = NewDrawing();
    TDocPage* P = NewPage("1");
    D->AddPage(P);
    P->InsertLine(Wire({0, 0, 0}, {1000, 0, 0}));
    TEventRecorder LineAdded;
    D->OnLineAddedMC().Include(LineAdded.Handler());
    TGdrLine* Heard = Wire({0, 1000, 0}, {1000, 1000, 0});
    P->InsertLine(Heard);
    D->OnLineAddedMC().Exclude(LineAdded.Handler());
    P->InsertLine(Wire({0, 2000, 0}, {1000, 2000, 0}));
    D->OnLineAddedMC().Include(LineAdded.Handler());
    TGdrLine* Again = Wire({0, 3000, 0}, {1000, 3000, 0});
    P->InsertLine(Again);
    ASSERT_EQ(LineAdded.Calls.size(), 2u);
    EXPECT_EQ(LineAdded.Calls[0].Object, reinterpret_cast<TObject*>(Heard));
    EXPECT_EQ(LineAdded.Calls[1].Object, reinterpret_cast<TObject*>(Again));
    EXPECT_EQ(LineAdded.Calls[1].Page, P);
    EXPECT_EQ(P->Lines()->Count(), 4);
}

TEST(DocPage, NewPageState)
{
    modeltest::TTestSettings Settings;
    TDocPage P("7", "A3|ISOA", pt_Schematic, 1.0, 0, 2500, 0, 3, nullptr);
    EXPECT_EQ(P.Drawing(), nullptr);
    EXPECT_EQ(P.PageIndex(), 0);
    EXPECT_EQ(P.PageFunction(), pf_Normal);
    EXPECT_EQ(P.PrintedTime(), 0);
    EXPECT_EQ(P.PageTime(), P.InitTime());
    EXPECT_EQ(P.InitProgramVersion(), "17.0");
    EXPECT_EQ(P.LocalUserData()->Count(), 3);
    EXPECT_EQ(P.ISOorigo().X, P.DisplayWidth() / 2);
    EXPECT_EQ(P.ISOorigo().Y, P.DisplayHeight() / 2);
    EXPECT_EQ(P.LastZoom.Left, -1);
    EXPECT_EQ(P.Prev1Zoom.Left, -1);
    EXPECT_EQ(P.Prev2Zoom.Left, -1);
    ASSERT_NE(P.PageReference(), nullptr);
    EXPECT_TRUE(P.PageReference()->MasterRef());
    // The base copy drops the page's own user data, while the compatible copy takes over both the
    // number of entries and their values.
    std::unique_ptr<TDocPage> Base(P.CreateBasePageCopy());
    EXPECT_EQ(Base->LocalUserData()->Count(), 0);
    P.LocalUserData()->SetStrings(1, "v");
    std::unique_ptr<TDocPage> Compatible(P.CreateCompatibleCopy());
    EXPECT_EQ(Compatible->LocalUserData()->Count(), 3);
    EXPECT_EQ(Compatible->LocalUserData()->Strings(1), "v");
}

TEST(DocPage, FlagsAndListType)
{
    std::unique_ptr<TDocPage> P(NewPage("1", pf_Unit));
    P->SetExcludeUsedCount(true);
    P->SetExcludeIndexList(true);
    EXPECT_TRUE(P->ExcludeUsedCount());
    // Clearing ExcludeIndexList clears ExcludeUsedCount with it, but setting ExcludeUsedCount
    // afterwards does not bring ExcludeIndexList back. The two setters are not symmetrical.
    P->SetExcludeIndexList(false);
    EXPECT_FALSE(P->ExcludeUsedCount());
    P->SetExcludeUsedCount(true);
    EXPECT_FALSE(P->ExcludeIndexList());

    EXPECT_FALSE(P->MasterPage());
    // A list page type makes the page a master page without setting the status bit, so ask
    // MasterPage() and not the bit. pf_Term is not taken as a list type: the page then reads as
    // pf_Unit, the function it was made with.
    P->SetListPageType(pf_Part);
    EXPECT_EQ(P->ListPageType(), pf_Part);
    EXPECT_TRUE(P->MasterPage());
    EXPECT_FALSE(LongHasBits(P->LStatus, dp_MasterPage));
    P->SetListPageType(pf_Term);
    EXPECT_EQ(P->ListPageType(), pf_Unit);
}

TEST(DocPage, LocalUserDataKeepsItsIndexesInRange)
{
    TDocPage P("1", "A4|ISOA", pt_Schematic, 1.0, 0, 2500, 0, 2, nullptr);
    // With two entries, position 10 is cut back to the end: the new entry gets index 2, as the
    // write below shows. Moving to 5 and removing 7 are out of range too and must leave the count
    // at 2.
    P.InsertLocalUserData(10);
    EXPECT_EQ(P.LocalUserData()->Count(), 3);
    P.LocalUserData()->SetStrings(2, "third");
    P.RemoveLocalUserData(2);
    EXPECT_EQ(P.LocalUserData()->Count(), 2);
    P.MoveLocalUserData(0, 5);
    P.RemoveLocalUserData(7);
    EXPECT_EQ(P.LocalUserData()->Count(), 2);
}

// The second flag leaves insertion symbols out: a page with one such symbol has no drawing for
// (true, true) but has one for (true, false). The first flag makes connections count: a page with
// a single pin has no drawing for (false, false) but has one for (true, false).
TEST(DocPage, NoDrawingAndEmpty)
{
    auto D = NewDrawing();
    TGeneratedProjectShape One;
    One.SymbolsPerPage = 1;
    One.WiresPerPage = One.TextsPerPage = 0;
    std::unique_ptr<TDocPage> P(MakeGeneratedPage(*D, One, "1"));
    EXPECT_FALSE(P->NoDrawing(true, true));
    P->Symbols()->Symbol(0)->SetSymbolType(st_Insertion, st_None);
    EXPECT_TRUE(P->NoDrawing(true, true));
    EXPECT_FALSE(P->NoDrawing(true, false));

    std::unique_ptr<TDocPage> Pins(NewPage("2"));
    Pins->InsertConnection(new TConnection({0, 0, 0}, 0));
    EXPECT_TRUE(Pins->NoDrawing(false, false));
    EXPECT_FALSE(Pins->NoDrawing(true, false));

    std::unique_ptr<TDocPage> Header(NewPage("3"));
    EXPECT_TRUE(Header->Empty());
    TGdrSymbol* Moved = P->Symbols()->Symbol(0);
    // The symbol has to leave the first page before the header slot takes it, or it would have two
    // owners. The slot also changes its type to st_Head.
    P->Symbols()->Extract(Moved);
    auto Old = Header->SetPageHeader(1, Moved);
    EXPECT_EQ(Old, nullptr);
    EXPECT_FALSE(Header->Empty());
    EXPECT_EQ(Moved->SymbolType1(), st_Head);
    // Clearing the slot hands the header back instead of losing it.
    auto Back = Header->SetPageHeader(1, nullptr);
    EXPECT_EQ(Back.get(), Moved);
}

TEST(DocPage, CopyKeepsFlagsAndRejoinsSignalSymbols)
{
    auto D = NewDrawing();
    TGeneratedProjectShape Shape;
    Shape.SymbolsPerPage = 4;
    Shape.WiresPerPage = 4;
    Shape.TextsPerPage = 1;
    // Two of the four symbols are tied to wires by signal references. Copying must point these at
    // the copy's own lines, hence the check for indexes below 2; a reference left on the
    // original's line would die with that page.
    Shape.SignalJoinedPerPage = 2;
    TDocPage* P = MakeGeneratedPage(*D, Shape, "1");
    D->AddPage(P);
    P->SetItemsInTitle(true);
    P->SetDividerCollapsed(true);
    P->SetMarkedAsLastUsedPage(true);
    P->SetPageTime(12345);
    P->LastZoom.Left = 10;
    P->ApplicationData()->WriteString("[Plant]", "Area", "North");
    if (!P->Titles())
        P->SetTitles(new TStringList());
    P->Titles()->Add("Title line");

    std::unique_ptr<TDocPage> C(P->Copy());
    // The copy takes over the status bits except the last-used mark. The ~ binds tighter than &,
    // so just that bit is cleared from the expected value.
    EXPECT_EQ(C->LStatus, P->LStatus & ~dp_MarkedAsLastUsedPage);
    ASSERT_NE(C->ApplicationData(), nullptr);
    EXPECT_EQ(C->ApplicationData()->ReadString("[Plant]", "Area", ""), "North");
    ASSERT_NE(C->Titles(), nullptr);
    EXPECT_EQ(C->Titles()->Text(), P->Titles()->Text());
    for (int I = 0; I < C->Lines()->Count(); ++I)
        EXPECT_EQ(C->Lines()->Line(I)->LineOnPageNo(), C.get()) << "line " << I;
    EXPECT_EQ(C->PageTime(), 12345);
    EXPECT_EQ(C->Drawing(), nullptr);
    EXPECT_EQ(C->PageIndex(), 0);
    EXPECT_EQ(C->LastZoom.Left, -1);
    ASSERT_EQ(C->SymbolCount(), 4);
    for (int I = 0; I < 4; ++I) {
        SCOPED_TRACE(I);
        TGdrSymbol* S = C->Symbols()->Symbol(I);
        EXPECT_EQ(S->Page(), C.get());
        auto* J = dynamic_cast<TJoinSignalRef*>(S->ObjectRef());
        if (I < 2) {
            ASSERT_NE(J, nullptr);
            EXPECT_EQ(J->Line(), C->Lines()->Line(I));
            EXPECT_TRUE(C->Lines()->Line(I)->SignalsJoint());
        } else {
            EXPECT_EQ(J, nullptr);
            EXPECT_FALSE(C->Lines()->Line(I)->SignalsJoint());
        }
    }
}

TEST(DocPage, ChangeStatus)
{
    std::unique_ptr<TDocPage> Alone(NewPage("x"));
    Alone->Changed();
    EXPECT_EQ(Alone->ChangeStatus(), pc_NotChanged);

    auto D = NewDrawing();
    TDocPage* P = NewPage("1");
    D->AddPage(P);
    D->SetSaved(true);
    // FileTime + 1 is later than the file and, together with the ChangedInSeccion flag, gives
    // pc_SeccionAndSave. Further down the time equals the file's, which does not count as later,
    // so pc_Seccion remains.
    P->SetPageTime(D->FileTime() + 1);
    P->SetChangedInSeccion(true);
    EXPECT_EQ(P->ChangeStatus(), pc_SeccionAndSave);
    P->Changed();
    EXPECT_FALSE(D->Saved());
    P->SetPageTime(D->FileTime());
    EXPECT_EQ(P->ChangeStatus(), pc_Seccion);
}

TEST(Drawing, FreeingAFullProjectLeavesNothing)
{
    modeltest::TTestSettings Settings;
    TGeneratedProjectShape Shape;
    Shape.Pages = 3;
    Shape.SymbolsPerPage = 6;
    Shape.WiresPerPage = 6;
    Shape.TextsPerPage = 3;
    Shape.SignalJoinedPerPage = 2;
    Shape.ManageComponents = true;
    auto D = MakeGeneratedProject(Shape);
    TDocPage* P = D->Pages()->Page(1);
    P->InitReferenceID();
    P->InitPageCompTexts();
    P->SetDataList(new TStringList());
    // Page 2 now refers to page 1, so freeing the project also covers a link between two pages
    // that both go away.
    D->Pages()->Page(2)->PageReference()->SetPrevMaster(P);
    EXPECT_EQ(D->SetSymbolRenamingString(std::make_unique<TStringList>()), nullptr);
    EXPECT_EQ(D->Pages()->Count(), 3);
    D.reset(); // the sanitizers report anything left behind
}

// The sorters borrow pages and symbols: each way an object leaves the project empties them
// before the object is freed (the sanitizers catch a sorter left holding a freed page).
TEST(Drawing, SortersForgetWhatLeavesTheProject)
{
    const std::vector<std::pair<const char*, std::function<void(TDrawing&, TDocPage*)>>> Ways = {
        {"page removed and freed", [](TDrawing& D, TDocPage* P) { D.RemovePage(P, true); }},
        {"page taken out",
         [](TDrawing& D, TDocPage* P) {
             D.RemovePage(P, false);
             delete P;
         }},
        {"symbol freed",
         [](TDrawing&, TDocPage* P) { P->Symbols()->Dispose(P->Symbols()->Symbol(0)); }},
        {"page cleared", [](TDrawing&, TDocPage* P) { P->Clear(); }},
        {"project cleared", [](TDrawing& D, TDocPage*) { D.Clear(); }},
    };
    for (const auto& [Name, Remove] : Ways) {
        for (const bool Mechanical : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(Name, Mechanical ? "mechanical" : "parts")
                             .toStdString());
            // The sorter outlives the project, as the list builders' do.
            std::unique_ptr<TComponentSort> Sort;
            TGeneratedProjectShape Shape;
            Shape.Pages = 2;
            Shape.SymbolsPerPage = 2;
            Shape.WiresPerPage = Shape.TextsPerPage = 0;
            // Locals are destroyed in reverse order, so D, declared after Sort, goes first while
            // the sorter is still alive. The other way round, the drawing would be left with a
            // pointer to a dead sorter.
            auto D = MakeGeneratedProject(Shape);
            // The held page is the last one, so clearing the project frees it.
            TDocPage* P = D->Pages()->Page(1);
            // The drawing gets a plain pointer while Sort keeps the ownership. A TMecComps is held
            // through its base class here, hence the cast back to the type that MecComps needs.
            if (Mechanical)
                D->MecComps =
                    static_cast<TMecComps*>((Sort = std::make_unique<TMecComps>(D.get())).get());
            else
                D->CompSort = (Sort = std::make_unique<TComponentSort>(D.get())).get();
            Sort->InsertCompData(P, Mechanical, P->Symbols()->Symbol(0), 0, 1.0, true);
            ASSERT_EQ(Sort->Count(), 1);
            Remove(*D, P);
            EXPECT_EQ(Sort->Count(), 0);
            EXPECT_FALSE(Sort->Holds(P));
        }
    }
}

TEST(Drawing, ComponentInterfaceListsPagesInOrder)
{
    auto D = NewDrawing();
    AddPages(*D, {"1", "/2", "3"});
    const std::vector<IComponentPage*> Pages = D->ComponentPages();
    ASSERT_EQ(Pages.size(), 3u);
    // Casting a page to the interface can shift its address, so both sides are compared as
    // interface pointers.
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(Pages[I], static_cast<IComponentPage*>(D->Pages()->Page(I))) << I;
    // The project database the registered factory made answers for the component database.
    EXPECT_EQ(D->ComponentDatabase(), dynamic_cast<IComponentDatabase*>(D->DatabaseData()));
}

TEST(Drawing, ComponentCheckReportsEveryPlaceOfADoubledSymbol)
{
    TGeneratedProjectShape Shape;
    Shape.Pages = 2;
    Shape.SymbolsPerPage = 2;
    Shape.WiresPerPage = Shape.TextsPerPage = 0;
    Shape.ManageComponents = true;
    auto D = MakeGeneratedProject(Shape);
    QStringList Logged;
    // The sink refers to the local list Logged, so it is set back to null before that list goes
    // out of scope.
    SetLogSink([&](const String& S) { Logged << S; });
    EXPECT_TRUE(D->CheckProjectComponentsAreOK(false));
    ASSERT_FALSE(Logged.isEmpty());
    EXPECT_EQ(Logged.last(), "No consistency errors found");

    // The first page's -K1 also listed under the component of its -K2.
    TGdrSymbol* K1 = D->Pages()->Page(0)->Symbols()->Symbol(0);
    TGdrSymbol* K2 = D->Pages()->Page(0)->Symbols()->Symbol(1);
    ASSERT_NE(K1->Component(), nullptr);
    ASSERT_NE(K2->Component(), nullptr);
    // The component K1 belongs to is remembered because adding K1 to another one can change where
    // it points. Setting it back gives the state to be reported: K1 points to Own but is listed
    // under two components, and the check logs one line for each of the two places.
    TElComponent* Own = K1->Component();
    K2->Component()->AddSymbol(K1, false);
    K1->SetComponent(Own);
    Logged.clear();
    EXPECT_FALSE(D->CheckProjectComponentsAreOK(true));
    SetLogSink(nullptr);
    EXPECT_EQ(Logged.filter("dublet").size(), 2);
    EXPECT_FALSE(Logged.contains("No consistency errors found"));
    // Undoes the double listing before the drawing is freed, so that K1 is again listed just under
    // the component it points to.
    K2->Component()->RemoveSymbol(K1);
    K1->SetComponent(Own);
}
