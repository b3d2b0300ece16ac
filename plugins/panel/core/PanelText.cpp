/*
 * Checks and converts the texts that describe a panel: numbers, amp ranges, sizes,
 * separator-joined fields and phase setups, with integer geometry and bitmap helpers beside them.
 * The functions hold no state of their own, but number handling follows the decimal separator in
 * FormatSettings at the moment of the call. Number text is normalized to that separator, validated
 * and only then converted. Bad input mostly comes back as a marker value such as 0, -1, -999 or
 * NoValueMarker, so callers must test for it. Phase setups have the form key*first**second, which
 * the PhaseSetup functions complete, split and rebuild.
 */
#include "PanelText.h"

#include "foundation/TextUtils.h"
#include "platform/rtl/SysUtils.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace panel {

namespace {

// Windows' MulDiv: the product over a 64-bit middle, rounded half away from zero.
int MulDiv(int A, int B, int C)
{
    if (C == 0)
        return -1;
    // The product is widened before multiplying, since two ints can exceed 32 bits. MulDiv(5, 1,
    // 2) has quotient 2 and remainder 1, and 2*1 >= 2 rounds it to 3; with A = -5 the result is
    // -3.
    const long long p = static_cast<long long>(A) * B;
    const long long q = p / C;
    const long long r = p % C;
    if (2 * std::llabs(r) >= std::llabs(static_cast<long long>(C)))
        return static_cast<int>(q + (((p < 0) != (C < 0)) ? -1 : 1));
    return static_cast<int>(q);
}

// Accepts ASCII digits only; digits of other scripts, which QChar::isDigit would take, must not
// pass the validators.
bool IsDigit(QChar C)
{
    return C >= u'0' && C <= u'9';
}

// Maps a phase key to the conductors it stands for. Several keys share one set: "ALL", "3+N" and
// "4" all give "123N".
struct TPhaseKey {
    const char16_t* Key;
    const char16_t* Phases;
};
constexpr TPhaseKey PhaseKeys[] = {{u"ALL", u"123N"}, {u"1", u"1"},     {u"1+N", u"1N"},
                                   {u"2", u"12"},     {u"2+N", u"12N"}, {u"3", u"123"},
                                   {u"3+N", u"123N"}, {u"4", u"123N"}};

} // namespace

QChar SystemDecimalSeparator()
{
    return FormatSettings().DecimalSeparator;
}

QChar ForeignDecimalSeparator()
{
    return SystemDecimalSeparator() == u'.' ? QChar(u',') : QChar(u'.');
}

// Demands at least one digit, so "-" alone fails, as do blanks and a plus sign. The range is not
// checked: a very long digit string passes here, yet a later toInt gives 0.
bool IsIntegerText(const String& Text, bool NotNegative)
{
    if (Text.isEmpty())
        return false;
    bool digit = false;
    for (int i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (IsDigit(c))
            digit = true;
        else if (!(c == u'-' && i == 0 && !NotNegative))
            return false;
    }
    return digit;
}

// Works on the normalized text, so "1.5" and "1,5" both pass under either separator. "1.234,5"
// fails, because a second separator of either kind is refused; thousands separators are therefore
// not accepted.
bool IsDecimalText(const String& Text, bool NotNegative)
{
    const String s = NormalizeDecimalSeparator(Text);
    if (s.isEmpty())
        return false;
    const QChar sep = SystemDecimalSeparator();
    bool digit = false;
    int separators = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (IsDigit(c))
            digit = true;
        else if (c == u',' || c == u'.') {
            // Normalizing converts only the first foreign separator, so one still present here
            // means the text had several.
            if (c != sep)
                return false;
            ++separators;
        } else if (!(c == u'-' && i == 0 && !NotNegative))
            return false;
    }
    return separators <= 1 && digit;
}

// Accepts whole numbers and those with exactly one decimal, 5 or 0: "2.5" and "2.0" pass, while
// "2.25" and even "2.50" fail.
bool IsHalfUnitText(const String& Text, bool NotNegative)
{
    if (!IsDecimalText(Text, NotNegative))
        return false;
    const String s = NormalizeDecimalSeparator(Text);
    const QChar sep = SystemDecimalSeparator();
    const int at = s.indexOf(sep);
    if (at < 0)
        return true;
    const String tail = s.mid(at).trimmed();
    return tail == String(sep) + u'5' || tail == String(sep) + u'0';
}

// Needs three unsigned whole numbers joined by x in either case, such as "600x400x200". A fourth
// part fails because the last check meets the extra X.
bool IsSizeText(const String& Text)
{
    const String s = Text.toUpper();
    const int x1 = s.indexOf(u'X');
    if (x1 < 0 || !IsIntegerText(s.left(x1), true))
        return false;
    const String rest = s.mid(x1 + 1);
    const int x2 = rest.indexOf(u'X');
    return x2 >= 0 && IsIntegerText(rest.left(x2), true) && IsIntegerText(rest.mid(x2 + 1), true);
}

// Takes one non-negative number or a range such as "6-16". Both ends of a range must be above
// zero, so "0" passes but "0-16" does not.
bool IsAmpsText(const String& Text)
{
    const String s = NormalizeDecimalSeparator(Text);
    const int dashes = static_cast<int>(s.count(u'-'));
    if (dashes > 1)
        return false;
    if (dashes == 0)
        return IsDecimalText(s, true);
    if (s.startsWith(u'-') || s.endsWith(u'-'))
        return false;
    double low = 0;
    double high = 0;
    ParseRange(s, low, high);
    // Exact comparison is sound here, as ParseRange assigns this very constant for an unusable
    // end.
    return low != -999 && high != -999;
}

// Case matters here, unlike in CompletePhaseSetup: "all" is not a key for this check but is
// completed there.
bool IsPhaseKey(const String& Text)
{
    return std::any_of(std::begin(PhaseKeys), std::end(PhaseKeys),
                       [&](const TPhaseKey& k) { return Text == String::fromUtf16(k.Key); });
}

// A file that does not exist counts as read-only too, so a true result does not prove that the
// file is there.
bool IsFileReadOnly(const String& FileName)
{
    const QFileInfo info(FileName);
    return !info.exists() || !(info.permissions() & QFileDevice::WriteOwner);
}

bool StringListHasText(const QStringList& List, const String& Text)
{
    return List.contains(Text, Qt::CaseSensitive);
}

// Replaces only the first foreign separator. Any further one stays in the text and makes
// IsDecimalText reject it.
String NormalizeDecimalSeparator(const String& Text)
{
    String s = Text;
    const int at = s.indexOf(ForeignDecimalSeparator());
    if (at >= 0)
        s[at] = SystemDecimalSeparator();
    return s;
}

// Invalid and empty texts give 0, just as "0" does; a caller that must tell them apart has to ask
// IsDecimalText first, as ParseRange does.
double DecimalTextToFloat(const String& Text)
{
    if (Text.isEmpty())
        return 0;
    const String s = NormalizeDecimalSeparator(Text);
    if (!IsDecimalText(s, false))
        return 0;
    double v = 0;
    TFormatSettings fs = FormatSettings();
    return TryStrToFloat(s, v, fs) ? v : 0;
}

// For "16/32", Which 0 gives "16" and any other value gives "32". Without a slash the whole text
// serves for both, and a part that is no number becomes "0".
String AmpsPart(const String& Text, int Which)
{
    String s = Text;
    const int at = s.indexOf(u'/');
    if (at >= 0)
        s = Which == 0 ? s.left(at) : s.mid(at + 1);
    s = NormalizeDecimalSeparator(s);
    return IsDecimalText(s, false) ? s : QStringLiteral("0");
}

// Splits at the first dash and marks each unusable end with -999 on its own: "6-" gives 6 and
// -999. The order of the ends is not checked, so "16-6" yields Low 16 and High 6.
void ParseRange(const String& Text, double& Low, double& High)
{
    Low = -999;
    High = -999;
    const int at = Text.indexOf(u'-');
    if (at < 0)
        return;
    const auto value = [](const String& part) {
        return IsDecimalText(part, false) ? DecimalTextToFloat(part) : -999.0;
    };
    Low = value(Text.left(at));
    High = value(Text.mid(at + 1));
    // Zero and negative ends count as unusable as well.
    if (Low <= 0)
        Low = -999;
    if (High <= 0)
        High = -999;
}

String FloatToTrimmedStr(double Value, int Digits)
{
    String s = NormalizeDecimalSeparator(FloatToStrF(Value, ffFixed, 18, Digits).trimmed());
    const QChar sep = SystemDecimalSeparator();
    // Zeros may go only when there is a fraction; without this test "100" would shrink to "1".
    // "2.50" becomes "2.5", and "3.00" loses its zeros and then its separator.
    if (s.contains(sep)) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(sep))
            s.chop(1);
    }
    return s;
}

// Rounds by way of the formatted text, so the result agrees with what FloatToTrimmedStr displays
// for the same Digits.
double RoundToDecimals(double Value, int Digits)
{
    return DecimalTextToFloat(FloatToTrimmedStr(Value, Digits));
}

int CeilToInt(double Value)
{
    const int whole = static_cast<int>(std::trunc(Value));
    return static_cast<double>(whole) == Value ? whole : whole + 1;
}

int RoundHalfUp(double Value)
{
    return static_cast<int>(std::trunc(Value + 0.5));
}

// Pads with blanks on the left; a text already as long as Width is returned whole, never cut.
String PadLeft(const String& Text, int Width)
{
    return Text.size() >= Width ? Text : String(Width - Text.size(), u' ') + Text;
}

String ReverseText(const String& Text)
{
    String s = Text;
    std::reverse(s.begin(), s.end());
    return s;
}

// Key is matched as a case-sensitive prefix, so "A1" is also answered by "A12=x", and the first
// fitting line wins; the list order matters. With no match the key itself comes back.
String LookupListValue(const QStringList& List, const String& Key)
{
    for (const String& line : List) {
        const int eq = line.indexOf(u'=');
        if (eq >= 0 && line.startsWith(Key))
            return line.mid(eq + 1);
    }
    return Key;
}

// Uses the first Open and the first Close, so a Close standing before the Open makes it fail, as
// does the same character for both. Inner is emptied at the start, so it must not be the same
// string as Text.
bool TextBetween(const String& Text, QChar Open, QChar Close, String& Inner)
{
    Inner.clear();
    const int o = Text.indexOf(Open);
    const int c = Text.indexOf(Close);
    if (o < 0 || c < 0 || c <= o)
        return false;
    Inner = Text.mid(o + 1, c - o - 1);
    return true;
}

// Returns NoValueMarker when the mark is empty or absent. The cut depends on the mark's length:
// "AB-C" with "-" gives "AB-", mark included, while "AB--C" with "--" gives "AB".
String TextUpToSubstring(const String& Text, const String& Mark)
{
    const int at = Text.indexOf(Mark);
    if (at < 0 || Mark.isEmpty())
        return NoValueMarker;
    // The first p - Length(Mark) + 1 characters, p the 1-based position of the mark.
    return Text.left(std::max(0, at + 1 - static_cast<int>(Mark.size()) + 1));
}

// Cuts after the first dash, so "A-B-C" gives "B-C". A text without a dash, or ending in one, is
// returned whole.
String TextAfterDash(const String& Text)
{
    const int at = Text.indexOf(u'-');
    if (at < 0 || Text.endsWith(u'-'))
        return Text;
    return Text.mid(at + 1);
}

// Names of at most one character stay as they are. With prefix "-", both "K1" and "--K1" become
// "-K1".
String ApplyVariableComponentPrefix(const String& Name, const String& Prefix)
{
    if (Name.size() <= 1 || Prefix.isEmpty())
        return Name;
    String s = Name;
    if (!s.startsWith(Prefix))
        s = Prefix + s;
    while (s.startsWith(Prefix + Prefix))
        s.remove(0, 1);
    return s;
}

String RemoveFileExt(const String& FileName)
{
    const int dot = FileName.lastIndexOf(u'.');
    const int sep = std::max(FileName.lastIndexOf(u'/'), FileName.lastIndexOf(u'\\'));
    // A dot counts only after the last folder separator, so the dot in "C:\a.b\file" does not cut
    // the path.
    return dot > sep ? FileName.left(dot) : FileName;
}

// Counts from midnight UTC, so local clock changes do not disturb it; it starts again at 0 each
// day.
int TimeOfDayMs()
{
    return QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay();
}

// 125250 gives "2 min. 5 sec. 250 ms."
String ElapsedTimeText(int Milliseconds)
{
    return QStringLiteral("%1 min. %2 sec. %3 ms.")
        .arg(Milliseconds / 60000)
        .arg((Milliseconds % 60000) / 1000)
        .arg(Milliseconds % 1000);
}

// Removes a field from Text only when Consume is set and Index is 0; otherwise it just reads.
// After the last field is taken Text is empty, and further consuming calls return an empty string
// rather than NoValueMarker, so a loop must test Text itself.
String GetField(String& Text, int Index, bool Consume)
{
    if (Consume && Index == 0) {
        const int at = Text.indexOf(FieldSeparator);
        String first;
        if (at < 0) {
            first = Text;
            Text.clear();
        } else {
            first = Text.left(at);
            // Trimming affects the whole remainder, so blanks at its far end go too.
            Text = Text.mid(at + FieldSeparator.size()).trimmed();
        }
        return first;
    }
    return GetField(static_cast<const String&>(Text), Index);
}

// Index is zero-based. A field that exists but is empty returns an empty string; only an index out
// of range returns NoValueMarker.
String GetField(const String& Text, int Index)
{
    if (Index < 0)
        return NoValueMarker;
    int start = 0;
    for (int i = 0; i < Index; ++i) {
        const int at = Text.indexOf(FieldSeparator, start);
        if (at < 0)
            return NoValueMarker;
        start = at + static_cast<int>(FieldSeparator.size());
    }
    const int end = Text.indexOf(FieldSeparator, start);
    return end < 0 ? Text.mid(start) : Text.mid(start, end - start);
}

// Puts Value in front of the field now at Index and shifts the rest. The separator before that
// place must exist, so two fields accept only Index 0 and 1 unless Text ends with a separator. On
// false, Text is unchanged.
bool InsertField(String& Text, int Index, const String& Value)
{
    if (Index < 0)
        return false;
    int start = 0;
    for (int i = 0; i < Index; ++i) {
        const int at = Text.indexOf(FieldSeparator, start);
        if (at < 0)
            return false;
        start = at + static_cast<int>(FieldSeparator.size());
    }
    Text.insert(start, Value + FieldSeparator);
    return true;
}

String FieldsToLines(const String& Text)
{
    return Text.split(FieldSeparator).join(QStringLiteral("\r\n"));
}

String PhaseSetupKey(const String& Text)
{
    const int at = Text.indexOf(u'*');
    return at < 0 ? String() : Text.left(at);
}

// "3*12**123" gives "12". The double star is searched for after the first star, so "3**123" has no
// first part and gives an empty string.
String PhaseSetupFirstPart(const String& Text)
{
    const int star = Text.indexOf(u'*');
    if (star < 0)
        return String();
    const int dbl = Text.indexOf(QStringLiteral("**"), star + 1);
    if (dbl < 0)
        return String();
    return Text.mid(star + 1, dbl - star - 1).toUpper();
}

String PhaseSetupSecondPart(const String& Text, bool RemoveEarth)
{
    const int dbl = Text.indexOf(QStringLiteral("**"));
    String s = dbl < 0 ? String() : Text.mid(dbl + 2).toUpper();
    // Upper-casing came first, so a small "n" is removed as well.
    if (RemoveEarth)
        s.remove(u'N');
    return s;
}

// "3+n" becomes "3+n*123N**123N", and "1*1N" becomes "1*1N**1N". A text that already holds a
// double star is left alone, so repeated calls change nothing more.
void CompletePhaseSetup(String& Text)
{
    const int star = Text.indexOf(u'*');
    if (star < 0) {
        String phases;
        for (const TPhaseKey& k : PhaseKeys)
            if (Text.compare(String::fromUtf16(k.Key), Qt::CaseInsensitive) == 0)
                phases = String::fromUtf16(k.Phases);
        Text = Text + u'*' + phases + QStringLiteral("**") + phases;
        return;
    }
    if (!Text.contains(QStringLiteral("**")))
        Text = Text + QStringLiteral("**") + Text.mid(star + 1);
}

// Keeps Old up to its double star and replaces what follows with NewPhases. Old is read again
// after Result is written, so the two must not be the same string.
void BuildPhaseSetup(const String& Old, const String& NewPhases, const String& KeepEarth,
                     String& Result, const String& Earth, bool EarthControlable)
{
    const int dbl = Old.indexOf(QStringLiteral("**"));
    Result = (dbl < 0 ? Old : Old.left(dbl)) + QStringLiteral("**") + NewPhases;
    if (!Earth.isEmpty()) {
        // One replace pass is not enough for longer runs: with Earth "N", "NNN" first becomes "NN"
        // and only then "N".
        while (Result.contains(Earth + Earth))
            Result.replace(Earth + Earth, Earth);
        if (KeepEarth.isEmpty() && Result.endsWith(Earth))
            Result.chop(Earth.size());
        // Must come after the removal above, as it can restore the earth. Old "2*12**12N" with new
        // phases "1" gives "2*12**1", then "2*12**1N". An earth anywhere in Result, key included,
        // prevents the addition.
        if (!EarthControlable && Old.contains(Earth) && !Result.contains(Earth))
            Result += Earth;
    }
}

// Skips 0 and letters, so "123N" counts 3.
int CountDigits1To9(const String& Text)
{
    return static_cast<int>(
        std::count_if(Text.begin(), Text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; }));
}

// Orders by character code, which puts digits before letters: "N31" becomes "13N".
void SortChars(String& Text)
{
    std::sort(Text.begin(), Text.end(), [](QChar a, QChar b) { return a.unicode() < b.unicode(); });
}

// For "600x400x200", parts 1, 2 and 3 give 600, 400 and 200, with any fraction cut off. No X at
// all gives -1 with ErrorText; an unreadable number gives 0 with ErrorText; an empty part gives -1
// without it.
int GetPanelDimension(const String& SizeText, int Part, String& ErrorText)
{
    ErrorText.clear();
    const String s = SizeText.toUpper();
    const int x1 = s.indexOf(u'X');
    if (x1 < 0) {
        ErrorText = QStringLiteral(" = ") + s;
        return -1;
    }
    const int x2 = s.indexOf(u'X', x1 + 1);
    String part;
    if (Part <= 1)
        part = s.left(x1);
    else if (Part == 2)
        part = x2 < 0 ? String() : s.mid(x1 + 1, x2 - x1 - 1);
    else
        part = x2 < 0 ? s.mid(x1 + 1) : s.mid(x2 + 1);
    if (part.isEmpty())
        return -1;
    const String n = NormalizeDecimalSeparator(part);
    double v = 0;
    TFormatSettings fs = FormatSettings();
    if (!IsDecimalText(n, false) || !TryStrToFloat(n, v, fs)) {
        ErrorText = QStringLiteral(" = ") + part;
        return 0;
    }
    return static_cast<int>(std::trunc(v));
}

// Derives the space the rows need, then enlarges the stated size where it is too small. RowText is
// a row count, or "rows:columns" with the rows counted over all columns. Texts that are no integer
// count as 0.
TPanelSize GetPanelSize(const String& SizeText, const String& RowText, const String& ModulesText,
                        const TPanelAxes& Axes)
{
    TPanelSize r;
    const auto intOf = [](const String& t) { return IsIntegerText(t, false) ? t.toInt() : 0; };
    const int modules = intOf(ModulesText);
    int needHeight = 0;
    int needWidth = 0;
    const int colon = RowText.indexOf(u':');
    if (colon < 0) {
        r.Columns = 1;
        r.Rows = intOf(RowText);
        // Integer division drops modules that do not fill a row evenly: 36 modules in 3 rows give
        // 12 * 18000 = 216000.
        r.RowWidth = r.Rows > 0 ? (modules / r.Rows) * 18000 : 0;
        needHeight = r.Rows * 115000;
        needWidth = r.RowWidth;
    } else {
        const int rows = intOf(RowText.left(colon));
        const int columns = intOf(RowText.mid(colon + 1));
        r.Columns = columns;
        // Guards both divisions. "4:2" with 48 modules gives a row width of 216000, a needed
        // height of 2 * 115000 = 230000 and a needed width of 2 * 252000 = 504000.
        if (rows > 0 && columns > 0) {
            r.RowWidth = (modules / rows) * 18000;
            needHeight = (rows / columns) * 115000;
            needWidth = columns * (r.RowWidth + 36000);
        }
        if (columns != 0)
            r.Rows = rows / columns;
    }
    String error;
    r.Width = GetPanelDimension(SizeText, Axes.PanX, error) * 1000;
    // Each call clears error, so it is copied only when set; a message for the height replaces one
    // for the width.
    if (!error.isEmpty())
        r.ErrorText = error;
    r.Height = GetPanelDimension(SizeText, Axes.PanY, error) * 1000;
    if (!error.isEmpty())
        r.ErrorText = error;
    // The -1000 from a missing dimension is caught here as well, which is why the zero checks
    // further down do not see it.
    if (r.Width < needWidth)
        r.Width = needWidth + 10000;
    if (r.Height < needHeight)
        r.Height = needHeight + 10000;
    if (r.Height == 0)
        r.Height = 115000;
    if (r.Width == 0)
        r.Width = 36000;
    return r;
}

void SortStringListNatural(QStringList& List)
{
    // The swapped arguments turn "greater" into the "less" the sort expects, and entries that
    // compare equal keep their order.
    std::stable_sort(List.begin(), List.end(),
                     [](const String& a, const String& b) { return NaturalGreater(b, a); });
}

TPoint3D MakePoint3D(int X, int Y, int Z)
{
    return {X, Y, Z};
}

bool SamePoint2D(const TPoint3D& A, const TPoint3D& B)
{
    return A.X == B.X && A.Y == B.Y;
}

bool IsZeroPoint3D(const TPoint3D& P)
{
    return P.X == 0 && P.Y == 0 && P.Z == 0;
}

bool EitherPointZero(const TPoint3D& A, const TPoint3D& B)
{
    return IsZeroPoint3D(A) || IsZeroPoint3D(B);
}

// Direction is ignored: a line equals itself with its ends exchanged.
bool SameLine3D(const TLine3D& A, const TLine3D& B)
{
    return (A.P1 == B.P1 && A.P2 == B.P2) || (A.P1 == B.P2 && A.P2 == B.P1);
}

// Sums the horizontal and vertical distance, not the straight line: (0,0) to (3,4) gives 7. Z is
// ignored.
int PointDistanceXY(const TPoint3D& A, const TPoint3D& B)
{
    return std::abs(A.X - B.X) + std::abs(A.Y - B.Y);
}

int CoordDistance(int A, int B)
{
    return std::abs(A - B);
}

int IntMax4(int A, int B, int C, int D)
{
    return std::max({A, B, C, D});
}

int IntMin4(int A, int B, int C, int D)
{
    return std::min({A, B, C, D});
}

// Only lines on the same vertical or the same horizontal can overlap; Z is not compared. Shorter
// is written only on true and names the line, with 2 also for equal lengths. Spans 0 to 10 and 5
// to 30 overlap, and Shorter becomes 1.
bool LinesOverlap(const TLine3D& L1, const TLine3D& L2, int& Shorter)
{
    int a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    if (L1.P1.X == L1.P2.X && L2.P1.X == L2.P2.X && L1.P1.X == L2.P1.X) {
        a1 = L1.P1.Y, a2 = L1.P2.Y, b1 = L2.P1.Y, b2 = L2.P2.Y;
    } else if (L1.P1.Y == L1.P2.Y && L2.P1.Y == L2.P2.Y && L1.P1.Y == L2.P1.Y) {
        a1 = L1.P1.X, a2 = L1.P2.X, b1 = L2.P1.X, b2 = L2.P2.X;
    } else
        return false;
    const int minA = std::min(a1, a2), maxA = std::max(a1, a2);
    const int minB = std::min(b1, b2), maxB = std::max(b1, b2);
    // The strict comparison means that lines merely touching end to end do not overlap.
    if (!(minA < maxB && minB < maxA))
        return false;
    Shorter = (maxA - minA) < (maxB - minB) ? 1 : 2;
    return true;
}

// With Grid 10, 14 goes to 10 and 15 to 20. Z stays, and a Grid of zero or less changes nothing,
// which also keeps the remainder from dividing by zero.
void SnapPointToGrid(int Grid, TPoint3D& P)
{
    if (Grid <= 0)
        return;
    for (int* c : {&P.X, &P.Y}) {
        const int r = *c % Grid;
        if (r != 0)
            *c = r < Grid / 2 ? *c - r : *c + Grid - r;
    }
}

// Edges count as inside, and Top is the smaller Y, as on a screen.
bool PointInRect(int X, int Y, const TScreenRect& R)
{
    return R.Left <= X && X <= R.Right && R.Top <= Y && Y <= R.Bottom;
}

// Edges are excluded, and Top is the larger Y here, the reverse of PointInRect.
bool PointStrictlyInRect(const TPoint3D& P, const TDrawRect& R)
{
    return R.Left < P.X && P.X < R.Right && R.Bottom < P.Y && P.Y < R.Top;
}

bool RectsIntersectWithMargin(const TScreenRect& R1, const TScreenRect& R2, int Margin)
{
    // Only R2 grows, and its left and top stop at 0. Rectangles that merely touch after growing do
    // not intersect.
    const TScreenRect g{std::max(0, R2.Left - Margin), std::max(0, R2.Top - Margin),
                        R2.Right + Margin, R2.Bottom + Margin};
    return R1.Left < g.Right && g.Left < R1.Right && R1.Top < g.Bottom && g.Top < R1.Bottom;
}

int ClampByte(int Value)
{
    return std::clamp(Value, 0, 255);
}

void BrightenBitmap(QImage& Bitmap, int Percent)
{
    // The loop below relies on three bytes per pixel, and the caller's bitmap keeps this format,
    // without alpha, afterwards.
    Bitmap = Bitmap.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < Bitmap.height(); ++y) {
        uchar* line = Bitmap.scanLine(y);
        // Each channel grows in proportion to itself: 200 at 50 percent gives 300 and is held at
        // 255, while 0 stays 0. A negative Percent darkens. Bounding by width * 3 leaves the row's
        // padding bytes alone.
        for (int i = 0; i < Bitmap.width() * 3; ++i)
            line[i] = static_cast<uchar>(ClampByte(line[i] + MulDiv(line[i], Percent, 100)));
    }
}

// The size Target has on entry is the size wanted; its old pixels are replaced and its format
// becomes RGB888.
void ResizeBitmapBilinear(const QImage& Source, QImage& Target)
{
    const QImage src = Source.convertToFormat(QImage::Format_RGB888);
    if (src.size() == Target.size()) {
        Target = src;
        return;
    }
    QImage dst(Target.size(), QImage::Format_RGB888);
    const int sw = src.width();
    const int sh = src.height();
    const int tw = dst.width();
    const int th = dst.height();
    if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) {
        Target = dst;
        return;
    }
    // Source positions are fixed-point numbers in units of 1/65536. Shrinking 5 pixels to 2 gives
    // a step of 4 * 65536 / 2 = 131072, so target pixel 1 reads source pixel 2.
    const int xStep = MulDiv(sw - 1, 65536, tw);
    const int yStep = MulDiv(sh - 1, 65536, th);
    for (int y = 0; y < th; ++y) {
        const int sy = y * yStep;
        const int a = std::min(sy / 65536, sh - 1);
        // The last row is its own lower neighbour, so nothing beyond the image is read; j does the
        // same for columns.
        const int b = a < sh - 1 ? a + 1 : a;
        const int fy = sy % 65536;
        const int wt = 65536 - fy;
        const int wb = fy + 1;
        const uchar* rowA = src.constScanLine(a);
        const uchar* rowB = src.constScanLine(b);
        uchar* out = dst.scanLine(y);
        for (int x = 0; x < tw; ++x) {
            const int sx = x * xStep;
            const int i = std::min(sx / 65536, sw - 1);
            const int j = std::min(i + 1, sw - 1);
            const int fx = sx % 65536;
            const int tr = MulDiv(fx, wt, 65536);
            const int br = MulDiv(fx, wb, 65536);
            // Taking the left weights as remainders keeps each row's total exact despite rounding.
            // All four add up to 65537, and an even area of 255 still gives 255 after the shift.
            const int tl = wt - tr;
            const int bl = wb - br;
            for (int c = 0; c < 3; ++c) {
                const long long v = static_cast<long long>(tl) * rowA[i * 3 + c] +
                                    static_cast<long long>(tr) * rowA[j * 3 + c] +
                                    static_cast<long long>(bl) * rowB[i * 3 + c] +
                                    static_cast<long long>(br) * rowB[j * 3 + c];
                out[x * 3 + c] = static_cast<uchar>(ClampByte(static_cast<int>(v >> 16)));
            }
        }
    }
    Target = dst;
}

} // namespace panel
