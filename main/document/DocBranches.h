#pragma once

// What the branch-symbol services share.

#include "document/DocPage.h"
#include "model/Line.h"

// Pages that take part in placing, removing and converting branch symbols.
inline bool BranchPage(const TDocPage& P)
{
    if (P.PageType() != pt_Schematic)
        return false;
    switch (P.PageFunction()) {
    case pf_Normal:
    case pf_Ignore:
    case pf_Power:
    case pf_Ostrell:
    case pf_CablePlan:
    case pf_ConnPlan:
        return true;
    default:
        return false;
    }
}

// The line a point belongs to; nil for a pin or a loose point.
inline TGdrLine* LineOfPoint(const TJoinPoint* P)
{
    return P ? const_cast<TGdrLine*>(dynamic_cast<const TGdrLine*>(P->LineOfPoint())) : nullptr;
}
