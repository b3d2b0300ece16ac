/*
 * Builds one side of a cable diagram, from the wires' cable ends to symbols with boxes, pin
 * directions and spaces for the layout. The constructor gathers the side's distinct symbols and
 * queues how each is to be made; Build then makes them in the program, writes texts, reads them
 * back and lists the outputs, and PrepareSide works on that result, so the three run in this
 * order. Calls to the program are collected as TPlanCallSpec lists and sent in runs. A page's side
 * can borrow symbols from the same side of the main diagram, marked by FPicked, and leaves their
 * turn, scale and text options alone.
 */
#include "CableSide.h"

#include "CableDiagram.h"

#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanDebug.h"
#include "tools/plans/core/PlanRoundTask.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanSymbolTexts.h"
#include "tools/plans/core/PlanSymbols.h"
#include "tools/toolclient/Kvn.h"

#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace plan {

namespace {

constexpr int TextTerminal = 15036;
constexpr int TextCable = 51092;
constexpr int TextPlacement = 51085;
constexpr int TextUnableToPlace = 20080;
// Half the edge of the square box an end without a plan symbol gets, which makes that box 10000 by
// 10000.
constexpr int32_t OpenEndHalf = 5000;

// Only the name without folder and last suffix counts, in either case: "lib/03-02-03.sym" matches,
// "03-02-03.a.sym" does not.
bool IsUserSymbolToSwap(const String& AFile)
{
    return QFileInfo(AFile).completeBaseName().compare(QStringLiteral("03-02-03"),
                                                       Qt::CaseInsensitive) == 0;
}

// A terminal's outer (AFlag 2) or inner (AFlag 4) pin by its I/O status byte: kind in the low
// half, class in the high half.
bool IOStatusInFilter(int32_t AStatus, int AFlag)
{
    // A status of 0x12 has kind 2 and class 1 and passes as an outer pin; 0x24 has kind 4 and
    // class 2 and passes as an inner one.
    const int Kind = AStatus & 0x0F, Class = (AStatus >> 4) & 0x0F;
    if (Kind != 2 && Kind != 4)
        return false;
    // Any AFlag other than 2 is taken as the inner pin's.
    return AFlag == 2 ? (Class == 1 || Class == 3 || Class == 4)
                      : (Class == 2 || Class == 5 || Class == 6);
}

// The new plan symbols wait at the origin of their page, each on its layer: there the boxes and
// text places the program gives relative to the page are the same as relative to the symbol.
TRoundTask MoveToOrigin(TCableDiagram& ADiagram, std::vector<int32_t> AHandles)
{
    if (AHandles.empty())
        co_return;
    std::vector<TPlanCallSpec> Reads;
    for (int32_t H : AHandles)
        Reads.push_back({"GetSymbolPos", {0, H}});
    // The positions must be back before the moves are built, because each move hands the symbol's
    // own layer on.
    std::vector<QVariantList> Pos;
    co_await ADiagram.AskTask(Reads, Pos);
    std::vector<TPlanCallSpec> Moves;
    // Value 3 of the position answer goes back as the last argument. Pos[K] belongs to
    // AHandles[K], as the answers come in the order of the calls.
    for (size_t K = 0; K < AHandles.size(); ++K)
        Moves.push_back({"MoveSymbol", {0, AHandles[K], 0, 0, 0, 0, Pos[K].value(3).toInt()}});
    ADiagram.Send(Moves);
}

} // namespace

// The name is read at the first call and kept. Asked before a plan symbol is set, it keeps the
// empty name just as well.
const String& TSymbolC::PlanName() const
{
    if (!FPlanName)
        FPlanName = KvnSymbol() ? KvnSymbol()->Name() : String();
    return *FPlanName;
}

// One list for the whole process, made at the first call and shared by the sides of every diagram.
// RotateAndScaleSymbol adds to it by the symbol's OrigHandle and reads it only when its caller
// allows the cache.
TRotationScaleCalcList& RotationScaleCache()
{
    static TRotationScaleCalcList Cache;
    return Cache;
}

// Only collects symbols and pending work; the symbols this side makes have no handle until Build
// has run. A picked symbol comes from the main side, so that side must exist before a page's side
// is constructed.
TCableSide::TCableSide(TCableDiagram& ADiagram, bool AIsFromSide)
    : TCommonDiagramTCSide(ADiagram, false), FCable(ADiagram), FIsFromSide(AIsFromSide)
{
    const TConfigCable& C = Config();
    // With FromSideOnTopOrLeft the from side is the left one, without it the to side is. In a
    // top-to-bottom plan "left" is literal; otherwise it stands for the top.
    FIsLeftSide = C.FromSideOnTopOrLeft ? AIsFromSide : !AIsFromSide;
    IsTermRight = FIsLeftSide;
    // A side that is not to be drawn is still built and measured; the flag only goes on to the
    // calculation of the symbol spaces.
    FDraw = AIsFromSide ? (C.ToFromSides == tfFrom || C.ToFromSides == tfBoth)
                        : (C.ToFromSides == tfTo || C.ToFromSides == tfBoth);
    if (!Terminated())
        MakeSymbolList(ADiagram.IsMain());
}

TCableSide::~TCableSide() = default;

const TConfigCable& TCableSide::Config() const
{
    return TCableUIC::GetConfig();
}

// Null both for an output number out of range and for an output that has no symbol in the list, so
// callers must check the result.
TSymbolC* TCableSide::GetSymbolOnOutput(int AOutput) const
{
    if (AOutput < 0 || AOutput >= Outputs().Count())
        return nullptr;
    const int S = Outputs().GetOutput(AOutput)->SymbolIndex;
    return S >= 0 && S < Symbols.Count() ? &Symbol(S) : nullptr;
}

// Called on the main side by a page's side. A symbol is lent once only: the first page to ask gets
// the pointer, a later one gets null and makes a symbol of its own. Ownership stays with the main
// side's FMade, so the main side must outlive the page's use of it.
TSymbolC* TCableSide::PickMainSymbol(int32_t AOrigHandle, int32_t AUniqueIndex)
{
    for (int I = Symbols.Count() - 1; I >= 0; --I) {
        TSymbolC& S = Symbol(I);
        if (S.OrigHandle != AOrigHandle || S.UniqueSymbolIndex != AUniqueIndex)
            continue;
        // A match that is already lent ends the search, even if another match stands before it in
        // the list.
        if (S.FPicked)
            return nullptr;
        S.FPicked = true;
        return &S;
    }
    return nullptr;
}

// Walks the wires once and gives each cable end a symbol: one already on this side, one lent by
// the main side, or a new one. New plan symbols are only queued here, and the queues are handed to
// Build at the end.
void TCableSide::MakeSymbolList(bool AMainDiagram)
{
    const TConfigCable& C = Config();
    if (DebugSwitches().ShowProcedures)
        FCable.RunErrorLog(FIsFromSide ? QStringLiteral("From.MakeSymbolList")
                                       : QStringLiteral("To.MakeSymbolList"));
    const TKvnCablewireList& Wires = *FCable.Cablewires();
    const bool OnceOnly = C.SymbolTextsVisible.ShowTermNameOnceOnly;
    // The new plan symbols, read in one go once all are made. Each is read itself, the user's
    // terminal symbol too: the run's fixed terminal figure was measured where the driver placed
    // it, so its box lies away from the symbol.
    std::vector<TSymbolC*> Read;
    // The plain copies of the project's symbols, made in one run after the loop.
    std::vector<TPendingCopy> Copies;
    // The symbols made from a file, placed in one run after the loop.
    std::vector<TPendingCreate> Creates;
    for (int I = 0; I < Wires.Count() && !Terminated(); ++I) {
        const TKvnCablewire& W = *Wires.GetItem(I);
        const TKvnCableEnd& E = W.CableEnd(FIsFromSide);
        // Progress is shown for the main diagram only and for every tenth wire, so that a long
        // list does not report each step.
        if (AMainDiagram && I % 10 == 0) {
            // A terminal plan names the end that is the terminal, which is the to side when the
            // from side is not one.
            const bool Term = FCable.IsTermDiagram();
            const String Name =
                Term ? (W.FromSide.SymbolIsTerm ? W.FromSide : W.ToSide).NameText() : W.CableName();
            FCable.RunProgress(GetToolString(Term ? TextTerminal : TextCable) + u' ' + Name);
        }
        TSymbolC* Found = nullptr;
        // An end without symbol handle is not looked up among this side's symbols, so two open
        // ends do not merge into one.
        if (E.SymbolHandle != 0) {
            for (int S = 0; S < Symbols.Count() && !Found; ++S)
                if (Symbol(S).UniqueSymbolIndex == E.UniqueSymbolIndex)
                    Found = &Symbol(S);
        }
        if (!Found) {
            // Under once-only names, a terminal is special when its name differs from the one on
            // the wire before. Ends X1, X1, X2 on three different symbols give special, plain,
            // special. The test for the first wire must stand first, since the other reads wire I
            // - 1.
            const bool Special =
                E.SymbolIsTerm && OnceOnly &&
                (I == 0 || E.NameText() != Wires.GetItem(I - 1)->CableEnd(FIsFromSide).NameText());
            // A special terminal on a page is made anew, not borrowed. If a page's wires begin in
            // the middle of strip X1, its first terminal must show the name although the main
            // side's symbol for it is a plain one.
            if (!AMainDiagram && !Special) {
                TCableSide* MainSide = FCable.Main().GetSide(FIsFromSide);
                if (MainSide)
                    Found = MainSide->PickMainSymbol(E.SymbolHandle, E.UniqueSymbolIndex);
            }
            if (!Found) {
                auto New = std::make_unique<TSymbolC>(C.TopToBottom);
                New->ID = E.NameText();
                New->UniqueSymbolIndex = E.UniqueSymbolIndex;
                New->OrigHandle = E.SymbolHandle;
                New->SpecialSymbol = false;
                New->Handle = 0;
                New->AbsPosY = New->AbsPosX = New->InlineTerm = New->JustBelowTerm = -1;
                // An open end gets no plan symbol: its Handle stays 0, and CalcSymbolBoxes gives
                // it a fixed box.
                if (New->OrigHandle != 0) {
                    CreatePlanSymbol(*New, W, E, Copies, Creates);
                    New->SpecialSymbol = Special;
                    // The mere presence of special size data makes CalcSymbolBoxes measure the
                    // special form. Every terminal gets it under once-only names, the plain ones
                    // too, so that SideSymbols can report both heights.
                    if (Special || (E.SymbolIsTerm && OnceOnly))
                        New->CreateSizeDataSpecial().Clear();
                }
                Found = New.get();
                // FMade owns the symbol, while Symbols and the queues hold plain pointers. These
                // stay valid as FMade grows, because only the unique_ptr moves, not the symbol.
                FMade.push_back(std::move(New));
            }
            Symbols.Add(static_cast<TSymbol*>(Found));
        }
        // Each cable name is kept once, since SideSymbols reports the length of this list as the
        // number of connected cables.
        if (!Found->FConnectedCables.contains(W.CableName()))
            Found->FConnectedCables << W.CableName();
    }
    // The queued entries point into the wire list, at wires and cable ends, so that list must stay
    // unchanged until Build has used them.
    FCopies = std::move(Copies);
    FCreates = std::move(Creates);
}

// Turns the queues of the constructor into plan symbols and ends with the output list. PrepareSide
// needs both, so it must not run before this has finished.
TRoundTask TCableSide::Build()
{
    if (Terminated())
        co_return;
    std::vector<TSymbolC*> Read;
    std::vector<TEndTransfer> Transfers;
    // Both makers append to Read and Transfers: Read takes the symbols that got a handle,
    // Transfers the ones whose texts must be written from the cable end.
    MakeCreated(FCreates, Read, Transfers);
    co_await MakeCopies(FCopies, Read, Transfers);
    // Emptied so that the pointers into the wire list are dropped and nothing could be made twice.
    FCreates.clear();
    FCopies.clear();
    // The texts are written before the symbols are read back, so that the read sees the wires'
    // names and designations, not those of the symbol file.
    TransferCableEndData(Transfers);
    std::vector<int32_t> Handles;
    for (const TSymbolC* S : Read)
        Handles.push_back(S->Handle);
    // The symbols' reads go beside their moves to the origin.
    TPlanHost& Host = FCable.RunHost();
    TCallRounds& Rounds = FCable.Rounds();
    std::vector<TRoundRoutine> Steps{Host.PrefetchSymbolsSteps(Rounds, Handles)};
    // The name texts their designation options go to are looked up meanwhile.
    if (!Rounds.InProcess() && !Handles.empty()) {
        // Shared ownership keeps the lookup alive inside the step, which runs after this block has
        // been left.
        auto Names =
            std::make_shared<TNameTextLookup>(Rounds, Handles, &Host.NameTexts(), -1, true);
        Steps.push_back([Names] { return Names->Step(); });
    }
    Steps.push_back(RoundRoutine(MoveToOrigin(FCable, Handles)));
    TRoundRoutine Side = Together(std::move(Steps));
    co_await AwaitRoutine(std::move(Side));
    for (TSymbolC* S : Read) {
        if (Terminated())
            co_return;
        // Only symbols made by this side are in Read; a borrowed one keeps the plan symbol of its
        // main side.
        S->SetKvnSymbol(CreateKvnSymbol(Host, 0, S->Handle));
    }
    if (Terminated())
        co_return;
    // MakeOutputList calls SideSymbols, which would otherwise fetch these boxes in a blocking read
    // of its own.
    co_await PrefetchRawBoxes();
    MakeOutputList();
}

TRoundTask TCableSide::PrefetchRawBoxes()
{
    // What SideSymbols reads, in the rounds: the raw boxes not read since the symbols last
    // changed.
    std::vector<TKvnSymbol*> Raw;
    // An empty TrueRawSymbolBox counts as not read. The test must stay the same as the one in
    // SideSymbols: a symbol left out here is read there, outside the rounds.
    for (int I = 0; I < Symbols.Count(); ++I) {
        const TSymbolC& S = Symbol(I);
        if (S.Handle != 0 && S.KvnSymbol() && S.TrueRawSymbolBox() == TRect() &&
            !S.KvnSymbol()->HasRawSymbolBox())
            Raw.push_back(S.KvnSymbol());
    }
    if (Raw.empty())
        co_return;
    TRoundRoutine Read = FCable.RunHost().PrefetchSymbolBoxesSteps(FCable.Rounds(), Raw, 2);
    co_await AwaitRoutine(std::move(Read));
}

TRoundTask TCableSide::MakeCopies(const std::vector<TPendingCopy>& ACopies,
                                  std::vector<TSymbolC*>& ARead,
                                  std::vector<TEndTransfer>& ATransfers)
{
    if (ACopies.empty())
        co_return;
    const int From = FCable.RunOrigProject(), To = FCable.RunDiagramsProject();
    // At the page origin, where the new symbols wait anyway.
    std::vector<TPlanCallSpec> Calls;
    // One call for each pending copy in list order, so that Out[N] answers ACopies[N].
    for (const TPendingCopy& P : ACopies)
        Calls.push_back({"CopySymbol", {From, To, -1, 0, P.End->SymbolHandle, 0, 0, 0, 1}});
    std::vector<QVariantList> Out;
    co_await FCable.AskTask(Calls, Out);
    for (size_t N = 0; N < ACopies.size(); ++N) {
        const TPendingCopy& P = ACopies[N];
        // The new handle is the last value of the answer. An empty answer gives 0 and so ends in
        // the exception below.
        P.Symbol->Handle = Out[N].value(Out[N].size() - 1).toInt();
        if (P.Symbol->Handle == 0)
            throw ETools(
                Format(QStringLiteral("Unable to copy symbol %s"), {P.End->SymbolFilename}));
        // A copy brings its texts along from the project. Only on a wire with a OneLineWireIndex
        // are they overwritten with those of the cable end.
        if (P.Wire->OneLineWireIndex != -1)
            ATransfers.push_back({P.Symbol->Handle, P.End});
        ARead.push_back(P.Symbol);
    }
}

// Makes all symbols that come from a file in one call. Unlike a copy, each one that gets a handle
// has its texts written from its cable end, as a file knows nothing of the wire.
void TCableSide::MakeCreated(const std::vector<TPendingCreate>& ACreates,
                             std::vector<TSymbolC*>& ARead, std::vector<TEndTransfer>& ATransfers)
{
    if (ACreates.empty())
        return;
    TKvn& K = FCable.RunKvn();
    const TConfigCable& C = Config();
    std::vector<String> Files;
    bool User = false;
    for (const TPendingCreate& P : ACreates) {
        Files.push_back(P.File);
        User = User || P.UserTerm;
    }
    // The user terminal symbol's type comes over before the symbols are made, in their run.
    if (User)
        FCable.Send(
            {{"TransferLibType",
              {FCable.RunOrigProject(), FCable.RunDiagramsProject(), C.TerminalSymbolfile}}});
    // Handles run parallel to Files and so to ACreates; a handle of 0 means that the symbol was
    // not placed.
    const std::vector<int32_t> Handles = K.CreateSymbols(Files);
    std::vector<TPlanCallSpec> Swaps;
    for (size_t N = 0; N < ACreates.size(); ++N) {
        const TPendingCreate& P = ACreates[N];
        const int32_t H = Handles[N];
        // A user terminal or power rail symbol that the program does not place stays without
        // handle; a symbol of the project's own file must be there.
        if (H == 0 && !P.UserTerm && !P.Powerrail)
            throw ETools(Format(QStringLiteral("Unable to copy symbol %s"), {P.File}));
        P.Symbol->Handle = H;
        if (H == 0)
            continue;
        // The swap must reach the program before TransferCableEndData asks for the pins' I/O
        // states, so that texts go to the pins as they lie after it. UserDefTermSymbolData swaps
        // in the same way, which keeps the pin numbers of both in step.
        if (P.UserTerm && IsUserSymbolToSwap(P.File))
            Swaps.push_back({"PinSwop", {-1, H, 1, 0}});
        ATransfers.push_back({H, P.End});
        ARead.push_back(P.Symbol);
    }
    FCable.Send(Swaps);
}

// Chooses how one symbol is made and queues it without making it. The cases are tested in order of
// precedence: the user's terminal symbol, the power rail, the signal's own symbol, a substitute,
// and last a plain copy from the project.
void TCableSide::CreatePlanSymbol(TSymbolC& ASymbol, const TKvnCablewire& AWire,
                                  const TKvnCableEnd& AEnd, std::vector<TPendingCopy>& ACopies,
                                  std::vector<TPendingCreate>& ACreates)
{
    const TConfigCable& C = Config();
    if (AEnd.SymbolIsTerm && C.AlwaysUseUserdefTermSymbol) {
        ACreates.push_back({&ASymbol, &AEnd, C.TerminalSymbolfile, true, false});
        return;
    }
    if (AEnd.SymbolIsPowerrail) {
        // Searched at the first power rail of this side and then kept, as every rail uses the same
        // file.
        if (!FPowerrailFile)
            FPowerrailFile = FindProjectSymbolFile(FCable.RunKvn(), QStringLiteral("p_busbar"));
        ACreates.push_back({&ASymbol, &AEnd, *FPowerrailFile, false, true});
        return;
    }
    const String& File = AEnd.SymbolFilename;
    // When the end's symbol is the signal's symbol itself, it is made from its file and not
    // copied, and no substitute is asked for.
    if (AEnd.SymbolHandle == AEnd.SignalSymbolHandle) {
        ACreates.push_back({&ASymbol, &AEnd, File, false, false});
    } else if (const String Subst = FCable.Main().SubstituteSymbol(File, AEnd.NameText());
               !Subst.isEmpty()) {
        // Marked because the plan then shows another symbol than the project does.
        ASymbol.IsGenericSymbol = true;
        ACreates.push_back({&ASymbol, &AEnd, Subst, false, false});
    } else {
        // The wire goes along because MakeCopies decides by it whether texts are transferred.
        ACopies.push_back({&ASymbol, &AWire, &AEnd});
    }
}

// Writes names, designations and pin texts of the cable ends to the new symbols. Other symbols are
// done in the first run; a terminal's pin texts need answers from the program first, so they
// follow in a second one.
void TCableSide::TransferCableEndData(const std::vector<TEndTransfer>& ATransfers)
{
    if (ATransfers.empty())
        return;
    TKvn& K = FCable.RunKvn();
    std::vector<TPlanCallSpec> Writes;
    std::vector<int32_t> Terminals;
    std::vector<const TKvnCableEnd*> TerminalEnds;
    for (const auto& [H, E] : ATransfers) {
        Writes.push_back({"SetSymbolText",
                          {-1, H, E->NameText(), E->TypeText, E->ArticleText, E->FunctionText}});
        const TRefDes& R = E->RefDes;
        Writes.push_back({"SetReferenceID", {-1, H, R.Func, R.Loc, R.CName, R.SubName}});
        // Which of a terminal's pins gets the text depends on their I/O states, so its pins are
        // put off.
        if (E->SymbolIsTerm) {
            Terminals.push_back(H);
            TerminalEnds.push_back(E);
            continue;
        }
        // Here pin P of the cable end is connection P of the symbol, without any mapping.
        for (int P = 0; P < E->PinCount(); ++P) {
            const TKvnSymConn& Pin = E->KvnSymConns->GetItem(P);
            Writes.push_back(
                {"SetSymbolConnectionText",
                 {-1, H, P, Pin.NameText, Pin.FunctionText, Pin.LabelText, Pin.Description}});
        }
    }
    FCable.Send(Writes);
    if (Terminals.empty())
        return;
    // A terminal's outer and inner pins by their I/O states, both pins' names when it has both:
    // each a run over the side's terminals.
    const std::vector<int> Counts = K.GetSymbolConnectionCounts(-1, Terminals);
    // The pins of all terminals in one flat list, and States answers in the same order. With
    // counts 2 and 3, the second terminal's states are States[2] to States[4].
    std::vector<std::pair<int32_t, int>> Pins;
    for (size_t T = 0; T < Terminals.size(); ++T)
        for (int P = 0; P < Counts[T]; ++P)
            Pins.emplace_back(Terminals[T], P);
    const std::vector<int> States = K.GetConnectionIOStatus(-1, Pins);
    std::vector<std::pair<int, int>> OuterInner(Terminals.size(), {-1, -1});
    // Next counts through States across the terminals and must advance for every pin, matching or
    // not. If several pins match, the last one is kept; -1 means none.
    for (size_t T = 0, Next = 0; T < Terminals.size(); ++T)
        for (int P = 0; P < Counts[T]; ++P, ++Next) {
            if (IOStatusInFilter(States[Next], 2))
                OuterInner[T].first = P;
            if (IOStatusInFilter(States[Next], 4))
                OuterInner[T].second = P;
        }
    std::vector<std::pair<int32_t, int>> Named;
    // Names are asked only where both pins exist, two entries for each such terminal, the outer
    // one first.
    for (size_t T = 0; T < Terminals.size(); ++T)
        if (OuterInner[T].first != -1 && OuterInner[T].second != -1) {
            Named.emplace_back(Terminals[T], OuterInner[T].first);
            Named.emplace_back(Terminals[T], OuterInner[T].second);
        }
    const std::vector<TKvnPinText> Names = K.GetConnectionTexts(-1, Named);
    Writes.clear();
    // Next walks Names, which skips terminals lacking a pin. If terminals A and C have both pins
    // and B has one, A reads entries 0 and 1, and C reads 2 and 3.
    for (size_t T = 0, Next = 0; T < Terminals.size(); ++T) {
        const auto [X, Y] = OuterInner[T];
        bool Same = false;
        if (X != -1 && Y != -1) {
            Same = Names[Next].Name == Names[Next + 1].Name;
            // Has to come before the check of the pin index below: skipping a terminal without
            // this step would give all later ones the names of another terminal.
            Next += 2;
        }
        const TKvnCableEnd& E = *TerminalEnds[T];
        // A cable end without a valid pin leaves the terminal's pin texts as they are.
        if (E.SymbolPinIndex < 0 || E.SymbolPinIndex >= E.PinCount())
            continue;
        const TKvnSymConn& Pin = E.KvnSymConns->GetItem(E.SymbolPinIndex);
        const auto Put = [&](int AConn) {
            Writes.push_back({"SetSymbolConnectionText",
                              {-1, Terminals[T], AConn, Pin.NameText, Pin.FunctionText,
                               Pin.LabelText, Pin.Description}});
        };
        // An output's texts go to the outer pin, others to the inner, and to both when the two
        // have the same name. With outer pin 0, inner pin 1 and no output, names "1" and "1" write
        // both pins, while "1" and "2" write pin 1 only.
        if ((E.SymbolIsTermAndPinIsOutput || Same) && X != -1)
            Put(X);
        if ((!E.SymbolIsTermAndPinIsOutput || Same) && Y != -1)
            Put(Y);
    }
    FCable.Send(Writes);
}

// Finds the inner and outer pin number of the user's terminal symbol by placing it briefly,
// reading its pin states and removing it again. The result is kept, so the program does this once
// for a side, and the reference stays valid as long as the side.
const TUserDefTermSymbolData& TCableSide::UserDefTermSymbolData()
{
    if (FUserDefTermSymbolData)
        return *FUserDefTermSymbolData;
    // One symbol file, read once for the plan: a page side takes its main side's pins.
    if (!FCable.IsMain())
        if (TCableSide* MainSide = FCable.Main().GetSide(FIsFromSide))
            return *(FUserDefTermSymbolData = MainSide->UserDefTermSymbolData());
    const TConfigCable& C = Config();
    TKvn& K = FCable.RunKvn();
    // The symbol's type must be in the target project before the symbol is created there.
    K.TransferLibType(FCable.RunOrigProject(), FCable.RunDiagramsProject(), C.TerminalSymbolfile);
    const int32_t Handle = K.CreateSymbol(C.TerminalSymbolfile);
    if (Handle == 0)
        throw ETools(Format(GetToolString(TextUnableToPlace), {C.TerminalSymbolfile}));
    if (IsUserSymbolToSwap(C.TerminalSymbolfile))
        K.PinSwop(-1, Handle, 1, 0);
    TUserDefTermSymbolData D;
    std::vector<std::pair<int32_t, int>> Pins;
    for (int P = 0, Count = K.GetSymbolConnectionCount(0, Handle); P < Count; ++P)
        Pins.emplace_back(Handle, P);
    const std::vector<int> States = K.GetConnectionIOStatus(0, Pins);
    for (size_t P = 0; P < States.size(); ++P) {
        // The bits are tested one by one: status 0x22 sets the inner pin, 0x14 the outer and 0x32
        // both. A later pin with the same bit replaces an earlier one.
        if (States[P] & 0x20)
            D.IntPinNo = int(P);
        if (States[P] & 0x10)
            D.ExtPinNo = int(P);
    }
    // The symbol served only for reading and must not stay in the plan.
    K.RemoveSymbol(0, Handle);
    FUserDefTermSymbolData = D;
    return *FUserDefTermSymbolData;
}

std::vector<TSideSymbol> TCableSide::SideSymbols() const
{
    // The raw boxes not read since the symbols last changed come in one run.
    std::vector<TKvnSymbol*> Raw;
    // Normally finds nothing to do, as PrefetchRawBoxes has run before; otherwise the boxes are
    // read here, outside the rounds.
    for (int I = 0; I < Symbols.Count(); ++I) {
        const TSymbolC& S = Symbol(I);
        if (S.Handle != 0 && S.KvnSymbol() && S.TrueRawSymbolBox() == TRect() &&
            !S.KvnSymbol()->HasRawSymbolBox())
            Raw.push_back(S.KvnSymbol());
    }
    if (!Raw.empty())
        FCable.RunHost().PrefetchSymbolBoxes(Raw, 2);
    std::vector<TSideSymbol> Result;
    Result.reserve(size_t(Symbols.Count()));
    for (int I = 0; I < Symbols.Count(); ++I) {
        TSymbolC& S = Symbol(I);
        TSideSymbol F;
        F.HasHandle = S.Handle != 0;
        F.UniqueSymbolIndex = S.UniqueSymbolIndex;
        F.ConnectedCables = int(S.FConnectedCables.size());
        F.SymSpace = S.SymSpace();
        F.NormalRelHeight = S.SizeDataNormal().RelHeight();
        F.NormalHeightInSnap = S.SizeDataNormal().RelHeightInSnap();
        if (S.SizeDataSpecial())
            F.SpecialHeightInSnap = S.SizeDataSpecial()->RelHeightInSnap();
        // Without a plan symbol the kind, name and pin names keep their defaults, as for an open
        // end.
        if (TKvnSymbol* K = S.KvnSymbol()) {
            F.IsTerminal = K->IsTerminalSymbol();
            F.IsPowerrail = K->IsPowerrailSymbol();
            F.Name = S.PlanName();
            if (K->HasConnectionsPoints())
                for (const TKvnSymConnPoint& P : K->ConnectionsPoints().Items)
                    F.PinNames.push_back(P.Name);
        }
        // The special size counts only while the symbol is special. A plain terminal that has both
        // sizes reports the box of its normal one here.
        const TSymbolSizeData& D =
            S.SpecialSymbol && S.SizeDataSpecial() ? *S.SizeDataSpecial() : S.SizeDataNormal();
        F.SizeBox = D.SymbolBox();
        const TRect True = D.TrueSymbolBox();
        F.Width = True.Right - True.Left;
        F.Height = True.Top - True.Bottom;
        F.BoxTop = True.Top;
        F.BoxBottom = True.Bottom;
        F.RawBox = F.HasHandle ? NormalizeRect(S.RawSymbolBox()) : TRect();
        Result.push_back(F);
    }
    return Result;
}

// Takes the special width wherever special size data exist, even for a terminal that is not
// special now, which differs from the choice in SideSymbols. Without symbols the width is 0.
int32_t TCableSide::MaxSymbolRelWidth() const
{
    int32_t W = 0;
    for (int I = 0; I < Symbols.Count(); ++I) {
        TSymbolC& S = Symbol(I);
        const TSymbolSizeData& D = S.SizeDataSpecial() ? *S.SizeDataSpecial() : S.SizeDataNormal();
        W = std::max(W, D.RelWidth());
    }
    return W;
}

// SymbolsWidth is set by CalcSymbolBoxes, so this must be asked after it.
TSideDrawFacts TCableSide::DrawFacts() const
{
    return {CalcAroundLineWidth(Outputs(), Symbols.Count(), Config().SpaceLines), SymbolsWidth};
}

// Links the wires to the symbols' pins through the free function of the same name, then notes on
// each symbol which of its pins are connected. RotateAndScaleSymbol counts line directions over
// exactly these pins.
void TCableSide::MakeOutputList()
{
    const TConfigCable& C = Config();
    if (DebugSwitches().ShowProcedures)
        FCable.RunErrorLog(FIsFromSide ? QStringLiteral("From.MakeOutputList")
                                       : QStringLiteral("To.MakeOutputList"));
    const std::vector<TSideSymbol> Side = SideSymbols();
    // The cables were read with the request: the host answers from what it read then.
    TPlanHost& Host = FCable.RunHost();
    const auto WithReference = [&Host](int32_t AHandle) {
        return Host.ReadSymbol(AHandle).WithReference;
    };
    // The first request for these pins places and removes a symbol in the program, so it is made
    // only when the configuration uses the user's symbol.
    const TUserDefTermSymbolData* UserDef =
        C.AlwaysUseUserdefTermSymbol ? &UserDefTermSymbolData() : nullptr;
    TCableDiagram* D = &FCable;
    FOutputs = plan::MakeOutputList(
        *FCable.Cablewires(), FIsFromSide, C.ToFromSides, Side, WithReference, UserDef,
        [D](const String& A) { D->RunErrorLog(A); }, [this] { return Terminated(); });
    for (int S = 0; S < Symbols.Count(); ++S) {
        TIntList& Pins = Symbol(S).ListOfConnectedPins();
        // A picked symbol brings the main side's pins; the page's wires are among them.
        if (Symbol(S).FPicked && Pins.Count() > 0)
            continue;
        for (int32_t P : FOutputs.ConnectedPins[size_t(S)])
            Pins.Add(P);
    }
}

// Fits the symbols this side made into the page box less its margins. Borrowed ones are left out,
// as they belong to the main side and keep the turn and scale they have.
TRoundTask TCableSide::RotateAndScaleSymbols(bool AMainDiagram)
{
    const TConfigCable& C = Config();
    const TRect& Box = FCable.RunRelPagebox();
    // A box from 0 to 210000 with a horizontal margin of 5000 gives 200000, of which the fit below
    // gets 190000.
    const int32_t W = std::abs(Box.Right - Box.Left - 2 * C.HorMargin);
    const int32_t H = std::abs(Box.Top - Box.Bottom - C.TopMargin - C.BottomMargin);
    std::vector<TSymbolC*> Turned;
    for (int I = 0; I < Symbols.Count(); ++I) {
        TSymbolC& S = Symbol(I);
        if (S.Handle != 0 && !S.FPicked && S.KvnSymbol())
            Turned.push_back(&S);
    }
    // Pages may reuse a turn and scale found earlier, while PrepareSide passes false for the main
    // diagram and so works each one out.
    co_await RotateAndScaleInRun(Turned, W - 10000, H, !AMainDiagram);
}

// The order matters: the fit counts pins by their line directions and reads the placed boxes, so
// both are fetched before the first symbol is worked out.
TRoundTask TCableSide::RotateAndScaleInRun(std::vector<TSymbolC*> ASymbols, int32_t AWidth,
                                           int32_t AHeight, bool AUseCache)
{
    co_await CalcLineDirs(ASymbols);
    co_await PrefetchPlacedBoxes(ASymbols);
    // Each symbol's turn and scale depend on its own facts only: worked out one by one, sent to
    // the program in one run.
    std::vector<TPlanCallSpec> Calls;
    for (TSymbolC* S : ASymbols) {
        // A stop ends the loop only; the calls gathered up to then are still sent.
        if (Terminated())
            break;
        RotateAndScaleSymbol(*S, AWidth, AHeight, AUseCache, Calls);
    }
    FCable.Send(Calls);
}

TRoundTask TCableSide::PrefetchPlacedBoxes(const std::vector<TSymbolC*>& ASymbols)
{
    // The fit reads each symbol's placed box: those not read yet come in one run.
    std::vector<TKvnSymbol*> Wanted;
    for (TSymbolC* S : ASymbols)
        if (S->KvnSymbol() && !S->KvnSymbol()->HasSymbolBox())
            Wanted.push_back(S->KvnSymbol());
    if (Wanted.empty())
        co_return;
    TRoundRoutine Read = FCable.RunHost().PrefetchSymbolBoxesSteps(FCable.Rounds(), Wanted, 0);
    co_await AwaitRoutine(std::move(Read));
}

// Works out one symbol's turn and scale, from the cache or from its connected pins, and appends
// the calls to ACalls without sending them. Size data that no longer hold are dropped, so
// CalcSymbolBoxes must come after it. Borrowed symbols are not touched.
void TCableSide::RotateAndScaleSymbol(TSymbolC& ASymbol, int32_t AWidth, int32_t AHeight,
                                      bool AUseCache, std::vector<TPlanCallSpec>& ACalls)
{
    if (ASymbol.FPicked || !ASymbol.KvnSymbol())
        return;
    const TConfigCable& C = Config();
    TKvnSymbol& K = *ASymbol.KvnSymbol();
    const bool Terminal = K.IsTerminalSymbol();
    int32_t R = 0;
    double Scale = 1;
    bool Have = false;
    // Terminals neither read nor fill the cache; their turn is worked out for each one.
    if (AUseCache && !Terminal && ASymbol.Handle != 0) {
        if (const TRotationScaleCalc* Hit = RotationScaleCache().FindItem(ASymbol.OrigHandle)) {
            // Cached values are totals counted from an unturned symbol of scale 1, so they hold
            // only for a symbol still in that state.
            if (DebugSwitches().TestChecks && (K.Rotation() != 0 || K.Scale() != 1))
                throw Exception(
                    QStringLiteral("Rotation of symbol must be zero, when setting rotation "
                                   "from cache"));
            R = Hit->Rotation;
            Scale = Hit->Scale;
            Have = true;
        }
    }
    if (!Have) {
        TKvnSymbolConnPointList& Pins = K.ConnectionsPoints();
        // Without pins there is no direction to fit to, so the symbol keeps its turn and scale.
        if (Pins.Count() == 0) {
            if (DebugSwitches().TestChecks)
                FCable.RunErrorLog(QStringLiteral("TEST: Symbol has no connectionpoints ") +
                                   ASymbol.SymbolName());
            return;
        }
        // The rectangle serves as four counters, one for each direction in which connected pins
        // lead their lines.
        TRect Counts{0, 0, 0, 0};
        const TIntList& Connected = ASymbol.ListOfConnectedPins();
        for (int P = 0; P < Connected.Count(); ++P) {
            const int32_t Pin = Connected[P];
            if (Pin < 0 || Pin >= Pins.Count())
                throw Exception(QStringLiteral("CalcLineDirectionCount: Connection index ") +
                                QString::number(Pin) + QStringLiteral(" out range error. Symbol ") +
                                ASymbol.SymbolName());
            switch (Pins[Pin].LineDir) {
            case dirLeft:
                ++Counts.Left;
                break;
            case dirRight:
                ++Counts.Right;
                break;
            case dirUp:
                ++Counts.Top;
                break;
            case dirDown:
                ++Counts.Bottom;
                break;
            default:
                break;
            }
        }
        // A terminal with no counted pin is treated as having one line on each of two opposite
        // sides, left and right in a top-to-bottom plan, else top and bottom. This gives the fit
        // an axis to turn it by.
        if (Terminal && Counts.Left == 0 && Counts.Right == 0 && Counts.Top == 0 &&
            Counts.Bottom == 0) {
            if (C.TopToBottom)
                Counts.Left = Counts.Right = 1;
            else
                Counts.Top = Counts.Bottom = 1;
        }
        TRotationScaleOptions O;
        O.AllowRotation = C.AllowRotation;
        O.AllowScaling = C.AllowScaling;
        // The direction points to the outside of the plan on the left side and away from it on the
        // right only in name: a top-to-bottom plan uses left and right, the other kind down for
        // the first side and up for the second.
        O.Direction =
            C.TopToBottom ? (FIsLeftSide ? dirLeft : dirRight) : (FIsLeftSide ? dirDown : dirUp);
        O.AreaWidth = AWidth;
        O.AreaHeight = AHeight;
        O.MinSymbolWidthScaling = C.MinSymbolWidthScaling;
        O.MinSymbolHeightScaling = C.MinSymbolHeightScaling;
        TCableDiagram* D = &FCable;
        const TRotationAndScale RS =
            CalcRotationAndScale(K, Counts, Connected, QStringLiteral("  "), O,
                                 [D](const String& A) { D->RunErrorLog(A); });
        R = RS.Rotation;
        // The calculated scale is relative to the present one: a symbol at 0.5 with a result of
        // 0.8 ends at 0.4. The rotation, in contrast, stays the turn to add.
        Scale = K.Scale() * RS.Scale;
    }
    // Must be stored before RotateCall below, from the rotation the symbol has now, so that the
    // entry holds the total turn.
    if (!Terminal && ASymbol.Handle != 0)
        RotationScaleCache().Add(ASymbol.OrigHandle, K.Rotation() + R, Scale);
    if (R != 0) {
        ACalls.push_back(K.RotateCall(R));
        ASymbol.InvalidateSizeData();
    }
    if (Scale != 1) {
        // The pins as read: the scale drops the symbol's pin list.
        const int Count = K.ConnectionsPoints().Count();
        // ScaleCall may give no call, and then nothing is sent for the scale itself.
        if (const std::optional<TPlanCallSpec> Call = K.ScaleCall(Scale))
            ACalls.push_back(*Call);
        // Name and pin texts get set sizes again after the scaling, two texts for each pin. The
        // symbol's box is dropped as well, since these texts can change it.
        if (C.SetTextDataAfterScale) {
            const int32_t H = ASymbol.Handle;
            ACalls.push_back({"SetSymbolNameData", {-1, H, 0, 2500, -1, -1, -1, -1, -1, -1}});
            for (int P = 0; P < Count; ++P)
                for (int T = 0; T < 2; ++T)
                    ACalls.push_back({"SetSymbolConnTextData",
                                      {-1, H, P, T, 1200, 1800, -1, -1, -1, -1, -1, -1}});
            K.InvalidateSymbolBox();
        }
        ASymbol.InvalidateSizeData();
    }
}

// Measures each symbol's box in its special and its normal form and ends with the widest symbol in
// SymbolsWidth. It must follow every step that changes texts, turn or scale.
TRoundTask TCableSide::CalcSymbolBoxes()
{
    TPlanHost& Host = FCable.RunHost();
    std::vector<TSymbolC*> Measured;
    for (int I = 0; I < Symbols.Count() && !Terminated(); ++I) {
        TSymbolC& S = Symbol(I);
        // A box that is not empty counts as measured and is kept, so a symbol is only read again
        // once its size data have been dropped.
        if (S.SizeDataNormal().SymbolBox() != TRect())
            continue;
        if (S.Handle == 0 || !S.KvnSymbol())
            S.SizeDataNormal().SetSymbolBox(
                TRect{-OpenEndHalf, OpenEndHalf, OpenEndHalf, -OpenEndHalf});
        else
            Measured.push_back(&S);
    }
    if (Terminated() || Measured.empty()) {
        // The width is set on this path too, so that a side of open ends only, or a stopped one,
        // does not keep an old value.
        SymbolsWidth = MaxSymbolRelWidth();
        co_return;
    }
    // One routine of the rounds over the symbols: the special boxes, the boxes with the name
    // alone as designation (its other parts go into the text column), then the designations
    // back. Each box read follows the options it depends on.
    TCallRounds& Rounds = FCable.Rounds();
    const TConfigCable& C = Config();
    const auto Options = [&](const std::vector<TSymbolC*>& ASymbols, bool ASpecial,
                             bool ATextsApart, std::vector<TPlanCallSpec> ABefore) {
        std::vector<TRefDesOptionsItem> Items;
        for (TSymbolC* S : ASymbols)
            Items.push_back({S->Handle, S->KvnSymbol()->IsTerminalSymbol(), ASpecial, true});
        return ApplySymbolRefDesOptionsSteps(Rounds, std::move(Items), C.SymbolTextsVisible,
                                             ATextsApart, std::move(ABefore), &Host.NameTexts());
    };
    // The boxes are dropped in a step of their own and not while the sequence is put together;
    // that way it happens after the options are set and right before the read.
    const auto Boxes = [&Host, &Rounds](const std::vector<TSymbolC*>& ASymbols) {
        std::vector<TKvnSymbol*> Plan;
        for (TSymbolC* S : ASymbols)
            Plan.push_back(S->KvnSymbol());
        // Read anew once the options before them are set.
        return InSequence({[Plan] {
                               for (TKvnSymbol* K : Plan)
                                   K->InvalidateSymbolBox();
                               return false;
                           },
                           Host.PrefetchSymbolBoxesSteps(Rounds, Plan, 0)});
    };
    // The lists overlap: a plain terminal under once-only names is in both, a special one in
    // Special alone, and a symbol without special size data in Normal alone.
    std::vector<TSymbolC*> Special, Normal;
    for (TSymbolC* S : Measured) {
        if (S->SizeDataSpecial())
            Special.push_back(S);
        if (!S->SpecialSymbol)
            Normal.push_back(S);
    }
    // The short form keeps CName and blanks the other parts. Both forms are taken from the
    // designation held in memory, so the full one can be put back later.
    const auto Designations = [&](bool AFull) {
        std::vector<TPlanCallSpec> Calls;
        for (TSymbolC* S : Measured) {
            const TRefDes& R = S->KvnSymbol()->ReferenceDesignation;
            Calls.push_back(
                {"SetReferenceID",
                 AFull ? QVariantList{-1, S->Handle, R.Func, R.Loc, R.CName, R.SubName}
                       : QVariantList{-1, S->Handle, String(), String(), R.CName, String()}});
        }
        return Calls;
    };
    // The short designations go in the options' rounds.
    std::vector<TRoundRoutine> Steps;
    Steps.push_back(Options(Special, true, C.AllowTextManipulation, {}));
    Steps.push_back(Boxes(Special));
    // The special box must be copied out here, because the next read of boxes replaces it in the
    // same plan symbol.
    Steps.push_back([Special] {
        for (TSymbolC* S : Special)
            S->CreateSizeDataSpecial().SetSymbolBox(S->KvnSymbol()->GetSymbolBox());
        return false;
    });
    Steps.push_back(Options(Normal, false, true, Designations(false)));
    Steps.push_back(Boxes(Measured));
    // Puts the full designations back after the last box is read; without it the plan would keep
    // the shortened names. The list is built in advance and held by the step.
    Steps.push_back([this, Measured, Full = Designations(true)] {
        for (TSymbolC* S : Measured)
            S->SizeDataNormal().SetSymbolBox(S->KvnSymbol()->GetSymbolBox());
        FCable.Send(Full);
        return false;
    });
    TRoundRoutine Run = InSequence(std::move(Steps));
    co_await AwaitRoutine(std::move(Run));
    SymbolsWidth = MaxSymbolRelWidth();
}

// Applies the text settings to the symbols this side made. Borrowed ones are skipped, as their
// main side handles them.
TRoundTask TCableSide::ApplySymbolTextOptions()
{
    const TConfigCable& C = Config();
    const TSymbolTextsVisible& V = C.SymbolTextsVisible;
    TKvn& Kvn = FCable.RunKvn();
    std::vector<TSymbolC*> Own;
    for (int I = 0; I < Symbols.Count(); ++I) {
        TSymbolC& S = Symbol(I);
        if (S.Handle != 0 && !S.FPicked && S.KvnSymbol())
            Own.push_back(&S);
    }
    if (Terminated() || Own.empty())
        co_return;
    std::vector<TManipulateTextsItem> Manipulate;
    std::vector<TRefDesOptionsItem> Options;
    std::vector<TKvnSymbol*> Plan;
    std::vector<int32_t> Shown;
    for (TSymbolC* S : Own) {
        TKvnSymbol* K = S->KvnSymbol();
        Manipulate.push_back({K, S->SpecialSymbol});
        Options.push_back({S->Handle, K->IsTerminalSymbol(), S->SpecialSymbol, true});
        Plan.push_back(K);
        // With once-only names just the special terminals show their strip's texts; otherwise all
        // terminals do.
        if (K->IsTerminalSymbol() && (S->SpecialSymbol || !V.ShowTermNameOnceOnly))
            Shown.push_back(S->Handle);
    }
    // Over the bus the run's name texts serve the options of every page at once.
    TCallRounds& Rounds = FCable.Rounds();
    TBusNameTexts* Names = &FCable.RunHost().NameTexts();
    if (C.AllowTextManipulation) {
        TRoundRoutine Texts = ManipulateSymbolTextsSteps(
            Rounds, std::move(Manipulate), C.TopToBottom, V, Kvn.InProcess() ? nullptr : Names);
        co_await AwaitRoutine(std::move(Texts));
    }
    TRoundRoutine Visible =
        ApplySymbolRefDesOptionsSteps(Rounds, std::move(Options), V, true, {}, Names);
    co_await AwaitRoutine(std::move(Visible));
    // The document is handed over only in process; over the bus a null pointer goes in its place.
    SetSymbolNoReferences(Kvn.InProcess() ? Kvn.GetActiveOleProject().Get() : nullptr, Plan,
                          C.NoReferences);
    // A terminal that shows its strip's texts gets those the switches show, kind after kind in
    // one run.
    std::vector<TPlanCallSpec> Show;
    // Each switch that is on gives one call for every shown terminal. With TermName and TermType
    // on and three terminals, three name calls are followed by three type calls.
    for (const auto& [Shows, Member] : {std::pair{V.TermName, "SetSymbolNameData"},
                                        std::pair{V.TermFunction, "SetSymbolFunctionData"},
                                        std::pair{V.TermType, "SetSymbolTypeTextData"},
                                        std::pair{V.TermArticle, "SetSymbolArticleData"}})
        for (const int32_t H : Shows ? Shown : std::vector<int32_t>())
            Show.push_back({Member, {-1, H, -1, -1, -1, -1, -1, -1, 1, -1}});
    FCable.Send(Show);
    // The texts just changed can alter every box, so the measured sizes are dropped for
    // CalcSymbolBoxes to read anew.
    for (TSymbolC* S : Own) {
        S->InvalidateSizeData();
        S->KvnSymbol()->InvalidateSymbolBox();
    }
}

// Estimates the text column from text lengths, without asking the program. Returns the wanted
// width and sets AMin to the least one; both are 0 when no column is needed.
int32_t TCableSide::CalcTextColumnWidth(int32_t& AMin, int32_t APageBoxWidth,
                                        const TRefDes& APageRefDes) const
{
    AMin = 0;
    const TConfigCable& C = Config();
    if (!C.AllowTextManipulation)
        return 0;
    const TSymbolTextsVisible& V = C.SymbolTextsVisible;
    // One and a half times the text size for each character: ten characters at 1400 make 21000.
    const auto Estimate = [](const String& AText, int32_t ASize) {
        return int32_t(std::lround(1.5 * ASize * AText.size()));
    };
    // Texts wider than a fifth of the page box count half. On a box of 200000, 50000 becomes
    // 25000, while 40000 stays.
    const auto Halved = [APageBoxWidth](int32_t AWidth) {
        return AWidth > APageBoxWidth / 5 ? AWidth / 2 : AWidth;
    };
    int32_t Largest = 0;
    bool NonTerminal = false;
    for (int I = 0; I < Symbols.Count(); ++I) {
        const TSymbolC& S = Symbol(I);
        const TKvnSymbol* K = S.KvnSymbol();
        if (S.Handle == 0 || !K)
            continue;
        const int32_t Name = Estimate(RemovePageRefDesParts(S.PlanName(), APageRefDes), 1400);
        // The widest name bounds the column from below.
        AMin = std::max(AMin, Name + 5000);
        const int32_t Function = Halved(Estimate(K->FunctionText, 1200));
        const int32_t Article = Halved(Estimate(K->Article, 1200));
        const int32_t Type = Halved(Estimate(K->TypeText, 1200));
        // A terminal's name does not widen the column here, though it has already raised AMin
        // above.
        if (K->IsTerminalSymbol()) {
            Largest = std::max({Largest, V.TermFunction ? Function : 0, V.TermArticle ? Article : 0,
                                V.TermType ? Type : 0});
        } else {
            NonTerminal = true;
            Largest = std::max({Largest, V.SymName ? Name : 0, V.SymFunction ? Function : 0,
                                V.SymArticle ? Article : 0, V.SymType ? Type : 0});
        }
    }
    // With terminals alone and none of their strip texts shown, no column is kept, and the minimum
    // gathered from the names is dropped too.
    if (!NonTerminal && !V.TermFunction && !V.TermType && !V.TermArticle) {
        AMin = 0;
        return 0;
    }
    // A largest text of 60000 gives a minimum of at least 40000 and a wanted width of 70000.
    AMin = std::max(AMin, Largest / 2 + 10000);
    return Largest <= 0 ? 0 : Largest + 10000;
}

// Returns steps that run after this method has ended, so what they need is moved or copied into
// them. Borrowed symbols are included here, because their texts must be placed on this page.
TRoundRoutine TCableSide::PlaceSymbolTextsSteps(TCallRounds& ARounds, const TRect& APageBox,
                                                int32_t ATextColumn)
{
    const TConfigCable& C = Config();
    TKvn& Kvn = FCable.RunKvn();
    std::vector<TKvnSymbol*> Plan;
    std::vector<TRefDesOptionsItem> Options;
    const TKvnSymbol* Previous = nullptr;
    bool First = true;
    for (int I = 0; I < Symbols.Count(); ++I) {
        const TSymbolC& S = Symbol(I);
        TKvnSymbol* K = S.KvnSymbol();
        if (S.Handle == 0 || !K)
            continue;
        // Compares with the previous symbol that has a handle, ignoring case, so that a run of
        // equal function texts is marked as differing at its first symbol only.
        const bool Differs =
            First || !Previous ||
            K->FunctionText.compare(Previous->FunctionText, Qt::CaseInsensitive) != 0;
        Plan.push_back(K);
        Options.push_back({S.Handle, K->IsTerminalSymbol(), S.SpecialSymbol, Differs});
        Previous = K;
        First = false;
    }
    // In process the generated project's drawing, held while the steps run.
    kvn::KvnPtr<kvn::IKvnDrawing> Held;
    if (Kvn.InProcess())
        if (const kvn::KvnPtr<kvn::IKvnDocument> Doc = Kvn.GetActiveOleProject())
            Held = kvn::safe::IKvnDocument(Doc).Get_Drawing();
    // A page box from 0 to 200000 with a column of 30000 gives one column starting at 0 and one at
    // 170000, each 30000 wide.
    const TTextColumns Columns{APageBox.Left, ATextColumn, APageBox.Right - ATextColumn,
                               ATextColumn};
    TBusNameTexts* Names = &FCable.RunHost().NameTexts();
    // The lambda holds the drawing because the inner steps get only its raw pointer.
    std::vector<TRoundRoutine> Steps{
        [Held, Column = PlaceSymbolTextsInColumnSteps(
                   ARounds, Held.Get(), std::move(Plan), C.TopToBottom, FIsLeftSide, Columns,
                   C.SymbolTextsVisible, Names)] { return Column(); }};
    if (!C.SymbolTextsVisible.VisibilityAsInProject)
        Steps.push_back(ApplySymbolRefDesOptionsSteps(ARounds, std::move(Options),
                                                      C.SymbolTextsVisible, false, {}, Names));
    return InSequence(std::move(Steps));
}

// Removes every occurrence of the page's own parts, wherever it stands in the name and with case
// respected. With "=A1" and "+L1" on the page, "=A1+L1-K1" becomes "-K1".
String RemovePageRefDesParts(const String& AName, const TRefDes& APageRefDes)
{
    String Name = AName;
    for (const String& Part : {APageRefDes.Func, APageRefDes.Loc, APageRefDes.Prod})
        if (!Part.isEmpty())
            Name.remove(Part);
    return Name;
}

// Reads pin positions for the symbols whose line directions are still unknown and derives the
// directions from them and the raw box. Symbols with a figure are left out, as are those already
// done.
TRoundTask TCableSide::CalcLineDirs(const std::vector<TSymbolC*>& ASymbols)
{
    std::vector<TKvnSymbol*> Wanted;
    for (TSymbolC* S : ASymbols) {
        TKvnSymbol* K = S->KvnSymbol();
        if (K && !K->Figure() && !K->LineDirsWasCalced())
            Wanted.push_back(K);
    }
    if (Wanted.empty())
        co_return;
    TPlanHost& Host = FCable.RunHost();
    std::vector<TKvnSymbol*> Boxes;
    // The raw boxes are needed by the calculation at the end, so missing ones are read first.
    for (TKvnSymbol* K : Wanted)
        if (!K->HasRawSymbolBox())
            Boxes.push_back(K);
    if (!Boxes.empty()) {
        TRoundRoutine Read = Host.PrefetchSymbolBoxesSteps(FCable.Rounds(), Boxes, 2);
        co_await AwaitRoutine(std::move(Read));
    }
    std::vector<TPlanCallSpec> Calls;
    for (TKvnSymbol* K : Wanted)
        for (int P = 0; P < K->ConnectionsPoints().Count(); ++P)
            Calls.push_back({"GetSymbolConnectionPosRel", {-1, K->Handle(), P}});
    std::vector<QVariantList> Out;
    co_await FCable.AskTask(Calls, Out);
    size_t Next = 0;
    // Goes through symbols and pins in the same order as the calls were built, so that Next stays
    // on the answer for the pin at hand.
    for (TKvnSymbol* K : Wanted) {
        TKvnSymbolConnPointList& Pins = K->ConnectionsPoints();
        for (int P = 0; P < Pins.Count(); ++P, ++Next)
            Pins[P].SetPos({Out[Next].value(0).toInt(), Out[Next].value(1).toInt(),
                            Out[Next].value(2).toInt()});
        CalcLineDirsOfPins(Pins, K->GetRawSymbolBox(), K->IsTerminalSymbol(),
                           K->LineDirRestrictions);
    }
}

// Gives no direction for an open end, an output without pin or a pin number past the list;
// CalcOutputLineDirections gets that empty value.
std::optional<TDirection> TCableSide::PinDirection(const TCableOutput& AOutput) const
{
    const TSymbolC* S = AOutput.SymbolIndex >= 0 && AOutput.SymbolIndex < Symbols.Count()
                            ? &Symbol(AOutput.SymbolIndex)
                            : nullptr;
    if (!S || S->Handle == 0 || AOutput.PinNo == -1 || !S->KvnSymbol())
        return std::nullopt;
    TKvnSymbol& K = *S->KvnSymbol();
    TKvnSymbolConnPointList& Pins = K.ConnectionsPoints();
    if (Pins.Count() == 0 || AOutput.PinNo >= Pins.Count())
        return std::nullopt;
    // Normally done already by the run in PrepareSide; a symbol left out there is worked out here
    // on its own.
    if (!K.LineDirsWasCalced())
        K.CalcLineDirs();
    return K.ConnectionsPoints()[AOutput.PinNo].LineDir;
}

// Takes the built side to the state the layout needs. The steps depend on each other: texts and
// fit change the boxes, the boxes come before the spaces, and the line directions before the
// numbering of lines. A stop between steps leaves the side partly prepared.
TRoundTask TCableSide::PrepareSide(bool AMainDiagram)
{
    const TConfigCable& C = Config();
    const auto Placement = [&] {
        if (AMainDiagram)
            FCable.RunProgress(GetToolString(TextPlacement));
    };
    if (Terminated())
        co_return;
    Placement();
    co_await ApplySymbolTextOptions();
    // Only the main diagram is fitted here, to the symbol area of a page, and without its
    // terminals.
    if (AMainDiagram && !Terminated()) {
        int32_t W = 0, H = 0;
        FCable.GetPageSymbolArea(FIsLeftSide, W, H);
        std::vector<TSymbolC*> Fitted;
        for (int I = 0; I < Symbols.Count(); ++I) {
            TSymbolC& S = Symbol(I);
            if (S.Handle != 0 && S.KvnSymbol() && !S.KvnSymbol()->IsTerminalSymbol())
                Fitted.push_back(&S);
        }
        co_await RotateAndScaleInRun(Fitted, W, H, false);
    }
    if (Terminated())
        co_return;
    Placement();
    co_await CalcSymbolBoxes();
    if (Terminated())
        co_return;
    Placement();
    SymbolsWidth = MaxSymbolRelWidth();
    if (Terminated())
        co_return;
    Placement();
    {
        // Borrowed symbols and terminals are included, because every output needs the direction of
        // its pin.
        std::vector<TSymbolC*> All;
        for (int I = 0; I < Symbols.Count(); ++I)
            if (Symbol(I).Handle != 0 && Symbol(I).KvnSymbol())
                All.push_back(&Symbol(I));
        co_await CalcLineDirs(All);
    }
    // Works on the outputs made by Build and asks PinDirection for each pin, which is why the
    // directions are calculated just before.
    CalcOutputLineDirections(
        Outputs(), [this](const TCableOutput& O) { return PinDirection(O); }, C.TopToBottom,
        FIsLeftSide);
    FlipAroundLines(Outputs());
    if (Terminated())
        co_return;
    std::vector<TOutput*> All;
    for (int K = 0; K < Outputs().Count(); ++K)
        All.push_back(Outputs().GetOutput(K));
    // Runs over the outputs after FlipAroundLines, since the numbering must see the final
    // directions.
    NumberUpDownLines(All, Symbols, C.TopToBottom, FIsLeftSide);
    if (Terminated())
        co_return;
    // The turn or scale may have dropped the raw boxes, so they are fetched in the rounds again
    // before SideSymbols needs them.
    co_await PrefetchRawBoxes();
    const TRect& Box = FCable.RunRelPagebox();
    const std::vector<TSymbolSpace> Spaces =
        CalcSymbolSpaces(Outputs(), SideSymbols(), C, FDraw, Box.Top - Box.Bottom);
    // Spaces match the symbols by index. The second bound covers a result shorter than the symbol
    // list; symbols beyond it keep their spaces.
    for (int I = 0; I < Symbols.Count() && I < int(Spaces.size()); ++I) {
        Symbol(I).SymSpaceNormal = Spaces[size_t(I)].Normal;
        Symbol(I).SymSpaceSpecial = Spaces[size_t(I)].Special;
    }
}

} // namespace plan
