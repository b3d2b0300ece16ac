#include "plugins/translation/core/TextUtils.h"

#include "plugins/translation/core/Languages.h"

#include <vector>

namespace translation {

int CompareTextLocale(const String& AText1, const String& AText2, TLocaleID ALocale)
{
    const int Result = LocaleCollator(ALocale).compare(AText1, AText2);
    return Result < 0 ? -1 : (Result > 0 ? 1 : 0);
}

bool SameTextLocale(const String& AText1, const String& AText2, TLocaleID ALocale)
{
    return CompareTextLocale(AText1, AText2, ALocale) == 0;
}

bool MatchText(const String& AText, const String& ATextToFind, TMatchOptions AOptions,
               TLocaleID ALocale)
{
    const bool MatchCase = (AOptions & moMatchCase) != 0;
    if (AOptions & moWholeWord)
        return MatchCase ? AText == ATextToFind : SameTextLocale(AText, ATextToFind, ALocale);
    if (ATextToFind.isEmpty())
        return false;
    if (MatchCase)
        return AText.contains(ATextToFind);
    const QLocale& Locale = LocaleOf(ALocale);
    return Locale.toUpper(AText).contains(Locale.toUpper(ATextToFind));
}

String AsciiUpper(const String& AText)
{
    String Result = AText;
    for (QChar& C : Result)
        if (C >= u'a' && C <= u'z')
            C = QChar(C.unicode() - 32);
    return Result;
}

bool SameTextAscii(const String& A, const String& B)
{
    return A.size() == B.size() && AsciiUpper(A) == AsciiUpper(B);
}

namespace {

// The characters of the common substrings of A and B: the longest one (earliest in A, then in
// B), then the same on the parts left and right of it. Ranges wait on a stack of their own, so
// long texts cannot exhaust the call stack.
int CommonSubstringCount(const String& A, const String& B)
{
    struct TRange {
        int S1, E1, S2, E2; // half-open
    };
    std::vector<TRange> Stack{{0, int(A.size()), 0, int(B.size())}};
    std::vector<int> Previous, Current;
    int Count = 0;
    while (!Stack.empty()) {
        const TRange R = Stack.back();
        Stack.pop_back();
        if (R.S1 >= R.E1 || R.S2 >= R.E2)
            continue;
        const int Width = R.E2 - R.S2;
        Previous.assign(std::size_t(Width) + 1, 0);
        Current.assign(std::size_t(Width) + 1, 0);
        int BestLength = 0, BestI = 0, BestJ = 0;
        for (int I = R.S1; I < R.E1; ++I) {
            for (int J = R.S2; J < R.E2; ++J) {
                const std::size_t K = std::size_t(J - R.S2) + 1;
                if (A[I] != B[J]) {
                    Current[K] = 0;
                    continue;
                }
                const int Length = Previous[K - 1] + 1;
                Current[K] = Length;
                const int StartI = I - Length + 1, StartJ = J - Length + 1;
                if (Length > BestLength ||
                    (Length == BestLength &&
                     (StartI < BestI || (StartI == BestI && StartJ < BestJ)))) {
                    BestLength = Length;
                    BestI = StartI;
                    BestJ = StartJ;
                }
            }
            std::swap(Previous, Current);
        }
        if (BestLength == 0)
            continue;
        Count += BestLength;
        Stack.push_back({R.S1, BestI, R.S2, BestJ});
        Stack.push_back({BestI + BestLength, R.E1, BestJ + BestLength, R.E2});
    }
    return Count;
}

} // namespace

double RatcliffSimilarity(const String& AText1, const String& AText2, bool AMatchCase)
{
    const String A = AMatchCase ? AText1 : AsciiUpper(AText1);
    const String B = AMatchCase ? AText2 : AsciiUpper(AText2);
    if (A == B)
        return 100;
    if (A.isEmpty() || B.isEmpty())
        return 0;
    return 200.0 * CommonSubstringCount(A, B) / double(A.size() + B.size());
}

bool TextIsLike(const String& AText1, const String& AText2, TTextIsLikeScoresRec& AScores)
{
    AScores = {};
    AScores.Ratcliff = RatcliffSimilarity(AText1, AText2, false);
    return AScores.Ratcliff > 93;
}

String StripDigits(const String& AText)
{
    String Result;
    Result.reserve(AText.size());
    const qsizetype Length = AText.size();
    qsizetype I = 0;
    while (I < Length) {
        if (AText[I] < u'0' || AText[I] > u'9') {
            Result.append(AText[I++]);
            continue;
        }
        const qsizetype Start = I;
        while (I < Length && AText[I] >= u'0' && AText[I] <= u'9')
            ++I;
        if (Start > 0 && I < Length)
            Result.append(u'#');
    }
    return Result;
}

} // namespace translation
