#include "UndoTestPages.h"

#include "document/DocPages.h"
#include "editing/MoveWithJoins.h"
#include "editing/ObjGrpCommands.h"
#include "model/GdrText.h"

#include <gtest/gtest.h>

#include <random>

using namespace undotest;

namespace {

// Random recorded edits on a generated drawing, checked against the fingerprints of every step.
class TEditRun {
public:
    explicit TEditRun(unsigned ASeed) : FRandom(ASeed), FDrawing(doctest::NewDrawing())
    {
        doctest::AddPages(*FDrawing, {"1", "2"});
        FPage = FDrawing->Pages()->Page(0);
        FSpare = doctest::NewPage("3");
        FDrawing->AddPage(FSpare);
        // Every fourth seed draws in mounting mode (wire ends inside wires get branches) with
        // part lines, aligned moves and part-line texts among its edits.
        FMounting = ASeed % 4 == 3;
        if (FMounting) {
            auto Branch = std::make_unique<TGdrSymbol>(
                symtest::MakeLibType(
                    "BR", st_Branch,
                    {{{-1000, 0, 0}, "1"}, {{0, -1000, 0}, "2"}, {{1000, 0, 0}, "3"}}, false),
                true, true);
            Branch->SetIOSymbolType(st_Branch);
            FDrawing->SetBranchSymbol(std::move(Branch));
            FDrawing->SetMountingMode(true);
        }
        Generate();
        FStates.push_back(Print());
    }
    ~TEditRun()
    {
        // Off the drawing the spare page belongs to the step that can put it back.
        FHistory.ClearList();
    }

    std::string Print() const { return DrawingFingerprint(*FDrawing); }
    int Pick(int N) { return std::uniform_int_distribution<int>(0, N - 1)(FRandom); }
    bool Chance(int Percent) { return Pick(100) < Percent; }

    // One random edit as one step; false when the page offered nothing for the chosen kind.
    bool Edit();
    int LastKind = -1;
    void Undo() { FHistory.Undo(nullptr, 1, FCur, FDrawingRef, FPos); }
    void Redo() { FHistory.Redo(nullptr, FCur, FDrawingRef, FPos); }
    TMainUndoList& History() { return FHistory; }
    std::vector<std::string> FStates;

private:
    void Generate();
    TGdrLine* AnyLine()
    {
        TLines* L = FPage->Lines();
        return L && L->Count() ? L->Line(Pick(L->Count())) : nullptr;
    }
    TGdrSymbol* AnySymbol()
    {
        TSymbols* S = FPage->Symbols();
        return S && S->Count() ? S->Symbol(Pick(S->Count())) : nullptr;
    }
    T3DLongPoint GridPoint() { return {2000 * Pick(20), 2000 * Pick(12), 0}; }
    void Titled(const char* ATitle) { FHistory.SetNextTitle(0, 0, FPos, ATitle); }

    std::mt19937 FRandom;
    std::unique_ptr<TDrawing> FDrawing;
    TDrawing* FDrawingRef = nullptr;
    TDocPage* FPage = nullptr;
    TDocPage* FSpare = nullptr;
    TDocPage* FCur = nullptr;
    T3DLongPoint FPos{};
    TMainUndoList FHistory{0};
    bool FMounting = false;
};

void TEditRun::Generate()
{
    FDrawingRef = FDrawing.get();
    FCur = FPage;
    // Rows of wires chained end to end, with branches down from the joints: T-joins and corners.
    for (int Row = 0; Row < 3; ++Row) {
        const Integer Y = 20000 + 20000 * Row;
        TGdrLine* Prev = nullptr;
        for (int K = 0; K < 3 + Pick(3); ++K) {
            const Integer X = 10000 * K;
            TGdrLine* W = AddWire(*FPage, {{X, Y, 0}, {X + 10000, Y, 0}});
            if (Prev) {
                TGdrLine* Down =
                    Chance(50) ? AddWire(*FPage, {{X, Y, 0}, {X, Y - 8000, 0}}) : nullptr;
                if (Down)
                    JoinAll(*FPage, {Prev->LastPoint(), W->FirstPoint(), Down->FirstPoint()});
                else
                    JoinAll(*FPage, {Prev->LastPoint(), W->FirstPoint()});
            }
            Prev = W;
        }
    }
    TSnap Snap;
    Snap.Snap = 100;
    for (int K = 0; K < 3; ++K) {
        auto* S = new TGdrSymbol(
            symtest::MakeLibType("S", st_Normal, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}}), true,
            true);
        T3DLongPoint At{5000 + 10000 * Pick(3), 20000 + 20000 * Pick(3), 0};
        TUndoList Scratch;
        Scratch.PlaceSymbol(nullptr, false, S, FDrawing.get(), FPage, At, 0, Snap, true, nullptr,
                            false);
        if (FPage->Symbols()->IndexOf(S) < 0)
            delete S;
        Scratch.ClearList();
    }
    for (int K = 0; K < 3; ++K) {
        auto* T =
            new TGdrText(QStringLiteral("T%1").arg(K), 200, 350 + 10 * K, 0, to_LB, 0, GridPoint());
        T->SetTextType(tt_FreeText);
        FPage->InsertText(T);
    }
    auto* A = new TArc(GridPoint(), 1500, 0, 1800, 0, 25);
    A->SetEllipsFactor(Chance(50) ? 400 : 0);
    FPage->InsertArc(A);
    FPage->ObjGrps()->AddObjGrp(2, "Two");
    // A branch whose pins lie off its wires' runs, which meet at its position; and the figure
    // that mounting mode puts where a pasted wire ends inside another.
    auto* B = new TGdrSymbol(
        symtest::MakeLibType(
            "BRANCH", st_Branch,
            {{{-1000, 0, 0}, "1"}, {{1000, 1000, 0}, "2"}, {{1000, -1000, 0}, "3"}}, false),
        true, true);
    B->SetPosition({50000, 70000, 0});
    FPage->InsertSymbol(B);
    JoinAll(*FPage, {B->Connections()->GetItem(0),
                     AddWire(*FPage, {{40000, 70000, 0}, {49000, 70000, 0}})->LastPoint()});
    JoinAll(*FPage, {B->Connections()->GetItem(1),
                     AddWire(*FPage, {{51000, 71000, 0}, {60000, 80000, 0}})->FirstPoint()});
    JoinAll(*FPage, {B->Connections()->GetItem(2),
                     AddWire(*FPage, {{51000, 69000, 0}, {51000, 60000, 0}})->FirstPoint()});
    // A bus bar under the lowest grid row, which pasted wire ends meet.
    auto* Bar = new TGdrSymbol(
        symtest::MakeLibType("BB", st_BusBar, {{{0, 0, 0}, "L1"}, {{16000, 0, 0}, "L1"}}, false),
        true, true);
    Bar->SetIOSymbolType(st_BusBar);
    Bar->SetPosition({20000, 2000, 0});
    FPage->InsertSymbol(Bar);
    if (!FDrawing->BranchSymbol())
        FDrawing->SetBranchSymbol(std::make_unique<TGdrSymbol>(
            symtest::MakeLibType("MOUNT", st_Branch,
                                 {{{-1000, 0, 0}, "1"}, {{0, -1000, 0}, "2"}, {{1000, 0, 0}, "3"}},
                                 false),
            true, true));
    if (!FMounting)
        return;
    // Every third wire is a part line, its texts beside its first segment.
    TDefTexts Defaults;
    for (int I = 0; I < FPage->Lines()->Count(); I += 3) {
        TGdrLine* L = FPage->Lines()->Line(I);
        if (!L->CanSetLineTexts(&Defaults, QStringLiteral("-W%1").arg(I), "Feed", "", "H07V-K", 1))
            continue;
        const T3DLongPoint P0 = L->Point(0)->Position(), P1 = L->Point(1)->Position();
        const T3DLongPoint Mid{(P0.X + P1.X) / 2, (P0.Y + P1.Y) / 2, 0};
        L->LineTexts()->NameText()->SetPosition({Mid.X, Mid.Y + 800, 0});
        L->LineTexts()->TypeText()->SetPosition({Mid.X, Mid.Y - 800, 0});
    }
}

bool TEditRun::Edit()
{
    TSnap Snap;
    Snap.Snap = 100;
    LastKind = Pick(FMounting ? 22 : 20);
    // The mounting-mode kinds are 18 and 19; the others go on from 20.
    if (!FMounting && LastKind >= 18)
        LastKind += 2;
    switch (LastKind) {
    case 0: { // a wire removed, healing the corner it leaves unless part of an area
        TGdrLine* L = AnyLine();
        if (!L)
            return false;
        Titled("remove line");
        FHistory.RemoveLine(nullptr, L, FDrawing.get(), FPage, nullptr, Chance(30));
        return true;
    }
    case 1: { // a symbol removed, closing straight wires
        TGdrSymbol* S = AnySymbol();
        if (!S)
            return false;
        Titled("remove symbol");
        FHistory.RemoveSymbol(nullptr, S, FPage->Lines(), FPage, nullptr, nullptr, Chance(70),
                              false);
        return true;
    }
    case 2: { // a symbol dropped onto a wire
        auto* S = new TGdrSymbol(
            symtest::MakeLibType("S", st_Normal, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}}), true,
            true);
        T3DLongPoint At = GridPoint();
        At.X += 1000;
        Titled("place symbol");
        const int Before = FHistory.Count();
        FHistory.PlaceSymbol(nullptr, false, S, FDrawing.get(), FPage, At, 0, Snap, true, nullptr,
                             false);
        if (FHistory.Count() == Before) {
            delete S;
            return false;
        }
        return true;
    }
    case 3: { // the whole page moved
        Titled("move area");
        FHistory.AddUndoArea(uf_Move, FPage, FPage, FPage, true, true, false, nullptr);
        const T3DLongPoint Offset{1000 * (Pick(5) - 2), 1000 * (Pick(5) - 2), 0};
        FPage->OffsetMove(Offset);
        FPage->SetOrigo({FPage->GetOrigo().X + Offset.X, FPage->GetOrigo().Y + Offset.Y, 0});
        return true;
    }
    case 4: { // every visible object hidden, or every hidden one shown
        const bool Visible = Chance(50);
        Titled("visibility");
        if (!FHistory.AddUndoArea(uf_Visible, FPage, FPage, FPage, false, Visible, false, nullptr))
            return false;
        for (int I = 0; I < FPage->Symbols()->Count(); ++I)
            FPage->Symbols()->Symbol(I)->SetVisible(Visible);
        for (int I = 0; FPage->Texts() && I < FPage->Texts()->Count(); ++I)
            FPage->Texts()->Items(I)->SetVisible(Visible);
        for (int I = 0; FPage->Arcs() && I < FPage->Arcs()->Count(); ++I)
            FPage->Arcs()->Arc(I)->SetVisible(Visible);
        return true;
    }
    case 5: { // the texts scaled
        if (!FPage->Texts() || FPage->Texts()->Count() == 0)
            return false;
        // The page is the area: everything recorded, only the texts change.
        Titled("scale");
        FHistory.AddUndoArea(uf_Scale, FPage, FPage, FPage, false, true, false, nullptr);
        for (int I = 0; I < FPage->Texts()->Count(); ++I) {
            TGdrText* T = FPage->Texts()->Items(I);
            const bool Grow = T->Height() < 1500;
            T->SetHeight(Grow ? T->Height() * 3 / 2 + 1 : T->Height() * 2 / 3);
            T->SetWidth(Grow ? T->Width() * 3 / 2 + 1 : T->Width() * 2 / 3);
        }
        return true;
    }
    case 6: { // a value of the page's application data
        const String Key = QStringLiteral("K%1").arg(Pick(3));
        TApplicationData* D = FPage->ApplicationData();
        Titled("data");
        FHistory.AddUndoItem(uf_Change, FPage, FPage,
                             new TApplDataChange("Sec", Key, D->ReadString("Sec", Key, ""),
                                                 D->KeyExists("Sec", Key),
                                                 D->SectionExists("Sec")));
        D->WriteString("Sec", Key, QString::number(Pick(1000)));
        return true;
    }
    case 7: { // arrows of some points of a line
        TGdrLine* L = AnyLine();
        if (!L)
            return false;
        Titled("arrows");
        FHistory.AddUndoItem(uf_WithArrow, FPage, L, new TPointFlagsData(L));
        for (int K = 0; K < L->Count(); ++K)
            if (Chance(50))
                L->Point(K)->SetWithArrow(!L->Point(K)->WithArrow());
        return true;
    }
    case 8: { // a symbol's status word
        TGdrSymbol* S = AnySymbol();
        if (!S)
            return false;
        Titled("status");
        FHistory.AddUndoItem(uf_SChange, FPage, S, new TStatusData(S->LStatus));
        S->SetStatus(S->Status() ^ 0x10000);
        return true;
    }
    case 9: { // object groups and a turned text, as commands of one session
        TCommandManager M(nullptr, &FHistory);
        TGdrLine* L = AnyLine();
        RunInSession(M, 4709, 4741, "groups", [&] {
            if (L)
                TChangeObjGrpIDCommand::Execute(M, L, Pick(4));
            if (Chance(50) || FPage->ObjGrps()->Count() == 0)
                TCreateObjGrpCommand::Execute(M, FPage->ObjGrps(),
                                              QStringLiteral("G%1").arg(Pick(1000)));
            else
                TDeleteObjGrpIDCommand::Execute(
                    M, FPage->ObjGrps(),
                    FPage->ObjGrps()->GetItem(Pick(FPage->ObjGrps()->Count())));
            if (FPage->Texts() && FPage->Texts()->Count())
                TRotateTextCommand::Execute(M, FPage->Texts()->Items(0), 450 * (1 + Pick(7)));
        });
        return true;
    }
    case 10: { // the spare page taken out, or a new page added
        // Off the drawing the spare page belongs to a step, which a new edit may free: it is
        // only ever taken out while it is on the drawing.
        const int Index = FDrawing->Pages()->IndexOf(FSpare);
        Titled("page");
        if (Index >= 0 && Chance(50)) {
            FDrawing->RemovePage(FSpare, false);
            FHistory.AddUndoItem(uf_Place, nullptr, FSpare, new TPageIndexData(Index));
        } else {
            TDocPage* P = doctest::NewPage(QStringLiteral("N%1").arg(Pick(1000)));
            FDrawing->InsertPageAt(P, Pick(FDrawing->Pages()->Count() + 1), true, true);
            FHistory.AddUndoItem(uf_Remove, P, P, nullptr);
        }
        return true;
    }
    case 11: { // a line end pulled out of its joins
        TGdrLine* L = AnyLine();
        if (!L || L->Count() < 2)
            return false;
        TJoinPoint* P = Chance(50) ? L->FirstPoint() : L->LastPoint();
        TUndoList* Step = nullptr;
        T3DLongPoint To = P->Position();
        To.Y += 1000 * (1 + Pick(3));
        MoveLinePointWithJoins(nullptr, To, L, P, FPage, false, true, true, Step);
        if (!Step)
            return false;
        Titled("pull");
        FHistory.AddUndoItem(uf_List, FPage, Step, nullptr);
        return true;
    }
    case 13:
    case 14: { // a wire drawn from a point of the page, joining or splitting what it hits
        T3DLongPoint From = GridPoint();
        From.X += 1000 * Pick(2);
        T3DLongPoint To{From.X + 2000 * (Pick(5) - 2), From.Y + 2000 * (1 + Pick(3)), 0};
        THitLines Hit;
        auto Find = [&](T3DLongPoint P, bool& AFound, bool& APointHit, bool& AStartOfSeg,
                        TGdrLine*& ALine, TJoinPoint*& APoint) {
            TSnap Search;
            Search.Snap = 100;
            Integer Lay = 0;
            ALine =
                FPage->Lines()->PosFindLineAndPoint(P, false, 0, Search, Search, 1, fm_Electrical,
                                                    APoint, AStartOfSeg, APointHit, Lay, 0);
            AFound = ALine != nullptr;
            return P;
        };
        From = Find(From, Hit.StartFound, Hit.StartPointHit, Hit.StartPointStartOfSeg,
                    Hit.StartLine, Hit.StartPoint);
        To = Find(To, Hit.EndFound, Hit.EndPointHit, Hit.EndPointStartOfSeg, Hit.EndLine,
                  Hit.EndPoint);
        if (From == To || (From.X != To.X && From.Y != To.Y && Chance(50)))
            return false;
        TGdrLine* L = symtest::ElectricalWire({From, To});
        Titled("draw line");
        FHistory.PlaceLine(nullptr, L, FDrawing.get(), FPage, Hit, Snap, true);
        return true;
    }
    case 12: { // a line end moved onto what lies at a point and joined to it
        TGdrLine* L = AnyLine();
        if (!L || L->Count() < 2)
            return false;
        TJoinPoint* MP = Chance(50) ? L->FirstPoint() : L->LastPoint();
        T3DLongPoint To = GridPoint();
        To.X += 1000 * Pick(2);
        TSnap Search;
        Search.Snap = 100;
        TJoinPoint* HitPoint = nullptr;
        bool StartOfSeg = false, PointHit = false;
        Integer Lay = 0;
        TGdrLine* Hit = FPage->Lines()->PosFindLineAndPoint(
            To, false, 0, Search, Search, 1, fm_Electrical, HitPoint, StartOfSeg, PointHit, Lay, 0);
        if (Hit == L)
            return false;
        Titled("join line point");
        const int Before = FHistory.Count();
        FHistory.JoinLinePoint(nullptr, L, MP, Hit, HitPoint, FDrawing.get(), FPage, To, StartOfSeg,
                               PointHit, false, Chance(70));
        return FHistory.Count() > Before;
    }
    case 15: { // a wire drawn between two pins
        TGdrSymbol* S1 = AnySymbol();
        TGdrSymbol* S2 = AnySymbol();
        // A wire's removal can take a bus bar's last connection along.
        if (!S1 || !S1->HasConnections() || !S2->HasConnections())
            return false;
        TConnection* P1 = S1->Connections()->GetItem(Pick(S1->Connections()->Count()));
        TConnection* P2 = S2->Connections()->GetItem(Pick(S2->Connections()->Count()));
        if (P1 == P2 || P1->Position() == P2->Position())
            return false;
        Titled("wire between pins");
        FHistory.LineBetweenPoints(nullptr, FDrawing.get(), FPage, P1, P2, S1, S2, nullptr);
        return true;
    }
    case 17: { // a wire or a symbol pasted and connected to what lies under it
        auto* Step = new TUndoList(0);
        TDrawingObjects Area;
        Area.SetLines(new TLines);
        Area.SetSymbols(new TSymbols);
        if (Chance(50)) {
            T3DLongPoint From = GridPoint();
            From.X += 1000 * Pick(2);
            const T3DLongPoint To{From.X + 2000 * (Pick(5) - 2), From.Y + 2000 * (1 + Pick(3)), 0};
            TGdrLine* L = symtest::ElectricalWire({From, To});
            FPage->InsertLine(L);
            Step->AddUndoItem(uf_Remove, FPage, L, nullptr);
            Area.Lines()->Add(L);
        } else {
            auto* S = new TGdrSymbol(
                symtest::MakeLibType("S", st_Normal, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}}),
                true, true);
            T3DLongPoint At = GridPoint();
            At.X += 1000 * Pick(3);
            if (Chance(50))
                At.Y = 20000; // on the first row of wires
            S->SetPosition(At);
            FPage->InsertSymbol(S);
            Step->AddUndoItem(uf_Remove, FPage, S, nullptr);
            Area.Symbols()->Add(S);
        }
        FDrawing->SetMountingMode(FMounting || Chance(40));
        Step->ConnectArea(nullptr, FDrawing.get(), FPage, &Area);
        FDrawing->SetMountingMode(FMounting);
        Area.Lines()->Clear();
        Area.Symbols()->Clear();
        Titled("paste");
        FHistory.AddUndoItem(uf_List, FPage, Step, nullptr);
        return true;
    }
    case 18: { // a line point moved with its joins, keeping its segments straight
        TGdrLine* L = AnyLine();
        if (!L || L->Count() < 2)
            return false;
        TJoinPoint* P = L->Point(Pick(L->Count()));
        T3DLongPoint To = P->Position();
        (Chance(50) ? To.X : To.Y) += 1000 * (Pick(5) - 2);
        if (To == P->Position())
            return false;
        TUndoList* Step = nullptr;
        MoveLinePointWithJoins(nullptr, To, L, P, FPage, true, Chance(50), true, Step);
        if (!Step)
            return false;
        Titled("aligned move");
        FHistory.AddUndoItem(uf_List, FPage, Step, nullptr);
        return true;
    }
    case 19: { // a part line's texts copied to the symbols at its ends, or cleared there
        TGdrLine* L = AnyLine();
        if (!L || !L->PartLine())
            return false;
        auto* Step = new TUndoList(0);
        if (Chance(50))
            TUndoList::CopyPartLineTextsToEndSymbols(L, FPage, Step);
        else
            TUndoList::ClearPartLineEndSymbolTexts(L, FPage, Step);
        if (Step->Count() == 0) {
            delete Step;
            return false;
        }
        Titled("part-line texts");
        FHistory.AddUndoItem(uf_List, FPage, Step, nullptr);
        return true;
    }
    case 20: { // a cable placed above a wire and given its first core on it
        TGdrLine* L = AnyLine();
        if (!L || L->Count() != 2 || L->Point(0)->Y != L->Point(1)->Y)
            return false;
        const Integer X = (L->Point(0)->X + L->Point(1)->X) / 2;
        auto* Cable =
            new TGdrSymbol(symtest::MakeLibType("CABLE", st_Cable, {{{0, 0, 0}, "1"}}), true, true);
        Cable->SetIOSymbolType(st_Cable);
        Cable->StripConnections();
        auto* Step = new TUndoList(0);
        T3DLongPoint At{X, L->Point(0)->Y + 6000, 0};
        Step->PlaceSymbol(nullptr, false, Cable, FDrawing.get(), FPage, At, 0, Snap, false, nullptr,
                          false);
        T3DLongPoint On{X, L->Point(0)->Y, 0};
        Step->PlaceCableCore(nullptr, Chance(50), false, Cable, FPage, On, Snap);
        Titled("cable core");
        FHistory.AddUndoItem(uf_List, FPage, Step, nullptr);
        return true;
    }
    case 21: { // some symbols removed as one set (a component's symbols), closing wires or not
        TSymbols* All = FPage->Symbols();
        if (!All || All->Count() < 2)
            return false;
        TBorrowedList<TSymbols> Set(new TSymbols);
        for (int I = 0; I < All->Count(); ++I)
            if (Chance(50))
                Set->Add(All->Symbol(I));
        if (Set->Count() == 0)
            return false;
        Titled("remove symbols");
        FHistory.RemoveSymbols(nullptr, Set.get(), Set->Symbol(0), FDrawing.get(), FPage,
                               Chance(70));
        return true;
    }
    default: { // an arc moved and turned
        if (!FPage->Arcs() || FPage->Arcs()->Count() == 0)
            return false;
        TArc* A = FPage->Arcs()->Arc(0);
        Titled("arc");
        FHistory.AddUndoArea(uf_Move, FPage, FPage, FPage, false, true, false, nullptr);
        A->Rotate(450, false);
        A->SetPosition(GridPoint());
        return true;
    }
    }
}

// Seeds from MRL_UNDO_FIRST_SEED (default 1), MRL_UNDO_SEEDS of them (default 200).
unsigned EnvNumber(const char* AName, unsigned ADefault)
{
    bool Ok = false;
    const unsigned V = qEnvironmentVariable(AName).toUInt(&Ok);
    return Ok ? V : ADefault;
}

} // namespace

static void RunSeed(unsigned Seed)
{
    TEditRun Run(Seed);
    // Steps of one line: the states a position in the history stands for.
    std::vector<std::string>& States = Run.FStates;
    size_t Pos = 0;
    const int Edits = 100 + Run.Pick(201);
    for (int K = 0; K < Edits;) {
        const int Kind = Run.Pick(100);
        if (Kind < 60) {
            if (!Run.Edit())
                continue;
            ++K;
            States.resize(Pos + 1);
            States.push_back(Run.Print());
            ++Pos;
            ASSERT_EQ(size_t(Run.History().Count()), Pos) << "edit " << K;
            ASSERT_EQ(Run.History().RedoCount(), 0);
        } else if (Kind < 85) {
            if (Pos == 0)
                continue;
            Run.Undo();
            --Pos;
            ASSERT_EQ(Run.Print(), States[Pos])
                << "undo after edit " << K << " of kind " << Run.LastKind << ", step "
                << Run.History().RedoList()->Count() << "\n"
                << static_cast<TUndoList*>(Run.History().RedoList()->Last()->UndoObject())
                       ->ToString()
                       .toStdString();
        } else {
            if (Pos + 1 >= States.size())
                continue;
            Run.Redo();
            ++Pos;
            ASSERT_EQ(Run.Print(), States[Pos])
                << "redo after edit " << K << ": "
                << Run.History().StepTitle(int(Pos) - 1).toStdString();
        }
    }
    // Undo all: the start; redo all: the end of the line.
    while (Pos > 0) {
        Run.Undo();
        --Pos;
        ASSERT_EQ(Run.Print(), States[Pos])
            << "undo all, at " << Pos << ": "
            << static_cast<TMainUndoItem*>(Run.History().RedoList()->Last())->FTitle.toStdString()
            << "\n"
            << Run.History().RedoList()->Last()->UndoObject()->ClassName().toStdString() << " "
            << static_cast<TUndoList*>(Run.History().RedoList()->Last()->UndoObject())
                   ->ToString()
                   .toStdString();
    }
    while (Pos + 1 < States.size()) {
        Run.Redo();
        ++Pos;
        ASSERT_EQ(Run.Print(), States[Pos]) << "redo all, at " << Pos << ": "
                                            << Run.History().StepTitle(int(Pos) - 1).toStdString();
    }
}

// Four ranges of 50 seeds, so the tests run side by side; MRL_UNDO_FIRST_SEED and
// MRL_UNDO_SEEDS (scripts/undo_seeds.sh) run any other range in the first one.
class UndoProperty : public ::testing::TestWithParam<unsigned> {};

TEST_P(UndoProperty, RandomEditsUndoAndRedoToEveryRecordedState)
{
    const bool Asked = qEnvironmentVariableIsSet("MRL_UNDO_SEEDS");
    if (Asked && GetParam() != 1)
        GTEST_SKIP() << "the asked range runs in the first test";
    const unsigned First = Asked ? EnvNumber("MRL_UNDO_FIRST_SEED", 1) : GetParam();
    const unsigned Count = Asked ? EnvNumber("MRL_UNDO_SEEDS", 50) : 50;
    for (unsigned Seed = First; Seed < First + Count; ++Seed) {
        SCOPED_TRACE("seed " + std::to_string(Seed));
        try {
            RunSeed(Seed);
        } catch (const std::exception& E) {
            FAIL() << "seed " << Seed << ": " << E.what();
        }
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, UndoProperty, ::testing::Values(1u, 51u, 101u, 151u),
                         [](const auto& AInfo) { return "From" + std::to_string(AInfo.param); });
