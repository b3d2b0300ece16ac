// Whether the project's designations are used by its pages.

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"

bool TDrawing::ReferenceIDInUse(const TReferenceID* ARefID, TReferenceIDInUse InUseTest) const
{
    return FPages->ReferenceIDInUse(ARefID, InUseTest);
}
