// The net commands on a selected wire: show, list, mark, highlight and check the net the wire
// belongs to, from its joined point nearest to the selected point.

#include "handlers/LineRoutines.h"

#include "connectivity/NetBuilder.h"
#include "connectivity/NetgenList.h"
#include "docwindow/DocWindow.h"
#include "foundation/TextUtils.h"
#include "handlers/HandlerServices.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "previews/RegisterPreviews.h"
#include "previews/RubbCreators.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"

#include <limits>

namespace linetool {

namespace {

// The joined point the commands start from; nil without one (or without one wire selected).
TJoinPoint* StartPoint(TDocWindow& W)
{
    TSelectStatus& S = Sel(W);
    if (S.MultiSelect || S.AreaHighLighted() || !S.CurLine || !S.CurLine->Electrical() ||
        !S.CurLinePoint)
        return nullptr;
    return S.CurLine->NearestJointPoint(S.CurLinePoint);
}

// The net drawn in white over the page until the window clears the rubber band.
void ShowNetFigure(TDocWindow& W, TNet& ANet)
{
    W.FreeRubberband();
    W.SetRubbFigur(WindowFigur(CreateNetRubbFigur(W.CurPage(), &ANet, TColor(0xFFFFFF))));
    W.SetRubberBand(true);
    W.update();
}

// The pin the net reaches first becomes the selection's; true with a pin and its symbol.
bool FindNetPin(TDocWindow& W, TJoinPoint* P)
{
    TSelectStatus& S = Sel(W);
    TGdrSymbol* Symbol = nullptr;
    TDocPage* Page = nullptr;
    TConnection* Pin = Netgen::FindFirstConnectionAt(W.Drawing(), W.CurPage(), P, Symbol, Page);
    S.CurConnection = Pin;
    S.ConnSymbol = Symbol;
    S.SelectPage = Page;
    return Pin && Symbol;
}

void OpenViewer(TDocWindow& W, int AView)
{
    if (const auto& Viewer = SymbolToolServices().ObjectViewer)
        Viewer(W, AView);
}

} // namespace

void ShowNet(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TJoinPoint* P = StartPoint(W);
    if (!P)
        return;
    const bool Found = FindNetPin(W, P);
    if (Found)
        OpenViewer(W, 0);
    W.ClearSelectStatus(false);
}

void ListNet(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TJoinPoint* P = StartPoint(W);
    TSelectStatus& S = Sel(W);
    if (P && FindNetPin(W, P) && S.CurConnection->PinTexts() &&
        !IsBlank(S.CurConnection->PinTexts()->PinLabel()))
        OpenViewer(W, 1);
    else
        Netgen::ShowNetHint(2);
    W.ClearSelectStatus(false);
}

void MarkNet(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TJoinPoint* P = StartPoint(W);
    if (!P)
        return;
    W.ClearSelectStatus(false);
    std::unique_ptr<TNet> Net = Netgen::GetNetAt(W.Drawing(), W.CurPage(), nullptr, P);
    if (!Net) {
        Netgen::ShowNetHint(2);
        return;
    }
    const auto& Limits = LineToolServices().NetMarkLimits;
    const auto [Min, Max] = Limits ? Limits(W) : std::pair{0, std::numeric_limits<int>::max()};
    if (Net->Count() < Min || Net->Count() > Max)
        return;
    Net->ThisPageOnly(W.CurPage());
    if (Net->Count() > 1) {
        Net->SetPinsMissed(true);
        ShowNetFigure(W, *Net);
    }
}

void HighlightNet(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TJoinPoint* P = StartPoint(W);
    if (!P)
        return;
    W.ClearSelectStatus(false);
    std::unique_ptr<Netgen::TNetLines> Lines =
        Netgen::CollectNetLines(true, W.Drawing(), W.CurPage(), P);
    if (!Lines || Lines->Lines.empty())
        return;
    const TColor Red = PenColors()[20];
    for (TGdrLine* L : Lines->Lines) {
        L->SelectAllPoints();
        L->HighLight(W.DrawControl(), false, Red);
        L->UnSelectAllPoints();
    }
    W.update();
}

void CheckNet(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TJoinPoint* P = StartPoint(W);
    if (!P)
        return;
    W.ClearSelectStatus(false);
    const auto& Check = LineToolServices().CheckNetAtPoint;
    if (!Check)
        return;
    int Result = 2;
    std::unique_ptr<TNet> Net = Check(W, P, Result);
    W.ClearSelectStatus(false);
    Netgen::ShowNetHint(Result);
    if (!Net)
        return;
    Net->ThisPageOnly(W.CurPage());
    if (Net->Count() > 1)
        ShowNetFigure(W, *Net);
}

} // namespace linetool
