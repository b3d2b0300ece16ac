/*
 * Works out, as plain values and before any placing, what goes between and beside the lines of a
 * page. For cables, CentreCableOffsets yields centred offsets and a spacing, and PlanCableWires
 * multiplies the two into one wire position per line. For jumpers, PlanJumpers takes the level of
 * each box from JumperLevels and adds the links and their numbers. Offsets, reference points and
 * levels run parallel to their line or box list, so one index fits them all. A group of -1 means
 * no jumper.
 */
#include "tools/plans/terminal/GapExtras.h"

#include "tools/plans/core/PlanDiagramBase.h"
#include "tools/toolclient/Kvn.h"
#include "tools/toolkit/PlanHelpers.h"

#include "tools/plans/terminal/RowArith.h"

#include "platform/rtl/Exceptions.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace termplan {

namespace {

constexpr int TextCableTextsOverlap = 15320;
constexpr int32_t ScreenCorner = 5000;

int Group(const TCSymBoxList& AColumn, int ABox)
{
    return AColumn[ABox]->SubGroups.IDLaske;
}

bool InColumn(const TCSymBoxList& AColumn, int AGroup)
{
    for (int I = 0; I < AColumn.Count(); ++I) {
        if (Group(AColumn, I) == AGroup)
            return true;
    }
    return false;
}

// The first entry of that group, or null. The pointer leads into AList itself, so it must be used
// before the list grows.
const std::pair<int, int>* Carried(const TJumperList& AList, int AGroup)
{
    for (const auto& P : AList) {
        if (P.first == AGroup)
            return &P;
    }
    return nullptr;
}

} // namespace

TCableSpacing CentreCableOffsets(const TIntList& AOffsets, int32_t ABandWidth,
                                 int32_t ACableLineOffset,
                                 const std::function<void(const String&)>& AErrorLog)
{
    TCableSpacing Result;
    // Offsets 0, 1, 2 become -1, 0, 1; with an odd largest offset the halving truncates, so 0 to 3
    // become -1 to 2. An empty list gives 0, which also keeps the division below from running.
    const int32_t M = AOffsets.Count() > 0 ? AOffsets.Max() : 0;
    for (const int32_t V : AOffsets.Values())
        Result.Offsets.Add(V - M / 2);
    Result.Spacing = ACableLineOffset;
    // The M steps plus 5000 must fit the band. With M 2, a spacing of 10000 and a band of 20000,
    // the 25000 needed are too many, so the spacing becomes 15000 / 2 = 7500, then rounded down,
    // since rounding up could overrun the band again.
    if (M > 0 && int64_t(ABandWidth) < int64_t(ACableLineOffset) * M + 5000) {
        Result.Spacing = FloorToSnap(Narrow((int64_t(ABandWidth) - 5000) / M));
        // Cables on top of each other (or mirrored out of the band) help nobody: one snap apart.
        const int32_t Snap = PlanGlobals().Snap();
        if (Result.Spacing < Snap) {
            Result.Spacing = Snap;
            if (AErrorLog)
                AErrorLog(GetToolString(TextCableTextsOverlap));
        }
    }
    return Result;
}

std::vector<TCableWire> PlanCableWires(const TCConnLineList& ALines, const TCableSpacing& ASpacing,
                                       const std::vector<TPoint>& ARef, bool AV)
{
    std::vector<int> Order(std::size_t(ALines.Count()));
    std::iota(Order.begin(), Order.end(), 0);
    // Only indexes are sorted, so K still finds its line, offset and reference point. The sort is
    // stable: lines at equal height keep their list order, which decides which of them gets the
    // cable's symbol.
    std::stable_sort(Order.begin(), Order.end(), [&ARef, AV](int A, int B) {
        return AV ? ARef[std::size_t(A)].Y > ARef[std::size_t(B)].Y
                  : ARef[std::size_t(A)].Y < ARef[std::size_t(B)].Y;
    });
    std::set<int> Placed;
    std::vector<TCableWire> Result;
    for (const int K : Order) {
        const TCConnLineInfo& Info = ALines[K]->Info();
        if (Info.CableIndex == -1 || Info.IsScreen)
            continue;
        TCableWire W;
        W.Line = K;
        W.Cable = Info.CableIndex;
        W.Offset = Narrow(int64_t(ASpacing.Offsets[K]) * ASpacing.Spacing);
        // True just for the first line of a cable met in this loop, so it depends on the sorting
        // above.
        W.NewSymbol = Placed.insert(Info.CableIndex).second;
        Result.push_back(W);
    }
    return Result;
}

std::vector<TPoint> ScreenLinePoints(TPoint AS, TPoint AT, bool AV)
{
    // Under AV the line leaves AS along y and reaches AT along x, otherwise the reverse: from (0,
    // 0) to (8000, 3000) the corner is (0, 3000) or (8000, 0).
    TPoint K = AV ? TPoint{AS.X, AT.Y} : TPoint{AT.X, AS.Y};
    if (AV && AT.Y == AS.Y)
        K = {Narrow(int64_t(AT.X) - ScreenCorner), AS.Y};
    else if (!AV && AT.X == AS.X)
        K = {AS.X, Narrow(int64_t(AT.Y) + ScreenCorner)};
    if (K == AS || K == AT)
        return {AS, AT};
    return {AS, K, AT};
}

TIntList JumperLevels(const TCSymBoxList& AColumn, const TJumperList& ALaskerBefore,
                      const TIntList& ALaskerAfter)
{
    // The column is rewritten as a row of names for plan::CableTrackNumbers: carried groups, then
    // one entry per box, empty without a jumper, then the groups going on. The entries at both
    // ends stretch a group's run to the page start or end.
    QStringList Names;
    int Before = 0, After = 0;
    for (const auto& P : ALaskerBefore) {
        if (InColumn(AColumn, P.first)) {
            Names << QString::number(P.first);
            ++Before;
        }
    }
    for (int I = 0; I < AColumn.Count(); ++I)
        Names << (Group(AColumn, I) == -1 ? String() : QString::number(Group(AColumn, I)));
    for (const int32_t G : ALaskerAfter.Values()) {
        if (InColumn(AColumn, G)) {
            Names << QString::number(G);
            ++After;
        }
    }
    const std::vector<int> Tracks = plan::CableTrackNumbers(Names);
    TIntList Result;
    for (int I = 0; I < AColumn.Count(); ++I) {
        // Skips the carried entries in front: with one carried group, box 0 reads entry 1.
        const int T = Tracks[std::size_t(Before + I)];
        Result.Add(T == -1 ? -1 : T - 1);
    }
    return Result;
}

std::vector<TJumperDraw> PlanJumpers(const TCSymBoxList& AColumn, const TJumperList& ALaskerBefore,
                                     const TIntList& ALaskerAfter)
{
    const TIntList Levels = JumperLevels(AColumn, ALaskerBefore, ALaskerAfter);
    std::vector<TJumperDraw> Result;
    const int N = AColumn.Count();
    std::set<int> Handled;
    for (int K = 0; K < N; ++K) {
        const int G = Group(AColumn, K);
        const auto* From = Carried(ALaskerBefore, G);
        if (G == -1 || Handled.count(G) || !From)
            continue;
        // From 0 stands for the page start, not for a link with box 0. Handled keeps further boxes
        // of the group from getting a second entry.
        Result.push_back({jkFromEarlierPage, 0, K, Levels[K], From->second});
        Handled.insert(G);
    }
    TJumperList Numbers = ALaskerBefore;
    // New numbers start one above the highest carried one: after 2 and 5 comes 6, with nothing
    // carried 1.
    int Next = 1;
    for (const auto& P : Numbers)
        Next = std::max(Next, P.second + 1);
    for (int J = 0; J < N; ++J) {
        const int G = Group(AColumn, J);
        if (G == -1 || Handled.count(G) || ALaskerAfter.IndexOf(G) < 0)
            continue;
        int Last = J;
        for (int E = J; E < N; ++E) {
            if (Group(AColumn, E) == G)
                Last = E;
        }
        int Number = 0;
        if (const auto* Known = Carried(Numbers, G)) {
            Number = Known->second;
        } else {
            Number = Next++;
            Numbers.push_back({G, Number});
        }
        Result.push_back({jkToLaterPage, Last, N - 1, Levels[Last], Number});
        Handled.insert(G);
    }
    std::vector<bool> Drawn(std::size_t(N), false);
    for (int P = 0; P < N; ++P) {
        if (Drawn[std::size_t(P)] || Group(AColumn, P) == -1)
            continue;
        // Follows a group from box to box, then goes on down the column. Groups 7, 8, 7, 8 give 0
        // to 2, and 1 to 3 on the next round of P. Drawn marks boxes already linked onwards, so
        // the repeated passes add no link twice.
        int J = P;
        while (J < N) {
            const int G = Group(AColumn, J);
            int Q = -1;
            if (!Drawn[std::size_t(J)] && G != -1) {
                for (int I = J + 1; I < N && Q < 0; ++I) {
                    if (Group(AColumn, I) == G)
                        Q = I;
                }
            }
            if (Q < 0) {
                ++J;
                continue;
            }
            Result.push_back({jkWithinPage, J, Q, Levels[Q], 0});
            Drawn[std::size_t(J)] = true;
            J = Q;
        }
    }
    return Result;
}

TIntList JumperPins(const plan::TKvnSymbolList& ATerminals)
{
    TIntList Result;
    for (plan::TKvnSymbol* T : ATerminals.Symbols()) {
        if (T->Handle() == 0)
            continue;
        const plan::TKvnSymbolConnPointList& Pins = T->ConnectionsPoints();
        for (int P = 0; P < Pins.Count(); ++P) {
            if (Pins[P].OutputStatus != TKvnOutputStatus::osInput &&
                Pins[P].OutputStatus != TKvnOutputStatus::osOutput)
                Result.Add(P);
        }
        // Stops after the first terminal with a handle, even if none of its pins qualified.
        // Without such a terminal the list stays empty.
        break;
    }
    return Result;
}

TJumperEnd JumperEndPoints(int32_t AX, int32_t AHeight, bool AFromEarlierPage)
{
    // Both ends point away from the row: from a height of 100000 to 101000 and 102500, or from 0
    // to -1000 and -2500.
    if (AFromEarlierPage)
        return {{AX, AHeight},
                {AX, Narrow(int64_t(AHeight) + 1000)},
                {AX, Narrow(int64_t(AHeight) + 2500)}};
    return {{AX, 0}, {AX, -1000}, {AX, -2500}};
}

} // namespace termplan
