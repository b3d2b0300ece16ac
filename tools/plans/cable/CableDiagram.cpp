/*
 * Calculates a cable plan and draws it page by page through calls to the program. A main diagram
 * holds the whole wire list and works out both symbol columns once, splits them into pages, and
 * makes a further diagram of the same class for each page, which repeats the side calculation on
 * its share of the wires. Page diagrams reach the project, the log, the configuration and the call
 * rounds through the main one, so those are shared state. The page calculations run as coroutines
 * side by side, sharing their waits; drawing follows page after page. Data must be requested
 * before the calculation, and sizes reserved before symbols are placed.
 */
#include "CableDiagram.h"

#include "CableLines.h"
#include "CablePageSplit.h"
#include "CablePlacement.h"
#include "CableRequest.h"

#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanCriteria.h"
#include "tools/plans/core/PlanData.h"
#include "tools/plans/core/PlanDebug.h"
#include "tools/plans/core/PlanRoundTask.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanSymbolTexts.h"
#include "tools/plans/core/PlanTermList.h"
#include "tools/plans/core/PlanTermSettings.h"
#include "tools/toolclient/Kvn.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QApplication>
#include <QScopeGuard>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace plan {

namespace {

constexpr int TextCalculatingCableList = 51086;
constexpr int TextPlacement = 51085;
constexpr int TextCalculatingPage = 15072;
constexpr int TextGeneratesPages = 9027;
constexpr int TextUnableToPlace = 20080;
constexpr int32_t LineWidthNormal = 250;
constexpr int32_t PageLayer = 1;

// The calculation thinks in positions across the columns and along them; only here do they become
// page x and y. Across 3000 and along 8000 give the point (3000, 8000) top to bottom and (8000,
// 3000) otherwise. Coordinates that go to the program must pass through here once, not twice.
TPoint PagePoint(int32_t AAcross, int32_t AAlong, bool ATopToBottom)
{
    return ATopToBottom ? TPoint{AAcross, AAlong} : TPoint{AAlong, AAcross};
}

std::vector<TPoint3D> To3D(const std::vector<TPoint>& APoints)
{
    std::vector<TPoint3D> R;
    R.reserve(APoints.size());
    for (const TPoint& P : APoints)
        R.push_back({P.X, P.Y, 0});
    return R;
}

// Lines of at most AWidth characters joined by '^', broken at the last blank when there is one.
String WrapText(const String& AText, int AWidth)
{
    // AWidth must be above zero, or the loop below makes no headway; PlaceCableInfoTextsSteps
    // passes at least 15. Existing '^' breaks are kept, as each part is wrapped by itself.
    QStringList Lines;
    for (const String& Part : AText.split(u'^')) {
        String Rest = Part;
        while (Rest.size() > AWidth) {
            // The search starts at index AWidth, so a blank just behind a full line still counts.
            // With a width of 10, "motor cable long" finds the blank at 5 and becomes "motor^cable
            // long", whose second line is exactly 10 long.
            int Cut = int(Rest.lastIndexOf(u' ', AWidth));
            // No blank gives -1 and a leading blank gives 0. Both cut hard at AWidth, so that each
            // pass takes text off and the loop ends.
            if (Cut <= 0)
                Cut = AWidth;
            Lines << Rest.left(Cut).trimmed();
            Rest = Rest.mid(Cut).trimmed();
        }
        Lines << Rest;
    }
    return Lines.join(u'^');
}

// The closed outline of ARect (across, along) as page points.
std::vector<TPoint3D> DebugRectPoints(const TRect& ARect, bool ATopToBottom)
{
    std::vector<TPoint3D> R;
    // The first corner comes again as the fifth point, which closes the outline.
    for (const TPoint& P : {TPoint{ARect.Left, ARect.Top}, TPoint{ARect.Right, ARect.Top},
                            TPoint{ARect.Right, ARect.Bottom}, TPoint{ARect.Left, ARect.Bottom},
                            TPoint{ARect.Left, ARect.Top}}) {
        const TPoint Q = PagePoint(P.X, P.Y, ATopToBottom);
        R.push_back({Q.X, Q.Y, 0});
    }
    return R;
}

// The positions of the side's symbols with a handle, in one run.
std::vector<TPlanCallSpec> SymbolPosCalls(const TCableSide& ASide)
{
    // Symbols without a handle or a plan symbol get no call, so the answers are not indexed like
    // the symbols. DrawSides walks them with a counter of its own and must keep the same filter.
    std::vector<TPlanCallSpec> Calls;
    for (int I = 0; I < ASide.Symbols.Count(); ++I)
        if (ASide.Symbol(I).Handle != 0 && ASide.Symbol(I).KvnSymbol())
            Calls.push_back({"GetSymbolPos", {-1, ASide.Symbol(I).Handle}});
    return Calls;
}

// One configuration serves the main diagram and its pages. A change made through this reference,
// such as the widening of CableLineOffset in ReservePageAreas, is seen by the pages that run after
// it.
TConfigCable& CurrentConfig()
{
    return TCableUIC::GetConfig();
}

} // namespace

// CreatePageDiagram passes a null AConfig, which leaves the current cable configuration as the
// main diagram set it.
TCableDiagram::TCableDiagram(TCommonConfig* AConfig, bool AUpdate, bool AMultiUpdate,
                             const TUpdateData& AUpdateData)
    : TCommonDiagramTC(AConfig, AUpdate, AMultiUpdate, AUpdateData)
{
    // The base sets the configuration before this class exists; the current cable
    // configuration is this class's.
    if (AConfig)
        TCableDiagram::SetConfig(AConfig);
    // Drawing is off until CreatePageDiagram turns it on for a page that has wires.
    SetDrawIt(false);
}

TCableDiagram::~TCableDiagram()
{
    // The page diagrams borrow the main sides' symbols.
    FCableDiagramPages.clear();
    FSideFrom.reset();
    FSideTo.reset();
    FKvnCablewireList.reset();
}

String TCableDiagram::GetCaption()
{
    return CableDiagramCaption(IsTermDiagram(), Update());
}

// A terminal configuration is converted into a cable configuration that this diagram owns, and the
// base is then set a second time, to the converted one. That FOwnConfig exists is also what tells
// IsTermDiagram where the plan came from.
void TCableDiagram::SetConfig(TCommonConfig* AConfig)
{
    TCommonDiagramTC::SetConfig(AConfig);
    if (auto* Term = dynamic_cast<TConfigTerm*>(AConfig)) {
        FOwnConfig = std::make_unique<TConfigCable>(Term->Inifilename);
        CableConfigFromTermConfig(*Term, *FOwnConfig);
        TCommonDiagramTC::SetConfig(FOwnConfig.get());
        // The terminal settings themselves are copied into the shared terminal configuration,
        // beside the converted cable settings.
        TTermUIC::GetConfig().Assign(*Term);
        SetCurrentCableConfig(FOwnConfig.get());
    } else {
        SetCurrentCableConfig(AConfig);
    }
}

bool TCableDiagram::IsCableDiagram() const
{
    return Main().CommonConfig() && Main().CommonConfig()->DiagramType == dtCableDiagram;
}

// Asked of the main diagram, because a page diagram is given the converted configuration and has
// no FOwnConfig of its own.
bool TCableDiagram::IsTermDiagram() const
{
    return Main().FOwnConfig || (Main().CommonConfig() &&
                                 Main().CommonConfig()->DiagramType == dtTermDiagramCableNotation);
}

bool TCableDiagram::IsTerminated() const
{
    return Main().Terminated();
}

// Leaves the calculation by way of EAbort, which CalculateSides and ExecuteCalculation catch and
// treat as a quiet end. Code outside those two needs a catch of its own, or should test
// IsTerminated instead.
void TCableDiagram::CheckAborted() const
{
    if (IsTerminated())
        throw EAbort(String());
}

// Left and right are columns of the page, from and to are the ends of the cables. The
// configuration links the two, and as GetRightSide passes the opposite value, the two getters stay
// complementary.
TCableSide* TCableDiagram::GetLeftSide() const
{
    return GetSide(CurrentConfig().FromSideOnTopOrLeft);
}

TCableSide* TCableDiagram::GetRightSide() const
{
    return GetSide(!CurrentConfig().FromSideOnTopOrLeft);
}

// Takes over the list; the one held before is destroyed.
void TCableDiagram::SetCablewires(std::unique_ptr<TKvnCablewireList> AList)
{
    FKvnCablewireList = std::move(AList);
}

// This and the other Run methods go through Main(), so that a page diagram uses the main diagram's
// connection, project handles, progress and log. Code that also runs in a page diagram should use
// them rather than the base's own methods.
TKvn& TCableDiagram::RunKvn() const
{
    return Main().Kvn();
}

TPlanHost& TCableDiagram::RunHost() const
{
    return Main().Host();
}

TRect TCableDiagram::RunRelPagebox() const
{
    // Inside the page's frame: the page box alone reaches over the sheet's margins, where the
    // motor's name stood at the top edge of the page.
    return Main().RelPageboxInFrame();
}

int TCableDiagram::RunDiagramsProject() const
{
    return Main().DiagramsProjectHandle();
}

int TCableDiagram::RunOrigProject() const
{
    return Main().OrigProjectHandle();
}

void TCableDiagram::RunProgress(const String& AText)
{
    Main().Progress(AText);
}

// CalcPages clears FKeepLog once the page routines have ended and sends the kept lines through
// here again, which then passes them on to the main log.
void TCableDiagram::RunErrorLog(const String& AText)
{
    // A page diagram calculated beside others keeps its lines until its turn in page order.
    if (FKeepLog)
        FKeptLog << AText;
    else
        Main().ErrorLog(AText);
}

void TCableDiagram::CheckConfigOk()
{
    TCommonDiagramTC::CheckConfigOk();
    // Snap is handed to the line calculation as its grid (see DirectLine in DrawSymbolOutputs), so
    // a width of zero is refused with an exception.
    if (CurrentConfig().Snap == 0)
        throw Exception(QStringLiteral("Error in inifile or in graphical plan setup on page"));
}

void TCableDiagram::CreateTermFigureFixed()
{
    auto* Config = dynamic_cast<TConfigCable*>(CommonConfig());
    if (Config && Config->AlwaysUseUserdefTermSymbol)
        TCommonDiagramTC::CreateTermFigureFixed();
    // Copied whether or not the base call ran, and after it, so that the current configuration
    // takes over the file name as it stands by then.
    if (Config)
        CurrentConfig().TerminalSymbolfile = Config->TerminalSymbolfile;
}

void TCableDiagram::TransferSymbols(int ASrcProject, int ADestProject)
{
    if (FKvnCablewireList)
        TransferCableSymbols(Kvn(), *FKvnCablewireList, ASrcProject, ADestProject);
}

void TCableDiagram::ExecuteRequestData()
{
    // The callbacks hold this diagram by its address and serve for the length of the request.
    // Stopped lets the request notice a cancel while it is still reading.
    TCableRequestRun Run;
    Run.Run.Progress = [this](const String& A) { Progress(A); };
    Run.Run.Stopped = [this] { return IsTerminated(); };
    Run.ErrorLog = [this](const String& A) { ErrorLog(A); };
    Run.TermDiagram = IsTermDiagram();
    FKvnCablewireList = RequestCablewires(Host(), CurrentConfig(), Run);
    // A cancelled request skips both the wire check and the debug grid, since its list may be
    // incomplete.
    if (!IsTerminated())
        CheckRequestedWires(FKvnCablewireList.get(), IsTermDiagram());
    if (!IsTerminated())
        ShowDebugGrid(QStringLiteral("Terminal list:"));
}

void TCableDiagram::CheckActiveProject()
{
    TCableDiagram& M = Main();
    // The hold exists only while ExecuteCalculation runs; outside it there is nothing to check.
    if (!M.FActiveHold)
        return;
    // Once a round: the check reads the answer to the one before, which a wait brought.
    if (M.FRounds) {
        // Several page routines may come here after the same wait. If three pages finish after
        // wait 12, the first one checks and stores 12, and the other two return at once.
        if (M.FCheckedAt == M.FRounds->WaitCount())
            return;
        M.FCheckedAt = M.FRounds->WaitCount();
    }
    M.FActiveHold->Check();
}

void TCableDiagram::ShowDebugGrid(const String& ACaption)
{
    const TKvnCablewireList* List = FKvnCablewireList.get();
    if (!List)
        return;
    // The key state and the window belong to the window thread.
    Main().Synchronize([List, &ACaption] {
        // The grid opens only while Ctrl is held. The lambda has the list by pointer and the
        // caption by reference, so it has to be finished before Synchronize returns.
        if (!QApplication::keyboardModifiers().testFlag(Qt::ControlModifier))
            return;
        ShowRowsInGridDialog(nullptr, List->Count(), ACaption, [List](int AIndex) {
            auto Row = std::make_unique<TStringList>();
            for (const String& Cell : CablewireDebugRow(*List, AIndex))
                Row->Add(Cell);
            return Row;
        });
    });
}

void TCableDiagram::ExecuteCalculation()
{
    try {
        // The generated project stays the active one: its document is asked for once, and
        // checked again page by page with the calls.
        TKvn::TActiveDocumentHold Active(Kvn(), DiagramsProjectHandle());
        // The pointer leads to a local object, so each way out of this method sets it back to
        // null: the normal end and both catch blocks.
        FActiveHold = &Active;
        WriteLog(GetToolString(TextCalculatingCableList));
        CheckAborted();
        // The main calculation is a coroutine, driven by the rounds until Settle finds it
        // finished. CalcPages needs its outputs and symbol sizes, so it cannot start before that.
        Rounds().Add(RoundRoutine(CalculateSides(true)));
        Rounds().Settle();
        // CalculateSides swallows EAbort, so a cancel during the sides shows up only through this
        // test. Without it the pages would be split from half-calculated sides.
        CheckAborted();
        Progress(GetToolString(TextPlacement));
        CalcPages();
        CheckAborted();
        RemoveAllKvnSymbols();
        CheckAborted();
        Show();
        // Everything sent was answered.
        if (FRounds)
            FRounds->Finish();
        // Dropping the rounds makes the next call of Rounds() start a fresh set.
        FRounds.reset();
        FActiveHold = nullptr;
    } catch (const EAbort&) {
        // A cancel ends here without an error, and the rounds go without Finish, since calls may
        // still be unanswered.
        FActiveHold = nullptr;
        FRounds.reset();
    } catch (...) {
        FActiveHold = nullptr;
        FRounds.reset();
        throw;
    }
}

// Runs once for the whole plan with AIsMain true and once per page with false. The main result
// feeds the page split, a page's result feeds its drawing. The order is fixed by need: symbols,
// their boxes, the reserved widths from the boxes, the prepared sides, and last the offsets of
// cables and wires.
TRoundTask TCableDiagram::CalculateSides(bool AIsMain)
{
    try {
        ShowDebugGrid(QStringLiteral("Terminal list (Calculate): "));
        // Both sides take their symbols before any wait: the pages take them in page order.
        FSideFrom = std::make_unique<TCableSide>(*this, true);
        CheckAborted();
        FSideTo = std::make_unique<TCableSide>(*this, false);
        CheckAborted();
        // Each wait can bring a cancel, hence a CheckAborted after it before the results are used.
        co_await FSideFrom->Build();
        CheckAborted();
        co_await FSideTo->Build();
        CheckAborted();
        for (TCableSide* S : {FSideTo.get(), FSideFrom.get()}) {
            // A side that is not drawn skips the symbol work, yet its outputs still take part in
            // the counts and offsets below.
            if (!S->Draw())
                continue;
            co_await S->RotateAndScaleSymbols(AIsMain);
            co_await S->CalcSymbolBoxes();
            CheckAborted();
        }
        // Needs the boxes from the loop above and fills FReservedPageAreaSizes. GetPageSymbolArea
        // reads that, so it must not be asked for a size before this point.
        co_await ReservePageAreas(AIsMain);
        for (TCableSide* S : {FSideTo.get(), FSideFrom.get()}) {
            if (!S->Draw())
                continue;
            co_await S->PrepareSide(IsMain());
            CheckAborted();
        }
        // The cable offsets are worked out from both lists together, so their counts are checked
        // first.
        CheckSideOutputCounts(FSideFrom->Outputs(), FSideTo->Outputs());
        CalcCableOffsets(FSideFrom->Outputs(), FSideTo->Outputs());
        CheckAborted();
        CalcWireOffsets(FSideFrom->Outputs());
        CalcWireOffsets(FSideTo->Outputs());
        CheckAborted();
    } catch (const EAbort&) {
    }
    // A page that stopped early lets the next one reserve its areas.
    if (!IsMain())
        PassReserveTurn();
}

TRect TCableDiagram::DiagramPageBox() const
{
    return plan::DiagramPageBox(RunRelPagebox(), CurrentConfig());
}

// The height is the page box less both margins: a top of 200000, a bottom of 10000 and margins of
// 5000 each give 180000. The width is the reserved one, valid only after ReservePageAreas.
void TCableDiagram::GetPageSymbolArea(bool AForLeft, int32_t& AWidth, int32_t& AHeight) const
{
    const TConfigCable& C = CurrentConfig();
    const TRect& B = RunRelPagebox();
    AHeight = std::abs(B.Top - B.Bottom - C.TopMargin - C.BottomMargin);
    AWidth = AForLeft ? FReservedPageAreaSizes.Left.Symbols : FReservedPageAreaSizes.Right.Symbols;
}

// The result goes into AMax across a wait, so the caller's variable must outlive the coroutine;
// ReservePageAreas awaits it in place with a local.
TRoundTask TCableDiagram::CalcCableTextWidth(int32_t& AMax)
{
    const TConfigCable& C = CurrentConfig();
    // Without text manipulation the answer is fixed and nothing is measured. Otherwise 10000 is
    // the floor, which also holds when no cable has information.
    AMax = 12500;
    if (!C.AllowTextManipulation)
        co_return;
    AMax = 10000;
    const TSymbolTextsVisible& V = C.SymbolTextsVisible;
    // Each cable's name and shown texts measured by the program in one run; the texts count a
    // third.
    QStringList Seen;
    std::vector<TPlanCallSpec> Widths;
    std::vector<int> Divisors;
    for (int I = 0; I < FSideFrom->Outputs().Count(); ++I) {
        const TCableOutput& O = *FSideFrom->Outputs().GetOutput(I);
        // A cable has an output for each of its wires, so its full name marks it as measured.
        // Going through the from side alone is enough, since both sides list the same outputs.
        if (!O.CableInfo || Seen.contains(O.CableInfo->FullName()))
            continue;
        Seen << O.CableInfo->FullName();
        Widths.push_back(
            {"GetTextWidth", {1400, RemovePageRefDesParts(O.CableInfo->FullName(), FPageRefDes)}});
        Divisors.push_back(1);
        const std::pair<bool, String> Texts[] = {{V.CableFunction, O.CableInfo->FunctionText},
                                                 {V.CableType, O.CableInfo->TypeText},
                                                 {V.CableArticle, O.CableInfo->ArticleText}};
        for (const auto& [Shown, Text] : Texts) {
            if (!Shown || Text.isEmpty())
                continue;
            String Plain = Text;
            // The '^' line breaks come out, so the text is measured as one line.
            Plain.remove(u'^');
            Widths.push_back({"GetTextWidth", {1200, Plain}});
            Divisors.push_back(3);
        }
    }
    std::vector<QVariantList> Out;
    co_await AskTask(Widths, Out);
    // Widths and Divisors grew together, so answer N belongs to divisor N. A name of 14000 and a
    // type text of 36000 give max(10000, 14000, 36000 / 3) = 14000.
    for (size_t N = 0; N < Out.size(); ++N)
        AMax = std::max(AMax, Out[N].value(0).toInt() / Divisors[N]);
}

TRoundTask TCableDiagram::ReservePageAreas(bool AIsMain)
{
    // The reads first; then the page diagrams take their turns, as the wire texts' offset grows
    // from page to page.
    co_await GetLeftSide()->PrefetchRawBoxes();
    co_await GetRightSide()->PrefetchRawBoxes();
    int32_t CableText = 0;
    co_await CalcCableTextWidth(CableText);
    // FReservedPages counts the pages that are through, so page 2 goes on once pages 0 and 1 have
    // passed. From here to the end there is no further wait, which means one page at a time reads
    // and widens the shared line offset.
    if (!IsMain())
        while (Main().FReservedPages < FPageNumber)
            co_await NextRound();
    TConfigCable& C = CurrentConfig();
    // S collects the sizes wanted, M the smallest acceptable ones; ReservePageAreaSizes settles
    // between them for the width W.
    TPageAreaSizes S, M;
    const TRect Box = DiagramPageBox();
    const int32_t W = std::abs(Box.Right - Box.Left);
    const int32_t H = Box.Top - Box.Bottom;
    int32_t WireText = 0;
    // Works out one side's column, text and wire widths. WireText keeps the larger wire text of
    // the two sides, because one line offset serves both.
    const auto Side = [&](TCableSide* ASide, TSidePageAreaSizes& AS, TSidePageAreaSizes& AM) {
        const TColumnWidth Col = CalcSymbolColumnWidth(ASide->SideSymbols(), C, ASide->Draw(), H);
        AS.Symbols = Col.Need;
        AM.Symbols = Col.Min;
        AS.TextColumn =
            ASide->Draw() ? ASide->CalcTextColumnWidth(AM.TextColumn, W, FPageRefDes) : 0;
        const TWireTextWidth Wires = CalcWireTextWidth(ASide->Outputs(), ASide->Draw(), C);
        AS.Wires = Wires.Result;
        AM.Wires = Wires.WiresWidth;
        WireText = std::max(WireText, Wires.WireTextWidth);
    };
    Side(GetLeftSide(), S.Left, M.Left);
    Side(GetRightSide(), S.Right, M.Right);
    M.Cables = CableText + 10000;
    // The offset is only ever raised here. With a wire text of 4000 an offset of 5000 becomes
    // 6500, while one of 8000 stays.
    if (WireText + 2500 > C.CableLineOffset)
        C.CableLineOffset = WireText + 2500;
    // The page keeps the offset it reserved with, because later pages may raise the shared one
    // before CalcPageDrawAreas runs.
    FReservedLineOffset = C.CableLineOffset;
    if (!IsMain())
        PassReserveTurn();
    // The line offset on both sides, the cable text and a further 10000: an offset of 6500 and a
    // text of 14000 give 13000 + 14000 + 10000 = 37000.
    S.Cables = 2 * C.CableLineOffset + (M.Cables - 10000) + 10000;
    FReservedPageAreaSizes =
        ReservePageAreaSizes(S, M, W, C, AIsMain, [this](const String& A) { RunErrorLog(A); });
}

void TCableDiagram::PassReserveTurn()
{
    // A page normally comes here twice, from ReservePageAreas and from the end of CalculateSides.
    // Counting it twice would let a later page start before its turn.
    if (FReservePassed)
        return;
    FReservePassed = true;
    ++Main().FReservedPages;
}

void TCableDiagram::CalcPages()
{
    const TConfigCable& C = CurrentConfig();
    // Pages of an earlier calculation go first; on a cancel the list stays empty, as it is filled
    // only near the end.
    FCableDiagramPages.clear();
    TSplitSide L{&GetLeftSide()->Outputs(), GetLeftSide()->SideSymbols(), GetLeftSide()->Draw()};
    TSplitSide R{&GetRightSide()->Outputs(), GetRightSide()->SideSymbols(), GetRightSide()->Draw()};
    // Each pair holds the first and last index of one page, which CreatePageDiagram uses to pick
    // that page's wires.
    const std::vector<std::pair<int, int>> Pages = SplitIntoPages(
        L, R, AvailablePageLength(RunRelPagebox(), C), C, [this] { return IsTerminated(); },
        [this] {
            if (DebugSwitches().TestChecks)
                MessageDlg(QStringLiteral("DEBUG: Cannot fit within page"),
                           TToolDialogType::Information, QMessageBox::Ok);
        });
    // Has to come before the page diagrams are made, as each takes a copy of FPageRefDes.
    CalcPageRefDes();
    // The page diagrams are calculated side by side, each a routine of the rounds: they take
    // their symbols in page order, and each step of theirs shares its wait with the others'.
    FReservedPages = 0;
    std::vector<std::unique_ptr<TCableDiagram>> Made;
    // The error log gets the pages' lines in page order, up to the page that failed.
    const auto Logs = [&Made] {
        for (const std::unique_ptr<TCableDiagram>& P : Made) {
            P->FKeepLog = false;
            // The exchange empties the kept list, so a line is not passed on twice.
            for (const String& Line : std::exchange(P->FKeptLog, {}))
                P->RunErrorLog(Line);
            if (P->FFailed)
                break;
        }
    };
    for (const auto& [First, Last] : Pages) {
        if (IsTerminated())
            break;
        // The page number is the count of pages made so far. A range without wires takes no
        // number, which keeps the numbers free of gaps; a gap would leave the next page waiting
        // for its turn in ReservePageAreas.
        if (std::unique_ptr<TCableDiagram> P = CreatePageDiagram(First, Last, int(Made.size()))) {
            P->FKeepLog = true;
            // The coroutine holds the page diagram by address. Moving the pointer into Made leaves
            // the object where it is, so the routine stays valid.
            Rounds().Add(RoundRoutine(P->CalculatePage()));
            Made.push_back(std::move(P));
        }
    }
    try {
        Rounds().Settle();
    } catch (...) {
        // The routines go before the page diagrams they run on.
        FRounds.reset();
        Logs();
        throw;
    }
    Logs();
    // On a cancel the half-calculated pages are dropped and missing wires are not reported.
    if (IsTerminated())
        return;
    FCableDiagramPages = std::move(Made);
    ReportMissingCablewires(*FKvnCablewireList, [this](const String& A) { ErrorLog(A); });
}

TRoundTask TCableDiagram::CalculatePage()
{
    try {
        co_await CalculateSides(false);
        // A cancel inside CalculateSides ends there without an exception, so it has to be tested
        // before its results are used.
        if (IsTerminated())
            co_return;
        CalcPageDrawAreas();
        CalcSymbolPositions();
        CheckActiveProject();
    } catch (...) {
        // Tells CalcPages to end the log with this page's lines; the exception itself goes on to
        // Settle's caller.
        FFailed = true;
        throw;
    }
}

void TCableDiagram::CalcPageRefDes()
{
    // One value for every page of the plan: the commonest parts over both columns' symbols.
    TKvnSymbolList Plan(false);
    for (const TCableSide* Side : {GetLeftSide(), GetRightSide()})
        for (int I = 0; I < Side->Symbols.Count(); ++I)
            if (TKvnSymbol* K = Side->Symbol(I).KvnSymbol())
                Plan.Add(K);
    FPageRefDes = CommonRefDesOfSymbols(Plan);
}

std::unique_ptr<TCableDiagram> TCableDiagram::CreatePageDiagram(int AStart, int AEnd, int ANumber)
{
    if (IsTerminated())
        return nullptr;
    Progress(GetToolString(TextCalculatingPage) + u' ' + QString::number(ANumber + 1));
    auto P = std::make_unique<TCableDiagram>(nullptr, Update(), MultiUpdate(), UpdateData());
    // Calls the base's version by name: the class's own SetConfig would set the current cable
    // configuration anew. CommonConfig() is already the converted one for a terminal plan.
    P->TCommonDiagramTC::SetConfig(CommonConfig());
    // From here on Main() leads to this diagram. It must be set before the page uses its Run
    // methods or Rounds().
    P->FCableDiagramMain = this;
    TSplitSide From{&FSideFrom->Outputs(), FSideFrom->SideSymbols(), FSideFrom->Draw()};
    TSplitSide To{&FSideTo->Outputs(), FSideTo->SideSymbols(), FSideTo->Draw()};
    P->SetCablewires(PageCablewires(*FKvnCablewireList, From, To, AStart, AEnd));
    // Null means no page; CalcPages skips it and gives the number to the next range.
    if (IsTerminated() || P->Cablewires()->Count() == 0)
        return nullptr;
    P->SetDrawIt(true);
    P->FPageRefDes = FPageRefDes;
    P->FPageNumber = ANumber;
    return P;
}

void TCableDiagram::CalcPageDrawAreas()
{
    if (IsTerminated())
        return;
    const TConfigCable& C = CurrentConfig();
    const TCableSide* L = GetLeftSide();
    const TCableSide* R = GetRightSide();
    // One side's outputs are enough to find the largest track; the right side stands in when the
    // left one is not drawn.
    const TCableOutputList& Tracks = L->Draw() ? L->Outputs() : R->Outputs();
    int32_t MaxOffset = 0;
    for (int K = 0; K < Tracks.Count(); ++K)
        MaxOffset = std::max(MaxOffset, Tracks.GetOutput(K)->FCableOffset);
    const TRect Box = DiagramPageBox();
    const int PageIndex = Main().FirstPage() + FPageNumber;
    // The offset as this page reserved it: the pages after it may have widened it since.
    TConfigCable& Shared = CurrentConfig();
    // C and Shared are the same object, so the calculation below sees the swapped value. If this
    // page reserved with 5000 and a later one raised the offset to 6500, it calculates with 5000,
    // and the guard puts 6500 back even when an exception is thrown.
    const int32_t Widest = Shared.CableLineOffset;
    Shared.CableLineOffset = FReservedLineOffset;
    const auto Restore = qScopeGuard([&Shared, Widest] { Shared.CableLineOffset = Widest; });
    const TPageDrawAreas A = plan::CalcPageDrawAreas(
        FReservedPageAreaSizes, L->DrawFacts(), R->DrawFacts(), MaxOffset,
        std::abs(Box.Right - Box.Left), C,
        [this, PageIndex] { return FormatPageRef(RunKvn(), PageIndex); },
        [this](const String& T) { RunErrorLog(T); });
    FPageDrawAreaSizes = A.Sizes;
    FCableLineOffset = A.CableLineOffset;
}

void TCableDiagram::CalcSymbolPositions()
{
    if (IsTerminated())
        return;
    // AbsPosX is the position across the columns and AbsPosY the one along them, not page x and y;
    // PagePoint turns them when the symbols are moved. The across positions need
    // FPageDrawAreaSizes, so CalcPageDrawAreas has to run first.
    const TConfigCable& C = CurrentConfig();
    const std::vector<TSideSymbol> FromSymbols = FSideFrom->SideSymbols();
    const std::vector<TSideSymbol> ToSymbols = FSideTo->SideSymbols();
    TPlaceSide From{&FSideFrom->Outputs(), &FromSymbols, FSideFrom->Draw(),
                    std::vector<int32_t>(FromSymbols.size(), INT_MIN)};
    TPlaceSide To{&FSideTo->Outputs(), &ToSymbols, FSideTo->Draw(),
                  std::vector<int32_t>(ToSymbols.size(), INT_MIN)};
    CalcSymbolPositionsY(From, To, RunRelPagebox(), C);
    for (const auto& [Side, Place] : {std::pair{FSideFrom.get(), &From}, {FSideTo.get(), &To}})
        for (int I = 0; I < Side->Symbols.Count() && I < int(Place->AbsPosY.size()); ++I)
            Side->Symbol(I).AbsPosY = Place->AbsPosY[size_t(I)];
    const TCableSide* L = GetLeftSide();
    const TCableSide* R = GetRightSide();
    const auto [XL, XR] =
        SymbolColumnsX(DiagramPageBox(), FPageDrawAreaSizes, L->SymbolsWidth, R->SymbolsWidth);
    for (const auto& [Side, X] : {std::pair{L, XL}, {R, XR}}) {
        const std::vector<int32_t> Xs = PlaceSymbolsX(Side->SideSymbols(), X, Side->IsLeftSide());
        for (int I = 0; I < Side->Symbols.Count() && I < int(Xs.size()); ++I)
            Side->Symbol(I).AbsPosX = Xs[size_t(I)];
    }
}

void TCableDiagram::Show()
{
    const TConfigCable& C = CurrentConfig();
    Progress(Format(GetToolString(TextGeneratesPages), {PageCount()}));
    for (int I = 0; I < PageCount(); ++I) {
        if (IsTerminated())
            return;
        AddPage(FirstPage() + I, C.PageHeader1, C.PageHeader2);
        Page(I).DrawPage(FirstPage() + I);
        CheckActiveProject();
    }
}

void TCableDiagram::DrawPage(int APage)
{
    const TConfigCable& C = CurrentConfig();
    TRect R = DiagramPageBox();
    const TSidePageAreaSizes& L = FPageDrawAreaSizes.Left;
    const TSidePageAreaSizes& Rt = FPageDrawAreaSizes.Right;
    R.Left += L.TextColumn;
    R.Right -= Rt.TextColumn;
    // XL and XR are where the wires end and the cable area begins. A left edge of 10000 behind the
    // texts, symbols of 20000, around lines of 3000 and wires of 12000 give 45000. Left rounds up
    // and right rounds down, so snapping does not narrow a side's bands.
    int32_t XL = CeilToSnap(R.Left + L.Symbols + L.AroundLines + L.Wires);
    int32_t XR = FloorToSnap(R.Right - Rt.Symbols - Rt.AroundLines - Rt.Wires);
    // Without symbols on a side the cables run to the edge of the drawing area.
    if (!GetLeftSide()->Draw())
        XL = R.Left;
    if (!GetRightSide()->Draw())
        XR = R.Right;
    // Only the calls whose answers the page needs wait; the others go with them, and the
    // routines (lines, texts, designations) take a step at every wait.
    const String Title = GetPageTitleText(*FKvnCablewireList, IsTermDiagram());
    Send({{"SetPageTitle", {APage, Title}}});
    NotePageTitle(APage, Title);
    // The page's lines collection is looked up from the first wait on.
    TPageLinesRun SideLines(Rounds(), APage, &Main().FLineObjects);
    if (DebugSwitches().TestOutlines)
        DrawDebugOutlines(APage, R, XL, XR);
    // Switched off while the lines are drawn and on again with the closing calls, after the joins.
    Send({{"SetElectricalLines", {false}}});
    TShowCableInfoList Screens;
    DrawSides(XL, XR, APage, Screens, SideLines);
    // DrawCables uses what DrawSides leaves behind: the screen pins and each output's
    // FVertLineIntersectY. The routines it queues refer to the local SideLines, so the Settle
    // below must finish them before this method returns.
    DrawCables(XL, XR, APage, Screens, SideLines);
    // The joins and the page designation come after all of the page's lines and texts.
    Rounds().Settle();
    std::vector<TPlanCallSpec> Closing{
        {"CreateJoins", {APage}}, {"JoinParkedLines", {APage}}, {"SetElectricalLines", {true}}};
    if (C.SetPageRefDes) {
        const TRefDes& D = FPageRefDes;
        Closing.push_back({"SetReferenceID", {APage, 0, D.Func, D.Loc, D.CName, D.SubName}});
    }
    Send(Closing);
}

// Made on first use and kept by the main diagram, so that calls from different pages share the
// same waits.
TCallRounds& TCableDiagram::Rounds()
{
    TCableDiagram& M = Main();
    if (!M.FRounds)
        M.FRounds = std::make_unique<TCallRounds>(RunKvn());
    return *M.FRounds;
}

// Sends without waiting and lets the answers go; use it for calls whose results nobody reads.
void TCableDiagram::Send(const std::vector<TPlanCallSpec>& ACalls)
{
    if (!ACalls.empty())
        Rounds().Send(ACalls);
}

// Waits on the spot and returns one answer per call, in the order of the calls. The wait also
// carries calls and routines queued earlier. Coroutines use AskTask instead, which suspends just
// themselves.
std::vector<QVariantList> TCableDiagram::Ask(const std::vector<TPlanCallSpec>& ACalls)
{
    // Nothing to wait for: the calls sent go on with the next wait.
    if (ACalls.empty())
        return {};
    TCallRounds& R = Rounds();
    const std::vector<TCallRounds::TAnswerPtr> Answers = R.Send(ACalls);
    R.Wait();
    std::vector<QVariantList> Out;
    Out.reserve(Answers.size());
    for (const TCallRounds::TAnswerPtr& A : Answers)
        Out.push_back(A->Out);
    return Out;
}

// The calls come by value, since the coroutine goes on after its caller's arguments may be gone.
// AOut is a reference and must outlive the wait.
TRoundTask TCableDiagram::AskTask(std::vector<TPlanCallSpec> ACalls,
                                  std::vector<QVariantList>& AOut)
{
    AOut.clear();
    if (ACalls.empty())
        co_return;
    // Send returns holders whose Out is read only after the next round has brought the answers.
    const std::vector<TCallRounds::TAnswerPtr> Answers = Rounds().Send(ACalls);
    co_await NextRound();
    AOut.reserve(Answers.size());
    for (const TCallRounds::TAnswerPtr& A : Answers)
        AOut.push_back(A->Out);
}

// The main diagram reads the texts of its whole plan in one go at the first request and keeps
// them, so pages do not read them again. The pointer returned belongs to that store; null means no
// part line or an unknown handle.
const TPartLineTexts* TCableDiagram::PartLineTexts(int32_t AHandle)
{
    if (!IsMain())
        return Main().PartLineTexts(AHandle);
    if (AHandle == 0)
        return nullptr;
    // The optional, not its content, marks the reading as done, so a plan without part lines is
    // read once too.
    if (!FPartLineTexts) {
        std::vector<int32_t> Handles;
        // Handles are gathered without duplicates, as several wires can run on the same part line.
        for (const TCableSide* Side : {FSideFrom.get(), FSideTo.get()})
            for (int K = 0; Side && K < Side->Outputs().Count(); ++K)
                if (const int32_t H = Side->Outputs().GetOutput(K)->PartLineHandle;
                    H != 0 && std::find(Handles.begin(), Handles.end(), H) == Handles.end())
                    Handles.push_back(H);
        std::vector<std::unique_ptr<TPartLineTexts>> Texts =
            ReadPartLineTextsOf(RunHost(), Handles);
        FPartLineTexts.emplace();
        for (size_t K = 0; K < Handles.size(); ++K)
            (*FPartLineTexts)[Handles[K]] = std::move(Texts[K]);
    }
    const auto Found = FPartLineTexts->find(AHandle);
    return Found == FPartLineTexts->end() ? nullptr : Found->second.get();
}

void TCableDiagram::DrawDebugOutlines(int APage, const TRect& AArea, int32_t AXL, int32_t AXR)
{
    const TRect Box = DiagramPageBox();
    std::vector<TPageLineSpec> Lines;
    // The ends are sorted because the right side measures inward, which hands over the larger
    // value first.
    const auto Rect = [&](int32_t AFrom, int32_t ATo) {
        Lines.push_back({PageLayer, DebugRectPoints(TRect{std::min(AFrom, ATo), Box.Top,
                                                          std::max(AFrom, ATo), Box.Bottom},
                                                    CurrentConfig().TopToBottom)});
    };
    // Per drawn side, from its outer edge: the symbol column with its around lines, the wire
    // band up to the cable edge, and the reserved symbol area and wire band.
    for (const TCableSide* Side : {GetLeftSide(), GetRightSide()}) {
        if (!Side->Draw())
            continue;
        const bool Left = Side->IsLeftSide();
        const int Dir = Left ? 1 : -1;
        const int32_t Edge = Left ? AArea.Left : AArea.Right;
        const int32_t Cable = Left ? AXL : AXR;
        const TSidePageAreaSizes& Drawn = Left ? FPageDrawAreaSizes.Left : FPageDrawAreaSizes.Right;
        const TSidePageAreaSizes& Reserved =
            Left ? FReservedPageAreaSizes.Left : FReservedPageAreaSizes.Right;
        // Dir points to the middle of the page. With around lines of 3000 and symbols 20000 wide,
        // an edge at 10000 gives 33000 on the left, and an edge at 200000 gives 177000 on the
        // right.
        const int32_t Column = Edge + Dir * (Drawn.AroundLines + Side->SymbolsWidth);
        Rect(Edge, Column);
        Rect(Cable - Dir * Drawn.Wires, Cable);
        const int32_t Symbols = Edge + Dir * Reserved.Symbols;
        Rect(Edge, Symbols);
        Rect(Symbols, Symbols + Dir * Reserved.Wires);
    }
    CreatePageLines(RunKvn(), APage, Lines);
}

void TCableDiagram::DrawSides(int32_t AXL, int32_t AXR, int APage, TShowCableInfoList& AScreens,
                              TPageLinesRun& ALines)
{
    const TConfigCable& C = CurrentConfig();
    TKvn& K = RunKvn();
    const std::pair<TCableSide*, int32_t> Sides[] = {{GetLeftSide(), AXL}, {GetRightSide(), AXR}};
    // Both sides' symbols go onto the page (or away) in one run, their lines in one more.
    std::vector<TPlanCallSpec> Moves;
    for (const auto& [Side, X] : Sides) {
        for (int I = 0; I < Side->Symbols.Count(); ++I) {
            TSymbolC& S = Side->Symbol(I);
            if (S.Handle == 0 || !S.KvnSymbol())
                continue;
            if (!Side->Draw()) {
                // The symbols of a side that is not drawn are removed instead of moved.
                Moves.push_back({"RemoveSymbol", {0, S.Handle}});
                continue;
            }
            const TPoint P = PagePoint(S.AbsPosX, S.AbsPosY, C.TopToBottom);
            Moves.push_back(
                {"MoveSymbol", {S.KvnSymbol()->Page(), S.Handle, APage, P.X, P.Y, 0, 1}});
            // Noted after the move call was built, because that call needs the page the symbol
            // comes from. The later SetSymbolType call reads the new one.
            S.KvnSymbol()->SetPage(APage);
        }
    }
    const bool Test = DebugSwitches().TestChecks;
    std::vector<TPlanCallSpec> Positions;
    for (const auto& [Side, X] : Sides)
        if (Side->Draw())
            for (TPlanCallSpec& P : SymbolPosCalls(*Side))
                Positions.push_back(std::move(P));
    // Only the test checks pay for the extra waits of reading the positions before and after the
    // move.
    const std::vector<QVariantList> Before = Test ? Ask(Positions) : std::vector<QVariantList>();
    Send(Moves);
    const std::vector<QVariantList> After = Test ? Ask(Positions) : std::vector<QVariantList>();
    std::vector<TPageLineSpec> Lines;
    std::vector<TPlanCallSpec> Plain;
    // N counts the symbols with a handle over the drawn sides, in the order SymbolPosCalls was
    // asked, so it goes up only behind the same filter.
    for (size_t N = 0; const auto& [Side, X] : Sides) {
        if (!Side->Draw())
            continue;
        for (int I = 0; I < Side->Symbols.Count(); ++I) {
            TSymbolC& S = Side->Symbol(I);
            if (S.Handle == 0 || !S.KvnSymbol())
                continue;
            // The first two values are compared; if both are unchanged, the symbol did not move.
            if (Test && Before[N].mid(0, 2) == After[N].mid(0, 2))
                Main().ShowMessage(QStringLiteral("TEST: Unable to move symbol ") +
                                   S.KvnSymbol()->GetFullName());
            ++N;
            if (DebugSwitches().TestOutlines)
                DrawSymbolOutline(K, APage, S.Handle, [this](const String& A) { RunErrorLog(A); });
        }
        const std::vector<TSideSymbol> Facts = Side->SideSymbols();
        for (int I = 0; I < Side->Symbols.Count(); ++I) {
            if (IsTerminated()) {
                // A cancel still hands the lines run an empty list, since the routines DrawCables
                // adds wait for its Added().
                ALines.Draw({});
                return;
            }
            TSymbolC& S = Side->Symbol(I);
            if (S.Handle != 0 && S.KvnSymbol() && BecomesPlainSymbol(*S.KvnSymbol()))
                Plain.push_back({"SetSymbolType", {S.KvnSymbol()->Page(), S.Handle, 0}});
            DrawSymbolOutputs(*Side, I, Facts[size_t(I)], X, AScreens, Lines);
        }
    }
    // Sets the line options before this page's lines go out, whatever was last set.
    Plain.push_back({"SetLineOptions", {0, 0, LineWidthNormal}});
    Send(Plain);
    ALines.Draw(std::move(Lines));
    // Both sides' text columns side by side, and the wire texts beside them.
    std::vector<TRoundRoutine> Texts;
    for (const auto& [Side, X] : Sides)
        if (Side->Draw() && C.AllowTextManipulation)
            Texts.push_back(Side->PlaceSymbolTextsSteps(
                Rounds(), DiagramPageBox(),
                Side->IsLeftSide() ? FReservedPageAreaSizes.Left.TextColumn
                                   : FReservedPageAreaSizes.Right.TextColumn));
    // Comes after the outputs were drawn in the loop above. The text routines run side by side and
    // share their waits, rather than one after the other.
    Texts.push_back(PlaceWireTextsSteps(AXL, AXR, APage));
    Rounds().Add(Together(std::move(Texts)));
}

void TCableDiagram::DrawSymbolOutputs(TCableSide& ASide, int ASymbol, const TSideSymbol& AFacts,
                                      int32_t AX, TShowCableInfoList& AScreens,
                                      std::vector<TPageLineSpec>& ALines)
{
    const TConfigCable& C = CurrentConfig();
    const bool Ttb = C.TopToBottom;
    TCableOutputList& Outputs = ASide.Outputs();
    TSymbolC& S = ASide.Symbol(ASymbol);
    TKvnSymbol* Plan = S.KvnSymbol();
    const TSideSymbol& F = AFacts;
    // An output's pin across (X) and along (Y) the column.
    const auto PinOf = [&](const TCableOutput& O) {
        if (S.Handle == 0 || !Plan || O.PinNo == -1 || O.PinNo >= Plan->ConnectionsPoints().Count())
            return TPoint{S.AbsPosX, S.AbsPosY};
        // Pin positions are worked out on first need; CalcLineDirs must run before Pos() is read.
        if (!Plan->ConnectionsPoints()[O.PinNo].PosCalced())
            Plan->CalcLineDirs();
        const TPoint3D& Rel = Plan->ConnectionsPoints()[O.PinNo].Pos();
        return Ttb ? TPoint{S.AbsPosX + Rel.X, S.AbsPosY + Rel.Y}
                   : TPoint{S.AbsPosX + Rel.Y, S.AbsPosY + Rel.X};
    };
    // Has to come before the loop, which reads the around line offsets of the outputs.
    NumberAroundLines(Outputs, ASymbol, C, [&](const TCableOutput& O) { return PinOf(O).Y; });
    for (int N = 0; N < Outputs.Count(); ++N) {
        TCableOutput& O = *Outputs.GetOutput(N);
        if (O.CableHandle == 0 || O.SymbolIndex != ASymbol)
            continue;
        // The cable's track as a distance toward the middle of the page. Track 2 with a line
        // offset of 5000 gives 10000 on the left and -10000 on the right; a negative track counts
        // as 0.
        const int32_t Off =
            (ASide.IsLeftSide() ? 1 : -1) * FCableLineOffset * std::max(O.FCableOffset, 0);
        const TPoint Pin = PinOf(O);
        // A screen gets no line here. Its pin is kept under the cable's handle for
        // ScreenLinesSteps, and a later screen of the same cable replaces the earlier pin.
        if (O.IsScreen) {
            if (S.Handle == 0) {
                O.FVertLineIntersectY = 0;
                continue;
            }
            const TPoint PagePin = PagePoint(Pin.X, Pin.Y, Ttb);
            if (AScreens.HandleExists(O.CableHandle))
                AScreens.Replace(O.CableHandle, PagePin);
            else
                AScreens.Add(O.CableHandle, PagePin);
            O.FVertLineIntersectY = Pin.Y;
            continue;
        }
        const TLineStart Start{Pin, AX, Off, O.FCableWireOffset, Ttb};
        TCableLine Line;
        switch (O.SymbolLineDirection) {
        case TLineDirection::ldDirect:
            Line = DirectLine(Start, C.Snap);
            break;
        case TLineDirection::ldUp:
            Line = UpLine(Start, F.BoxTop + S.AbsPosY, O.SymbolUpperOffset, C);
            break;
        case TLineDirection::ldDown:
            Line = DownLine(Start, F.BoxBottom + S.AbsPosY, O.SymbolLowerOffset, C);
            break;
        case TLineDirection::ldAroundUp:
        case TLineDirection::ldAroundDown: {
            const TRect Box = DiagramPageBox();
            const TSidePageAreaSizes& A =
                ASide.IsLeftSide() ? FPageDrawAreaSizes.Left : FPageDrawAreaSizes.Right;
            // The middle of the symbol column, across. On the left, a box edge of 10000, texts of
            // 8000, around lines of 3000 and a width of 20000 give 10000 + 8000 + 3000 + 10000 =
            // 31000; the right side counts inward from its edge.
            const int32_t Centre =
                ASide.IsLeftSide()
                    ? Box.Left + A.TextColumn + A.AroundLines + ASide.SymbolsWidth / 2
                    : Box.Right - A.TextColumn - A.AroundLines - ASide.SymbolsWidth / 2;
            const TAroundSymbol Around{F.BoxBottom + S.AbsPosY, F.NormalHeightInSnap, Centre,
                                       ASide.SymbolsWidth};
            Line =
                AroundLine(Start, Outputs, ASymbol, Around, O.AroundLineOffset, O.AroundLineOffsetX,
                           O.SymbolLineDirection == TLineDirection::ldAroundDown, C);
            break;
        }
        case TLineDirection::ldNotSet:
            // Without a direction there is no line, and the meeting point of the output is left as
            // it was.
            continue;
        }
        // The position along the column where the wire reaches its cable; VerticalCableLineCalls
        // spans its lines between these.
        O.FVertLineIntersectY = Line.MeetsCableAt;
        // The drawn line takes the texts of the part line the wire runs on.
        ALines.push_back({PageLayer, To3D(Line.Points), false, PartLineTexts(O.PartLineHandle)});
    }
}

// Returns a routine that the rounds call once per wait: true asks for another call after the next
// wait, false ends it. It needs no routine when nothing is to be placed, and returns an empty one.
TRoundRoutine TCableDiagram::PlaceWireTextsSteps(int32_t AXL, int32_t AXR, int APage)
{
    const TConfigCable& C = CurrentConfig();
    const int Angle = C.TopToBottom ? 0 : 900;
    // Both sides' names and number symbols are placed in one run, then styled, named, turned.
    std::vector<TPlanCallSpec> Names, Numbers;
    std::vector<int> Alignments;
    std::vector<String> WireNos;
    for (const auto& [Side, X] : {std::pair{GetLeftSide(), AXL}, std::pair{GetRightSide(), AXR}}) {
        if (!Side->Draw())
            continue;
        const int32_t Wires =
            Side->IsLeftSide() ? FPageDrawAreaSizes.Left.Wires : FPageDrawAreaSizes.Right.Wires;
        for (const TWireTextPlace& P :
             WireTextPlaces(Side->Outputs(), X, Side->IsLeftSide(), FCableLineOffset, Wires, C)) {
            const TCableOutput& O = *Side->Outputs().GetOutput(P.Output);
            if (P.HasNo) {
                Numbers.push_back({"PlaceSymbol", {O.WireNoFilename, APage, P.No.X, P.No.Y, 0, 1}});
                WireNos.push_back(O.WireNo);
            }
            if (P.HasName) {
                Names.push_back(
                    {"PlaceText",
                     C.TopToBottom
                         ? QVariantList{O.CableWireName, APage, P.Name.X, P.Name.Y + 1000, 0, 1}
                         : QVariantList{O.CableWireName, APage, P.Name.X - 1000, P.Name.Y, 0, 1}});
                Alignments.push_back(P.Alignment);
            }
        }
    }
    // Names come first in the run and numbers behind them. With three names and two numbers the
    // answers 0 to 2 are names, and number N is answer NameCount + N, so 3 and 4.
    const size_t NameCount = Names.size();
    for (TPlanCallSpec& N : Numbers)
        Names.push_back(std::move(N));
    if (Names.empty())
        return {};
    const bool Ttb = C.TopToBottom;
    // The placements in the first step, the styles once they are answered.
    auto Out = std::make_shared<std::vector<TCallRounds::TAnswerPtr>>();
    return [this, APage, Angle, Ttb, NameCount, Out, Names = std::move(Names),
            Alignments = std::move(Alignments), WireNos = std::move(WireNos)] {
        // An empty Out marks the first call. That works because an empty Names has already
        // returned above. Out is shared so that the state survives copies of the routine.
        if (Out->empty()) {
            *Out = Rounds().Send(Names);
            return true;
        }
        // The new handle is the last value of the answer. An empty answer yields 0 here, and a
        // handle of 0 gets no further calls.
        const auto Placed = [&Out](size_t AIndex) {
            const QVariantList& O = (*Out)[AIndex]->Out;
            return O.value(O.size() - 1).toInt();
        };
        std::vector<TPlanCallSpec> Calls;
        for (size_t N = 0; N < NameCount; ++N)
            if (const int32_t Text = Placed(N); Text != 0)
                Calls.push_back(
                    {"SetTextData", {APage, Text, 0, 1800, Alignments[N], 0, 0, 0, 1, Angle}});
        // Rotations are collected apart and go behind the other calls, so each symbol has its text
        // before it is turned.
        std::vector<TPlanCallSpec> Turned;
        for (size_t N = 0; N < WireNos.size(); ++N) {
            const int32_t Symbol = Placed(NameCount + N);
            if (Symbol == 0)
                continue;
            Calls.push_back(
                {"SetSymbolText", {APage, Symbol, WireNos[N], String(), String(), String()}});
            if (!Ttb)
                Turned.push_back({"RotateSymbol", {APage, Symbol, 900}});
        }
        for (TPlanCallSpec& T : Turned)
            Calls.push_back(std::move(T));
        Send(Calls);
        return false;
    };
}

void TCableDiagram::DrawCables(int32_t AXL, int32_t AXR, int APage, TShowCableInfoList& AScreens,
                               const TPageLinesRun& ASideLines)
{
    const TConfigCable& C = CurrentConfig();
    const bool Ttb = C.TopToBottom;
    const TCableSide* L = GetLeftSide();
    const TCableSide* R = GetRightSide();
    // The outputs of both sides correspond, so an empty from side means there are no cables on
    // this page.
    if (FSideFrom->Outputs().Count() == 0)
        return;
    const TDrawnColumns Drawn{L->Draw(), R->Draw()};
    // The information symbol's reference lies CablespaceRefToWire from its line toward the
    // column's start (above it top to bottom, left of it turned): a line there keeps that room
    // inside the drawing box.
    const TRect Box = DiagramPageBox();
    TCableRunRoom Room;
    if (Ttb)
        Room.Highest = FloorToSnap(Box.Top - C.CablespaceRefToWire);
    else
        Room.Lowest = CeilToSnap(Box.Left + C.CablespaceRefToWire);
    const TCableRuns Runs =
        CalcCableRuns(L->Outputs(), R->Outputs(), Drawn, FCableLineOffset, Room);
    // The horizontal lines in one run.
    std::vector<TPlanCallSpec> Lines;
    for (const THorCableLine& H : Runs.Lines) {
        if (L->Outputs().GetOutput(H.Output)->CableHandle == 0)
            continue;
        // The line options go out only ahead of a first real line, and count for the lines after
        // it.
        if (Lines.empty())
            Lines.push_back({"SetLineOptions",
                             {0, C.HorCablelineDotted ? 1 : 0, C.Cbl_LineWidthHorCableLines}});
        // The line starts OffL inside the left cable edge and ends OffR inside the right one, at
        // the same place along.
        const TPoint A = PagePoint(AXL + H.OffL, H.Mid, Ttb);
        const TPoint B = PagePoint(AXR - H.OffR, H.Mid, Ttb);
        Lines.push_back({"PlaceLine", {APage, PageLayer, A.X, A.Y, 0, B.X, B.Y, 0}});
    }
    // The page keeps its lines in the order drawn: the sides' first.
    Rounds().Add([this, &ASideLines, Lines = std::move(Lines)] {
        // Held back until the sides' lines are in the page, by asking again at each wait.
        if (!ASideLines.Added())
            return true;
        Send(Lines);
        return false;
    });
    const int32_t XI = CableInfoX(AXL, AXR, Drawn);
    std::vector<TCableInfoPlace> Infos;
    for (const auto& [Mid, Output] : Runs.Infos) {
        const TCableOutput& O = *L->Outputs().GetOutput(Output);
        if (O.CableHandle == 0)
            continue;
        const TPoint P = PagePoint(XI, Mid, Ttb);
        TCableInfoPlace Info;
        // Borrowed from the left side's outputs, which must not be rebuilt while the page's
        // routines run.
        Info.Output = &O;
        Info.X = P.X;
        Info.Y = P.Y;
        Infos.push_back(Info);
    }
    // The vertical lines after the information symbols' connections.
    std::vector<TPlanCallSpec> Last = VerticalCableLineCalls(AXL, AXR, APage, Runs.Centres);
    // Puts the normal line options back after the last cable lines.
    Last.push_back({"SetLineOptions", {0, 0, LineWidthNormal}});
    PlaceCableInfoSymbols(APage, Infos, AScreens, std::move(Last), ASideLines);
}

void TCableDiagram::PlaceCableInfoSymbols(int APage, std::vector<TCableInfoPlace>& AInfos,
                                          TShowCableInfoList& AScreens,
                                          std::vector<TPlanCallSpec> ALast,
                                          const TPageLinesRun& ASideLines)
{
    // The screens' and the last lines go after the sides' and the cables' lines.
    const TRoundRoutine SideLinesAdded = [&ASideLines] { return !ASideLines.Added(); };
    // Even without information symbols the vertical lines have to be sent, after the sides' lines.
    if (AInfos.empty()) {
        Rounds().Add(InSequence({SideLinesAdded, [this, ALast = std::move(ALast)] {
                                     Send(ALast);
                                     return false;
                                 }}));
        return;
    }
    const TConfigCable& C = CurrentConfig();
    const bool Ttb = C.TopToBottom;
    const TSymbolTextsVisible& V = C.SymbolTextsVisible;
    TKvn& K = RunKvn();
    // Each step is one run over the page's information symbols; only those whose answers the
    // next needs wait.
    std::vector<TPlanCallSpec> Calls;
    // Run waits for the answers and Sent does not. Both empty Calls, so that the indices of the
    // next step start at 0.
    const auto Run = [this, &Calls] {
        std::vector<QVariantList> Out = Ask(Calls);
        Calls.clear();
        return Out;
    };
    const auto Sent = [this, &Calls] {
        Send(Calls);
        Calls.clear();
    };
    for (TCableInfoPlace& I : AInfos) {
        I.File = I.Output->CableFilename;
        if (const String Subst = Main().SubstituteSymbol(I.File, I.Output->CableInfo->FullName());
            !Subst.isEmpty())
            I.File = Subst;
        // Exactly one call per information symbol, even with an empty file name, so that answer N
        // belongs to symbol N.
        Calls.push_back({"PlaceSymbol", {I.File, APage, I.X, I.Y, 0, 1}});
    }
    std::vector<QVariantList> Out = Run();
    for (size_t N = 0; N < AInfos.size(); ++N) {
        TCableInfoPlace& I = AInfos[N];
        I.Handle = I.File.isEmpty() ? 0 : Out[N].value(0).toInt();
        if (I.Handle != 0)
            continue;
        RunErrorLog(QStringLiteral("Cannot place cablesymbol ") + I.File +
                    QStringLiteral(". Using KABEL1.SYM instead"));
        // Placed at once and alone, because the steps below need a handle for each symbol. If this
        // fails too, the exception names the file first asked for.
        I.Handle = K.PlaceSymbol(FindProjectSymbolFile(K, QStringLiteral("KABEL1")), APage, I.X,
                                 I.Y, 0, 1);
        if (I.Handle == 0)
            throw Exception(Format(GetToolString(TextUnableToPlace), {I.File}));
    }
    // Whether each shows its designation's references, in the generated project: its steps go
    // with the waits below.
    std::vector<std::pair<int32_t, bool>> References;
    for (const TCableInfoPlace& I : AInfos)
        References.emplace_back(I.Handle, !C.NoReferences && I.Output->CableInfo->WithReference);
    Rounds().Add(SetSymbolsWithReferenceSteps(Rounds(), std::move(References)));
    bool D = C.FromSideOnTopOrLeft;
    if (IsTermDiagram() && C.ExtInt == eiInternal)
        D = !D;
    // True when exactly one of D and "not top to bottom" holds. From side on the left gives true
    // top to bottom and false on a turned page; an internal terminal diagram reverses both.
    const bool DownRight = D != !Ttb;
    // The index of each PlaceCableWire call is noted because the number of calls per symbol
    // varies. Top to bottom it is 9, so the wires sit at 8 and 17; turned, without the rotation,
    // it is 8, and they sit at 7 and 15.
    std::vector<size_t> WireCalls;
    for (const TCableInfoPlace& I : AInfos) {
        const TCableInfo& Info = *I.Output->CableInfo;
        const TRefDes& R = Info.RefDes;
        const int32_t H = I.Handle;
        if (Ttb)
            Calls.push_back({"RotateSymbol", {APage, H, 2700}});
        Calls.push_back(
            {"SetSymbolText",
             {APage, H, R.GetDisplayText(), Info.TypeText, Info.ArticleText, Info.FunctionText}});
        Calls.push_back({"SetReferenceID", {APage, H, R.Func, R.Loc, R.CName, R.SubName}});
        Calls.push_back({"SetSymbolQuantity", {-1, H, Info.Quantity}});
        const std::pair<const char*, bool> Shown[] = {{"SetSymbolNameData", V.CableName},
                                                      {"SetSymbolFunctionData", V.CableFunction},
                                                      {"SetSymbolArticleData", V.CableArticle},
                                                      {"SetSymbolTypeTextData", V.CableType}};
        for (const auto& [Member, Visible] : Shown)
            Calls.push_back({Member, {APage, H, -1, -1, -1, -1, -1, -1, Visible ? 1 : 0, -1}});
        WireCalls.push_back(Calls.size());
        Calls.push_back(
            {"PlaceCableWire",
             Ttb ? QVariantList{APage, H, DownRight, I.X, I.Y - C.CablespaceRefToWire, 0}
                 : QVariantList{APage, H, DownRight, I.X + C.CablespaceRefToWire, I.Y, 0}});
    }
    Out = Run();
    for (size_t N = 0; N < AInfos.size(); ++N) {
        TCableInfoPlace& I = AInfos[N];
        I.Wire = Out.at(WireCalls[N]).value(0).toInt();
        const TCableOutput& O = *I.Output;
        Calls.push_back({"SetSymbolConnectionText",
                         {APage, I.Handle, I.Wire, O.CableWiresStr, O.CableWireFunc,
                          O.CableWireLabel, O.CableWireDesc}});
        // Its answer is read below as the middle one of three calls per symbol. Adding or moving a
        // call in this loop changes that index.
        Calls.push_back({"GetSymbolConnectionPosRel", {APage, I.Handle, I.Wire}});
        Calls.push_back({"SetSymbolConnTextsVisible", {APage, I.Handle, 1, 0}});
    }
    Out = Run();
    for (size_t N = 0; N < AInfos.size(); ++N) {
        const TCableInfoPlace& I = AInfos[N];
        // Moving by the relative place of the connection puts the connection itself on the line:
        // with the line at x 50000 and the connection 1200 to the right of the symbol, the symbol
        // goes to 48800.
        const QVariantList& Pos = Out[N * 3 + 1];
        // The new wire connection onto the run's line.
        Calls.push_back({"MoveSymbol",
                         {APage, I.Handle, APage, I.X - Pos.value(0).toInt(),
                          I.Y - Pos.value(1).toInt(), 0, 1}});
    }
    Sent();
    std::vector<std::pair<int32_t, TPoint>> Screened;
    // Only cables for which DrawSymbolOutputs kept a screen pin get a screen line.
    for (const TCableInfoPlace& I : AInfos)
        if (AScreens.HandleExists(I.Output->CableHandle))
            Screened.emplace_back(I.Handle,
                                  AScreens.GetScreenConnectedSymbolPinPos(I.Output->CableHandle));
    // The texts, then the screens, then the connections and the calls after them, one after the
    // other in the page's rounds.
    std::vector<TPlanCallSpec> Connect;
    for (const TCableInfoPlace& I : AInfos)
        Connect.push_back({"ConnectSymbol", {APage, I.Handle}});
    for (TPlanCallSpec& L : ALast)
        Connect.push_back(std::move(L));
    // The text steps take a copy of AInfos, since the vector belongs to DrawCables and is gone
    // when the routines run.
    Rounds().Add(InSequence({PlaceCableInfoTextsSteps(APage, AInfos), SideLinesAdded,
                             ScreenLinesSteps(APage, std::move(Screened)),
                             [this, Connect = std::move(Connect)] {
                                 Send(Connect);
                                 return false;
                             }}));
}

TRoundRoutine TCableDiagram::ScreenLinesSteps(int APage,
                                              std::vector<std::pair<int32_t, TPoint>> AScreens)
{
    // An empty routine stands for nothing to do.
    if (AScreens.empty())
        return {};
    // Each step one run over the page's screened cables: the screen connections, their pin
    // names hidden and their places, then the lines.
    struct TState {
        int Stage = 0;
        std::vector<TCallRounds::TAnswerPtr> Placed, Read;
        std::vector<size_t> Drawn;
        std::unique_ptr<TPageLinesRun> Lines;
    };
    auto State = std::make_shared<TState>();
    const bool Ttb = CurrentConfig().TopToBottom;
    // Each call handles one stage and returns true to be called again after the next wait: place
    // the screen connections, read their places, hand over the lines, then wait until those are
    // drawn.
    return [this, APage, Ttb, Screens = std::move(AScreens), State]() -> bool {
        TState& S = *State;
        std::vector<TPlanCallSpec> Calls;
        switch (S.Stage) {
        case 0:
            for (const auto& [H, Pin] : Screens)
                Calls.push_back({"PlaceCableScreen", {APage, H}});
            S.Placed = Rounds().Send(Calls);
            S.Stage = 1;
            return true;
        case 1:
            for (size_t N = 0; N < Screens.size(); ++N) {
                const int32_t Screen = S.Placed[N]->Out.value(0).toInt();
                // An answer of -1 means no screen connection, so that cable gets no line. Drawn
                // keeps the indices of the others, as the answers of the next stage no longer run
                // along with Screens.
                if (Screen == -1)
                    continue;
                const int32_t H = Screens[N].first;
                S.Drawn.push_back(N);
                Calls.push_back({"SetSymbolConnPinNameData",
                                 {APage, H, Screen, -1, -1, -1, -1, -1, -1, 0, -1}});
                Calls.push_back({"GetSymbolConnectionPosRel", {APage, H, Screen}});
                Calls.push_back({"GetSymbolPos", {APage, H}});
            }
            // Nothing was placed, so there is no line to wait for.
            if (S.Drawn.empty())
                return false;
            // Goes last, behind the three calls per cable, so the indices D * 3 + 1 and D * 3 + 2
            // stay right.
            Calls.push_back({"SetLineOptions", {0, 0, 0}});
            S.Read = Rounds().Send(Calls);
            S.Lines = std::make_unique<TPageLinesRun>(Rounds(), APage, &Main().FLineObjects);
            S.Stage = 2;
            return true;
        case 2: {
            std::vector<TPageLineSpec> Lines;
            for (size_t D = 0; D < S.Drawn.size(); ++D) {
                const QVariantList& Rel = S.Read[D * 3 + 1]->Out;
                const QVariantList& Pos = S.Read[D * 3 + 2]->Out;
                const TPoint P{Rel.value(0).toInt() + Pos.value(0).toInt(),
                               Rel.value(1).toInt() + Pos.value(1).toInt()};
                const TPoint& Pin = Screens[S.Drawn[D]].second;
                // The line leaves the pin across the page and then turns along it. Top to bottom,
                // a pin at (10000, 8000) and a connection at (50000, 6000) meet in the corner
                // (50000, 8000).
                const TPoint Corner = Ttb ? TPoint{P.X, Pin.Y} : TPoint{Pin.X, P.Y};
                Lines.push_back(
                    {PageLayer, {{Pin.X, Pin.Y, 0}, {Corner.X, Corner.Y, 0}, {P.X, P.Y, 0}}});
            }
            // Falls through on purpose, so that the lines are asked for their state in this same
            // step.
            S.Lines->Draw(std::move(Lines));
            S.Stage = 3;
            [[fallthrough]];
        }
        default:
            // The connections follow the lines.
            return !S.Lines->Done();
        }
    };
}

TRoundRoutine TCableDiagram::PlaceCableInfoTextsSteps(int APage,
                                                      std::vector<TCableInfoPlace> AInfos)
{
    const TConfigCable& C = CurrentConfig();
    const bool Ttb = C.TopToBottom;
    const TSymbolTextsVisible V = C.SymbolTextsVisible;
    auto Infos = std::make_shared<const std::vector<TCableInfoPlace>>(std::move(AInfos));
    std::vector<TPlanCallSpec> Reads;
    std::vector<int32_t> Handles;
    // Three reads per symbol in this order; WriteTexts finds them at N * 3, N * 3 + 1 and N * 3 +
    // 2.
    for (const TCableInfoPlace& I : *Infos) {
        Reads.push_back({"GetSymbolConnectionPosRel", {APage, I.Handle, 0}});
        Reads.push_back({"GetSymbolPos", {APage, I.Handle}});
        Reads.push_back({"GetSymbolText", {APage, I.Handle}});
        Handles.push_back(I.Handle);
    }
    // False only when the plan shows a single side and that is not the right one; the name then
    // goes to the other side of the connection.
    const bool Toward = !(C.ToFromSides != tfBoth && !GetRightSide()->Draw());
    const int32_t Rot = Ttb ? 0 : 900;
    // The line length in characters, from the width of the cable area: 37000 gives 30, and narrow
    // areas still get 15.
    const int Width = std::max(15, FPageDrawAreaSizes.Cables / 1200);
    // The places and texts read ahead of the designation options, the texts written behind
    // them, in the options' rounds.
    TCallsOfAnswers WriteTexts = [Infos, V, Ttb, Toward, Rot, Width,
                                  APage](const std::vector<QVariantList>& Out) {
        const auto LinesOf = [](const String& A) { return int(A.count(u'^')) + 1; };
        std::vector<TPlanCallSpec> Calls;
        for (size_t N = 0; N < Infos->size(); ++N) {
            const int32_t H = (*Infos)[N].Handle;
            const QVariantList& Conn = Out[N * 3];
            const QVariantList& Pos = Out[N * 3 + 1];
            const QVariantList& Text = Out[N * 3 + 2];
            const int32_t Cx = Conn.value(0).toInt(), Cy = Conn.value(1).toInt();
            const int32_t Sx = Pos.value(0).toInt(), Sy = Pos.value(1).toInt();
            // The relative place of the connection plus the symbol's position gives the page
            // position, and 2500 keeps the name off the wire.
            int32_t X = (Ttb ? (Toward ? Cx + 2500 : Cx - 2500) : Cx - 2500) + Sx;
            int32_t Y = (Ttb ? Cy + 2500 : (Toward ? Cy + 2500 : Cy - 2500)) + Sy;
            const String Name = Text.value(0).toString();
            const String Type = WrapText(Text.value(1).toString(), Width);
            const String Article = WrapText(Text.value(2).toString(), Width);
            const String Function = WrapText(Text.value(3).toString(), Width);
            // The wrapped texts are written back first, so that what is shown has the line count
            // the spacing below is based on.
            Calls.push_back({"SetSymbolText", {APage, H, Name, Type, Article, Function}});
            if (V.CableName && !Name.isEmpty()) {
                Calls.push_back(
                    {"SetSymbolNameData", {APage, H, -1, -1, Toward ? 3 : 5, -1, -1, -1, 1, Rot}});
                const int Lines = LinesOf(Name);
                if (Lines >= 2) {
                    // Makes room for the further lines of a name: three lines shift it by 2500 *
                    // 1.5 * 2 = 7500, up the page top to bottom, to the left when turned. A single
                    // line stays in place.
                    const int32_t Shift = int32_t(std::lround(2500 * 1.5 * (Lines - 1)));
                    if (Ttb)
                        Y += Shift;
                    else
                        X -= Shift;
                }
                Calls.push_back({"SetSymbolNamePos", {APage, H, X, Y, 0}});
            }
            // The other texts start on the opposite side of the connection from the name, and keep
            // the name's other coordinate.
            if (Ttb)
                Y = Cy + Sy - 2500;
            else
                X = Cx + Sx + 2500;
            const struct {
                bool Shown;
                const String& Text;
                const char* Data;
                const char* Pos;
            } Texts[] = {
                {V.CableType, Type, "SetSymbolTypeTextData", "SetSymbolTypeTextPos"},
                {V.CableArticle, Article, "SetSymbolArticleData", "SetSymbolArticlePos"},
                {V.CableFunction, Function, "SetSymbolFunctionData", "SetSymbolFunctionPos"}};
            // The texts are stacked away from the connection. Hidden and empty ones are passed
            // over without leaving a gap.
            for (const auto& T : Texts) {
                if (!T.Shown || T.Text.isEmpty())
                    continue;
                Calls.push_back({T.Data, {APage, H, -1, -1, 3, -1, -1, -1, 2, Rot}});
                Calls.push_back({T.Pos, {APage, H, X, Y, 0}});
                // The step to the next text follows the number of lines of this one: two lines
                // take 1800 * 1.5 * 2 = 5400.
                const int32_t Shift = int32_t(std::lround(1800 * 1.5 * LinesOf(T.Text)));
                if (Ttb)
                    Y -= Shift;
                else
                    X += Shift;
            }
        }
        return Calls;
    };
    std::vector<TRoundRoutine> Steps{SetRefDesOptionsSteps(
        Rounds(), APage, std::move(Handles), 0, std::move(Reads), std::move(WriteTexts))};
    if (C.ToFromSides == tfBoth) {
        // Centred on its place across the cable area, by its box as drawn now.
        auto Read = std::make_shared<std::vector<TCallRounds::TAnswerPtr>>();
        Steps.push_back([this, APage, Ttb, Infos, Read] {
            std::vector<TPlanCallSpec> Calls;
            // An empty Read marks the first call. There is at least one symbol here, because
            // PlaceCableInfoSymbols returns early without one; otherwise this step would repeat
            // without end.
            if (Read->empty()) {
                for (const TCableInfoPlace& I : *Infos) {
                    Calls.push_back({"GetSymbolBox", {APage, I.Handle, 0}});
                    Calls.push_back({"GetSymbolPos", {APage, I.Handle}});
                }
                *Read = Rounds().Send(Calls);
                return true;
            }
            for (size_t N = 0; N < Infos->size(); ++N) {
                const QVariantList& Box = (*Read)[N * 2]->Out;
                const QVariantList& Pos = (*Read)[N * 2 + 1]->Out;
                const int32_t W = Box.value(2).toInt() - Box.value(0).toInt();
                const int32_t Hgt = Box.value(3).toInt() - Box.value(1).toInt();
                const int32_t Px = Pos.value(0).toInt(), Py = Pos.value(1).toInt();
                const int32_t H = (*Infos)[N].Handle;
                // Shifts the symbol by half of its drawn size across the cable area. At x 50000
                // with a box 6000 wide it goes to 47000, rounded down to the snap. The texts are
                // part of the picture by now, as this step runs behind them.
                Calls.push_back(
                    {"MoveSymbol",
                     Ttb ? QVariantList{APage, H, APage, FloorToSnap(Px - W / 2), Py, 0, 1}
                         : QVariantList{APage, H, APage, Px, FloorToSnap(Py + Hgt / 2), 0, 1}});
            }
            Send(Calls);
            return false;
        });
    }
    return InSequence(std::move(Steps));
}

// For each cable, one line per drawn side at the edge of its cable track, long enough to join the
// points where its wires arrive with the horizontal line. It reads FVertLineIntersectY, so
// DrawSides must have run for the page.
std::vector<TPlanCallSpec>
TCableDiagram::VerticalCableLineCalls(int32_t AXL, int32_t AXR, int APage,
                                      const std::vector<int32_t>& ACentres)
{
    const TConfigCable& C = CurrentConfig();
    const bool Ttb = C.TopToBottom;
    // The lines in one run.
    std::vector<TPlanCallSpec> Lines{{"SetLineOptions", {0, 0, C.Cbl_LineWidthVerCableLines}}};
    const TCableSide* L = GetLeftSide();
    const TCableSide* R = GetRightSide();
    const QStringList Names = GetCableNames(FSideFrom->Outputs());
    for (int I = 0; I < Names.size(); ++I) {
        if (Names[I].isEmpty())
            continue;
        // ACentres runs along with the cable names; names beyond its end get no line.
        if (I >= int(ACentres.size()))
            break;
        // The ranges start reversed, so that the first value found replaces both limits.
        int32_t MinL = 999999, MaxL = 0, MinR = 999999, MaxR = 0, Off = 0;
        const auto Take = [&](const TCableOutputList& AOutputs, int32_t& AMin, int32_t& AMax,
                              bool ALeft) {
            for (int N = 0; N < AOutputs.Count(); ++N) {
                const TCableOutput& O = *AOutputs.GetOutput(N);
                // Screens are joined by lines of their own. Names are compared without regard to
                // case.
                if (O.IsScreen || O.CableText().compare(Names[I], Qt::CaseInsensitive) != 0)
                    continue;
                AMin = std::min(AMin, O.FVertLineIntersectY);
                AMax = std::max(AMax, O.FVertLineIntersectY);
                // The track is taken from the left outputs alone and used for both sides, mirrored
                // on the right as AXR - Off.
                if (ALeft)
                    Off = O.FCableOffset * FCableLineOffset;
            }
            // The horizontal line's place always belongs to the range, so the vertical line
            // reaches it even when the wires arrive on one side of it.
            AMin = std::min(AMin, ACentres[size_t(I)]);
            AMax = std::max(AMax, ACentres[size_t(I)]);
            // A smallest value of 0 counts as no meeting point, and the range shrinks to its upper
            // end.
            if (AMin == 0)
                AMin = AMax;
            // Wires arriving at 80000 and 95000 with the centre at 87500 and an extension of 1000
            // give a line from 79000 to 96000.
            AMin -= C.ExtensionToVerCableLine;
            AMax += C.ExtensionToVerCableLine;
        };
        Take(R->Outputs(), MinR, MaxR, false);
        Take(L->Outputs(), MinL, MaxL, true);
        const auto Vertical = [&](int32_t AXc, int32_t AMin, int32_t AMax) {
            const TPoint A = PagePoint(AXc, AMin, Ttb), B = PagePoint(AXc, AMax, Ttb);
            Lines.push_back({"PlaceLine", {APage, PageLayer, A.X, A.Y, 0, B.X, B.Y, 0}});
        };
        // A range without length gets no line. That happens when the wires meet the cable at its
        // centre and the extension is 0.
        if (L->Draw() && MinL != MaxL)
            Vertical(AXL + Off, MinL, MaxL);
        if (R->Draw() && MinR != MaxR)
            Vertical(AXR - Off, MinR, MaxR);
    }
    return Lines;
}

void RegisterCableDiagram()
{
    RegisterDiagramClass(TDiagramClass::CableDiagram,
                         [](TCommonConfig* C, bool U, bool M, const TUpdateData& D) {
                             return std::make_unique<TCableDiagram>(C, U, M, D);
                         });
}

} // namespace plan
