#pragma once

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

// One design-check warning attached to a drawing object. Copied by value.
struct TWarningsAndErrors {
    TWarningKind FKind = wkNone;
    String FHint;
    // The rule that raised it; the online design check writes dck_None when it clears one.
    TDesignCheckKind FDesignCheckOption = dck_None;

    void SetKind(TWarningKind Kind) { FKind = Kind; }
    void SetHint(const String& Text) { FHint = Text; }

    bool operator==(const TWarningsAndErrors&) const = default;
};
