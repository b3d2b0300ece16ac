// The area command: selection by corners, the functions on a highlighted area, the scale
// questions and the placing of copies.

#include "HandlerTestWindow.h"

#include "commandcontrol/DocumentWindow.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/commands/RenamingChecks.h"
#include "foundation/Units.h"
#include "handlers/AreaHandler.h"
#include "handlers/HandlerFrame.h"
#include "handlers/HandlerServices.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "selection/SelectEditHelpers.h"
#include "symbols/ContactRef.h"
#include "symbols/DynBitPicture.h"
#include "symbols/Reference.h"
#include "symbols/SymbolList.h"

#include <limits>

namespace {

using namespace handlertest;

// A wire and a two-pin symbol in the box (10, 10) .. (60, 40) mm.
class AreaTest : public HandlerTest {
protected:
    AreaTest()
    {
        // Coordinates are in thousandths of a millimetre: 30000 is 30 mm.
        Symbol = undotest::AddTwoPin(Page(), {30000, 20000, 0});
        Wire = undotest::AddWire(Page(), {{10000, 30000, 0}, {60000, 30000, 0}});
        // The active layer, where the area looks.
        Symbol->SetLay(1);
        Wire->SetLay(1);
    }
    // The box reaches to 100 mm, so objects a test puts at 150 mm or beyond stay outside.
    void SelectAll() { Select({0, 0, 0}, {100000, 100000, 0}); }
    // The scale dialog answers from the queue; the arguments it was shown are kept.
    void AnswerScale(std::deque<TScaleDialogArgs> AAnswers)
    {
        // Replaces answers left from an earlier call, but ScaleShown and ScaleErrors keep growing
        // until a test clears them.
        ScaleAnswers = std::move(AAnswers);
        SetScaleDialog([this](TScaleDialogArgs& A) {
            // Copied before the answer is written in, so the entry shows what the tool offered and
            // not what was replied.
            ScaleShown.push_back(A);
            // With no answer left the dialog returns false, as if cancelled.
            if (ScaleAnswers.empty())
                return false;
            const TScaleDialogArgs Answer = ScaleAnswers.front();
            ScaleAnswers.pop_front();
            // The check's message is only recorded. The dialog still returns true with the refused
            // value, so a test also sees how the command itself deals with a bad factor.
            ScaleErrors << (A.Check ? A.Check(Answer.Value) : String());
            A.Value = Answer.Value;
            A.Checked = Answer.Checked;
            A.RefPressed = Answer.RefPressed;
            return true;
        });
        // Starts from the registered services, so that just the beep is replaced and other hooks a
        // test has set stay.
        TAreaToolServices S = AreaToolServices();
        S.Beep = [this] { ++Beeps; };
        SetAreaToolServices(S);
    }
    // The dialog and the beep are registered outside the fixture and capture it, so they must be
    // replaced before it goes. The substitute dialog cancels.
    ~AreaTest() override
    {
        SetScaleDialog([](TScaleDialogArgs&) { return false; });
        SetAreaToolServices({});
    }
    // ARef stands for pressing the reference button, which leads to picking two points instead of
    // taking AValue as the factor.
    static TScaleDialogArgs Reply(const String& AValue, bool AChecked = false, bool ARef = false)
    {
        TScaleDialogArgs A;
        A.Value = AValue;
        A.Checked = AChecked;
        A.RefPressed = ARef;
        return A;
    }

    TGdrSymbol* Symbol = nullptr;
    TGdrLine* Wire = nullptr;
    std::deque<TScaleDialogArgs> ScaleAnswers;
    std::vector<TScaleDialogArgs> ScaleShown;
    QStringList ScaleErrors;
    int Beeps = 0;
};

TEST_F(AreaTest, TwoCornersSelectWhatLiesInsideAndEveryRunEndsWithTheAreaHint)
{
    struct TCase {
        const char* Name;
        T3DLongPoint Low, High;
        bool Found;
    };
    const TCase Cases[] = {{"around both objects", {0, 0, 0}, {100000, 100000, 0}, true},
                           {"empty corner", {200000, 200000, 0}, {250000, 250000, 0}, false}};
    for (const TCase& C : Cases) {
        // Both the selection and the command state are cleared, so that the second case's first
        // click is again a first corner.
        W->ClearSelectStatus(true);
        W->ClearCommandStatus(dm_NoAct);
        Area(cf_Point, C.Low);
        EXPECT_EQ(W->AreaMode(), am_RightHigh) << C.Name;
        EXPECT_EQ(W->Hint(), GetLanguageText(11)) << C.Name;
        Area(cf_Point, C.High);
        EXPECT_EQ(Sel().AreaHighLighted(), C.Found) << C.Name;
        // A hit leaves the corner mode. An empty box goes back to waiting for the first corner, so
        // the user can try again at once.
        EXPECT_EQ(W->AreaMode(), C.Found ? am_Normal : am_LeftLow) << C.Name;
        EXPECT_EQ(W->Hint(), GetLanguageText(2932)) << C.Name;
        if (C.Found) {
            EXPECT_EQ(Host.LastEditStatus, Cardinal(0x807 | 0x20000)) << C.Name;
            EXPECT_EQ(Sel().CurArea->Symbols()->Count(), 1) << C.Name;
        }
    }
}

TEST_F(AreaTest, APictureSelectedTakesEveryFunctionIncludingThePoint)
{
    auto* Picture = new TDynBitPicture({150000, 150000, 0}, String(), String(), false, false);
    Page().InsertPicture(Picture);
    Sel().CurPicture = Picture;
    // The picture handler searches at the point instead of starting a corner.
    Area(cf_Point, {150000, 150000, 0});
    // am_RightHigh is what a first corner click would have left behind.
    EXPECT_NE(W->AreaMode(), am_RightHigh);
    ASSERT_EQ(Sel().CurPicture, Picture);
    Area(cf_Delete, {150000, 150000, 0});
    EXPECT_FALSE(Page().PictureFound(Picture));
    EXPECT_EQ(Page().Symbols()->Count(), 1) << "the area's objects stay";
    WindowUndo(*W, 1);
    EXPECT_TRUE(Page().PictureFound(Picture)) << "undo puts the picture back";
}

TEST_F(AreaTest, TheFrameSnapsEveryFunctionButDraw)
{
    // MouseSnap hands out a const reference. The cast lets the test write the window's own snap
    // state, which the frame reads.
    auto& Snap = const_cast<TSnap&>(W->MouseSnap());
    Snap.OSnapSearch = true;
    Snap.ObjectPos = {12000, 34000, 0};
    for (TCommFunc F : {cf_Draw, cf_Point, cf_Move}) {
        T3DLongPoint Seen{};
        // Runs the frame alone with a callback that records the point it is given, so the snapping
        // is tested apart from any tool.
        RunHandlerFrame(*W, T3DLongPoint{1000, 2000, 0}, F, mbLeft, nullptr,
                        [&](THandlerCall& C) { Seen = C.Point; });
        // cf_Draw keeps the raw (1000, 2000), while cf_Point and cf_Move get the snapped object's
        // (12000, 34000).
        const T3DLongPoint Want = F == cf_Draw ? T3DLongPoint{1000, 2000, 0} : Snap.ObjectPos;
        EXPECT_EQ(Seen.X, Want.X) << int(F);
        EXPECT_EQ(Seen.Y, Want.Y) << int(F);
        EXPECT_EQ(W->LastCommFunc(), F);
    }
    Snap.OSnapSearch = false;
}

TEST_F(AreaTest, DeletingAnAreaIsOneStepAndTellsTheAvailableWindowsOnlyOfSymbols)
{
    int Updates = 0;
    // Begins empty, so the two hooks set below are the only ones the area tool has here.
    TAreaToolServices S;
    S.AvailListWindowOpen = [](TDocWindow&) { return true; };
    S.AvailListWindowSetUpdate = [&](TDocWindow&, int AKind, const QStringList&) {
        EXPECT_EQ(AKind, 2);
        ++Updates;
    };
    SetAreaToolServices(S);
    const std::string Before = Print();
    // The wire alone first: no symbols, no word to the windows.
    Select({0, 25000, 0}, {100000, 35000, 0});
    ASSERT_TRUE(Sel().AreaHighLighted());
    // An area without symbols may have no symbol list at all, so null is accepted as well as an
    // empty list.
    ASSERT_EQ(Sel().CurArea->Symbols() ? Sel().CurArea->Symbols()->Count() : 0, 0);
    Area(cf_Delete);
    EXPECT_EQ(Updates, 0);
    EXPECT_EQ(Page().Lines()->Count(), 0);
    // The wire is gone by now, so this selection holds just the symbol, and the cut must notify
    // once.
    SelectAll();
    Area(cf_Cut);
    EXPECT_EQ(Updates, 1);
    EXPECT_TRUE(Host.PasteCut);
    EXPECT_EQ(Page().Symbols()->Count(), 0);
    EXPECT_EQ(Host.LastEditStatus, 0u);
    EXPECT_EQ(W->MainUndoList()->StepTitle(Steps() - 1),
              TMainUndoList::MakeTitle(348, 1654, PageText(*W)));
    // The delete and the cut are one step each, so two undos bring back the wire and the symbol.
    WindowUndo(*W, 2);
    EXPECT_EQ(Print(), Before);
}

TEST_F(AreaTest, MovingAnAreaPutsItsLowCornerAtTheClickAsOneStep)
{
    const std::string Before = Print();
    SelectAll();
    const TLongBox Box = Sel().CurArea->Area();
    Area(cf_Move);
    ASSERT_EQ(W->CommandMode(), M_Move);
    // The click lies 50000 right of and 20000 above the area's low corner, so everything shifts by
    // that much: the symbol goes from (30000, 20000) to (80000, 40000).
    Area(cf_Point, {Box.Xlo + 50000, Box.Ylo + 20000, 0});
    EXPECT_EQ(W->CommandMode(), M_Normal);
    EXPECT_EQ(Symbol->Position().X, 80000);
    EXPECT_EQ(Symbol->Position().Y, 40000);
    EXPECT_EQ(Steps(), 1);
    WindowUndo(*W, 1);
    EXPECT_EQ(Print(), Before);
}

TEST_F(AreaTest, ATypedFactorIsCheckedBeforeAnythingIsScaled)
{
    // The larger upper bound, 2000000, limits the factor: 2147483647 / 2000000 is about 1073.7. So
    // 1000 is taken and 2000 refused.
    TLongBox Box;
    Box.Xhi = 1000000;
    Box.Yhi = 2000000;
    struct TCase {
        const char* Text;
        bool Taken;
        double Factor;
    };
    // A decimal comma is accepted, while empty, negative and non-numeric texts are refused.
    const TCase Cases[] = {{"2", true, 2},     {"0,5", true, 0.5}, {"abc", false, 0},
                           {"", false, 0},     {"-1", false, 0},   {"1000", true, 1000},
                           {"2000", false, 0}, {"1.5e9", false, 0}};
    for (const TCase& C : Cases) {
        // Starts at -1, so the expected 0 of a refused text proves that the function writes the
        // factor in that case too.
        double Factor = -1;
        const String Why = CheckScaleFactor(C.Text, Box, Factor);
        EXPECT_EQ(Why.isEmpty(), C.Taken) << C.Text;
        EXPECT_DOUBLE_EQ(Factor, C.Factor) << C.Text;
    }
    double Factor = 0;
    EXPECT_EQ(CheckScaleFactor("abc", Box, Factor), GetLanguageText(207));
    // The message for a factor that is too large names both the typed factor and the largest one
    // possible.
    const String Big = CheckScaleFactor("2000", Box, Factor);
    EXPECT_TRUE(Big.contains("2000") &&
                Big.contains(FormatFloatShort(double(std::numeric_limits<Integer>::max()) / 2e6)))
        << Big.toStdString();

    // Refused in the dialog: nothing changes and no step is made.
    AnswerScale({Reply("abc")});
    SelectAll();
    const std::string Before = Print();
    Area(cf_Scale);
    EXPECT_EQ(ScaleErrors.value(0), GetLanguageText(207));
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(Steps(), 0);
    AnswerScale({Reply("2")});
    // The area is not selected again: a refused factor has to leave it selected for the next try.
    Area(cf_Scale);
    EXPECT_EQ(Steps(), 1);
    EXPECT_NE(Print(), Before);
}

TEST_F(AreaTest, TheScaleTextsChoiceIsOfferedOnlyWithTextsAndRemembered)
{
    auto* Text = new TGdrText("T", 0, 2500, 0, to_LB, 0, T3DLongPoint{20000, 15000, 0});
    // The text stands at Y 15 mm, inside the full selection but below the band from 25 to 35 mm
    // used for the second dialog.
    Text->SetTextType(tt_FreeText);
    Text->SetLay(1);
    Page().InsertText(Text);
    // The second reply is unticked on purpose. If it were taken although the box is hidden, the
    // third dialog would open unticked.
    AnswerScale({Reply("1", true), Reply("1", false), Reply("1")});
    SelectAll();
    Area(cf_Scale);
    ASSERT_EQ(ScaleShown.size(), 1u);
    EXPECT_TRUE(ScaleShown[0].ShowCheck);
    EXPECT_FALSE(ScaleShown[0].Checked);
    // Without texts the box is not shown, and what it answers is not taken.
    W->ClearSelectStatus(true);
    W->ClearCommandStatus(dm_NoAct);
    Select({0, 25000, 0}, {100000, 35000, 0});
    Area(cf_Scale);
    EXPECT_FALSE(ScaleShown[1].ShowCheck);
    W->ClearSelectStatus(true);
    W->ClearCommandStatus(dm_NoAct);
    SelectAll();
    Area(cf_Scale);
    // This is the state offered when the dialog opened, before the third reply was applied.
    EXPECT_TRUE(ScaleShown[2].Checked) << "the choice made with texts is kept";
}

TEST_F(AreaTest, AReferenceScaleTakesTheLargerDistanceAndAFloorOfOneHundredth)
{
    struct TCase {
        const char* Name;
        T3DLongPoint P1, P2;
        const char* Distance;
        const char* Shown; // the factor offered, empty when none is offered
        int Beeps;
    };
    // The factor is the typed length divided by the larger of the two deltas. 40 mm over 20 mm
    // gives 2.0, and 10 mm over 40 mm gives 0.25. 0.5 mm over 100 mm would be 0.005, which is
    // raised to 0.01 with a beep. Two equal points have no distance to divide by, so there is a
    // beep and no offer.
    const TCase Cases[] = {
        {"only Y differs", {0, 0, 0}, {0, 20000, 0}, "40mm", "2.0", 0},
        {"equal deltas", {0, 0, 0}, {10000, 10000, 0}, "5mm", "0.5", 0},
        {"larger X", {0, 0, 0}, {40000, 10000, 0}, "10mm", "0.25", 0},
        {"too small", {0, 0, 0}, {100000, 0, 0}, "0.5mm", "0.01", 1},
        {"one point", {30000, 30000, 0}, {30000, 30000, 0}, "10mm", "", 1},
    };
    for (const TCase& C : Cases) {
        // Cleared for each case, since the checks below count the dialogs and index them from
        // zero.
        ScaleShown.clear();
        Beeps = 0;
        // The first reply presses the reference button; the second confirms the dialog that offers
        // the computed factor.
        AnswerScale({Reply("", false, true), Reply("1")});
        W->ClearSelectStatus(true);
        W->ClearCommandStatus(dm_NoAct);
        SelectAll();
        Area(cf_Scale);
        ASSERT_EQ(W->AreaMode(), am_RefScaleP1) << C.Name;
        EXPECT_EQ(W->Hint(), GetLanguageText(4123)) << C.Name;
        Area(cf_Point, C.P1);
        EXPECT_EQ(W->AreaMode(), am_RefScaleP2) << C.Name;
        EXPECT_EQ(W->Hint(), GetLanguageText(4124)) << C.Name;
        // Must be queued before the second point, because the length is asked for within that
        // click.
        Typed = {C.Distance};
        Area(cf_Point, C.P2);
        EXPECT_EQ(W->AreaMode(), am_Normal) << C.Name;
        EXPECT_EQ(Beeps, C.Beeps) << C.Name;
        // An empty Shown means that no second dialog may come, so the first stays the only one.
        if (*C.Shown) {
            ASSERT_EQ(ScaleShown.size(), 2u) << C.Name;
            EXPECT_EQ(ScaleShown[1].Value, C.Shown) << C.Name;
            EXPECT_EQ(ScaleShown[1].Prompt, GetLanguageText(4126)) << C.Name;
            // The second dialog just confirms the factor. Offering the reference button again
            // would allow picking points from within the pick.
            EXPECT_FALSE(ScaleShown[1].ShowCheck || ScaleShown[1].ShowRefButton) << C.Name;
        } else {
            EXPECT_EQ(ScaleShown.size(), 1u) << C.Name;
        }
    }
}

TEST_F(AreaTest, AnInvalidDistanceIsAskedAgainWithTheErrorAndCancelEndsIt)
{
    // A single reply for two dialogs: the one that offers the factor finds the queue empty and is
    // cancelled.
    AnswerScale({Reply("", false, true)});
    SelectAll();
    Area(cf_Scale);
    Area(cf_Point, {0, 0, 0});
    // The first text is no length and is asked for again; the second shows that a unit other than
    // mm is taken.
    Typed = {"ten", "1cm"};
    Asked.clear();
    Area(cf_Point, {0, 10000, 0});
    ASSERT_GE(Asked.size(), 2);
    // The first prompt mentions the units mm and the inch sign.
    EXPECT_TRUE(Asked[0].contains("mm") && Asked[0].contains("\"")) << Asked[0].toStdString();
    // The repeated question carries the error text in place of the prompt.
    EXPECT_EQ(Asked[1], GetLanguageText(207));
    EXPECT_EQ(Beeps, 1);
    // The first dialog is the one whose reference button was pressed.
    EXPECT_EQ(ScaleShown.size(), 2u) << "the factor is offered after the valid length";
}

TEST_F(AreaTest, TwoPlacementsOfACopyAreTwoStepsEachRemovingItsOwnCopy)
{
    SelectAll();
    Area(cf_Copy);
    ASSERT_EQ(W->CommandMode(), M_Copy);
    ASSERT_NE(W->CurrentArea(), nullptr);
    EXPECT_EQ(Host.LastEditStatus, 0x3000u);
    Area(cf_Point, {100000, 100000, 0});
    // The state between the placements, to which a single undo must return.
    const std::string AfterFirst = Print();
    Area(cf_Point, {200000, 100000, 0});
    EXPECT_EQ(W->CommandMode(), M_Copy) << "the area stays for further copies";
    EXPECT_EQ(Steps(), 2);
    // The original and two copies.
    EXPECT_EQ(Page().Symbols()->Count(), 3);
    EXPECT_EQ(Page().Lines()->Count(), 3);
    EXPECT_EQ(W->MainUndoList()->StepTitle(1),
              TMainUndoList::MakeTitle(2317, 1654, FormatPointPairText(200000, 100000)));
    WindowUndo(*W, 1);
    EXPECT_EQ(Print(), AfterFirst);
}

TEST_F(AreaTest, PastingPlacesTheMainWindowsDataAndMirroringFollowsTheMouse)
{
    SelectAll();
    Area(cf_Copy);
    // Drops the copy in hand. The paste data in the main window must survive this, as the paste
    // below is fed from it.
    W->ClearCommandStatus(dm_NoAct);
    ASSERT_NE(Host.Paste, nullptr);
    Area(cf_Paste);
    ASSERT_EQ(W->CommandMode(), M_Copy);
    // Mirrors the area in hand before it is placed, so no step arises from it: the single step
    // counted at the end is the placement.
    Area(cf_VMirror);
    EXPECT_TRUE(W->CurrentArea()->VMirror());
    Area(cf_Point, {100000, 100000, 0});
    EXPECT_EQ(Page().Symbols()->Count(), 2);
    EXPECT_EQ(Steps(), 1);
}

// A click that would lay the pasted copy on its original is refused with the message before
// the question about the copy's names, which is not asked; the copy keeps following the mouse.
TEST_F(AreaTest, APasteOntoItsOriginalIsRefusedBeforeTheNamesAreAskedAbout)
{
    // The copy carries the same name, which gives the placement a reason to ask.
    Symbol->SymbolTexts()->SetName(QStringLiteral("K1"));
    // With status 0 the question about names does come, as the second click shows.
    W->SetSymbRenameStatus(0);
    int Questions = 0;
    TEditorDialogs2Services Dialogs;
    // Counts into a local variable, so the service must be reset before the test returns.
    Dialogs.ShowRenameSymbolsDialog = [&](TDocWindow&, TRenameDialogRequest&) {
        ++Questions;
        return true;
    };
    SetEditorDialogs2Services(Dialogs);
    SelectAll();
    Area(cf_Copy);
    W->ClearCommandStatus(dm_NoAct);
    Area(cf_Paste);
    ASSERT_NE(W->CurrentArea(), nullptr);
    // Just after pasting the area still has the original's coordinates, so a click at its low
    // corner would lay it exactly on the original.
    const TLongBox Box = W->CurrentArea()->Area();
    const std::string Before = Print();
    Asked.clear();
    W->SetLButtonDown(true);
    Area(cf_Point, {Box.Xlo, Box.Ylo, 0});
    W->SetLButtonDown(false);
    // The refusal is the one message. Nothing else may be asked, and the page must stay as it was.
    EXPECT_EQ(Asked, QStringList{GetLanguageText(4290)});
    EXPECT_EQ(Questions, 0);
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(W->CommandMode(), M_Copy);
    // Elsewhere the question comes and the copy is placed.
    W->SetLButtonDown(true);
    // 100 mm to the right the copy no longer covers the original.
    Area(cf_Point, {Box.Xlo + 100000, Box.Ylo, 0});
    W->SetLButtonDown(false);
    SetEditorDialogs2Services({});
    EXPECT_EQ(Questions, 1);
    EXPECT_EQ(Page().Symbols()->Count(), 2);
}

TEST_F(AreaTest, APlcRowOfEightColumnsKeepsEightOfNineSymbols)
{
    // The page may come without a reference, and the column number and spacing below need one.
    if (!Page().PageReference())
        (void)Page().SetPageReference(std::make_unique<TPageReference>());
    // Eight columns, 20 mm apart.
    Page().PageReference()->XRef()->SetNumber(8);
    Page().PageReference()->XRef()->SetSpacing(20000);
    auto Symbols = std::make_unique<TSymbols>();
    // One symbol more than there are columns.
    for (int I = 0; I < 9; ++I) {
        auto* S = new TGdrSymbol(
            symtest::MakeLibType("PLC", st_Plc, {{{0, 0, 0}, "1"}, {{0, -4000, 0}, "2"}}), true,
            true);
        S->SetIOSymbolType(st_Plc);
        Symbols->InsertSymbol(S);
    }
    // The list is handed over for good; Symbols must not be used afterwards.
    PlaceMultiAvailSymbols(*W, std::move(Symbols));
    ASSERT_NE(W->CurrentArea(), nullptr);
    // The kept symbols stand at X = 0, 20000, up to 140000. A ninth would need 160000, beyond the
    // last column.
    TSymbols* Placed = W->CurrentArea()->Symbols();
    ASSERT_EQ(Placed->Count(), 8);
    for (int I = 0; I < 8; ++I)
        EXPECT_EQ(Placed->Symbol(I)->Position().X, I * 20000) << I;
    EXPECT_EQ(W->CommandMode(), M_Copy);
}

} // namespace

namespace {

using namespace handlertest;

// Contact K1 inside the area (10, 10) .. (60, 40) mm, its coil outside, contact references on;
// the window's contact-reference routine counts the updates that reach it.
class ContactRefAreaTest : public HandlerTest {
protected:
    // Initialised before the constructor's body runs, so it holds the handler table without the
    // handler registered there.
    const TDocHandlerTable KeptHandlers = RegisteredDocHandlers();
    ContactRefAreaTest()
    {
        Contact = Named(undotest::AddTwoPin(Page(), {30000, 20000, 0}, st_Open), rt_SingleRef);
        // Far from the contact, so that neither the selection boxes nor the placed copies reach
        // the coil.
        Coil = Named(undotest::AddTwoPin(Page(), {380000, 260000, 0}, st_Relay), rt_MasterRef);
        // Links the contact to the coil by their common name. The tests rely on this link from the
        // start.
        W->Drawing()->UpdateReference(W->DrawControl(), true, W->Drawing(), 0, nullptr);
        W->Drawing()->ContactRef()->SetContactRefOn(true);
        // The registered function gives out the update routine for a window. Counting happens in
        // the routine it returns, so Updates grows when an update is really carried out, not when
        // the routine is merely fetched.
        SetWindowContactRefRoutine([this](TDocWindow* AWindow) -> TUpdateContactRefProc {
            EXPECT_EQ(AWindow, W.get());
            return [this](const TRefGroupList&) { ++Updates; };
        });
        RegisterDocHandler(QStringLiteral("RecreateRelayReference"),
                           [this](IDocumentWindow&, QObject*, const QVariantList&) { ++Rebuilt; });
    }
    // Both registrations capture this fixture and live outside it, so they must be undone before
    // it is destroyed.
    ~ContactRefAreaTest() override
    {
        SetWindowContactRefRoutine({});
        RestoreDocHandlers(KeptHandlers);
    }
    static TGdrSymbol* Named(TGdrSymbol* S, TRefType ARef)
    {
        S->SetLay(1);
        S->SymbolTexts()->SetName(QStringLiteral("K1"));
        // A reference already there is kept and just gets its type set.
        if (!S->Reference())
            S->SetReference(new TReference(S));
        S->Reference()->SetRefType(ARef);
        return S;
    }
    void SelectContact()
    {
        // Read at each call, so the box of 20 mm to every side follows the contact if it was
        // moved.
        const T3DLongPoint P = Contact->Position();
        Select({P.X - 20000, P.Y - 20000, 0}, {P.X + 20000, P.Y + 20000, 0});
    }
    // The placed symbol its reference names.
    static TObject* Destination(const TGdrSymbol* S)
    {
        // The symbol may lack a reference, the reference a text object, and the list a second
        // entry. Each of these gives null, meaning that no partner is named.
        const TRefText* T = S->Reference() ? S->Reference()->RefTextObject() : nullptr;
        return T && T->RefList().size() >= 2 ? T->RefList()[1] : nullptr;
    }

    TGdrSymbol* Contact = nullptr;
    TGdrSymbol* Coil = nullptr;
    int Updates = 0;
    int Rebuilt = 0;
};

// Move, delete, scale and hide update the references with the window's routine, which the
// drawing no longer holds afterwards.
TEST_F(ContactRefAreaTest, AreaOperationsUpdateReferencesThroughTheWindowsRoutine)
{
    // Checks the starting link first, since without it the cases would not exercise any reference.
    ASSERT_EQ(Destination(Contact), Coil);
    const struct {
        const char* Name;
        std::function<void()> Run;
    } Cases[] = {
        {"move",
         [&] {
             Area(cf_Move);
             Area(cf_Point, {20000, 15000, 0});
         }},
        {"delete",
         [&] {
             Area(cf_Delete);
             // The object itself outlives the deletion, held for undo, so Contact may still be
             // compared here and selected in the next case.
             EXPECT_EQ(Page().Symbols()->IndexOf(Contact), -1);
         }},
        {"scale",
         [&] {
             // Replaced by a cancelling dialog right after the scaling, so that the answer does
             // not carry over to later tests.
             SetScaleDialog([](TScaleDialogArgs& A) {
                 A.Value = QStringLiteral("2");
                 return true;
             });
             Area(cf_Scale);
             SetScaleDialog([](TScaleDialogArgs&) { return false; });
         }},
        {"hide", [&] { Area(cf_Invisible); }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        W->ClearSelectStatus(true);
        W->ClearCommandStatus(dm_NoAct);
        SelectContact();
        ASSERT_TRUE(Sel().AreaHighLighted());
        // Compared with a fresh count per case, because updates from earlier cases and their undos
        // add to the same counter.
        const int Before = Updates;
        C.Run();
        EXPECT_GT(Updates, Before);
        // The drawing's hook must be empty again once the operation ends.
        EXPECT_FALSE(W->Drawing()->OnUpdateContactRef);
        // Each case starts from the same page.
        WindowUndo(*W, 1);
    }
}

// Paste data carries whether contact references are on; a paste into a window of the other mode
// rebuilds its relay references, within one mode it does not. A placed copy is referenced.
TEST_F(ContactRefAreaTest, PastingAcrossContactReferenceModesRebuildsTheRelayReferences)
{
    // The placement's rename check keeps the names (remembered answer): the copy keeps its coil.
    W->SetSymbRenameStatus(128);
    SelectContact();
    Area(cf_Copy);
    EXPECT_TRUE(Host.PasteContactRef);
    W->ClearCommandStatus(dm_NoAct);
    Area(cf_Paste);
    // The data was copied with contact references on and the window still has them on, so nothing
    // is rebuilt.
    EXPECT_EQ(Rebuilt, 0);
    const int Before = Updates;
    Area(cf_Point, {100000, 150000, 0});
    ASSERT_EQ(Page().Symbols()->Count(), 3);
    // The contact and the coil came first, so the placed copy is at index 2.
    TGdrSymbol* Placed = Page().Symbols()->Symbol(2);
    ASSERT_EQ(Placed->SymbolType1(), st_Open);
    EXPECT_EQ(Destination(Placed), Coil);
    EXPECT_GT(Updates, Before);
    EXPECT_FALSE(W->Drawing()->OnUpdateContactRef);

    W->ClearCommandStatus(dm_NoAct);
    // The paste data still says on while the window now says off. This mismatch causes the single
    // rebuild.
    W->Drawing()->ContactRef()->SetContactRefOn(false);
    Area(cf_Paste);
    EXPECT_EQ(Rebuilt, 1);
    W->ClearCommandStatus(dm_NoAct);
    W->ClearSelectStatus(true);
    SelectContact();
    // Copying again records the window's present mode, so the data now says off.
    Area(cf_Copy);
    EXPECT_FALSE(Host.PasteContactRef);
}

} // namespace
