/*
 * Compares texts in three ways: with the collator of a locale, with only the ASCII letters folded,
 * and by a similarity from 0 to 100. The similarity path runs from TextIsLike to
 * RatcliffSimilarity, which folds the letters into buffers, settles equal and empty texts at once
 * and leaves the rest to CommonSubstringCount. The working buffers belong to the thread and are
 * refilled on use, so calls on different threads do not disturb one another.
 */
#include "plugins/translation/core/TextUtils.h"

#include "plugins/translation/core/Languages.h"

#include <algorithm>
#include <vector>

namespace translation {

int CompareTextLocale(const String& AText1, const String& AText2, TLocaleID ALocale)
{
    // The collator promises only the sign of its result, so it is reduced to exactly -1, 0 or 1.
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
    // Compares the entire text, not a word inside it. This branch comes before the empty check, so
    // an empty search text does match an empty text here.
    if (AOptions & moWholeWord)
        return MatchCase ? AText == ATextToFind : SameTextLocale(AText, ATextToFind, ALocale);
    // Without this test contains would report an empty search text as found everywhere.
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
    // The distance between the cases is 32 in ASCII: "a" is 97 and becomes 65, "A". A letter such
    // as "é" lies outside the range and stays.
    for (QChar& C : Result)
        if (C >= u'a' && C <= u'z')
            C = QChar(C.unicode() - 32);
    return Result;
}

bool SameTextAscii(const String& A, const String& B)
{
    // Folding never changes the length, so texts of different size are told apart without building
    // two copies.
    return A.size() == B.size() && AsciiUpper(A) == AsciiUpper(B);
}

namespace {

// The characters of the common substrings of A and B: the longest one (earliest in A, then in
// B), then the same on the parts left and right of it. Ranges wait on a stack of their own, so
// long texts cannot exhaust the call stack; the buffers stay with the thread, since the
// suggestion search compares one key with every text of a dictionary.
int CommonSubstringCount(const char16_t* A, int LengthA, const char16_t* B, int LengthB)
{
    struct TRange {
        int S1, E1, S2, E2; // half-open
    };
    thread_local std::vector<TRange> Stack;
    thread_local std::vector<int> Previous, Current;
    Stack.assign(1, {0, LengthA, 0, LengthB});
    int Count = 0;
    while (!Stack.empty()) {
        const TRange R = Stack.back();
        Stack.pop_back();
        if (R.S1 >= R.E1 || R.S2 >= R.E2)
            continue;
        // One extra column at index 0 stays zero, so a match in the first column of the range can
        // read Previous[K - 1] and get length 1.
        const std::size_t Width = std::size_t(R.E2 - R.S2) + 1;
        Previous.assign(Width, 0);
        Current.assign(Width, 0);
        int BestLength = 0, BestI = 0, BestJ = 0;
        for (int I = R.S1; I < R.E1; ++I) {
            const char16_t CharA = A[I];
            for (int J = R.S2; J < R.E2; ++J) {
                const std::size_t K = std::size_t(J - R.S2) + 1;
                if (CharA != B[J]) {
                    // Must be written, not skipped: after the swap Current still holds the lengths
                    // of an older row.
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
        // For "abxcd" and "abcd" the first pass takes "ab"; its left parts are empty, and the
        // right parts "xcd" and "cd" give "cd", so Count is 4.
        Stack.push_back({R.S1, BestI, R.S2, BestJ});
        Stack.push_back({BestI + BestLength, R.E1, BestJ + BestLength, R.E2});
    }
    return Count;
}

// The text's characters, the ASCII letters upper-cased unless the case counts.
const char16_t* Prepared(const String& AText, bool AMatchCase, std::vector<char16_t>& ABuffer)
{
    // Points into AText itself, so the result is valid only while that text lives unchanged.
    if (AMatchCase)
        return reinterpret_cast<const char16_t*>(AText.utf16());
    ABuffer.resize(std::size_t(AText.size()));
    for (qsizetype I = 0; I < AText.size(); ++I) {
        const char16_t C = AText[I].unicode();
        ABuffer[std::size_t(I)] = C >= u'a' && C <= u'z' ? char16_t(C - 32) : C;
    }
    return ABuffer.data();
}

} // namespace

double RatcliffSimilarity(const String& AText1, const String& AText2, bool AMatchCase)
{
    // Two buffers are needed because both prepared texts are in use at the same time.
    thread_local std::vector<char16_t> Buffer1, Buffer2;
    const int Length1 = int(AText1.size()), Length2 = int(AText2.size());
    const char16_t* A = Prepared(AText1, AMatchCase, Buffer1);
    const char16_t* B = Prepared(AText2, AMatchCase, Buffer2);
    // Comes before the check for empty texts, so two empty texts score 100 and not 0.
    if (Length1 == Length2 && std::equal(A, A + Length1, B))
        return 100;
    if (Length1 == 0 || Length2 == 0)
        return 0;
    return 200.0 * CommonSubstringCount(A, Length1, B, Length2) / double(Length1 + Length2);
}

bool TextIsLike(const String& AText1, const String& AText2, TTextIsLikeScoresRec& AScores)
{
    // Clears the whole record first, since only Ratcliff is computed here and a reused record
    // would otherwise keep old values.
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
        // Only a run with text on both sides leaves a mark: "12 mm 34 x5" becomes " mm # x".
        if (Start > 0 && I < Length)
            Result.append(u'#');
    }
    return Result;
}

} // namespace translation
