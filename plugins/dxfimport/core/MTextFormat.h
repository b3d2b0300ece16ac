#pragma once

// Inline formatting codes of a multi-line text: removed from the text; codes before the first
// character become the whole text's formatting, a few codes further in leave markers
// ("»" underline, "«" overline, "^" paragraph end).

#include "platform/rtl/Classes.h"

#include <vector>

namespace dxfimport {

enum TFormatMText {
    mtUnknown,
    mtUnknownWithValue,
    mtBold,
    mtItalic,
    mtFont,
    mtUnderline,
    mtUnderlineOff,
    mtOverline,
    mtOverlineOff,
    mtNonebreakingSpace,
    mtColor,
    mtHeight,
    mtStackText,
    mtSpaceBtwCharactersFactor,
    mtOliqueingFactor,
    mtWidthFactor,
    mtAlignment,
    mtEndParagraph
};

struct TFormattingTag {
    TFormatMText Format = mtUnknown;
    String Value;
    int PosStart = 0; // 1-based, in the text being cleaned
    int Posend = 0;
};
using TFormattingTags = std::vector<TFormattingTag>;

enum TMTextUse {
    mtuWidthFactor = 1,
    mtuHeightFactor = 2,
    mtuFont = 4,
    mtuColor = 8,
    mtuBold = 16,
    mtuItalic = 32
};

struct TMTextFormatting {
    bool UseRawText = false;
    int Use = 0; // TMTextUse flags
    double TextWidthFactor = 0;
    double TextHeightFactor = 0;
    String Font;
    int Color = 0;
    bool Bold = false, Italic = false, Underlined = false;
    bool Uses(TMTextUse AFlag) const { return (Use & AFlag) != 0; }
};

TFormatMText FormatOfCodeLetter(QChar ALetter);
bool FormatTakesValue(TFormatMText AFormat);
void ParseMTextFormatting(const String& AText, TMTextFormatting& AFormatting, String& APlainText);

} // namespace dxfimport
