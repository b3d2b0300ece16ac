#pragma once

// The kinds of objects the object lister shows. The object list window has a list of the same
// kinds under partly equal names, so these live in a namespace of their own.

#include "platform/rtl/Sets.h"

#include <cstdint>

namespace objlister {

enum TObjectListerView : std::uint8_t {
    lc_None,
    lc_Symbols,
    lc_Signals,
    lc_WireNumbers,
    lc_Cables,
    lc_Terminals,
    lc_PLCIO,
    lc_PLCIOref,
    lc_Texts,
    lc_RefFrames,
    lc_Pages,
    lc_Lines
};

} // namespace objlister

using TObjectListerViewSet = TSet<objlister::TObjectListerView, 16>;

inline TObjectListerViewSet SymbolViews()
{
    using namespace objlister;
    return {lc_Symbols, lc_Signals, lc_WireNumbers, lc_Cables, lc_Terminals};
}

inline TObjectListerViewSet ComponentViews()
{
    using namespace objlister;
    return {lc_Symbols, lc_Cables, lc_Terminals};
}
