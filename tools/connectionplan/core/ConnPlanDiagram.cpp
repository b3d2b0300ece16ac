/*
 * Carries a connection plan from the list of components to the drawn pages. ExecuteCalculation
 * reads the list from the user's project, makes the plan project the working one, then prepares
 * and measures the symbols and fills FSymbolBlocks and FSymbols, which share one index per
 * component. Show lets TPirrowPages spread the blocks over pages and draws each page inside
 * FPlace, so PreparePageBox has to come before it. Most drawing goes through FDrawCalls in
 * batches: the order of sending is kept, and the code waits only where it needs an answer, such as
 * a new handle or a text width.
 */
#include "ConnPlanDiagram.h"

#include "ConnPlanSymbols.h"
#include "HostBuilder.h"

#include "tools/plans/core/PlanCriteria.h"
#include "tools/plans/core/PlanDebug.h"
#include "tools/plans/core/PlanDiagramBase.h"
#include "tools/plans/core/PlanPageStore.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/toolclient/Kvn.h"

#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleTextProxy.h"

#include "main/foundation/Geometry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace connplan {

using plan::RunHostCalls;
using plan::TPlanCallSpec;

namespace {

// Texts of this run.
constexpr int TextCreatePlan = 53500;
constexpr int TextUpdatePlan = 53501;
constexpr int TextNoneFulfil = 53509;
constexpr int TextComponents = 52003;
constexpr int TextPlanKind = 53510;
constexpr int TextPlacement = 51085;
constexpr int TextCannotPlace = 20080;
constexpr int TextNoJumperPins = 15107;

int32_t Add(int64_t A, int64_t B)
{
    return CheckedCoordinate(Int64(A + B));
}

// The host takes one flat list of x, y, z with z as 0: the points (1, 2) and (3, 4) become 1, 2,
// 0, 3, 4, 0.
QVariant PolyLine(const std::vector<TPoint>& APoints)
{
    QVariantList L;
    for (const TPoint& P : APoints)
        L << P.X << P.Y << 0;
    return QVariant(L);
}

// Waits for the last answer alone, which is enough because answers arrive in the order of the
// requests. An error in it is swallowed: the uses here concern the translation lock, which a plan
// can do without.
template <class T> void WaitForLast(const std::vector<kvn::bus::TBusPending<T>>& APending)
{
    if (!APending.empty())
        try {
            APending.back().Result();
        } catch (const std::exception&) {
        }
}

// The host's terminal pin spacing is read once a program run.
int32_t& CachedTerminalHalfSpacing()
{
    // -1 means not read yet. The value is shared by all plans of the process, and PinHalfSpacing
    // writes it through the reference returned here.
    static int32_t Value = -1;
    return Value;
}

// Works on a copy, since remove changes the string it is called on.
String Unseparated(const String& AText)
{
    return String(AText).remove(ConnTextSeparator());
}

} // namespace

TUICBase& PirrowPageStore()
{
    // Forwards the page store's virtual interface to the static functions of TUIC, so that a plan
    // page can hold the settings without the settings window. The overrides that would move values
    // between window and configuration do nothing.
    struct TStore final : TUICBase {
        void Reserved() override {}
        String GetInifileSectionName() const override { return TUIC::GetInifileSectionName(); }
        String GetInifileName() const override { return TUIC::GetInifileName(); }
        void ResetConfig(bool ASystemDefault) override { TUIC::ResetConfig(ASystemDefault); }
        void ReadConfig() override {}
        // The terminal symbol list belongs to the settings window, which a page has none of.
        void SaveNonConfig() override {}
        void SaveConfig(bool AProjectInternal, TCustomIniFile* AIni) override
        {
            TUIC::SaveConfig(AProjectInternal, AIni);
        }
        void LoadConfig(const TUICConfig* ADefault, TCustomIniFile* AIni) override
        {
            // The global configuration is not handed over as its own default; null goes in
            // instead. The cast also gives null for a missing default or one of another type.
            const auto* Default = dynamic_cast<const TConfigPirrow*>(ADefault);
            TUIC::LoadConfig(Default == &TUIC::GetConfig() ? nullptr : Default, AIni);
        }
        void UpdateUIFromConfig() override {}
        TUICConfig* GetConfig() override { return &TUIC::GetConfig(); }
    };
    static TStore Store;
    return Store;
}

TCalcComponentConnPlan::TCalcComponentConnPlan(plan::TCommonConfig* AConfig, bool AUpdate,
                                               bool AMultiUpdate,
                                               const plan::TUpdateData& AUpdateData)
    : TCommonDiagram(AConfig, AUpdate, AMultiUpdate, AUpdateData)
{
    // The base's construction keeps the configuration without this class's step.
    if (AConfig)
        TUIC::SetGlobalConfig(*AConfig);
}

// This class's members are destroyed before the base's destructor runs, so a wait placed there
// would come too late for the worker.
TCalcComponentConnPlan::~TCalcComponentConnPlan()
{
    // The worker uses the list: it ends first.
    WaitFor();
}

String TCalcComponentConnPlan::GetCaption()
{
    return GetToolString(Update() ? TextUpdatePlan : TextCreatePlan);
}

void TCalcComponentConnPlan::SetConfig(plan::TCommonConfig* AConfig)
{
    // The global configuration has to follow the plan's own: SaveConfig writes a page through
    // PirrowPageStore, which hands out TUIC::GetConfig().
    TCommonDiagram::SetConfig(AConfig);
    if (AConfig)
        TUIC::SetGlobalConfig(*AConfig);
}

String TCalcComponentConnPlan::GetProgType() const
{
    return GetToolString(TextPlanKind);
}

const TConfigPirrow& TCalcComponentConnPlan::Config() const
{
    // A missing configuration and one of another type both give null here, so callers can use the
    // returned reference unchecked.
    const auto* C = dynamic_cast<const TConfigPirrow*>(CommonConfig());
    if (!C)
        throw ETools(QStringLiteral("The connection plan runs without its configuration"));
    return *C;
}

void TCalcComponentConnPlan::PreparePageBox()
{
    TCommonDiagram::PreparePageBox();
    // Inside the page's frame, as the other plans: the page box alone starts at the sheet's
    // edge, so a plan's left column began over the sheet's margin.
    FPlace = CalcPlaceRect(AbsPageboxInFrame(), Config());
}

void TCalcComponentConnPlan::ExecuteCalculation()
{
    const TConfigPirrow& C = Config();
    // 0 leaves unconnected components out, 1 takes them all in, 2 takes in terminals alone. The
    // terminals-only option has no effect while InclNotConnected is off.
    const int Mode = !C.InclNotConnected ? 0 : C.InclNotConnectedTermsOnly ? 2 : 1;
    TKvn& K = Kvn();
    // In process the destination host gets the project object itself; over the bus it gets null
    // and finds the project by the handle set below.
    FDestHost = std::make_unique<plan::TPlanHost>(
        K, K.InProcess() ? K.GetProjectFromHandle(DiagramsProjectHandle()).Get() : nullptr);
    // Over the bus the plan symbols' names are read from the plan project, whichever window is
    // the active one.
    FDestHost->SetSourceProject(DiagramsProjectHandle());
    // The callbacks capture this object and serve the one build call below. Stopped lets the build
    // end early when the user cancels.
    TGenerationContext Context;
    Context.Progress = [this](const String& AText) { Progress(AText); };
    Context.ErrorLog = [this](const String& AText) { ErrorLog(AText); };
    Context.Stopped = [this] { return Terminated(); };
    // The program's lists are read from its working project: the user's while the list is built.
    RunHostCalls(K, {{"SetOleProject", {OrigProjectHandle()}}});
    FList = BuildComponentConnectionList(
        Host(), *FDestHost, OrigProjectHandle(), DiagramsProjectHandle(), Mode,
        C.IncludedKvnItems(), C.IgnoredKvnItems(), C.ComponentCriterias, String(), C, Context);
    // Tested before the empty list: a cancelled build may have found nothing yet, and that must
    // not be reported as an error.
    if (Terminated())
        return;
    if (!FList || FList->Count() == 0)
        throw ETools(Format(GetToolString(TextNoneFulfil), {GetToolString(TextComponents)}));
    // The far ends' page texts, read while the user's project is the working one.
    std::set<int> Pages;
    // The set keeps each page once, however many connections lead there, so its text is asked for
    // once. A page index of -1 names no page, and an item may have no connection list at all.
    for (int I = 0; I < FList->Count(); ++I) {
        const TConnListItem& Item = FList->GetItem(I);
        for (int J = 0; Item.Connections && J < Item.Connections->Count(); ++J)
            if (Item.Connections->GetItem(J).PageIndex >= 0)
                Pages.insert(Item.Connections->GetItem(J).PageIndex);
    }
    std::map<int, String> PageTexts;
    if (C.ShowPageRef) {
        // The working project is set again here instead of being relied on from before the list
        // was built.
        RunHostCalls(K, {{"SetOleProject", {OrigProjectHandle()}}});
        for (int P : Pages)
            PageTexts[P] = plan::FormatPageRef(K, P);
    }
    // From here on the calls address the plan's own project. The order of the steps matters:
    // PrepareSymbols turns symbols and hides texts, which changes the pins and boxes that
    // BuildSymbolBlocks measures.
    RunHostCalls(K, {{"SetOleProject", {DiagramsProjectHandle()}}});
    if (!Terminated())
        PrepareSymbols();
    if (!Terminated())
        BuildSymbolBlocks(PageTexts);
    if (!Terminated()) {
        // FSymbols must be complete first, because RemoveOtherSymbols removes what is not in it.
        MakeSymbolList();
        RemoveOtherSymbols();
    }
}

void TCalcComponentConnPlan::PrepareSymbols()
{
    const TConfigPirrow& C = Config();
    TKvn& K = Kvn();
    std::vector<TPlanCallSpec> Calls;
    const TKvnSymbol* Prev = nullptr;
    for (int I = 0; I < FList->Count(); ++I) {
        TKvnSymbol& S = *FList->GetItem(I).Symbol;
        const int P = S.Page();
        if (S.IsTerminalSymbol()) {
            S.MoveText(plan::ttNameText, plan::tpLeftCenter90, 0, 0, 1000);
            // Only upright columns turn the terminals. The turn joins the batch and is carried out
            // by RunHostCalls at the end.
            if (C.TopToBottom)
                Calls.push_back(S.RotateCall(2700));
            // The ninth argument is the one that carries Visible in the name call below; 0 here
            // hides the terminal's type, article and function texts.
            for (const char* M :
                 {"SetSymbolTypeTextData", "SetSymbolArticleData", "SetSymbolFunctionData"})
                Calls.push_back({M, {P, S.Handle(), -1, -1, -1, -1, -1, -1, 0, -1}});
        }
        // A strip shows its name once.
        const bool Visible =
            !(S.IsTerminalSymbol() && Prev && Prev->IsTerminalSymbol() && Prev->Name() == S.Name());
        Calls.push_back(
            {"SetSymbolNameData", {P, S.Handle(), -1, -1, -1, -1, -1, -1, Visible ? 1 : 0, -1}});
        // Prev follows every symbol, not just terminals, so a name appears again after an
        // interruption: for X1, X1, K1, X1 the second name alone is hidden.
        Prev = &S;
    }
    RunHostCalls(K, Calls);
}

int32_t TCalcComponentConnPlan::PinHalfSpacing(TKvnSymbol& ASymbol)
{
    // Half the distance between two pins, at most 5000: a setting of 5 gives 2500, a setting of 12
    // would give 6000 and is cut to 5000.
    if (!ASymbol.IsTerminalSymbol())
        return std::min<int32_t>(5000, Config().BlackboxSpaceBtwPins * 1000 / 2);
    int32_t& Cached = CachedTerminalHalfSpacing();
    if (Cached < 0) {
        // The first terminal asked about decides the value for all later ones. One without pins
        // leaves the snap width in the cache.
        plan::TKvnSymbolConnPointList& Pins = ASymbol.ConnectionsPoints();
        if (Pins.Count() == 0) {
            Cached = Config().Snap;
        } else {
            if (!ASymbol.LineDirsWasCalced())
                ASymbol.CalcLineDirs();
            const TRect B = plan::NormalizeRect(ASymbol.GetRawSymbolBox());
            const plan::TKvnSymConnPoint& First = Pins[0];
            // For a pin leaving to the left or right the pins are spaced along Y, so the distance
            // to the top edge counts; otherwise it is the distance to the right edge. The box is
            // normalized first, so Top and Right are the larger values.
            const bool AlongY = First.LineDir == plan::dirLeft || First.LineDir == plan::dirRight;
            Cached = std::abs(AlongY ? B.Top - First.Pos().Y : B.Right - First.Pos().X);
        }
    }
    return std::min<int32_t>(5000, Cached);
}

void TCalcComponentConnPlan::MeasureTexts(const std::vector<String>& ATexts)
{
    std::vector<TPlanCallSpec> Calls;
    std::vector<String> Asked;
    QSet<String> Seen;
    // Two filters are needed: FTextWidths knows the texts of earlier calls, but is filled only
    // after the answers arrive, so Seen catches duplicates within this call.
    for (const String& T : ATexts)
        if (!FTextWidths.contains(T) && !Seen.contains(T)) {
            Seen.insert(T);
            Asked.push_back(T);
            Calls.push_back({"GetTextWidth", {ConnTextWidth, T}});
        }
    // Answers come in the order asked, so position K belongs to Asked[K]. With nothing to ask,
    // AskDrawCalls returns at once; an empty answer counts as width 0.
    const std::vector<QVariantList> Out = AskDrawCalls(Calls);
    for (size_t K = 0; K < Asked.size(); ++K)
        FTextWidths.insert(Asked[K], Out.at(K).value(0).toInt());
}

// Goes over the components several times so that the host is asked in batches: texts first, then
// their widths, then the boxes with and without terminal names, and last the block rectangles that
// need all of these.
void TCalcComponentConnPlan::BuildSymbolBlocks(const std::map<int, String>& APageTexts)
{
    const TConfigPirrow& C = Config();
    TKvn& K = Kvn();
    const int32_t LineLength = ConnLineLengthTotal(C);
    std::vector<TBlockKey> Keys;
    std::vector<TConnListItem*> Items;
    for (int I = 0; I < FList->Count(); ++I) {
        TConnListItem& Item = FList->GetItem(I);
        TKvnSymbol& S = *Item.Symbol;
        // A copy loses its sub name, so that parts of one component compare equal while the symbol
        // keeps its full designation.
        TRefDes NoSub = S.ReferenceDesignation;
        NoSub.SubName.clear();
        Keys.push_back({NoSub.GetDisplayText(), S.ReferenceDesignation.SubName, S.Name(),
                        S.IsTerminalSymbol(), S.IsCableSymbol()});
        if (!S.IsCableSymbol())
            Items.push_back(&Item);
    }
    // Keys still contains the cables while Items does not. AssignBlockGroups gives no entry for a
    // cable, so Groups[B] and Items[B] speak of the same component.
    const std::vector<TBlockGroup> Groups = AssignBlockGroups(Keys);
    std::vector<TKvnSymbol*> Symbols;
    for (TConnListItem* Item : Items)
        Symbols.push_back(Item->Symbol);
    // Has to run before the loop below, which reads LineDir from the pins to choose the text order
    // and the side on which room is needed.
    TKvnSymbol::CalcLineDirs(*FDestHost, Symbols);

    // The connection texts of every block, measured in one run with the pieces the pages place
    // them in.
    std::vector<std::vector<TBlockConnection>> Conns(Items.size());
    std::vector<String> Measure;
    for (size_t B = 0; B < Items.size(); ++B) {
        TConnListItem& Item = *Items[B];
        TKvnSymbol& S = *Item.Symbol;
        auto Block = std::make_unique<TSymbolBlock>();
        Block->FSymbolName = S.Name();
        Block->FID = S.GetFullName();
        Block->FIsTerminal = S.IsTerminalSymbol();
        Block->FPrimGroupID = Groups[B].PrimGroupID;
        Block->FPageGroupID = Groups[B].PageGroupID;
        plan::TKvnSymbolConnPointList& Pins = S.ConnectionsPoints();
        for (int J = 0; Item.Connections && J < Item.Connections->Count(); ++J) {
            const TCCIConnListItem& Conn = Item.Connections->GetItem(J);
            // An entry with a jumper identifier is not drawn as a line: it takes no text and no
            // room and just leaves its number for DrawJumpers. If there are several, the last one
            // counts.
            if (Conn.LaskeID != -1) {
                Block->FIDLaske = Conn.LaskeID;
                continue;
            }
            // An index outside the symbol's pins is not an error. The connection keeps its text
            // but gets pin index -1, which takes no room in MeasureBlock and is skipped by
            // DrawConnections.
            const bool HasPin = Conn.PinIndex >= 0 && Conn.PinIndex < Pins.Count();
            const TDirection Dir = HasPin ? Pins[Conn.PinIndex].LineDir : plan::dirLeft;
            // Stays as the text when there is no far symbol, so an unconnected pin still gets its
            // line, with blanks at the end.
            String Text = QStringLiteral("    ");
            if (TKvnSymbol* Other = Conn.ConnectedSymbol) {
                TConnTextInput In;
                In.OtherName = Other->Name();
                In.OtherPinIndex = Conn.ConnectedPinIndex;
                // An index the far symbol does not have leaves OtherPinName unset, which
                // MakeConnectionText shows as question marks.
                if (Conn.ConnectedPinIndex >= 0 &&
                    Conn.ConnectedPinIndex < Other->ConnectionsPoints().Count())
                    In.OtherPinName = Other->ConnectionsPoints()[Conn.ConnectedPinIndex].Name;
                // No entry is found when page references are off or the connection has no page;
                // PageText then stays empty and is left out.
                if (const auto It = APageTexts.find(Conn.PageIndex); It != APageTexts.end())
                    In.PageText = It->second;
                In.Repeated = Conn.Repeated;
                In.LineDir = Dir;
                In.LineTexts = Conn.FPartLineTexts.get();
                if (HasPin)
                    In.OwnPinName = Pins[Conn.PinIndex].Name;
                Text = MakeConnectionText(In, C);
            }
            TBlockConnData Data;
            Data.Text = Text;
            // The block needs a copy of its own: DrawConnections later passes a pointer to it on
            // with the line.
            if (Conn.FPartLineTexts)
                Data.LineTexts = std::make_unique<plan::TPartLineTexts>(*Conn.FPartLineTexts);
            Data.WireNo = Conn.WireNoName;
            Data.WireNoFilename = Conn.WireNoFilename;
            Data.Repeated = Conn.Repeated;
            Data.PinIndex = HasPin ? Conn.PinIndex : -1;
            Block->FConnections.push_back(std::move(Data));
            TBlockConnection BC;
            BC.HasPin = HasPin;
            if (HasPin)
                BC.PinPos = TPoint{Pins[Conn.PinIndex].Pos().X, Pins[Conn.PinIndex].Pos().Y};
            BC.LineDir = Dir;
            // Grows in step with the block's FConnections, jumper entries being skipped in both,
            // so one index J serves for the two when the widths are filled in.
            Conns[B].push_back(BC);
            // The joined text gives the room the block needs, the single segments the places where
            // DrawConnections sets them. Measuring both now spares it a wait on each page.
            Measure.push_back(Unseparated(Text));
            for (const String& Segment : SplitSegments(Text))
                Measure.push_back(Segment);
        }
        FSymbolBlocks.Add(std::move(Block));
    }
    // Widths from an earlier calculation are dropped before measuring.
    FTextWidths.clear();
    MeasureTexts(Measure);
    for (size_t B = 0; B < Items.size(); ++B)
        for (size_t J = 0; J < Conns[B].size(); ++J)
            Conns[B][J].TextWidth =
                FTextWidths.value(Unseparated(FSymbolBlocks.Items(int(B)).FConnections[J].Text));

    // A terminal's special form is its box without the name, which a strip shows once.
    std::vector<TPlanCallSpec> Reads;
    // Two reads per terminal, in this order; the loop that fills Unnamed and Renamed takes them
    // off in the same order. They must be read before the names are blanked.
    for (TConnListItem* Item : Items)
        if (Item->Symbol->IsTerminalSymbol()) {
            Reads.push_back({"GetSymbolText", {Item->Symbol->Page(), Item->Symbol->Handle()}});
            Reads.push_back({"GetReferenceID", {Item->Symbol->Page(), Item->Symbol->Handle()}});
        }
    const std::vector<QVariantList> Texts = RunHostCalls(K, Reads);
    std::vector<TKvnSymbol*> Unboxed;
    for (TKvnSymbol* S : Symbols)
        if (!S->HasSymbolBox())
            Unboxed.push_back(S);
    FDestHost->PrefetchSymbolBoxes(Unboxed, 0);
    std::vector<TRect> Normal;
    // Must happen while the terminals still carry their names, since these are the normal boxes.
    for (TConnListItem* Item : Items)
        Normal.push_back(Item->Symbol->TrueSymbolBox());
    std::vector<TPlanCallSpec> Unnamed, Renamed;
    size_t T = 0;
    for (TConnListItem* Item : Items) {
        TKvnSymbol& S = *Item->Symbol;
        if (!S.IsTerminalSymbol())
            continue;
        // T moves on by two per terminal and not at all for other symbols, matching the pairs put
        // into Reads.
        const QVariantList& V = Texts.at(T++);
        const QVariantList& R = Texts.at(T++);
        Unnamed.push_back({"SetSymbolText",
                           {S.Page(), S.Handle(), String(), V.value(1), V.value(2), V.value(3)}});
        // The name comes back with the designation: the text read is the name with its sub
        // name, which written as the name showed the terminal's number twice ("-X1.1.1").
        Renamed.push_back({"SetReferenceID",
                           {S.Page(), S.Handle(), R.value(0), R.value(1), R.value(2), R.value(3)}});
    }
    // The names are blanked for the time of one measurement and written back below. Nothing may
    // leave the method between the two batches, or the terminals stay nameless.
    RunHostCalls(K, Unnamed);
    std::vector<TKvnSymbol*> Terminals;
    for (TKvnSymbol* S : Symbols)
        if (S->IsTerminalSymbol()) {
            // Without this TrueSymbolBox would return the stored box that still includes the name.
            S->InvalidateSymbolBox();
            Terminals.push_back(S);
        }
    FDestHost->PrefetchSymbolBoxes(Terminals, 0);
    std::vector<TRect> Special;
    for (TConnListItem* Item : Items) {
        // Special holds one entry per item already handled, so its size is the current item's
        // index into Normal.
        Special.push_back(Item->Symbol->IsTerminalSymbol() ? Item->Symbol->TrueSymbolBox()
                                                           : Normal[Special.size()]);
    }
    // The names come back once the last nameless box has been read. The boxes stored in between
    // are dropped below, so that DrawPage places the terminals by boxes that match their final
    // look.
    RunHostCalls(K, Renamed);
    for (TConnListItem* Item : Items)
        if (Item->Symbol->IsTerminalSymbol())
            Item->Symbol->InvalidateSymbolBox();
    for (size_t B = 0; B < Items.size(); ++B) {
        TSymbolBlock& Block = FSymbolBlocks.Items(int(B));
        Block.SetRects(MeasureBlock(Normal[B], Special[B], Conns[B], LineLength, C.TopToBottom,
                                    C.Snap, Block.FID));
    }
}

void TCalcComponentConnPlan::MakeSymbolList()
{
    // Cables are left out here just as in BuildSymbolBlocks, so an index means the same component
    // in FSymbols and FSymbolBlocks. DrawPage and DrawJumpers depend on that when they use a
    // GlobalIndex in both.
    FSymbols.clear();
    for (int I = 0; I < FList->Count(); ++I) {
        TKvnSymbol* S = FList->GetItem(I).Symbol;
        if (S->IsCableSymbol())
            continue;
        // An inconsistent registry ends the generation cleanly.
        if (!FList->IsRegistered(S))
            throw ETools(QStringLiteral("MakeSymbolList: Symbol not found"));
        // The plan keeps it: the list's release must not remove it from the generated project.
        S->Temporary = false;
        FSymbols.push_back(S);
    }
}

void TCalcComponentConnPlan::RemoveOtherSymbols()
{
    // The list's registry also holds the symbols at the far ends. Their names and pins were needed
    // for the connection texts, so they can go only after BuildSymbolBlocks.
    std::vector<TPlanCallSpec> Calls;
    for (int I = 0; I < FList->Symbols().Count(); ++I) {
        TKvnSymbol* S = FList->Symbols()[I];
        // Handle 0 is skipped because the call below finds a symbol by page and handle.
        if (std::find(FSymbols.begin(), FSymbols.end(), S) != FSymbols.end() || S->Handle() == 0)
            continue;
        Calls.push_back({"RemoveSymbol", {S->Page(), S->Handle()}});
        // The symbol is removed by the batch below; left temporary, it would be removed a second
        // time when the list is released.
        S->Temporary = false;
    }
    RunHostCalls(Kvn(), Calls);
}

void TCalcComponentConnPlan::Show()
{
    // A cancelled run may have stopped before the list or the blocks were complete, so nothing is
    // drawn then.
    if (Terminated() || !FList)
        return;
    const TConfigPirrow& C = Config();
    Progress(GetToolString(TextPlacement));
    // Each wire-number file's library type once.
    std::vector<TPlanCallSpec> Transfers;
    QStringList Files;
    for (int B = 0; B < FSymbolBlocks.Count(); ++B)
        for (const TBlockConnData& D : FSymbolBlocks.Items(B).FConnections)
            if (!D.WireNoFilename.isEmpty() && !Files.contains(D.WireNoFilename)) {
                Files << D.WireNoFilename;
                Transfers.push_back(
                    {"TransferLibType",
                     {OrigProjectHandle(), DiagramsProjectHandle(), D.WireNoFilename}});
            }
    // The calculation used the same queue for text widths; drawing starts with an empty one.
    FDrawCalls.Clear();
    SendDrawCalls(Transfers);
    SendDrawCalls({{"SetOleProject", {DiagramsProjectHandle()}}});
    // One object serves the whole plan: besides the blocks still to be placed it keeps the jumper
    // state that DrawJumpers takes up again on later pages.
    TPirrowPages Pages(FSymbolBlocks);
    TPirrowPage Page;
    int N = FirstPage();
    while (!Terminated() && Pages.NextPage(FPlace.PlaceRectUCS, C.OneColumn, C.Snap, Page)) {
        AddPage(N, C.PageHeader1, C.PageHeader2);
        // The page is named after its first block, so a page from NextPage has to hold at least
        // one place.
        const String Title = FSymbolBlocks.Items(Page.FPlaces[0].GlobalIndex).FSymbolName;
        SendDrawCalls({{"SetPageTitle", {N, Title}}});
        NotePageTitle(N, Title);
        DrawPage(N, Page, Pages);
        ++N;
    }
    CollectAddedPages();
    // Calls sent without waiting get their answers collected here at the latest. The translation
    // locks run outside this queue and are waited for separately.
    FDrawCalls.Collect();
    WaitForLast(FTextLocks);
    FTextLocks.clear();
}

// Does not wait. The answers stay pending until AskDrawCalls or the final Collect in Show fetches
// them.
void TCalcComponentConnPlan::SendDrawCalls(const std::vector<TPlanCallSpec>& ACalls)
{
    if (!ACalls.empty())
        FDrawCalls.Send(Kvn(), ACalls);
}

std::vector<QVariantList>
TCalcComponentConnPlan::AskDrawCalls(const std::vector<TPlanCallSpec>& ACalls)
{
    std::vector<QVariantList> Out;
    if (ACalls.empty())
        return Out;
    FDrawCalls.Send(Kvn(), ACalls);
    // Collect also brings the answers of calls sent earlier without waiting, so the ones asked for
    // are the tail: with 5 pending and 3 asked there are 8, and the loop starts at 5. The earlier
    // answers are dropped.
    std::vector<std::pair<TPlanCallSpec, QVariantList>> All = FDrawCalls.Collect();
    for (size_t K = All.size() - ACalls.size(); K < All.size(); ++K)
        Out.push_back(std::move(All[K].second));
    return Out;
}

void TCalcComponentConnPlan::DrawPage(int APage, const TPirrowPage& APirrowPage,
                                      TPirrowPages& APages)
{
    const TConfigPirrow& C = Config();
    const bool Test = plan::DebugSwitches().TestOutlines;
    // The column height, cut down to the snap grid. DrawJumpers computes the same value for the
    // column's upper end, so the two must stay alike.
    const int32_t H =
        FloorToMultiple(std::abs(FPlace.PlaceRectUCS.Top - FPlace.PlaceRectUCS.Bottom), C.Snap);
    // The column frames, on layer 2 (kept only in test mode).
    std::vector<TPlanCallSpec> Calls{{"SetElectricalLines", {false}},
                                     {"SetLineOptions", {0, 0, 250}}};
    for (int Col = 0; Col < APirrowPage.FColumnCount; ++Col) {
        const int32_t X = APirrowPage.ColumnLeft(Col);
        const TRect R = UcsToWcs(TRect{X, H, Add(X, APirrowPage.FColumnWidth[size_t(Col)]), 0},
                                 FPlace.CoordSys);
        Calls.push_back({"PlacePolyLine",
                         {APage, 2,
                          PolyLine({{R.Left, R.Top},
                                    {R.Right, R.Top},
                                    {R.Right, R.Bottom},
                                    {R.Left, R.Bottom},
                                    {R.Left, R.Top}})}});
    }
    // The raw boxes of the symbols whose names changed since (terminals) in one run.
    std::vector<TKvnSymbol*> Unboxed;
    for (const TBlockPlace& P : APirrowPage.FPlaces)
        if (TKvnSymbol* S = FSymbols.at(size_t(P.GlobalIndex)); !S->HasRawSymbolBox())
            Unboxed.push_back(S);
    if (!Unboxed.empty())
        FDestHost->PrefetchSymbolBoxes(Unboxed, 2);
    // The symbols moved onto the page in one run, at the places the page was counted with.
    std::vector<std::pair<TKvnSymbol*, TPoint>> Placed;
    std::vector<const TSymbolBlock*> Blocks;
    std::map<int32_t, TPoint> Positions;
    for (const TBlockPlace& P : APirrowPage.FPlaces) {
        TKvnSymbol* S = FSymbols.at(size_t(P.GlobalIndex));
        const TSymbolBlock& Block = FSymbolBlocks.Items(P.GlobalIndex);
        // The raw box has to be the current one, hence the fetch above for symbols whose box was
        // dropped after their names changed.
        const TPoint Q = SymbolPosition(APirrowPage, P, Block, S->GetRawSymbolBox(), H,
                                        FPlace.CoordSys, C.TopToBottom, C.Snap);
        // The call names the page the symbol still stands on, so SetPage must come after it. The
        // stored box belongs to the old place and is dropped.
        Calls.push_back({"MoveSymbol", {S->Page(), S->Handle(), APage, Q.X, Q.Y, 0, 1}});
        S->SetPage(APage);
        S->InvalidateSymbolBox();
        // Placed and Blocks run in parallel for DrawConnections, while Positions is keyed by
        // global index because DrawJumpers looks terminals up by it.
        Placed.push_back({S, Q});
        Blocks.push_back(&Block);
        Positions[P.GlobalIndex] = Q;
        if (Test) {
            // The block's rectangle is relative to the symbol, so the symbol's position is added
            // to each corner.
            const TRect& R = Block.Rect();
            Calls.push_back({"PlacePolyLine",
                             {APage, 2,
                              PolyLine({{Q.X + R.Left, Q.Y + R.Top},
                                        {Q.X + R.Right, Q.Y + R.Top},
                                        {Q.X + R.Right, Q.Y + R.Bottom},
                                        {Q.X + R.Left, Q.Y + R.Bottom},
                                        {Q.X + R.Left, Q.Y + R.Top}})}});
        }
    }
    // The moves go out before any line is drawn, so that the lines meet pins already standing at
    // their new places.
    SendDrawCalls(Calls);
    DrawConnections(APage, Placed, Blocks);
    // The connection lines carried their own electrical flag. Jumpers are plain polylines that
    // follow the current setting, which was off for the frames, so it is switched on before them.
    SendDrawCalls({{"SetElectricalLines", {true}}});
    for (int Col = 0; Col < APirrowPage.FColumnCount; ++Col)
        DrawJumpers(APage, APirrowPage, Col, Positions, APages);
    Calls.clear();
    if (!Test)
        Calls.push_back({"RemoveLay", {APage, 2}});
    if (C.SetPageRefDes) {
        // The designation most of the page's symbols share; symbol handle 0 is the page.
        plan::TKvnSymbolList OnPage(false);
        for (const auto& [S, At] : Placed)
            OnPage.Add(S);
        const TRefDes D = plan::CommonRefDesOfSymbols(OnPage);
        Calls.push_back({"SetReferenceID", {APage, 0, D.Func, D.Loc, String(), String()}});
    }
    // Comes after the connection lines and jumpers, so that the joins take in all lines of the
    // page.
    Calls.push_back({"CreateJoins", {APage}});
    Calls.push_back({"UpdateDrawing", {}});
    SendDrawCalls(Calls);
}

void TCalcComponentConnPlan::DrawConnections(
    int APage, const std::vector<std::pair<TKvnSymbol*, TPoint>>& APlaced,
    const std::vector<const TSymbolBlock*>& ABlocks)
{
    const TConfigPirrow& C = Config();
    TKvn& K = Kvn();
    const int32_t L = ConnLineLengthTotal(C);
    std::vector<plan::TPageLineSpec> Lines;
    struct TWireNo {
        String File, Name;
        TPoint At;
        bool Turned;
    };
    std::vector<TWireNo> WireNos;
    struct TText {
        std::vector<String> Segments;
        TTextPlace Place;
    };
    std::vector<TText> Texts;
    for (size_t I = 0; I < APlaced.size(); ++I) {
        TKvnSymbol& S = *APlaced[I].first;
        const TPoint Q = APlaced[I].second;
        plan::TKvnSymbolConnPointList& Pins = S.ConnectionsPoints();
        // Counts the lines already drawn at each pin, starting from 0. The second line at a pin
        // passes 1 to ConnectionLine, which can then lead it beside the first, using the half
        // spacing.
        std::map<int, int> AtPin;
        for (const TBlockConnData& D : ABlocks[I]->FConnections) {
            // Connections whose pin was not found have no starting point and get neither line nor
            // text.
            if (D.PinIndex < 0)
                continue;
            const plan::TKvnSymConnPoint& Pin = Pins[D.PinIndex];
            // Pin positions are relative to the symbol, so its place on the page is added.
            const TPoint P{Add(Pin.Pos().X, Q.X), Add(Pin.Pos().Y, Q.Y)};
            const TConnLineGeometry G =
                ConnectionLine(P, Pin.LineDir, L, AtPin[D.PinIndex]++, PinHalfSpacing(S));
            plan::TPageLineSpec Spec;
            Spec.Layer = 1;
            Spec.Electrical = true;
            // Points into the block's own data, which outlives the call to CreatePageLines.
            Spec.Texts = D.LineTexts.get();
            for (const TPoint& Pt : G.Points)
                Spec.Points.push_back({Pt.X, Pt.Y, 0});
            Lines.push_back(std::move(Spec));
            const bool UpDown = Pin.LineDir == plan::dirUp || Pin.LineDir == plan::dirDown;
            if (C.ShowWireNo && !D.WireNo.isEmpty())
                WireNos.push_back({D.WireNoFilename, D.WireNo, G.WireNoPoint, UpDown});
            Texts.push_back(
                {SplitSegments(D.Text), ConnectionTextPlace(G.End, Pin.LineDir, C.Snap)});
        }
    }
    // The lines must exist before the wire numbers, since ConnectSymbol ties each number to a line
    // already on the page.
    if (!Lines.empty())
        plan::CreatePageLines(K, APage, Lines);

    // Wire numbers: placed in one run, then turned, named and connected to their lines.
    std::vector<TPlanCallSpec> Calls;
    for (const TWireNo& N : WireNos)
        Calls.push_back({"PlaceSymbol", {N.File, APage, N.At.X, N.At.Y, 0, 1}});
    const std::vector<QVariantList> Handles = AskDrawCalls(Calls);
    Calls.clear();
    for (size_t I = 0; I < WireNos.size(); ++I) {
        // A handle of 0, also the result of an empty answer, means the symbol was not placed. The
        // generation ends with a message naming its file.
        const int32_t H = Handles[I].value(0).toInt();
        if (H == 0)
            throw ETools(Format(GetToolString(TextCannotPlace), {WireNos[I].File}));
        if (WireNos[I].Turned)
            Calls.push_back({"RotateSymbol", {APage, H, 900}});
        Calls.push_back(
            {"SetSymbolText", {APage, H, WireNos[I].Name, String(), String(), String()}});
        Calls.push_back({"ConnectSymbol", {APage, H}});
    }
    SendDrawCalls(Calls);
    // Texts: their segments were measured with the blocks; placed in one run, their look set
    // without waiting.
    std::vector<String> Segments;
    for (const TText& T : Texts)
        Segments.insert(Segments.end(), T.Segments.begin(), T.Segments.end());
    // Usually asks for nothing, since BuildSymbolBlocks has measured the same segments already; it
    // makes sure each width read below is present.
    MeasureTexts(Segments);
    std::vector<TPlanCallSpec> Place;
    // One connection text gives several placed pieces, so each piece remembers its text to get the
    // right alignment and angle. Texts no longer grows, so the pointers stay valid.
    std::vector<const TText*> Of;
    for (const TText& T : Texts) {
        std::vector<int32_t> Ws;
        for (const String& Segment : T.Segments)
            Ws.push_back(FTextWidths.value(Segment));
        for (const TTextSegment& Seg : PlaceSegments(T.Segments, Ws, T.Place)) {
            Place.push_back({"PlaceText", {Seg.Text, APage, Seg.Point.X, Seg.Point.Y, 0, 1}});
            Of.push_back(&T);
        }
    }
    // This wait is needed: the handles in the answers are what SetTextData and the translation
    // lock work on.
    const std::vector<QVariantList> Placed = AskDrawCalls(Place);
    Calls.clear();
    std::vector<int32_t> TextHandles;
    for (size_t I = 0; I < Placed.size(); ++I) {
        TextHandles.push_back(Placed[I].value(0).toInt());
        Calls.push_back({"SetTextData",
                         {APage, TextHandles.back(), ConnTextWidth, ConnTextHeight,
                          Of[I]->Place.Align, 0, 0, 0, 1, Of[I]->Place.Angle}});
    }
    SendDrawCalls(Calls);
    LockTextsAgainstTranslation(TextHandles);
}

void TCalcComponentConnPlan::LockTextsAgainstTranslation(const std::vector<int32_t>& ATexts)
{
    // The connection texts repeat the project's names: they are kept out of translation. A
    // text that cannot be locked stays as it is.
    if (ATexts.empty())
        return;
    TKvn& K = Kvn();
    if (K.InProcess()) {
        // The outer try covers getting at the drawing, the inner one a single text, so one text
        // that fails does not keep the rest from being locked.
        try {
            const kvn::safe::IKvnDrawing Drawing(
                kvn::safe::IKvnDocument(K.GetProjectFromHandle(DiagramsProjectHandle()).Get())
                    .Get_Drawing());
            for (const int32_t H : ATexts)
                try {
                    kvn::safe::IKvnText(Drawing.GetTextFromHandle(-1, H)).Set_TranslateLock(true);
                } catch (const std::exception&) {
                }
        } catch (const std::exception&) {
        }
        return;
    }
    const kvn::bus::TKvnBusObject& Drawing = DiagramsDrawingBus();
    if (Drawing.IsNil())
        return;
    // The texts found in one window a run, their locks sent without a wait.
    for (size_t Start = 0; Start < ATexts.size(); Start += plan::PlanRunWindow) {
        // The last run is cut to what is left: with a window of 100, 250 texts would go as 100,
        // 100 and 50.
        const size_t End = std::min(ATexts.size(), Start + plan::PlanRunWindow);
        std::vector<kvn::bus::TBusPending<kvn::bus::TKvnBusObject>> Found;
        for (size_t I = Start; I < End; ++I)
            Found.push_back(
                kvn::bus::IKvnDrawingProxy(Drawing).Send_GetTextFromHandle(-1, ATexts[I]));
        // The program answers in order: once the last is in, so are the others.
        WaitForLast(Found);
        for (const auto& F : Found)
            try {
                // The requests are kept in FTextLocks so that Show can wait for them once, after
                // the last page.
                if (const kvn::bus::TKvnBusObject Text = F.Result(); !Text.IsNil())
                    FTextLocks.push_back(
                        kvn::bus::IKvnTextProxy(Text).Send_Set_TranslateLock(true));
            } catch (const std::exception&) {
            }
    }
}

void TCalcComponentConnPlan::DrawJumpers(int APage, const TPirrowPage& APirrowPage, int AColumn,
                                         const std::map<int32_t, TPoint>& APositions,
                                         TPirrowPages& APages)
{
    const std::vector<int32_t> Column = APirrowPage.ColumnIndexes(AColumn);
    TIntPairList Prev;
    std::vector<int32_t> Next;
    // LaskerUsed belongs to the whole plan and goes into both steps, so the columns have to be
    // handled in drawing order and once each.
    CalcJumperNumbers(FSymbolBlocks, Column, APages.LaskerUsed(), Prev, Next);
    // Terms and IDs are filled together. The From and To of a jumper are positions in these lists,
    // not global indexes, and Terms leads from one to the other.
    std::vector<int32_t> Terms, IDs;
    for (int32_t G : Column)
        if (FSymbolBlocks.Items(G).FIsTerminal) {
            Terms.push_back(G);
            IDs.push_back(FSymbolBlocks.Items(G).FIDLaske);
        }
    if (Terms.empty())
        return;
    const std::vector<TJumper> Jumpers = PlanColumnJumpers(IDs, Prev, Next, APages.LaskerUsed());
    if (Jumpers.empty())
        return;
    // The first terminal stands for the whole column when the pins for jumpers are chosen: those
    // that are neither input nor output.
    TKvnSymbol& First = *FSymbols.at(size_t(Terms.front()));
    std::vector<int> JumperPins;
    for (int I = 0; I < First.ConnectionsPoints().Count(); ++I) {
        const TKvnOutputStatus O = First.ConnectionsPoints()[I].OutputStatus;
        if (O != TKvnOutputStatus::osInput && O != TKvnOutputStatus::osOutput)
            JumperPins.push_back(I);
    }
    if (JumperPins.empty()) {
        // The same message would come for each column, so it is logged once per plan.
        if (!FJumperPinsLogged)
            ErrorLog(GetToolString(TextNoJumperPins));
        FJumperPinsLogged = true;
        return;
    }
    const TConfigPirrow& C = Config();
    const int32_t H =
        FloorToMultiple(std::abs(FPlace.PlaceRectUCS.Top - FPlace.PlaceRectUCS.Bottom), C.Snap);
    // Gives a pin's place on the page. The terminal must have been placed by DrawPage, as at()
    // throws for one without a position.
    const auto PinAt = [&](int ATerm, int APin) {
        TKvnSymbol& S = *FSymbols.at(size_t(Terms[size_t(ATerm)]));
        const TPoint Q = APositions.at(Terms[size_t(ATerm)]);
        const plan::TKvnSymConnPoint& P = S.ConnectionsPoints()[APin];
        return TPoint{Add(P.Pos().X, Q.X), Add(P.Pos().Y, Q.Y)};
    };
    std::vector<TPlanCallSpec> Lines{{"SetLineOptions", {0, 0, 500}}};
    std::vector<TPlanCallSpec> Numbers;
    for (const TJumper& J : Jumpers) {
        // Levels count from 1, and anything lower is taken as 1. With two jumper pins, level 2
        // uses the second; level 3 is logged and falls back to the first.
        size_t Level = size_t(std::max(1, J.Level)) - 1;
        if (Level >= JumperPins.size()) {
            ErrorLog(GetToolString(TextNoJumperPins) + u' ' +
                     FSymbols.at(size_t(Terms[size_t(J.From)]))->GetFullName());
            Level = 0;
        }
        const int Pin = JumperPins[Level];
        // The pin was chosen on the first terminal; another one in the column may have fewer pins,
        // and its jumper is then logged and left out.
        if (Pin >= FSymbols.at(size_t(Terms[size_t(J.From)]))->ConnectionsPoints().Count() ||
            Pin >= FSymbols.at(size_t(Terms[size_t(J.To)]))->ConnectionsPoints().Count()) {
            ErrorLog(GetToolString(TextNoJumperPins));
            continue;
        }
        const TPoint PA = PinAt(J.From, Pin);
        const TPoint PB = PinAt(J.To, Pin);
        if (J.Mode == TJumperMode::Within) {
            Lines.push_back({"PlacePolyLine", {APage, 1, PolyLine({PA, PB})}});
            continue;
        }
        const bool Above = J.Mode == TJumperMode::FromAbove;
        // The jumper leaves the column, so it is drawn at the pin's plan X to the column's end: H
        // at the top, 0 at the bottom. With H = 200000 the stub above reaches 201000 and the
        // number stands at 202500; below they are at -1000 and -2500.
        const int32_t U = WcsToUcs(Above ? PA : PB, FPlace.CoordSys).X;
        const int32_t V0 = Above ? H : 0;
        const int32_t Sign = Above ? 1 : -1;
        const TPoint Q1 = UcsToWcs(TPoint{U, V0}, FPlace.CoordSys);
        const TPoint Q2 = UcsToWcs(TPoint{U, Add(V0, Sign * 1000)}, FPlace.CoordSys);
        const TPoint Q3 = UcsToWcs(TPoint{U, Add(V0, Sign * 2500)}, FPlace.CoordSys);
        Numbers.push_back({"PlaceText", {QString::number(J.Number), APage, Q3.X, Q3.Y, 0, 1}});
        Lines.push_back(
            {"PlacePolyLine",
             {APage, 1,
              PolyLine(Above ? std::vector<TPoint>{Q1, PB} : std::vector<TPoint>{PA, Q1})}});
        // The short stub outside the column is drawn as a plain line. The setting goes back on
        // right after it, because the next jumper's line must be electrical.
        Lines.push_back({"SetElectricalLines", {false}});
        Lines.push_back({"PlacePolyLine", {APage, 1, PolyLine({Q1, Q2})}});
        Lines.push_back({"SetElectricalLines", {true}});
    }
    // Returns to the line options DrawPage set at its start.
    Lines.push_back({"SetLineOptions", {0, 0, 250}});
    // The numbers are placed first because their handles are needed for the calls added to Lines.
    const std::vector<QVariantList> Placed = AskDrawCalls(Numbers);
    for (const QVariantList& T : Placed)
        Lines.push_back(
            {"SetTextData", {APage, T.value(0).toInt(), -1, -1, 4, -1, -1, -1, -1, -1}});
    SendDrawCalls(Lines);
}

void TCalcComponentConnPlan::SaveConfig(int APage)
{
    PirrowPageStore().SaveToPage(Kvn(), APage);
}

void TCalcComponentConnPlan::RemoveConfigOnPage(int APage)
{
    // Writing an empty value in place of the section's content takes the settings off the page.
    RunHostCalls(Kvn(), {{"ApplicationDataWriteSection",
                          {APage, TUIC::GetInifileSectionName(), QVariant()}}});
}

QStringList TCalcComponentConnPlan::ConfigSections() const
{
    return {TUIC::GetInifileSectionName()};
}

void RegisterConnectionPlanDiagram()
{
    // Has to run before a connection plan is asked for by its class. The function stored here
    // captures nothing and hands ownership of the new diagram to the caller.
    plan::RegisterDiagramClass(
        plan::TDiagramClass::ConnectionPlan,
        [](plan::TCommonConfig* AConfig, bool AUpdate, bool AMultiUpdate,
           const plan::TUpdateData& AUpdateData) -> std::unique_ptr<plan::TCommonDiagram> {
            return std::make_unique<TCalcComponentConnPlan>(AConfig, AUpdate, AMultiUpdate,
                                                            AUpdateData);
        });
}

} // namespace connplan
