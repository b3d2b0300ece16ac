#pragma once

#include <cstddef>

// Asks for the cache lines of an object of class T (or smaller) at AObject that a loop is about
// to visit: drawing walks lists of separately allocated objects whose memory is cold, and each
// visit would otherwise wait for its object's lines one after another. Reads nothing and casts
// nothing, so any entry of a list may be named; a null pointer asks for nothing.
template <class T> inline void PrefetchObject(const void* AObject)
{
    if (!AObject)
        return;
    const char* P = static_cast<const char*>(AObject);
    for (std::size_t Off = 0; Off < sizeof(T); Off += 64)
        __builtin_prefetch(P + Off);
}

// Visits the indexes 0 .. Count() - 1 of AList in order, asking for the lines of entry I + 1 (an
// object of class T or smaller) while entry I is visited. AList needs Count() and
// GetItemAsPointer(int); the count is read again at every step, as the visit may change it.
template <class T, class TList, class TVisit>
inline void ForEachIndexAhead(const TList& AList, TVisit AVisit)
{
    for (int I = 0; I < AList.Count(); ++I) {
        if (I + 1 < AList.Count())
            PrefetchObject<T>(AList.GetItemAsPointer(I + 1));
        AVisit(I);
    }
}

// The same over the indexes that AHeld(I) takes only, asking for the lines of the next one it
// takes: a tile of a page walks every list but draws a few of its entries, and the lines of the
// others would only crowd the cache.
template <class T, class TList, class THeld, class TVisit>
inline void ForEachHeldIndexAhead(const TList& AList, THeld AHeld, TVisit AVisit)
{
    const auto NextHeld = [&](int AFrom) {
        while (AFrom < AList.Count() && !AHeld(AFrom))
            ++AFrom;
        return AFrom;
    };
    for (int I = NextHeld(0); I < AList.Count();) {
        const int Next = NextHeld(I + 1);
        if (Next < AList.Count())
            PrefetchObject<T>(AList.GetItemAsPointer(Next));
        AVisit(I);
        I = Next;
    }
}

// The walk of one tile of a picture drawn in tiles: the indexes whose span (ASpans[I]) holds
// ACell, or every index without spans (the whole picture).
template <class T, class TList, class TSpan, class TCell, class TVisit>
inline void ForEachIndexOfCellAhead(const TList& AList, const TSpan* ASpans, const TCell& ACell,
                                    TVisit AVisit)
{
    if (ASpans)
        ForEachHeldIndexAhead<T>(
            AList, [&](int I) { return ASpans[I].Holds(ACell); }, AVisit);
    else
        ForEachIndexAhead<T>(AList, AVisit);
}
