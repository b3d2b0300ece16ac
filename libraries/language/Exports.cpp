// The exports of one language string library. Which routines it has and their names come from
// the build (LANGUAGE_SHORT_EXPORT, LANGUAGE_WIDE_EXPORT); the table from its compiled script.

#include "libraries/language/strings/LanguageStrings.h"

#define LANGUAGE_EXPORT extern "C" __attribute__((visibility("default")))

extern const TStringTable LibraryStrings;

#ifdef LANGUAGE_SHORT_EXPORT
// The text in the system's ANSI code page as a short string: result holds 256 bytes.
LANGUAGE_EXPORT void LANGUAGE_SHORT_EXPORT(uint16_t id, unsigned char* result)
{
    try {
        FillShortString(LookupLibraryString(LibraryStrings, id), result);
    } catch (...) {
        if (result)
            result[0] = 0;
    }
}
#endif

#ifdef LANGUAGE_WIDE_EXPORT
// The text as a UTF-16 string from malloc; the caller frees it.
LANGUAGE_EXPORT char16_t* LANGUAGE_WIDE_EXPORT(uint16_t id)
{
    try {
        return NewWideString(LookupLibraryString(LibraryStrings, id));
    } catch (...) {
        return nullptr;
    }
}
#endif
