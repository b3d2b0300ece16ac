/*
 * Converts decimal digits to an int with a range check; TryParseWholeNumber handles the sign and
 * leaves the digits to ReadDigitRun.
 */
#include "foundation/TextInternal.h"

#include <limits>

namespace textinternal {

bool ReadDigitRun(QStringView S, qsizetype& APos, int& AValue)
{
    qsizetype i = APos;
    qint64 value = 0;
    while (i < S.size() && S[i] >= u'0' && S[i] <= u'9') {
        value = value * 10 + (S[i].unicode() - u'0');
        // Checked after every digit, so the 64-bit value cannot overflow however long the run is.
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
    // Anything left behind the digits makes the text invalid, such as "12a".
    if (!ReadDigitRun(S, pos, magnitude) || pos != S.size())
        return false;
    AValue = negative ? -magnitude : magnitude;
    return true;
}

} // namespace textinternal
