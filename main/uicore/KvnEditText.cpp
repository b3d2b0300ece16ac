#include "uicore/KvnEditText.h"

#include <algorithm>

namespace {

QChar BitsCode(int ABits)
{
    static const QChar Codes[] = {KvnCodeNone, KvnCodeUp, KvnCodeUnder, KvnCodeBoth};
    return Codes[ABits & 3];
}

bool IsCodeChar(QChar AChar)
{
    return AChar == KvnCodeUp || AChar == KvnCodeUnder || AChar == KvnCodeBoth;
}

} // namespace

TKvnEditText::TKvnEditText()
{
    FCodes = String(1, KvnCodeNone);
}

String TKvnEditText::ApplyCase(const String& AText) const
{
    switch (FCharCase) {
    case kcUpperCase:
        return UpperCaseNordic(AText);
    case kcLowerCase:
        return LowerCaseNordic(AText);
    case kcNormal:
        break;
    }
    return AText;
}

String TKvnEditText::Text() const
{
    return Behaviour == bhHiLow ? EncodeKvnText({FText, FCodes}, HiLine, LowLine) : FText;
}

void TKvnEditText::SetText(const String& AText)
{
    if (HasMask()) {
        FMask.MaskList.ClearText();
        FText = FMask.MaskNewText(ApplyCase(AText));
        FCodes = String(FText.size() + 1, KvnCodeNone);
    } else if (Behaviour == bhHiLow) {
        const TKvnMarkedText Decoded = DecodeKvnText(AText, HiLine, LowLine);
        FText = ApplyCase(Decoded.Text);
        FCodes = Decoded.Codes;
    } else {
        FText = ApplyCase(AText);
        FCodes = String(FText.size() + 1, KvnCodeNone);
    }
    FSelected = false;
    FCaret = std::clamp(FCaret, 1, int(FText.size()) + 1);
}

void TKvnEditText::SetCharCase(TKvnCharCase ACase)
{
    FCharCase = ACase;
    FText = ApplyCase(FText);
}

void TKvnEditText::SetMaskString(const String& AMask)
{
    FMaskString = AMask;
    FMask.SetMaskChar(FMaskChar);
    FText = FMask.SetMask(AMask);
    FCodes = String(FText.size() + 1, KvnCodeNone);
    FSelected = false;
    FCaret = HasMask() ? FMask.MaskList.GoToHome() : 1;
}

void TKvnEditText::SetMaskChar(QChar AChar)
{
    if (HasMask()) {
        FText = FMask.SetMaskCharInText(AChar);
        FCodes = String(FText.size() + 1, KvnCodeNone);
        FCaret = std::clamp(FCaret, 1, int(FText.size()) + 1);
    }
    FMaskChar = AChar;
}

String TKvnEditText::GetMaskTextValue(int AIndex) const
{
    return FMask.MaskList.GetMaskTextValue(AIndex);
}

void TKvnEditText::SetCaret(int APos)
{
    FCaret = std::clamp(APos, 1, int(FText.size()) + 1);
}

void TKvnEditText::Select(int AStart, int AEnd)
{
    const int Last = int(FText.size()) + 1;
    FSelStart = std::clamp(std::min(AStart, AEnd), 1, Last);
    FSelEnd = std::clamp(std::max(AStart, AEnd), 1, Last);
    FSelected = FSelStart < FSelEnd;
}

void TKvnEditText::SelectAll()
{
    Select(1, int(FText.size()) + 1);
    FCaret = int(FText.size()) + 1;
}

String TKvnEditText::SelectedText() const
{
    return FSelected ? FText.mid(FSelStart - 1, FSelEnd - FSelStart) : String();
}

bool TKvnEditText::KeyPress(QChar AChar)
{
    if (AChar.unicode() < 32 || AChar.unicode() == 127)
        return false;
    DeleteSelection();
    return Insert(String(AChar), true);
}

bool TKvnEditText::Insert(const String& AText, bool AMoveCaret)
{
    const String Text = ApplyCase(AText);
    if (Text.isEmpty())
        return false;
    if (!HasMask()) {
        FText.insert(FCaret - 1, Text);
        FCodes.insert(FCaret - 1, String(Text.size(), KvnCodeNone));
        if (AMoveCaret)
            FCaret += int(Text.size());
        return true;
    }
    bool Changed = false;
    for (QChar C : Text) {
        int Pos = FCaret;
        TSetCharTypes Kind = sc_Invalid;
        if (!FMask.MaskList.TrySetChar(Kind, C, Pos))
            continue;
        if (Kind == sc_Replace) {
            FText[Pos - 1] = C;
        } else {
            FText.insert(Pos - 1, C);
            FCodes.insert(Pos - 1, KvnCodeNone);
        }
        FCaret = FMask.MaskList.GoOneRightKey(Pos);
        Changed = true;
    }
    return Changed;
}

void TKvnEditText::DeleteRange(int AFrom, int ATo)
{
    AFrom = std::max(AFrom, 1);
    ATo = std::min(ATo, int(FText.size()) + 1);
    if (AFrom >= ATo)
        return;
    if (HasMask()) {
        // From the end, so the positions still to come stay where they are.
        for (int P = ATo - 1; P >= AFrom; --P) {
            const int Field = FMask.MaskList.InAnMask(P);
            if (Field < 0)
                continue;
            FMask.MaskList.FMaskIndex = Field;
            bool Last = false;
            if (!FMask.MaskList.DelChar(P, Last))
                continue;
            if (Last) {
                FText[P - 1] = FMaskChar;
            } else {
                FText.remove(P - 1, 1);
                FCodes.remove(P - 1, 1);
            }
        }
        FCaret = std::max(1, FMask.MaskList.GetPosRight(AFrom, false));
        return;
    }
    // The codes of the removed characters and the one after them merge into one net toggle, so
    // the marks of the following text stay as they were.
    int Net = 0;
    for (int P = AFrom; P <= ATo; ++P)
        Net ^= KvnCodeBits(FCodes[P - 1]);
    FCodes.remove(AFrom - 1, ATo - AFrom);
    FCodes[AFrom - 1] = BitsCode(Net);
    FText.remove(AFrom - 1, ATo - AFrom);
    FCaret = AFrom;
}

bool TKvnEditText::DeleteSelection()
{
    if (!FSelected)
        return false;
    FSelected = false;
    FCaret = FSelStart;
    DeleteRange(FSelStart, FSelEnd);
    return true;
}

bool TKvnEditText::Backspace()
{
    if (FSelected)
        return DeleteSelection();
    if (FCaret <= 1)
        return false;
    const int Length = int(FText.size());
    DeleteRange(FCaret - 1, FCaret);
    return HasMask() || int(FText.size()) != Length;
}

bool TKvnEditText::DeleteForward()
{
    if (FSelected)
        return DeleteSelection();
    if (FCaret > FText.size())
        return false;
    DeleteRange(FCaret, FCaret + 1);
    return true;
}

String TKvnEditText::CopyText() const
{
    if (!FSelected)
        return String();
    if (FSelStart == 1 && FSelEnd == FText.size() + 1)
        return KvnTextWithCodes({FText, FCodes});
    return SelectedText();
}

bool TKvnEditText::Paste(const String& AText)
{
    String Line = FirstPastedLine(AText);
    if (Line.isEmpty())
        return false;
    DeleteSelection();
    const bool Whole = FText.isEmpty();
    if (Behaviour == bhHiLow) {
        // The codes a whole-text copy carried come back when the paste makes up the whole text.
        String Plain;
        String Codes;
        int Pending = 0;
        for (QChar C : Line) {
            if (IsCodeChar(C)) {
                Pending ^= KvnCodeBits(C);
                continue;
            }
            Codes += BitsCode(Pending);
            Pending = 0;
            Plain += C;
        }
        Codes += BitsCode(Pending);
        if (!Insert(Plain, HasMask()))
            return false;
        if (Whole && !HasMask() && FText == ApplyCase(Plain))
            FCodes = Codes;
        return true;
    }
    return Insert(Line, HasMask());
}

bool TKvnEditText::ToggleMark(bool AOver)
{
    if (Behaviour != bhHiLow || !FSelected)
        return false;
    // Toggling at the start and again after the end flips exactly the selected characters.
    const int Bit = AOver ? 1 : 2;
    FCodes[FSelStart - 1] = BitsCode(KvnCodeBits(FCodes[FSelStart - 1]) ^ Bit);
    FCodes[FSelEnd - 1] = BitsCode(KvnCodeBits(FCodes[FSelEnd - 1]) ^ Bit);
    FSelected = false;
    return true;
}

int TKvnEditText::MarkStateAt(int APos) const
{
    int State = 0;
    for (int P = 1; P <= APos && P <= FCodes.size(); ++P)
        State ^= KvnCodeBits(FCodes[P - 1]);
    return State;
}

void TKvnEditText::Extend(int AOldCaret, bool AShift)
{
    if (!AShift) {
        FSelected = false;
        return;
    }
    if (!FSelected)
        FSelStart = FSelEnd = AOldCaret;
    // Moving left the start follows the caret when the caret passes it, else the end does;
    // moving right the other way round.
    if (FCaret < AOldCaret) {
        if (FCaret < FSelStart)
            FSelStart = FCaret;
        else
            FSelEnd = FCaret;
    } else if (FCaret > FSelEnd) {
        FSelEnd = FCaret;
    } else {
        FSelStart = FCaret;
    }
    FSelected = FSelStart < FSelEnd;
}

void TKvnEditText::Home(bool AShift)
{
    const int Old = FCaret;
    FCaret = HasMask() ? FMask.MaskList.GoToHome() : 1;
    if (AShift)
        Select(1, Old);
    else
        FSelected = false;
}

void TKvnEditText::End(bool AShift)
{
    const int Old = FCaret;
    FCaret = HasMask() ? FMask.MaskList.GoToEnd() : int(FText.size()) + 1;
    if (AShift)
        Select(Old, int(FText.size()) + 1);
    else
        FSelected = false;
}

void TKvnEditText::Left(bool AShift)
{
    const int Old = FCaret;
    FCaret = HasMask() ? FMask.MaskList.GoOneLeft(FCaret) : std::max(1, FCaret - 1);
    Extend(Old, AShift);
}

void TKvnEditText::Right(bool AShift)
{
    const int Old = FCaret;
    FCaret =
        HasMask() ? FMask.MaskList.GoOneRight(FCaret) : std::min(int(FText.size()) + 1, FCaret + 1);
    Extend(Old, AShift);
}

int TKvnEditText::ClickPos(int APos)
{
    const int Pos = std::clamp(APos, 1, int(FText.size()) + 1);
    FCaret = HasMask() ? std::max(1, FMask.MaskList.GetPosRight(Pos, true)) : Pos;
    return FCaret;
}
