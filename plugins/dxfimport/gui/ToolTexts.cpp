/*
 * Looks a numbered text up; an empty result or a std::exception yields the caller's UTF-8 English
 * text.
 */
#include "ToolTexts.h"

#include "plugins/base/ToolLanguage.h"

namespace dxfimport {

String ToolText(int ANumber, const char* AEnglish)
{
    try {
        const String T = TlGetLanguageText(ANumber);
        if (!T.isEmpty())
            return T;
    } catch (const std::exception&) {
    }
    return QString::fromUtf8(AEnglish);
}

} // namespace dxfimport
