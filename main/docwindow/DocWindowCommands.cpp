// Command state and tool dispatch of the document window.

#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindowHost.h"
#include "files/OleLinks.h"
#include "foundation/Language.h"
#include "foundation/Snap.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "links/LineLink.h"
#include "links/SymbTextLink.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "symbols/Connection.h"
#include "symbols/ExtObj.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QGuiApplication>

namespace {

bool CtrlHeld()
{
    // queryKeyboardModifiers asks the window system for the keys as they are at this moment;
    // keyboardModifiers would give the state as of the last event Qt handled.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

// The handler of an object kind; false for the kinds that go nowhere.
bool HandlerKindOf(TKvnCommand ACommand, TDocHandlerKind& AKind)
{
    // AKind is written just in the five cases that return true, so a caller must test the result
    // before it reads the kind.
    switch (ACommand) {
    case c_Symbol:
        AKind = hk_Symbol;
        return true;
    case c_Line:
        AKind = hk_Line;
        return true;
    case c_Text:
        AKind = hk_Text;
        return true;
    case c_Arc:
        AKind = hk_Arc;
        return true;
    case c_Area:
        AKind = hk_Area;
        return true;
    default:
        return false;
    }
}

} // namespace

// For functions that need no cursor position. The handler still gets a point here, a default one,
// while the direct calls with std::nullopt tell it that there is none.
void TDocWindow::HandleCommand(TCommFunc AFunc, TMouseButton AButton)
{
    HandleCommand(T3DLongPoint{}, AFunc, AButton);
}

void TDocWindow::HandleCommand(const T3DLongPoint& APoint, TCommFunc AFunc, TMouseButton AButton)
{
    // A selected object's kind wins over the tool.
    TKvnCommand Kind = FCurCommand;
    // Example: with the line tool current and a text selected, ObjectCmd gives c_Text and the text
    // handler gets the call. c_None means the selection names no kind, and the current tool stays
    // in charge.
    if (FSelectStatus && SelectionServices().ObjectCmd) {
        const TKvnCommand Selected = SelectionServices().ObjectCmd(*FSelectStatus);
        if (Selected != c_None)
            Kind = Selected;
    }
    // This command has its own method and no entry in the handler table, so it has to leave before
    // HandlerKindOf, which would drop it.
    if (Kind == c_XYico) {
        HandleXYicoCommand(APoint, AFunc);
        return;
    }
    // Handler is filled by HandlerKindOf. For a kind without a handler the call ends here without
    // effect.
    TDocHandlerKind Handler;
    if (HandlerKindOf(Kind, Handler))
        CallCommandHandler(Handler, *this, APoint, AFunc, AButton);
}

void TDocWindow::RedrawCurrentFigure()
{
    if (!FDrawActive)
        return;
    // The area handler is called directly with no point, past HandleCommand, which would hand it a
    // default point and could let a selected object's kind take the call.
    if (FCurCommand == c_Area)
        CallCommandHandler(hk_Area, *this, std::nullopt, cf_Draw, mbLeft);
    else
        HandleCommand(cf_Draw, mbLeft);
}

void TDocWindow::ChangeCommand(TKvnCommand ACommand, bool ForceChange)
{
    // Choosing the current tool again is a no-op unless forced; a forced call runs the whole reset
    // below for the same tool. Force does not get past the idle test that follows.
    if (ACommand == FCurCommand && !ForceChange)
        return;
    // An outside application started from the window runs until ApplicationIdleOff.
    if (FCurCommand == c_ApplIdle)
        return;
    IDocWindowHost* Host = DocWindowHost();
    // The angle box is reset on a real change of tool, and just for the three kinds named here.
    // Without a host there is no box to reset.
    if (ACommand != FCurCommand && ACommand != FAutoCommand && Host &&
        (ACommand == c_Symbol || ACommand == c_Text || ACommand == c_Area)) {
        try {
            Host->ResetAngleBox(ACommand);
        } catch (const std::exception&) {
            // A speed bar that refuses the text keeps its angle.
        }
    }
    // Leaving the line tool puts back the pen that GetLastLineData set aside. This happens before
    // the speed bars are refreshed for the new tool.
    if (ACommand != c_Line)
        SetLastLineData();
    // Both clearing calls run while FCurCommand is still the old tool, so the cf_End sent by
    // ClearCommandStatus reaches the handler that owns the unfinished work. The selection goes
    // first because the kind of a selected object would otherwise decide where that cf_End goes.
    ClearSelectStatus(true);
    ClearCommandStatus(dm_NoAct);
    // Set after the clearing calls, since ClearCommandStatus may itself put FOldCommand into
    // FCurCommand when it ends c_XYico.
    FCurCommand = ACommand;
    FAutoCommand = ACommand;
    UpdateMenusAndSpeedBars();
    // dm_NoAct left FDrawActive as it was, so if drawing was on, the new tool gets cf_Draw here
    // and goes on drawing at once.
    RedrawCurrentFigure();
    UpDateEditMenu();
    if (Host)
        Host->EnableRouterCommands(FCurCommand, FLineMode);
    FocusWindow();
    RepaintFormAndCursor();
}

// Switches to the tool that matches the object by reusing the click handlers. Their permission
// checks therefore apply, and for symbols, lines, texts and arcs an object of the kind already
// current toggles drawing instead of changing the tool. A null object matches no branch and
// changes nothing.
void TDocWindow::ObjectChangeCommand(TObject* AObject)
{
    if (dynamic_cast<TConnection*>(AObject)) {
        FunctionsSymbolsClick(this);
        // Switching to the connections of the symbol tool comes with symbol design.
    } else if (dynamic_cast<TGdrSymbol*>(AObject)) {
        FunctionsSymbolsClick(this);
    } else if (dynamic_cast<TGdrLine*>(AObject)) {
        FunctionsLinesClick(this);
    } else if (dynamic_cast<TGdrText*>(AObject)) {
        FunctionsTextsClick(this);
    } else if (dynamic_cast<TArc*>(AObject)) {
        FunctionsArcsClick(this);
    }
}

// Brings the window back to its resting state: the old tool is told to end, then its figures,
// modes and button flags are dropped. DrawMode decides at the end what becomes of drawing.
void TDocWindow::ClearCommandStatus(TDrawMode DrawMode)
{
    IDocWindowHost* Host = DocWindowHost();
    SetHint(String());
    ClearRefOrigo();
    if (FSearchThread)
        RestoreSearchThread(false);
    FQueryDirection = false;
    FInvertedAngleLine = false;
    FAreaBoxValid = false;
    FAreaBox = {};
    FRubberBand = false;
    FNewGroupIndex = 0;
    if (Host)
        Host->SetDragMouseDown(false);

    // The end goes out before the current figures are released below, so the handler can still
    // finish or discard them. Resetting them first would leave it nothing to work on.
    HandleCommand(cf_End, mbLeft);
    FreeRouter();

    FFromPickMenu = false;
    FFromCompList = false;
    FFromPlaceAccessory = false;
    FIsCopy = false;
    FMultiPlaceLine.reset();
    // A symbol that came with a copied signal from the line command has to outlive this reset; the
    // other current objects are released regardless.
    if (!FFromLineCommandWithCopiedSignal)
        FCurrentSymbol.reset();
    FCurrentCableWires.reset();
    FRubbSymbol.reset();
    FCurrentConn.reset();
    FCurrentLine.reset();
    FCurrentText.reset();
    FCurrentArc.reset();
    FCurrentPicture.reset();
    // Takes bit 128 out and leaves the other bits alone: a status of 130 becomes 2, and 2 stays 2.
    FSymbRenameStatus &= ~Cardinal(128);
    FCurrentArea.reset();
    FCurrentOleArea.reset();

    // c_XYico is a passing command that gives way to the tool before it. This must follow the
    // cf_End above, which still has to reach HandleXYicoCommand.
    if (FCurCommand == c_XYico) {
        FCurCommand = FOldCommand;
        UpdateMenusAndSpeedBars();
    }

    // Tests FCommandMode, so it has to stand before the assignment of M_Normal a few lines down;
    // after that the pending components would stay.
    if ((FCommandMode == M_MecLoadPoint || FCommandMode == M_PowerLoadPoint ||
         FCommandMode == M_PlaceAvailPoint) &&
        FDrawing && SelectionServices().ClearPendingComponents)
        SelectionServices().ClearPendingComponents(*FDrawing);

    FCreateUserView = false;
    FCommandMode = M_Normal;
    FOldCommandMode = M_Normal;
    FAreaMode = am_LeftLow;
    FSweepActive = false;
    FDragActive = false;
    FLButtonDown = false;
    FmbLAltPressed = FmbLCtrlPressed = FmbLShiftPressed = false;
    FmbRAltPressed = FmbRCtrlPressed = FmbRShiftPressed = false;
    FJoinPointKnown = false;
    FJoinSymbolKnown = false;
    FKeepCableDirection = false;
    FCountMode = cm_None;

    if (Host)
        Host->SetActionChecked(ci_ViewZoom, false);

    // dm_Off and dm_On set the drawing state, dm_On also starting the current tool. dm_Keep
    // restarts the tool if drawing was on already, as RedrawCurrentFigure returns at once
    // otherwise. dm_NoAct leaves both alone, for callers that handle drawing themselves.
    switch (DrawMode) {
    case dm_Off:
        SetDrawActive(false);
        break;
    case dm_On:
        SetDrawActive(true);
        RedrawCurrentFigure();
        break;
    case dm_Keep:
        RedrawCurrentFigure();
        break;
    case dm_NoAct:
        break;
    }
    // Sweeping and dragging are open while drawing is off. They are worked out after the switch
    // because it may have changed FDrawActive.
    FSweepEnabled = !FDrawActive;
    FDragEnabled = !FDrawActive;
    if (FSymbTextLink)
        FSymbTextLink->GetNameMode = gs_Same;
}

namespace {

// The kind of the spaced objects as the spacing step's title names it.
int SpaceKindText(const TDocWindow& W)
{
    // The result is a text number that ObjectSpace passes on to the selection's Space service.
    // Connections are a mode of the symbol tool, so they need the second test: 2326 for them, 171
    // for the other symbol modes.
    switch (W.CurCommand()) {
    case c_Symbol:
        return W.SymbolMode() == sm_Connection ? 2326 : 171;
    case c_Line:
        return 172;
    case c_Text:
    case c_Arc:
        return 174;
    default:
        return 137;
    }
}

} // namespace

// Works as a step machine whose state lives in the caller's AMode. The first call goes from
// M_Normal to M_SpaceStart, the next point sets the anchor and leads to M_SpaceEnd, and the point
// after that does the spacing. It ends in M_Normal, or in M_SpaceNewPos if the selection wants
// another position. A distance entered in the dialog saves the second point.
void TDocWindow::ObjectSpace(TCommandMode& AMode, const std::vector<TMainObject*>& AObjects,
                             TSelectObject AKind, const T3DLongPoint& APoint)
{
    const TSelectionServices& Sel = SelectionServices();
    // The steps depend on all four services, so if one is missing the mode falls back to M_Normal
    // instead of waiting for a point that could not be used.
    if (!FSelectStatus || !Sel.Space || !Sel.SetSpaceAnchor || !Sel.SpaceOptions ||
        !Sel.SpaceEndFromAnchor) {
        AMode = M_Normal;
        return;
    }
    TSelectStatus& S = *FSelectStatus;
    const auto StartLine = [&](const T3DLongPoint& AFrom, int AHint) {
        if (HasPreviewServices() && PreviewServices().LineFigur)
            SetRubbFigur(PreviewServices().LineFigur(DrawControl(), AFrom, FMouseSnap));
        // SetRubbFigur has set this flag from the figure it got. Setting it again keeps the rubber
        // band state on even when no preview figure could be made.
        FRubberBand = true;
        SetHint(GetLanguageText(Word(AHint)));
    };
    const auto FromFirstObject = [&] {
        // The line starts at the first object that has a status point; null entries and objects
        // without one are passed over. If none has one, neither line nor hint appears, though the
        // mode has moved on.
        for (TMainObject* O : AObjects)
            if (const TStatusPoint* P = O ? O->AsStatusPoint() : nullptr) {
                StartLine(SnapPointCopy(P->Position(), FMouseSnap), 791);
                return;
            }
    };
    // Spaces to AEnd; a new position the selection asks for leads to M_SpaceNewPos.
    const auto Run = [&](const T3DLongPoint& AEnd, bool ADistance) {
        // The mode is reset before the call, so M_Normal is what remains unless the branch below
        // asks for a new position.
        AMode = M_Normal;
        FRubberBand = false;
        // Space runs in both cases. Its true result counts just when an end point was given,
        // because an entered distance asks for no further position.
        if (Sel.Space(S, *this, AEnd, ADistance, AKind, SpaceKindText(*this)) && !ADistance) {
            FreeRubberband();
            AMode = M_SpaceNewPos;
            FromFirstObject();
            return;
        }
        // With false the Unhighlight service is left out, while the selection itself is still
        // cleared.
        ClearSelectStatus(false);
        SetHint(String());
    };
    switch (AMode) {
    case M_Normal:
        FreeRubberband();
        AMode = AObjects.empty() ? M_Normal : M_SpaceStart;
        FromFirstObject();
        break;
    case M_SpaceStart: {
        FreeRubberband();
        AMode = M_SpaceEnd;
        const T3DLongPoint Anchor = SnapPointCopy(APoint, FMouseSnap);
        TSelectionServices::TSpaceOptions Options = Sel.SpaceOptions(S);
        // The anchor is set before the dialog opens and once more after it, since the dialog may
        // change the alignment and sorting held in Options.
        Sel.SetSpaceAnchor(S, Anchor, Options);
        T3DLongPoint Distance{};
        if (const TSpaceDialog& Dialog = SpaceDialog()) {
            const bool Symbols = CurCommand() == c_Symbol && SymbolMode() != sm_Connection;
            const IDocWindowHost* Host = DocWindowHost();
            // Without a host the dialog gets unit index 2. A false result means cancelled: the
            // spacing ends, and the selection is cleared with its highlight.
            if (!Dialog(FDrawControl && FDrawControl->Mode3D(), Symbols, Options.Align, Distance,
                        Host ? Host->MeasureUnitIndex() : 2, Options.AlfaSort)) {
                AMode = M_Normal;
                ClearSelectStatus(true);
                SetHint(String());
                break;
            }
            Sel.SetSpaceAnchor(S, Anchor, Options);
        }
        // An all-zero distance means that none was entered, so the user shows it with a second
        // point. With a distance of (500, 0, 0), Run spaces at once and M_SpaceEnd, set above, is
        // replaced before the caller sees it.
        if (!(Distance == T3DLongPoint{})) {
            Run(Distance, true);
            break;
        }
        StartLine(Anchor, 792);
        break;
    }
    case M_SpaceEnd:
        Run(SnapPointCopy(APoint, FMouseSnap), false);
        break;
    case M_SpaceNewPos:
        // Here the point moves the anchor and the end is derived from it, rather than being the
        // point itself. Run may answer with M_SpaceNewPos again, so this step can repeat.
        Sel.SetSpaceAnchor(S, SnapPointCopy(APoint, FMouseSnap), Sel.SpaceOptions(S));
        Run(Sel.SpaceEndFromAnchor(S), false);
        break;
    default:
        break;
    }
}

void TDocWindow::CopyToClipBoard(const TLongBox& ABox)
{
    if (FSelectStatus && SelectionServices().CopyToClipBoard)
        SelectionServices().CopyToClipBoard(*FSelectStatus, *this, ABox);
}

// The result tells whether the selection was highlighted on entry, not whether clearing succeeded.
// ClearMode decides if the highlight is taken off as well.
bool TDocWindow::ClearSelectStatus(bool ClearMode)
{
    IDocWindowHost* Host = DocWindowHost();
    const TSelectionServices& Sel = SelectionServices();
    // Has to be read before Unhighlight and Clear, which change what it asks about.
    const bool WasHighlighted = FSelectStatus && Sel.Highlighted && Sel.Highlighted(*FSelectStatus);
    if (Host) {
        Host->ReactivateSpeedButtons();
        Host->LastTextBoxHook(*this, String(), 0);
    }
    HideSelectionWindowFor(nullptr, false);
    // Unhighlight needs the selection with its objects still in it, so it comes before Clear.
    if (ClearMode && FSelectStatus && Sel.Unhighlight)
        Sel.Unhighlight(*FSelectStatus, *this);
    if (FSelectStatus && Sel.Clear)
        Sel.Clear(*FSelectStatus);
    FreeRouter();
    SetEditMenu(0);
    // Refreshes the bar of the tool that is current now. When ChangeCommand calls this, that is
    // still the tool being left.
    switch (FCurCommand) {
    case c_Symbol:
        UpdateSymbolSpeedBar();
        break;
    case c_Line:
        if (Host)
            Host->LineSpeedBarHook(*this, FLineMode, FElectricLines, FInDesignSymbol);
        break;
    case c_Text:
        UpdateTextSpeedBar();
        break;
    case c_Arc:
        UpdateArcSpeedBar();
        break;
    case c_Area:
        UpdateAreaSpeedBar();
        break;
    default:
        break;
    }
    RestoreSnap();
    // Listeners are told after the selection is cleared, so what they read is the new state. The
    // event also fires when nothing was selected.
    FEventLaunchers.FireSelectionChanged(this);
    if (Host)
        Host->ForgetCursorHook(*this);
    return WasHighlighted;
}

void TDocWindow::FreeRubberband()
{
    // The figure is erased by drawing it once more, so it must be hidden while it still exists.
    HideRubbFigur();
    FRubbFigur.reset();
    FRubberBand = false;
}

void TDocWindow::FreeRouter()
{
    // The drawn route is taken off the window before the router that knows it is released. Without
    // preview services the router is just dropped.
    if (FRouter && HasPreviewServices()) {
        PreviewServices().UnDrawRouter(*FRouter);
        update();
    }
    FRouter.reset();
}

void TDocWindow::SetRubbFigur(TServicePtr<TRubbFigur> AValue)
{
    // The old figure is erased and freed before the new one takes its place. A null AValue thus
    // ends the rubber band, and FRubberBand becomes false.
    FreeRubberband();
    FRubbFigur = std::move(AValue);
    FRubberBand = bool(FRubbFigur);
}

void TDocWindow::HideRubbFigur()
{
    // The shown flag matters because drawing toggles: a second erase would paint the figure back.
    if (!FRubbFigur || !FRubbFigurShown || !HasPreviewServices())
        return;
    // Drawing again at the same place erases it.
    PreviewServices().DrawFigur(*FRubbFigur, FDrawControl.get(), FRubbFigurAt,
                                FRubbFigurObjectSnap);
    FRubbFigurShown = false;
    update();
}

// Returns the point DrawFigur gives, which need not be the cursor. With no figure or no preview
// services the cursor comes back unchanged.
T3DLongPoint TDocWindow::MoveRubbFigur(const T3DLongPoint& ACursor, bool UseSymbolObjectSnap)
{
    if (!FRubbFigur || !HasPreviewServices())
        return ACursor;
    HideRubbFigur();
    // Place and snap choice are kept so that HideRubbFigur can repeat exactly this drawing and so
    // erase it.
    FRubbFigurAt = ACursor;
    FRubbFigurObjectSnap = UseSymbolObjectSnap;
    const T3DLongPoint P =
        PreviewServices().DrawFigur(*FRubbFigur, FDrawControl.get(), ACursor, UseSymbolObjectSnap);
    FRubbFigurShown = true;
    update();
    return P;
}

void TDocWindow::SetRouter(TServicePtr<TRouter> AValue)
{
    FreeRouter();
    FRouter = std::move(AValue);
}

bool TDocWindow::RouteTo(const T3DLongPoint& ACursor)
{
    if (!FRouter || !HasPreviewServices())
        return false;
    const TPreviewServices& S = PreviewServices();
    // The old route is removed while the router still holds it, as Route is about to replace it.
    // If routing fails, no route is left on the window and the result is false.
    S.UnDrawRouter(*FRouter);
    const bool Routed = S.Route(*FRouter, ACursor, FMouseSnap);
    if (Routed)
        S.DrawRouter(*FRouter);
    update();
    return Routed;
}

void TDocWindow::SetLastLineData()
{
    IDocWindowHost* Host = DocWindowHost();
    // A template width above 0 marks a pen that was set aside. With 0 there is nothing to give
    // back.
    if (!Host || !FLastLineData || FLastLineData->PenWidth() <= 0)
        return;
    Host->SetLineSpeedBar(FLastLineData->PenWidth(), Integer(FLastLineData->PenIndex()),
                          Integer(FLastLineData->LineStyle()));
    // Marks the pen as given back, so further calls do nothing until GetLastLineData stores
    // another one.
    FLastLineData->SetPenWidth(0);
}

// Despite the name, this sets the ordinary pen aside and puts a special one in use. Example: the
// bar shows width 25 and AWidth is 50. The template then keeps 25 while link and bar hold 50;
// SetLastLineData later shows 25 again and sets the template's width to 0.
void TDocWindow::GetLastLineData(Integer AWidth, Integer AColor, Integer AStyle)
{
    IDocWindowHost* Host = DocWindowHost();
    if (AWidth <= 0 || !Host || !FLastLineData)
        return;
    // The speed bar's pen goes through the line link into the template; the link then holds
    // the special pen the speed bar shows.
    Integer Width = 0, Color = 0, Style = 0;
    Host->GetLineSpeedBar(Width, Color, Style);
    FLineLink->ChangePenWidth(Width);
    FLineLink->ChangePenIndex(Color);
    FLineLink->ChangeLineStyle(TLineStyle(Style));
    FLineLink->SetLine(FLastLineData.get());
    FLineLink->ChangePenWidth(AWidth);
    FLineLink->ChangePenIndex(AColor);
    FLineLink->ChangeLineStyle(TLineStyle(AStyle));
    Host->SetLineSpeedBar(AWidth, AColor, AStyle);
}

void TDocWindow::SetDataButton(QObject*)
{
    HandleCommand(cf_SetData, mbLeft);
}

void TDocWindow::GetDataButton(QObject*)
{
    HandleCommand(cf_GetData, mbLeft);
}

bool TDocWindow::LineWithPointsBeingDrawn() const
{
    return FLastLine && FLastLine->Count() > 0;
}

void TDocWindow::ToggleDraw()
{
    // The state flips first and DrawBtnClick then acts on the new value, so the two calls cannot
    // change places.
    SetDrawActive(!FDrawActive);
    DrawBtnClick();
}

void TDocWindow::EditDrawClick(QObject* Sender)
{
    if (!Allowed(ci_EditDraw, Sender))
        return;
    ToggleDraw();
}

// Offers cf_Draw to the current tool and returns whether drawing is still on afterwards. The flag
// is read again because the handler may have switched it off.
bool TDocWindow::EndActiveDraw()
{
    if (FDrawActive) {
        if (FCurCommand == c_Area)
            CallCommandHandler(hk_Area, *this, std::nullopt, cf_Draw, mbLeft);
        else
            HandleCommand(cf_Draw, mbLeft);
    }
    return FDrawActive;
}

void TDocWindow::DrawBtnClick()
{
    // Noted before the clearing below, whose cf_End may finish the line and so lose the answer.
    const bool LineInWork = FCurCommand == c_Line && LineWithPointsBeingDrawn();
    // If drawing is on and the tool accepts it, the work is done. If drawing was turned off, or
    // the tool ended it itself, the clean-up below runs.
    if (FDrawActive && EndActiveDraw())
        return;
    ClearSelectStatus(true);
    ClearCommandStatus(dm_NoAct);
    // Drawing was switched off in the middle of a line, so the line tool is turned on again and
    // called without a point.
    if (LineInWork) {
        SetDrawActive(true);
        CallCommandHandler(hk_Line, *this, std::nullopt, cf_Draw, mbLeft);
    }
    IDocWindowHost* Host = DocWindowHost();
    // The ordinary pen returns when line drawing ends, unless jumper links are still checked and
    // their pen has to stay.
    if (FCurCommand == c_Line && !FDrawActive &&
        !(Host && Host->ActionChecked(ci_FunctionsJumperLink)))
        SetLastLineData();
}

// ---------------------------------------------------------------- tool handlers

void TDocWindow::ToolCommand(TKvnCommand ACommand)
{
    // A click on the tool already current turns drawing on or off; another tool is switched to
    // first.
    if (ACommand == FCurCommand) {
        ToggleDraw();
    } else {
        ChangeCommand(ACommand, false);
        // Ctrl starts drawing together with the tool. ChangeCommand keeps drawing on if it was on,
        // so without the second test Ctrl would turn it off.
        if (CtrlHeld() && !FDrawActive)
            ToggleDraw();
    }
    ShowToolState();
}

void TDocWindow::ShowToolState()
{
    if (IDocWindowHost* Host = DocWindowHost())
        Host->ShowToolState(FCurCommand, FDrawActive);
}

void TDocWindow::FunctionsSymbolsClick(QObject* Sender)
{
    if (Allowed(ci_FunctionsSymbols, Sender))
        ToolCommand(c_Symbol);
}

void TDocWindow::FunctionsLinesClick(QObject* Sender)
{
    if (!Allowed(ci_FunctionsLines, Sender))
        return;
    if (FCurCommand != c_Line) {
        // Coming back to the line tool keeps straight or angled mode; the others fall back to
        // straight. This is done before ChangeCommand, which passes FLineMode on to the router
        // commands.
        if (FLineMode != lm_Straight && FLineMode != lm_Angled)
            FLineMode = lm_Straight;
        ChangeCommand(c_Line, false);
        IDocWindowHost* Host = DocWindowHost();
        // Leaving the line tool gave the ordinary pen back, so if jumper links are still checked
        // their pen has to be taken up again.
        if (Host && FDrawing && Host->ActionChecked(ci_FunctionsJumperLink))
            GetLastLineData(FDrawing->GetJumperLinkWidthVal(), FDrawing->GetJumperLinkColorVal(),
                            FDrawing->GetJumperLinkStyleVal());
        if (CtrlHeld() && !FDrawActive)
            ToggleDraw();
    } else {
        ToggleDraw();
    }
    ShowToolState();
}

void TDocWindow::FunctionsTextsClick(QObject* Sender)
{
    if (Allowed(ci_FunctionsTexts, Sender))
        ToolCommand(c_Text);
}

void TDocWindow::FunctionsArcsClick(QObject* Sender)
{
    if (Allowed(ci_FunctionsArcs, Sender))
        ToolCommand(c_Arc);
}

// Unlike the other tools, a second click does not toggle drawing, since ChangeCommand returns at
// once when the area tool is current.
void TDocWindow::FunctionsAreasClick(QObject* Sender)
{
    if (!Allowed(ci_FunctionsAreas, Sender))
        return;
    FAreaMode = am_LeftLow;
    SetHint(GetLanguageText(10));
    ChangeCommand(c_Area, false);
}

void TDocWindow::EndLineModeHandler()
{
    UpdateMenusAndSpeedBars();
    if (IDocWindowHost* Host = DocWindowHost())
        Host->EnableRouterCommands(FCurCommand, FLineMode);
    FDrawingNeedToBeRePainted = true;
}

void TDocWindow::LineModeCommand(TLineMode AMode, bool AlwaysClear)
{
    if (FCurCommand != c_Line)
        ChangeCommand(c_Line, false);
    // Leaving rectangle, curve or arc mode clears the command state, with drawing kept as it was.
    // From straight to sloping nothing is cleared, so a line in work can go on.
    if (AlwaysClear || FLineMode == lm_Rect || FLineMode == lm_Curved || FLineMode == lm_Arc)
        ClearCommandStatus(dm_Keep);
    // Set after the clearing, so that cf_End and the redraw still run in the mode the figure was
    // begun in.
    FLineMode = AMode;
}

void TDocWindow::FunctionsStraightLinesClick(QObject* Sender)
{
    if (!Allowed(ci_FunctionsStraightLines, Sender))
        return;
    LineModeCommand(lm_Straight, false);
    EndLineModeHandler();
}

void TDocWindow::FunctionsSlopingLinesClick(QObject* Sender)
{
    if (!Allowed(ci_FunctionsSlopingLines, Sender))
        return;
    LineModeCommand(lm_Sloping, false);
    // Coming from straight mode, LineModeCommand clears nothing, so a router left from there is
    // dropped here.
    FreeRouter();
    EndLineModeHandler();
}

void TDocWindow::FunctionsCurvedLinesClick(QObject* Sender)
{
    if (!Allowed(ci_FunctionsCurvedLines, Sender))
        return;
    // The true clears the command state whatever the mode before was, so a straight line in work
    // is not carried over into a curve.
    LineModeCommand(lm_Curved, true);
    FreeRouter();
    EndLineModeHandler();
}

void TDocWindow::FunctionsRectLinesClick(QObject* Sender)
{
    if (!Allowed(ci_FunctionsRectLines, Sender))
        return;
    LineModeCommand(lm_Rect, true);
    FreeRouter();
    EndLineModeHandler();
}

void TDocWindow::FunctionsArcLinesClick(QObject* Sender)
{
    if (!Allowed(ci_FunctionsArcLines, Sender))
        return;
    LineModeCommand(lm_Arc, true);
    FreeRouter();
    EndLineModeHandler();
}

void TDocWindow::FunctionsAngledLinesClick(QObject* Sender)
{
    if (!Allowed(ci_FunctionsAngledLines, Sender))
        return;
    LineModeCommand(lm_Angled, true);
    EndLineModeHandler();
}

namespace {
void ToggleAction(int ACmdId)
{
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetActionChecked(ACmdId, !Host->ActionChecked(ACmdId));
}
} // namespace

void TDocWindow::FunctionsExtendLineClick(QObject* Sender)
{
    if (Allowed(ci_FunctionsExtendLine, Sender))
        ToggleAction(ci_FunctionsExtendLine);
}

void TDocWindow::FunctionsFillAreaClick(QObject* Sender)
{
    if (!Allowed(ci_FunctionsFillArea, Sender))
        return;
    ToggleAction(ci_FunctionsFillArea);
    UpdateMenusAndSpeedBars();
    FDrawingNeedToBeRePainted = true;
}

void TDocWindow::FunctionsFillArcClick(QObject* Sender)
{
    if (!Allowed(ci_FunctionsFillArc, Sender))
        return;
    ToggleAction(ci_FunctionsFillArc);
    UpdateMenusAndSpeedBars();
    FDrawingNeedToBeRePainted = true;
}

void TDocWindow::FunctionsElectricLinesClick(QObject* Sender)
{
    if (!Allowed(ci_FunctionsElectricLines, Sender))
        return;
    // Refused once the line has points, so the electrical state does not change halfway through
    // it.
    if (LineWithPointsBeingDrawn()) {
        ErrorMessageBox(GetLanguageText(1919));
        return;
    }
    ToggleAction(ci_FunctionsElectricLines);
    // Read after the toggle, so the field follows the action's new state. The line object that
    // already exists gets it too, unless it is a reference frame.
    FElectricLines = GetElectric();
    if (FLastLine && FLastLine->LineObjectType() != ot_RefFrame)
        FLastLine->SetElectrical(FElectricLines);
    UpdateMenusAndSpeedBars();
    FDrawingNeedToBeRePainted = true;
}

void TDocWindow::FunctionsJumperLinkClick(QObject* Sender)
{
    if (!Allowed(ci_FunctionsJumperLink, Sender))
        return;
    if (LineWithPointsBeingDrawn()) {
        ErrorMessageBox(GetLanguageText(1919));
        return;
    }
    ToggleAction(ci_FunctionsJumperLink);
    IDocWindowHost* Host = DocWindowHost();
    const bool Checked = Host && Host->ActionChecked(ci_FunctionsJumperLink);
    if (Checked && FDrawing)
        GetLastLineData(FDrawing->GetJumperLinkWidthVal(), FDrawing->GetJumperLinkColorVal(),
                        FDrawing->GetJumperLinkStyleVal());
    else if (!Checked)
        SetLastLineData();
    // Jumper links apply to electrical lines, so other lines and reference frames keep their
    // setting.
    if (FLastLine && FLastLine->LineObjectType() != ot_RefFrame && FLastLine->Electrical())
        FLastLine->SetJumperLink(Checked);
    UpdateMenusAndSpeedBars();
    FDrawingNeedToBeRePainted = true;
}

void TDocWindow::ActFunctionsWithWireNoExecute(QObject* Sender)
{
    if (!Allowed(ci_EditWithWireNo, Sender) || LineWithPointsBeingDrawn())
        return;
    ToggleAction(ci_EditWithWireNo);
    IDocWindowHost* Host = DocWindowHost();
    const bool Checked = Host && Host->ActionChecked(ci_EditWithWireNo);
    if (FLastLine && FLastLine->LineObjectType() != ot_RefFrame)
        FLastLine->SetWithOutWireNo(Checked);
    if (Checked && FDrawing)
        GetLastLineData(FDrawing->GetNoWireNoWidthVal(), FDrawing->GetNoWireNoColorVal(),
                        FDrawing->GetNoWireNoStyleVal());
    else if (!Checked)
        SetLastLineData();
}

void TDocWindow::FunctionsWithArrowsExecute(QObject* Sender)
{
    if (!Allowed(ci_FunctionsWithArrow, Sender))
        return;
    if (FLastLine && FLastLine->LineObjectType() != ot_RefFrame)
        FLastLine->SetWithArrows(!FLastLine->WithArrows());
}

void TDocWindow::FunctionsWithIsolationExecute(QObject* Sender)
{
    if (!Allowed(ci_FunctionsWithIsolation, Sender))
        return;
    if (FLastLine && FLastLine->LineObjectType() != ot_RefFrame)
        FLastLine->SetWithInsulations(!FLastLine->WithInsulations());
}

void TDocWindow::RefFrameOrCloud(TCommFunc AFunc)
{
    // Cleared here as well, because ChangeCommand returns without clearing when the line tool is
    // already current.
    ClearSelectStatus(true);
    ClearCommandStatus(dm_NoAct);
    ChangeCommand(c_Line, false);
    // Example: in sloping mode the first cloud stores lm_Sloping in FLastLineMode and switches to
    // lm_Rect. For a second cloud FInsertCloud is still set, so nothing is stored; otherwise
    // lm_Rect would overwrite the mode to return to.
    const bool SaveMode = AFunc == cf_RefFrame || !FInsertCloud;
    if (SaveMode) {
        FLastLineMode = FLineMode;
        FLineMode = lm_Rect;
        if (AFunc == cf_Cloud)
            FInsertCloud = true;
    }
    FreeRouter();
    CallCommandHandler(hk_Line, *this, std::nullopt, AFunc, mbLeft);
    EndLineModeHandler();
}

void TDocWindow::FunctionsRefFrameClick(QObject* Sender)
{
    if (Allowed(ci_InsertRefFrame, Sender))
        RefFrameOrCloud(cf_RefFrame);
}

void TDocWindow::InsertCloudClick(QObject* Sender)
{
    if (Allowed(ci_InsertCloud, Sender))
        RefFrameOrCloud(cf_Cloud);
}

void TDocWindow::FunctionsDataFieldClick(QObject* Sender)
{
    if (!Allowed(ci_InsertDataField, Sender))
        return;
    ClearSelectStatus(true);
    ClearCommandStatus(dm_NoAct);
    ChangeCommand(c_Text, false);
    // cf_AltDraw in place of cf_Draw is what tells the text handler to start a data field.
    CallCommandHandler(hk_Text, *this, std::nullopt, cf_AltDraw, mbLeft);
}

void TDocWindow::FunctionsPictureClick(QObject* Sender)
{
    if (!Allowed(ci_InsertPicture, Sender))
        return;
    ChangeCommand(c_Area, false);
    // Pictures and inserted objects borrow the area tool but have a handler of their own. It is
    // called directly, as HandleCommand would send c_Area to the area handler.
    CallCommandHandler(hk_Picture, *this, std::nullopt, cf_DrawPicture, mbLeft);
}

void TDocWindow::FunctionsObjectClick(QObject* Sender)
{
    if (!Allowed(ci_InsertObject, Sender))
        return;
    ChangeCommand(c_Area, false);
    CallCommandHandler(hk_Picture, *this, std::nullopt, cf_DrawObject, mbLeft);
}

void TDocWindow::CheckPicturePanel()
{
    if (FPicturePanel)
        CallPicturePanelHandler(*this);
}

void TDocWindow::FunctionsIsometricClick(QObject* Sender)
{
    if (!Allowed(ci_FunctionsIsometric, Sender) || !FDrawing || !FCurPage ||
        !HasIsometricServices())
        return;
    const TIsometricServices& Iso = IsometricServices();
    TDocPage* Ground = FCurPage;
    // Asked before the page is added, so a refusal leaves the document as it was.
    if (!Iso.Confirm(*Ground))
        return;
    // One past the last page: with 3 pages this asks for page 4. Ground was noted before, as
    // FCurPage moves to the new page.
    ChangePage(FDrawing->Pages()->Count() + 1, false, true);
    TDocPage* Page = FCurPage;
    // If the current page did not change there is no new page, and going on would turn the ground
    // page itself into an isometric one.
    if (!Page || Page == Ground)
        return;
    Page->SetSize(Ground->SizeName());
    Page->SetPageType(pt_ISOmetric);
    Page->SetScale(Ground->Scale());
    Page->SetISOangle(300);
    Page->SetISOorigo(Iso.Origin ? Iso.Origin(*Ground) : TLongPoint{});
    SetPageGlobals();
    UpdateMenusAndSpeedBars();
    FullScreenRedraw();
    // Fill comes after size, scale, angle and origin are set and made current, since it builds on
    // the new page from the ground page. The redraw after it shows the result.
    Iso.Fill(FDrawControl.get(), *Ground, *Page);
    FileHasChanged();
    FullScreenRedraw();
}

void TDocWindow::FunctionsCountUpClick(QObject* Sender)
{
    // The button last used goes along, not a fixed left button, so the handler can tell which one
    // the count belongs to.
    if (Allowed(ci_FunctionsCountUp, Sender))
        HandleCommand(cf_CountUp, FLastButton);
}

void TDocWindow::FunctionsCountDownClick(QObject* Sender)
{
    if (Allowed(ci_FunctionsCountDown, Sender))
        HandleCommand(cf_CountDown, FLastButton);
}

void TDocWindow::FunctionsKeyboardClick(QObject*)
{
    HandleCommand(cf_KeyBoard, mbLeft);
}
