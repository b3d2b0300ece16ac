// The net commands shared by the line and pin tools.

#include "handlers/NetCommands.h"

#include "connectivity/NetBuilder.h"
#include "connectivity/NetgenList.h"
#include "docwindow/DocWindow.h"
#include "handlers/HandlerServices.h"
#include "handlers/LineHandler.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "previews/RegisterPreviews.h"
#include "previews/RubbCreators.h"

#include <limits>

namespace nettool {

namespace {

// The net drawn in white over the page until the window clears the rubber band.
void ShowNetFigure(TDocWindow& W, TNet& ANet)
{
    W.FreeRubberband();
    W.SetRubbFigur(WindowFigur(CreateNetRubbFigur(W.CurPage(), &ANet, TColor(0xFFFFFF))));
    W.SetRubberBand(true);
    W.update();
}

} // namespace

void OpenNetViewer(TDocWindow& W, int AView)
{
    if (const auto& Viewer = SymbolToolServices().ObjectViewer)
        Viewer(W, AView);
}

void MarkNet(TDocWindow& W, std::unique_ptr<TNet> ANet)
{
    if (!ANet) {
        Netgen::ShowNetHint(2);
        return;
    }
    const auto& Limits = LineToolServices().NetMarkLimits;
    // Without a limits service the range is 0 to the largest int, so no net is turned away for its
    // size.
    const auto [Min, Max] = Limits ? Limits(W) : std::pair{0, std::numeric_limits<int>::max()};
    if (ANet->Count() < Min || ANet->Count() > Max)
        return;
    // The limits were tested on the whole net; from here only this page counts. A net of five
    // members with one on this page passes limits of 2 to 10 and still shows nothing.
    ANet->ThisPageOnly(W.CurPage());
    if (ANet->Count() > 1) {
        ANet->SetPinsMissed(true);
        ShowNetFigure(W, *ANet);
    }
}

void HighlightNet(TDocWindow& W, TJoinPoint* AStart)
{
    std::unique_ptr<Netgen::TNetLines> Lines =
        Netgen::CollectNetLines(true, W.Drawing(), W.CurPage(), AStart);
    if (!Lines || Lines->Lines.empty())
        return;
    const TColor Red = PenColors()[20];
    for (TGdrLine* L : Lines->Lines) {
        // The points are selected just for the highlighting and released at once, so the lines do
        // not stay selected.
        L->SelectAllPoints();
        L->HighLight(W.DrawControl(), false, Red);
        L->UnSelectAllPoints();
    }
    W.update();
}

void CheckNet(TDocWindow& W, TGdrSymbol* ASymbol, TJoinPoint* AStart, bool AClearMode)
{
    const auto& Check = LineToolServices().CheckNetAtPoint;
    if (!Check)
        return;
    // Starts as the hint MarkNet shows for a missing net, in case the check leaves it unset.
    int Result = 2;
    std::unique_ptr<TNet> Net = Check(W, ASymbol, AStart, Result);
    W.ClearSelectStatus(AClearMode);
    // The hint appears even when no net came back; the figure needs at least two members on this
    // page.
    Netgen::ShowNetHint(Result);
    if (!Net)
        return;
    Net->ThisPageOnly(W.CurPage());
    if (Net->Count() > 1)
        ShowNetFigure(W, *Net);
}

} // namespace nettool
