// Random edits of the selection on a generated page, each one step; every undo and redo must give
// back the exact state its position in the history stands for.

#include "SelectionTestPages.h"

#include "links/SymbolLink.h"
#include "model/Arcs.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "selection/AreaLists.h"
#include "symbols/Connections.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <random>

using namespace seltest;
using namespace undotest;

namespace {

// One random run: a generated drawing, its undo history and a selection state. Every choice is
// drawn from one generator, so a seed can be replayed. Edit tries one change through FSel and
// tells whether it became a step, Undo and Redo go through the driver, and Print gives the
// fingerprint that RunSeed compares.
class TSelectionRun {
public:
    // Members are initialised in the order of their declaration: FDrawing has to stand before FSel
    // and FDriver, and FHistory before FDriver, because these take pointers or references to them.
    explicit TSelectionRun(unsigned ASeed)
        : FRandom(ASeed), FDrawing(doctest::NewDrawing()), FSel(nullptr, FDrawing.get())
    {
        doctest::AddPages(*FDrawing, {"1", "2"});
        FPage = FDrawing->Pages()->Page(0);
        FPage->SetJoins(FPage->Joins() ? FPage->Joins() : new TJoins);
        Generate();
    }
    // The body runs before the members are destroyed, so the steps are freed while drawing and
    // selection still exist.
    ~TSelectionRun() { FHistory.ClearList(); }

    std::string Print() const { return DrawingFingerprint(*FDrawing); }
    // Gives 0 to N - 1. N must be at least 1, so callers check for an empty list first.
    int Pick(int N) { return std::uniform_int_distribution<int>(0, N - 1)(FRandom); }
    bool Edit();
    void Undo() { FDriver.Undo(); }
    void Redo() { FDriver.Redo(); }
    TMainUndoList& History() { return FHistory; }
    // Kind of the last edit tried, -1 before the first. It is also set when the edit is left out
    // or finds nothing, so failure messages can name it.
    int LastKind = -1;

private:
    void Generate();
    // X runs from 5000 to 77500 and Y from 5000 to 52500 in steps of 2500. The braces fix that X
    // is drawn before Y.
    T3DLongPoint GridPoint() { return {2500 * (2 + Pick(30)), 2500 * (2 + Pick(20)), 0}; }
    // Null for a missing or an empty list, which also keeps Pick from being called with 0.
    template <class L> auto* Any(L* AList)
    {
        return AList && AList->Count() ? AList->Items(Pick(AList->Count())) : nullptr;
    }
    TGdrSymbol* AnySymbol()
    {
        TSymbols* S = FPage->Symbols();
        return S && S->Count() ? S->Symbol(Pick(S->Count())) : nullptr;
    }
    // A fresh selection on the page, as a handler leaves it before it calls an operation.
    void Reset()
    {
        FSel.Clear(false);
        FSel.SetPage(true, FPage);
    }
    // The corners come in any order and may enclose nothing, so the operations also meet areas
    // with empty or missing lists.
    void SelectArea()
    {
        Reset();
        const T3DLongPoint A = GridPoint(), B = GridPoint();
        FSel.SetCurArea(A, B, -1);
        FSel.AreaFind(FPage, false);
        FSel.MultiSelect = true;
    }
    // Has to be called before the operation that records the step; the title shows up in the
    // failure messages of RunSeed.
    void Titled(const char* ATitle) { FHistory.SetNextTitle(0, 0, {}, ATitle); }

    std::mt19937 FRandom;
    std::unique_ptr<TDrawing> FDrawing;
    TDocPage* FPage = nullptr;
    TMainUndoList FHistory{0};
    TSelectStatus FSel;
    THistoryDriver FDriver{FHistory, nullptr, FDrawing.get()};
};

// Lays out joined wires, symbols with a wire on one pin, two symbols joined directly, free texts
// and an arc, so that edits meet both joined and loose objects. Nothing here is recorded, so this
// layout is the state with no steps done.
void TSelectionRun::Generate()
{
    FDriver.Page = FPage;
    for (int Row = 0; Row < 3; ++Row) {
        const Integer Y = 15000 + 15000 * Row;
        TGdrLine* Prev = nullptr;
        for (int K = 0; K < 3; ++K) {
            // Wires of a row meet end to end: 5000 to 15000, 15000 to 25000, 25000 to 35000. Each
            // start is joined to the end before it.
            TGdrLine* W = AddWire(*FPage, {{10000 * K + 5000, Y, 0}, {10000 * K + 15000, Y, 0}});
            if (Prev)
                JoinAll(*FPage, {Prev->LastPoint(), W->FirstPoint()});
            Prev = W;
        }
    }
    for (int K = 0; K < 4; ++K) {
        TGdrSymbol* S = AddTwoPin(*FPage, {50000 + 10000 * K, 15000 + 15000 * Pick(3), 0});
        // The wire leaves the second pin at X + 2000 and ends at X + 6000, short of the next
        // symbol's first pin at X + 8000.
        TGdrLine* L = AddWire(*FPage, {S->Connections()->GetItem(1)->Position(),
                                       {S->Position().X + 6000, S->Position().Y, 0}});
        JoinAll(*FPage, {S->Connections()->GetItem(1), L->FirstPoint()});
    }
    // Two symbols pin to pin.
    TGdrSymbol* A = AddTwoPin(*FPage, {20000, 60000, 0});
    // 4000 apart, so the second pin of A and the first pin of B both lie at X 22000.
    TGdrSymbol* B = AddTwoPin(*FPage, {24000, 60000, 0});
    JoinAll(*FPage, {A->Connections()->GetItem(1), B->Connections()->GetItem(0)});
    for (int K = 0; K < 4; ++K) {
        auto* T = new TGdrText(QStringLiteral("T%1").arg(K), 0, 2500, 0, to_LB, 0, GridPoint());
        T->SetTextType(tt_FreeText);
        FPage->InsertText(T);
    }
    FPage->InsertArc(new TArc(GridPoint(), 2000, 3000, 600, 0, 25));
}

// MRL_SELECTION_UNDO_SKIP lists edit kinds to leave out ("0,3"), to find which kind a failing
// seed needs.
bool Excluded(int AKind)
{
    // Entries are compared as written, so the list takes no blanks. An unset variable matches no
    // kind.
    const QStringList Skip = qEnvironmentVariable("MRL_SELECTION_UNDO_SKIP").split(',');
    return Skip.contains(QString::number(AKind));
}

// Sets up the selection that the chosen operation expects, runs it and lets it record into
// FHistory. True means the history grew. False means there was nothing to work on, the kind is
// left out, or the operation recorded nothing; RunSeed relies on the drawing being unchanged then.
bool TSelectionRun::Edit()
{
    const TSnap NoSnap{};
    // Count covers the steps done, not the undone ones, so a new step raises it by one even right
    // after some undos.
    const int Before = FHistory.Count();
    LastKind = Pick(14);
    if (Excluded(LastKind))
        return false;
    switch (LastKind) {
    case 0: { // a symbol moved, leaving or keeping what it touches
        Reset();
        FSel.CurSymbol = AnySymbol();
        if (!FSel.CurSymbol)
            return false;
        Titled("move symbol");
        // The language leaves open in which order the picks within one argument list are made, so
        // a seed may stand for a different run under another compiler.
        FSel.MoveSymbol(nullptr, nullptr, nullptr, GridPoint(), -1, NoSnap, Pick(2) == 0, false,
                        false, false, Pick(2) == 0, nullptr, nullptr, nullptr, &FHistory, false);
        break;
    }
    case 1:   // mirrored
    case 2: { // or turned by its joins
        Reset();
        FSel.CurSymbol = AnySymbol();
        if (!FSel.CurSymbol)
            return false;
        Titled("mirror or turn");
        if (LastKind == 1)
            FSel.MirrorSymbol(nullptr, Pick(2) == 0, &FHistory);
        else
            FSel.RotateSymbol(nullptr, 900, true, &FHistory);
        break;
    }
    case 3: { // the whole area moved, now and then cutting its border's wires
        SelectArea();
        FSel.CurArea->SetClipArea(Pick(3) == 0);
        // A copy of the box, so the target is worked out from the area as it was selected.
        const TLongBox B = FSel.CurArea->Area();
        Titled("area move");
        // The target is the low corner shifted by -5000 to 5000 each way. A shift of nothing is
        // among the draws.
        FSel.AreaMove(nullptr, {B.Xlo + 2500 * (Pick(5) - 2), B.Ylo + 2500 * (Pick(5) - 2), 0}, 0,
                      NoSnap, false, false, false, &FHistory);
        break;
    }
    case 4: { // aligned
        SelectArea();
        Titled("align");
        FSel.AreaALign(nullptr, GridPoint(), Pick(2) ? so_Symbols : so_Texts, false, &FHistory);
        break;
    }
    case 5: { // spaced
        SelectArea();
        Titled("space");
        FSel.AreaSpace(nullptr, GridPoint(), {5000, 2500, 0}, false,
                       Pick(2) ? so_Symbols : so_Texts, NoSnap, Pick(2) == 0, false, false,
                       &FHistory, TRect{});
        break;
    }
    case 6: { // scaled
        SelectArea();
        Titled("scale");
        FSel.AreaScale(nullptr, Pick(2) ? 2.0 : 0.5, Pick(2) == 0, &FHistory);
        break;
    }
    case 7: { // shown or hidden
        SelectArea();
        Titled("visibility");
        FSel.SetAreaVisible(nullptr, Pick(2) == 0, &FHistory);
        break;
    }
    case 8: { // a text changed, or several counted
        Reset();
        String Text = QStringLiteral("N%1").arg(Pick(9));
        if (Pick(2)) {
            SelectArea();
            if (!FSel.CurArea->Texts())
                return false;
        } else if (!(FSel.CurText = Any(FPage->Texts())))
            return false;
        Titled("text");
        // ChangeText writes the counted value back into Text, so it needs a variable here.
        FSel.ChangeText(nullptr, Text, Pick(2) ? gs_CountUp : gs_Same, ns10, 1, &FHistory);
        break;
    }
    case 9: { // negated
        SelectArea();
        if (!FSel.CurArea->Texts())
            return false;
        Titled("negate");
        FSel.NegateUnderLinetext(nullptr, QChar(171), &FHistory);
        break;
    }
    case 10: { // two texts swapped
        // Both are drawn independently, so a text may also be swapped with itself.
        TGdrText* A = Any(FPage->Texts());
        TGdrText* B = Any(FPage->Texts());
        Reset();
        Titled("swap");
        FSel.TextSwop(nullptr, A, B, &FHistory);
        break;
    }
    case 11: { // a symbol's scale set
        Reset();
        FSel.CurSymbol = AnySymbol();
        if (!FSel.CurSymbol)
            return false;
        TSymbolLink Link(FDrawing.get());
        Link.SetScale(Pick(2) ? 2.0 : 1.0);
        Titled("set data");
        FSel.SetSymbolData(nullptr, Link, 1.0, &FHistory);
        break;
    }
    case 12: { // a text or an arc turned
        // Text and arc are both made current; the coin below decides which one is turned, and the
        // text's angle may be 0.
        Reset();
        FSel.CurText = Any(FPage->Texts());
        FSel.CurArc = FPage->Arcs() && FPage->Arcs()->Count() ? FPage->Arcs()->Arc(0) : nullptr;
        Titled("rotate");
        if (Pick(2))
            FSel.RotateText(nullptr, 900 * Pick(4), &FHistory);
        else
            FSel.RotateArc(nullptr, 900, &FHistory);
        break;
    }
    default: { // a line or a text moved to another place
        Reset();
        FSel.CurLine =
            FPage->Lines()->Count() ? FPage->Lines()->Line(Pick(FPage->Lines()->Count())) : nullptr;
        FSel.CurText = Any(FPage->Texts());
        Titled("move line or text");
        if (Pick(2) && FSel.CurLine)
            FSel.MoveLine(nullptr, GridPoint(), -1, NoSnap, false, &FHistory);
        else
            FSel.MoveText(nullptr, GridPoint(), -1, NoSnap, false, false, &FHistory);
        break;
    }
    }
    // Drops the pointers to selected objects before the caller goes on to undo or redo.
    Reset();
    return FHistory.Count() > Before;
}

void RunSeed(unsigned Seed)
{
    TSelectionRun Run(Seed);
    std::vector<std::string> States{Run.Print()};
    size_t Pos = 0;
    // K counts only edits that made a step; Tries also counts undos, redos and edits without
    // effect, and so bounds the loop.
    for (int K = 0, Tries = 0; K < 60 && Tries < 400; ++Tries) {
        // 0 to 59 is an edit, 60 to 84 an undo and 85 to 99 a redo.
        const int Kind = Run.Pick(100);
        if (Kind < 60) {
            const std::string Was = Run.Print();
            if (!Run.Edit()) {
                // No step: nothing may have changed either.
                ASSERT_EQ(Run.Print(), Was) << "edit of kind " << Run.LastKind;
                continue;
            }
            ++K;
            // An edit after undos discards what could be redone. With five states and two undos
            // Pos is 2: States[0] to States[2] stay and the new state becomes States[3].
            States.resize(Pos + 1);
            States.push_back(Run.Print());
            ++Pos;
            ASSERT_EQ(size_t(Run.History().Count()), Pos);
        } else if (Kind < 85) {
            if (Pos == 0)
                continue;
            Run.Undo();
            --Pos;
            ASSERT_EQ(Run.Print(), States[Pos])
                << "undo of " << Run.History().RedoList()->Count() << ", kind " << Run.LastKind;
        } else {
            if (Pos + 1 >= States.size())
                continue;
            Run.Redo();
            ++Pos;
            // Pos has already moved on, so the step just redone has the index Pos - 1.
            ASSERT_EQ(Run.Print(), States[Pos])
                << "redo: " << Run.History().StepTitle(int(Pos) - 1).toStdString();
        }
    }
    while (Pos > 0) {
        Run.Undo();
        --Pos;
        // The step just undone is the last on the redo list, so its title names the culprit.
        ASSERT_EQ(Run.Print(), States[Pos])
            << "undo all, at " << Pos << ": "
            << static_cast<TMainUndoItem*>(Run.History().RedoList()->Last())->FTitle.toStdString();
    }
    while (Pos + 1 < States.size()) {
        Run.Redo();
        ++Pos;
        ASSERT_EQ(Run.Print(), States[Pos]) << "redo all, at " << Pos << ": "
                                            << Run.History().StepTitle(int(Pos) - 1).toStdString();
    }
}

// Four ranges of 50 seeds, so they run side by side.
class SelectionUndoProperty : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override
    {
        modeltest::StrokeFont();
        // Questions are answered No; spacing off the page stops (Cancel).
        SetDialogAnswerer([](TDialogRequest& R) { R.Result = 2; });
    }
    // The answerer is global and would otherwise go on answering in later tests.
    void TearDown() override { SetDialogAnswerer({}); }
};

TEST_P(SelectionUndoProperty, RandomSelectionEditsUndoAndRedoExactly)
{
    // The parameter is the first seed of a block: 51 runs the seeds 51 to 100.
    for (unsigned Seed = GetParam(); Seed < GetParam() + 50; ++Seed) {
        SCOPED_TRACE("seed " + std::to_string(Seed));
        try {
            RunSeed(Seed);
        } catch (const std::exception& E) {
            FAIL() << "seed " << Seed << ": " << E.what();
        }
        // A failed ASSERT leaves only RunSeed, so the loop has to stop by itself.
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SelectionUndoProperty, ::testing::Values(1u, 51u, 101u, 151u),
                         [](const auto& AInfo) { return "From" + std::to_string(AInfo.param); });

} // namespace
