#pragma once

// The colour boxes show pen indexes 14 and 15 the other way round; every other index is its own
// value. Each routine is its own inverse, so the two are the same mapping.

constexpr int PenIndexToColorValue(int APenIndex)
{
    return APenIndex == 14 ? 15 : APenIndex == 15 ? 14 : APenIndex;
}

constexpr int ColorValueToPenIndex(int AColorValue)
{
    return PenIndexToColorValue(AColorValue);
}
