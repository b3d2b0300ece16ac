#pragma once

#include "platform/rtl/Types.h"

#include <QChar>
#include <QStringList>

// Text tests, comparisons and edits used throughout the model. Positions that callers see are
// 1-based where a routine says so; a text is blank when it is empty or holds only spaces
// (code 32), any other white space counts as text.

// ---- Tests and comparisons ----------------------------------------------------------------

bool IsBlank(const String& S);
bool IsDigitChar(QChar C);
// Not empty and only the digits 0 to 9.
bool IsAllDigits(const String& S);
// Equal after upper-casing both with the system locale's rules.
bool SameTextUpperCase(const String& A, const String& B);

// Natural order: alternating runs of non-digits (compared by character code, a digit sorting
// before any other character) and digits (the longer run is greater, leading zeros counted, then
// digit by digit). An empty text is never greater.
bool NaturalGreater(const String& A, const String& B);
// 1 when NaturalGreater(A, B), 0 when A equals B, -1 otherwise.
int NaturalCompare(const String& A, const String& B);
// Bytes whose plain order (byte by byte, a prefix first) is the natural order of the texts:
// comparing the keys of A and B gives the sign of NaturalCompare(A, B). Sorting many texts by
// their keys is much faster than by NaturalCompare.
QByteArray NaturalSortKey(const String& S);
// The same key appended to AKey.
void AppendNaturalSortKey(QByteArray& AKey, const String& S);

// Comparison of two zero-terminated texts by character code; nil sorts before any text.
int ComparePChars(bool CaseSensitive, const QChar* A, const QChar* B);

// Both are trimmed; "*" matches any run (also none), "?" exactly one character, all others by
// character code.
bool WildCardMatch(const String& APattern, const String& AText);

// The search test of the find functions: a blank S never matches; AllText asks for equality,
// otherwise S must contain AText (an empty AText is contained in nothing).
bool TextMatches(bool AllText, bool CaseCmp, const String& S, const String& AText);

// Version texts such as "4.02", "17.0" or "V16.5" compared as decimal numbers; a blank text is
// the oldest. Negative, 0 or positive.
int CompareDecimalText(const String& A, const String& B);
// The same for the parts before the ".".
int CompareIntegerPartText(const String& A, const String& B);

// Index of AText in AValues without regard to case, -1 when absent.
int IndexOfText(const String& AText, const QStringList& AValues);
// 1-based position of the last occurrence of ASub in S, 0 when absent.
int LastPos(const String& ASub, const String& S);
// Non-overlapping occurrences; 0 when either text is empty.
int CountSubText(const String& ASub, const String& AText);
// Number of "^"-separated lines.
int CountTextLines(const String& S);

// ---- Editing --------------------------------------------------------------------------------

// A blank S comes back unchanged.
String ReplaceChar(const String& S, QChar Old, QChar New);
String RemoveChar(const String& S, QChar C);
String RemoveAllSubText(const String& S, const String& APart);
// What stands before (KeepBefore) or after the first C; S itself when C does not occur.
String CutAtChar(const String& S, bool KeepBefore, QChar C);
// The first N characters become C; S becomes N times C when N is not below its length.
void FillLeftChars(String& S, int N, QChar C);
// S gets the length AStart + ACount - 1 (cut or extended with blanks) and its characters AStart
// to AStart + ACount - 1 (1-based) become C.
void SetCharsAt(String& S, int AStart, int ACount, QChar C);
String JoinWithColon(const String& A, const String& B);
// At the first ":", Rest := the trimmed text after it (at most 255 characters) and S := the
// trimmed text before it; nothing changes without ":".
void SplitAtColon(String& S, String& Rest);
// S without its first "[", the first "]" after it and what lies between.
String RemoveBracketPart(const String& S);

// Line wrapping at Width characters; lines are joined by Sep. With Keep a Sep in S ends a line,
// without it every Sep becomes a space. Lines break after one of " ,;.:!?)]}-^" (a space at the
// cut is dropped) or, without such a character, inside the word.
void WrapText(const String& S, QChar Sep, int Width, bool Keep, String& R);

// CR LF, LF and CR become ARepl, every other control character a blank.
String ReplaceLineBreaks(const String& S, const String& ARepl);
String NormalizeTextLineBreaks(const String& S, const String& ASep);

// Without trailing spaces; a text of spaces only becomes empty.
String TrimTrailingSpaces(const String& S);
// Trimmed, and one pair of enclosing double or single quotes removed.
String TrimAndDequote(const String& S);
// Trailing zeros after the decimal separator removed, then a trailing separator ("2.50" gives
// "2.5", "3.00" gives "3").
String TrimTrailingZeros(const String& S);

// S enclosed in AQuote (inner quotes doubled) when it is empty or holds a character of code 32 or
// below, the quote or the delimiter; otherwise S itself.
String QuoteIfNeeded(const String& S, QChar AQuote, QChar ADelimiter);
// S in double quotes; a text longer than AMaxLength is cut to AMaxLength - 3 characters and "...".
String QuoteShortened(const String& S, int AMaxLength);
// A text of exactly AWidth characters of AFill with S laid over it from the left or ending at the
// right edge; a longer S loses its end (left) or its beginning (right-aligned).
String PadToWidth(const String& S, int AWidth, QChar AFill, bool ARightAlign);
// ASrc copied over ADest without changing ADest's length, from the start or aligned at the end.
void OverlayText(String& ADest, const String& ASrc, bool ARightAligned);

// Text for XML character data and attribute values: "&", double quote and "<" are escaped; ">"
// only where it would close "]]>". Characters XML cannot carry (control characters other than
// TAB, CR and LF, unpaired surrogates, U+FFFE, U+FFFF) are dropped.
String EscapeXmlText(const String& S);

// Over-line marks: the texts hold "«" (U+00AB); files such as net lists carry AMark instead. A
// blank or NUL mark converts nothing. Under-line marks ("»") have no file form and stay.
String GuillemetsToSlashMarks(const String& S, QChar AMark);
String SlashMarksToGuillemets(const String& S, QChar AMark);

// S with AFind replaced by ARepl (the first occurrence or, with AReplaceAll, all), compared with
// or without regard to case; ACount is the number of places replaced.
String ReplaceAndCount(const String& S, const String& AFind, const String& ARepl, bool AReplaceAll,
                       bool AIgnoreCase, int& ACount);

// Parts of a reference format "[order=+]other-page$$same-page": the part that applies, without
// the designation order.
String StripRefMarks(bool AOtherPage, const String& AFormat);
// The designation order in front of "=+"; empty without the mark or for a blank S.
String TextBeforeFunctionLocationMark(const String& S);

// Reads "[a,b]" or ":a,b]" (non-negative integers) after leading spaces and digits from a text of
// more than 4 characters; both are set only when the pair closes with "]".
void ParseIndexPair(const String& S, int& AFirst, int& ASecond);

// The leading number of S (digits with one "." or ","; "," read as ".") and the text after it;
// 0 and the whole text when S does not begin with a number.
void SplitLeadingNumber(const String& S, double& ANumber, String& ARest);
// The leading number of S multiplied by AFactor, written with as many decimals (and the same
// decimal separator) as before; the rest of S stays.
void ScaleNumberText(String& S, double AFactor);

// Five characters of the older stroke-font set turned into the signs used now (earth ground,
// U+23CA, square millimetre, superscript two and three); texts read from files in a code-page
// encoding carry the old ones.
String ReplaceLegacySpecialChars(const String& S);
