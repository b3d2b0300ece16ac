/*
 * Carries out the area tool: a rectangle, sweep or select-all picks objects, and later commands
 * act on that highlighted selection. HandleAreaCommand checks the window and runs the common
 * frame, whose commands reach Dispatch and from there one function per command. Selection, area
 * mode, command mode, rubber band and router all live in the window, so a gesture of several
 * clicks is spread over several calls that pick up where those modes left off. Commands that
 * change the drawing title the undo step first, then edit through the selection or the undo list,
 * then mark the file changed and repaint.
 */
#include "handlers/AreaHandler.h"

#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Units.h"
#include "handlers/HandlerFrame.h"
#include "handlers/HandlerServices.h"
#include "handlers/PictureHandler.h"
#include "model/DrawControl.h"
#include "previews/RegisterPreviews.h"
#include "previews/Router.h"
#include "selection/SelectEditHelpers.h"
#include "selection/SelectStatus.h"
#include "symbols/DataFields.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QApplication>

#include <cmath>
#include <limits>

using selection_detail::TRefHookScope;

namespace {

// The choice of the scale dialog's check box, for the life of the program.
bool GScaleTexts = false;

// May be null. HandleAreaCommand refuses a window without a selection status before Dispatch can
// run, and the functions below that dereference the result at once rely on that check.
TSelectStatus* Selection(TDocWindow& W)
{
    return W.SelectStatus();
}

bool AreaHighlighted(TDocWindow& W)
{
    TSelectStatus* S = Selection(W);
    return S && S->AreaHighLighted();
}

T3DLongPoint LowCorner(const TSelectArea& A)
{
    return {A.Area().Xlo, A.Area().Ylo, A.Area().Zlo};
}

bool AnchorSet(const T3DLongPoint& P)
{
    return P.X != 0;
}

// An installed service takes the place of the system beep, so a host can redirect or silence the
// sound.
void Beep()
{
    if (const auto& Services = AreaToolServices(); Services.Beep)
        Services.Beep();
    else
        QApplication::beep();
}

// 0x807 with the visibility bits outside symbol design.
Cardinal HighlightedAreaMenu(TDocWindow& W)
{
    // Needs a highlighted area, as CurArea is dereferenced unchecked. The two bits are
    // independent: a selection holding both visible and hidden objects gives 0x807 + 0x20000 +
    // 0x10000 = 0x30807.
    Cardinal Status = 0x807;
    if (!Designing(W)) {
        bool AnyVisible = false, AnyInvisible = false;
        Selection(W)->CurArea->VisibleStatus(AnyVisible, AnyInvisible);
        if (AnyVisible)
            Status |= 0x20000;
        if (AnyInvisible)
            Status |= 0x10000;
    }
    return Status;
}

// Second corner, sweep and the select-all functions.
void SelectArea(TDocWindow& W, bool SelectedArea, bool SelectAll, TSelectAllMode AMode)
{
    TSelectStatus& S = *Selection(W);
    TDocPage* Page = W.CurPage();
    W.SetRubberBand(false);
    W.FreeRubberband();
    if (SelectAll) {
        // Only the area variants of select-all drop the earlier selection first; the plain ones
        // call SelectAll with whatever is already selected.
        if (SelectedArea)
            W.ClearSelectStatus(true);
        S.SelectAll(Page, ActiveLayer(W), 0, SelectedArea, AMode, so_All, ct_Auto, tt_None,
                    Designing(W), false);
        if (SelectedArea) {
            // No corners were clicked on this path, so the box has to be computed from the area
            // itself. AreaBox is the fallback when AreaBoxZ leaves no valid box.
            S.CurArea->AreaBoxZ(W.MouseSnap());
            if (!S.CurArea->AreaValid())
                S.CurArea->AreaBox(W.MouseSnap());
        }
    } else {
        // Works on the corners the caller has already stored in CurArea, by two clicks or by a
        // sweep.
        S.AreaFind(Page, Designing(W));
    }
    S.HiLiRef = S.ReferenceSelected;
    S.HighLight(W.DrawControl());
    W.update();
    if (S.AreaHighLighted()) {
        // A hit leaves the tool in am_Normal, where the next click is judged against the box. An
        // empty result goes back to am_LeftLow, so the next click starts a new rectangle.
        W.SetAreaMode(am_Normal);
        W.SetEditMenu(HighlightedAreaMenu(W));
        W.UpdateAreaSpeedBar();
        W.SetHint(String());
    } else {
        W.SetAreaMode(am_LeftLow);
        W.SetHint(GetLanguageText(10));
    }
}

void FirstCornerRubberBand(TDocWindow& W, const T3DLongPoint& P)
{
    TDefsObject* D = Defs();
    W.SetRubbFigur(WindowFigur(
        CreateSimpleLineRubbFigur(W.DrawControl(), P, D && D->SnapRubberBand(), W.MouseSnap())));
    W.SetRubberBand(true);
    W.SetHint(GetLanguageText(11));
}

void ReferenceScalePoint(THandlerCall& C);

// One click in M_Normal, read according to the area mode. am_LeftLow stores the first corner and
// moves on to am_RightHigh, which stores the second and selects. In am_Normal the click concerns
// the existing highlight, and the two reference modes belong to scaling by a measured distance.
void AreaPoint(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = *Selection(W);
    // A single selected text is dropped before the click is interpreted, so it does not mix with
    // the area about to be chosen.
    if (S.CurText && !S.MultiSelect)
        W.ClearSelectStatus(true);
    switch (W.AreaMode()) {
    case am_Normal:
    case am_LeftLow: {
        if (W.AreaMode() == am_Normal && S.AreaHighLighted()) {
            const TLongBox& Box = S.CurArea->Area();
            const bool Inside = C.Point.X >= Box.Xlo && C.Point.X <= Box.Xhi &&
                                C.Point.Y >= Box.Ylo && C.Point.Y <= Box.Yhi;
            // With Ctrl down the object under the pointer is only remembered in CurObject, and the
            // area stays as it is. ClickObject is what later inserts it into the selection.
            if (W.LCtrlPressed()) {
                TFindObjectData Data;
                Integer FindLay = -2;
                T3DLongPoint P = C.Point;
                S.CurObject = W.CurPage()->PosFindObject(
                    W.CurCommand(), Designing(W), Data, FindLay, W.MouseSnap(),
                    Byte(ActiveLayer(W)), false, true, P, false);
            } else if (Inside) {
                // A click inside the box matters only while an anchor is being asked for. The
                // anchor is kept here as an absolute page point; ArmMove turns it into an offset
                // from the low corner.
                if (W.SelectAnkerPointAndMove() || W.SelectAnkerPointAndCopy()) {
                    S.AnkerPoint = C.Point;
                    W.SetRubberBand(false);
                    W.SetHint(GetLanguageText(2932));
                    W.MoveCursorTo(C.Point);
                }
            } else {
                W.ClearSelectStatus(true);
                W.ClearCommandStatus(dm_NoAct);
            }
        }
        // The mode is read afresh, not taken from the switch. If clearing the selection above has
        // set am_LeftLow, the same click also serves as the first corner of the new rectangle.
        if (W.AreaMode() == am_LeftLow) {
            W.SetSweepEnabled(true);
            W.ClearSelectStatus(true);
            W.SetAreaMode(am_RightHigh);
            const T3DLongPoint P = Snapped(W, C.Point);
            S.SetAreaLo(P);
            FirstCornerRubberBand(W, P);
        }
        break;
    }
    case am_RightHigh: {
        const T3DLongPoint P = Snapped(W, C.Point);
        S.SetAreaHi(P);
        S.CurArea->SetLay(ActiveLayer(W));
        // The two corners may be clicked in any order, so they are put in order before the search
        // and before the low corner is read back into C.Point.
        S.NormaLizeArea();
        C.Point = LowCorner(*S.CurArea);
        SelectArea(W, false, false, sa_Page);
        W.SetHint(GetLanguageText(2932));
        break;
    }
    case am_RefScaleP1:
    case am_RefScaleP2:
        ReferenceScalePoint(C);
        break;
    }
}

// Does in one call what two clicks do in AreaPoint: the old selection is cleared, both corners and
// the active layer are set together, and SelectArea searches the rectangle.
void Sweep(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    W.ClearSelectStatus(true);
    const T3DLongPoint P = Snapped(W, C.Point);
    // The sweep started where the button went down: the window keeps it as the area box corner.
    const TLongPoint Start = W.AreaBoxLL();
    Selection(W)->SetCurArea({Start.X, Start.Y, 0}, P, ActiveLayer(W));
    SelectArea(W, false, false, sa_Page);
}

// Acts on the object the preceding Ctrl click left in CurObject and does nothing without one. The
// highlight is taken off before the selection changes and drawn again after, so that what is
// erased matches what was drawn.
void ClickObject(THandlerCall& C)
{
    TSelectStatus& S = *Selection(C.Window);
    if (!S.CurObject)
        return;
    S.UnHighLight(C.Window.DrawControl());
    S.InsertCurObject(C.Button == mbRight);
    S.HighLight(C.Window.DrawControl());
    C.Window.update();
}

// Ends any half-finished gesture, then offers the position to the picture handler. If that selects
// a picture, the double click goes to it. Otherwise, with no Ctrl key down and automatic command
// change switched on, the object at the last click is looked up.
void DoubleClick(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = *Selection(W);
    W.SetCommandMode(M_Normal);
    W.SetAreaMode(am_Normal);
    W.SetRubberBand(false);
    T3DLongPoint P = W.Last3DMousePos();
    HandlePictureCommand(W, P, cf_Point, C.Button);
    W.SetLast3DMousePos(P);
    if (S.CurPicture) {
        HandlePictureCommand(W, P, cf_DblClk, C.Button);
        return;
    }
    if (W.LCtrlPressed() || W.RCtrlPressed())
        return;
    const auto& Graphics = SearchGraphicsServices();
    if (!Graphics.AutoChangeCommand || !Graphics.AutoChangeCommand())
        return;
    TFindObjectData Data;
    Integer FindLay = -2;
    T3DLongPoint At = W.LastClickPos();
    TMainObject* Found =
        W.CurPage()->PosFindObject(W.CurCommand(), Designing(W), Data, FindLay, W.MouseSnap(),
                                   Byte(ActiveLayer(W)), true, true, At, false);
    if (Found) {
        // The find is handed back through C, with its data and position, for the caller to act on;
        // nothing is selected here.
        C.Found = Found;
        C.FoundData = Data;
        C.ClickFound = true;
        C.Point = At;
    }
}

// First half of a move: fixes the offset between pointer and area, prepares the selection's
// symbols and lines, and starts the rubber band. The drawing's objects are moved only in
// FinishMove. From here on AnkerPoint holds an offset, low corner minus grab point, and no longer
// a page position.
void ArmMove(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = *Selection(W);
    TSelectArea& A = *S.CurArea;
    if (!A.AreaValid())
        A.AreaBox(W.MouseSnap());
    const T3DLongPoint Low = LowCorner(A);
    const bool AnchorWanted = W.SelectAnkerPointAndMove() || W.SelectAnkerPointAndCopy();
    if (C.Func == cf_Move) {
        // The anchor must be read as a page point here, before the lines below replace it with the
        // offset. Without a wanted anchor the offset becomes zero and the low corner itself
        // follows the cursor.
        W.MoveCursorTo(AnchorSet(S.AnkerPoint) && AnchorWanted ? S.AnkerPoint : Low);
        W.SetLastPointed(Low);
        if (!AnchorWanted)
            S.AnkerPoint = {};
        else
            S.AnkerPoint = {Low.X - S.AnkerPoint.X, Low.Y - S.AnkerPoint.Y, Low.Z - S.AnkerPoint.Z};
    } else {
        const T3DLongPoint P = Snapped(W, C.Point);
        // With the low corner at (100, 50) and the drag starting at (130, 70), the offset is (-30,
        // -20).
        S.AnkerPoint = {Low.X - P.X, Low.Y - P.Y, Low.Z - P.Z};
    }
    W.SetCommandMode(M_Move);
    if (W.CurPage() && W.CurPage()->Symbols())
        W.CurPage()->Symbols()->ClearMoveLegalFlag();
    S.SetSymbsConnsSelected();
    S.SetMoveableLinesPoints();
    S.GetSymbolsConnOnConnJoins();
    S.ClearMoveLegalFlag();
    S.UnSelectUnMovableSymbols(W.DrawControl());
    const int Mode = (!S.MultiSelect || W.CurCommand() != c_Symbol) ? 1 : 0;
    StartAreaRubberBand(W, A, Mode, S.AnkerPoint);
    W.SetDrawActive(true);
    // Subtracting the offset gives the grab point back: 100 - (-30) = 130 and 50 - (-20) = 70 in
    // the example above.
    W.SetRefOrigo({Low.X - S.AnkerPoint.X, Low.Y - S.AnkerPoint.Y, Low.Z - S.AnkerPoint.Z});
}

// Second half of the move. It relies on the offset ArmMove left in AnkerPoint, and afterwards
// clears the selection, the reference origin and both anchor requests so that the next gesture
// starts from the first corner.
void FinishMove(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = *Selection(W);
    W.SetCommandMode(M_Normal);
    W.FreeRubberband();
    S.CurArea->SetSelectedOnly(true);
    TitleNextStep(W, 352, 1654, PageText(W));
    // The drop point plus the offset is the new low corner. With offset (-30, -20), a drop at
    // (200, 100) moves the corner to (170, 80), so the grabbed spot lands under the pointer.
    const T3DLongPoint To{C.Point.X + S.AnkerPoint.X, C.Point.Y + S.AnkerPoint.Y,
                          C.Point.Z + S.AnkerPoint.Z};
    {
        // The inner block limits the hook to the edit itself; it is gone before the selection is
        // cleared and the window repainted.
        const TRefHookScope Hook(W.Drawing(), &W);
        S.AreaMove(W.DrawControl(), To, Byte(ActiveLayer(W)), W.MouseSnap(), Designing(W), false,
                   W.CurCommand() == c_Symbol, W.MainUndoList());
    }
    W.ClearSelectStatus(false);
    W.SetAreaMode(am_LeftLow);
    W.SetDrawActive(false);
    W.ClearRefOrigo();
    W.SetHint(String());
    W.SetSelectAnkerPointAndMove(false);
    W.SetSelectAnkerPointAndCopy(false);
    W.FileHasChanged();
    W.RepaintFormAndCursor();
}

// The same command arms a move and finishes it: M_Normal leads to ArmMove, which sets M_Move, and
// the next call leads to FinishMove. In other command modes nothing happens.
void Move(THandlerCall& C)
{
    TSelectStatus& S = *Selection(C.Window);
    if (!S.AreaHighLighted() || !S.MoveAllowed)
        return;
    if (C.Window.CommandMode() == M_Normal)
        ArmMove(C);
    else if (C.Window.CommandMode() == M_Move)
        FinishMove(C);
}

// Works only while a rubber band figure exists, that is, during a move, copy or similar gesture.
// The figure and the areas behind it are mirrored together, so the preview agrees with what will
// be placed. No undo step is made here.
void Mirror(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = *Selection(W);
    const bool Vertical = C.Func == cf_VMirror;
    if (!W.RubbFigur() || (!S.AreaHighLighted() && !W.CurrentArea()))
        return;
    W.HideRubbFigur();
    if (HasPreviewServices())
        PreviewServices().MirrorFigur(*W.RubbFigur(), Vertical);
    if (S.AreaHighLighted())
        S.CurArea->Mirror(Vertical);
    if (W.CurrentArea())
        W.CurrentArea()->Mirror(Vertical);
}

// Cut and delete share one path; cut also hands the area to the host as the paste object. The net
// list check can refuse the removal, and then only the repaint at the end takes place.
void DeleteOrCut(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = *Selection(W);
    if (!S.AreaHighLighted())
        return;
    TDrawing* Drawing = W.Drawing();
    TDocPage* Page = W.CurPage();
    TSelectArea& A = *S.CurArea;
    const auto& Services = AreaToolServices();
    // Noted before the removal, because the area can no longer answer afterwards and the list
    // windows are updated last.
    const bool HadSymbols = A.HasSymbols();
    if (Drawing->CheckNetListProtRemove(Page, A.Symbols(), nullptr)) {
        QStringList Names;
        // The names are gathered only if the list window is open, and while the symbols are still
        // in the area. The unique_ptr frees the list that NameList returns.
        if (HadSymbols && Services.AvailListWindowOpen && Services.AvailListWindowOpen(W))
            if (std::unique_ptr<TNameStringList> List{A.Symbols()->NameList({ot_Symbol}, false)})
                for (int I = 0; I < List->Count(); ++I)
                    Names << List->Strings(I);
        if (C.Func == cf_Cut) {
            A.SetSelectedOnly(true);
            // The paste object must be set before AreaRemove takes the objects out of the page.
            if (IDocWindowHost* Host = DocWindowHost())
                Host->SetPasteObject(W, A, ContactRefsOn(Drawing), true, Page, c_Area);
            TitleNextStep(W, 348, 1654, PageText(W));
        } else {
            TitleNextStep(W, 817, 1654, PageText(W));
        }
        {
            const TRefHookScope Hook(Drawing, &W);
            S.AreaRemove(W.DrawControl(), Page, false, W.MainUndoList());
        }
        W.SetAreaMode(am_LeftLow);
        W.SetHint(GetLanguageText(10));
        W.SetEditMenu(0);
        if (HadSymbols) {
            if (Services.SignalLoadListWindows)
                Services.SignalLoadListWindows(W);
            if (!Names.isEmpty()) {
                if (Services.AvailListWindowSetUpdate)
                    Services.AvailListWindowSetUpdate(W, 2, Names);
                W.EventLaunchers().FireAvailSymbolsChanged(&W, TAvailSymbolsChange{});
            }
        }
        if (Services.ObjectListWindowNotify)
            Services.ObjectListWindowNotify(W, 0, nullptr);
        W.FileHasChanged();
    }
    W.RepaintFormAndCursor();
}

void CopyToClipboard(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = *Selection(W);
    if (!S.AreaHighLighted())
        return;
    // The copy needs a valid box, so one is computed if the selection has none yet.
    if (!S.CurArea->AreaValid())
        S.CurArea->AreaTotalBox();
    S.AssignToClipBoard(W.CurPage(), W.DrawControl());
}

void ShowOrHide(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = *Selection(W);
    // Visibility cannot be changed in symbol design; HighlightedAreaMenu leaves out its menu bits
    // there for the same reason. The selection stays highlighted, so the opposite command can
    // follow directly.
    if (Designing(W) || !S.AreaHighLighted())
        return;
    const bool Visible = C.Func == cf_Visible;
    TitleNextStep(W, 1654, Visible ? 2284 : 2285, PageText(W));
    {
        const TRefHookScope Hook(W.Drawing(), &W);
        S.SetAreaVisible(W.DrawControl(), Visible, W.MainUndoList());
    }
    W.FileHasChanged();
    W.RepaintFormAndCursor();
}

void ToLines(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = *Selection(W);
    if (!S.AreaHighLighted())
        return;
    TitleNextStep(W, 173, 1712, PageText(W));
    S.AreaToLines(W.DrawControl(), W.MainUndoList());
    W.ClearSelectStatus(false);
    W.SetAreaMode(am_LeftLow);
    W.SetHint(GetLanguageText(10));
    W.SetEditMenu(0);
    W.FileHasChanged();
    W.RepaintFormAndCursor();
}

// Data fields count as texts here; the result decides whether the scale dialog shows its check
// box.
bool AreaHasTexts(const TSelectArea& A)
{
    return (A.Texts() && A.Texts()->Count() > 0) || (A.DataFields() && A.DataFields()->Count() > 0);
}

// Scales the highlighted area by AFactor (checked already) as one step.
void ScaleBy(TDocWindow& W, double AFactor)
{
    TSelectStatus& S = *Selection(W);
    TitleNextStep(W, 356, 1654, PageText(W));
    {
        const TRefHookScope Hook(W.Drawing(), &W);
        S.AreaScale(W.DrawControl(), AFactor, GScaleTexts, W.MainUndoList());
    }
    W.FileHasChanged();
    W.RepaintFormAndCursor();
}

// The scale dialog; true with a factor the dialog accepted.
bool AskFactor(TDocWindow& W, TScaleDialogArgs& Args, double& AFactor)
{
    TSelectArea& A = *Selection(W)->CurArea;
    if (!A.AreaValid())
        A.AreaBox(W.MouseSnap());
    if (!A.AreaValid())
        return false;
    // Copied, and captured by value, because the check is stored in the caller's Args and outlives
    // this function's locals.
    const TLongBox Box = A.Area();
    Args.Check = [Box](const String& AText) {
        double Factor = 0;
        return CheckScaleFactor(AText, Box, Factor);
    };
    if (!RunScaleDialog(Args))
        return false;
    // The reference button also ends in false; the caller tells it from Cancel by Args.RefPressed.
    if (Args.RefPressed)
        return false;
    // The accepted text is checked once more, this time to obtain the factor, since the dialog's
    // own check throws its number away.
    return CheckScaleFactor(Args.Value, Box, AFactor).isEmpty();
}

void Scale(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = *Selection(W);
    if (!S.AreaHighLighted())
        return;
    TScaleDialogArgs Args;
    Args.Caption = Args.Prompt = GetLanguageTextNoHotkey(186);
    Args.ShowRefButton = true;
    Args.RefButtonText = GetLanguageText(4125);
    Args.ShowCheck = AreaHasTexts(*S.CurArea);
    Args.CheckText = GetLanguageText(1896);
    Args.Checked = GScaleTexts;
    double Factor = 0;
    const bool Ok = AskFactor(W, Args, Factor);
    // Cancel leaves the remembered choice alone. The reference button stores it, because the
    // dialog that follows the two clicks has no check box and ScaleBy then uses this value.
    if (Args.ShowCheck && (Ok || Args.RefPressed))
        GScaleTexts = Args.Checked;
    // Scaling is suspended here: the next two point commands arrive through AreaPoint in
    // am_RefScaleP1 and am_RefScaleP2, and ReferenceScalePoint completes the job.
    if (Args.RefPressed) {
        W.SetAreaMode(am_RefScaleP1);
        W.SetRubbFigur(WindowFigur(CreatePencilRubbFigur(W.DrawControl(), true, W.MouseSnap())));
        W.SetRubberBand(true);
        W.SetHint(GetLanguageText(4123));
        return;
    }
    if (Ok)
        ScaleBy(W, Factor);
}

// The real distance between the two reference points; false on Cancel. Until the editor
// dialogs give the program its text input dialog, the scale dialog asks.
bool AskDistance(Integer& ADistance)
{
    const String Prompt =
        Format(GetLanguageText(4127), {String("mm"), String("cm"), String("m"), String("\"")});
    if (!HasShowTextInputDialog() && !HasDialogAnswerer()) {
        TScaleDialogArgs Args;
        Args.Caption = GetLanguageTextNoHotkey(4125);
        Args.Prompt = Prompt;
        Args.Check = [](const String& AText) {
            Integer Length = 0;
            return ParseLengthText(AText, Length) ? String() : GetLanguageText(207);
        };
        return RunScaleDialog(Args) && ParseLengthText(Args.Value, ADistance);
    }
    String Value;
    String Shown = Prompt;
    // Repeats until the text is a length or the user cancels. After a bad entry the prompt is
    // replaced by the error text.
    for (;;) {
        if (!InputText(GetLanguageTextNoHotkey(4125), Shown, true, Value, false))
            return false;
        if (ParseLengthText(Value, ADistance))
            return true;
        Shown = GetLanguageText(207);
        Beep();
    }
}

// Called once per reference point. The first call stores P1 and draws a line from it; the second
// stores P2, asks for the real distance and offers the resulting factor in the scale dialog, where
// it can still be changed or cancelled.
void ReferenceScalePoint(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    const T3DLongPoint P = Snapped(W, C.Point);
    if (W.AreaMode() == am_RefScaleP1) {
        W.SetAreaMode(am_RefScaleP2);
        W.RefScaleP1 = P;
        W.SetRubbFigur(WindowFigur(CreateLineRubbFigur(W.DrawControl(), P, W.CurPage(), false,
                                                       false, true, false, W.MouseSnap(), false)));
        W.SetRubberBand(true);
        W.SetHint(GetLanguageText(4124));
        return;
    }
    W.RefScaleP2 = P;
    W.FreeRubberband();
    W.SetAreaMode(am_Normal);
    // Converted to double before subtracting, so that points far apart cannot overflow Integer.
    const double DX = std::abs(double(W.RefScaleP2.X) - W.RefScaleP1.X);
    const double DY = std::abs(double(W.RefScaleP2.Y) - W.RefScaleP1.Y);
    // The longer axis counts, not the diagonal. From (0, 0) to (3000, 4000) the measure is 4000,
    // and an entered distance of 8000 gives the factor 2.
    const double Measured = DX > DY ? DX : DY;
    Integer Distance = 0;
    if (!AskDistance(Distance))
        return;
    if (Measured == 0) {
        // Two points at one place give no factor: ended as for a factor too small.
        Beep();
        return;
    }
    double Factor = Distance / Measured;
    // A smaller factor is raised to 0.01 with a beep, and the dialog then opens with that value.
    if (Factor < 0.01) {
        Factor = 0.01;
        Beep();
    }
    TScaleDialogArgs Args;
    Args.Caption = GetLanguageTextNoHotkey(186);
    Args.Prompt = GetLanguageText(4126);
    Args.Value = FormatFloatShort(Factor);
    // Factor is overwritten by whatever the dialog accepts, so an edited value wins over the
    // measured one.
    if (AskFactor(W, Args, Factor))
        ScaleBy(W, Factor);
}

// The window's router for the area's symbols, or its loose pins with their symbols.
bool CreateAreaRouter(TDocWindow& W, bool ADraw)
{
    // An existing router is used again as it is; neither the selection nor ADraw is looked at.
    // That lets PlaceRoutes take over the routes ShowRoutes has drawn.
    if (W.Router())
        return true;
    TSelectStatus& S = *Selection(W);
    TSelectArea& A = *S.CurArea;
    const bool Pins = !A.HasSymbols() && A.Connections() && A.Connections()->Count() > 0 &&
                      S.ConnSymbols && S.ConnSymbols->Count() > 0;
    if (!A.HasSymbols() && !Pins)
        return false;
    TDefsObject* D = Defs();
    auto Router =
        std::make_unique<TRouter>(W.DrawControl(), D ? D->RouterStatus() : Byte(0), psDot, clBlack);
    bool Set = Router->SetPage(W.CurPage(), true);
    if (Set && Pins) {
        std::vector<TRouteConn> Conns;
        for (int I = 0; I < A.Connections()->Count() && I < S.ConnSymbols->Count(); ++I)
            Conns.push_back({S.ConnSymbols->Symbol(I), A.Connections()->GetItem(I)});
        Set = Router->SetConnections(Conns, T3DLongPoint{});
    } else if (Set) {
        Set = Router->SetConnections(A.Symbols(), T3DLongPoint{});
    }
    if (!Set)
        return false;
    const bool Routed = Router->Route(T3DLongPoint{}, TSnap{});
    if (Routed && ADraw)
        Router->Draw();
    // The window takes ownership even if routing failed. True therefore means only that a router
    // exists, and PlaceRoutes asks RoutingDone separately.
    W.SetRouter(WindowRouter(std::move(Router)));
    return true;
}

void ShowRoutes(THandlerCall& C)
{
    if (Designing(C.Window) || !AreaHighlighted(C.Window))
        return;
    CreateAreaRouter(C.Window, true);
    C.Window.update();
}

// Turns the router's result into lines of the drawing as one undo step. Highlight and preview are
// taken off first, and the router is freed only after its lines have been placed, as they belong
// to it.
void PlaceRoutes(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    if (Designing(W) || !AreaHighlighted(W))
        return;
    if (!CreateAreaRouter(W, false) || !W.Router() || !W.Router()->RoutingDone())
        return;
    TSelectStatus& S = *Selection(W);
    S.UnHighLight(W.DrawControl());
    W.Router()->UnDraw();
    TitleNextStep(W, 1698, 384, PageText(W));
    // The lines stay the router's until it is freed.
    if (const TRoutedLines* Lines =
            W.Router()->GetRoutedLines(RouterLineData(), W.LastLineData(), W.CurPage()))
        W.MainUndoList()->PlaceRoutedLines(W.DrawControl(), Lines, W.Drawing(), W.CurPage(),
                                           nullptr);
    W.FreeRouter();
    W.ClearSelectStatus(false);
    W.FileHasChanged();
    W.RepaintFormAndCursor();
}

void ClipMove(THandlerCall& C)
{
    TSelectStatus& S = *Selection(C.Window);
    // Set before the rubber band is created, so the figure is built from an area already marked as
    // a clip area.
    S.CurArea->SetClipArea(true);
    StartAreaRubberBand(C.Window, *S.CurArea, 1, S.AnkerPoint);
}

void Dispatch(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    switch (C.Func) {
    case cf_Point:
        // While a copy or move is under way a point places the objects; only in M_Normal does it
        // select.
        if (W.CommandMode() == M_Copy)
            PlaceCurrentArea(W, C.Point);
        else if (W.CommandMode() == M_Move)
            FinishMove(C);
        else if (W.CommandMode() == M_Normal)
            AreaPoint(C);
        break;
    case cf_Draw:
        W.ClearSelectStatus(true);
        W.SetDrawActive(false);
        break;
    case cf_Cut:
    case cf_Delete:
        DeleteOrCut(C);
        break;
    case cf_Move:
    case cf_Drag:
        Move(C);
        break;
    case cf_VMirror:
    case cf_HMirror:
        Mirror(C);
        break;
    case cf_Click:
        ClickObject(C);
        break;
    case cf_DblClk:
        DoubleClick(C);
        break;
    case cf_Copy:
    case cf_DragCopy:
        BeginAreaCopy(W, C.Func, C.Point);
        break;
    case cf_CopyClipBrd:
        CopyToClipboard(C);
        break;
    case cf_Paste:
        BeginAreaPaste(W, C.Point, C.Func, C.Button);
        break;
    case cf_ToLine:
        ToLines(C);
        break;
    case cf_Scale:
        Scale(C);
        break;
    case cf_Sweep:
        Sweep(C);
        break;
    case cf_Visible:
    case cf_Invisible:
        ShowOrHide(C);
        break;
    case cf_SelectAllHeight:
        SelectArea(W, false, true, sa_Height);
        break;
    case cf_SelectAllLay:
        SelectArea(W, false, true, sa_Lay);
        break;
    case cf_SelectAllPage:
        SelectArea(W, false, true, sa_Page);
        break;
    case cf_AreaSelectLay:
        SelectArea(W, true, true, sa_Lay);
        break;
    case cf_AreaSelectLays:
        SelectArea(W, true, true, sa_Page);
        break;
    case cf_ActivRouter:
        ShowRoutes(C);
        break;
    case cf_Route:
        PlaceRoutes(C);
        break;
    case cf_SubDrawing:
        InsertSubDrawing(W);
        break;
    case cf_ClipMove:
        ClipMove(C);
        break;
    default:
        break;
    }
}

} // namespace

// Gives the area a box if it lacks one and hangs its preview on the cursor. If the box stays
// invalid or there is no page, no figure is made, though the last pointed position has been set.
// ARef is the offset from pointer to low corner, as ArmMove computes it.
void StartAreaRubberBand(TDocWindow& AWindow, TSelectArea& AArea, int AMode,
                         const T3DLongPoint& ARef)
{
    if (!AArea.AreaValid())
        AArea.AreaBox(AWindow.MouseSnap());
    AWindow.SetLastPointed(LowCorner(AArea));
    if (!AArea.AreaValid() || !AWindow.CurPage())
        return;
    TDefsObject* D = Defs();
    AWindow.SetRubbFigur(WindowFigur(
        CreateAreaRubbFigur(AWindow.DrawControl(), AArea, AWindow.CurPage()->Lines(),
                            AWindow.CurPage(), TRubbMode(AMode), D && D->SnapRubberBand(),
                            AWindow.MouseSnap(), ARef, Designing(AWindow))));
    AWindow.SetRubberBand(true);
    AWindow.SetHint(Format(GetLanguageText(1652), {GetLanguageTextNoHotkey(1654)}));
}

// Returns an empty string for a usable factor, otherwise the message to show. AFactor is zero on
// every failure, so an earlier value cannot slip through.
String CheckScaleFactor(const String& AText, const TLongBox& ABox, double& AFactor)
{
    AFactor = 0;
    double Factor = 0;
    if (!TryTextToFloatDot(AText.trimmed(), Factor) || !std::isfinite(Factor) || Factor <= 0)
        return GetLanguageText(207);
    // The coordinate farthest from zero decides, because it is the first to leave the Integer
    // range. With a 32-bit Integer and a coordinate of 1,000,000,000, factor 3 is refused and the
    // message names about 2.147 as the largest. A box lying wholly at zero has no upper limit.
    const double Max = double(std::numeric_limits<Integer>::max());
    const double High = std::max({std::abs(double(ABox.Xhi)), std::abs(double(ABox.Yhi)),
                                  std::abs(double(ABox.Zhi)), std::abs(double(ABox.Xlo)),
                                  std::abs(double(ABox.Ylo)), std::abs(double(ABox.Zlo))});
    if (High > 0 && std::round(High * Factor) > Max)
        return Format(GetLanguageText(63800), {AText.trimmed(), FormatFloatShort(Max / High)});
    AFactor = Factor;
    return String();
}

void HandleAreaCommand(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                       TCommFunc AFunc, TMouseButton AButton)
{
    if (!AWindow.SelectStatus() || !AWindow.CurPage())
        return;
    RunHandlerFrame(
        AWindow, APoint, AFunc, AButton,
        [](THandlerCall& C) {
            // A selected picture takes precedence: its own handler gets the command, and false is
            // returned in place of the true that lets the area tool go on.
            if (!C.Window.SelectStatus()->CurPicture)
                return true;
            HandlePictureCommand(C.Window, C.Point, C.Func, C.Button);
            return false;
        },
        &Dispatch);
}
