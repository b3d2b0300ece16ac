// Whether the project's designations are used by its pages.

#include "project/ReferenceIDs.h"
#include "project/document/DocPage.h"
#include "project/document/Drawing.h"

bool TDrawing::ReferenceIDInUse(const TReferenceID* ARefID, TReferenceIDInUse InUseTest) const
{
    return FPages->ReferenceIDInUse(ARefID, InUseTest);
}
