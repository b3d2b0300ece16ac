/*
 * Builds the columns of a terminal plan, joins them with lines and hands the result to the page
 * arrangement. CalculateRows drives it: the two symbol columns come first, then the terminal
 * column, then the lines, which refer to boxes and pins by their position in the finished columns.
 * Box sizes and pin depths are measured in the row's coordinate system, so the same code serves
 * upright and turned rows. HasLine decides which connections count, both for the terminals' pin
 * lists and for the lines, and the two must go on agreeing. The hooks and the host in the context
 * are optional.
 */
#include "tools/plans/terminal/RowColumns.h"

#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolLanguage.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace termplan {

using ::TKvnOutputStatus;
using plan::TKvnSymbol;
using plan::TKvnSymbolList;

namespace {

constexpr int TextFetchingData = 15106;
constexpr int TextTerminals = 15069;

void Report(const TRowColumnsContext& AContext, const String& AText)
{
    // Both the host and its Progress callback may be absent; the text is then dropped.
    if (AContext.Host && AContext.Host->Progress)
        AContext.Host->Progress(AText);
}

void CheckStop(const TRowColumnsContext& AContext)
{
    if (AContext.Host)
        CheckTerminated(*AContext.Host);
}

void CalcLineDirs(const TRowColumnsContext& AContext, TKvnSymbol& ASymbol)
{
    // An override in the context replaces the symbol's own calculation; it does not run in
    // addition to it.
    if (AContext.CalcLineDirs)
        AContext.CalcLineDirs(ASymbol);
    else
        ASymbol.CalcLineDirs();
}

std::unique_ptr<TCSymBoxSizeData> NormalSize(TKvnSymbol& ASymbol, const plan::TCoordSystem& ACS)
{
    return std::make_unique<TCSymBoxSizeData>(
        BoxSizeInRow(ASymbol.TrueSymbolBox(), ASymbol.GetRawSymbolBox(), ACS));
}

const plan::TKvnConnectionList& SideConnections(const plan::TKvnTerminalListItem& AItem,
                                                bool AExternal)
{
    return AExternal ? AItem.ExternalConnections : AItem.InternalConnections;
}

// Whether a connection of that side has a line: status checked first for every connection.
bool HasLine(const plan::TKvnConnection& AConn, bool AExternal)
{
    if (AConn.OutputStatus != TKvnOutputStatus::osInput &&
        AConn.OutputStatus != TKvnOutputStatus::osOutput)
        throw Exception(
            QStringLiteral("Terminal symbols connectionpoint has not input/output-status"));
    // A screen counts even with no symbol at its far end; its line then carries a negative symbol
    // index.
    if (AConn.ConnectedSymbolIndex < 0 && !AConn.IsScreen)
        return false;
    // The external side wants outputs and the internal side inputs, so an osInput connection found
    // among the external ones is passed over without an error.
    return AConn.OutputStatus ==
           (AExternal ? TKvnOutputStatus::osOutput : TKvnOutputStatus::osInput);
}

// The strip a terminal belongs to: its designation without its own sub-name (the terminal's
// number), as the program's terminal rows group them.
String StripName(const TKvnSymbol& ATerminal)
{
    // The terminal's own name first: the program's answer for it gives the strip's too.
    ATerminal.Name();
    // Works on a copy: CreateTerminalColumn still reads the terminal's own SubName after this
    // call.
    TRefDes Strip = ATerminal.ReferenceDesignation;
    Strip.SubName.clear();
    return Strip.GetDisplayText();
}

} // namespace

TCSymBoxSizeData BoxSizeInRow(const TRect& ABox, const TRect& ARawBox,
                              const plan::TCoordSystem& ACS)
{
    // Taken in 64 bits because two 32-bit edges can lie further apart than 32 bits hold: from
    // -2000000000 to 2000000000 is 4000000000, which raises below. The absolute value also accepts
    // a box whose edges are swapped.
    const int64_t W = std::abs(int64_t(ABox.Right) - ABox.Left);
    const int64_t H = std::abs(int64_t(ABox.Top) - ABox.Bottom);
    if (W > INT32_MAX || H > INT32_MAX)
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    // The origin is zero because a size turns with the row but must not move with it. With XDir
    // (0,1) and YDir (-1,0) a box 30 wide and 10 high becomes 10 wide and 30 high; signs brought
    // in by the turn are dropped below.
    const TPoint Size = plan::TransformPoint(int32_t(W), int32_t(H), {{0, 0}, ACS.XDir, ACS.YDir});
    TCSymBoxSizeData Result;
    Result.Width = std::abs(Size.X);
    Result.Height = std::abs(Size.Y);
    // Centres are computed in double so that an odd sum keeps its half: a box from 0 to 40 against
    // a raw box from 0 to 25 gives 20 - 12.5 = 7.5.
    const double DX =
        (double(ABox.Left) + ABox.Right) / 2 - (double(ARawBox.Left) + ARawBox.Right) / 2;
    const double DY =
        (double(ABox.Top) + ABox.Bottom) / 2 - (double(ARawBox.Top) + ARawBox.Bottom) / 2;
    // Projects the shift onto the row's x direction: with XDir (1,0) only DX counts, with XDir
    // (0,1) only DY.
    Result.CenterOfRawBoxOffset = ACS.XDir.X * DX + ACS.XDir.Y * DY;
    return Result;
}

// Compares the direction vectors exactly and knows three systems: the unturned one and two with
// XDir (0,1). Every other system raises, and so does PinTopSpace, which comes through here.
TRect RectInRowDirections(const TRect& ARect, const plan::TCoordSystem& ACS)
{
    const plan::TDirVector X = ACS.XDir, Y = ACS.YDir;
    if (X == plan::TDirVector{1, 0} && Y == plan::TDirVector{0, 1})
        return ARect;
    if (X == plan::TDirVector{0, 1} && Y == plan::TDirVector{-1, 0})
        return {ARect.Top, ARect.Left, ARect.Bottom, ARect.Right};
    if (X == plan::TDirVector{0, 1} && Y == plan::TDirVector{1, 0})
        return {ARect.Bottom, ARect.Left, ARect.Top, ARect.Right};
    throw Exception(QStringLiteral("Not implementet yet"));
}

int32_t PinTopSpace(const TRect& ABox, const plan::TKvnSymbolConnPointList& APins, int AIndex,
                    const plan::TCoordSystem& ACS)
{
    const TPoint3D& P = APins[AIndex].Pos();
    const int32_t Y = plan::TransformPoint(P.X, P.Y, ACS).Y;
    // The absolute distance makes the depth independent of whether y grows upwards or downwards in
    // the row: a top edge at 100 and a pin at 88 or at 112 both give 12.
    const int64_t D = std::abs(int64_t(RectInRowDirections(ABox, ACS).Top) - Y);
    if (D > INT32_MAX)
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return int32_t(D);
}

int32_t PinRelativeXPos(const plan::TKvnSymbolConnPointList& APins, int AIndex,
                        const plan::TCoordSystem& ACS)
{
    const TPoint3D& P = APins[AIndex].Pos();
    return plan::TransformPoint(P.X, P.Y, ACS).X;
}

TCRelativeLineDirection PinRelativeLineDirection(plan::TDirection ADir, bool AColumnRight,
                                                 const plan::TCoordSystem& ACS)
{
    // A pin without one of the four directions matches none of the rules.
    const bool Known = ADir == plan::dirLeft || ADir == plan::dirRight || ADir == plan::dirUp ||
                       ADir == plan::dirDown;
    const TPoint V = Known ? plan::DirectionToVector(ADir) : TPoint{0, 0};
    const TPoint R = plan::TransformPoint(V.X, V.Y, {{0, 0}, ACS.XDir, ACS.YDir});
    // The y part is tested before the x part. A column to the right has the terminals on its left,
    // so a pin turned to (-1,0) points at them and gets rdFront; in a left column the same pin
    // gets rdAround.
    TCRelativeLineDirection D = rdUninitialized;
    if (R.Y == -1)
        D = AColumnRight ? rdLeftOfSymbol : rdRightOfSymbol;
    else if (R.Y == 1)
        D = AColumnRight ? rdRightOfSymbol : rdLeftOfSymbol;
    else if (R.X == -1)
        D = AColumnRight ? rdFront : rdAround;
    else if (R.X == 1)
        D = AColumnRight ? rdAround : rdFront;
    // Two corrections for turned rows, applied one after the other. XDir (0,1) with YDir (-1,0)
    // swaps front with around and also left with right; XDir (0,1) with YDir (1,0) swaps only left
    // with right.
    if (ACS.XDir.X < 0 || ACS.YDir.X < 0) {
        if (D == rdFront)
            D = rdAround;
        else if (D == rdAround)
            D = rdFront;
    }
    // This step also changes rdUninitialized: a pin without a known direction keeps it in the
    // unturned row but becomes rdLeftOfSymbol when XDir.Y is positive.
    if (ACS.XDir.Y > 0) {
        if (D == rdLeftOfSymbol)
            D = rdRightOfSymbol;
        else if (D == rdRightOfSymbol || D == rdUninitialized)
            D = rdLeftOfSymbol;
    }
    return D;
}

// Goes by connections, not by pins, so a pin with two lines is added twice. The list may be empty
// but is never null.
std::unique_ptr<TCConnList> CreateTerminalConnList(plan::TKvnTerminalListItem& AItem,
                                                   bool AExternal, int32_t ASpecialOffset,
                                                   int AOrder, const plan::TCoordSystem& ACS)
{
    auto List = std::make_unique<TCConnList>();
    TKvnSymbol& Term = *AItem.Terminal;
    const plan::TKvnSymbolConnPointList& Pins = Term.ConnectionsPoints();
    const TRect Box = Term.TrueSymbolBox();
    for (const auto& C : SideConnections(AItem, AExternal)) {
        if (!HasLine(*C, AExternal))
            continue;
        const int Pin = C->TermPinIndex;
        // Only an index past the end is an error. A negative one means no pin: the entry is still
        // added, with depth and x position 0 and an ID of just {OUT} or {IN}.
        if (Pin >= Pins.Count())
            throw Exception(QStringLiteral("Connection Point (Index %1) not found in symbol %2:%3")
                                .arg(Pin)
                                .arg(Term.Name(), Pins.Count() > 0 ? Pins[0].Name : String()));
        const bool Has = Pin >= 0;
        const int32_t Top = Has ? PinTopSpace(Box, Pins, Pin, ACS) : 0;
        const String Id = (Has ? Pins[Pin].Name : String()) +
                          (C->OutputStatus == TKvnOutputStatus::osOutput ? QStringLiteral("{OUT}")
                                                                         : QStringLiteral("{IN}"));
        // Stores the depth for the normal form and for the special form: 12 with an offset of 4
        // gives 12 and 16. Terminal pins get rdFront whatever their own line direction is.
        List->Add(std::make_unique<TCConn>(Id, Pin, Top, Top + ASpecialOffset,
                                           Has ? PinRelativeXPos(Pins, Pin, ACS) : 0, AOrder,
                                           rdFront));
    }
    return List;
}

std::unique_ptr<TCSymBoxList> CreateTerminalColumn(plan::TKvnTerminalPlanData& AData,
                                                   bool AExternalOnLeft,
                                                   const TRowColumnsContext& AContext)
{
    plan::TKvnTerminalList& Terms = *AData.TerminalList;
    // Done for the whole list before any box is measured. The callback goes through the context,
    // so an override applies to terminals as it does to symbols.
    CopyFirstTerminalLineDirs(Terms, [&AContext](TKvnSymbol& S) { CalcLineDirs(AContext, S); });
    auto Column = std::make_unique<TCSymBoxList>(
        QStringLiteral("Klemrække"), String(),
        sbDisallowRepeationOfSymbolOnDifferendPages | sbIsTerminalRow, true);
    if (AContext.PrefetchColumn) {
        std::vector<TKvnSymbol*> Symbols;
        for (const auto& Item : Terms.Items)
            Symbols.push_back(Item->Terminal.get());
        // The whole column is announced in one call, so that the sizes asked for one by one in the
        // loop below can already be at hand.
        AContext.PrefetchColumn(Symbols);
    }
    const String Terminals = GetToolString(TextTerminals);
    int Strip = 0;
    String PreviousStrip;
    for (int I = 0; I < Terms.Count(); ++I) {
        plan::TKvnTerminalListItem& Item = Terms[I];
        TKvnSymbol& Term = *Item.Terminal;
        // Progress is shown for terminals 0, 20, 40 and so on, not for each one.
        if (I % 20 == 0)
            Report(AContext, Terminals + u' ' + Item.FullName());
        String ThisStrip = StripName(Term);
        // Strip numbers count changes between neighbours, not distinct names: X1, X1, X2, X1 gives
        // 0, 0, 1, 2. The first terminal is exempt because it has no predecessor to compare with.
        if (I > 0 && ThisStrip != PreviousStrip)
            ++Strip;
        TCSymBoxSubGroups Groups;
        Groups.IDLaske = Item.LaskeID;
        auto Special = AContext.SpecialSize ? AContext.SpecialSize(Term) : nullptr;
        // Must be read before Special is moved into the column below. Without a special form the
        // offset is 0 and both depths of a pin are equal.
        const int32_t Offset = Special ? Special->ActualTopSpaceOffset : 0;
        // The terminal's index serves as the order of its pins; symbol columns order theirs by
        // terminal index too, so the values are comparable across a gap.
        auto External = CreateTerminalConnList(Item, true, Offset, I, AContext.CS);
        auto Internal = CreateTerminalConnList(Item, false, Offset, I, AContext.CS);
        const int Box = Column->Add(
            Item.FullName(), ThisStrip, bstTerminal, Strip, Groups, Item.IsConnectedToCableScreen(),
            NormalSize(Term, AContext.CS), std::move(Special),
            AExternalOnLeft ? std::move(External) : std::move(Internal),
            AExternalOnLeft ? std::move(Internal) : std::move(External), AContext.RowConfig);
        (*Column)[Box]->NameShowsNumber = !Term.ReferenceDesignation.SubName.isEmpty();
        PreviousStrip = std::move(ThisStrip);
    }
    return Column;
}

// Adds one box per symbol in list order, even for a symbol with no wired pin, because
// CreateTerminalConnLineList finds a box by the symbol's index. Skipping one would attach the
// lines of later symbols to the wrong boxes.
std::unique_ptr<TCSymBoxList> CreateSymbolColumn(plan::TKvnTerminalPlanData& AData, bool AExternal,
                                                 bool AColumnRight, const String& AHeadline,
                                                 const TRowColumnsContext& AContext)
{
    TKvnSymbolList& Symbols = AData.Symbols(AExternal);
    const plan::TKvnTerminalList& Terms = *AData.TerminalList;
    auto Column = std::make_unique<TCSymBoxList>(
        AExternal ? QStringLiteral("EXTERNAL") : QStringLiteral("INTERNAL"), AHeadline, 0, true);
    if (AContext.PrefetchColumn)
        AContext.PrefetchColumn(Symbols.Symbols());
    const std::vector<int> Cables = CableIndexPerSymbol(Terms, Symbols.Count(), AExternal);
    // The first terminal wired to each pin of the side's symbols, found in one pass.
    std::unordered_map<std::int64_t, int> FirstTerminal;
    // Packs the symbol into the upper and the pin into the lower 32 bits: symbol 2, pin 3 gives
    // 0x200000003. The unsigned cast stops a pin of -1 from spilling its sign into the symbol's
    // half.
    const auto PinKey = [](int ASymbol, int APin) {
        return (std::int64_t(ASymbol) << 32) | std::uint32_t(APin);
    };
    // emplace keeps an existing entry, so a pin wired to terminals 4 and 7 stays with 4. HasLine
    // is not asked here, so the map covers at least every pin that a line will look for.
    for (int I = 0; I < Terms.Count(); ++I)
        for (const auto& C :
             AExternal ? Terms[I].ExternalConnections : Terms[I].InternalConnections)
            FirstTerminal.emplace(PinKey(C->ConnectedSymbolIndex, C->SymbolPinIndex), I);
    int CableGroup = 0;
    for (int K = 0; K < Symbols.Count(); ++K) {
        TKvnSymbol& S = *Symbols[K];
        CalcLineDirs(AContext, S);
        // Cable groups are numbered like strips, by change between neighbours: cable indexes 5, 5,
        // -1, 5 give groups 0, 0, 1, 2.
        if (K > 0 && Cables[std::size_t(K)] != Cables[std::size_t(K - 1)])
            ++CableGroup;
        // A symbol with handle 0 is not asked for a special form and keeps offset 0.
        auto Special = AContext.SpecialSize && S.Handle() != 0 ? AContext.SpecialSize(S) : nullptr;
        const int32_t Offset = Special ? Special->ActualTopSpaceOffset : 0;
        const plan::TKvnSymbolConnPointList& Pins = S.ConnectionsPoints();
        const TRect Box = S.TrueSymbolBox();
        auto Conns = std::make_unique<TCConnList>();
        String Id = S.Name() + QStringLiteral(" : ");
        for (int P = 0; P < Pins.Count(); ++P) {
            const auto Found = FirstTerminal.find(PinKey(K, P));
            // Unwired pins are left out, so a pin's place in Conns can differ from P. P is stored
            // in the entry so that the pin can be found again later.
            if (Found == FirstTerminal.end())
                continue;
            const int From = Found->second;
            const int32_t Top = PinTopSpace(Box, Pins, P, AContext.CS);
            Conns->Add(std::make_unique<TCConn>(
                Pins[P].Name, P, Top, Top + Offset, PinRelativeXPos(Pins, P, AContext.CS), From,
                PinRelativeLineDirection(Pins[P].LineDir, AColumnRight, AContext.CS)));
            Id += Pins[P].Name;
            if (P != Pins.Count() - 1)
                Id += u',';
        }
        TCSymBoxSubGroups Groups;
        Groups.IDCable = CableGroup;
        // The order matters for a symbol that answers both questions: the terminal test wins.
        const TCSymbolType Type = S.IsTerminalSymbol()    ? bstTerminal
                                  : S.IsPowerrailSymbol() ? bstPowerrail
                                                          : bstOther;
        // The pins go into the left list for a column to the right of the terminals and into the
        // right list otherwise; the opposite side gets null.
        Column->Add(Id, S.Name(), Type, 0, Groups, false, NormalSize(S, AContext.CS),
                    std::move(Special), AColumnRight ? std::move(Conns) : nullptr,
                    AColumnRight ? nullptr : std::move(Conns), AContext.RowConfig);
    }
    return Column;
}

// ATermLeft must equal the AColumnRight with which ASymbols was built, and AExternal must match
// too. Otherwise the pins are looked for on the side that has none and the search raises.
std::unique_ptr<TCConnLineList> CreateTerminalConnLineList(const plan::TKvnTerminalPlanData& AData,
                                                           const TCSymBoxList& ASymbols,
                                                           bool AExternal, bool ATermLeft)
{
    auto Lines = std::make_unique<TCConnLineList>(
        AExternal ? QStringLiteral("TERM/EXT") : QStringLiteral("TERM/INT"), true);
    const plan::TKvnTerminalList& Terms = *AData.TerminalList;
    for (int T = 0; T < Terms.Count(); ++T) {
        const plan::TKvnTerminalListItem& Item = Terms[T];
        for (const auto& C : SideConnections(Item, AExternal)) {
            if (!HasLine(*C, AExternal))
                continue;
            const int Sym = C->ConnectedSymbolIndex;
            // Stays -1 when the connection has no symbol or names no pin on it; the line is added
            // all the same.
            int Conn = -1;
            String SymId;
            if (Sym >= 0) {
                const TCSymBox& Box = *ASymbols[Sym];
                SymId = Box.ID;
                // The symbol's pins face the terminals: its left list when the terminals are.
                const TCConnList* Pins = Box.ConnList(ATermLeft);
                if (C->SymbolPinIndex >= 0) {
                    // Conn becomes the place in the box's list, not the pin's own index: with only
                    // pins 0 and 3 wired, pin 3 is found at 1.
                    for (int I = 0; Pins && I < Pins->Count(); ++I) {
                        if ((*Pins)[I]->OrigPinNo == C->SymbolPinIndex) {
                            Conn = I;
                            break;
                        }
                    }
                    if (Conn < 0)
                        throw Exception(QStringLiteral("Can not find pin (Kvn index %1) in symbol "
                                                       "\"%2\"\rThere might be data errors in the "
                                                       "project")
                                            .arg(C->SymbolPinIndex)
                                            .arg(Box.ID));
                    SymId += QStringLiteral(" : ") + (*Pins)[Conn]->ID;
                }
            }
            auto Info = std::make_unique<TCConnLineInfo>();
            Info->CableIndex = C->CableSymbolIndex;
            Info->CableWireName = C->CableWireName;
            Info->WireNoIndex = C->WireNoSymbolIndex;
            Info->IsScreen = C->IsScreen;
            // Only a pointer is kept, so AData must outlive the lines.
            Info->PartLineTexts = C->PartLineTexts.get();
            // The left end is passed first. The terminal's end uses list position 0, which exists
            // because CreateTerminalConnList adds an entry for each connection that passes
            // HasLine.
            if (ATermLeft)
                Lines->Add(T, 0, C->TermPinIndex, Sym, Conn, C->SymbolPinIndex, Item.FullName(),
                           SymId, std::move(Info));
            else
                Lines->Add(Sym, Conn, C->SymbolPinIndex, T, 0, C->TermPinIndex, SymId,
                           Item.FullName(), std::move(Info));
        }
    }
    return Lines;
}

int CalculateRows(plan::TKvnTerminalPlanData& AData, const plan::TConfigTerm& AConfig,
                  const TRowColumnsContext& AContext, const TRect& APlaceRectUCS,
                  const TRect& APlaceRectWCS, IRowPageDrawer& ADrawer)
{
    const String Fetching = GetToolString(TextFetchingData);
    Report(AContext, Fetching);
    const bool ExtLeft = AConfig.ExternalOnLeft;
    // Both symbol columns are built whatever ExtInt says; it only affects the lines and the
    // arrangement further down.
    auto ExtColumn = CreateSymbolColumn(AData, true, !ExtLeft, AConfig.HeadlineExt, AContext);
    CheckStop(AContext);
    auto IntColumn = CreateSymbolColumn(AData, false, ExtLeft, AConfig.HeadlineInt, AContext);
    CheckStop(AContext);
    auto TermColumn = CreateTerminalColumn(AData, ExtLeft, AContext);
    CheckStop(AContext);

    TKvnSymbolList TermSymbols(false);
    for (const auto& Item : AData.TerminalList->Items)
        TermSymbols.Add(static_cast<TKvnSymbol*>(Item->Terminal.get()));
    // The new lists hold plain pointers to symbols that AData keeps. The source list is
    // dereferenced unconditionally, so all six must exist, even for a side that is not drawn.
    auto Borrow = [](const TKvnSymbolList* AList) {
        auto L = std::make_unique<TKvnSymbolList>(false);
        for (TKvnSymbol* S : AList->Symbols())
            L->Add(S);
        return L;
    };
    auto ExtSymbols = Borrow(AData.ExternalSymbols.get());
    auto IntSymbols = Borrow(AData.InternalSymbols.get());
    auto ExtCables = Borrow(AData.ExternalCables.get());
    auto IntCables = Borrow(AData.InternalCables.get());
    auto ExtWireNos = Borrow(AData.ExternalWireNos.get());
    auto IntWireNos = Borrow(AData.InternalWireNos.get());
    Report(AContext, Fetching);

    std::unique_ptr<TCConnLineList> ExtLines, IntLines;
    // A side excluded by ExtInt keeps a null line list. The last argument repeats the AColumnRight
    // given to CreateSymbolColumn for the same side.
    if (AConfig.ExtInt != plan::eiInternal)
        ExtLines = CreateTerminalConnLineList(AData, *ExtColumn, true, !ExtLeft);
    if (AConfig.ExtInt != plan::eiExternal)
        IntLines = CreateTerminalConnLineList(AData, *IntColumn, false, ExtLeft);

    const TColumnArrangement Arrangement = ColumnArrangement(AConfig.ExtInt, ExtLeft);
    // Args receives plain pointers to the columns, lines and lists above, so these locals must
    // live until ArrangeColumns returns.
    TGeneratePagesArgs Args;
    // A symbol column brings its gap: its lines, cables and wire numbers.
    const auto AddSide = [&Args](TCSymBoxList* AColumn, TKvnSymbolList* ASymbols,
                                 TCConnLineList* ALines, TKvnSymbolList* ACables,
                                 TKvnSymbolList* AWireNos) {
        Args.SymBoxLists.push_back(AColumn);
        Args.Symbols.Symbols.push_back(ASymbols);
        Args.ConnLineLists.push_back(ALines);
        Args.Symbols.CableSymbols.push_back(ACables);
        Args.Symbols.WireNoSymbols.push_back(AWireNos);
    };
    for (const TColumnKind Kind : Arrangement.Columns) {
        if (Kind == ckExternal) {
            AddSide(ExtColumn.get(), ExtSymbols.get(), ExtLines.get(), ExtCables.get(),
                    ExtWireNos.get());
        } else if (Kind == ckInternal) {
            AddSide(IntColumn.get(), IntSymbols.get(), IntLines.get(), IntCables.get(),
                    IntWireNos.get());
        } else {
            // The terminal column adds no gap of its own, which leaves one gap fewer than columns:
            // external, terminals, internal give three columns and two line lists, ExtLines and
            // then IntLines.
            Args.SymBoxLists.push_back(TermColumn.get());
            Args.Symbols.Symbols.push_back(&TermSymbols);
        }
    }
    Args.PlaceRectUCS = APlaceRectUCS;
    Args.PlaceRectWCS = APlaceRectWCS;
    // Stands in when the context has no host, because a null pointer cannot be dereferenced for
    // the call below.
    static const TPageLoopHost NoHost;
    return ArrangeColumns(Args, Arrangement.TermColumn, AConfig, ADrawer,
                          AContext.Host ? *AContext.Host : NoHost);
}

} // namespace termplan
