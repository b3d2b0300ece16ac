/*
 * Routes the commands of the line tool to the routines that carry them out, and holds the routines
 * that select lines and exchange their data with the speed bar and the data dialog.
 * HandleLineCommand passes Dispatch to RunHandlerFrame, and Dispatch picks a routine by command
 * function and, for some commands, by the window's command mode. The routines share the window's
 * TSelectStatus, its LineLink as carrier of pen width, colour and style, and one TLineToolState
 * per window. A selection has to exist before the data commands: they work on CurLine or, under
 * MultiSelect, on the lines of CurArea, and change nothing when neither is there.
 */
#include "handlers/LineHandler.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Units.h"
#include "handlers/AreaHandler.h"
#include "handlers/HandlerServices.h"
#include "handlers/LineRoutines.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "links/LineLink.h"
#include "links/SymbTextLink.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "selection/SelectStatus.h"
#include "selection/WindowSelection.h"
#include "symbols/SelectArea.h"
#include "uicore/Dialogs.h"

#include <QCursor>

#include <limits>
#include <map>
#include <memory>

namespace {

// A function-local static is built on first use, so a library may register its dialogs during
// static initialisation whatever the order of the source files.
TLineToolServices& Services()
{
    static TLineToolServices S;
    return S;
}

} // namespace

// Replaces the whole record: a function left empty in AServices is absent afterwards, even if an
// earlier call had registered it.
void SetLineToolServices(TLineToolServices AServices)
{
    Services() = std::move(AServices);
}

const TLineToolServices& LineToolServices()
{
    return Services();
}

// Creates the record on first request. The map holds it by pointer, so the returned reference
// stays valid while other windows come and go, until this window is destroyed.
TLineToolState& LineToolStateOf(TDocWindow& AWindow)
{
    static std::map<const TDocWindow*, std::unique_ptr<TLineToolState>> States;
    auto It = States.find(&AWindow);
    if (It != States.end())
        return *It->second;
    auto& State = States[&AWindow];
    State = std::make_unique<TLineToolState>();
    // The lambda uses the pointer purely as a map key, since the window is already being torn down
    // when destroyed is emitted. Without the erase, a later window at the same address would
    // inherit the old joins and flags.
    const TDocWindow* Key = &AWindow;
    QObject::connect(&AWindow, &QObject::destroyed, [Key] { States.erase(Key); });
    return *State;
}

// The frame test comes first, so a frame that also has a jumper link gets 2325. A null line falls
// through to 2324.
int LineObjectWord(const TGdrLine* ALine)
{
    if (ALine && ALine->LineObjectType() == ot_RefFrame)
        return 2325;
    if (ALine && ALine->JumperLink())
        return 1916;
    return 2324;
}

String LineFirstPointText(const TGdrLine* ALine)
{
    if (!ALine || ALine->Count() == 0)
        return String();
    const TJoinPoint* P = ALine->FirstPoint();
    return FormatPointPairText(P->X, P->Y);
}

namespace linetool {

// Dereferences without a test. HandleLineCommand returns before the dispatch when the window has
// no select status, and the routines rely on that.
TSelectStatus& Sel(TDocWindow& AWindow)
{
    return *AWindow.SelectStatus();
}

// Without a host the action counts as unchecked.
bool ActionOn(int ACmdId)
{
    IDocWindowHost* Host = DocWindowHost();
    return Host && Host->ActionChecked(ACmdId);
}

// Tests the numeric values of the enum, so renumbering TLineStyle changes the result without a
// compile error. 25 is a box style, 26 is not, and 42 falls in the gap between 39-41 and 43-47.
bool IsBoxStyle(TLineStyle AStyle)
{
    const int S = int(AStyle);
    return (S >= 14 && S <= 25) || S == 31 || S == 32 || (S >= 39 && S <= 41) ||
           (S >= 43 && S <= 47);
}

bool SnapBand()
{
    TDefsObject* D = Defs();
    return D && D->SnapRubberBand();
}

// Without defaults the display time is 400; a configured time of zero or less switches the popup
// off.
void TimedPopup(TDocWindow& AWindow, const String& AText)
{
    TDefsObject* D = Defs();
    const int Time = D ? D->JumperLinkTime() : 400;
    if (Time <= 0 || AText.isEmpty())
        return;
    const QPoint At = AWindow.mapFromGlobal(QCursor::pos());
    ShowPopupMessageAt(At.x(), At.y(), Time, AText);
}

// Loads the link that later supplies the pen data for new or changed lines. A width of zero or
// less leaves the link's width as it was, while colour and style are taken over whatever they are.
void ReadSpeedBarIntoLink(TDocWindow& AWindow)
{
    IDocWindowHost* Host = DocWindowHost();
    TLineLink* Link = AWindow.LineLink();
    if (!Host || !Link)
        return;
    Integer Width = 0, Color = 0, Style = 0;
    Host->GetLineSpeedBar(Width, Color, Style);
    if (Width > 0)
        Link->ChangePenWidth(Width);
    Link->ChangePenIndex(Color);
    Link->ChangeLineStyle(TLineStyle(Style));
}

namespace {

// A selection that names no page counts as being on the current one.
bool SelectionOnCurrentPage(TDocWindow& W)
{
    TSelectStatus& S = Sel(W);
    return !S.SelectPage || S.SelectPage == W.CurPage();
}

// The link is filled first and the bar is then set from it, so the link holds the selection's data
// even without a host. A multi-selection whose area has no line list falls back to CurLine.
void ReadSelectionIntoSpeedBar(TDocWindow& W)
{
    TSelectStatus& S = Sel(W);
    TLineLink* Link = W.LineLink();
    if (!Link)
        return;
    if (S.MultiSelect && S.CurArea && S.CurArea->Lines())
        Link->GetLines(S.CurArea->Lines());
    else if (S.CurLine)
        Link->GetLine(S.CurLine);
    else
        return;
    if (IDocWindowHost* Host = DocWindowHost()) {
        Host->SetLineSpeedBar(Link->PenWidth(), Link->PenIndex(), Integer(Link->LineStyle()));
        Host->LineSpeedBarHook(W, W.LineMode(), W.ElectricLines(), W.InDesignSymbol());
    }
}

// The click's selection is completed (cf_Click).
void SelectClickedLine(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TGdrLine* L = S.CurLine;
    if (W.LastLine() || !L)
        return;
    if (W.LShiftPressed())
        ReadSelectionIntoSpeedBar(W);
    const bool Frame = L->LineObjectType() == ot_RefFrame;
    // Builds the edit menu status bit by bit. A visible single line that is no frame starts with
    // 0x5 + 0x20000 + 0x400 = 0x20405; a frame goes without 0x400.
    Cardinal Status = 0x5;
    Status |= L->Visible() ? 0x20000 : 0x10000;
    if (!Frame)
        Status |= 0x400;
    if (S.MultiSelect) {
        // The old highlight goes before the area's contents change; afterwards the selection would
        // no longer describe what is drawn.
        S.UnHighLight(W.DrawControl());
        // The argument is false when Ctrl is held with a button other than the right one.
        S.InsertCurLine(!(W.LCtrlPressed() && C.Button != mbRight));
        // A multi-selection works on whole lines, so no point or segment of the clicked line may
        // stay current.
        S.CurLinePoint = nullptr;
        S.CurLinePointEndOfSegment = nullptr;
        // One clicked line cannot speak for the whole area, so both visibility bits come from the
        // current menu status: 0x20405 becomes 0x405, and a menu holding 0x30000 makes it 0x30405.
        Status = (Status & ~Cardinal(0x30000)) | (W.EditMenuStatus() & 0x30000);
        // The area may have become empty through this click, and then it is not highlighted.
        S.HiLiArea = S.CurArea->Lines() && S.CurArea->Lines()->Count() > 0;
    } else {
        if (!Frame && IsBoxStyle(L->LineStyle()))
            Status |= 0x40;
        S.HiLiLine = true;
        if (S.AllSegments)
            L->SelectAllPoints();
        else if (S.CurLinePoint)
            L->SelectSegment(S.CurLinePoint, S.StartOfSeg, true);
    }
    // Drawn after the flags and the segment selection are set, because these decide what is
    // highlighted.
    S.HighLight(W.DrawControl());
    if (S.AllSegments)
        Status |= W.InDesignSymbol() ? 0xC002 : 0xC202;
    W.SetEditMenu(Status);
    if (IDocWindowHost* Host = DocWindowHost())
        Host->LineSpeedBarHook(W, W.LineMode(), W.ElectricLines(), W.InDesignSymbol());
    SendExtSelectMessage(S.MultiSelect ? 0 : 2, S.MultiSelect ? nullptr : L);
    W.update();
}

// Selects the next or previous line and brings it into view.
void StepLine(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    S.NextPrevLine(W.DrawControl(), C.Func == cf_Next);
    if (!S.CurLine)
        return;
    // The rectangle starts inverted, Left at the maximum and Right at the minimum, which is the
    // neutral start for growing a rectangle by comparison. Top starts at the minimum and Bottom at
    // the maximum, so Top is the larger coordinate.
    TLongRect R;
    R.Top = std::numeric_limits<Integer>::min();
    R.Right = std::numeric_limits<Integer>::min();
    R.Left = std::numeric_limits<Integer>::max();
    R.Bottom = std::numeric_limits<Integer>::max();
    S.CurLine->LineLongRect(R);
    W.AdjustZoomToRect(R);
}

// Finds lines by a swept rectangle or by a select-all mode, then turns the result into a
// highlighted multi-selection.
void SelectLineArea(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDocPage* Page = W.CurPage();
    // Read before ClearSelectStatus and written back after it, so the object group of the line
    // that was current survives the clearing.
    const Integer Group = S.CurLine ? S.CurLine->ObjGrpID() : 0;
    W.ClearSelectStatus(true);
    S.ObjGrpID = Group;
    if (C.Func == cf_Sweep) {
        const TLongPoint Start = W.AreaBoxLL();
        S.SetCurArea({Start.X, Start.Y, 0}, Snapped(W, C.Point), ActiveLayer(W));
        S.AreaFindLines(Page, true);
    } else {
        // cf_SelectAllPage and cf_AreaSelectLays both end up with sa_Page; InArea below is what
        // tells them apart.
        const TSelectAllMode Mode = C.Func == cf_SelectAllHeight ? sa_Height
                                    : C.Func == cf_SelectAllLay || C.Func == cf_AreaSelectLay
                                        ? sa_Lay
                                        : sa_Page;
        const bool InArea = C.Func == cf_AreaSelectLay || C.Func == cf_AreaSelectLays;
        S.SelectAll(Page, ActiveLayer(W), 0, InArea, Mode, so_Lines, ct_Auto, tt_None,
                    W.InDesignSymbol(), false);
    }
    TLines* Lines = S.CurArea ? S.CurArea->Lines() : nullptr;
    if (!Lines || Lines->Count() == 0) {
        S.MultiSelect = false;
        return;
    }
    S.HiLiArea = true;
    S.HighLight(W.DrawControl());
    // Inside a design symbol the status stays 0xC007. Elsewhere the base is 0xC207, plus 0x20000
    // for visible and 0x10000 for invisible lines, so a mixed selection gives 0x3C207.
    Cardinal Status = 0xC007;
    if (!W.InDesignSymbol()) {
        bool AnyVisible = false, AnyInvisible = false;
        Lines->VisibleStatus(AnyVisible, AnyInvisible);
        Status = AnyVisible ? 0x2C207 : 0xC207;
        if (AnyInvisible)
            Status |= 0x10000;
    }
    W.SetEditMenu(Status);
    S.MultiSelect = true;
    // A flag that is already set is kept; the lines are searched just when it is not.
    if (!S.ExtConnected)
        S.ExtConnected = Lines->AnyConnectedSymbols();
    if (C.Func == cf_AreaSelectLay || C.Func == cf_AreaSelectLays)
        S.CurArea->SetAreaValid(true);
    W.update();
}

void GetLineDataToSpeedBar(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!S.CurLine && !S.MultiSelect)
        return;
    // Validity flags from an earlier read are cleared first, so they cannot be taken for data of
    // this selection.
    if (TLineLink* Link = W.LineLink())
        Link->SetAllValidFlags(false);
    ReadSelectionIntoSpeedBar(W);
}

void SetLineDataFromSpeedBar(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    // A current line that is not highlighted does not count as selected here, so the speed bar
    // cannot change it.
    const bool One = S.LineHighLighted() && !S.MultiSelect;
    if ((!One && !S.MultiSelect) || !SelectionOnCurrentPage(W) || !W.LineLink())
        return;
    ReadSpeedBarIntoLink(W);
    if (One) {
        // The undo title is given before SetLineData records its step. The single line is also
        // entered in NetPoints with its page, which a multi-selection does not do.
        TitleNextStep(W, 362, LineObjectWord(S.CurLine), LineFirstPointText(S.CurLine));
        C.NetPoints.AddLine(S.CurLine, W.CurPage());
        C.HasNetPoints = true;
    } else {
        TitleNextStep(W, 362, 384, String());
    }
    TDocPage* Page = W.CurPage();
    S.SetLineData(W.DrawControl(), *W.LineLink(), Page ? Page->Symbols() : nullptr,
                  W.MainUndoList());
    W.FileHasChanged();
}

void LineDataDialog(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if ((!S.CurLine && !S.MultiSelect) || !SelectionOnCurrentPage(W)) {
        // A double click without a usable line may still be meant for a reference or a data field;
        // the data field is tried just when no reference was hit.
        if (C.Func == cf_DblClk && !W.CheckReferenceHit(W.LastClickPos()))
            W.CheckDataFieldLinkHit(W.LastClickPos());
        return;
    }
    const auto& Dialog = LineToolServices().LineDataDialog;
    if (!Dialog || !W.LineLink() || !W.SymbTextLink())
        return;
    // Both links come from the lines: the texts written back on OK are the dialog's, never
    // what the text link held from another object.
    W.LineLink()->SetAllValidFlags(false);
    W.SymbTextLink()->SetCompareData(false);
    if (S.MultiSelect && S.CurArea && S.CurArea->Lines()) {
        W.LineLink()->GetLines(S.CurArea->Lines());
        W.SymbTextLink()->GetLines(S.CurArea->Lines());
    } else {
        W.LineLink()->GetLine(S.CurLine);
        W.SymbTextLink()->GetLine(S.CurLine);
    }
    // On cancel the lines, the history and the file's changed state stay untouched; the two links
    // keep what was read into them.
    if (!Dialog(W, !S.MultiSelect))
        return;
    TitleNextStep(W, S.CurLine && S.CurLine->LineObjectType() == ot_RefFrame ? 1726 : 213, 0,
                  S.MultiSelect ? String() : LineFirstPointText(S.CurLine));
    S.SetLineTextsAndData(W.DrawControl(), *W.SymbTextLink(), *W.LineLink(), W.MainUndoList());
    // Runs after the data has been written, so the list is refreshed from the new values.
    if (const auto& Update = LineToolServices().SelectWindowUpdateLines;
        Update && S.MultiSelect && S.CurArea && S.CurArea->Lines())
        Update(W, S.CurArea->Lines());
    W.FileHasChanged();
}

// Every line of the current line's name, or of a name asked for.
void SelectLinesByName(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!S.CurLine) {
        // The window selects them and lists a selection over several pages itself.
        const auto& Ask = DataInputServices().ExecuteNameInputDialog;
        String Name;
        if (Ask && Ask(W, GetLanguageTextNoHotkey(1659), Name, ot_Line, false))
            SelectAllLineName(W, Name);
        W.update();
        return;
    }
    // Kept in a variable because the selection below may replace CurLine, while the list still has
    // to mark the row of the line clicked.
    TGdrLine* Clicked = S.CurLine;
    const String Name = Clicked->ComponentName();
    if (Name.trimmed().isEmpty())
        return;
    S.SelectAllLineName(W.DrawControl(), Name, false);
    TLines* Found = S.AreaHighLighted() && S.CurArea ? S.CurArea->Lines() : nullptr;
    // The list holds page markers in front of each page's lines.
    int Count = 0;
    // Entries that are not lines give null and are left out: a marker, a line, a marker and a line
    // give Count() 4 but a result of 2.
    for (int I = 0; Found && I < Found->Count(); ++I)
        Count += Found->Line(I) ? 1 : 0;
    // A single line on one page is not worth a list, so the window is shown for a multi-page
    // selection or from two lines up.
    if (const auto& Show = LineToolServices().SelectWindowShowLines;
        Show && Found && (S.MultiPageSelect || Count > 1))
        Show(W, 1659, Found, Clicked);
    // The highlight passes from the single line to the area.
    S.HiLiLine = false;
    S.MultiSelect = S.AreaHighLighted();
    W.update();
}

void SelectLineToIntersection(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    if (!S.CurLine || S.MultiSelect)
        return;
    // The highlight is removed while the selection still matches the drawing, and drawn again for
    // the changed one.
    S.UnHighLight(W.DrawControl());
    S.SelectToIntersect();
    S.HighLight(W.DrawControl());
}

void Dispatch(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    const TCommandMode Mode = W.CommandMode();
    switch (C.Func) {
    // In modes other than copy and normal a point is ignored.
    case cf_Point:
        if (Mode == M_Copy)
            PlaceCopiedLine(C);
        else if (Mode == M_Normal)
            LineClick(C);
        break;
    case cf_Draw:
        BeginDrawLine(C);
        break;
    case cf_Change:
        ApplySpeedBarToLineInProgress(C);
        break;
    case cf_Cut:
    case cf_Delete:
        DeleteOrCut(C);
        break;
    case cf_Move:
    case cf_Drag:
        MoveLinePointCommand(C);
        break;
    case cf_Click:
        SelectClickedLine(C);
        break;
    case cf_DblClk:
    case cf_Data:
        LineDataDialog(C);
        break;
    case cf_Copy:
        CopyLine(C);
        break;
    // Passed on to the area handler; a single selected line without an area is not copied to the
    // clipboard here.
    case cf_CopyClipBrd:
        if (Sel(W).MultiSelect || Sel(W).AreaHighLighted())
            HandleAreaCommand(W, C.Point, C.Func, C.Button);
        break;
    case cf_Paste:
        PasteLine(C);
        break;
    case cf_SetData:
        SetLineDataFromSpeedBar(C);
        break;
    case cf_GetData:
        GetLineDataToSpeedBar(C);
        break;
    case cf_End:
        FinishLineAtLastPoint(C);
        break;
    case cf_Trim:
        TrimCommand(C);
        break;
    case cf_SelIntSec:
        SelectLineToIntersection(C);
        break;
    case cf_InsertPoint:
        InsertPointCommand(C);
        break;
    case cf_FoldCorner:
        FoldCornerCommand(C);
        break;
    case cf_Sweep:
    case cf_SelectAllHeight:
    case cf_SelectAllLay:
    case cf_SelectAllPage:
    case cf_AreaSelectLay:
    case cf_AreaSelectLays:
        // The same sweep gathers pins while signals are being joined, and lines in the other
        // modes.
        if (C.Func == cf_Sweep && Mode == M_JoinCon)
            SweepJoinConnections(C);
        else
            SelectLineArea(C);
        break;
    // The command mode carries the sequence: from normal mode the command starts a series
    // (M_JoinCon), a pin is picked, and if a position is wanted M_JoinPos takes one more click
    // before returning to M_JoinCon.
    case cf_JoinSignal:
        if (Mode == M_JoinCon)
            PickJoinConnection(C);
        else if (Mode == M_JoinPos)
            PickJoinPosition(C);
        else if (Mode == M_Normal)
            BeginJoinSignal(C);
        break;
    case cf_Visible:
    case cf_Invisible:
        ShowOrHide(C);
        break;
    case cf_Undo:
        LineUndone(C);
        break;
    case cf_Next:
    case cf_Prev:
        StepLine(C);
        break;
    case cf_SelectName:
        SelectLinesByName(C);
        break;
    case cf_InvLineAngle:
        InvertDrawingDirection(C);
        break;
    case cf_ActivRouter:
        ActivateLineRouter(W);
        break;
    case cf_RefFrame:
        StartRefFrame(C);
        break;
    case cf_Cloud:
        StartCloud(C);
        break;
    case cf_ToFront:
    case cf_StepForward:
        RaiseLine(C);
        break;
    case cf_ToBack:
    case cf_StepBack:
        LowerLine(C);
        break;
    case cf_RotateLineStyle:
        RotateLineStyle(C);
        break;
    case cf_SwitchFlowDirection:
        SwitchFlowDirection(C);
        break;
    case cf_WithArrow:
    case cf_WithoutArrow:
    case cf_WithIsolation:
    case cf_WithoutIsolation:
        ToggleArrowOrInsulation(C);
        break;
    case cf_WithWireNo:
    case cf_WithOutWireNo:
        ToggleWireNumber(C);
        break;
    case cf_ShowNet:
        ShowNet(C);
        break;
    case cf_ListNet:
        ListNet(C);
        break;
    case cf_MarkNet:
        MarkNet(C);
        break;
    case cf_HiLiNet:
        HighlightNet(C);
        break;
    case cf_CheckNet:
        CheckNet(C);
        break;
    default:
        break;
    }
}

} // namespace
} // namespace linetool

void HandleLineCommand(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                       TCommFunc AFunc, TMouseButton AButton)
{
    if (!AWindow.SelectStatus() || !AWindow.CurPage())
        return;
    RunHandlerFrame(
        AWindow, APoint, AFunc, AButton,
        [](THandlerCall& C) {
            C.SwitchOnlyWithoutObjectCmd = true;
            return true;
        },
        &linetool::Dispatch);
    // Looked at after the frame has returned, because a routine run inside it may have set the
    // flag. It is cleared before ChangeCommand, so a command triggered by the change does not find
    // it still set.
    TLineToolState& State = LineToolStateOf(AWindow);
    if (State.ChangeToSymbol) {
        State.ChangeToSymbol = false;
        AWindow.ChangeCommand(c_Symbol, false);
    }
}
