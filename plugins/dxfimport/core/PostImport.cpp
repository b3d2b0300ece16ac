/*
 * Moves the pins of library types to nearby points of the page's lines. RecalcLibtypeConnections
 * gathers the line points once, into a list the object keeps, and then takes the library types one
 * by one. For each, the first placed symbol serves as the reference: its pin-name texts pick the
 * line points, which are mapped back into the library type's own coordinates. The resulting shift
 * goes to the library type and to each placed symbol of it. The list is not renewed, so lines
 * drawn after the first call are not seen by the same object.
 */
#include "PostImport.h"

#include "FigureOffsets.h"

#include "libraries/automation/abi/AllSafe.h"

#include <cstdlib>

namespace dxfimport {

using namespace kvn;

namespace {

constexpr int32_t SnapDistance = 2500;
constexpr int32_t SearchMargin = 3000;

TKvnPoint3DEx PositionOf(const KvnPtr<IKvnConnection>& AConnection)
{
    return TKvnPoint3DEx::FromKvn(safe::IKvnConnection(AConnection).Get_Position());
}

// The order of the host's list is kept: the index is what ties a pin of a library type to the same
// pin of a placed symbol.
std::vector<KvnPtr<IKvnConnection>> ConnectionsOf(const KvnPtr<IKvnConnections>& AConnections)
{
    std::vector<KvnPtr<IKvnConnection>> R;
    const safe::IKvnConnections C(AConnections);
    for (int I = 0; I < C.Get_Count(); ++I)
        R.push_back(C.Get_Item(I));
    return R;
}

// Null when the connection has no texts; the caller then leaves that pin where it is.
KvnPtr<IKvnText> PinNameText(const KvnPtr<IKvnConnection>& AConnection)
{
    const KvnPtr<IKvnConnectionTexts> Texts = safe::IKvnConnection(AConnection).Get_Texts();
    return Texts ? safe::IKvnConnectionTexts(Texts).Get_PinNameText() : nullptr;
}

} // namespace

TPostImport::TPostImport(const KvnPtr<IKvnDrawing>& ADrawing, const KvnPtr<IKvnPage>& APage,
                         TWarningEvent AOnWarning)
    : FKvnDrawing(ADrawing), FKvnPage(APage), FOnWarning(std::move(AOnWarning))
{
    if (!FKvnPage && FKvnDrawing)
        if (const KvnPtr<IKvnDocument> Doc = safe::IKvnDrawing(FKvnDrawing).Get_Document())
            FKvnPage = safe::IKvnDocument(Doc).Get_ActivePage();
}

void TPostImport::RecalcLibtypeConnections(const std::vector<KvnPtr<IKvnLibType>>& ALibtypes)
{
    if (!FKvnPage)
        return;
    if (!FLineEndPoints)
        CollectLineEndPoints();
    for (const KvnPtr<IKvnLibType>& L : ALibtypes) {
        try {
            MoveLibtypeConnectionsToLineEnds(L);
        } catch (const std::exception&) {
            if (FOnWarning)
                FOnWarning(QStringLiteral("Error calculating libtype connections, ") +
                           safe::IKvnLibType(L).Get_Name());
        }
    }
}

// An empty list gives a default point that cannot be told from a real one, so the caller checks
// for candidates first.
TKvnPoint3DEx TPostImport::FindNearestPoint(const TKvnPoint3DEx& APoint,
                                            const std::vector<TKvnPoint3DEx>& APoints)
{
    TKvnPoint3DEx Best{};
    int64_t BestDistance = -1;
    for (const TKvnPoint3DEx& P : APoints) {
        // Widened to 64 bits before subtracting, as the difference of two 32-bit coordinates may
        // not fit 32 bits.
        const int64_t D = std::llabs(int64_t(P.X) - APoint.X) + std::llabs(int64_t(P.Y) - APoint.Y);
        if (BestDistance < 0 || D <= BestDistance) {
            BestDistance = D;
            Best = P;
        }
    }
    return Best;
}

// Takes each point of each line, the inner vertices as well as the two ends. Setting the optional
// first marks the list as collected even when the page has no lines.
void TPostImport::CollectLineEndPoints()
{
    FLineEndPoints.emplace();
    const safe::IKvnLines Lines(safe::IKvnFigure(FKvnPage.Query<IKvnFigure>()).Get_Lines());
    for (int I = 0; I < Lines.Get_Count(); ++I) {
        const safe::IKvnPoints Points(safe::IKvnLine(Lines.Get_Item(I)).Get_Points());
        for (int J = 0; J < Points.Get_Count(); ++J)
            FLineEndPoints->push_back(
                TKvnPoint3DEx::FromKvn(safe::IKvnStatusPoint(Points.Get_Item(J)).Get_Position()));
    }
}

std::vector<KvnPtr<IKvnSymbol>>
TPostImport::GetSymbolsOfLibType(const KvnPtr<IKvnLibType>& ALibType) const
{
    // Symbols are matched by the handle of their library type, not by comparing interface
    // pointers.
    const int Handle = safe::IKvnLibType(ALibType).Get_Handle();
    std::vector<KvnPtr<IKvnSymbol>> R;
    const safe::IKvnSymbols Symbols(safe::IKvnPage(FKvnPage).Get_Symbols());
    for (int I = 0; I < Symbols.Get_Count(); ++I) {
        const KvnPtr<IKvnSymbol> S = Symbols.Get_Item(I);
        const KvnPtr<IKvnLibType> L = safe::IKvnSymbol(S).Get_LibType();
        if (L && safe::IKvnLibType(L).Get_Handle() == Handle)
            R.push_back(S);
    }
    return R;
}

// Points on the edge count as inside. Y grows upwards here, so Bottom is the smaller value once
// the rectangle is normalised. FLineEndPoints must have been collected before.
std::vector<TKvnPoint3DEx> TPostImport::GetEndPointsInRect(TKvnLongRect ARect) const
{
    NormalizeLongRect(ARect);
    std::vector<TKvnPoint3DEx> R;
    for (const TKvnPoint3DEx& P : *FLineEndPoints)
        if (P.X >= ARect.Left && P.X <= ARect.Right && P.Y >= ARect.Bottom && P.Y <= ARect.Top)
            R.push_back(P);
    return R;
}

void TPostImport::MoveLibtypeConnectionsToLineEnds(const KvnPtr<IKvnLibType>& ALibType)
{
    const std::vector<KvnPtr<IKvnSymbol>> Placed = GetSymbolsOfLibType(ALibType);
    if (Placed.empty())
        return;
    const safe::IKvnSymbol S(Placed.front());
    const int Direction = S.Get_Direction();
    // Only a symbol turned by whole quarters maps wire points back exactly.
    if (Direction % 900 != 0)
        return;
    const KvnPtr<IKvnLibTypeConnections> OwnList =
        safe::IKvnFigure(ALibType.Query<IKvnFigure>()).Get_Connections();
    const std::vector<KvnPtr<IKvnConnection>> Own = ConnectionsOf(OwnList);
    TKvnRect K{};
    S.GetRect(0, K);
    // Top grows by adding and Bottom by subtracting, so the search area is the symbol's rectangle
    // widened by SearchMargin on all four sides.
    const std::vector<TKvnPoint3DEx> Ends =
        GetEndPointsInRect({K.Left - SearchMargin, K.Top + SearchMargin, K.Right + SearchMargin,
                            K.Bottom - SearchMargin});
    const TKvnPoint3DEx At = TKvnPoint3DEx::FromKvn(S.Get_Position());
    const std::vector<KvnPtr<IKvnConnection>> Pins = ConnectionsOf(S.Get_Connections());
    // Pins are paired by index, as far as both lists reach. Without any line point nearby no pin
    // moves, but the separation after the loop still runs.
    for (int Kx = 0; !Ends.empty() && Kx < int(Pins.size()) && Kx < int(Own.size()); ++Kx) {
        const KvnPtr<IKvnText> Name = PinNameText(Pins[std::size_t(Kx)]);
        if (!Name)
            continue;
        const TKvnPoint3DEx P = TKvnPoint3DEx::FromKvn(safe::IKvnText(Name).Get_Position());
        // Candidates that share a coordinate with one of the library type's own pins are
        // dropped, the one at the pin's own list position kept.
        std::vector<TKvnPoint3DEx> Candidates = Ends;
        for (int I = int(Candidates.size()) - 1; I >= 0; --I) {
            if (I == Kx)
                continue;
            for (const KvnPtr<IKvnConnection>& Q : Own) {
                const TKvnPoint3DEx QP = PositionOf(Q);
                if (Candidates[std::size_t(I)].X == QP.X || Candidates[std::size_t(I)].Y == QP.Y) {
                    Candidates.erase(Candidates.begin() + I);
                    break;
                }
            }
        }
        if (Candidates.empty())
            continue;
        const TKvnPoint3DEx N = FindNearestPoint(P, Candidates);
        // The limit holds for each axis by itself: a point 2499 away in both X and Y is taken, one
        // 2500 away in X alone is not.
        if (std::llabs(int64_t(N.X) - P.X) >= SnapDistance ||
            std::llabs(int64_t(N.Y) - P.Y) >= SnapDistance)
            continue;
        // From the page back to the library type: undo the mirroring, turn back about the symbol's
        // position, then subtract that position. For an unturned symbol at (10000, 5000), a line
        // point at (12000, 7000) becomes (2000, 2000).
        TKvnPoint3DEx T = N;
        if (S.Get_HMirrored())
            MirrorPointX(T, At.X);
        if (S.Get_VMirrored())
            MirrorPointY(T, At.Y);
        RotatePoint3DAround(T, At, int16_t(-Direction));
        T = T - At;
        // Taken before the pin is moved, as afterwards the difference would be zero. An old pin at
        // (1500, 2000) and a new one at (2000, 2000) give a shift of (500, 0).
        const TKvnPoint3DEx D = T - PositionOf(Own[std::size_t(Kx)]);
        safe::IKvnConnection(Own[std::size_t(Kx)]).Set_Position(T.ToKvn());
        for (const KvnPtr<IKvnSymbol>& Each : Placed) {
            const safe::IKvnSymbol E(Each);
            const int Dir = E.Get_Direction();
            const bool H = E.Get_HMirrored(), V = E.Get_VMirrored();
            // The shift is in the library type's coordinates. It can be added to a symbol's pin as
            // it is only while the symbol is neither turned nor mirrored, so its placement is
            // reset here and put back afterwards.
            E.Set_Direction(0);
            E.Set_HMirrored(false);
            E.Set_VMirrored(false);
            const std::vector<KvnPtr<IKvnConnection>> Its = ConnectionsOf(E.Get_Connections());
            if (int(Its.size()) > Kx) {
                const KvnPtr<IKvnConnection>& C = Its[std::size_t(Kx)];
                OffsetStatusPoint(C.Query<IKvnStatusPoint>(), D.X, D.Y);
                // The host moved the texts with the pin; they stay where they were.
                OffsetConnectionTexts(C, {D.X, D.Y, 0}, -1);
            }
            E.Set_Direction(Dir);
            E.Set_HMirrored(H);
            E.Set_VMirrored(V);
        }
    }
    // A line point stays available after a pin took it, so two pins can end on the same one; they
    // are separated only after the last pin has moved.
    SeparateCoincidentConnections(OwnList);
    for (const KvnPtr<IKvnSymbol>& Each : Placed)
        SeparateCoincidentConnections(safe::IKvnSymbol(Each).Get_Connections());
}

} // namespace dxfimport
