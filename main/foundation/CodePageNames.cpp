/*
 * Maps character-set words to code pages and code pages to display names. A name is sought in the
 * caller's override text first, then in a fixed list, then from the system's converters, and ends
 * as the bare number, so a code page without a known name still shows something.
 */
#include "foundation/CodePageNames.h"

#include "foundation/CodePage.h"

namespace {

const char* BuiltInName(int ACodePage)
{
    switch (ACodePage) {
    case 1250:
        return "Central Europe";
    case 1251:
        return "Cyrillic";
    case 1252:
        return "Western Europe/Latin I";
    case 1253:
        return "Greek";
    case 1254:
        return "Turkish";
    case 1255:
        return "Hebrew";
    case 1256:
        return "Arabic";
    case 1257:
        return "Baltic";
    case 1258:
        return "Vietnam";
    case 874:
        return "Thai";
    case 932:
        return "Japanese Shift-JIS";
    case 936:
        return "Simplified Chinese GBK";
    case 949:
        return "Korean";
    case 950:
        return "Traditional Chinese Big5";
    }
    return nullptr;
}

// The name the override gives ACodePage; false when it has no entry for it.
bool OverrideName(int ACodePage, const String& AOverride, String& AName)
{
    qsizetype i = 0;
    const qsizetype n = AOverride.size();
    while (i < n) {
        const qsizetype eq = AOverride.indexOf(u'=', i);
        if (eq < 0)
            return false;
        const String number = AOverride.mid(i, eq - i).trimmed();
        qsizetype j = eq + 1;
        while (j < n && AOverride.at(j) == u' ')
            ++j;
        String name;
        // A quoted name is taken as it stands, and the separator is sought after the closing
        // quote: in "1250='A; B';1251=C" the first name is "A; B". Without a closing quote the
        // name runs to the end of the text.
        if (j < n && AOverride.at(j) == u'\'') {
            const qsizetype close = AOverride.indexOf(u'\'', j + 1);
            const qsizetype end = close < 0 ? n : close;
            name = AOverride.mid(j + 1, end - j - 1);
            const qsizetype sep = AOverride.indexOf(u';', end);
            i = sep < 0 ? n : sep + 1;
        } else {
            const qsizetype sep = AOverride.indexOf(u';', j);
            const qsizetype end = sep < 0 ? n : sep;
            name = AOverride.mid(j, end - j).trimmed();
            // May lead one past the end, which the loop condition accepts as finished.
            i = end + 1;
        }
        bool ok = false;
        // toInt gives 0 for unreadable text, so ok keeps such an entry from matching code page 0.
        // An entry "1250=" matches as well and yields an empty name, which the caller then shows.
        if (number.toInt(&ok) == ACodePage && ok) {
            AName = name;
            return true;
        }
    }
    return false;
}

} // namespace

int CharSetCodePage(const String& ACharSet)
{
    const String word = ACharSet.trimmed().toUpper();
    if (word == QLatin1String("POLISH") || word == QLatin1String("LATIN2"))
        return 1250;
    if (word == QLatin1String("RUSSIAN"))
        return 1251;
    if (word == QLatin1String("STANDARD"))
        return 1252;
    if (word == QLatin1String("BALTIC"))
        return 1257;
    return 0;
}

String CodePageName(int ACodePage, const String& AOverride)
{
    // 0 means the system's page here, not the one set for the program as in the conversion
    // routines.
    const int codePage = ACodePage == 0 ? SystemAnsiCodePage() : ACodePage;
    String name;
    if (OverrideName(codePage, AOverride, name))
        return name;
    if (const char* builtIn = BuiltInName(codePage))
        return String::fromLatin1(builtIn);
    name = CodePageSystemName(codePage);
    return name.isEmpty() ? String::number(codePage) : name;
}

int CountSubstring(const String& ASub, const String& AText)
{
    if (ASub.isEmpty() || AText.isEmpty())
        return 0;
    // Overlapping finds count: "aa" occurs twice in "aaa".
    return int(AText.count(ASub));
}
