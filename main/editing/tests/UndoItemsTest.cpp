#include "UndoTestPages.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPages.h"
#include "document/RefFrame.h"
#include "editing/UndoStepError.h"
#include "model/GdrText.h"
#include "symbols/ContactRef.h"
#include "symbols/NameText.h"

#include <gtest/gtest.h>

using namespace undotest;

namespace {

class UndoItemsTest : public ::testing::Test {
protected:
    UndoItemsTest() : Drawing(doctest::NewDrawing())
    {
        doctest::AddPages(*Drawing, {"1", "2"});
        P1 = Drawing->Pages()->Page(0);
        P2 = Drawing->Pages()->Page(1);
        History.OnBeep = [this] { ++Beeps; };
    }
    // Records one step on the history, as a recorder does.
    TUndoList* Step(const String& ATitle)
    {
        History.SetNextTitle(0, 0, {}, ATitle);
        auto* L = new TUndoList(0);
        History.AddUndoItem(uf_List, nullptr, L, nullptr);
        return L;
    }
    THistoryDriver Driver() { return {History, P1, Drawing.get()}; }
    std::string Print() const { return DrawingFingerprint(*Drawing); }
    // A symbol of that name on APage with a reference of kind ARef.
    static TGdrSymbol* Named(TDocPage& APage, const T3DLongPoint& APos, TSymbolType AType,
                             TRefType ARef, const String& AName = "K1")
    {
        TGdrSymbol* S = AddTwoPin(APage, APos, AType);
        S->SetSymbolType(AType, st_None);
        if (!S->Reference())
            S->SetReference(new TReference(S));
        S->Reference()->SetRefType(ARef);
        auto* T = new TSymbolTexts(4);
        T->SetNameText(new TNameText(ot_Symbol, AName, 0, 25, 0, to_LB, 0, APos));
        S->SetSymbolTexts(T);
        return S;
    }

    std::unique_ptr<TDrawing> Drawing;
    TDocPage* P1 = nullptr;
    TDocPage* P2 = nullptr;
    TMainUndoList History{50};
    int Beeps = 0;
};

} // namespace

TEST_F(UndoItemsTest, TwoPointLineRemovedByItsPointComesBackPointByPoint)
{
    TGdrLine* L = AddWire(*P1, {{0, 0, 0}, {10000, 0, 0}});
    TGdrLine* Other = AddWire(*P1, {{10000, 0, 0}, {10000, 5000, 0}});
    JoinAll(*P1, {L->LastPoint(), Other->FirstPoint()});
    const std::string Start = Print();

    // The removal of the first point, undone, takes the whole short line off the page.
    Step("remove")->AddUndoItem(uf_Remove, P1, L->FirstPoint(), L);
    THistoryDriver D = Driver();
    D.Undo();
    EXPECT_EQ(P1->Lines()->Count(), 1) << "no empty line stays";
    EXPECT_EQ(P1->Joins()->Count(), 0) << "the group of two fell apart";
    const std::string Removed = Print();
    // Redo replays in the order of the undo: line, then its points in their places.
    D.Redo();
    EXPECT_EQ(Print(), Start);
    D.Undo();
    EXPECT_EQ(Print(), Removed);
    D.Redo();
    EXPECT_EQ(Print(), Start);
}

TEST_F(UndoItemsTest, LineRemovalKeepsTheGroupsAtItsEnds)
{
    TGdrLine* A = AddWire(*P1, {{0, 0, 0}, {10000, 0, 0}});
    TGdrLine* B = AddWire(*P1, {{10000, 0, 0}, {20000, 0, 0}});
    TGdrLine* C = AddWire(*P1, {{10000, 0, 0}, {10000, 9000, 0}});
    TGdrLine* E = AddWire(*P1, {{0, 0, 0}, {0, 9000, 0}});
    JoinAll(*P1, {A->LastPoint(), B->FirstPoint(), C->FirstPoint()});
    JoinAll(*P1, {A->FirstPoint(), E->FirstPoint()});
    const std::string Start = Print();
    // Undoing a placement takes A off; its three-way node keeps two, its corner falls apart.
    Step("place")->AddUndoItem(uf_Remove, P1, A, nullptr);
    THistoryDriver D = Driver();
    D.Undo();
    EXPECT_EQ(P1->Lines()->IndexOf(A), -1);
    EXPECT_EQ(P1->Joins()->Count(), 1);
    EXPECT_EQ(E->FirstPoint()->JointTo(), nullptr);
    D.Redo();
    EXPECT_EQ(Print(), Start);
    D.Undo();
    D.Redo();
    EXPECT_EQ(Print(), Start);
    EXPECT_EQ(A->FirstPoint()->JointTo(), E->FirstPoint()->JointTo());
}

TEST_F(UndoItemsTest, SymbolMovedAcrossPagesGoesBackAndAgain)
{
    TGdrSymbol* S = AddTwoPin(*P1, {5000, 5000, 0});
    // The move to page 2 as the area recorder leaves it.
    auto* Rec =
        new TMoveData(S->Position(), S->Direction(), S->Lay(), S->Orientation(), 0, P1, nullptr);
    P1->Symbols()->DeleteSymbol(S);
    P2->InsertSymbol(S);
    S->SetPosition({9000, 1000, 0});
    Step("move")->AddUndoItem(uf_Move, P2, S, Rec);
    const std::string Moved = Print();
    THistoryDriver D = Driver();
    D.Undo();
    EXPECT_EQ(P1->Symbols()->IndexOf(S), 0);
    EXPECT_EQ(P2->Symbols()->Count(), 0);
    EXPECT_EQ(S->Position(), (T3DLongPoint{5000, 5000, 0}));
    EXPECT_EQ(D.Page, P1);
    D.Redo();
    EXPECT_EQ(Print(), Moved);
    EXPECT_EQ(P2->Symbols()->IndexOf(S), 0);
}

TEST_F(UndoItemsTest, DrawOrderAlternativePenAndEllipticArcSurviveUndoRedoUndo)
{
    TGdrLine* First = AddWire(*P1, {{0, 0, 0}, {1000, 0, 0}});
    AddWire(*P1, {{0, 1000, 0}, {1000, 1000, 0}});
    AddWire(*P1, {{0, 2000, 0}, {1000, 2000, 0}});
    P1->Lines()->Move(0, 2);
    auto* Arc = new TArc({3000, 3000, 0}, 1000, 0, 3600, 0, 25);
    Arc->SetEllipsFactor(500);
    Arc->SetRotation(300);
    P1->InsertArc(Arc);
    auto* ArcRec = new TMoveData(Arc->Position(), Arc->Rotation(), Arc->Lay(), Arc->Orientation(),
                                 0, P1, nullptr);
    Arc->Rotate(450, false);
    Arc->SetPosition({7000, 7000, 0});
    TGdrSymbol* S = AddTwoPin(*P1, {0, 9000, 0});
    S->SetAltPenWidth(35);
    S->SetAltPenIndex(2);
    TUndoList* L = Step("edits");
    L->AddUndoItem(uf_DrawOrder, P1, First, new TDrawOrderData(0));
    L->AddUndoItem(uf_Move, P1, Arc, ArcRec);
    L->AddUndoItem(uf_AltPenChange, P1, S, new TAltPenData(18, 1, 1));
    const std::string Edited = Print();
    THistoryDriver D = Driver();
    D.Undo();
    const std::string Before = Print();
    EXPECT_EQ(P1->Lines()->IndexOf(First), 0);
    EXPECT_EQ(Arc->Rotation(), 300);
    EXPECT_EQ(S->AltPenWidth(), 18);
    D.Redo();
    EXPECT_EQ(Print(), Edited);
    EXPECT_EQ(S->AltPenWidth(), 35) << "redo leaves the changed pen";
    D.Undo();
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(Arc->Rotation(), 300);
}

TEST_F(UndoItemsTest, CodesThatHadNoInverseAreRedone)
{
    P1->SetOrigo({100, 200, 0});
    P1->ApplicationData()->WriteString("Sec", "Kept", "old");
    TGdrLine* W = AddWire(*P1, {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    W->Point(1)->SetWithArrow(true);
    auto* Flags = new TPointFlagsData(W);
    const std::string Start = Print();
    // The edits the items reverse: origin scaled, a value changed, a key added, arrows set.
    P1->SetOrigo({500, 500, 0});
    P1->ApplicationData()->WriteString("Sec", "Kept", "new");
    P1->ApplicationData()->WriteString("Sec", "Added", "x");
    W->SetWithArrows(false);
    W->Point(2)->SetWithArrow(true);
    TUndoList* L = Step("edits");
    L->AddUndoItem(uf_Scale, P1, nullptr, new TScaleData({100, 200, 0}, 1, P1));
    L->AddUndoItem(uf_Change, P1, P1, new TApplDataChange("Sec", "Kept", "old"));
    L->AddUndoItem(uf_Change, P1, P1, new TApplDataChange("Sec", "Added", "", false, true));
    L->AddUndoItem(uf_WithArrow, P1, W, Flags);
    const std::string Edited = Print();
    THistoryDriver D = Driver();
    D.Undo();
    EXPECT_EQ(Print(), Start);
    EXPECT_FALSE(P1->ApplicationData()->KeyExists("Sec", "Added"));
    ASSERT_EQ(History.RedoCount(), 1);
    D.Redo();
    EXPECT_EQ(Print(), Edited);
    D.Undo();
    EXPECT_EQ(Print(), Start);
}

TEST_F(UndoItemsTest, PageReplacedAndRemovedPagesAreKeptByTheirItems)
{
    TDocPage* Extra = doctest::NewPage("9");
    // Undoing the removal of page 9 puts it at index 1; redo takes it out again and owns it.
    Step("page")->AddUndoItem(uf_Place, nullptr, Extra, new TPageIndexData(1));
    THistoryDriver D = Driver();
    D.Undo();
    EXPECT_EQ(doctest::PageNumbers(*Drawing), (QStringList{"1", "9", "2"}));
    D.Redo();
    EXPECT_EQ(doctest::PageNumbers(*Drawing), (QStringList{"1", "2"}));
    D.Undo();
    EXPECT_EQ(doctest::PageNumbers(*Drawing), (QStringList{"1", "9", "2"}));
    // The leak check sees page 9 freed with the drawing; a redo-owned page with its item.
    D.Redo();
    History.ClearList();
}

TEST_F(UndoItemsTest, TextAndPictureScaleComeBackExactly)
{
    auto* T = new TGdrText("abc", 333, 701, 0, to_LB, 0, {1000, 1000, 0});
    T->SetTextType(tt_FreeText);
    P1->InsertText(T);
    ASSERT_EQ(P1->Texts()->Count(), 1);
    auto* E = new TPlainExtObj({0, 0, 0});
    E->SetWidth(30001);
    E->SetHeight(17777);
    P1->InsertPicture(E);
    const std::string Start = Print();
    auto* TR = new TScaleData(T->Position(), T->Height(), P1, T->Width());
    auto* ER = new TScaleData(E->Position(), E->Width(), P1, E->Height());
    T->SetHeight(1403);
    T->SetWidth(665);
    E->SetWidth(45000);
    E->SetHeight(26666);
    TUndoList* L = Step("scale");
    L->AddUndoItem(uf_Scale, P1, T, TR);
    L->AddUndoItem(uf_Scale, P1, E, ER);
    const std::string Scaled = Print();
    THistoryDriver D = Driver();
    for (int K = 0; K < 3; ++K) {
        D.Undo();
        EXPECT_EQ(Print(), Start);
        D.Redo();
        EXPECT_EQ(Print(), Scaled);
    }
}

TEST_F(UndoItemsTest, WrongRecordRaisesBeforeAnyChangeAndFreeingNeverRaises)
{
    TGdrSymbol* S = AddTwoPin(*P1, {0, 0, 0});
    TGdrLine* W = AddWire(*P1, {{0, 0, 0}, {1000, 0, 0}});
    struct TRow {
        const char* Name;
        TUndoFunction Function;
        TObject* Object;
        TMainObject* Record;
    };
    for (const TRow& R : {TRow{"status on a move record", uf_SChange, S, new TDrawOrderData(0)},
                          TRow{"join place on a line", uf_JPlace, W, nullptr},
                          TRow{"rotate with a line copy", uf_SRotate, S, W->Copy()},
                          TRow{"change of a symbol from a line", uf_Change, S, W->Copy()}}) {
        SCOPED_TRACE(R.Name);
        auto Item = std::make_unique<TUndoItem>(R.Function, P1, R.Object, R.Record);
        const std::string Before = Print();
        TUndoList Collector;
        TUndoRun Run{nullptr, P1, Drawing.get(), &Collector};
        EXPECT_THROW(Item->DoUndo(Run), EUndoError);
        EXPECT_EQ(Print(), Before);
        EXPECT_EQ(Collector.Count(), 0);
        // Nothing the item owns is the page's: it must not free the line or the symbol.
        if (R.Function == uf_JPlace)
            Item->SetUndoObject(nullptr);
    }
}

TEST_F(UndoItemsTest, ListFromRedoUndoesNothing)
{
    AddWire(*P1, {{0, 0, 0}, {1000, 0, 0}});
    auto Item = std::make_unique<TUndoItem>(uf_ListFromRedo, nullptr, new TUndoList(0), nullptr);
    TUndoList Collector;
    TUndoRun Run{nullptr, P1, Drawing.get(), &Collector};
    const std::string Before = Print();
    Item->DoUndo(Run);
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(Collector.Count(), 0);
}

TEST_F(UndoItemsTest, DesignationsOfPagesAndReferenceFramesComeBackAndGoAgain)
{
    TReferenceIDs* Ids = Drawing->ReferenceIDs();
    TReferenceID* Plant = Ids->AddID(asFunction, QStringLiteral("=A1"), QStringLiteral("Plant"));
    TReferenceID* Room = Ids->AddID(asLocation, QStringLiteral("+R1"), QString());
    TRefFrame* Frame = NewRefFrameRectangle({18000, 1000, 1000, 20000}, 3);
    auto* Name =
        new TNameText(ot_RefFrame, QStringLiteral("=A1"), 0, 350, 0, to_LB, 0, {1000, 19000, 0});
    Name->InitReferenceID();
    Name->ReferenceID()->Aspects()->AddOrSetValue(asFunction, Plant);
    Frame->SetName(Name);
    auto* Descr = new TAspectDescrText(asFunction, ot_RefFrame, QStringLiteral("Pumps"), 0, 250, 0,
                                       to_LB, 0, {5000, 19000, 0});
    Frame->DescrTexts().AddOrSetValue(asFunction, Descr);
    P1->InsertLine(Frame);
    P1->InitReferenceID();
    P1->ReferenceID()->Aspects()->AddOrSetValue(asLocation, Room);
    auto Aspect = [](const TObjectRefID* R, TAspectKind A) -> TReferenceID* {
        return R ? R->GetRefIDRec().GetAspect(A) : nullptr;
    };

    // As a rename records them: the ids before, then the change.
    TUndoList* L = Step("rename");
    L->AddUndoItem(uf_ChangeRefID, P1, P1, P1->ReferenceID()->Copy());
    L->AddUndoItem(uf_ChangeRefID, P1, Frame, Name->ReferenceID()->Copy());
    P1->ReferenceID()->Assign(TRefIDRec::Empty());
    Name->SetReferenceID(nullptr);
    THistoryDriver D = Driver();
    D.Undo();
    EXPECT_EQ(Aspect(P1->ReferenceID(), asLocation), Room);
    EXPECT_EQ(Aspect(Name->ReferenceID(), asFunction), Plant);
    EXPECT_EQ(Aspect(Descr->ReferenceID(), asFunction), Plant)
        << "the description texts follow the frame's name";
    D.Redo();
    EXPECT_EQ(Aspect(P1->ReferenceID(), asLocation), nullptr);
    EXPECT_EQ(Name->ReferenceID(), nullptr);
    EXPECT_EQ(Descr->ReferenceID(), nullptr);
    D.Undo();
    EXPECT_EQ(Aspect(P1->ReferenceID(), asLocation), Room);
    EXPECT_EQ(Aspect(Descr->ReferenceID(), asFunction), Plant);
}

TEST_F(UndoItemsTest, APinsReferenceGoesAndComesBackWithItsChange)
{
    TGdrSymbol* S = AddTwoPin(*P1, {10000, 10000, 0});
    TConnection* C = S->Connections()->GetItem(0);
    Step("reference")->AddUndoItem(uf_Change, P1, C, C->Copy());
    C->SetReference(new TReference(C));
    THistoryDriver D = Driver();
    D.Undo();
    EXPECT_EQ(C->Reference(), nullptr) << "a reference the stored pin lacks is freed";
    D.Redo();
    ASSERT_NE(C->Reference(), nullptr) << "one only the stored pin has is copied on";
    EXPECT_EQ(C->Reference()->Owner(), C);
    D.Undo();
    EXPECT_EQ(C->Reference(), nullptr);
}

TEST_F(UndoItemsTest, APointPutBackTakesAlongOnlyTheMembersThatLayWithIt)
{
    // A and B were pulled onto Z together; C, where B lay, stayed (as a replaced line's point
    // that comes back into the group does). Putting B back drags A (still at Z) along, and A,
    // put back after it, must not take C away from B.
    TGdrLine* L1 = AddWire(*P1, {{-10000, 0, 0}, {0, 0, 0}});
    TGdrLine* L2 = AddWire(*P1, {{0, 10000, 0}, {5000, 5000, 0}});
    TGdrLine* L3 = AddWire(*P1, {{5000, 5000, 0}, {5000, 20000, 0}});
    TJoinPoint* A = L1->LastPoint();
    TJoinPoint* B = L2->LastPoint();
    TJoinPoint* C = L3->FirstPoint();
    JoinAll(*P1, {A, B, C});
    const std::string Start = Print();
    TUndoList* L = Step("pull");
    for (auto [P, Line] : {std::pair{A, L1}, std::pair{B, L2}}) {
        L->AddUndoItem(uf_Move, P1, P,
                       new TMoveData(P->Position(), 0, Line->Lay(), d_XY, 0, P1, Line));
        P->SetPosition({20000, 0, 0});
    }
    THistoryDriver D = Driver();
    D.Undo();
    EXPECT_EQ(Print(), Start);
}

TEST_F(UndoItemsTest, WithContactFiguresOnAPinsNameChangeEntersItsSymbolsReferencesAgain)
{
    // Coil and contact of K1: a contact's pin names show in its coil's contact figure.
    Named(*P1, {0, 0, 0}, st_Relay, rt_MasterRef);
    TConnection* Pin = Named(*P1, {20000, 0, 0}, st_Open, rt_SingleRef)->Connections()->GetItem(0);
    int Updates = 0;
    Drawing->OnUpdateContactRef = [&](const TRefGroupList&) { ++Updates; };
    for (const bool On : {false, true})
        for (const bool ThroughTheText : {false, true}) {
            SCOPED_TRACE(std::string(On ? "on" : "off") + (ThroughTheText ? ", text" : ", pin"));
            Drawing->ContactRef()->SetContactRefOn(On);
            TGdrText* Name = Pin->PinTexts()->PinNameText();
            if (ThroughTheText)
                Step("pin name")->AddUndoItem(uf_Change, P1, Name, Name->Copy());
            else
                Step("pin name")->AddUndoItem(uf_Change, P1, Pin, Pin->Copy());
            Name->SetTheText(Name->TheText() + "3");
            Updates = 0;
            Driver().Undo();
            EXPECT_EQ(Updates > 0, On);
            Updates = 0;
            Driver().Redo();
            EXPECT_EQ(Updates > 0, On);
        }
}

TEST_F(UndoItemsTest, AContactRenamedBackShowsItsCoilAgain)
{
    Named(*P2, {0, 0, 0}, st_Relay, rt_MasterRef);
    TGdrSymbol* Contact = Named(*P1, {20000, 0, 0}, st_Open, rt_SingleRef);
    ASSERT_TRUE(Drawing->UpdateReference(nullptr, true, Drawing.get(), 0, nullptr));
    const String Coil = Contact->Reference()->RefText();
    ASSERT_FALSE(Coil.isEmpty());
    // Renamed as its data dialog renames it: references out, the name, references in.
    Step("rename")->AddUndoItem(uf_Change, P1, Contact, Contact->Copy());
    Drawing->UpdateReference(nullptr, false, Contact, 0, P1);
    Contact->SymbolTexts()->SetName("K5");
    Drawing->UpdateReference(nullptr, true, Contact, 0, P1);
    ASSERT_EQ(Contact->Reference()->RefText(), String()) << "K5 has no coil";
    // The history gathers the references to enter again; a step list undone alone enters each
    // at once.
    Driver().Undo();
    EXPECT_EQ(Contact->Reference()->RefText(), Coil);
    Driver().Redo();
    EXPECT_EQ(Contact->Reference()->RefText(), String());
    TUndoList Collector;
    TUndoRun Run{nullptr, P1, Drawing.get(), &Collector};
    History.Last()->DoUndo(Run);
    EXPECT_EQ(Contact->Reference()->RefText(), Coil);
}

TEST_F(UndoItemsTest, TheParkedLinesMarkerJoinsOnlyTheEndsItsStepPutBack)
{
    TGdrLine* Through = AddWire(*P1, {{0, 0, 0}, {20000, 0, 0}});
    // An earlier step left this end lying on the wire, unjoined.
    TGdrLine* Earlier = AddWire(*P1, {{5000, 5000, 0}, {5000, 0, 0}});
    // The step undone took this wire away; its undo puts it back, then joins what it parked.
    TGdrLine* Removed = symtest::ElectricalWire({{15000, 5000, 0}, {15000, 0, 0}});
    TUndoList* L = Step("remove");
    L->AddUndoItem(Uf_JoinParkedLines, P1, nullptr, nullptr);
    L->AddUndoItem(uf_Place, P1, Removed, nullptr);
    Driver().Undo();
    ASSERT_GE(P1->Lines()->IndexOf(Removed), 0);
    ASSERT_NE(Removed->LastPoint()->JointTo(), nullptr);
    EXPECT_EQ(Removed->LastPoint()->JointTo()->Count(), 3) << "the wire was split there";
    EXPECT_EQ(Earlier->LastPoint()->JointTo(), nullptr);
    EXPECT_EQ(P1->Lines()->Count(), 4);
    EXPECT_EQ(Through->FirstPoint()->Position(), (T3DLongPoint{0, 0, 0}));
    // The redo takes the wire away again and puts no line back: nothing is joined.
    Driver().Redo();
    EXPECT_LT(P1->Lines()->IndexOf(Removed), 0);
    EXPECT_EQ(Earlier->LastPoint()->JointTo(), nullptr);
}

TEST_F(UndoItemsTest, FreeingTheHistoryReadsNoLineANewerStepFreedFirst)
{
    // A wire's click steps name its points and the wire; a later step replaced the wire by a
    // copy and owns the wire taken off. Freeing goes newest first, so the click steps must
    // know without looking that the wire is not theirs.
    TGdrLine* Drawn = symtest::ElectricalWire({{0, 0, 0}, {10000, 0, 0}, {10000, 5000, 0}});
    Step("point")->AddUndoItem(uf_Remove, P1, Drawn->Point(1), Drawn);
    Step("point")->AddUndoItem(uf_Remove, P1, Drawn->LastPoint(), Drawn);
    Step("replaced")->AddUndoItem(uf_Place, P1, Drawn, new TDrawOrderData(0));
    History.ClearList();
    EXPECT_EQ(History.Count(), 0);
}
