/*
 * Draws one page of a symbol row: columns of symbols, the lines in the gaps between them, and what
 * belongs to those lines. DrawSymbolRowPage measures the symbols, computes their places, moves
 * them and routes the lines from the same places, so the program need not be asked again for
 * positions. TGapExtras then takes each gap's cables, screens and wire numbers through several
 * phases, because a later phase reads handles answered to an earlier one. Calls are queued in
 * shared rounds, and an answer may be read only after the wait that follows its sending. The
 * rounds object is kept from page to page until Finish, and a page that throws discards it.
 */
#include "tools/plans/terminal/RowPageDrawer.h"

#include "tools/plans/terminal/GapExtras.h"
#include "tools/plans/terminal/LineRoute.h"
#include "tools/plans/terminal/RowArith.h"
#include "tools/plans/terminal/RowMeasure.h"

#include "tools/plans/core/PlanCriteria.h"
#include "tools/plans/core/PlanData.h"
#include "tools/plans/core/PlanDebug.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanSymbolTexts.h"
#include "tools/plans/core/PlanTermList.h"
#include "tools/toolclient/Kvn.h"

#include "platform/rtl/Rounding.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "tools/toolkit/PlanHelpers.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <optional>

namespace termplan {

using plan::TKvnSymbol;

namespace {

constexpr int TextLinesNotDrawn = 15108;
constexpr int TextPage = 15088;
constexpr int TextNoJumperPins = 15107;

// A text's data: width, height, origin, outline, colour, bold, visible, angle; -1 unchanged.
plan::TPlanCallSpec TextData(const char* AMember, int32_t AHandle, int AVisible, int AAngle)
{
    // The two values in front of the listed ones address the symbol. The origin is set to 1 in
    // every call, while size, outline, colour and bold keep their values. A caller that wants to
    // change the visibility alone passes -1 as AAngle.
    return {AMember, {-1, AHandle, -1, -1, 1, -1, -1, -1, AVisible, AAngle}};
}

// A polyline of the page on ALayer: x, y, 0 of each point.
plan::TPlanCallSpec PolyLineCall(int APage, int32_t ALayer, const std::vector<TPoint>& APoints)
{
    // The points go flat into one list, so three points give nine entries. Wrapping the list in a
    // QVariant keeps it a single argument of the call.
    QVariantList L;
    for (const TPoint& P : APoints)
        L << P.X << P.Y << 0;
    return {"PlacePolyLine", {APage, ALayer, QVariant(L)}};
}

// A gap's cables, their screens and its wire-number symbols over the page's rounds: placed
// (Place), set and wired (Wire), connected (Connect), named with the screens placed (Name), the
// screens' pins read (ScreenPins) and their lines drawn (ScreenLines). A step that asks something
// says so: the next needs a wait.
class TGapExtras {
public:
    TGapExtras(plan::TCallRounds& ARounds, int APage, const TDrawColumnParams& AParams,
               const std::vector<TPoint>& ARef, const TSymbolRowConfig& AConfig,
               const TSymbolRowPageLayout& ALayout, plan::TBusNameTexts& ANames,
               const std::function<void(const String&)>& AErrorLog,
               const std::function<void(const String&)>& ATestBox)
        : FRounds(ARounds), FPage(APage), FParams(AParams), FRef(ARef), FConfig(AConfig),
          FOrigin(ALayout.DiagramOrigin()), FV(ALayout.CoordSystem().XDir.X != 0), FNames(ANames),
          FErrorLog(AErrorLog), FTestBox(ATestBox)
    {}

    // Queues the placing calls and remembers what each one stands for; the handles are not known
    // until the caller has waited, so Wire picks them up. FCentre has to be set before anything
    // else, since At computes from it. With both flags false nothing is sent.
    void Place(bool ACables, bool AWireNos, int32_t ABandWidth, int32_t ACentre)
    {
        FCentre = ACentre;
        std::vector<plan::TPlanCallSpec> Calls;
        if (ACables) {
            const TCableSpacing Spacing = CentreCableOffsets(*FParams.CableOffsets, ABandWidth,
                                                             FConfig.CableLineOffset, FErrorLog);
            FWires = PlanCableWires(*FParams.ConnLines, Spacing, FRef, FV);
            for (const TCableWire& W : FWires) {
                // One symbol is placed for a wire flagged NewSymbol; the cable's other wires share
                // it. A cable index beyond the symbol list is skipped here, gets no entry in
                // FCableHandle, and so its wires and screens drop out later through CableHandleOf.
                if (!W.NewSymbol || W.Cable >= FParams.CableSymbols->Count())
                    continue;
                TKvnSymbol& Cab = *(*FParams.CableSymbols)[W.Cable];
                const TPoint P = At(W, FConfig.CableSpaceRefToWire);
                Calls.push_back({"PlaceSymbol", {Cab.Filename, FPage, P.X, P.Y, 0, 1}});
                FPositions.push_back(P);
                FNewCables.push_back(W.Cable);
                Cab.Temporary = true;
            }
            FCableHandles = FRounds.Send(Calls);
        }
        if (!AWireNos)
            return;
        // A wire-number symbol at the band centre of every line that has one.
        Calls.clear();
        for (int K = 0; K < FParams.ConnLines->Count(); ++K) {
            const int W = (*FParams.ConnLines)[K]->Info().WireNoIndex;
            // An index of -1 means the line has no wire number. Skipped lines leave no gap in
            // FWireNoSymbols, which therefore stays in step with the calls and their answers.
            if (W == -1 || W >= FParams.WireNoSymbols->Count())
                continue;
            TKvnSymbol* S = (*FParams.WireNoSymbols)[W];
            const TPoint& R = FRef[std::size_t(K)];
            // The band centre counts across the columns and R.Y along the rows, so their page axes
            // swap with the orientation. With centre 35000, R.Y 40000 and origin (10000, 20000)
            // the point is (45000, 60000) when FV is set and (50000, 55000) when it is not.
            const TPoint P =
                FV ? TPoint{Narrow(int64_t(FCentre) + FOrigin.X), Narrow(int64_t(R.Y) + FOrigin.Y)}
                   : TPoint{Narrow(int64_t(R.Y) + FOrigin.X), Narrow(int64_t(FCentre) + FOrigin.Y)};
            Calls.push_back({"PlaceSymbol", {S->Filename, FPage, P.X, P.Y, 0, 1}});
            FWireNoSymbols.push_back(S);
            S->Temporary = true;
        }
        FWireNoHandles = FRounds.Send(Calls);
    }

    // AQuantities: the quantity of each cable symbol of ASources (the generated project's).
    void Wire(const std::vector<double>& AQuantities, const std::vector<int32_t>& ASources)
    {
        std::vector<plan::TPlanCallSpec> Calls;
        std::vector<int32_t> Placed;
        std::vector<std::pair<int32_t, bool>> WithReference;
        // FNewCables, FPositions and FCableHandles share the index K. A handle of 0 is stored as
        // well, so that CableHandleOf reports the cable as having no symbol and the wires below
        // pass over it.
        for (std::size_t K = 0; K < FNewCables.size(); ++K) {
            const int32_t H = FCableHandles[K]->Out.value(0).toInt();
            const TKvnSymbol& Cab = *(*FParams.CableSymbols)[FNewCables[K]];
            FCableHandle[FNewCables[K]] = H;
            if (H == 0)
                continue;
            // A placed symbol takes the quantity of the cable it stands for (a cable the
            // generated project holds no symbol of keeps its file's).
            const auto Source = std::find(ASources.begin(), ASources.end(), Cab.Handle());
            // AQuantities runs parallel to ASources: a cable found at position 2 of the sources
            // takes quantity 2. Handle 0 is excluded because it identifies no symbol.
            if (Cab.Handle() != 0 && Source != ASources.end())
                Calls.push_back({"SetSymbolQuantity",
                                 {FPage, H, AQuantities[std::size_t(Source - ASources.begin())]}});
            const TRefDes& D = Cab.ReferenceDesignation;
            Calls.push_back({"SetSymbolText",
                             {FPage, H, Cab.Name(), Cab.TypeText, Cab.Article, Cab.FunctionText}});
            Calls.push_back({"SetReferenceID", {FPage, H, D.Func, D.Loc, D.CName, D.SubName}});
            WithReference.emplace_back(H, !FConfig.NoReferences && Cab.WithReference);
            // The text calls are built while the position is at hand but stay in FTextCalls until
            // Name. They are told of the turn made below when the columns do not run along the
            // page's x axis.
            for (plan::TPlanCallSpec& C :
                 CableSymbolTextCalls(H, FPositions[K], FConfig.VisibleTexts, !FV))
                FTextCalls.push_back(std::move(C));
            if (!FV)
                Calls.push_back({"RotateSymbol", {FPage, H, 900}});
            Placed.push_back(H);
        }
        FRounds.Send(Calls);
        // Their flags and designation options need nothing of the page: they may go on into the
        // next page's rounds.
        FRounds.Add(plan::SetSymbolsWithReferenceSteps(FRounds, std::move(WithReference)), true);
        if (!FConfig.VisibleTexts.VisibilityAsInProject)
            FRounds.Add(
                plan::SetRefDesOptionsSteps(FRounds, -1, std::move(Placed), 0, {}, {}, &FNames),
                true);
        // One wire per line of a cable.
        Calls.clear();
        for (const TCableWire& W : FWires) {
            const int32_t H = CableHandleOf(W.Cable);
            if (H == 0)
                continue;
            const TPoint P = At(W, 0);
            Calls.push_back({"PlaceCableWire", {FPage, H, true, P.X, P.Y, 0}});
            // The pointer is stored together with its call, so that answer K in FWireNos belongs
            // to FPlacing[K] even though wires without a symbol were left out.
            FPlacing.push_back(&W);
        }
        FWireNos = FRounds.Send(Calls);
        Calls.clear();
        for (std::size_t K = 0; K < FWireNoSymbols.size(); ++K) {
            const int32_t H = FWireNoHandles[K]->Out.value(0).toInt();
            const TKvnSymbol& S = *FWireNoSymbols[K];
            Calls.push_back(
                {"SetSymbolText", {FPage, H, S.Name(), S.TypeText, S.Article, S.FunctionText}});
            if (!FV)
                Calls.push_back({"RotateSymbol", {FPage, H, 900}});
        }
        FRounds.Send(Calls);
    }

    bool Connect()
    {
        // Reads the wire numbers answered to Wire, so it must follow a wait. The result tells
        // whether connection texts were asked for, in which case the caller has to wait again
        // before Name.
        std::vector<plan::TPlanCallSpec> Calls;
        for (std::size_t K = 0; K < FPlacing.size(); ++K) {
            const TCableWire& W = *FPlacing[K];
            const int32_t H = CableHandleOf(W.Cable);
            const int Wire = FWireNos[K]->Out.value(0).toInt();
            const String& WireName = (*FParams.ConnLines)[W.Line]->Info().CableWireName;
            // An answer of -1 means the program did not place the wire. It is reported and left
            // out of FNamed, and the remaining wires go on.
            if (Wire == -1) {
                // Logged always: the plan would show the cable with a wire missing.
                const String Text = QStringLiteral("Unable to place cablewire ") +
                                    (*FParams.CableSymbols)[W.Cable]->Name() + u':' + WireName;
                if (FErrorLog)
                    FErrorLog(Text);
                if (FTestBox)
                    FTestBox(Text);
                continue;
            }
            // Two calls are sent for each wire, and Name relies on this order: the text of wire K
            // is answer 2 * K + 1, so wire 3 finds its text at 7. A call added or removed here
            // must be matched there.
            Calls.push_back({"ConnectSymbol", {FPage, H}});
            Calls.push_back({"GetSymbolConnectionText", {-1, H, Wire}});
            FNamed.push_back({H, Wire});
            FWireNames.push_back(WireName);
        }
        FConnected = FRounds.Send(Calls);
        Calls.clear();
        for (const plan::TCallRounds::TAnswerPtr& A : FWireNoHandles)
            Calls.push_back({"ConnectSymbol", {FPage, A->Out.value(0).toInt()}});
        FRounds.Send(Calls);
        return !FNamed.empty();
    }

    // Sends the wires' names and the symbols' texts, then the screens (true when any).
    bool Name()
    {
        std::vector<plan::TPlanCallSpec> Calls;
        for (std::size_t K = 0; K < FNamed.size(); ++K) {
            // Setting the connection text writes all of its parts at once. The wire name goes in
            // first, and values 1 to 3 of the answer are handed back as they were read so that
            // they are not blanked.
            const QVariantList& T = FConnected[2 * K + 1]->Out;
            Calls.push_back({"SetSymbolConnectionText",
                             {-1, FNamed[K].first, FNamed[K].second, FWireNames[K], T.value(1),
                              T.value(2), T.value(3)}});
        }
        // The texts last: a wire placed on a cable symbol lays its texts out anew; a turned
        // symbol gets them as turned with it.
        for (plan::TPlanCallSpec& C : FTextCalls)
            Calls.push_back(std::move(C));
        FRounds.Send(Calls);
        // The screens of the cables that got a symbol, with the symbols' places as turned.
        Calls.clear();
        // A line without a cable, or with one whose symbol was not placed, gets handle 0 and is
        // skipped. For the others the pin number and the symbol's position are asked as a pair, at
        // 2 * K and 2 * K + 1 of FScreens, with K the place in FScreenLines rather than the line's
        // own index.
        for (int K = 0; K < FParams.ConnLines->Count(); ++K) {
            const TCConnLineInfo& Info = (*FParams.ConnLines)[K]->Info();
            const int32_t H = CableHandleOf(Info.CableIndex);
            if (!Info.IsScreen || H == 0)
                continue;
            Calls.push_back({"PlaceCableScreen", {FPage, H}});
            Calls.push_back({"GetSymbolPos", {-1, H}});
            FScreenLines.push_back(K);
        }
        FScreens = FRounds.Send(Calls);
        return !FScreenLines.empty();
    }

    // The screens' pin points asked (true when any).
    bool ScreenPins()
    {
        // Uses the pin numbers answered to Name. Screens answered with -1 are dropped, so from
        // here on the index changes: with three screens of which the second failed, FDrawn becomes
        // {0, 2}, and pin point 1 belongs to screen 2.
        std::vector<plan::TPlanCallSpec> Calls;
        for (std::size_t K = 0; K < FScreenLines.size(); ++K) {
            const int Pin = FScreens[2 * K]->Out.value(0).toInt();
            if (Pin == -1)
                continue;
            const int32_t H =
                CableHandleOf((*FParams.ConnLines)[FScreenLines[K]]->Info().CableIndex);
            Calls.push_back({"GetSymbolConnectionPosRel", {-1, H, Pin}});
            FDrawn.push_back(K);
        }
        FPinPoints = FRounds.Send(Calls);
        return !FDrawn.empty();
    }

    void ScreenLines()
    {
        // Runs after the wait for the pin points; with no screen pins FDrawn is empty and no line
        // is built.
        std::vector<plan::TPlanCallSpec> Calls;
        for (std::size_t D = 0; D < FDrawn.size(); ++D) {
            const std::size_t K = FDrawn[D];
            const QVariantList& Pos = FScreens[2 * K + 1]->Out;
            const QVariantList& Rel = FPinPoints[D]->Out;
            // The pin's point is relative to its symbol, so the two are added: a symbol at (50000,
            // 80000) with a pin at (-2500, 0) starts the line at (47500, 80000).
            const TPoint S{Narrow(int64_t(Pos.value(0).toInt()) + Rel.value(0).toInt()),
                           Narrow(int64_t(Pos.value(1).toInt()) + Rel.value(1).toInt())};
            const TPoint& R = FRef[std::size_t(FScreenLines[K])];
            // Undoes ToRefPoint of DrawSymbolRowPage, which for the turned orientation takes the
            // origin's Y from X and its X from Y. The crossed origin here is therefore intended,
            // and both places must change together to give back the page point of the screen's
            // pin.
            const TPoint T =
                FV ? TPoint{Narrow(int64_t(R.X) + FOrigin.X), Narrow(int64_t(R.Y) + FOrigin.Y)}
                   : TPoint{Narrow(int64_t(R.X) + FOrigin.Y), Narrow(int64_t(R.Y) + FOrigin.X)};
            Calls.push_back(PolyLineCall(FPage, 1, ScreenLinePoints(S, T, FV)));
        }
        FRounds.Send(Calls);
    }

private:
    // Turns a wire into its page point, AAlong further along the rows. Along grows with page y
    // when FV is set but against page x otherwise: with R.Y 40000 and AAlong 5000 the coordinate
    // is 45000 in the first case and 35000 in the second, before the origin is added. Sums are
    // formed in 64 bits and narrowed last.
    TPoint At(const TCableWire& W, int32_t AAlong) const
    {
        const TPoint& R = FRef[std::size_t(W.Line)];
        const int64_t Across = int64_t(FCentre) + W.Offset;
        return FV ? TPoint{Narrow(Across + FOrigin.X), Narrow(int64_t(R.Y) + AAlong + FOrigin.Y)}
                  : TPoint{Narrow(int64_t(R.Y) - AAlong + FOrigin.X), Narrow(Across + FOrigin.Y)};
    }
    // Returns 0 for a cable without a placed symbol, whether its index is -1, out of range or its
    // placing gave no handle. Callers treat 0 as a reason to skip.
    int32_t CableHandleOf(int ACable) const
    {
        const auto It = FCableHandle.find(ACable);
        return It == FCableHandle.end() ? 0 : It->second;
    }

    plan::TCallRounds& FRounds;
    int FPage;
    // Held by value because the caller builds the parameters inside its loop, while this object
    // lives on through the later phases. The reference members below must instead name things that
    // outlive those phases.
    TDrawColumnParams FParams;
    const std::vector<TPoint>& FRef;
    const TSymbolRowConfig& FConfig;
    TPoint FOrigin;
    bool FV;
    plan::TBusNameTexts& FNames;
    // Either function may be empty and is tested before it is called.
    const std::function<void(const String&)>& FErrorLog;
    const std::function<void(const String&)>& FTestBox;
    int32_t FCentre = 0;
    // FPlacing points into this vector, so it must not be changed once Wire has run.
    std::vector<TCableWire> FWires;
    std::vector<TPoint> FPositions;
    std::vector<int> FNewCables;
    std::vector<plan::TCallRounds::TAnswerPtr> FCableHandles;
    // Cable index to symbol handle, filled by Wire and looked up through CableHandleOf.
    std::map<int, int32_t> FCableHandle;
    std::vector<plan::TPlanCallSpec> FTextCalls;
    std::vector<const TCableWire*> FPlacing;
    std::vector<plan::TCallRounds::TAnswerPtr> FWireNos;
    // Indices into ConnLines of the lines whose screens were placed; FScreens holds two answers
    // for each of them.
    std::vector<int> FScreenLines;
    std::vector<plan::TCallRounds::TAnswerPtr> FScreens;
    // Cable symbol handle and wire number of the wires that were placed; FWireNames runs parallel
    // to it.
    std::vector<std::pair<int32_t, int>> FNamed;
    std::vector<String> FWireNames;
    std::vector<plan::TCallRounds::TAnswerPtr> FConnected;
    // Indices into FScreenLines, not line indices; FPinPoints runs parallel to it.
    std::vector<std::size_t> FDrawn;
    std::vector<plan::TCallRounds::TAnswerPtr> FPinPoints;
    std::vector<TKvnSymbol*> FWireNoSymbols;
    std::vector<plan::TCallRounds::TAnswerPtr> FWireNoHandles;
};

// The row coordinate at which the place rect ends beyond the rows' far end (the way the row
// coordinate grows), across column position AX: rows run up the page from top to bottom (AV),
// else along its x axis either way.
int64_t HeadlineFarEnd(const TSymbolRowPageLayout& ALayout, const TRect& APlace, int32_t AX,
                       bool AV)
{
    // Mapping row coordinates 0 and 1 shows where the rows start on the page and which way they
    // grow, so both directions share one formula. With a base of 100000, a step of -1 and the near
    // edge at 20000 the result is (20000 - 100000) / -1 = 80000.
    const TPoint A = ALayout.ToPage(AX, 0), B = ALayout.ToPage(AX, 1);
    const int64_t Base = AV ? A.Y : A.X;
    const int Step = AV ? B.Y - A.Y : B.X - A.X;
    const int64_t Edge =
        AV ? (Step > 0 ? std::max(APlace.Top, APlace.Bottom) : std::min(APlace.Top, APlace.Bottom))
           : (Step > 0 ? std::max(APlace.Left, APlace.Right) : std::min(APlace.Left, APlace.Right));
    // A step of 0 would divide by zero; the largest 32-bit value then stands for no limit, so that
    // the caller's std::min takes its other operand.
    return Step == 0 ? std::numeric_limits<int32_t>::max() : (Edge - Base) / Step;
}

} // namespace

// Builds the calls that hide, move and turn a cable symbol's texts without sending them. The first
// calls set the visibility of function, type and article with their angles unchanged; those that
// are shown then get a second data call with the angle, along with their place.
std::vector<plan::TPlanCallSpec> CableSymbolTextCalls(int32_t AHandle, const TPoint& APos,
                                                      const plan::TSymbolTextsVisible& AVisible,
                                                      bool ATurned)
{
    const auto Flag = [&AVisible](bool AShown) {
        // With the visibility taken from the project each flag is -1, which leaves the text as it
        // is. Such texts also fail the test for 1 below, so they keep their positions.
        return AVisible.VisibilityAsInProject ? -1 : (AShown ? 1 : 0);
    };
    const int Name = Flag(AVisible.CableName), Function = Flag(AVisible.CableFunction),
              Article = Flag(AVisible.CableArticle), Type = Flag(AVisible.CableType);
    std::vector<plan::TPlanCallSpec> Calls{TextData("SetSymbolFunctionData", AHandle, Function, -1),
                                           TextData("SetSymbolTypeTextData", AHandle, Type, -1),
                                           TextData("SetSymbolArticleData", AHandle, Article, -1)};
    // The shown texts stack leftwards of the symbol, turned, the name outermost; on a symbol
    // turned by 900 they stack downwards, turned once more.
    const int Angle = ATurned ? 1800 : 900;
    int32_t Off = 0;
    const auto At = [&](int32_t AOff) -> QVariantList {
        return ATurned ? QVariantList{-1, AHandle, APos.X, Narrow(int64_t(APos.Y) - AOff), 0}
                       : QVariantList{-1, AHandle, Narrow(int64_t(APos.X) - AOff), APos.Y, 0};
    };
    const struct {
        int Visible;
        const char* Pos;
        const char* Data;
    } Stack[] = {{Function, "SetSymbolFunctionPos", "SetSymbolFunctionData"},
                 {Article, "SetSymbolArticlePos", "SetSymbolArticleData"},
                 {Type, "SetSymbolTypeTextPos", "SetSymbolTypeTextData"}};
    for (const auto& T : Stack) {
        if (T.Visible != 1)
            continue;
        // The offset grows only for a shown text, so hidden ones leave no hole. With function and
        // type shown and the article hidden, function stands at 2500, type at 5000 and the name at
        // 7500.
        Off += 2500;
        Calls.push_back({T.Pos, At(Off)});
        Calls.push_back(TextData(T.Data, AHandle, 1, Angle));
    }
    // The name is placed and turned even when it is hidden or left as in the project; with no
    // other text shown it stands at 2500.
    Calls.push_back({"SetSymbolNamePos", At(Off + 2500)});
    Calls.push_back(TextData("SetSymbolNameData", AHandle, Name, Angle));
    return Calls;
}

// Collects the symbols of the terminal columns and leaves the common designation to
// CommonRefDesOfSymbols. Other columns are passed over, so a designation of theirs that differs
// does not affect the page's.
TRefDes PageRefDes(const TCSymBoxListArray& AColumns, const TCSymbolColumnsRec& ASymbols)
{
    plan::TKvnSymbolList Terminals(false);
    for (std::size_t C = 0; C < AColumns.size() && C < ASymbols.Symbols.size(); ++C) {
        if (!(AColumns[C]->Options & sbIsTerminalRow) || !ASymbols.Symbols[C])
            continue;
        for (TKvnSymbol* S : ASymbols.Symbols[C]->Symbols())
            Terminals.Add(S);
    }
    return plan::CommonRefDesOfSymbols(Terminals);
}

// Lists the symbols that have a handle, with what decides the visibility of their texts. The
// function text is compared with the symbol directly above without regard to case: "Feed", "feed",
// "Motor" gives shown, not shown, shown. A symbol without a handle still counts as the one above.
std::vector<plan::TRefDesOptionsItem> PageRefDesOptions(const TCSymBoxListArray& AColumns,
                                                        const TCSymbolColumnsRec& ASymbols)
{
    std::vector<plan::TRefDesOptionsItem> Items;
    for (std::size_t C = 0; C < AColumns.size() && C < ASymbols.Symbols.size(); ++C) {
        if (!ASymbols.Symbols[C])
            continue;
        const std::vector<TKvnSymbol*>& Symbols = ASymbols.Symbols[C]->Symbols();
        for (std::size_t K = 0; K < Symbols.size(); ++K) {
            TKvnSymbol* S = Symbols[K];
            // A function text is shown where it changes down the column.
            const bool ShowFunction =
                K == 0 ||
                S->FunctionText.compare(Symbols[K - 1]->FunctionText, Qt::CaseInsensitive) != 0;
            // The box list may be shorter than the symbol list; a symbol without a box counts as
            // not special.
            const bool Special =
                int(K) < AColumns[C]->Count() && (*AColumns[C])[int(K)]->SpecialSymbol();
            if (S->Handle() != 0)
                Items.push_back({S->Handle(), S->IsTerminalSymbol(), Special, ShowFunction});
        }
    }
    return Items;
}

plan::TRoundRoutine TDrawSymbolRowPage::PageSymbolTexts(plan::TCallRounds& ARounds,
                                                        const TCSymBoxListArray& AColumns,
                                                        const TCSymbolColumnsRec& ASymbols,
                                                        const TSymbolRowConfig& AConfig,
                                                        const TSymbolRowPageLayout& ALayout)
{
    // The two lists may differ in length, and both outer columns are looked up by index, so the
    // shorter length rules.
    const std::size_t N = std::min(AColumns.size(), ASymbols.Symbols.size());
    std::vector<plan::TRoundRoutine> Sides;
    if (AConfig.AllowTextManipulation && N > 0) {
        const TRect& R = ALayout.PlaceRectRel();
        plan::TTextColumns Text;
        Text.LeftWidth = ALayout.TextColumnWidthLeft();
        // The text strips lie outside the place rect: with its left edge at 20000 and a left width
        // of 15000 the left strip runs from 5000 to 20000. The right one begins at the right edge.
        Text.LeftStart = Narrow(int64_t(R.Left) - Text.LeftWidth);
        Text.RightStart = R.Right;
        Text.RightWidth = ALayout.TextColumnWidthRight();
        const auto Side = [&](std::size_t AColumn, bool ALeft) {
            if (ASymbols.Symbols[AColumn])
                Sides.push_back(plan::PlaceSymbolTextsInColumnSteps(
                    ARounds, nullptr, ASymbols.Symbols[AColumn]->Symbols(), AConfig.TopToBottom,
                    ALeft, Text, AConfig.VisibleTexts, FNames));
        };
        // A page with a single column gets its texts on the left; the right side needs a second
        // column, otherwise the same symbols would be laid out twice.
        Side(0, true);
        if (N >= 2)
            Side(N - 1, false);
    }
    // Both sides side by side, the visibility when they are done.
    return plan::InSequence(
        {plan::Together(std::move(Sides)),
         plan::ApplySymbolRefDesOptionsSteps(ARounds, PageRefDesOptions(AColumns, ASymbols),
                                             AConfig.VisibleTexts, false, {}, FNames)});
}

// Takes the name of the first box in the first terminal column that has boxes. Without such a
// column the title is empty.
String TerminalPageTitle(const TCSymBoxListArray& AColumns)
{
    for (const TCSymBoxList* C : AColumns) {
        if ((C->Options & sbIsTerminalRow) && C->Count() > 0)
            return (*C)[0]->SymbolName;
    }
    return {};
}

// Completes what the last page left in its rounds. The object is moved out of the member first, so
// the member is empty even if finishing throws, a second call does nothing, and a later page
// starts with new rounds.
void TDrawSymbolRowPage::Finish()
{
    if (const std::unique_ptr<plan::TCallRounds> Rounds = std::move(FRounds))
        Rounds->Finish();
}

// The switch is read once here. It suppresses the routed lines of the gaps alone; their reference
// points are still computed, because cables and wire numbers depend on them.
TDrawSymbolRowPage::TDrawSymbolRowPage(TKvn& AKvn, std::function<void(const String&)> AErrorLog,
                                       std::function<String(int)> APageRef)
    : FKvn(AKvn), FErrorLog(std::move(AErrorLog)), FPageRef(std::move(APageRef)),
      FNoDraw(IsCmdSwitch(QStringLiteral("NODRAW")))
{}

// The work falls into stretches separated by waits. Up to the first, names are shown or hidden,
// boxes measured and quantities read. Up to the second, symbols are moved and lines, cable
// symbols, jumpers and headlines placed. The third sets up what was placed, and further waits come
// only if wires or screens need them. A call whose answer is read later must be sent before the
// wait that precedes the reading.
void TDrawSymbolRowPage::DrawSymbolRowPage(int APageNumber, TCSymbolRowPage& APage,
                                           const TCSymbolColumnsRec& ASymbols,
                                           const TLineOptionsArray& ALineOptions,
                                           const TSymbolRowConfig& AConfig,
                                           const TRect& APlaceRectWCS)
{
    const TCSymBoxListArray Columns = APage.SymBoxListArray();
    // The page's name for the error log, asked of the program only when a line is written.
    std::optional<String> PageName;
    const auto PageRef = [this, APageNumber, &PageName] {
        if (!PageName)
            PageName = FPageRef ? FPageRef(APageNumber) : QString::number(APageNumber);
        return *PageName;
    };
    // The quantities of the gaps' cables, read beside the first round.
    plan::TPlanHost Host(FKvn);
    // Filled by the routine added to the rounds below and read by Wire. Host and this vector are
    // declared ahead of the guard, so on an exception the rounds that use them are dropped before
    // they are destroyed.
    std::vector<double> Quantities;
    // A page's calls go in rounds: a call whose answer is not needed is sent without waiting and
    // goes with the next wait; the routines (lines, texts, designations) take a step a round.
    if (!FRounds)
        FRounds = std::make_unique<plan::TCallRounds>(FKvn);
    plan::TCallRounds& Rounds = *FRounds;
    // A page that fails leaves nothing to the next.
    struct TDropOnFailure {
        std::unique_ptr<plan::TCallRounds>& Rounds;
        // The count is compared rather than tested for zero, so a page drawn while another
        // exception is already unwinding does not pass for a failed one.
        int Uncaught = std::uncaught_exceptions();
        ~TDropOnFailure()
        {
            if (std::uncaught_exceptions() > Uncaught)
                Rounds.reset();
        }
    } DropOnFailure{FRounds};
    if (!FKvn.InProcess()) {
        // The drawing is asked for once and kept in the member for the following pages.
        if (FDrawing.IsNil())
            FDrawing = FKvn.GetActiveDrawingBus();
        Rounds.SetDrawing(FDrawing);
    }

    // The special forms show their names (or not) before anything is measured.
    std::vector<plan::TPlanCallSpec> Calls;
    for (std::size_t C = 0; C < Columns.size() && C < ASymbols.Symbols.size(); ++C) {
        for (int B = 0; B < Columns[C]->Count() && B < ASymbols.Symbols[C]->Count(); ++B) {
            TKvnSymbol* S = (*ASymbols.Symbols[C])[B];
            if (!(*Columns[C])[B]->SpecialSymbol() || S->Handle() == 0)
                continue;
            // A terminal follows the setting for terminal names. Another symbol shows its name
            // here only if the texts are not laid out by this library; with AllowTextManipulation
            // set the name must not widen the box, since PageSymbolTexts handles it afterwards.
            const bool Visible =
                (*Columns[C])[B]->SymbolType == bstTerminal
                    ? AConfig.VisibleTexts.TermName
                    : !AConfig.AllowTextManipulation && AConfig.VisibleTexts.SymName;
            Calls.push_back(
                {"SetSymbolNameData",
                 {S->Page(), S->Handle(), -1, -1, -1, -1, -1, -1, Visible ? 1 : 0, -1}});
            // The name counts towards the box, so a box cached before the change would no longer
            // fit the symbol.
            S->InvalidateSymbolBox();
        }
    }
    Rounds.Send(Calls);

    const TSymbolRowPageLayout Layout(APage, ASymbols, ALineOptions, AConfig, APlaceRectWCS,
                                      PageRef, FErrorLog);
    const String Title = TerminalPageTitle(Columns);
    std::vector<plan::TPlanCallSpec> TitleCalls{{"SetPageTitle", {APageNumber, Title}}};
    if (FTitleNote)
        FTitleNote(APageNumber, Title);
    if (AConfig.SetPageRefDes) {
        // Symbol handle 0 addresses the page itself.
        const TRefDes D = PageRefDes(Columns, ASymbols);
        TitleCalls.push_back(
            {"SetReferenceID", {APageNumber, 0, D.Func, D.Loc, String(), String()}});
    }
    Rounds.Send(TitleCalls);

    // The boxes (relative to the insertion points) of every symbol of the page in one run.
    std::vector<TKvnSymbol*> All;
    // All fixes the order of the box calls, and the answers are matched to the symbols by that
    // index after the wait.
    for (std::size_t C = 0; C < Columns.size() && C < ASymbols.Symbols.size(); ++C) {
        for (TKvnSymbol* S : ASymbols.Symbols[C]->Symbols()) {
            if (S->Handle() != 0)
                All.push_back(S);
        }
    }
    Calls.clear();
    for (TKvnSymbol* S : All)
        Calls.push_back({"GetSymbolBox", {-1, S->Handle(), 0}});
    const std::vector<plan::TCallRounds::TAnswerPtr> Out = Rounds.Send(Calls);
    // The page's lines collection looked up meanwhile; the lines follow once routed.
    plan::TPageLinesRun PageLines(Rounds, APageNumber, &FLineObjects);
    std::vector<int32_t> CableSources;
    // Gap G lies between columns G and G + 1, so the last column starts none. A cable can occur in
    // several gaps, and its handle is entered once so that its quantity is read once. The order of
    // CableSources is also the order in which Wire looks up the quantities.
    for (int G = 0; G + 1 < Layout.ColCount(); ++G) {
        const TDrawColumnParams P = Layout.ColumnParams(G);
        if (!(P.LineOptions.ShowCables && P.CableOffsets && P.CableSymbols))
            continue;
        for (int K = 0; K < P.CableSymbols->Count(); ++K) {
            const int32_t H = (*P.CableSymbols)[K]->Handle();
            if (H != 0 &&
                std::find(CableSources.begin(), CableSources.end(), H) == CableSources.end())
                CableSources.push_back(H);
        }
    }
    // Added before the wait, so the quantities are read along with the boxes. The routine and the
    // later lookup share CableSources, which must not change from here on.
    Rounds.Add(plan::CableQuantitiesSteps(Rounds, Host, CableSources, Quantities));
    Rounds.Wait();
    std::map<const TKvnSymbol*, TRect> Relative;
    for (std::size_t K = 0; K < All.size(); ++K) {
        const QVariantList& B = Out[K]->Out;
        Relative[All[K]] = plan::NormalizeRect(
            {B.value(0).toInt(), B.value(1).toInt(), B.value(2).toInt(), B.value(3).toInt()});
    }

    const int N = Layout.ColCount();
    const plan::TCoordSystem& CS = Layout.CoordSystem();
    const TPoint O = Layout.DiagramOrigin();
    const bool V = CS.XDir.X != 0;
    // Where each box's symbol goes, column by column.
    std::vector<std::vector<TPlacedSymbol>> Placed(static_cast<std::size_t>(N));
    Calls.clear();
    std::vector<TKvnSymbol*> CallSymbol; // the symbol of each call
    for (int C = 0; C < N; ++C) {
        const TDrawColumnParams P = Layout.ColumnParams(C);
        TCSymBoxList& Boxes = *P.SymBoxList;
        // Sized to all boxes and filled with entries that are not Present. A box without a symbol,
        // handle or placement stays that way, and lines can index it and find nothing to join.
        Placed[std::size_t(C)].resize(std::size_t(Boxes.Count()));
        const int32_t Right = Narrow(int64_t(P.XStart) + P.ColumnWidth - P.LineWidth);
        for (int B = 0; B < Boxes.Count() && B < P.Placements->Count(); ++B) {
            TKvnSymbol* S = P.Symbols && B < P.Symbols->Count() ? (*P.Symbols)[B] : nullptr;
            if (!S || S->Handle() == 0)
                continue;
            const TCSymBox& Box = *Boxes[B];
            const double X =
                BoxCentreAcross(P.XStart, Right, P.ColumnKind, Boxes.GetFullWidth(),
                                Boxes.GetWidth(), Box.UsedSizeData().CenterOfRawBoxOffset);
            // Placements count down from the top of the column while Y grows upwards, so
            // everything is subtracted from the height. With height 100000, placement 20000, top
            // offset 1000 and box height 8000 the centre is at 75000.
            const double Y = double(P.Height) - (*P.Placements)[B] -
                             Box.CalcValues().TopOffsetToActualSymBox() -
                             Box.CalcValues().Height() / 2.0;
            const plan::TPointReal Centre = plan::TransformPointF(X, Y, CS);
            const TRect& Rel = Relative[S];
            // What was computed is the wanted centre of the box, but a move needs the insertion
            // point; the box relative to that point links the two.
            const TPoint Q = SymbolInsertionAt(Centre.X + O.X, Centre.Y + O.Y, Rel);
            Placed[std::size_t(C)][std::size_t(B)] = {true, Q, Rel};
            // The call has to take the symbol's old page before SetPage replaces it. A change of
            // type is queued after the move and therefore names the new page.
            Calls.push_back({"MoveSymbol", {S->Page(), S->Handle(), APageNumber, Q.X, Q.Y, 0, 1}});
            CallSymbol.push_back(S);
            S->SetPage(APageNumber);
            if (plan::BecomesPlainSymbol(*S)) {
                Calls.push_back({"SetSymbolType", {APageNumber, S->Handle(), 0}});
                // Entered a second time because the symbol has two calls; the error handler finds
                // the symbol by the index of the call.
                CallSymbol.push_back(S);
            }
        }
    }
    // One symbol the program does not move must not cost the others their place: the one that
    // fails is named in the log.
    Rounds.Send(Calls, [this, &CallSymbol, &PageRef](std::size_t K, const String& AError) {
        if (FErrorLog)
            FErrorLog(QStringLiteral("Unable to place symbol %1 on page %2: %3")
                          .arg(CallSymbol[K]->Name(), PageRef(), AError));
    });

    if (plan::DebugSwitches().TestOutlines) {
        // Each column's frame without its line band, for inspection.
        Calls = {{"SetLineOptions", {14, -1, -1}}};
        for (int C = 0; C < N; ++C) {
            const TDrawColumnParams P = Layout.ColumnParams(C);
            const TPoint A = Layout.ToPage(P.XStart, 0);
            const TPoint B =
                Layout.ToPage(Narrow(int64_t(P.XStart) + P.ColumnWidth - P.LineWidth), P.Height);
            // The first corner is repeated at the end to close the frame.
            Calls.push_back(PolyLineCall(APageNumber, 2, {A, {B.X, A.Y}, B, {A.X, B.Y}, A}));
        }
        Calls.push_back({"SetLineOptions", {0, -1, -1}});
        Rounds.Send(Calls);
    }
    Rounds.Add(PageSymbolTexts(Rounds, Columns, ASymbols, AConfig, Layout));
    // The lines of every gap are routed here and added in one go: they need nothing of the
    // program but the places computed above.
    std::vector<plan::TPageLineSpec> Specs;
    // Per gap, each line's reference point relative to the origin: its height across the rows.
    std::vector<std::vector<TPoint>> Refs;
    for (int G = 0; G + 1 < N; ++G) {
        const TDrawColumnParams P = Layout.ColumnParams(G);
        TCConnLineList& Lines = *P.ConnLines;
        // The middle of the line band at the right end of the column, as a page coordinate across
        // the columns. With start 0, column width 60000, line width 10000 and origin 20000 it is
        // 75000 before snapping.
        const int32_t Band = CeilToSnap(
            Narrow(int64_t(P.XStart) + P.ColumnWidth - P.LineWidth / 2 + (V ? O.X : O.Y)));
        // The reference holds for this pass alone, as the next emplace_back may move the inner
        // vectors. TGapExtras may keep references to them because it is created after this loop
        // has ended.
        std::vector<TPoint>& Ref = Refs.emplace_back(std::size_t(Lines.Count()));
        // Finds a line's pin relative to its symbol and the direction in which a line leaves it.
        // The left symbol is asked for its right pins and the right symbol for its left ones.
        // Without a connection or an original pin it yields (0, 0) and no direction, so the line
        // starts at the insertion point.
        const auto PinOf = [](TKvnSymbol& S, const TCSymBox& Box, bool ARightPins, int AConn,
                              plan::TDirection& ADir) {
            const TCConnList* Conns = Box.ConnList(!ARightPins);
            ADir = plan::dirNoValue;
            if (!Conns || AConn < 0 || (*Conns)[AConn]->OrigPinNo < 0)
                return TPoint{0, 0};
            const plan::TKvnSymConnPoint& Pin = S.ConnectionsPoints()[(*Conns)[AConn]->OrigPinNo];
            ADir = Pin.LineDir;
            return TPoint{Pin.Pos().X, Pin.Pos().Y};
        };
        const auto ToRefPoint = [&O, V](TPoint R) {
            return V ? TPoint{Narrow(int64_t(R.X) - O.X), Narrow(int64_t(R.Y) - O.Y)}
                     : TPoint{Narrow(int64_t(R.X) - O.Y), Narrow(int64_t(R.Y) - O.X)};
        };
        for (int K = 0; K < Lines.Count(); ++K) {
            TCConnLine& L = *Lines[K];
            const int LB = L.SymBoxLeftIndex, RB = L.SymBoxRightIndex;
            const TPlacedSymbol* Left = LB >= 0 && Placed[std::size_t(G)][std::size_t(LB)].Present
                                            ? &Placed[std::size_t(G)][std::size_t(LB)]
                                            : nullptr;
            const TPlacedSymbol* Rightp =
                RB >= 0 && Placed[std::size_t(G + 1)][std::size_t(RB)].Present
                    ? &Placed[std::size_t(G + 1)][std::size_t(RB)]
                    : nullptr;
            // An ordinary line needs both of its symbols on the page; a screen is let through with
            // one or none. A skipped line does not get HasBeenDrawn set here.
            if (!(Left && Rightp) && !L.Info().IsScreen)
                continue;
            L.HasBeenDrawn = true;
            plan::TDirection DL = plan::dirNoValue, DR = plan::dirNoValue;
            const TPoint PL =
                Left ? PinOf(*(*P.Symbols)[LB], *(*P.SymBoxList)[LB], true, L.ConnLeftIndex, DL)
                     : TPoint{};
            const TPoint PR = Rightp ? PinOf(*(*P.NextSymbols)[RB], *(*P.NextSymBoxList)[RB], false,
                                             L.ConnRightIndex, DR)
                                     : TPoint{};
            if (L.Info().IsScreen) {
                // The screen's pin point; its line comes with the cable.
                const TPoint R = Left && L.ConnLeftIndex != -1
                                     ? TPoint{Narrow(int64_t(Left->Q.X) + PL.X),
                                              Narrow(int64_t(Left->Q.Y) + PL.Y)}
                                 : Rightp ? TPoint{Narrow(int64_t(Rightp->Q.X) + PR.X),
                                                   Narrow(int64_t(Rightp->Q.Y) + PR.Y)}
                                          : TPoint{};
                Ref[std::size_t(K)] = ToRefPoint(R);
                continue;
            }
            // An end without a direction takes the other end's, turned by 1800, so that the two
            // face each other. The assignment inside the call is what gives the variable its new
            // value.
            if (DL == plan::dirNoValue)
                plan::RotateDirection(DL = DR, 1800);
            if (DR == plan::dirNoValue)
                plan::RotateDirection(DR = DL, 1800);
            const bool Gl = SideFlag(Left->Q, Rightp->Q, V);
            // Spreads the lines around the band's middle. With MaxLineOffset 4 and a spacing of
            // 2500, offsets 0, 2 and 4 are shifted by -5000, 0 and 5000.
            const int32_t Shift = Narrow((int64_t((*P.LineOffsets)[K]) - P.MaxLineOffset / 2) *
                                         AConfig.SpaceBetweenLines);
            const auto Offset = [&AConfig](const TCSymBox& Box, bool ARightPins, int AConn) {
                const TCConnList* Conns = Box.ConnList(!ARightPins);
                if (!Conns || AConn < 0)
                    return 0;
                return int((*Conns)[AConn]->Calc.CalcOffset(AConfig.SpaceBtwSymbolLines,
                                                            AConfig.SpaceLineToSymbol));
            };
            const TLineEndPoints EL = CalcLineEndPoints(
                Left->Q, PL, Left->Box, Gl, V, DL, L.CalcMultiConnOffset(true, AConfig),
                Offset(*(*P.SymBoxList)[LB], true, L.ConnLeftIndex));
            const TLineEndPoints ER = CalcLineEndPoints(
                Rightp->Q, PR, Rightp->Box, !Gl, V, DR, L.CalcMultiConnOffset(false, AConfig),
                Offset(*(*P.NextSymBoxList)[RB], false, L.ConnRightIndex));
            const std::vector<TPoint> Route = LineRoute(EL, ER, Narrow(int64_t(Band) + Shift), V);
            // The positions in the route are fixed, so the point is taken from the full route and
            // not from the one ThinRoute returns. Which of the two counts depends on the side of
            // the gap on which the cable band lies, as in CableBandCentre.
            const TPoint& Track = P.ColumnKind == 0 ? Route[5] : Route[6];
            // For an ordinary line the coordinate along the rows is the one that matters; the
            // other is passed as 0 and must not be used as a position.
            Ref[std::size_t(K)] = ToRefPoint({0, V ? Track.Y : Track.X});
            if (FNoDraw)
                continue;
            plan::TPageLineSpec Spec;
            Spec.Layer = 1;
            Spec.Electrical = true;
            Spec.Texts = L.Info().PartLineTexts;
            for (const TPoint& Pt : ThinRoute(Route))
                Spec.Points.push_back({Pt.X, Pt.Y, 0});
            Specs.push_back(std::move(Spec));
        }
    }
    PageLines.Draw(std::move(Specs));
    // Each gap's cables, screens and wire numbers: placed now, set and wired, connected, named.
    std::vector<std::unique_ptr<TGapExtras>> Gaps;
    for (int G = 0; G + 1 < N; ++G) {
        const TDrawColumnParams P = Layout.ColumnParams(G);
        const bool Cables = P.LineOptions.ShowCables && P.CableOffsets && P.CableSymbols;
        const bool WireNos = P.LineOptions.ShowWireNo && P.WireNoSymbols;
        if (!Cables && !WireNos)
            continue;
        // Held by pointer, so the objects stay where they are while the vector grows. Gaps with
        // neither cables nor wire numbers get none, which leaves the later loops free of checks.
        Gaps.push_back(std::make_unique<TGapExtras>(Rounds, APageNumber, P, Refs[std::size_t(G)],
                                                    AConfig, Layout, *FNames, FErrorLog, FTestBox));
        Gaps.back()->Place(Cables, WireNos, CableBandWidth(P, AConfig),
                           CableBandCentre(P, AConfig));
    }
    std::vector<plan::TCallRounds::TAnswerPtr> JumperNumbers;
    for (int C = 0; C < N; ++C) {
        const TDrawColumnParams P = Layout.ColumnParams(C);
        if ((P.SymBoxList->Options & sbIsTerminalRow) && P.Symbols)
            for (plan::TCallRounds::TAnswerPtr& A :
                 DrawJumpers(Rounds, APageNumber, P, Placed[std::size_t(C)], Layout))
                JumperNumbers.push_back(std::move(A));
    }
    // Every column with a headline gets it: the texts in one round, their look in the next. The
    // text stands beyond the rows' far end, but a text's height inside the place rect: a snap
    // and its own height further out it reached into the page's margin, at the page's edge.
    std::vector<plan::TPlanCallSpec> Texts;
    for (int C = 0; C < N; ++C) {
        const TDrawColumnParams P = Layout.ColumnParams(C);
        if (P.SymBoxList->Headline.isEmpty())
            continue;
        const int32_t X = Narrow(int64_t(P.XStart) + P.ColumnWidth / 2);
        const int32_t H = AConfig.HeadlineHeight;
        // Two limits compete for the centre. With height 200000 and headline height 3500 the first
        // is 208500; if the place rect ends at 210000 the second is 206500 and wins, and the text
        // point lies half a height before it, at 204750.
        const int64_t Centre = std::min(int64_t(P.Height) + 5000 + H,
                                        HeadlineFarEnd(Layout, APlaceRectWCS, X, V) - int64_t(H));
        // Either way the text reaches its height from its point towards the far end.
        const TPoint At = Layout.ToPage(X, Narrow(Centre - H / 2));
        Texts.push_back({"PlaceText", {P.SymBoxList->Headline, APageNumber, At.X, At.Y, 0, 1}});
    }
    const std::vector<plan::TCallRounds::TAnswerPtr> PlacedTexts = Rounds.Send(Texts);
    Rounds.Wait();

    // The handles asked by Place and the quantities are in now, which Wire requires.
    for (const std::unique_ptr<TGapExtras>& G : Gaps)
        G->Wire(Quantities, CableSources);
    Calls.clear();
    for (const plan::TCallRounds::TAnswerPtr& T : JumperNumbers)
        Calls.push_back(
            {"SetTextData", {APageNumber, T->Out.value(0).toInt(), -1, -1, 4, -1, -1, -1, -1, -1}});
    // A headline is black as the plan's other texts: the colour a placed text takes is the text
    // bar's, red on a first start.
    for (const plan::TCallRounds::TAnswerPtr& T : PlacedTexts) {
        Calls.push_back({"SetTextData",
                         {APageNumber, T->Out.value(0).toInt(), 0, AConfig.HeadlineHeight,
                          V ? 1 : 7, 0, 0, 1, 1, V ? 0 : 2700}});
    }
    Rounds.Send(Calls);
    Rounds.Wait();

    // The lines have their points by now: the symbols on them are connected.
    bool Asked = false;
    // The call stands to the left of the || on purpose: the other way round, the first gap that
    // asked something would keep the following gaps from being connected. The loops over Name and
    // ScreenPins depend on the same order.
    for (const std::unique_ptr<TGapExtras>& G : Gaps)
        Asked = G->Connect() || Asked;
    if (Asked)
        Rounds.Wait();
    bool Screens = false;
    for (const std::unique_ptr<TGapExtras>& G : Gaps)
        Screens = G->Name() || Screens;
    if (Screens) {
        Rounds.Wait();
        bool Pins = false;
        for (const std::unique_ptr<TGapExtras>& G : Gaps)
            Pins = G->ScreenPins() || Pins;
        if (Pins)
            Rounds.Wait();
        // Every gap is visited, including those without a screen, for which nothing is built.
        for (const std::unique_ptr<TGapExtras>& G : Gaps)
            G->ScreenLines();
    }
    // Comes after the last lines, those of the screens, so that joins are made with all of the
    // page's lines sent.
    Rounds.Send({{"CreateJoins", {APageNumber}}});
    Rounds.Settle();
    // One repaint, answered with the next page's first wait (or at the end of the pages).
    Rounds.Send({{"UpdateDrawing", {}}});
    if (!APage.CheckAllDrawn() && FErrorLog)
        FErrorLog(GetToolString(TextLinesNotDrawn) + u' ' + GetToolString(TextPage) + u' ' +
                  PageRef());
}

// The middle of the room in which a gap's cable symbols stand, snapped downwards. With ColumnKind
// 0 this is the free part between the symbols of this column and its line band: for start 0,
// symbol width 20000, column width 60000 and line width 10000 it is 20000 + 30000 / 2 = 35000.
int32_t TDrawSymbolRowPage::CableBandCentre(const TDrawColumnParams& AParams,
                                            const TSymbolRowConfig& AConfig)
{
    const int64_t Half = int64_t(AConfig.SpaceBetweenLines) * AParams.MaxLineOffset / 2;
    if (AParams.ColumnKind == 0) {
        const int64_t F = int64_t(std::trunc(AParams.SymBoxList->GetFullWidth()));
        return FloorToSnapF(
            double(AParams.XStart + F + (AParams.ColumnWidth - F - AParams.LineWidth) / 2));
    }
    if (!AParams.NextSymBoxList)
        return 0;
    const int64_t F = int64_t(std::trunc(AParams.NextSymBoxList->GetFullWidth()));
    // For other kinds the room lies in the next column, moved away from the lines by part of their
    // spread. With start 10000, column width 60000, next width 50000, symbols 20000 and Half 5000
    // it is 70000 + 35000 / 2 = 87500. Without a next column the result is 0.
    return FloorToSnapF(double(AParams.XStart + int64_t(AParams.ColumnWidth) +
                               (AParams.NextColumnWidth - F + Half) / 2));
}

int32_t TDrawSymbolRowPage::CableBandWidth(const TDrawColumnParams& AParams,
                                           const TSymbolRowConfig& AConfig)
{
    // Half the spread of the lines, multiplied before it is halved so that an odd offset keeps its
    // half step: 2500 * 3 / 2 = 3750.
    const int64_t Half = int64_t(AConfig.SpaceBetweenLines) * AParams.MaxLineOffset / 2;
    if (AParams.ColumnKind == 0)
        return Narrow(AParams.ColumnWidth -
                      int64_t(std::trunc(AParams.SymBoxList->GetFullWidth() - AParams.LineWidth)) -
                      Half);
    if (!AParams.NextSymBoxList)
        return 0;
    // What the next column has left beside its symbols and half the spread: 50000 - 20000 - 5000 =
    // 25000.
    return Narrow(AParams.NextColumnWidth -
                  int64_t(std::trunc(AParams.NextSymBoxList->GetFullWidth())) - Half);
}

// Draws the jumpers of one terminal column from the places computed for this page and returns the
// pending answers for the number texts. The caller must wait before it reads them. APlaced is
// indexed by box, like the symbols of the column.
std::vector<plan::TCallRounds::TAnswerPtr> TDrawSymbolRowPage::DrawJumpers(
    plan::TCallRounds& ARounds, int APage, const TDrawColumnParams& AParams,
    const std::vector<TPlacedSymbol>& APlaced, const TSymbolRowPageLayout& ALayout)
{
    // Empty lists stand in for missing ones, so PlanJumpers can be given references in either
    // case. Being static, they outlive the references.
    static const TJumperList NoneBefore;
    static const TIntList NoneAfter;
    const TJumperList& Before = AParams.LaskerBefore ? *AParams.LaskerBefore : NoneBefore;
    const TIntList& After = AParams.LaskerAfter ? *AParams.LaskerAfter : NoneAfter;
    const std::vector<TJumperDraw> Jumpers = PlanJumpers(*AParams.SymBoxList, Before, After);
    if (Jumpers.empty())
        return {};
    const plan::TKvnSymbolList& Terms = *AParams.Symbols;
    const TIntList Pins = JumperPins(Terms);
    if (Pins.Count() == 0) {
        if (FErrorLog)
            FErrorLog(GetToolString(TextNoJumperPins));
        return {};
    }
    const String NoPins = GetToolString(TextNoJumperPins);
    // Changes a line setting that holds for whatever is drawn next. The returns above come before
    // it, so the setting is put back at the end on every path that gets here.
    std::vector<plan::TPlanCallSpec> Lines{{"SetLineOptions", {0, 0, 500}}};
    std::vector<plan::TPlanCallSpec> Numbers;
    for (const TJumperDraw& J : Jumpers) {
        TKvnSymbol& A = *Terms[J.From];
        TKvnSymbol& Z = *Terms[J.To];
        int L = J.Level;
        // A level beyond the available pins is reported and drawn on the first pin instead of
        // being dropped; the list is known not to be empty at this point.
        if (L < 0 || L >= Pins.Count()) {
            if (FErrorLog)
                FErrorLog(NoPins + QStringLiteral("  ") + A.GetFullName() + u' ' + Z.GetFullName());
            L = 0;
        }
        const int Pin = Pins[L];
        // A pin point of a terminal placed on this page.
        const auto PinPoint = [&APlaced, Pin](TKvnSymbol& T, int ABox, TPoint& AResult) {
            const plan::TKvnSymbolConnPointList& TP = T.ConnectionsPoints();
            // Terminals may have fewer pins than the chosen number, and a box may have no placed
            // symbol. Either one skips this jumper and leaves the others.
            if (Pin >= TP.Count() || !APlaced[std::size_t(ABox)].Present)
                return false;
            const TPoint Q = APlaced[std::size_t(ABox)].Q;
            AResult = {Narrow(int64_t(Q.X) + TP[Pin].Pos().X),
                       Narrow(int64_t(Q.Y) + TP[Pin].Pos().Y)};
            return true;
        };
        TPoint PA, PZ;
        if (!PinPoint(A, J.From, PA)) {
            if (FErrorLog)
                FErrorLog(NoPins + A.GetFullName());
            continue;
        }
        if (!PinPoint(Z, J.To, PZ)) {
            if (FErrorLog)
                FErrorLog(NoPins + u' ' + Z.GetFullName());
            continue;
        }
        if (J.Kind == jkWithinPage) {
            Lines.push_back(PolyLineCall(APage, 1, {PA, PZ}));
            continue;
        }
        const bool FromEarlier = J.Kind == jkFromEarlierPage;
        const TPoint Ref = FromEarlier ? PA : PZ;
        // The end pieces are defined in row coordinates, so the pin's page point is taken back
        // there: first the origin is subtracted, then the transformation undone. ToPage brings the
        // results to the page again.
        const TPoint Row = plan::InverseTransformPoint(
            Narrow(int64_t(Ref.X) - ALayout.DiagramOrigin().X),
            Narrow(int64_t(Ref.Y) - ALayout.DiagramOrigin().Y), ALayout.CoordSystem());
        const TJumperEnd E = JumperEndPoints(Row.X, AParams.Height, FromEarlier);
        const TPoint E0 = ALayout.ToPage(E.End.X, E.End.Y);
        const TPoint E1 = ALayout.ToPage(E.Stub.X, E.Stub.Y);
        const TPoint E2 = ALayout.ToPage(E.Number.X, E.Number.Y);
        Numbers.push_back({"PlaceText", {QString::number(J.Number), APage, E2.X, E2.Y, 0, 1}});
        Lines.push_back(PolyLineCall(
            APage, 1, FromEarlier ? std::vector<TPoint>{E0, PZ} : std::vector<TPoint>{PA, E0}));
        // The short stub towards the number is drawn as a non-electrical line. The setting is
        // switched back at once, otherwise the jumpers that follow would lose their electrical
        // property too.
        Lines.push_back({"SetElectricalLines", {false}});
        Lines.push_back(PolyLineCall(APage, 1, {E0, E1}));
        Lines.push_back({"SetElectricalLines", {true}});
    }
    ARounds.Send(Lines);
    const std::vector<plan::TCallRounds::TAnswerPtr> Placed = ARounds.Send(Numbers);
    // The line options back before any other line is drawn.
    ARounds.Send({{"SetLineOptions", {0, 0, 250}}});
    return Placed;
}

} // namespace termplan
