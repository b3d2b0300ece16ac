#pragma once
// Comparison primitives of the translation texts: whether a text matches a search text, the
// Ratcliff/Obershelp similarity, the is-like test of the suggestion search, and the grades and
// strip records of a dictionary match.

#include "platform/rtl/Classes.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <functional>

namespace translation {

// A Windows language identifier; a locale identifier is the same value with sort order 0.
using TLangID = uint16_t;
using TLocaleID = uint32_t;

enum class TMatchKind {
    mkNoMatch = 0,
    mkPerfectMatch = 1,
    mkCaseInsensitiveMatch = 2,
    mkRemovenNumSpecCharsMatch = 3,
    mkRemovenNumSpecCharsCaseInsensitiveMatch = 4,
    mkRemovenCharsMatch = 5,
    mkRemovenCharsCaseInsensitiveMatch = 6
};

enum TMatchOption : unsigned {
    moMatchCase = 1,
    moWholeWord = 2
};
using TMatchOptions = unsigned;

// A match operation: the stored text, the text looked for, an object that receives the details
// of the match, the locale for comparisons without case.
using TMatchFunc = std::function<TMatchKind(const String& AText, const String& ATextToFind,
                                            TObject* AResObj, TLocaleID ALocale)>;

struct TTextIsLikeScoresRec {
    double Ratcliff = 0;
    int Levenshtein = 0;
    bool Bruno = false;
};

// Attached to a suggested text so that suggestions sort by their score.
class TTextIsLikeScores : public TObject {
public:
    explicit TTextIsLikeScores(const TTextIsLikeScoresRec& ARec) : FRec(ARec) {}
    const TTextIsLikeScoresRec& Rec() const { return FRec; }

private:
    TTextIsLikeScoresRec FRec;
};

enum class TStripEnd {
    seBeginning,
    seEnding,
    seBoth
};

struct TStripped {
    String Leading;
    String Trailing;
};

struct TStripValueRec {
    String StrippedValue;
    String RemovenLeading;
    String RemovenTrailing;
    bool operator==(const TStripValueRec&) const = default;
};

// What a match function found: the stripped value and the parts taken off its ends.
class TStripValueObj : public TObject {
public:
    String StrippedValue;
    String RemovenLeading;
    String RemovenTrailing;

    TStripValueRec GetRec() const { return {StrippedValue, RemovenLeading, RemovenTrailing}; }
    void Assign(const TStripValueObj& ASource)
    {
        StrippedValue = ASource.StrippedValue;
        RemovenLeading = ASource.RemovenLeading;
        RemovenTrailing = ASource.RemovenTrailing;
    }
};

// -1, 0 or 1: the two texts compared in the locale without regard to case.
int CompareTextLocale(const String& AText1, const String& AText2, TLocaleID ALocale);
bool SameTextLocale(const String& AText1, const String& AText2, TLocaleID ALocale);
// Whole word: equal (with case) or equal in the locale without case. Otherwise ATextToFind must
// occur in AText, without case after both are upper-cased in the locale; an empty search text
// is then found nowhere.
bool MatchText(const String& AText, const String& ATextToFind, TMatchOptions AOptions,
               TLocaleID ALocale);
// 0 to 100: 200 x matching characters / both lengths; without case the ASCII letters are folded.
double RatcliffSimilarity(const String& AText1, const String& AText2, bool AMatchCase);
// The similarity without case stored in AScores; alike when above 93.
bool TextIsLike(const String& AText1, const String& AText2, TTextIsLikeScoresRec& AScores);
// The ASCII letters a to z upper-cased, everything else kept.
String AsciiUpper(const String& AText);
// Equal when the ASCII letters are folded: how names of origins compare.
bool SameTextAscii(const String& A, const String& B);
// Every run of the digits 0 to 9 removed; a run inside the text becomes one "#".
String StripDigits(const String& AText);

} // namespace translation
