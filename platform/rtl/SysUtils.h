#pragma once

// Conversions, formatting, date/time and string routines of the runtime the model was written
// against.

#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"

#include <array>
#include <concepts>
#include <initializer_list>
#include <type_traits>

// ---------------------------------------------------------------------------------------------
// Format settings

// The conventions numbers and dates are written and read with. Fields as the model names them.
// In formats "/" stands for DateSeparator and ":" for TimeSeparator.
struct TFormatSettings {
    String CurrencyString;
    Byte CurrencyFormat = 0;   // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    Byte CurrencyDecimals = 2; //
    Byte NegCurrFormat = 0;    // 0..15 as the platform numbers them
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QChar ListSeparator = u',';
    String ShortDateFormat;
    String LongDateFormat;
    String TimeAMString;
    String TimePMString;
    String ShortTimeFormat;
    String LongTimeFormat;
    std::array<String, 12> ShortMonthNames;
    std::array<String, 12> LongMonthNames;
    std::array<String, 7> ShortDayNames; // [0] is Sunday
    std::array<String, 7> LongDayNames;
    QChar ThousandSeparator = u',';
    QChar DecimalSeparator = u'.';
    Word TwoDigitYearCenturyWindow = 50;

    // Fixed English conventions: "." decimal point, "MM/dd/yyyy", "HH:mm:ss".
    static TFormatSettings Invariant();
    // The conventions of the user's locale.
    static TFormatSettings Create();
};

// The settings of the calling thread. Each thread starts with a copy of the process default, so a
// worker thread that changes its own settings never disturbs another thread.
TFormatSettings& FormatSettings();
// The process default that new threads start with (the user's locale until set).
TFormatSettings DefaultFormatSettings();
void SetDefaultFormatSettings(const TFormatSettings& settings);

// ---------------------------------------------------------------------------------------------
// Integers

String IntToStr(Int64 value);
// Upper-case hex, at least digits long; negative values as their two's complement of the
// argument's width.
String IntToHex(int value, int digits);
String IntToHex(Cardinal value, int digits);
String IntToHex(Int64 value, int digits);
String IntToHex(std::uint64_t value, int digits);

// Leading spaces, a sign, and "$", "x" or "0x" for hex are accepted; anything after the digits is
// not. Hex may use all bits of the type. EConvertError "'s' is not a valid integer value".
int StrToInt(const String& s);
int StrToIntDef(const String& s, int def);
bool TryStrToInt(const String& s, int& value);
Int64 StrToInt64(const String& s);
Int64 StrToInt64Def(const String& s, Int64 def);
bool TryStrToInt64(const String& s, Int64& value);

// ---------------------------------------------------------------------------------------------
// Floating point

enum TFloatFormat {
    ffGeneral,
    ffExponent,
    ffFixed,
    ffNumber,
    ffCurrency
};

// Numbers are rounded on their 18-digit decimal form, halves away from zero, as the files and
// screens of this system show them (FormatFloat("0.0", 0.25) is "0.3").

// General format with 15 significant digits: "1.5", "1E20", "1E-5".
String FloatToStr(double value);
String FloatToStr(double value, const TFormatSettings& settings);
// precision: significant digits (1..18); digits: ffGeneral/ffExponent the minimum exponent digits
// (0..4), else the decimals (0..18).
String FloatToStrF(double value, TFloatFormat format, int precision, int digits);
String FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                   const TFormatSettings& settings);
// Patterns: "0" digit or zero, "#" digit if any, "." decimal separator, "," thousands,
// "E+0"/"E-0" exponent, '...'/"..." literal, up to three sections "positive;negative;zero".
String FormatFloat(const String& format, double value);
String FormatFloat(const String& format, double value, const TFormatSettings& settings);
// Spaces around, a sign, digits with the DecimalSeparator, an exponent; "INF", "-INF" and "NAN".
// EConvertError "'s' is not a valid floating point value".
double StrToFloat(const String& s);
double StrToFloat(const String& s, const TFormatSettings& settings);
double StrToFloatDef(const String& s, double def);
double StrToFloatDef(const String& s, double def, const TFormatSettings& settings);
bool TryStrToFloat(const String& s, double& value);
bool TryStrToFloat(const String& s, double& value, const TFormatSettings& settings);

// ---------------------------------------------------------------------------------------------
// Format

// One argument of Format: an integer, a float, a text, a character or a pointer.
class TVarRec {
public:
    enum TKind {
        vtInteger,
        vtInt64,
        vtExtended,
        vtString,
        vtChar,
        vtPointer
    };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t>)
        TVarRec(T value)
    {
        if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
            FKind = vtInteger;
        } else {
            FKind = vtInt64;
        }
        FInt = static_cast<Int64>(value);
    }
    // Enumeration values format as their ordinal.
    template <typename T>
    requires std::is_enum_v<T> TVarRec(T value)
        : TVarRec(static_cast<std::underlying_type_t<T>>(value))
    {}
    TVarRec(double value) : FKind(vtExtended), FFloat(value) {}
    TVarRec(const String& value) : FKind(vtString), FString(value) {}
    TVarRec(const char* value) : FKind(vtString), FString(String::fromUtf8(value)) {}
    TVarRec(const char16_t* value) : FKind(vtString), FString(String::fromUtf16(value)) {}
    TVarRec(QChar value) : FKind(vtChar), FString(value) {}
    TVarRec(char value) : FKind(vtChar), FString(QChar::fromLatin1(value)) {}
    TVarRec(char16_t value) : FKind(vtChar), FString(QChar(value)) {}
    TVarRec(const void* value) : FKind(vtPointer), FPointer(value) {}
    TVarRec(bool) = delete;

    TKind Kind() const { return FKind; }
    Int64 AsInt64() const { return FInt; }
    double AsFloat() const { return FFloat; }
    const String& AsString() const { return FString; }
    const void* AsPointer() const { return FPointer; }

private:
    TKind FKind;
    Int64 FInt = 0;
    double FFloat = 0;
    String FString;
    const void* FPointer = nullptr;
};

// "%" ["index:"] ["-"] [width] ["." precision] type, with width, precision and index also "*"
// (taken from the arguments); types d u x e f g n m s p, "%%" for "%". A format that does not
// match its arguments raises EConvertError.
String Format(const String& format, std::initializer_list<TVarRec> args);
String Format(const String& format, std::initializer_list<TVarRec> args,
              const TFormatSettings& settings);

// ---------------------------------------------------------------------------------------------
// Strings

// Remove characters up to and including the blank (all control characters) at the ends.
String Trim(const String& s);
String TrimLeft(const String& s);
String TrimRight(const String& s);
// A..Z / a..z only.
String UpperCase(const String& s);
String LowerCase(const String& s);
// Every letter, one character for one (the length never changes).
String AnsiUpperCase(const String& s);
String AnsiLowerCase(const String& s);

// Comparisons: negative, zero or positive. CompareStr/CompareText compare UTF-16 code units
// (CompareText folds only A..Z); the Ansi forms fold every letter. None of them collates by the
// user's locale: sorted lists are searched by halving and exchanged between machines, so their
// order must not depend on the machine.
int CompareStr(const String& s1, const String& s2);
int CompareText(const String& s1, const String& s2);
bool SameStr(const String& s1, const String& s2);
bool SameText(const String& s1, const String& s2);
int AnsiCompareStr(const String& s1, const String& s2);
int AnsiCompareText(const String& s1, const String& s2);
bool AnsiSameStr(const String& s1, const String& s2);
bool AnsiSameText(const String& s1, const String& s2);

// s enclosed in quote, each quote inside doubled.
String AnsiQuotedStr(const String& s, QChar quote);
// AnsiQuotedStr with the single quote.
String QuotedStr(const String& s);
// Reads the quoted text that starts at pos (0-based; "" when text[pos] is not quote): a doubled
// quote stands for one, a text without closing quote runs to the end. pos ends after it.
String AnsiExtractQuotedStr(const String& text, qsizetype& pos, QChar quote);
// The text inside the quotes when s is quoted as a whole, else s itself.
String AnsiDequotedStr(const String& s, QChar quote);

enum TReplaceFlag {
    rfReplaceAll,
    rfIgnoreCase
};
using TReplaceFlags = TSet<TReplaceFlag, 2>;
// Nothing is replaced when oldPattern is empty.
String StringReplace(const String& s, const String& oldPattern, const String& newPattern,
                     TReplaceFlags flags);

// 1-based position of substr in s at or after offset, 0 when absent or substr is empty.
int Pos(const String& substr, const String& s, int offset = 1);
// count characters from the 1-based index, clamped to the text.
String Copy(const String& s, int index, int count);

// ---------------------------------------------------------------------------------------------
// Date and time

// Days since 1899-12-30; the fraction is the time of day (for days before that date too).
using TDateTime = double;

constexpr int HoursPerDay = 24;
constexpr int MinsPerDay = 24 * 60;
constexpr int SecsPerDay = MinsPerDay * 60;
constexpr int MSecsPerDay = SecsPerDay * 1000;

TDateTime Now();
TDateTime Date();
TDateTime Time();

bool IsLeapYear(Word year);
// Years 1..9999. EConvertError "Invalid argument to date encode" / "... time encode".
TDateTime EncodeDate(Word year, Word month, Word day);
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date);
TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time);
// Values outside the years 1..9999 raise EConvertError.
void DecodeDate(TDateTime date, Word& year, Word& month, Word& day);
void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec);
// 1 = Sunday .. 7 = Saturday.
Word DayOfWeek(TDateTime date);

// Packed file dates (the MS-DOS form, local time): the date in the high 16 bits (year - 1980 in
// bits 9-15, month in 5-8, day in 0-4), the time in the low 16 bits (hour in 11-15, minute in
// 5-10, seconds / 2 in 0-4). Moments before 1980 or after 2107 give 0.
Integer DateTimeToFileDate(TDateTime dateTime);
// False for a value whose fields name no valid date and time.
bool TryFileDateToDateTime(Integer fileDate, TDateTime& dateTime);
// EConvertError "Invalid file date" for a value whose fields name no valid date and time.
TDateTime FileDateToDateTime(Integer fileDate);

// Tokens: c d dd ddd dddd ddddd dddddd m mm mmm mmmm (minutes right after h) yy yyyy h hh n nn
// s ss z zzz t tt am/pm a/p ampm / : and quoted literals; an empty format is "c".
String FormatDateTime(const String& format, TDateTime dateTime);
String FormatDateTime(const String& format, TDateTime dateTime, const TFormatSettings& settings);
// "c": the short date, then the long time unless it is midnight.
String DateTimeToStr(TDateTime dateTime);
String DateTimeToStr(TDateTime dateTime, const TFormatSettings& settings);
String DateToStr(TDateTime date);
String DateToStr(TDateTime date, const TFormatSettings& settings);
String TimeToStr(TDateTime time);
String TimeToStr(TDateTime time, const TFormatSettings& settings);

// Dates are numbers split by DateSeparator in the order of ShortDateFormat (day, month, year);
// without the year the current one; a year of one or two digits falls in the century window.
// Times are h[:n[:s[.z]]] with an optional AM/PM. EConvertError "'s' is not a valid date" etc.
bool TryStrToDate(const String& s, TDateTime& value);
bool TryStrToDate(const String& s, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToDate(const String& s);
TDateTime StrToDate(const String& s, const TFormatSettings& settings);
bool TryStrToTime(const String& s, TDateTime& value);
bool TryStrToTime(const String& s, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToTime(const String& s);
TDateTime StrToTime(const String& s, const TFormatSettings& settings);
bool TryStrToDateTime(const String& s, TDateTime& value);
bool TryStrToDateTime(const String& s, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToDateTime(const String& s);
TDateTime StrToDateTime(const String& s, const TFormatSettings& settings);
