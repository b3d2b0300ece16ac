#include "model/ListLineActions.h"

#include "foundation/TextUtils.h"

#include <algorithm>

int MoveLineUp(QStringList& ALines, int ALine)
{
    if (ALine <= 0 || ALine >= ALines.size())
        return ALine;
    ALines.move(ALine, ALine - 1);
    return ALine - 1;
}

int MoveLineDown(QStringList& ALines, int ALine)
{
    if (ALine < 0 || ALine + 1 >= ALines.size())
        return ALine;
    ALines.move(ALine, ALine + 1);
    return ALine + 1;
}

void SortLinesNaturally(QStringList& ALines)
{
    // A stable sort gives what exchanging neighbours while the first sorts after the second
    // gives, without its quadratic passes.
    std::stable_sort(ALines.begin(), ALines.end(),
                     [](const QString& A, const QString& B) { return NaturalGreater(B, A); });
}
