/*
 * Connects the selection to the document window by filling a table of functions over TSelectStatus
 * and handing it to SetSelectionServices, together with a provider of selection facts. Many
 * entries simply forward; the helpers above RegisterSelection hold the longer decisions on
 * commands, ties and rotation. Changes that go into the window's history get their title set just
 * before they are made. The spacing entries work in sequence: SetSpaceAnchor stores the start,
 * Space uses it and keeps the resulting offset, and SpaceEndFromAnchor applies that offset to the
 * current anchor.
 */
#include "selection/RegisterSelection.h"

#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/SelectionFacts.h"
#include "editing/MainUndoList.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "platform/graphics/Canvas.h"
#include "selection/SelectFigur.h"
#include "selection/SelectStatus.h"
#include "selection/SelectionFactsFill.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/MecComps.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"

#include <QGuiApplication>
#include <QScopeGuard>

#include <utility>

namespace {

// The order of the tests is the priority. An explicitly set command beats every highlight, and a
// highlighted connection counts as its symbol, so connection plus text gives c_Symbol.
TKvnCommand ObjectCommand(const TSelectStatus& S)
{
    if (S.SelectObjectCmd != c_None)
        return S.SelectObjectCmd;
    if (S.SymbolHighLighted() || S.ConnectionHighLighted())
        return c_Symbol;
    if (S.LineHighLighted())
        return c_Line;
    if (S.TextHighLighted())
        return c_Text;
    if (S.ArcHighLighted())
        return c_Arc;
    if (S.PictureHighLighted())
        return c_Area;
    return c_None;
}

// Needs a valid CurArea even when no area is highlighted, because AreaCannotClip reads its lines
// unless ExtConnectedConns is already above 0.
TSelectionTies TiesOf(const TSelectStatus& S)
{
    TSelectionTies T;
    const bool AreaOut = S.AreaHighLighted() && S.ExtConnected;
    if (TGdrSymbol* C = S.CurSymbol) {
        // A symbol is tied if it refers to a join signal or if at least one of its pins is joined;
        // the loop ends at the first such pin.
        bool Joined = dynamic_cast<const TJoinSignalRef*>(C->ObjectRef()) != nullptr;
        for (int I = 0; C->Connections() && I < C->Connections()->Count() && !Joined; ++I)
            if (TConnection* P = C->Connections()->GetItem(I); P && P->JointTo())
                Joined = true;
        T.SymbolTied = Joined;
    }
    // RubbSymbol overrides both reasons: while it is set, the symbol never counts as tied, not
    // even in a multiple selection with outside connections.
    T.SymbolTied = !S.RubbSymbol && (T.SymbolTied || (S.MultiSelect && AreaOut));
    T.ConnectionSelected = S.CurConnection || S.MultiSelect;
    T.LineTied = (S.CurLine && !S.CompleteLine) || (S.MultiSelect && AreaOut);
    T.SymbolTextSelected = S.CurText && S.IsSymbolText;
    T.TextOnLayer0 = S.CurText && S.CurText->Lay() == 0;
    T.AreaConnectedOutside = AreaOut && !S.CurArea->ClipArea();
    // A missing list of splitable lines and an empty one mean the same here: there is nothing to
    // cut.
    T.AreaCannotClip = S.ExtConnectedConns > 0 || !S.CurArea->SplitableLines() ||
                       S.CurArea->SplitableLines()->Count() == 0;
    return T;
}

bool HeldDown(Qt::KeyboardModifier AKey)
{
    // Asks for the state of the keys at this moment; keyboardModifiers() would give the state as
    // of the last event received.
    return QGuiApplication::queryKeyboardModifiers().testFlag(AKey);
}

// Must run before the change it names, as it sets the title for the next history step. A window
// without a history is skipped.
void TitleStep(TDocWindow& W, int AKindText, const String& AName)
{
    if (TMainUndoList* History = W.MainUndoList())
        History->SetNextTitle(353, AKindText, W.LastPointed(), AName);
}

// The rotate command on what the selection holds: a quarter turn (AStep) or the angle of the box
// (AAngle), one step of the window's history; AAngle gives the angle afterwards.
bool RotateSelected(TSelectStatus& S, TDocWindow& W, TKvnCommand ACommand, bool AStep,
                    Integer& AAngle)
{
    // Each false return comes before anything was changed, and AAngle is then still the caller's
    // value.
    switch (ACommand) {
    case c_Symbol: {
        TGdrSymbol* Sym = S.CurSymbol;
        // A join signal turns through its states or join types, which is not built here.
        if (!Sym || dynamic_cast<const TJoinSignalRef*>(Sym->ObjectRef()))
            return false;
        // Angles are in tenths of a degree, so 900 is a quarter turn and 2700 + 900 wraps to 0.
        // The step starts from the active symbol's direction; without one, AAngle stays as passed
        // in.
        if (AStep)
            if (const TGdrSymbol* Active = S.ActiveSymbol())
                AAngle = (Active->Direction() + 900) % 3600;
        // This symbol is turned directly, with neither a title nor a history passed along.
        if (S.RubbSymbol) {
            S.RubbSymbol->SetDirection(AAngle, true);
        } else if (!AStep || HeldDown(Qt::ControlModifier) || !Sym->AnyConnectedLines()) {
            // An angle from the box always comes this way, wires or not; a quarter turn does so
            // with Ctrl held or when no lines are connected.
            TitleStep(W, 385, Sym->UndoName());
            S.RotateSymbol(W.DrawControl(), AAngle, false, W.MainUndoList());
        } else {
            // Wires stay on the pins: the symbol switches its direction along them.
            const Integer Was = Sym->Direction();
            W.HandleCommand(cf_SwitchDir, mbLeft);
            // An unchanged direction is the sign that the switch found no fitting turn.
            if (Sym->Direction() == Was) {
                // No turn brings every wired pin onto a wire end again (a contactor wired at
                // six pins): it turns with its wires' ends following, as with Ctrl, instead of
                // doing nothing.
                TitleStep(W, 385, Sym->UndoName());
                S.RotateSymbol(W.DrawControl(), AAngle, false, W.MainUndoList());
            }
        }
        // Read back from the symbol, since the direction reached by switching along the wires need
        // not be the angle asked for.
        AAngle = Sym->Direction();
        W.HandleCommand(cf_Rotate, mbLeft);
        return true;
    }
    case c_Text: {
        TGdrText* Text = S.CurText;
        if (!Text)
            return false;
        if (HeldDown(Qt::ShiftModifier)) {
            // Shift moves the origin on instead: nine origins, after the last the first.
            if (TMainUndoList* History = W.MainUndoList())
                History->SetNextTitle(2645, 0, W.LastPointed(), String());
            S.ChangeTextOrigin(W.DrawControl(), TTextOrigin((int(Text->Origin()) + 1) % 9),
                               W.MainUndoList());
            // AAngle is left alone here, because only the origin moved.
            return true;
        }
        if (AStep)
            AAngle = (Text->Direction() + 900) % 3600;
        TitleStep(W, 386, String());
        S.RotateText(W.DrawControl(), AAngle, W.MainUndoList());
        AAngle = Text->Direction();
        W.HandleCommand(cf_Rotate, mbLeft);
        return true;
    }
    case c_Arc:
        if (!S.CurArc)
            return false;
        TitleStep(W, 387, String());
        // An arc turns by a quarter whatever AStep and AAngle say, and AAngle is not updated.
        S.RotateArc(W.DrawControl(), 900, W.MainUndoList());
        W.HandleCommand(cf_Rotate, mbLeft);
        return true;
    default:
        return false;
    }
}

} // namespace

// The stored functions capture nothing and get the selection and window as arguments, so one table
// serves all windows and stays valid after this function returns.
void RegisterSelection()
{
    TSelectionServices Sel;
    Sel.Create = [](TDocWindow& AWindow, TDrawing* ADrawing) {
        // The pointer carries its own deleter, so the delete is compiled here, where TSelectStatus
        // is a complete type.
        return TServicePtr<TSelectStatus>(new TSelectStatus(&AWindow, ADrawing),
                                          [](TSelectStatus* S) { delete S; });
    };
    Sel.SetDrawing = [](TSelectStatus& S, TDrawing* ADrawing) {
        // The old drawing and its objects are gone already.
        S.CurrentPage = S.SelectPage = nullptr;
        // The page pointers are cleared first so that Forget cannot follow them into freed pages;
        // the new drawing is set only afterwards.
        S.Forget();
        S.Drawing = ADrawing;
    };
    Sel.ObjectCmd = &ObjectCommand;
    Sel.Highlighted = [](const TSelectStatus& S) { return S.AnyThingHighLighted(); };
    Sel.Unhighlight = [](TSelectStatus& S, TDocWindow& AWindow) {
        // Read before UnHighLight runs, because the question is whether there was a highlight to
        // remove.
        const bool WasOn = S.HighLightOn;
        S.UnHighLight(AWindow.DrawControl());
        S.FreeSelectFigur();
        // The exclusive-or drawing went into the back buffer; a click that is watched shows it
        // where it went.
        if (WasOn && !AWindow.DrawControl()->Canvas()->Touched())
            AWindow.update();
    };
    Sel.Clear = [](TSelectStatus& S) { S.Clear(false); };
    Sel.SetPage = [](TSelectStatus& S, TDocPage* APage, bool ASelect) {
        S.SetPage(ASelect, APage);
    };
    Sel.ClearPendingComponents = [](TDrawing& ADrawing) {
        // The member is already null when the delete runs, so a second call deletes a null
        // pointer, which does nothing.
        delete std::exchange(ADrawing.MecComps, nullptr);
    };
    Sel.Draw = [](TSelectStatus& S, TDrawControl* ADCt) { S.Draw(ADCt); };
    Sel.PageRemoved = [](TSelectStatus& S, TDocPage* APage) { S.PageRemoved(APage); };
    Sel.Ties = &TiesOf;
    Sel.ActiveSymbol = [](const TSelectStatus& S) { return S.ActiveSymbol(); };
    Sel.RotateSelected = &RotateSelected;
    // Sets only the fields of the matching kind and clears no earlier selection. A line is
    // recognised by the owner, with AObject as its point, which may be null; an object that fits
    // no case is ignored.
    Sel.SelectObject = [](TSelectStatus& S, TObject* AObject, TObject* AOwner) {
        if (auto* Conn = dynamic_cast<TConnection*>(AObject)) {
            auto* Owner = dynamic_cast<TGdrSymbol*>(AOwner);
            S.CurConnection = Conn;
            S.ConnSymbol = Owner;
            // Without an owning symbol this stays null, and SetConnectionData then treats the
            // connection in its plain branch.
            S.ObjectOwner = Owner ? Owner->Connections() : nullptr;
        } else if (auto* Symbol = dynamic_cast<TGdrSymbol*>(AObject)) {
            S.CurSymbol = Symbol;
            S.HiLiSymbol = true;
        } else if (auto* Text = dynamic_cast<TGdrText*>(AObject)) {
            S.CurText = Text;
        } else if (auto* Line = dynamic_cast<TGdrLine*>(AOwner)) {
            S.CurLine = Line;
            S.CurLinePoint = dynamic_cast<TJoinPoint*>(AObject);
        }
    };
    // A dimension's handles: one active (1), one highlighted (2).
    Sel.MeasureHandles = [](const TSelectStatus& S) {
        const TSelectFigur* F = S.SelectFigur;
        if (!F || F->ObjectType() != sf_Measure)
            return 0;
        // The two values are bits, so a figure with both an active and a highlighted handle gives
        // 3.
        return (F->ActHotSpot() > 0 ? 1 : 0) | (F->GetHighLightSpot() ? 2 : 0);
    };
    Sel.CopyToClipBoard = [](TSelectStatus& S, TDocWindow& AWindow, const TLongBox& ABox) {
        // The picture shows ABox; the area keeps its own box.
        const TLongBox Kept = S.CurArea->Area();
        S.CurArea->SetArea(ABox);
        // The guard puts the old box back however the lambda is left, also when AssignToClipBoard
        // throws.
        const auto Restore = qScopeGuard([&] { S.CurArea->SetArea(Kept); });
        S.AssignToClipBoard(AWindow.CurPage(), AWindow.DrawControl());
    };
    Sel.SpaceOptions = [](const TSelectStatus& S) {
        return TSelectionServices::TSpaceOptions{S.AlignOnSpace, S.AlfaSortOnSpace};
    };
    Sel.SetSpaceAnchor = [](TSelectStatus& S, const T3DLongPoint& AAnchor,
                            const TSelectionServices::TSpaceOptions& AOptions) {
        S.AnkerPoint = AAnchor;
        S.AlignOnSpace = AOptions.Align;
        S.AlfaSortOnSpace = AOptions.AlfaSort;
    };
    Sel.Space = [](TSelectStatus& S, TDocWindow& W, const T3DLongPoint& AEnd, bool ADistance,
                   TSelectObject AKind, int AKindText) {
        TMainUndoList* History = W.MainUndoList();
        if (History)
            History->SetNextTitle(793, AKindText, W.LastPointed(), String());
        const TAreaSpaceResult Answer = S.AreaSpace(
            W.DrawControl(), S.AnkerPoint, AEnd, !ADistance, AKind, W.MouseSnap(), S.AlignOnSpace,
            S.AlfaSortOnSpace, W.Drawing() && W.Drawing()->CurrentPathNaming, History,
            TRect{0, 0, W.width(), W.height()});
        // Any other answer leaves OffsetOnSpace at the value of the last successful spacing.
        if (Answer != as_NewPos)
            return false;
        // Stored relative to the anchor so that it can be reused elsewhere: anchor 100 and end 250
        // give 150, and from a new anchor at 400 SpaceEndFromAnchor then gives 550.
        S.OffsetOnSpace = Offset3DPointCopy(AEnd, false, S.AnkerPoint);
        return true;
    };
    Sel.SpaceEndFromAnchor = [](const TSelectStatus& S) {
        return Offset3DPointCopy(S.AnkerPoint, true, S.OffsetOnSpace);
    };
    SetSelectionServices(std::move(Sel));
    // For a window without a selection the facts stay as the caller passed them.
    SetSelectionFactsProvider([](const TDocWindow& AWindow, TSelectionFacts& AFacts) {
        if (const TSelectStatus* S = AWindow.SelectStatus())
            FillSelectionFacts(*S, AWindow.CurCommand(), AFacts);
    });
}
