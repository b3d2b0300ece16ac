#pragma once
// The editor's own texts: from the tool texts when the home folder holds "Language.ini", else
// built in.

#include "platform/rtl/Types.h"

namespace exchangeeditor {

struct TExchangeEditorTexts {
    String Caption;
    String SaveQuestion;
    String SaveBeforeMail;
    String OverwriteQuestion;
    String AboutTitle;
    String AboutDescription;
    String WebAddress;
    String CodePageMissing;
    String CodePageRecommended;
    String CodePageDiscarded;
    String WarningCaption;
    // "description|pattern|..." as the tool texts store file filters.
    String FileFilter;

    static TExchangeEditorTexts Load(bool ALocalized);
};

// The download address of the built-in texts and of a settings file without one.
extern const char* const DefaultWendralLink;

// A "description|pattern|..." filter as a file dialog takes it.
String DialogFileFilter(const String& AFilter);
// The first "%s" replaced by the value.
String FormatOne(const String& AFormat, const String& AValue);

} // namespace exchangeeditor
