/*
 * Turns and scales the copied symbols of a terminal plan, then hands them to CalculateRows for
 * columns, pages and drawing. CalculateTerminalPlan copies the source data into the generated
 * project, binds the run to the diagram and starts Calculate. Calculate measures the pins, sets
 * the texts, fits both symbol columns, turns the terminals, and then measures and places texts
 * again, because pin positions and text places depend on the turn. The symbol objects carry
 * rotation, scale and pin positions from step to step, so the order of the steps matters. Calls to
 * the program are collected and sent in runs rather than symbol by symbol.
 */
#include "tools/plans/terminal/TerminalPlan.h"

#include "tools/plans/terminal/RowMeasure.h"

#include "tools/plans/core/PlanDriver.h"
#include "tools/plans/core/PlanRotation.h"
#include "tools/plans/core/PlanSymbolTexts.h"
#include "tools/plans/core/PlanSymbols.h"

#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolLanguage.h"

namespace termplan {

namespace {

using plan::TKvnSymbol;

constexpr int TextFetchingData = 15106;

} // namespace

// Works in two passes over the same list: the first queues one position call per pin, the second
// reads the answers back in that order and derives the directions from the pins and the raw box.
void CalcLineDirsInRuns(plan::TPlanHost& AHost, const std::vector<TKvnSymbol*>& ASymbols)
{
    std::vector<TKvnSymbol*> Wanted;
    for (TKvnSymbol* S : ASymbols) {
        // Directions already computed are kept, so calling this again asks only for symbols that
        // still lack them. Null entries, handle 0 and symbols drawn from a figure are passed over.
        if (S && S->Handle() != 0 && !S->Figure() && !S->LineDirsWasCalced())
            Wanted.push_back(S);
    }
    // Nothing to measure, so the program is not asked at all.
    if (Wanted.empty())
        return;
    AHost.PrefetchSymbolBoxes(Wanted, 2);
    std::vector<plan::TPlanCallSpec> Calls;
    for (TKvnSymbol* S : Wanted) {
        for (int P = 0; P < S->ConnectionsPoints().Count(); ++P)
            Calls.push_back({"GetSymbolConnectionPosRel", {-1, S->Handle(), P}});
    }
    const std::vector<QVariantList> Out = plan::RunHostCalls(AHost.Kvn(), Calls);
    // K runs on across the symbols and is not reset per symbol. With pins 2 and 3, answers 0 and 1
    // belong to the first symbol and 2 to 4 to the second. Both loops must therefore visit the
    // same symbols and pins in the same order.
    std::size_t K = 0;
    for (TKvnSymbol* S : Wanted) {
        plan::TKvnSymbolConnPointList& Pins = S->ConnectionsPoints();
        // A value missing from an answer reads as 0, as QVariantList::value yields an invalid
        // variant there.
        for (int P = 0; P < Pins.Count(); ++P, ++K)
            Pins[P].SetPos(
                {Out[K].value(0).toInt(), Out[K].value(1).toInt(), Out[K].value(2).toInt()});
        plan::CalcLineDirsOfPins(Pins, S->GetRawSymbolBox(), S->IsTerminalSymbol(),
                                 S->LineDirRestrictions);
    }
}

TRect PlaceRectInRow(const TRect& APlaceRectWCS, const plan::TCoordSystem& ACS)
{
    // Two opposite corners are enough, but exchanging x and y can reverse their order. Corners (0,
    // 200) and (300, 0) become (200, 0) and (0, 300), with left beyond right, hence the
    // normalizing below.
    const TPoint A = plan::TransformPoint(APlaceRectWCS.Left, APlaceRectWCS.Top, ACS);
    const TPoint B = plan::TransformPoint(APlaceRectWCS.Right, APlaceRectWCS.Bottom, ACS);
    return plan::NormalizeRect({A.X, A.Y, B.X, B.Y});
}

// The data copy and the configuration are held by reference and must outlive this object, while
// the run is copied. The row system and row configuration are derived here once, so a later change
// to the configuration does not reach them.
TCalcTerminalPlan::TCalcTerminalPlan(TKvnTerminalPlanDataCopy& ATermData,
                                     const TRect& APlaceRectWCS, const plan::TConfigTerm& AConfig,
                                     const TTerminalPlanRun& ARun)
    : FOstrellData(ATermData), FCoordSystem(RowCoordSystem(AConfig.TopToBottom)), FConfig(AConfig),
      FSymbolRowConfig(CreateSymbolRowConfig(AConfig)), FPlaceRectWCS(APlaceRectWCS), FRun(ARun)
{}

// External symbols, internal symbols, terminals last: PrepareLineDirections cuts the terminals off
// the end and Calculate pairs its snapshot by index, so both depend on this order. The pointers
// are borrowed from the data copy.
std::vector<TKvnSymbol*> TCalcTerminalPlan::AllSymbols() const
{
    std::vector<TKvnSymbol*> All = FOstrellData.ExternalSymbols->Symbols();
    const std::vector<TKvnSymbol*>& Internal = FOstrellData.InternalSymbols->Symbols();
    All.insert(All.end(), Internal.begin(), Internal.end());
    for (const auto& Item : FOstrellData.TerminalList->Items)
        All.push_back(Item->Terminal.get());
    return All;
}

void TCalcTerminalPlan::PrepareLineDirections()
{
    plan::TPlanHost& Host = *FRun.Host;
    std::vector<TKvnSymbol*> Wanted = AllSymbols();
    // Only the first terminal is measured; the others take its directions.
    const auto& Terms = FOstrellData.TerminalList->Items;
    // With 5 symbols and 4 terminals the 9 entries shrink to 5, and the first terminal then makes
    // 6.
    Wanted.resize(Wanted.size() - Terms.size());
    if (!Terms.empty())
        Wanted.push_back(Terms.front()->Terminal.get());
    CalcLineDirsInRuns(Host, Wanted);
    // The qualified name is needed, since the plain one would find this member function. The
    // callback measures a single symbol, for one still without directions after the run above.
    termplan::PrepareLineDirections(FOstrellData,
                                    [&Host](TKvnSymbol& S) { CalcLineDirsInRuns(Host, {&S}); });
}

void TCalcTerminalPlan::ManipulateAllSymbolTexts(bool AAfterTurns)
{
    // An empty Terminated function counts as not stopped. A stop only returns from here; the abort
    // is raised by CheckTerminated in the later steps.
    const auto Stopped = [this] { return FRun.Loop.Terminated && FRun.Loop.Terminated(); };
    if (Stopped())
        return;
    TKvn& K = FRun.Host->Kvn();
    const plan::TSymbolTextsVisible& Visible = FConfig.SymbolTextsVisible;
    // External symbols, internal symbols, then the terminals; a terminal with its terminal flag.
    const std::vector<TKvnSymbol*> All = AAfterTurns ? FTurned : AllSymbols();
    // Visibility comes before placement. The pass after the turns skips this block and takes its
    // symbols from FTurned, which Calculate must have filled by then.
    if (!AAfterTurns) {
        std::vector<plan::TRefDesOptionsItem> Options;
        for (TKvnSymbol* S : All) {
            if (S->Handle() != 0)
                Options.push_back(
                    {S->Handle(), S->IsTerminalSymbol(), S->IsTerminalSymbol(), false});
        }
        // The name texts found here serve the page drawer's texts later in the run.
        plan::ApplySymbolRefDesOptions(K, Options, Visible, FConfig.AllowTextManipulation, {},
                                       &FRun.Host->NameTexts());
        if (Stopped())
            return;
    }
    if (FConfig.AllowTextManipulation) {
        std::vector<plan::TManipulateTextsItem> Items;
        for (TKvnSymbol* S : All) {
            if (S->Handle() != 0)
                Items.push_back({S, S->IsTerminalSymbol()});
        }
        plan::ManipulateSymbolTexts(Items, FConfig.TopToBottom, Visible);
        if (Stopped())
            return;
    }
    if (!AAfterTurns)
        plan::SetSymbolNoReferences(K.GetActiveOleProject().Get(), All, FConfig.NoReferences);
}

// Gathers one line per connection between this symbol and a terminal, then lets
// ChooseTurnTowardsTerminals judge them starting from the fitted rotation. It needs the pin
// positions from before the turn, so it must run before the caller invalidates them.
plan::TSymbolTurn TCalcTerminalPlan::TurnTowardsTerminals(TKvnSymbol& S, int AIndex, bool AExternal,
                                                          bool AColumnRight,
                                                          const plan::TRotationAndScale& AFit)
{
    // A terminal keeps its turn, and a symbol drawn from a figure follows the figure's.
    if (S.IsTerminalSymbol() || S.Figure() || !S.HasConnectionsPoints())
        return {AFit.Rotation, false};
    plan::TKvnSymbolConnPointList& Pins = S.ConnectionsPoints();
    std::vector<plan::TPinLine> Lines;
    const auto& Terminals = FOstrellData.TerminalList->Items;
    // T is the terminal's place along the row and goes into each line, which lets the order of the
    // lines be compared with that of the terminals. A pin wired to two terminals gives two lines.
    for (std::size_t T = 0; T < Terminals.size(); ++T)
        for (const auto& C :
             AExternal ? Terminals[T]->ExternalConnections : Terminals[T]->InternalConnections)
            if (C->ConnectedSymbolIndex == AIndex && C->SymbolPinIndex >= 0 &&
                C->SymbolPinIndex < Pins.Count() && Pins[C->SymbolPinIndex].PosCalced()) {
                const plan::TKvnSymConnPoint& P = Pins[C->SymbolPinIndex];
                Lines.push_back({{P.Pos().X, P.Pos().Y}, P.LineDir, int(T)});
            }
    // On the page later terminals lie to the right, or below from top to bottom; the column
    // lies above or right of the terminals when AColumnRight.
    const TPoint RowDir = FConfig.TopToBottom ? TPoint{0, -1} : TPoint{1, 0};
    // The reverse of Options.Direction in RotateAndScaleSymbols. For example, top to bottom with
    // the external side on the left, the external column has AColumnRight false and its terminals
    // lie to the right.
    const plan::TDirection Toward = FConfig.TopToBottom
                                        ? (AColumnRight ? plan::dirLeft : plan::dirRight)
                                        : (AColumnRight ? plan::dirDown : plan::dirUp);
    return plan::ChooseTurnTowardsTerminals(Lines, AFit.Rotation, Toward, RowDir);
}

// Decides per symbol from the prefetched boxes, records the result in the symbol object at once
// and queues the matching program calls. They go out together at the end, so an abort inside the
// loop sends none of them.
void TCalcTerminalPlan::RotateAndScaleSymbols(plan::TKvnSymbolList& AList, bool AColumnRight,
                                              bool AExternal, int32_t AMaxWidth, int32_t AMaxHeight)
{
    plan::TPlanHost& Host = *FRun.Host;
    Host.PrefetchSymbolBoxes(AList.Symbols(), 0);
    Host.PrefetchSymbolBoxes(AList.Symbols(), 2);
    plan::TRotationScaleOptions Options;
    Options.AllowRotation = FConfig.AllowRotation;
    Options.AllowScaling = FConfig.AllowScaling;
    if (FConfig.TopToBottom)
        Options.Direction = AColumnRight ? plan::dirRight : plan::dirLeft;
    else
        Options.Direction = AColumnRight ? plan::dirUp : plan::dirDown;
    Options.AreaWidth = AMaxWidth;
    Options.AreaHeight = AMaxHeight;
    Options.MinSymbolWidthScaling = FConfig.MinSymbolWidthScaling;
    Options.MinSymbolHeightScaling = FConfig.MinSymbolHeightScaling;
    std::vector<plan::TPlanCallSpec> Calls;
    for (int I = 0; I < AList.Count(); ++I) {
        CheckTerminated(FRun.Loop);
        TKvnSymbol& S = *AList[I];
        if (S.Handle() == 0)
            continue;
        const plan::TRotationAndScale Fit =
            plan::CalcRotationAndScale(S, FOstrellData.CalcLineDirectionCount(I, AExternal),
                                       FOstrellData.CreateConnectedPinsList(I, AExternal),
                                       QStringLiteral(" "), Options, FRun.Loop.ErrorLog);
        const plan::TSymbolTurn Turn = TurnTowardsTerminals(S, I, AExternal, AColumnRight, Fit);
        if (Turn.Rotation != 0)
            Calls.push_back({"RotateSymbol", {S.Page(), S.Handle(), Turn.Rotation}});
        if (Turn.Mirrored) {
            // Along the row in the page's axes: x without top to bottom, y with it.
            Calls.push_back({"MirrorSymbol", {S.Page(), S.Handle(), !FConfig.TopToBottom, true}});
            FMirrored.push_back(&S);
        }
        if (Fit.Scale != 1.0) {
            Calls.push_back({"SetSymbolScale", {S.Page(), S.Handle(), Fit.Scale}});
            // The texts keep their size on the scaled symbol.
            Calls.push_back(
                {"SetSymbolNameData", {S.Page(), S.Handle(), 0, 2500, -1, -1, -1, -1, -1, -1}});
            for (int P = 0; P < S.ConnectionsPoints().Count(); ++P)
                Calls.push_back({"SetSymbolConnPinNameData",
                                 {S.Page(), S.Handle(), P, 1200, 1800, -1, -1, -1, -1, -1, -1}});
        }
        if (Turn.Rotation != 0 || Fit.Scale != 1.0 || Turn.Mirrored) {
            // The turn is added to the present rotation and wrapped at 3600: 2700 plus 1800 gives
            // 900.
            S.SetRotationAndScale((S.Rotation() + Turn.Rotation) % 3600, Fit.Scale);
            // Pin positions and box describe the symbol before its turn or scaling; dropping them
            // lets the next steps fetch fresh ones.
            S.InvalidateConnectionPointsPos();
            S.InvalidateSymbolBox();
        }
    }
    RunRowCalls(Host.Kvn(), Calls);
}

int TCalcTerminalPlan::Calculate()
{
    // Terminals plus one symbol column, or plus two when both sides are shown.
    const int N = FConfig.ExtInt == plan::eiBoth ? 3 : 2;
    const TRect R = PlaceRectInRow(FPlaceRectWCS, FCoordSystem);
    // Measured in row coordinates, where the width runs across the columns. A rectangle 380000
    // wide with three columns allows 126666 each; one 380000 high with a headline height of 5000
    // leaves 350000.
    const int32_t MaxWidth = (R.Right - R.Left) / N;
    const int32_t MaxHeight =
        (R.Top - R.Bottom) - 10000 - (2 * FSymbolRowConfig.HeadlineHeight + 5000) - 5000;
    PrepareLineDirections();
    ManipulateAllSymbolTexts();
    const std::vector<TKvnSymbol*> All = AllSymbols();
    // A snapshot parallel to All, taken before anything turns, so that terminals turned by
    // RotateTerminals are noticed as well as the fitted symbols.
    std::vector<std::pair<int, double>> Before;
    for (const TKvnSymbol* S : All)
        Before.emplace_back(S->Rotation(), S->Scale());
    // The two sides get opposite values of AColumnRight, as they lie on either side of the
    // terminals.
    RotateAndScaleSymbols(*FOstrellData.ExternalSymbols, !FConfig.ExternalOnLeft, true, MaxWidth,
                          MaxHeight);
    RotateAndScaleSymbols(*FOstrellData.InternalSymbols, FConfig.ExternalOnLeft, false, MaxWidth,
                          MaxHeight);
    RotateTerminals(FRun.Host->Kvn(), *FOstrellData.TerminalList, !FConfig.ExternalOnLeft,
                    FCoordSystem, &FRun.Loop);
    FTurned.clear();
    for (std::size_t I = 0; I < All.size(); ++I) {
        // Mirroring changes neither rotation nor scale, so mirrored symbols are looked up
        // separately. Comparing the doubles exactly works because an untouched scale is still the
        // same value.
        if (std::pair(All[I]->Rotation(), All[I]->Scale()) != Before[I] ||
            std::find(FMirrored.begin(), FMirrored.end(), All[I]) != FMirrored.end())
            FTurned.push_back(All[I]);
    }
    // Measures the turned symbols anew; those whose directions still count as computed are not
    // asked for again.
    PrepareLineDirections();
    ManipulateAllSymbolTexts(true);

    plan::TPlanHost& Host = *FRun.Host;
    // The context's callbacks hold references to Sizes and Host, so both must live until
    // CalculateRows returns.
    TSpecialSizes Sizes(Host.Kvn(), FCoordSystem, FConfig.AllowTextManipulation,
                        FConfig.SymbolTextsVisible);
    TRowColumnsContext Context;
    Context.CS = FCoordSystem;
    Context.RowConfig = FSymbolRowConfig;
    // This is the page loop's host with progress, log and stop flag, not the program's host used
    // in the callbacks.
    Context.Host = &FRun.Loop;
    Context.SpecialSize = [&Sizes](TKvnSymbol& S) { return Sizes.Get(S); };
    // Directions were computed above for the symbols as they are turned now.
    Context.CalcLineDirs = [&Host](TKvnSymbol& S) { CalcLineDirsInRuns(Host, {&S}); };
    // Both boxes afresh: the turns above changed them.
    Context.PrefetchColumn = [&Host, &Sizes](const std::vector<TKvnSymbol*>& ASymbols) {
        Host.PrefetchSymbolBoxes(ASymbols, 0);
        Host.PrefetchSymbolBoxes(ASymbols, 2);
        Sizes.Prefetch(ASymbols);
    };
    return CalculateRows(FOstrellData, FConfig, Context, R, FPlaceRectWCS, *FRun.Drawer);
}

int CalculateTerminalPlan(const plan::TKvnTerminalPlanData& AData, const TRect& APlaceRectWCS,
                          int AOrigProjectHandle, plan::TCommonDiagram& ACommonDiagram,
                          IRowPageDrawer& ADrawer)
{
    auto* Config = dynamic_cast<plan::TConfigTerm*>(ACommonDiagram.CommonConfig());
    // Reached when the diagram has no configuration or one of another kind; nothing has been
    // copied yet.
    if (!Config)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    plan::TCommonDiagram* D = &ACommonDiagram;
    D->Progress(GetToolString(TextFetchingData));
    TDataCopyHost CopyHost;
    CopyHost.Host = &D->Host();
    CopyHost.OrigProject = AOrigProjectHandle;
    CopyHost.DestProject = D->DiagramsProjectHandle();
    CopyHost.TerminalSymbolFile = Config->TerminalSymbolfile;
    if (plan::TKvnSymbolFigure* Fixed = D->TermFigureFixed())
        CopyHost.FixedTerminalFile = Fixed->GetFilename();
    CopyHost.Substitute = [D](const String& AFile, const String& AName) {
        return D->SubstituteSymbol(AFile, AName);
    };
    CopyHost.AllowPinSwopTerminals = Config->AllowPinSwopTerminals;
    CopyHost.ExternalOnLeft = Config->ExternalOnLeft;
    CopyHost.NoReferences = Config->NoReferences;
    CopyHost.Progress = [D](const String& AText) { D->Progress(AText); };
    CopyHost.Terminated = [D] { return D->Terminated(); };
    // Declared before Calc, which refers to it, so the copy is destroyed after the calculation
    // object, also when an exception leaves this function.
    const std::unique_ptr<TKvnTerminalPlanDataCopy> Copy =
        CreateTerminalPlanDataCopy(AData, CopyHost);
    TTerminalPlanRun Run;
    Run.Host = &D->Host();
    Run.Loop = DiagramPageLoopHost(*D, *Config);
    Run.Drawer = &ADrawer;
    TCalcTerminalPlan Calc(*Copy, APlaceRectWCS, *Config, Run);
    return Calc.Calculate();
}

} // namespace termplan
