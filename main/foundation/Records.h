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

// The file time-stamp format: dates "dd-mm-yyyy" ("dd-mm-yy" without AFourDigitYear) with "-",
// times "hh:nn:ss" with ":". SetFileDateTimeFormat saves the date and time fields of the calling
// thread's format settings and switches them; RestoreDateTimeFormat brings back the last saved
// ones (nothing when none are saved). Other threads are never affected.
void SetFileDateTimeFormat(bool AFourDigitYear = true);
void RestoreDateTimeFormat();

// Sets the file time-stamp format for its lifetime, also when an error leaves the scope.
class TFileDateTimeFormatScope {
public:
    explicit TFileDateTimeFormatScope(bool AFourDigitYear = true)
    {
        SetFileDateTimeFormat(AFourDigitYear);
    }
    ~TFileDateTimeFormatScope() { RestoreDateTimeFormat(); }
    TFileDateTimeFormatScope(const TFileDateTimeFormatScope&) = delete;
    TFileDateTimeFormatScope& operator=(const TFileDateTimeFormatScope&) = delete;
};
