/*
 * Orders the boxes of one column by the lines to its partner column. Each line becomes a pair of
 * box indices, the ordered side first. Sort brings the pairs of a box together, and GetColumnOrder
 * then takes each box once.
 */
#include "tools/plans/terminal/ColumnOrder.h"

#include <map>
#include <vector>

namespace termplan {

TCalcSymbolSort::TCalcSymbolSort(bool AListIsLeft, const TCConnLineList& AConnLineList)
{
    for (int i = 0; i < AConnLineList.Count(); ++i) {
        const TCConnLine& line = *AConnLineList[i];
        FListOfConnections.push_back(
            {line.SymBoxIndex(AListIsLeft), line.SymBoxIndex(!AListIsLeft)});
    }
}

void TCalcSymbolSort::Sort()
{
    // Each later pair goes right behind the first of its box, in front of those moved before it.
    std::map<int, std::vector<TCSSConn>> later;
    std::vector<TCSSConn> firsts;
    for (const TCSSConn& conn : FListOfConnections) {
        auto [it, isNew] = later.try_emplace(conn.OrigFromSym);
        if (isNew)
            firsts.push_back(conn);
        else
            it->second.push_back(conn);
    }
    FListOfConnections.clear();
    for (const TCSSConn& first : firsts) {
        FListOfConnections.push_back(first);
        const std::vector<TCSSConn>& rest = later[first.OrigFromSym];
        // Reversed, since each later pair was moved in front of the earlier ones: (1,4) (2,5)
        // (1,6) (1,7) becomes (1,4) (1,7) (1,6) (2,5).
        FListOfConnections.insert(FListOfConnections.end(), rest.rbegin(), rest.rend());
    }
}

TIntList GetColumnOrder(bool AListIsLeft, const TCConnLineList& AConnLineList)
{
    TCalcSymbolSort sort(AListIsLeft, AConnLineList);
    sort.Sort();
    TIntList result;
    for (const TCSSConn& conn : sort.Connections()) {
        // Pairs with -1 take part in the sort and drop out only here.
        if (conn.OrigFromSym != -1 && result.IndexOf(conn.OrigFromSym) == -1)
            result.Add(conn.OrigFromSym);
    }
    return result;
}

} // namespace termplan
