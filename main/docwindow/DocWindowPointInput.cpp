// Point input of the document window (what a click or a typed point means in each pointer
// mode), rotation of the current object, the drag-or-sweep decision, and the snaps and
// magnetic placement the points go through.

#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/MagneticPlacement.h"
#include "docwindow/SelectionFacts.h"
#include "docwindow/XYico.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Snap.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/MainObject.h"
#include "platform/rtl/Rounding.h"
#include "search/SearchThread.h"
#include "symbols/ExtObj.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QGuiApplication>

#include <cmath>

namespace {

// Asks the window system for the keys held at this moment, not the state delivered with the last
// input event, so it works without an event at hand.
bool ModifierHeld(Qt::KeyboardModifier AKey)
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(AKey);
}

// Gives an empty string when the symbol, its texts or the name forms are missing.
String FullNameOf(const TGdrSymbol* S)
{
    INameTextForms* N = S && S->SymbolTexts() ? S->SymbolTexts()->NameForms() : nullptr;
    return N ? N->GetStringFullName() : String();
}

// Returns a bit mask: callers test bit 1 for a point and bit 2 for a move or drag. It is 0 without
// a selection or without the service, which sends input down the ordinary command path.
int MeasureHandles(const TSelectStatus* ASel)
{
    const TSelectionServices& Sel = SelectionServices();
    return ASel && Sel.MeasureHandles ? Sel.MeasureHandles(*ASel) : 0;
}

} // namespace

// Turns the text of an angle box into tenths of a degree, accepting comma or point as decimal
// sign. "45,5" gives 455, and 1355 with Step. "300" with Step is 390, less one turn 30, so 300.
// Exactly 360 stays 3600, and unreadable or empty text counts as 0.
Integer RotationAngleFromBox(const String& AText, bool Step)
{
    bool Ok = false;
    double Value = String(AText).replace(u',', u'.').trimmed().toDouble(&Ok);
    if (!Ok)
        Value = 0;
    if (Step)
        Value += 90;
    if (Value > 360)
        Value -= 360;
    return Integer(RoundHalfEven(Value * 10));
}

// ---------------------------------------------------------------- point input

void TDocWindow::ExecuteOsnap(T3DLongPoint& APoint) const
{
    // The found object position replaces the whole point. With object snap off the point passes
    // unchanged.
    if (FMouseSnap.OSnapSearch)
        APoint = FMouseSnap.ObjectPos;
}

void TDocWindow::HandleMeasureCommand(const T3DLongPoint& APoint, TCommFunc AFunc,
                                      TMouseButton AButton)
{
    CallCommandHandler(hk_Measure, *this, APoint, AFunc, AButton);
}

// Builds a flat and a spatial point from one input. Z is used only for document points; otherwise
// the spatial point is worked out relative to the position of the XY icon.
void TDocWindow::HandlePointInput(int X, int Y, TMouseButton AButton, bool InternalUnits,
                                  bool DocumentPoint, Integer Z)
{
    TLongPoint P2;
    T3DLongPoint P3;
    if (DocumentPoint) {
        P2 = TLongPoint{X, Y};
        P3 = T3DLongPoint{X, Y, Z};
    } else {
        P2 = FDrawControl->Get2DPoint(X, Y, InternalUnits);
        P3 = FDrawControl->Get3DPoint(X, Y, FXYico ? FXYico->Position() : T3DLongPoint{},
                                      InternalUnits);
    }
    // Only the spatial point snaps to objects. The flat one stays as pointed at, and it is the one
    // the zoom box uses.
    ExecuteOsnap(P3);
    FLastClickPos = P3;
    DispatchMode(P3, P2, AButton);
    // Set after the dispatch, so that during a command FLastPointed still holds the previous point
    // while FLastClickPos already holds the new one.
    FLastPointed = P3;
}

// Gives a point its meaning from FCommandMode. Some modes also move on to another mode here, so
// one click can decide how the next one is read.
void TDocWindow::DispatchMode(const T3DLongPoint& P, const TLongPoint& P2, TMouseButton AButton)
{
    IDocWindowHost* Host = DocWindowHost();
    // Taken once, before a command below has a chance to alter the selection.
    const int Handles = MeasureHandles(FSelectStatus.get());
    // Marks the file as changed before the command runs, whatever the command then does with the
    // point.
    auto Changed = [this](TCommFunc AFunc, const T3DLongPoint& APoint, TMouseButton ABtn) {
        FileHasChanged();
        HandleCommand(APoint, AFunc, ABtn);
    };
    switch (FCommandMode) {
    case M_Normal:
        if (Handles & 1)
            HandleMeasureCommand(P, cf_Point, AButton);
        else
            HandleCommand(P, cf_Point, AButton);
        break;
    case M_ZoomLL:
        // First corner of the zoom box. The mode moves on to M_ZoomRH, so the next point arrives
        // in the case below, and the box fields are set while the cross hair is off.
        HandleCrossHair(ch_Off);
        FSweepEnabled = true;
        FCommandMode = M_ZoomRH;
        FAreaBoxValid = true;
        FAreaBoxLL = P2;
        SetHint(GetLanguageText(13));
        HandleCrossHair(ch_On);
        break;
    case M_ZoomRH: {
        HandleCrossHair(ch_Off);
        // The earlier mode returns before the zoom is carried out, so a zoom may interrupt another
        // command and hand back to it.
        FCommandMode = FOldCommandMode;
        FAreaBoxValid = false;
        // The box fields are shared with the sweep and area commands. The box stays wanted only if
        // an area command is itself waiting for its second corner.
        FAreaBoxWanted = FAreaMode == am_RightHigh;
        const TLongPoint LL = FAreaBoxLL;
        DoViewZoom(P2, LL);
        SetHint(String());
        if (Host)
            Host->SetActionChecked(ci_ViewZoom, false);
        SetNormalCursor();
        if (!FDrawControl->ISOmetric())
            HandleCrossHair(ch_On);
        break;
    }
    case M_Move:
        // When the measure selection reports bit 2, the move goes to the measure handler, and this
        // code does not mark the file as changed.
        if (Handles & 2)
            HandleMeasureCommand(P, cf_Move, AButton);
        else
            Changed(cf_Move, P, AButton);
        break;
    case M_Copy:
    case M_Core:
    case M_Rail:
    case M_MultiPlaceStart:
    case M_MultiPlacePoint:
        HandleCommand(P, cf_Point, AButton);
        break;
    case M_Align:
        Changed(cf_Align, P, AButton);
        break;
    case M_SpaceStart:
    case M_SpaceEnd:
    case M_SpaceNewPos:
        Changed(cf_Space, P, AButton);
        break;
    case M_JoinCon:
    case M_JoinPos:
        Changed(cf_JoinSignal, P, AButton);
        break;
    case M_Trim:
        Changed(cf_Trim, P, AButton);
        break;
    case M_PinSwop:
        Changed(cf_PinSwop, P, AButton);
        break;
    case M_Swop:
        Changed(cf_Swop, P, AButton);
        break;
    case M_MoveRef:
        Changed(cf_Moveref, P, AButton);
        break;
    case M_MecLoadPoint:
    case M_PowerLoadPoint:
    case M_PlaceAvailPoint: {
        const TPlacementServices& Place = PlacementServices();
        const TCommandMode Mode = FCommandMode;
        // Mechanical and power loads share one placer, told apart by its last argument.
        const auto& Placer =
            Mode == M_PlaceAvailPoint ? Place.PlaceAvailComponents : Place.PlaceMecLoadComponents;
        bool Spacing = false;
        if (Placer)
            Spacing = Placer(*this, P, Mode == M_PowerLoadPoint);
        FileHasChanged();
        // A placer that returns true keeps the command going for a further point. With false, or
        // with no placer set, the command ends here.
        if (!Spacing)
            ClearCommandStatus(dm_NoAct);
        break;
    }
    case M_Picture:
        CallCommandHandler(hk_Picture, *this, P, cf_Point, AButton);
        FileHasChanged();
        break;
    case M_InsertPoint:
        HandleCommand(P, cf_InsertPoint, AButton);
        break;
    case M_FoldCorner:
        HandleCommand(P, cf_FoldCorner, AButton);
        break;
    case M_MeasureStart:
    case M_MeasureEnd:
    case M_MeasurePos:
        HandleMeasureCommand(P, cf_Point, AButton);
        break;
    case M_MeasureResize:
        // Without the move bit, the point is ignored and the mode stays as it is.
        if (Handles & 2)
            HandleMeasureCommand(P, cf_Move, AButton);
        break;
    // This mode takes no point.
    case M_MultiplaceEnd:
        break;
    }
}

// ---------------------------------------------------------------- rotation

void TDocWindow::RotateCurrentObject(bool Step)
{
    // Step adds a quarter turn; without it the angle from the box is applied. The selection is
    // tried first, then the object being placed. The cross hair is off throughout, so the cases
    // leave with break and not return, or it would stay off.
    FocusWindow();
    HandleCrossHair(ch_Off);
    IDocWindowHost* Host = DocWindowHost();
    const TSelectionFacts Facts = SelectionFactsOf(*this);
    const TSelectionServices& Sel = SelectionServices();
    // Without a host the text is empty, which gives 0, or 900 with Step.
    auto BoxAngle = [&](TKvnCommand ACommand) {
        return RotationAngleFromBox(Host ? Host->AngleBoxText(ACommand) : String(), Step);
    };
    // A is passed by reference: the service can write back the resulting angle, which the callers
    // then show in the angle box. False means that nothing selected was rotated and the callers
    // fall back to the current object.
    auto RotateSelected = [&](TKvnCommand ACommand, Integer& A) {
        return FSelectStatus && Sel.RotateSelected &&
               Sel.RotateSelected(*FSelectStatus, *this, ACommand, Step, A);
    };
    // A step turns the area from its own direction and not from the box: 3000 + 900 is 3900, which
    // wraps to 300.
    auto RotateArea = [&](Integer A) {
        if (FCurrentArea)
            FCurrentArea->SetDirection(Step ? (FCurrentArea->Direction() + 900) % 3600 : A);
    };
    switch (FCurCommand) {
    case c_Symbol: {
        Integer A = BoxAngle(c_Symbol);
        // A multiple selection is turned as one area, and the symbol's angle box is left alone.
        if (Facts.MultiSelect) {
            RotateArea(A);
            break;
        }
        if (RotateSelected(c_Symbol, A)) {
            FileHasChanged();
        } else if (FCurrentSymbol) {
            // The step starts from the symbol's own direction, replacing the value read from the
            // box. Reading the direction back afterwards lets the box show what the symbol
            // actually took.
            if (Step)
                A = FCurrentSymbol->Direction() + 900;
            FCurrentSymbol->SetDirection(A % 3600, true);
            A = FCurrentSymbol->Direction();
        } else if (FCurrentArea) {
            RotateArea(A);
        }
        if (Host)
            Host->SetAngleBox(c_Symbol, A);
        break;
    }
    case c_Text: {
        Integer A = BoxAngle(c_Text);
        if (Facts.MultiSelect) {
            RotateArea(A);
            break;
        }
        // Shift gives the key another meaning, so neither the angle nor its box is touched here.
        // Origin 8 becomes (8 + 1) % 9 = 0.
        if (ModifierHeld(Qt::ShiftModifier)) {
            // The origin moves on instead of the angle: nine origins, after the last the first.
            if (!RotateSelected(c_Text, A) && FCurrentText)
                FCurrentText->SetOrigin(TTextOrigin((int(FCurrentText->Origin()) + 1) % 9));
            break;
        }
        if (RotateSelected(c_Text, A)) {
            FileHasChanged();
        } else if (FCurrentText) {
            if (Step)
                A = FCurrentText->Direction() + 900;
            FCurrentText->SetDirection(A % 3600);
            A = FCurrentText->Direction();
        }
        if (Host)
            Host->SetAngleBox(c_Text, A);
        break;
    }
    case c_Arc: {
        // Arcs have no angle box and turn by 900 with or without Step. Start and end move
        // together, which keeps the sweep: 3150 becomes 4050 and wraps to 450. A full circle is
        // skipped.
        Integer A = 900;
        if (RotateSelected(c_Arc, A)) {
            FileHasChanged();
        } else if (FCurrentArc && !FCurrentArc->Circle()) {
            FCurrentArc->SetStartAng((FCurrentArc->StartAng() + 900) % 3600);
            FCurrentArc->SetEndAng((FCurrentArc->EndAng() + 900) % 3600);
        }
        break;
    }
    case c_Area: {
        // An area holding pictures is refused with a message, whether it is selected or being
        // placed.
        if (Facts.AreaHasPictures ||
            (FCurrentArea && FCurrentArea->Pictures() && FCurrentArea->Pictures()->Count() > 0)) {
            MessageDlgOk(ProgramTitle(), GetLanguageText(1272), mtInformation);
            break;
        }
        const Integer A = BoxAngle(c_Area);
        RotateArea(A);
        if (Host)
            Host->SetAngleBox(c_Area, FCurrentArea ? FCurrentArea->Direction() : A);
        break;
    }
    default:
        break;
    }
    HandleCrossHair(ch_On);
}

// ---------------------------------------------------------------- drag and sweep

void TDocWindow::HandleDragAndSweep(bool ButtonHeld, const T3DLongPoint& APoint,
                                    const TPoint& AScreen)
{
    // Called with the button held and again after its release. It decides whether the movement
    // drags an object or sweeps a box. FSweepActive and FDragActive carry that decision from one
    // call to the next.
    T3DLongPoint Point = APoint;
    ExecuteOsnap(Point);
    bool Moved = false;
    IDocWindowHost* Host = DocWindowHost();
    if (FDragEnabled || FSweepEnabled) {
        // The start is the last known mouse position, not the present one, so the first movement
        // already counts towards the drag limit.
        if (ButtonHeld && FFirstDragMove) {
            FDragStartPos = FLastMousePos;
            FSweepStartPos = FLast3DMousePos;
            FFirstDragMove = false;
        }
        if (ButtonHeld) {
            // Keeps a slightly shaky click from becoming a drag. With a limit of 4, a shift of 4
            // in both directions is still a click, and 5 in either one starts the drag. The early
            // return leaves the sweep state and box as they were.
            const int Limit = Host ? Host->DragStartLimit() : DefaultDragStartLimit();
            if (std::abs(AScreen.X - FDragStartPos.X) <= Limit &&
                std::abs(AScreen.Y - FDragStartPos.Y) <= Limit) {
                FDragActive = false;
                return;
            }
        }
        if (FCommandMode != M_ZoomRH) {
            // Until a sweep is running, the handlers get the point where the button went down, so
            // they act on what was grabbed there and not on what now lies under the pointer.
            if (!FSweepActive && FCommandMode == M_Normal)
                Point = FSweepStartPos;
            const TSelectionFacts Facts = SelectionFactsOf(*this);
            const bool MoveAllowed = Allowed(ci_EditMove, this);
            // Tries a drag first. Without one, the handler gets a sweep, but only if an earlier
            // call had started it, and not when ADragOnly is set. Moved is shared with the code
            // below.
            auto Call = [&](TDocHandlerKind AKind, bool AMoved, bool ADragOnly = false) {
                Moved = AMoved;
                if (Moved)
                    CallCommandHandler(AKind, *this, Point, cf_Drag, mbLeft);
                else if (FSweepActive && !ADragOnly)
                    CallCommandHandler(AKind, *this, Point, cf_Sweep, mbLeft);
            };
            // A highlighted area takes precedence over the current command. Holding Ctrl drags a
            // copy.
            if (Facts.AreaHighlighted && MoveAllowed) {
                Moved = true;
                CallCommandHandler(hk_Area, *this, Point,
                                   ModifierHeld(Qt::ControlModifier) ? cf_DragCopy : cf_Drag,
                                   mbLeft);
            } else {
                switch (FCurCommand) {
                case c_Symbol:
                    if (FSymbolMode == sm_Normal)
                        Call(hk_Symbol, Facts.HasSymbol && FCommandMode != M_Core && MoveAllowed);
                    else if (FSymbolMode == sm_Connection)
                        Call(hk_Symbol, Facts.HasConnection && MoveAllowed);
                    break;
                case c_Line:
                    // In the line command a selected symbol can be dragged as well, but it starts
                    // no symbol sweep.
                    if (Facts.ObjectCmd == c_Symbol)
                        Call(hk_Symbol, Facts.HasSymbol, true);
                    else
                        Call(hk_Line, Facts.HasLine && FCommandMode != M_JoinCon && MoveAllowed);
                    break;
                case c_Text:
                    if ((MeasureHandles(FSelectStatus.get()) & 2) && MoveAllowed) {
                        HandleMeasureCommand(Point, cf_Drag, mbLeft);
                        // Whether the measure really moves is read from the mode its handler
                        // leaves behind.
                        Moved = FCommandMode == M_Move || FCommandMode == M_MeasureResize;
                    } else {
                        Call(hk_Text, Facts.HasText && MoveAllowed);
                    }
                    break;
                case c_Arc:
                    Call(hk_Arc, Facts.HasArc && MoveAllowed);
                    break;
                case c_Area:
                    // Only a sweep can come from here, because dragging a highlighted area was
                    // handled before the switch.
                    Call(hk_Area, false);
                    break;
                default:
                    break;
                }
            }
            // The mode is read after the handler has run. If it has switched to another mode,
            // marking the change is left to that mode.
            if (FCommandMode == M_Normal && Moved)
                FileHasChanged();
        } else if (FSweepActive) {
            // In the zoom, a running sweep supplies the second corner as if it had been clicked.
            HandlePointInput(Point.X, Point.Y, mbLeft, true, false, 0);
        }
        // Must come after the handlers: they need the value from the previous call, so that the
        // call after the release still sees an active sweep. Here it is switched off for the next
        // one.
        FSweepActive = FSweepEnabled && ButtonHeld && !Moved;
    }
    FDragActive = ButtonHeld && Moved;
    if (FSweepActive && FCommandMode != M_ZoomRH) {
        // The sweep box follows the pointer from where the button went down.
        FSweepStartPos = SnapPointCopy(FSweepStartPos, FMouseSnap);
        HandleCrossHair(ch_Off);
        FAreaBoxLL = TLongPoint{FSweepStartPos.X, FSweepStartPos.Y};
        FAreaBoxWanted = true;
        FAreaBoxValid = true;
        HandleCrossHair(ch_On);
    } else if (!ButtonHeld && FAreaBoxValid && FCommandMode != M_ZoomRH) {
        HandleCrossHair(ch_Off);
        FAreaBoxWanted = false;
        FAreaBoxValid = false;
        HandleCrossHair(ch_On);
    }
}

// ---------------------------------------------------------------- snaps

void TDocWindow::SetSnap(bool SetSnapToOne)
{
    // Chooses the snap and passes it on to the mouse. Without a host the normal snap applies. A
    // snap forced to 1 is not shown in the status line.
    IDocWindowHost* Host = DocWindowHost();
    if (SetSnapToOne)
        FCurrentSnap = 1;
    else if (!Host || Host->ActionChecked(ci_FunctionsNormalSnap))
        FCurrentSnap = FNormalSnap;
    else
        FCurrentSnap = FFineSnap;
    if (!SetSnapToOne && Host)
        Host->StatusLineSnap(FCurrentSnap, FNormalSnap);
    const bool Follow = !FCurPage || FCurPage->FollowPaperScale();
    const double Scale = FDrawControl->Scale();
    // On a page that does not follow the paper scale, the snap is divided by the scale: 5000 at
    // 0.5 becomes 10000. The test for 0 prevents a division by zero.
    FMouseSnap.Snap =
        Follow || Scale == 0 ? FCurrentSnap : Integer(RoundHalfEven(FCurrentSnap / Scale));
    FMouseSnap.XYDirection = FXYico ? FXYico->Direction() : d_XY;
}

void TDocWindow::RestoreSnap()
{
    // Ends a temporary change of snap. If the normal snap is already checked, nothing happens and
    // FTempSnapChange stays set.
    IDocWindowHost* Host = DocWindowHost();
    if (!FTempSnapChange || (Host && Host->ActionChecked(ci_FunctionsNormalSnap)))
        return;
    // Must precede SetSnap, which reads this check mark to choose between normal and fine snap.
    if (Host)
        Host->SetActionChecked(ci_FunctionsNormalSnap, true);
    SetSnap(false);
    FTempSnapChange = false;
}

void TDocWindow::FunctionsNormalSnapClick(QObject*)
{
    // The check mark is the setting itself, so it is flipped first and SetSnap then works from it.
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetActionChecked(ci_FunctionsNormalSnap,
                               !Host->ActionChecked(ci_FunctionsNormalSnap));
    SetSnap(false);
}

void TDocWindow::FunctionsSnapInObjectsClick(QObject*)
{
    IDocWindowHost* Host = DocWindowHost();
    // With a host, the check mark decides after it has been flipped. Without one, the window's own
    // flag is inverted.
    bool On = !FOSnapSearch;
    if (Host) {
        Host->SetActionChecked(ci_FunctionsSnapInObjects,
                               !Host->ActionChecked(ci_FunctionsSnapInObjects));
        On = Host->ActionChecked(ci_FunctionsSnapInObjects);
    }
    SetOSnapSearch(On);
    TDefsObject* D = Defs();
    // At most one search runs for the window. None is started while the host is in its error state
    // or when the defaults already show objects.
    if (On && !FSearchThread && !(Host && Host->InErrorState()) && !(D && D->ShowObjects())) {
        // The callback captures this window, and the page and draw control go along as pointers,
        // so all of them must outlive the search.
        FSearchThread = ::StartSearchThread(
            FCurCommand, FSymbolMode, tt_None, [this] { SearchThreadHighLight(); },
            TSearchSet{c_Symbol, c_Line, c_Arc}, true, true, false, FInDesignSymbol, FCurPage,
            FLast3DMousePos, FDrawControl->LayControl.ActiveLay, FMouseSnap.Snap,
            FDrawControl.get(), false);
    }
}

// ---------------------------------------------------------------- magnetic placement

bool TDocWindow::DoMagneticSnap() const
{
    // Magnetic placement needs both the window's permission and the pressed button. Beyond that,
    // one of the situations below must hold.
    IDocWindowHost* Host = DocWindowHost();
    if (!FMagneticFunctionIsEnabled || !Host || !Host->MagneticButtonDown())
        return false;
    const TSelectionServices& Sel = SelectionServices();
    const bool ActiveSymbol = FSelectStatus && Sel.ActiveSymbol && Sel.ActiveSymbol(*FSelectStatus);
    // A selected symbol is being dragged.
    if (FDragActive && ActiveSymbol)
        return true;
    // A new symbol is being placed with no other one selected.
    if (!FDragActive && !ActiveSymbol && FCurrentSymbol)
        return true;
    if (FLastCommFunc == cf_Move && FCurCommand == c_Symbol)
        return true;
    return FLastCommFunc == cf_PlaceMultiAvailSymbols && FCurCommand == c_Area;
}

// Returns the name of the first symbol, in page order, whose box encloses the whole rectangle.
// Shared edges count as enclosed. Top is the larger Y value, so the box must reach at least as
// high and its Bottom at least as low. No match gives an empty string.
String TDocWindow::FindSymbolNameAtRect(const TLongRect& ARect) const
{
    const TSymbols* Symbols = FCurPage ? FCurPage->Symbols() : nullptr;
    for (int I = 0; Symbols && I < Symbols->Count(); ++I) {
        const TGdrSymbol* S = Symbols->Symbol(I);
        if (!S)
            continue;
        const TLongRect B = MovedRect(S->SymbolBox(), S->Position().X, S->Position().Y);
        if (B.Top >= ARect.Top && B.Right >= ARect.Right && B.Left <= ARect.Left &&
            B.Bottom <= ARect.Bottom)
            return FullNameOf(S);
    }
    return String();
}

// APlace comes in as the pointer position and goes out as the magnetic one. The moving box is
// worked out first, then a neighbour is sought (a symbol, or with Shift an area), and finally the
// side to attach to. Finding no neighbour leaves APlace as it was.
void TDocWindow::ReturnXYCordinatesToMagneticPlacement(T3DLongPoint& APlace, bool IsShiftPressed,
                                                       String& ASymbolName, bool& AFoundSymbol)
{
    // Puts the results back to nothing found. The point -1, -1 stands for no remembered position.
    auto Break = [&] {
        ASymbolName.clear();
        AFoundSymbol = false;
        FRemPoint = T3DLongPoint{-1, -1, 0};
        FInMagneticArea = false;
    };
    TDefsObject* D = Defs();
    Integer Distance = D ? D->MagniticeArea() : -100;
    // A negative setting is a coded distance. It is converted once and written back, so later
    // calls find the distance itself. Without defaults, -100 is converted on each call.
    if (Distance < 0) {
        Distance = MagneticDistanceOf(Distance);
        if (D)
            D->SetMagniticeArea(Distance);
    }
    const TSelectionServices& Sel = SelectionServices();
    TGdrSymbol* Active =
        FSelectStatus && Sel.ActiveSymbol ? Sel.ActiveSymbol(*FSelectStatus) : nullptr;
    TLongRect B;
    T3DLongPoint R;
    // A symbol being placed comes first and stands at the pointer. A selected one is measured from
    // its present position, and an area by the common box of its symbols.
    if (FCurrentSymbol) {
        R = T3DLongPoint{APlace.X, APlace.Y, 0};
        B = FCurrentSymbol->SymbolBox();
    } else if (Active) {
        R = Active->Position();
        B = Active->SymbolBox();
    } else if (FCurCommand == c_Area && FCurrentArea && FCurrentArea->Symbols() &&
               FCurrentArea->Symbols()->Count() > 0) {
        const TSymbols* Ss = FCurrentArea->Symbols();
        bool First = true;
        for (int I = 0; I < Ss->Count(); ++I) {
            const TGdrSymbol* S = Ss->Symbol(I);
            if (!S)
                continue;
            const TLongRect SB = MovedRect(S->SymbolBox(), S->Position().X, S->Position().Y);
            // The first box starts the union. Beginning with the default rectangle would let its
            // values into the result. Tops 50 and 80 with bottoms 0 and 30 give 80 and 0.
            if (First) {
                B = SB;
                First = false;
            } else {
                B = TLongRect{std::max(B.Top, SB.Top), std::min(B.Left, SB.Left),
                              std::min(B.Bottom, SB.Bottom), std::max(B.Right, SB.Right)};
            }
        }
        R = APlace;
    } else {
        Break();
        return;
    }
    TLongRect M = MovedRect(B, R.X, R.Y);
    Integer OX = 0, OY = 0;
    // With a reference origin, the pointer holds that origin and not the object's position. For
    // R.X 1000, origin 1200 and pointer 1500, OX is 200 and the box moves by 300, to where the
    // object would stand at 1300. The differences are formed in 64 bits and then limited, so
    // far-apart coordinates cannot wrap around.
    if (FRefOrigoOn && !FCurrentSymbol) {
        OX = SaturatedCoordinate(Int64(FRefOrigo.X) - R.X);
        OY = SaturatedCoordinate(Int64(FRefOrigo.Y) - R.Y);
        M = MovedRect(M, SaturatedCoordinate(Int64(APlace.X) - FRefOrigo.X),
                      SaturatedCoordinate(Int64(APlace.Y) - FRefOrigo.Y));
    } else {
        FRefOrigo.X = FRefOrigo.Y = 0;
    }
    const TSymbols* Symbols = FCurPage ? FCurPage->Symbols() : nullptr;
    TLongRect T, H;
    TLongPoint P;
    const TGdrSymbol* Target = nullptr;
    if (!IsShiftPressed) {
        std::vector<TLongRect> Boxes;
        std::vector<const TGdrSymbol*> Owners;
        for (int I = 0; Symbols && I < Symbols->Count(); ++I) {
            const TGdrSymbol* S = Symbols->Symbol(I);
            if (!S || S == Active || S == FCurrentSymbol.get() ||
                (Active && FullNameOf(S) == FullNameOf(Active) &&
                 S->Position() == Active->Position() && S->LibType() == Active->LibType()) ||
                S->SymbolType1() == st_Signal || S->SymbolType1() == st_Measure)
                continue;
            // Both lists grow together, so the index found among the boxes also names the owner.
            Boxes.push_back(MovedRect(S->SymbolBox(), S->Position().X, S->Position().Y));
            Owners.push_back(S);
        }
        const int Index = FindMagneticNeighbour(M, Boxes, Distance);
        FInMagneticArea = Index >= 0;
        if (Index < 0) {
            Break();
            return;
        }
        Target = Owners[std::size_t(Index)];
        P = TLongPoint{Target->Position().X, Target->Position().Y};
        H = Target->SymbolBox();
        T = MovedRect(H, P.X, P.Y);
    } else {
        std::vector<TLongRect> Areas;
        // Areas are gathered from layers 255 and 0. The list belongs to this loop, so the
        // rectangles are copied before it is deleted.
        for (const Integer Layer : {255, 0}) {
            TObjectList* List = nullptr;
            if (Symbols)
                Symbols->GetAreaRects(Layer, 14, List);
            for (int I = 0; List && I < List->Count(); ++I)
                if (auto* A = dynamic_cast<TLongRectObj*>(List->GetItem(I)))
                    Areas.push_back(TLongRect{A->Top(), A->Left(), A->Bottom(), A->Right()});
            delete List;
        }
        const int Index = FindMagneticArea(M, Areas, Distance);
        FInMagneticArea = Index >= 0;
        if (Index < 0) {
            Break();
            return;
        }
        T = Areas[std::size_t(Index)];
        // Presents the area like a symbol: its centre as position and a box around it. Left 100
        // and Right 300 give the centre 200 and a box from -100 to 100. An odd width loses one
        // unit, since both halves are rounded towards zero.
        P = TLongPoint{T.Left + (T.Right - T.Left) / 2, T.Bottom + (T.Top - T.Bottom) / 2};
        H = TLongRect{(T.Top - T.Bottom) / 2, (T.Right - T.Left) / -2, (T.Top - T.Bottom) / -2,
                      (T.Right - T.Left) / 2};
    }
    const TMagneticSide Side = MagneticSideOf(M, T, Distance, IsShiftPressed);
    const TLongPoint C =
        MagneticPoint(Side, TLongPoint{APlace.X, APlace.Y}, P, H, B, IsShiftPressed);
    // Adds the offset taken off above, so the result refers to the reference origin again, as the
    // pointer position did.
    APlace.X = SaturatedCoordinate(Int64(C.X) + OX);
    APlace.Y = SaturatedCoordinate(Int64(C.Y) + OY);
    // A neighbour is near but no side fits. Unlike Break, this leaves FInMagneticArea true and
    // APlace already rewritten.
    if (Side == ms_None) {
        ASymbolName.clear();
        AFoundSymbol = false;
        FRemPoint = T3DLongPoint{-1, -1, 0};
        return;
    }
    AFoundSymbol = true;
    FRemPoint = T3DLongPoint{APlace.X, APlace.Y, 0};
    // With Shift there is no target symbol, so the name comes from a symbol enclosing the area. It
    // can be empty even though AFoundSymbol is true.
    ASymbolName = IsShiftPressed ? FindSymbolNameAtRect(T) : FullNameOf(Target);
}
