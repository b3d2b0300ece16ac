/*
 * Builds the symbols and lines of the in-memory page and answers the few queries that need
 * computing. The builders return the index under which the other methods find the new entry.
 */
#include "routing/TestRoutePage.h"

#include <algorithm>
#include <cmath>

int TTestRoutePage::AddSymbol(const TKvnRect& ABox, TSymbolType AType)
{
    TTestRouteSymbol S;
    S.Box = ABox;
    S.Type = AType;
    // The reference point is the box's left bottom corner at height 0 unless the test changes it
    // afterwards.
    S.Position = {ABox.Left, ABox.Bottom, 0};
    Symbols.push_back(std::move(S));
    return int(Symbols.size()) - 1;
}

int TTestRoutePage::AddLine(std::vector<TKvnPoint3D> APoints, Integer AStyle, bool AElectrical,
                            Integer ADistance)
{
    TTestRouteLine L;
    L.Route.Points = std::move(APoints);
    L.Route.Style = AStyle;
    L.Route.Electrical = AElectrical;
    L.Route.Distance = ADistance;
    Lines.push_back(std::move(L));
    return int(Lines.size()) - 1;
}

double TTestRoutePage::LineLength(int I) const
{
    const std::vector<TKvnPoint3D>& P = Lines.at(size_t(I)).Route.Points;
    double L = 0;
    // Sums the 3-D distances: (0,0,0), (3,4,0), (3,4,12) gives 5 + 12 = 17. No point or a single
    // one gives 0.
    for (size_t K = 1; K < P.size(); ++K)
        L += std::sqrt(std::pow(double(P[K].X) - P[K - 1].X, 2) +
                       std::pow(double(P[K].Y) - P[K - 1].Y, 2) +
                       std::pow(double(P[K].Z) - P[K - 1].Z, 2));
    return L;
}

int TTestRoutePage::SymbolAt(Integer X, Integer Y) const
{
    for (size_t I = 0; I < Symbols.size(); ++I) {
        const TKvnRect& B = Symbols[I].Box;
        // Accepts a box with its edges in either order, borders included; where boxes overlap, the
        // lowest index wins.
        if (std::min(B.Left, B.Right) <= X && X <= std::max(B.Left, B.Right) &&
            std::min(B.Top, B.Bottom) <= Y && Y <= std::max(B.Top, B.Bottom))
            return int(I);
    }
    return -1;
}

void TTestRoutePage::SetCableQuantity(const TRouterCableSymbol& ASymbol, double AQuantity)
{
    for (size_t I = 0; I < DiagramCables.size(); ++I)
        if (DiagramCables[I].Page == ASymbol.Page && DiagramCables[I].Symbol == ASymbol.Symbol) {
            // Grows the list to match DiagramCables without touching quantities already there; -1
            // marks a cable not written yet.
            CableQuantities.resize(DiagramCables.size(), -1);
            CableQuantities[I] = AQuantity;
        }
}
