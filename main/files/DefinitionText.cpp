/*
 * Reads the lines and values of definition files and prepares field values for writing.
 * ReadIniSectionLines collects a section into a list of the kind the GetSingle functions query,
 * each with a default to fall back on, while SplitDefinitionLine cuts one line into tokens. For
 * writing, the quoting functions protect quotes and separators, and EscapeControlChars turns
 * control characters into numeric escapes. UnescapeControlChars reverses these with the same
 * EscapeAt that the writer consults, so the two must change together.
 */
#include "files/DefinitionText.h"

#include "foundation/CodePage.h"
#include "foundation/FileNames.h"
#include "foundation/Paths.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QFileInfo>

#include <algorithm>

// The position counts from 1, which leaves 0 for "not found": "wire" in "A Wire" gives 3. An empty
// search text gives 0 too.
int ContainsTextIgnoreCase(const String& AText, const String& AIn)
{
    if (AText.isEmpty())
        return 0;
    // Only a to z fold: the record lines compare letters of other alphabets as they stand.
    const auto asciiUpper = [](String S) {
        for (QChar& C : S)
            if (C >= u'a' && C <= u'z')
                C = QChar(C.unicode() - u'a' + u'A');
        return S;
    };
    return static_cast<int>(asciiUpper(AIn).indexOf(asciiUpper(AText))) + 1;
}

namespace {

bool IsQuote(QChar C)
{
    return C == u'"' || C == u'\'';
}

} // namespace

// Returns the number of tokens filled, 0 when the keyword or the first separator after it is
// missing. With keyword PIN and a comma as both separators, "PIN,1,'it''s', b" gives three tokens:
// 1, it's and b.
int SplitDefinitionLine(TDefinitionTokens& ATokens, const String& AKeyword, QChar AFirstSeparator,
                        String& ALine, QChar ASeparator)
{
    // Cleared before any return, so slots beyond the count never hold tokens of an earlier line.
    for (String& token : ATokens)
        token.clear();
    const qsizetype keyword = ALine.indexOf(AKeyword, 0, Qt::CaseInsensitive);
    if (keyword < 0)
        return 0;
    qsizetype p = ALine.indexOf(AFirstSeparator, keyword + AKeyword.size());
    if (p < 0)
        return 0;
    int count = 0;
    while (count < MaxDefinitionTokens) {
        // Separators, then the blanks before a token.
        while (p < ALine.size() && (ALine[p] == ASeparator || ALine[p] <= u' '))
            ++p;
        if (p >= ALine.size())
            break;
        const QChar quote = ALine[p];
        if (IsQuote(quote)) {
            qsizetype q = p + 1;
            while (q < ALine.size()) {
                if (ALine[q] == quote) {
                    // A doubled single quote stands for one quote inside the token. The second is
                    // removed from ALine itself, so the caller's line gets shorter; double quotes
                    // have no such form.
                    if (quote == u'\'' && q + 1 < ALine.size() && ALine[q + 1] == u'\'') {
                        ALine.remove(q + 1, 1);
                        ++q;
                        continue;
                    }
                    break;
                }
                ++q;
            }
            ATokens[count++] = ALine.mid(p + 1, q - p - 1);
            // Without a closing quote the token takes the rest of the line and p ends up past its
            // end, where the checks at the top of the loop stop.
            p = q + 1;
        } else {
            qsizetype q = ALine.indexOf(ASeparator, p);
            if (q < 0)
                q = ALine.size();
            ATokens[count++] = Trim(ALine.mid(p, q - p));
            p = q;
        }
    }
    return count;
}

bool IsDeviceFileName(const String& AName)
{
    return GetFileNamePart(0, AName).compare(QLatin1String("CON"), Qt::CaseInsensitive) == 0;
}

void ReadIniSectionLines(const TStrings* ALines, const String& ASection, TStrings* AList,
                         const String& ARemark)
{
    const String header = u'[' + ASection + u']';
    int i = 0;
    // The header may stand anywhere in a line. If it is missing, i reaches the count and the
    // second loop adds nothing.
    while (i < ALines->Count() && !ALines->Strings(i).contains(header))
        ++i;
    for (++i; i < ALines->Count(); ++i) {
        String line = ALines->Strings(i);
        if (line.startsWith(u'['))
            break;
        // A line starting with the remark is dropped whole; a later remark cuts the tail. With ";"
        // the line "A=1 ; note" is added as "A=1 ".
        if (!ARemark.isEmpty()) {
            if (line.startsWith(ARemark, Qt::CaseInsensitive))
                continue;
            const qsizetype remark = line.indexOf(ARemark);
            if (remark >= 0)
                line.truncate(remark);
        }
        if (!IsBlank(line))
            AList->Add(line);
    }
}

// A device name or a missing file leaves AList as it was; otherwise lines are added after those
// already there.
void ReadIniSectionLines(const String& AFileName, const String& ASection, TStrings* AList,
                         const String& ARemark)
{
    if (IsDeviceFileName(AFileName))
        return;
    const String name = ResolveFileName(AFileName);
    if (!QFileInfo(name).isFile())
        return;
    TStringList lines;
    lines.LoadFromFile(name);
    ReadIniSectionLines(&lines, ASection, AList, ARemark);
}

// Yes and No count in any case; any other text, or none, gives the default.
bool GetSingleBool(const TStrings* AList, const String& AName, bool ADefault)
{
    const String value = Trim(AList->Values(AName));
    if (value.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
        return false;
    return ADefault;
}

int GetSingleInt(const TStrings* AList, const String& AName, int ADefault)
{
    int value = 0;
    return TryStrToInt(Trim(AList->Values(AName)), value) ? value : ADefault;
}

double GetSingleReal(const TStrings* AList, const String& AName, double ADefault)
{
    const String text = AList->Values(AName);
    double value = 0;
    if (IsBlank(text) || !TryTextToFloatDot(Trim(text), value))
        return ADefault;
    return value;
}

QChar GetSingleChar(const TStrings* AList, const String& AName, QChar ADefault)
{
    const String value = AList->Values(AName);
    return IsBlank(value) ? ADefault : value[0];
}

// A blank value counts as missing; any other is returned without trimming.
String GetSingleString(const TStrings* AList, const String& AName, const String& ADefault)
{
    const String value = AList->Values(AName);
    return IsBlank(value) ? ADefault : value;
}

String OemToAnsiText(const String& AText, bool AConvert)
{
    if (!AConvert || IsBlank(AText))
        return AText;
    // Turns the text back into bytes of the program's code page and reads them as OEM, which mends
    // text whose OEM bytes were decoded with the wrong page. An empty outcome falls back to the
    // input.
    const String converted =
        Trim(CodePageToString(StringToCodePage(AText, ProgramCodePage()), ProgramOemCodePage()));
    return converted.isEmpty() ? AText : converted;
}

namespace {

// A null separator means there is none; then only quotes force quoting.
bool NeedsQuotes(QChar ASeparator, QStringView AValue)
{
    for (const QChar c : AValue)
        if (c == u'\'' || c == u'"' || (c == ASeparator && !ASeparator.isNull()))
            return true;
    return false;
}

} // namespace

String QuoteFieldValue(QChar ASeparator, bool AWrap, const String& AValue)
{
    if (!AValue.isEmpty() && !AWrap && !NeedsQuotes(ASeparator, AValue))
        return AValue;
    String quoted;
    AppendQuotedFieldValue(quoted, ASeparator, AWrap, AValue);
    return quoted;
}

// With a comma as separator and AWrap false, abc stays as it is, a,b becomes 'a,b' and it's
// becomes 'it''s'. AWrap puts quotes around plain values as well.
void AppendQuotedFieldValue(String& AOut, QChar ASeparator, bool AWrap, QStringView AValue,
                            bool ALeadSeparator)
{
    // Most values are plain: separator and value go in at once, the value copied while it is
    // looked through for quotes and separators (taken out again when it has one).
    if (!AValue.isEmpty() && !AWrap) {
        const qsizetype at = AOut.size();
        AOut.resize(at + (ALeadSeparator ? 1 : 0) + AValue.size());
        char16_t* out = reinterpret_cast<char16_t*>(AOut.data() + at);
        if (ALeadSeparator)
            *out++ = ASeparator.unicode();
        // Without a separator a quote stands in for it: one test fewer a character.
        if (PutPlainFieldValue(out, ASeparator.isNull() ? u'\'' : ASeparator.unicode(), false,
                               AValue))
            return;
        AOut.resize(at);
    }
    if (ALeadSeparator)
        AOut += ASeparator;
    // An empty value needs a visible form: SplitDefinitionLine skips a bare gap between
    // separators, and the fields after it would move up.
    if (AValue.isEmpty()) {
        AOut += QLatin1String("\"\"");
    } else if (!AWrap || NeedsQuotes(ASeparator, AValue)) {
        AOut += u'\'';
        qsizetype from = 0;
        // Each piece is copied up to and including its quote and the quote is then added again,
        // which gives the doubled form SplitDefinitionLine reads back as one.
        for (qsizetype q = AValue.indexOf(u'\''); q >= 0; q = AValue.indexOf(u'\'', from)) {
            AOut += AValue.mid(from, q + 1 - from);
            AOut += u'\'';
            from = q + 1;
        }
        AOut += AValue.mid(from);
        AOut += u'\'';
    } else {
        AOut += u'\'';
        AOut += AValue;
        AOut += u'\'';
    }
}

namespace {

// Control characters as the escapes carry them; TAB included, since a reader cannot tell
// which of them the writer left alone.
bool IsControlCode(int ACode)
{
    return ACode < 32 || (ACode >= 127 && ACode <= 159);
}

bool IsEscapedControl(QChar C)
{
    return C != u'\t' && IsControlCode(C.unicode());
}

// The escape at AValue[APos]: its length and the character it stands for; 0 when there is none.
qsizetype EscapeAt(const String& AValue, qsizetype APos, QChar& AChar)
{
    const qsizetype size = AValue.size();
    if (APos + 2 >= size || AValue[APos] != u'&' || AValue[APos + 1] != u'#')
        return 0;
    qsizetype p = APos + 2;
    int code = 0;
    // At most three digits are read, so code stays below 1000, and digits of other scripts do not
    // count. "&#10;x" gives a line feed and length 5; "&#65" is no control code and gives 0.
    while (p < size && p < APos + 5 && AValue[p].isDigit() && AValue[p].unicode() < 128) {
        code = code * 10 + (AValue[p].unicode() - u'0');
        ++p;
    }
    if (p > APos + 2 && IsControlCode(code)) {
        // The semicolon is optional but belongs to the escape when present.
        if (p < size && AValue[p] == u';')
            ++p;
        AChar = QChar(code);
        return p - APos;
    }
    if (AValue.mid(APos, 5) == QLatin1String("&#38;")) {
        AChar = u'&';
        return 5;
    }
    if (AValue.mid(APos, 5) == QLatin1String("&#35;")) {
        AChar = u'#';
        return 5;
    }
    return 0;
}

bool IsAsciiDigit(QChar C)
{
    return C >= u'0' && C <= u'9';
}

} // namespace

String EscapeControlChars(const String& AValue)
{
    // The write-nothing mark as a value would vanish and shift the fields after it.
    if (AValue == QLatin1String("#-#"))
        return QStringLiteral("&#35;-#");
    qsizetype i = 0;
    const qsizetype size = AValue.size();
    // Values with neither a control character nor an ampersand are returned without building a new
    // text.
    while (i < size && !IsEscapedControl(AValue[i]) && AValue[i] != u'&')
        ++i;
    if (i == size)
        return AValue;
    String result = AValue.left(i);
    QChar decoded;
    for (; i < size; ++i) {
        const QChar c = AValue[i];
        if (IsEscapedControl(c)) {
            result += QLatin1String("&#") + String::number(c.unicode());
            // The semicolon is written only where the next character would be read as part of the
            // escape: a line feed before "5" becomes "&#10;5", before "x" just "&#10x".
            if (i + 1 < size && (IsAsciiDigit(AValue[i + 1]) || AValue[i + 1] == u';'))
                result += u';';
        } else if (c == u'&' && EscapeAt(AValue, i, decoded) > 0) {
            // Only an ampersand that would read as an escape is replaced: "R&D" stays, while the
            // literal text "&#10" becomes "&#38;#10".
            result += QLatin1String("&#38;");
        } else {
            result += c;
        }
    }
    return result;
}

namespace {

// The position of the first "&#"; the size when there is none. Most values are short and hold
// no "&": one pass over them is all they cost.
qsizetype FirstEscape(QStringView AValue)
{
    const QChar* data = AValue.constData();
    const qsizetype size = AValue.size();
    for (qsizetype i = 0; i + 1 < size; ++i)
        if (data[i] == u'&' && data[i + 1] == u'#')
            return i;
    return size;
}

} // namespace

// True for any "&#", even one that EscapeAt does not accept, such as "&#x"; it tells that decoding
// is needed, not that it will change the text.
bool HoldsEscapes(QStringView AValue)
{
    return FirstEscape(AValue) < AValue.size();
}

String UnescapeControlChars(const String& AValue)
{
    qsizetype i = FirstEscape(AValue);
    const qsizetype size = AValue.size();
    if (i >= size)
        return AValue;
    String result = AValue.left(i);
    QChar decoded;
    while (i < size) {
        // Decoded characters are not looked at again, as i moves past the whole escape: "&#38;#10"
        // ends as the text "&#10", not as a line feed.
        const qsizetype length = EscapeAt(AValue, i, decoded);
        if (length > 0) {
            result += decoded;
            i += length;
        } else {
            result += AValue[i];
            ++i;
        }
    }
    return result;
}
