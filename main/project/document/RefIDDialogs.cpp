/*
 * Holds one shared set of dialogs; setting replaces it whole, so changing one entry means starting
 * from a copy of the current set.
 */
#include "project/document/RefIDDialogs.h"

namespace {

TRefIDDialogs& Hooks()
{
    static TRefIDDialogs Value;
    return Value;
}

} // namespace

void SetRefIDDialogs(const TRefIDDialogs& ADialogs)
{
    Hooks() = ADialogs;
}

const TRefIDDialogs& RefIDDialogs()
{
    return Hooks();
}
