/*
 * Finds a text by number in a sorted table and hands it out either as a UTF-16 copy from malloc or
 * as a length byte followed by code page bytes. Both forms start from the same lookup, so an
 * unknown number ends as an empty text, not as an error. The names at the end tell a loader which
 * export stands for which ordinal.
 */
#include "libraries/language/strings/LanguageStrings.h"

#include "foundation/CodePage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

String LookupLibraryString(const TStringTable& table, uint16_t id)
{
    const TStringEntry* end = table.Entries + table.Count;
    const TStringEntry* found =
        std::lower_bound(table.Entries, end, id,
                         [](const TStringEntry& e, uint16_t wanted) { return e.Id < wanted; });
    // lower_bound stops at the first id not below the wanted one: with ids 5 and 9, asking for 7
    // lands on 9, so the id must be compared.
    if (found == end || found->Id != id)
        return {};
    return QString::fromUtf16(found->Text).left(MaxLibraryStringLength);
}

QByteArray ToShortStringBytes(const String& text, int codePage)
{
    QByteArray bytes = StringToCodePage(text, codePage);
    if (bytes.size() <= MaxShortStringLength)
        return bytes;
    // Longer: add whole characters (a surrogate pair stays together) while they fit.
    bytes.clear();
    for (int i = 0; i < text.size();) {
        const int n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray one = StringToCodePage(text.mid(i, n), codePage);
        // After 254 bytes a two-byte character would make 256, so it stays out and the result ends
        // at 254.
        if (bytes.size() + one.size() > MaxShortStringLength)
            break;
        bytes += one;
        i += n;
    }
    return bytes;
}

void FillShortString(const String& text, unsigned char* result)
{
    if (!result)
        return;
    const QByteArray bytes = ToShortStringBytes(text, SystemAnsiCodePage());
    result[0] = static_cast<unsigned char>(bytes.size());
    std::memcpy(result + 1, bytes.constData(), size_t(bytes.size()));
}

char16_t* NewWideString(const String& text)
{
    // One unit more for the NUL, so an empty text still takes two bytes and null can only mean
    // that memory ran out.
    const size_t bytes = (size_t(text.size()) + 1) * sizeof(char16_t);
    auto* copy = static_cast<char16_t*>(std::malloc(bytes));
    if (copy)
        std::memcpy(copy, text.utf16(), bytes);
    return copy;
}

std::vector<const char*> LanguageLibraryOrdinalNames(const String& baseName)
{
    if (baseName.compare(QLatin1String("Nessel"), Qt::CaseInsensitive) == 0)
        return {"ls", "lsw"};
    if (baseName.compare(QLatin1String("Tessaro"), Qt::CaseInsensitive) == 0)
        return {"lsansi", "lswide"};
    if (baseName.compare(QLatin1String("Kvntl"), Qt::CaseInsensitive) == 0)
        return {"ls", "ls_wide"};
    return {"ls"};
}
