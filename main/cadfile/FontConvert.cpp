/*
 * Turns one section of a font map file into pairs of character codes and replaces characters by
 * them. The constructor fills two parallel vectors, adding to both only when source and target are
 * accepted, so that an index into one is valid in the other. The text conversion sends its
 * characters one by one through the character lookup.
 */
#include "cadfile/FontConvert.h"

#include "files/DefinitionText.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <QFileInfo>

namespace {

// The code of AText: false when it is in no range; EConvertError when it is no number.
bool ReadCode(const String& AText, const String& ALine, char16_t& ACode)
{
    bool number = false;
    const qlonglong value = AText.trimmed().toLongLong(&number);
    if (!number)
        throw EConvertError(QStringLiteral("Font map line \"%1\" holds no number").arg(ALine));
    // The range is tested before the narrowing: as a char16_t, 65536 would become 0 and pass for a
    // real code.
    if (value < 1 || value > 65535)
        return false;
    ACode = char16_t(value);
    return true;
}

} // namespace

TFontConvert::TFontConvert(const String& AMapFile, const String& ASection)
{
    if (!QFileInfo::exists(AMapFile))
        return;
    TStringList lines;
    ReadIniSectionLines(AMapFile, ASection, &lines, String());
    for (int i = 0; i < lines.Count(); ++i) {
        const String line = lines.Strings(i);
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        char16_t source = 0;
        char16_t target = 0;
        if (!ReadCode(line.left(equals), line, source))
            continue;
        // The target is read only after its source was accepted: "0=abc" is skipped quietly, while
        // "200=abc" throws.
        if (!ReadCode(line.mid(equals + 1), line, target))
            continue;
        FFromMap.push_back(source);
        FToMap.push_back(target);
    }
}

QChar TFontConvert::Convert(QChar AChar) const
{
    // Searching from the end lets a later line override an earlier one with the same source. The
    // test comes before the decrement, so the unsigned index stops at 0 and an empty map returns
    // AChar.
    for (size_t i = FFromMap.size(); i-- > 0;)
        if (FFromMap[i] == AChar.unicode())
            return QChar(FToMap[i]);
    return AChar;
}

String TFontConvert::Convert(const String& AText) const
{
    String result = AText;
    // Each character is looked up once: with the pairs 200=201 and 201=202, a 200 becomes 201 and
    // not 202.
    for (QChar& c : result)
        if (c.unicode() > 128)
            c = Convert(c);
    return result;
}
