#pragma once

// The character conversion of texts from old single-byte files: pairs of 16-bit character
// codes read from the font map file, one section per keyboard.

#include "platform/rtl/Types.h"

#include <vector>

class TFontConvert {
public:
    // Reads section ASection ("<keyboard>.CHR") of AMapFile: lines "source=target" of decimal
    // codes 1 to 65535; a pair with a target outside that range is dropped. No file: no pairs.
    // EConvertError for a source, or the target of an accepted source, that is no number.
    TFontConvert(const String& AMapFile, const String& ASection);

    // The target of the last pair whose source is the character; the character without one.
    QChar Convert(QChar AChar) const;
    // Characters above 128 through the pairs.
    String Convert(const String& AText) const;
    int Count() const { return int(FFromMap.size()); }

private:
    std::vector<char16_t> FFromMap;
    std::vector<char16_t> FToMap;
};
