#pragma once

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

// One design-check finding on a drawing object. The object counts as marked while FKind is not
// wkNone; FDesignCheckOption names the rule that raised it (dck_None for none).
struct TWarningsAndErrors {
    TWarningKind FKind = wkNone;
    String FHint;
    TDesignCheckKind FDesignCheckOption = dck_None;

    void SetKind(TWarningKind AKind) { FKind = AKind; }
    void SetHint(const String& AText) { FHint = AText; }
};
