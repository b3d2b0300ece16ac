#include "uicore/KvnValue.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

bool IsDigit(QChar AChar)
{
    return AChar >= QChar('0') && AChar <= QChar('9');
}

struct TNumberScan {
    int Stop = 0; // the first character that is not part of the number
    bool Ok = false;
    double Value = 0;
};

// Reads a number from the start of AText after leading blanks: a sign, digits and, for real
// numbers, a fraction after '.' and an exponent.
TNumberScan ScanNumber(const String& AText, bool AWhole)
{
    const int N = int(AText.size());
    int I = 0;
    while (I < N && AText[I] == QChar(' '))
        ++I;
    const int NumberStart = I;
    if (I < N && (AText[I] == QChar('+') || AText[I] == QChar('-')))
        ++I;
    int Digits = 0;
    while (I < N && IsDigit(AText[I])) {
        ++I;
        ++Digits;
    }
    if (!AWhole && I < N && AText[I] == QChar('.')) {
        int J = I + 1;
        int Fraction = 0;
        while (J < N && IsDigit(AText[J])) {
            ++J;
            ++Fraction;
        }
        if (Digits + Fraction > 0) {
            I = J;
            Digits += Fraction;
        }
    }
    if (!AWhole && Digits > 0 && I < N && (AText[I] == QChar('e') || AText[I] == QChar('E'))) {
        int J = I + 1;
        if (J < N && (AText[J] == QChar('+') || AText[J] == QChar('-')))
            ++J;
        int Exponent = 0;
        while (J < N && IsDigit(AText[J])) {
            ++J;
            ++Exponent;
        }
        if (Exponent > 0)
            I = J;
    }
    if (Digits == 0)
        return {NumberStart, false, 0};
    const QByteArray Number = AText.mid(NumberStart, I - NumberStart).toLatin1();
    return {I, true, std::strtod(Number.constData(), nullptr)};
}

QChar MapChar(QChar AChar, bool AUpper)
{
    const ushort C = AChar.unicode();
    if (AUpper) {
        if (C >= 'a' && C <= 'z')
            return QChar(ushort(C - 32));
        if (C == 230 || C == 248 || C == 229)
            return QChar(ushort(C == 230 ? 198 : C == 248 ? 216 : 197));
    } else {
        if (C >= 'A' && C <= 'Z')
            return QChar(ushort(C + 32));
        if (C == 198 || C == 216 || C == 197)
            return QChar(ushort(C == 198 ? 230 : C == 216 ? 248 : 229));
    }
    return AChar;
}

String MapCase(const String& AText, bool AUpper)
{
    String Result = AText;
    for (QChar& C : Result)
        C = MapChar(C, AUpper);
    return Result;
}

bool IsMarker(QChar AChar, QChar AMarker)
{
    return !AMarker.isNull() && AMarker.unicode() <= 255 && AChar == AMarker;
}

QChar ToggleCode(bool AUp, bool AUnder)
{
    if (AUp && AUnder)
        return KvnCodeBoth;
    if (AUp)
        return KvnCodeUp;
    if (AUnder)
        return KvnCodeUnder;
    return KvnCodeNone;
}

String CodeMarkers(QChar ACode, QChar AHiLine, QChar ALowLine)
{
    if (ACode == KvnCodeUp)
        return String(AHiLine);
    if (ACode == KvnCodeUnder)
        return String(ALowLine);
    if (ACode == KvnCodeBoth)
        return String(AHiLine) + ALowLine;
    return String();
}

} // namespace

std::vector<TMeasureUnit> MakeMeasureUnits(const std::vector<TMeasureUnit>& AUnits)
{
    std::vector<TMeasureUnit> Result;
    for (const TMeasureUnit& Unit : AUnits) {
        if (int(Result.size()) == MaxMeasureUnits)
            break;
        Result.push_back({Unit.Suffix.left(2), Unit.Factor});
    }
    return Result;
}

TKvnValue ReadKvnValue(const String& AText, const TKvnValueRule& ARule)
{
    TKvnValue Result;
    if (ARule.Behaviour != bhNum && ARule.Behaviour != bhReal)
        return Result;
    double Value = 0;
    if (ARule.Units.empty()) {
        const TNumberScan Scan = ScanNumber(AText, false);
        if (!Scan.Ok || Scan.Stop != AText.size()) {
            Result.Real = -1;
            return Result;
        }
        Value = Scan.Value;
    } else {
        const TNumberScan Scan = ScanNumber(AText, ARule.Behaviour == bhNum);
        const String Suffix = UpperCaseNordic(AText.mid(Scan.Stop).trimmed());
        const TMeasureUnit* Unit = nullptr;
        if (Suffix.isEmpty()) {
            if (ARule.DefUnitIndex >= 1 && ARule.DefUnitIndex <= int(ARule.Units.size()))
                Unit = &ARule.Units[size_t(ARule.DefUnitIndex - 1)];
        } else {
            for (const TMeasureUnit& U : ARule.Units)
                if (UpperCaseNordic(U.Suffix) == Suffix) {
                    Unit = &U;
                    break;
                }
        }
        Result.Real = -1;
        if (!Unit)
            return Result;
        Value = (Scan.Ok ? Scan.Value : 0.0) * Unit->Factor;
    }
    const double Shifted = Value > 0 ? Value + 0.01 : Value - 0.01;
    // A value that does not fit a whole number is no value at all (it used to read as 0 and
    // pass the limits).
    if (!std::isfinite(Shifted) || Shifted >= double(INT_MAX) + 1.0 ||
        Shifted <= double(INT_MIN) - 1.0) {
        Result.Real = 0;
        return Result;
    }
    Result.Long = int(std::trunc(Shifted));
    Result.Exact = ARule.Behaviour == bhNum ? double(Result.Long) : Value;
    Result.Real = float(Result.Exact);
    Result.Valid = true;
    if (ARule.Min && !(double(*ARule.Min) <= Result.Exact))
        Result.Valid = false;
    if (Result.Valid && ARule.Max && !(double(*ARule.Max) >= Result.Exact))
        Result.Valid = false;
    return Result;
}

String UpperCaseNordic(const String& AText)
{
    return MapCase(AText, true);
}

String LowerCaseNordic(const String& AText)
{
    return MapCase(AText, false);
}

void DeleteAllChars(String& AText, QChar AChar)
{
    AText.remove(AChar);
}

String FirstPastedLine(const String& AText)
{
    for (int I = 0; I < AText.size(); ++I)
        if (AText[I] == QChar('\n') || AText[I] == QChar('\r'))
            return AText.left(I);
    return AText;
}

TKvnMarkedText DecodeKvnText(const String& AText, QChar AHiLine, QChar ALowLine)
{
    TKvnMarkedText Result;
    bool PendingUp = false;
    bool PendingUnder = false;
    bool Up = false;
    bool Under = false;
    for (QChar C : AText) {
        if (IsMarker(C, AHiLine)) {
            PendingUp = !PendingUp;
            continue;
        }
        if (IsMarker(C, ALowLine)) {
            PendingUnder = !PendingUnder;
            continue;
        }
        Result.Codes += ToggleCode(PendingUp, PendingUnder);
        Up = Up != PendingUp;
        Under = Under != PendingUnder;
        PendingUp = PendingUnder = false;
        Result.Text += C;
    }
    // The last code closes what the characters left open.
    Result.Codes += ToggleCode(Up, Under);
    return Result;
}

String EncodeKvnText(const TKvnMarkedText& AText, QChar AHiLine, QChar ALowLine)
{
    String Result;
    String LastGroup;
    bool AnyMarker = false;
    const int N = int(AText.Text.size());
    for (int I = 0; I <= N; ++I) {
        const String Group =
            CodeMarkers(I < AText.Codes.size() ? AText.Codes[I] : KvnCodeNone, AHiLine, ALowLine);
        if (!Group.isEmpty()) {
            Result += Group;
            LastGroup = Group;
            AnyMarker = true;
        }
        if (I < N)
            Result += AText.Text[I];
    }
    if (!AnyMarker)
        return Result;
    const QChar FinalCode = N < AText.Codes.size() ? AText.Codes[N] : KvnCodeNone;
    if (CodeMarkers(FinalCode, AHiLine, ALowLine) != LastGroup)
        Result += LastGroup;
    bool Up = false;
    bool Under = false;
    for (int I = 0; I + 1 < Result.size(); ++I) {
        if (Result[I] == AHiLine)
            Up = !Up;
        else if (Result[I] == ALowLine)
            Under = !Under;
    }
    Result.chop(1);
    if (Up)
        Result += AHiLine;
    if (Under)
        Result += ALowLine;
    return Result;
}

int KvnCodeBits(QChar ACode)
{
    if (ACode == KvnCodeUp)
        return 1;
    if (ACode == KvnCodeUnder)
        return 2;
    if (ACode == KvnCodeBoth)
        return 3;
    return 0;
}

String KvnTextWithCodes(const TKvnMarkedText& AText)
{
    String Result;
    for (int I = 0; I <= AText.Text.size(); ++I) {
        if (I < AText.Codes.size() && AText.Codes[I] != KvnCodeNone)
            Result += AText.Codes[I];
        if (I < AText.Text.size())
            Result += AText.Text[I];
    }
    return Result;
}
