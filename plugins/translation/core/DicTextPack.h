#pragma once
// How a text is normalised before it meets a dictionary entry: blanks, a trailing colon, numbers
// at the ends and line-break marks; how an entry keeps such numbers as variables
// ("<%%1:number>"), how a text is graded against an entry and how the numbers of a concrete text
// go back into the entry's translation. Positions are 0-based.

#include "plugins/translation/core/TextUtils.h"

namespace translation {

enum class TVariableFormatType {
    vfNumber
};

// "number".
String VariableKindName(TVariableFormatType AType);
// "<%%<index>:<kind>>".
String MakeVariable(int AIndex, TVariableFormatType AType);

struct TVariableAt {
    qsizetype Position = -1; // -1: none
    int Index = -1;          // -1 when the text between is no integer
    qsizetype Length = 0;    // from the position to the end of the marker
};

// The text with normal stripping, or number-and-special stripping, at the end(s); and a text
// with its line-break marks ("^") as blanks, trimmed of blanks.
String NormalStripped(const String& AText);
String NumAndSpecStripped(TStripEnd AEnd, const String& AText);
String LineBreakMarksAsBlanks(const String& AText);

class TDicTextPack {
public:
    static String GetNormalStrippedValue(TStripEnd AEnd, const String& AText, TStripped& AStripped);
    static String GetNumAndSpecCharsStrippedValue(TStripEnd AEnd, const String& AText,
                                                  TStripped& AStripped);
    // True when a whole variable of that kind starts at APosition, which then points behind it.
    static bool CheckVariableAt(const String& AText, const String& AKindName, qsizetype& APosition);
    static TVariableAt FindNextVariable(const String& AText, qsizetype AFrom);
    static bool BeginsWithVariable(const String& AText);
    static bool EndsWithVariable(const String& AText);
    // Every occurrence of that variable (without case) replaced; true when one occurred.
    static bool ReplaceVarWithValue(String& AVarText, TVariableFormatType AType, int AIndex,
                                    const String& AValue);
    // The dictionary target with its variables filled from the digits of the concrete text.
    static String SetVariables(const String& ADicSource, const String& ADicTarget,
                               const String& AConcrete);
    // The grade of AText against the dictionary text; AResObj (a TStripValueObj, may be null)
    // receives the stripped value and the removed ends of any match.
    static TMatchKind IsMatching(const String& ADicText, const String& AText, TObject* AResObj,
                                 TLocaleID ALocale);
    // The form to store: numbers that equal the reference's at the same end become variables.
    static String PrepareValueForDictionary(const String& AText, const String& AReference);
    static bool SameDicValue(const String& AText, const String& ADicText);

    // Whole value against a dictionary text; a dictionary text holding "<%%" matches with its
    // variables.
    static bool MatchDicText(const String& AText, const String& ADicText, TMatchOptions AOptions,
                             TLocaleID ALocale);
    static bool MatchWithVariables(const String& APattern, const String& AText,
                                   TMatchOptions AOptions);

    // Ignore numbers and special characters at the ends: off at start, one switch per process.
    static void SetIgnoreLeadingTrailingNumbers(bool AValue);
    static bool IgnoreLeadingTrailingNumbers();
};

} // namespace translation
