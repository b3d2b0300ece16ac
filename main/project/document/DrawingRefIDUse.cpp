// Whether the project's designations are used by its pages.

#include "project/ReferenceIDs.h"
#include "project/document/DocPage.h"
#include "project/document/Drawing.h"

bool TDrawing::ReferenceIDInUse(const TReferenceID* ARefID, TReferenceIDInUse InUseTest) const
{
    return FPages->ReferenceIDInUse(ARefID, InUseTest);
}

TUsedRefIDStatus TDrawing::UpdateReferenceIDsUsed()
{
    TUsedRefIDStatus Status;
    const TAspectKindSet Kinds = FReferenceIDs->AspectKinds();
    for (TAspectKind A : {asFunction, asLocation, asProduct}) {
        TReferenceIDList* L = Kinds.Contains(A) ? FReferenceIDs->List(A) : nullptr;
        if (!L)
            continue;
        int Used = 0;
        for (int I = 0; I < L->Count(); ++I) {
            TReferenceID* R = L->GetReferenceIDs(I);
            if (!R)
                continue;
            R->SetUsed(ReferenceIDInUse(R, ri_All));
            Used += R->Used() ? 1 : 0;
        }
        L->SetUsedCount(Used);
        if (Used < L->Count())
            Status.UnUsed[A] = true;
    }
    return Status;
}
