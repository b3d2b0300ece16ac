#pragma once

#include "foundation/SharedTypes.h"

// The page functions whose pages a list run fills (unit pages, the index and the lists).
inline bool IsGeneratedListFunction(TPageFunction AFunction)
{
    switch (AFunction) {
    case pf_Unit:
    case pf_Index:
    case pf_Part:
    case pf_Comp:
    case pf_Term:
    case pf_Cable:
    case pf_PLC:
        return true;
    default:
        return false;
    }
}
