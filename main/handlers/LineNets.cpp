// The net commands on a selected wire: show, list, mark, highlight and check the net the wire
// belongs to, from its joined point nearest to the selected point.

#include "handlers/LineRoutines.h"

#include "connectivity/NetgenList.h"
#include "docwindow/DocWindow.h"
#include "foundation/TextUtils.h"
#include "handlers/NetCommands.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"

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

} // namespace

void ShowNet(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TJoinPoint* P = StartPoint(W);
    if (!P)
        return;
    const bool Found = FindNetPin(W, P);
    if (Found)
        nettool::OpenNetViewer(W, 0);
    W.ClearSelectStatus(false);
}

void ListNet(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TJoinPoint* P = StartPoint(W);
    TSelectStatus& S = Sel(W);
    if (P && FindNetPin(W, P) && S.CurConnection->PinTexts() &&
        !IsBlank(S.CurConnection->PinTexts()->PinLabel()))
        nettool::OpenNetViewer(W, 1);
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
    nettool::MarkNet(W, Netgen::GetNetAt(W.Drawing(), W.CurPage(), nullptr, P));
}

void HighlightNet(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TJoinPoint* P = StartPoint(W);
    if (!P)
        return;
    W.ClearSelectStatus(false);
    nettool::HighlightNet(W, P);
}

void CheckNet(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TJoinPoint* P = StartPoint(W);
    if (!P)
        return;
    W.ClearSelectStatus(false);
    nettool::CheckNet(W, nullptr, P, false);
}

} // namespace linetool
