// Multi-place: the user draws an orthogonal polyline, and copies of the attached symbol
// (typically terminals) go wherever it crosses a line of the page, all as one undo step.

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "foundation/Angles.h"
#include "foundation/Language.h"
#include "foundation/Segments.h"
#include "handlers/SymbolRoutines.h"
#include "links/SymbTextLink.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/MainObject.h"
#include "model/SymbolTexts.h"
#include "previews/RegisterPreviews.h"
#include "previews/RubbCreators.h"
#include "symbols/NameText.h"
#include "uicore/Dialogs.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace symtool {
namespace {

void StartPolylineBand(TDocWindow& W, const T3DLongPoint& AFrom)
{
    W.HandleCrossHair(ch_Off);
    W.FreeRubberband();
    W.SetRubbFigur(WindowFigur(CreateLineRubbFigur(W.DrawControl(), AFrom, W.CurPage(), true, false,
                                                   true, false, W.MouseSnap(), false)));
    W.SetRubberBand(true);
}

void FirstPoint(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    if (!W.CurrentSymbol())
        return;
    W.SetCommandMode(M_MultiPlacePoint);
    auto Line = std::make_unique<TGdrLine>(2, ls_Solid, 0, 0, TColor(0));
    const T3DLongPoint P = Snapped(W, C.Point);
    Line->AddLinePoint(P);
    W.SetMultiPlaceLine(std::move(Line));
    StartPolylineBand(W, P);
    W.SetHint(GetLanguageText(1651));
    if (W.CurrentSymbol()->SymbolType1() == st_Terminal)
        W.SetNewGroupIndex(1);
}

void NextPoint(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TGdrLine* Line = W.MultiPlaceLine();
    if (!Line || Line->Count() == 0)
        return;
    T3DLongPoint P = Snapped(W, C.Point);
    ConstrainToOrthoDirection(false, W.DrawControl()->CurOrientation(),
                              Line->Point(Line->Count() - 1)->Position(), P);
    W.HandleCrossHair(ch_Off);
    if (Line->Count() > 1)
        Line->UnDraw(W.DrawControl());
    TJoinPoint* Added = Line->AddLinePoint(P);
    // Ctrl at a point: nothing is placed along the segment that ends there.
    Added->SetProcessed(CtrlHeld(W));
    Line->Draw(W.DrawControl());
    StartPolylineBand(W, P);
}

// Where the segment crosses the page's lines, in the direction the segment was drawn.
std::vector<T3DLongPoint> CrossingsOf(TDocPage& APage, const T3DLongPoint& A1,
                                      const T3DLongPoint& A2)
{
    std::vector<T3DLongPoint> R;
    for (int I = 0; APage.Lines() && I < APage.Lines()->Count(); ++I) {
        const TGdrLine* L = APage.Lines()->Line(I);
        for (int K = 1; K < L->Count(); ++K) {
            T3DLongPoint X;
            if (CrossingOfOrthogonalSegments(A1, A2, L->Point(K - 1)->Position(),
                                             L->Point(K)->Position(), X))
                R.push_back(X);
        }
    }
    // Down: X up, Y down; up: both up; left: X down, Y up; otherwise X up, Y down.
    bool XUp = true, YUp = false;
    if (A1.X == A2.X && A2.Y > A1.Y)
        YUp = true;
    else if (A1.Y == A2.Y && A2.X < A1.X)
        XUp = false, YUp = true;
    std::stable_sort(R.begin(), R.end(), [&](const T3DLongPoint& P, const T3DLongPoint& Q) {
        if (P.X != Q.X)
            return XUp ? P.X < Q.X : P.X > Q.X;
        return YUp ? P.Y < Q.Y : P.Y > Q.Y;
    });
    return R;
}

// Terminals of one name close together in one row or column show one name text.
void OneNameText(TDocWindow& W, TGdrSymbol* APrev, TGdrSymbol& P, const T3DLongPoint& At)
{
    if (!APrev || P.SymbolType1() != st_Terminal || !P.SymbolTexts() || !APrev->SymbolTexts())
        return;
    if (P.SymbolTexts()->StringFullNameSubName() != APrev->SymbolTexts()->StringFullNameSubName())
        return;
    const T3DLongPoint Prev = APrev->Position();
    const bool SameX = At.X == Prev.X && std::abs(At.Y - Prev.Y) < 10000;
    const bool SameY = At.Y == Prev.Y && std::abs(At.X - Prev.X) < 10000;
    if (!SameX && !SameY)
        return;
    TGdrText* PrevName = NameTextOf(*APrev);
    TGdrText* Name = NameTextOf(P);
    if (!PrevName || !Name)
        return;
    const auto Along = [SameX](const T3DLongPoint& A, const T3DLongPoint& B) {
        return SameX ? std::abs(A.Y - B.Y) : std::abs(A.X - B.X);
    };
    if (Along(At, PrevName->Position()) < Along(At, Prev)) {
        PrevName->UnDraw(W.DrawControl());
        PrevName->SetVisible(false);
    } else {
        Name->SetVisible(false);
    }
}

void EndLine(TDocWindow& W)
{
    W.SetMultiPlaceLine(nullptr);
    W.SetNewGroupIndex(0);
    W.SetCommandMode(M_Normal);
    W.SetRubberBand(false);
    std::unique_ptr<TGdrSymbol> Keep(
        W.CurrentSymbol() ? static_cast<TGdrSymbol*>(W.CurrentSymbol()->Copy()) : nullptr);
    W.ClearCommandStatus(dm_Off);
    // The symbol stays attached and follows the cursor again for the next placement.
    if (TGdrSymbol* S = Keep.get()) {
        W.SetCurrentSymbol(std::move(Keep));
        StartSymbolRubberBand(W, *S, nullptr, false, {}, nullptr);
        W.SetDrawActive(true);
    }
}

// Places along every segment; the step is added only when something was placed.
void PlaceAlong(TDocWindow& W, TGdrLine& Line, TGdrSymbol& S, std::unique_ptr<TUndoList>& Step)
{
    TDrawing* D = W.Drawing();
    TDocPage* Page = W.CurPage();
    TGdrSymbol* Prev = nullptr;
    bool Stop = false;
    for (int I = 1; I < Line.Count() && !Stop; ++I) {
        if (Line.Point(I)->Processed())
            continue;
        for (const T3DLongPoint& At :
             CrossingsOf(*Page, Line.Point(I - 1)->Position(), Line.Point(I)->Position())) {
            // The attached symbol and its copies are in no list yet: what changes of them leaves
            // the page's search grids alone (journalled as theirs, not as unknown changes).
            std::unique_ptr<TGdrSymbol> P;
            {
                const TGeometryOwnerScope Own(&S);
                if (!PrepareSymbolData(W, false, false, !Step, false, Page, S)) {
                    Stop = true;
                    break;
                }
                P.reset(static_cast<TGdrSymbol*>(S.Copy()));
            }
            {
                const TGeometryOwnerScope OwnCopy(P.get());
                CurrentPathNaming(W, *P, At);
                W.CheckNamePreChar(P.get());
                if (P->SymbolType1() == st_Terminal) {
                    {
                        const TGeometryOwnerScope OwnPrev(Prev);
                        OneNameText(W, Prev, *P, At);
                    }
                    if (P->SymbolTexts()) {
                        const Integer Index =
                            D->GetNextGroupIndex(P->SymbolTexts()->StringFullName());
                        P->SetMainGroupIndex(Index);
                        if (W.NewGroupIndex() != 0)
                            S.SetMainGroupIndex(Index);
                    }
                }
            }
            if (!Step)
                Step = std::make_unique<TUndoList>(0);
            T3DLongPoint Pos = At;
            TGdrSymbol* Placed = P.release();
            Step->PlaceSymbol(W.DrawControl(), true, Placed, D, Page, Pos, Byte(ActiveLayer(W)),
                              W.MouseSnap(), true, nullptr, false);
            Prev = Placed->SymbolType1() == st_Terminal ? Placed : nullptr;
            TSymbTextLink* Texts = W.SymbTextLink();
            if (!(CurrentPathNamed(W, S) && Page->NormalOrPowerSchematic()) && Texts &&
                Texts->GetNameMode != gs_Same) {
                const TTextCountRec Rec = CountRec();
                const TGeometryOwnerScope OwnAttached(&S);
                auto* Name = dynamic_cast<TNameText*>(NameTextOf(S));
                SetNameOf(S, D->GetNewName({S.SymbolObjectType()}, {}, Texts->GetNameMode, false,
                                           false, false,
                                           Name ? Name->GetStringRefIDBasicFormat() : String(),
                                           NameOf(S), String(), Rec.TextNoSys, Rec.TextCountInc,
                                           S.SymbolType1()));
                W.UpdateSymbolSpeedBar();
            }
        }
        // A refusal after the first placement ends the command after this segment.
        if (Step && Stop)
            break;
    }
}

void FinalPoint(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TGdrLine* Line = W.MultiPlaceLine();
    TGdrSymbol* S = W.CurrentSymbol();
    if (Line && Line->Count() > 1 && S && W.CurPage() && W.MainUndoList()) {
        TitleNextStep(W, 2625, 0, String());
        std::unique_ptr<TUndoList> Step;
        try {
            PlaceAlong(W, *Line, *S, Step);
        } catch (const std::exception& E) {
            // Nothing of a command that failed part-way stays on the page.
            if (Step)
                TakeBack(W, *Step);
            Step.reset();
            Line->UnDraw(W.DrawControl());
            EndLine(W);
            W.Redraw();
            ErrorMessageBox(String::fromStdString(E.what()));
            return;
        }
        if (Step && Step->Count() > 0) {
            W.MainUndoList()->AddUndoItem(uf_List, W.CurPage(), Step.release(), nullptr);
            W.FileHasChanged();
        }
        Line->UnDraw(W.DrawControl());
    }
    EndLine(W);
    W.Redraw();
}

// A double click ends the polyline where it is.
void EndByDoubleClick(THandlerCall& C)
{
    C.Window.SetCommandMode(M_MultiplaceEnd);
    FinalPoint(C);
}

// Esc: the polyline goes from the screen (the window frees it).
void Cancel(THandlerCall& C)
{
    if (TGdrLine* Line = C.Window.MultiPlaceLine(); Line && Line->Count() > 1)
        Line->UnDraw(C.Window.DrawControl());
}

} // namespace

void RegisterMultiPlaceRoutines()
{
    SetSymbolRoutine(cf_Point, M_MultiPlaceStart, &FirstPoint);
    SetSymbolRoutine(cf_Point, M_MultiPlacePoint, &NextPoint);
    SetSymbolRoutine(cf_Point, M_MultiplaceEnd, &FinalPoint);
    SetSymbolRoutine(cf_DblClk, M_MultiPlacePoint, &EndByDoubleClick);
    SetSymbolRoutine(cf_End, M_MultiPlacePoint, &Cancel);
}

} // namespace symtool
