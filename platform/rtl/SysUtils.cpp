#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

QChar AsciiUpper(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c;
}

} // namespace

int CompareStr(const String& s1, const String& s2)
{
    return Sign(QString::compare(s1, s2, Qt::CaseSensitive));
}

int CompareText(const String& s1, const String& s2)
{
    const qsizetype n = std::min(s1.size(), s2.size());
    for (qsizetype i = 0; i < n; ++i) {
        const ushort a = AsciiUpper(s1[i]).unicode();
        const ushort b = AsciiUpper(s2[i]).unicode();
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (s1.size() == s2.size())
        return 0;
    return s1.size() < s2.size() ? -1 : 1;
}

bool SameStr(const String& s1, const String& s2)
{
    return s1 == s2;
}

bool SameText(const String& s1, const String& s2)
{
    return s1.size() == s2.size() && CompareText(s1, s2) == 0;
}

int AnsiCompareStr(const String& s1, const String& s2)
{
    return CompareStr(s1, s2);
}

int AnsiCompareText(const String& s1, const String& s2)
{
    return Sign(QString::compare(s1, s2, Qt::CaseInsensitive));
}

bool AnsiSameStr(const String& s1, const String& s2)
{
    return s1 == s2;
}

bool AnsiSameText(const String& s1, const String& s2)
{
    return AnsiCompareText(s1, s2) == 0;
}

String AnsiQuotedStr(const String& s, QChar quote)
{
    String result;
    result.reserve(s.size() + 2);
    result += quote;
    for (QChar c : s) {
        result += c;
        if (c == quote)
            result += quote;
    }
    result += quote;
    return result;
}

String QuotedStr(const String& s)
{
    return AnsiQuotedStr(s, u'\'');
}
