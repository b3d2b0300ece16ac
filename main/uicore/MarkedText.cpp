#include "uicore/MarkedText.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<char16_t> GHiLine{DefaultHiLineChar.unicode()};
std::atomic<char16_t> GLowLine{DefaultLowLineChar.unicode()};

constexpr int OverBit = 1;
constexpr int UnderBit = 2;

int Bits(QChar AMode)
{
    switch (AMode.unicode()) {
    case u'+':
        return OverBit;
    case u'-':
        return UnderBit;
    case u'*':
        return OverBit | UnderBit;
    default:
        return 0;
    }
}

QChar ModeOf(int ABits)
{
    static const QChar Modes[] = {u'#', u'+', u'-', u'*'};
    return Modes[ABits & 3];
}

bool IsMarker(QChar AChar, QChar AMarker)
{
    return !AMarker.isNull() && AChar == AMarker;
}

} // namespace

QChar HiLineChar()
{
    return QChar(GHiLine.load());
}

QChar LowLineChar()
{
    return QChar(GLowLine.load());
}

void SetHiLineChar(QChar AChar)
{
    GHiLine = AChar.unicode();
}

void SetLowLineChar(QChar AChar)
{
    GLowLine = AChar.unicode();
}

bool ModeHasOver(QChar AMode)
{
    return Bits(AMode) & OverBit;
}

bool ModeHasUnder(QChar AMode)
{
    return Bits(AMode) & UnderBit;
}

QChar ToggleOver(QChar AMode)
{
    return ModeOf(Bits(AMode) ^ OverBit);
}

QChar ToggleUnder(QChar AMode)
{
    return ModeOf(Bits(AMode) ^ UnderBit);
}

TMarkedText DecodeMarkedText(const String& AText, QChar AHiLine, QChar ALowLine)
{
    TMarkedText Result;
    Result.Visible.reserve(AText.size());
    Result.Modes.reserve(AText.size());
    int Mode = 0;
    for (QChar c : AText) {
        if (IsMarker(c, AHiLine))
            Mode ^= OverBit;
        else if (IsMarker(c, ALowLine))
            Mode ^= UnderBit;
        else {
            Result.Visible += c;
            Result.Modes += ModeOf(Mode);
        }
    }
    return Result;
}

String EncodeMarkedText(const TMarkedText& AText, QChar AHiLine, QChar ALowLine)
{
    // A zero marker cannot carry its line, so that line counts as absent.
    const int Usable = (AHiLine.isNull() ? 0 : OverBit) | (ALowLine.isNull() ? 0 : UnderBit);
    String Result;
    Result.reserve(AText.Visible.size() + 8);
    int Previous = 0;
    const auto Switch = [&](int ANew) {
        const int Changed = Previous ^ ANew;
        if (Changed & OverBit)
            Result += AHiLine;
        if (Changed & UnderBit)
            Result += ALowLine;
        Previous = ANew;
    };
    for (int i = 0; i < AText.Visible.size(); ++i) {
        Switch((i < AText.Modes.size() ? Bits(AText.Modes[i]) : 0) & Usable);
        Result += AText.Visible[i];
    }
    Switch(0);
    return Result;
}

std::vector<TMarkRun> MarkRuns(const String& AModes, bool AOver)
{
    const int Bit = AOver ? OverBit : UnderBit;
    std::vector<TMarkRun> Runs;
    for (int i = 0; i < AModes.size();) {
        if (!(Bits(AModes[i]) & Bit)) {
            ++i;
            continue;
        }
        int j = i;
        while (j < AModes.size() && (Bits(AModes[j]) & Bit))
            ++j;
        Runs.push_back({i, j - i});
        i = j;
    }
    return Runs;
}

void InsertModeAt(String& AModes, int APos)
{
    APos = std::clamp(APos, 0, int(AModes.size()));
    AModes.insert(APos, APos < AModes.size() ? AModes[APos] : QChar(u'#'));
}

void RemoveModes(String& AModes, int AStart, int ALength)
{
    if (AStart < 0 || AStart >= AModes.size() || ALength <= 0)
        return;
    AModes.remove(AStart, ALength);
}

void ToggleModes(String& AModes, int AStart, int ALength, bool AOver)
{
    for (int i = std::max(0, AStart); i < AStart + ALength && i < AModes.size(); ++i)
        AModes[i] = AOver ? ToggleOver(AModes[i]) : ToggleUnder(AModes[i]);
}

TToggleText DecodeToggleCodes(const String& AText, QChar AHiLine, QChar ALowLine)
{
    constexpr int MaxCodes = 255;
    TToggleText Result;
    int Pending = 0; // the toggles of the marker run before the next visible character
    int Open = 0;
    const auto PutCode = [&](int ABits) {
        Result.Codes += Result.Codes.size() < MaxCodes ? ModeOf(ABits) : QChar(u'#');
    };
    for (QChar c : AText) {
        if (IsMarker(c, AHiLine)) {
            Pending ^= OverBit;
        } else if (IsMarker(c, ALowLine)) {
            Pending ^= UnderBit;
        } else {
            Result.Visible += c;
            PutCode(Pending);
            if (Result.Codes.size() <= MaxCodes)
                Open ^= Pending;
            Pending = 0;
        }
    }
    PutCode(Open);
    // ' ' reads better than '#' for "no change".
    Result.Codes.replace(u'#', u' ');
    return Result;
}

TMarkedText DecodeLabelCaption(const String& ACaption, QChar AHiLine, QChar ALowLine)
{
    TMarkedText Result;
    int Mode = 0;
    for (int i = 0; i < ACaption.size();) {
        if (IsMarker(ACaption[i], AHiLine)) {
            Mode ^= OverBit;
            ++i;
        }
        if (i < ACaption.size() && IsMarker(ACaption[i], ALowLine)) {
            Mode ^= UnderBit;
            ++i;
        }
        if (i < ACaption.size()) {
            Result.Visible += ACaption[i];
            Result.Modes += ModeOf(Mode);
            ++i;
        }
    }
    return Result;
}

String PlainLabelCaption(const String& ACaption, QChar AHiLine, QChar ALowLine)
{
    String Result;
    for (QChar c : ACaption)
        if (!IsMarker(c, AHiLine) && !IsMarker(c, ALowLine))
            Result += c;
    return Result;
}
