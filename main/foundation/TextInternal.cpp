#include "foundation/TextInternal.h"

#include <limits>

namespace textinternal {

namespace {
bool IsTrimmed(QChar c)
{
    return c.unicode() <= 32;
}
} // namespace

String Trim(const String& S)
{
    qsizetype first = 0;
    qsizetype last = S.size();
    while (first < last && IsTrimmed(S[first]))
        ++first;
    while (last > first && IsTrimmed(S[last - 1]))
        --last;
    return S.mid(first, last - first);
}

String TrimLeft(const String& S)
{
    qsizetype first = 0;
    while (first < S.size() && IsTrimmed(S[first]))
        ++first;
    return S.mid(first);
}

String TrimRight(const String& S)
{
    qsizetype last = S.size();
    while (last > 0 && IsTrimmed(S[last - 1]))
        --last;
    return S.left(last);
}

bool ReadDigitRun(const String& S, qsizetype& APos, int& AValue)
{
    qsizetype i = APos;
    qint64 value = 0;
    while (i < S.size() && S[i] >= u'0' && S[i] <= u'9') {
        value = value * 10 + (S[i].unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return false;
        ++i;
    }
    if (i == APos)
        return false;
    APos = i;
    AValue = static_cast<int>(value);
    return true;
}

bool TryParseWholeNumber(const String& S, int& AValue)
{
    qsizetype pos = 0;
    bool negative = false;
    if (pos < S.size() && (S[pos] == u'-' || S[pos] == u'+')) {
        negative = S[pos] == u'-';
        ++pos;
    }
    int magnitude = 0;
    if (!ReadDigitRun(S, pos, magnitude) || pos != S.size())
        return false;
    AValue = negative ? -magnitude : magnitude;
    return true;
}

} // namespace textinternal
