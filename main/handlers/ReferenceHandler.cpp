// The page origin in the symbol tool's reference mode: placed by a click, selected within one
// grid step, moved with undo.

#include "handlers/LineHandler.h"

#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Snap.h"
#include "foundation/Units.h"
#include "model/Markers.h"
#include "previews/RegisterPreviews.h"
#include "previews/RubbCreators.h"
#include "selection/SelectStatus.h"

namespace {

// Without a defaults object the star band does not snap.
bool SnapBandOn()
{
    TDefsObject* D = Defs();
    return D && D->SnapRubberBand();
}

// Shared by cf_Draw, which starts placing, and by MoveOrigin, which starts a move. Neither the
// command mode nor the draw-active flag is set here; MoveOrigin sets both itself.
void BeginReferenceStar(TDocWindow& W)
{
    W.SetRubbFigur(WindowFigur(CreateStarRubbFigur(W.DrawControl(), SnapBandOn(), W.MouseSnap())));
    W.SetRubberBand(true);
    W.SetHint(Format(GetLanguageText(1652), {GetLanguageTextNoHotkey(1655)}));
}

String OriginText(const T3DLongPoint& P)
{
    return FormatPointPairText(P.X, P.Y);
}

// One click, two roles. While drawing is not active it tests whether the origin was hit and marks
// it as selected; while drawing is active a left click puts the origin at the snapped point.
void ReferenceClick(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = *W.SelectStatus();
    TDocPage* Page = W.CurPage();
    // A copy, so the old position is still at hand for the title, the undo data and the undrawing
    // once the page has the new one.
    const T3DLongPoint Origin = Page->GetOrigo();
    if (!W.DrawActive()) {
        W.ClearSelectStatus(true);
        // At least 1, so a snap step of 0 still leaves a tolerance of one unit.
        const Integer Step = std::max<Integer>(W.MouseSnap().Snap, 1);
        const Integer StepY = Step;
        // Widened to Int64 so that the difference of two far-apart coordinates does not overflow.
        // The limit itself counts as a hit: with a step of 250 and an origin at X 1000, clicks
        // from 750 to 1250 are taken.
        S.ReferenceSelected = std::abs(Int64(C.Point.X) - Origin.X) <= Step &&
                              std::abs(Int64(C.Point.Y) - Origin.Y) <= StepY;
        if (S.ReferenceSelected) {
            // The point in the call becomes the exact origin, so whatever reads it after the click
            // starts from there and not from up to a step beside it.
            C.Point.X = Origin.X;
            C.Point.Y = Origin.Y;
            S.Origo = Origin;
            S.SelectPage = Page;
            S.CurrentPage = Page;
        } else if (!W.LCtrlPressed() && !W.RCtrlPressed() &&
                   SearchGraphicsServices().AutoChangeCommand &&
                   SearchGraphicsServices().AutoChangeCommand()) {
            // A miss without Ctrl, with automatic command change on, looks for another object at
            // the last click. The find only goes back through the call; the command is not changed
            // here.
            T3DLongPoint At = W.LastClickPos();
            Integer AnyLay = -2;
            TFindObjectData Data;
            C.Found =
                Page->PosFindObject(W.CurCommand(), W.InDesignSymbol(), Data, AnyLay, W.MouseSnap(),
                                    Byte(ActiveLayer(W)), true, true, At, true);
            C.FoundData = Data;
        }
        return;
    }
    if (C.Button != mbLeft)
        return;
    const T3DLongPoint P = Snapped(W, C.Point);
    TDrawControl* DC = W.DrawControl();
    // The star is undrawn at the old origin before the page changes and drawn again at the new one
    // below.
    if (DC && Markers())
        Markers()->UnDrawStar(*DC, Origin);
    TitleNextStep(W, 2317, 394, OriginText(Origin));
    // The move data keeps the old origin, with no object and no distance, and the step's title
    // shows the same old position.
    W.MainUndoList()->AddUndoItem(uf_Move, nullptr, nullptr,
                                  new TMoveData(Origin, 0, 0, d_XY, 0, Page, nullptr));
    Page->SetOrigo({P.X, P.Y, 0});
    if (DC && Markers())
        Markers()->DrawStar(*DC, Page->GetOrigo(), Markers()->PenIndex());
    W.FileHasChanged();
    W.update();
}

// Runs twice for one move. The first call, in M_Normal, starts the band and switches to M_Move;
// the second, in M_Move, ends the band and moves the origin. In other command modes nothing
// happens.
void MoveOrigin(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = *W.SelectStatus();
    TDocPage* Page = W.CurPage();
    if (W.CommandMode() == M_Normal) {
        // Without the highlight only a drag starts a move; a started move finishes anyway.
        if (!S.HiLiRef && C.Func != cf_Drag)
            return;
        // Only cf_Move brings the cursor to the origin; a drag leaves it where it is.
        if (C.Func == cf_Move)
            W.MoveCursorTo(Page->GetOrigo());
        W.SetCommandMode(M_Move);
        BeginReferenceStar(W);
        W.SetDrawActive(true);
        W.SetRefOrigo(Page->GetOrigo());
        return;
    }
    if (W.CommandMode() != M_Move)
        return;
    W.SetCommandMode(M_Normal);
    W.FreeRubberband();
    W.SetRubberBand(false);
    // MoveReference is given the target but neither the page nor the start point, so both are put
    // into the select status first.
    if (!S.SelectPage)
        S.SelectPage = Page;
    S.Origo = Page->GetOrigo();
    TitleNextStep(W, 352, 394, OriginText(S.Origo));
    S.MoveReference(W.DrawControl(), {C.Point.X, C.Point.Y}, W.MouseSnap(), W.MainUndoList());
    // Cleared only after the move, which works on this select status.
    S.Clear(false);
    W.SetDrawActive(false);
    W.FileHasChanged();
    W.ClearRefOrigo();
    W.SetHint(String());
    W.update();
}

} // namespace

void HandleReferenceCommand(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                            TCommFunc AFunc, TMouseButton AButton)
{
    // The functions below use the select status and the page without testing them again.
    if (!AWindow.SelectStatus() || !AWindow.CurPage())
        return;
    // The symbol tool snapped the point already and no net changes here.
    const bool SkipSnap = AFunc != cf_Draw;
    // The frame gets the caller's point for cf_Draw only. The first callback then puts that point
    // into the call for all functions, or a default one when none was given.
    RunHandlerFrame(
        AWindow, SkipSnap ? std::optional<T3DLongPoint>{} : APoint, AFunc, AButton,
        [&APoint](THandlerCall& C) {
            C.Point = APoint.value_or(T3DLongPoint{});
            return true;
        },
        [](THandlerCall& C) {
            TDocWindow& W = C.Window;
            TSelectStatus& S = *W.SelectStatus();
            switch (C.Func) {
            case cf_Point:
                // In M_Move a click ends the move instead of selecting or placing.
                if (W.CommandMode() == M_Normal)
                    ReferenceClick(C);
                else if (W.CommandMode() == M_Move)
                    MoveOrigin(C);
                break;
            case cf_Draw:
                W.ClearSelectStatus(true);
                BeginReferenceStar(W);
                break;
            case cf_Move:
            case cf_Drag:
                MoveOrigin(C);
                break;
            case cf_Click:
                // ReferenceSelected comes from the cf_Point before. The highlight set here is what
                // lets a later cf_Move start without a drag.
                if (S.ReferenceSelected) {
                    S.HiLiRef = true;
                    S.HighLight(W.DrawControl());
                    W.SetEditMenu(0);
                }
                break;
            case cf_Sweep:
                W.FreeRubberband();
                W.SetRubberBand(false);
                break;
            default:
                break;
            }
        });
}
