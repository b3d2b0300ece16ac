#pragma once

// Text helpers of the definition-driven file formats: splitting definition lines into tokens,
// reading the raw lines of one section of a definition file, the options of [SingleCommands],
// quoting field values for writing and the "&#" escapes of control characters in values.

#include "platform/rtl/Types.h"

#include <algorithm>
#include <array>

class TStrings;

constexpr int MaxDefinitionTokens = 25;
using TDefinitionTokens = std::array<String, MaxDefinitionTokens>;

// 1-based position of the first occurrence of AText in AIn without regard to case; 0 when none.
int ContainsTextIgnoreCase(const String& AText, const String& AIn);

// Splits the part of ALine behind AKeyword (found without regard to case) into tokens: from the
// first AFirstSeparator after the keyword, tokens separated by runs of ASeparator. A token that
// begins with a double or single quote runs to the matching quote (to the end of the line when
// there is none); inside single quotes two single quotes stand for one, and the second is deleted
// from ALine. A token that is not quoted is trimmed. At most 25 tokens; the others are empty.
// Returns the number of tokens found.
int SplitDefinitionLine(TDefinitionTokens& ATokens, const String& AKeyword, QChar AFirstSeparator,
                        String& ALine, QChar ASeparator);

// Appends the lines of section [ASection] of a text file to AList: the section starts after the
// first line that contains "[" + ASection + "]" (same case) and ends before the next line that
// begins with "["; a line is cut at the first ARemark (when ARemark is not empty), and lines
// that are blank then, or begin with ARemark (without regard to case), are skipped. Nothing for
// a missing file or a device name (IsDeviceFileName).
void ReadIniSectionLines(const String& AFileName, const String& ASection, TStrings* AList,
                         const String& ARemark);
// The same over the lines of a file already read.
void ReadIniSectionLines(const TStrings* ALines, const String& ASection, TStrings* AList,
                         const String& ARemark);

// A file name whose name part, without extension, is the console device "CON" (any case).
// Definition files never have such a name; it is refused where a device could be opened.
bool IsDeviceFileName(const String& AName);

// Values of name=value lines (names compared without regard to case):
// "Yes"/"No" in any case, else ADefault.
bool GetSingleBool(const TStrings* AList, const String& AName, bool ADefault);
// A decimal (or "$"/"0x" hexadecimal) integer, else ADefault.
int GetSingleInt(const TStrings* AList, const String& AName, int ADefault);
// A number with "." or "," as decimal point, else ADefault.
double GetSingleReal(const TStrings* AList, const String& AName, double ADefault);
// The first character of a value that is not blank, else ADefault.
QChar GetSingleChar(const TStrings* AList, const String& AName, QChar ADefault);
// A value that is not blank, else ADefault.
String GetSingleString(const TStrings* AList, const String& AName, const String& ADefault);

// With AConvert and a text that is not blank: the text as if its ANSI bytes had been OEM bytes;
// the converted text is used only when it is not blank.
String OemToAnsiText(const String& AText, bool AConvert);

// How a value is written into a field: "" (two double quotes) for an empty value; between single
// quotes with every single quote doubled when it holds ASeparator (a null character: none), a
// single or a double quote; between single quotes when AWrap is set; else as it stands.
String QuoteFieldValue(QChar ASeparator, bool AWrap, const String& AValue);
// The same appended to AOut, with ASeparator in front when ALeadSeparator is set.
void AppendQuotedFieldValue(String& AOut, QChar ASeparator, bool AWrap, QStringView AValue,
                            bool ALeadSeparator = false);
// A value that needs no quotes written at AOut, behind ASeparator when ASeparate is set; the end
// of what was written, or null when the value needs quotes (what was written then counts for
// nothing). Without a separator pass a quote, which is looked for anyway.
inline char16_t* PutPlainFieldValue(char16_t* AOut, char16_t ASeparator, bool ASeparate,
                                    QStringView AValue)
{
    if (ASeparate)
        *AOut++ = ASeparator;
    const char16_t* from = reinterpret_cast<const char16_t*>(AValue.data());
    const char16_t* const end = from + AValue.size();
    for (; from != end; ++from) {
        const char16_t c = *from;
        if (c == u'\'' || c == u'"' || c == ASeparator)
            return nullptr;
        *AOut++ = c;
    }
    return AOut;
}

// Control characters other than TAB become "&#" and the decimal code (CR LF: "&#13&#10"). A ";"
// follows the code when the next character is a digit or a ";", and an "&" that would otherwise
// read back as an escape is written "&#38;", so that UnescapeControlChars gives back exactly the
// text escaped; the value "#-#" (the write-nothing mark) is written "&#35;-#"; all other text is
// written as it stands.
String EscapeControlChars(const String& AValue);
// The value holds "&#", which UnescapeControlChars may change.
bool HoldsEscapes(QStringView AValue);
// A plain decimal number: an optional "-" and 1 to AMaxDigits (at most 18) digits, nothing
// else. Read without the locale's number parser, which every other form still goes to.
// Inline: the reader asks it for nearly every number of a file.
inline bool ReadPlainDecimal(QStringView AText, qlonglong& AValue, int AMaxDigits)
{
    const qsizetype size = AText.size();
    const qsizetype p = size > 0 && AText[0] == u'-' ? 1 : 0;
    if (size <= p || size - p > std::min(AMaxDigits, 18))
        return false;
    qlonglong value = 0;
    for (qsizetype i = p; i < size; ++i) {
        const char16_t c = AText[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    AValue = p ? -value : value;
    return true;
}
// The inverse: "&#" with one to three digits naming a control character, and an optional ";"
// after them, gives that character; "&#38;" gives "&", "&#35;" "#"; everything else stays.
String UnescapeControlChars(const String& AValue);
