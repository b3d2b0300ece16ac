/*
 * Splits a mask into literals and typed fields, then keeps the field texts, their display ranges
 * and the current field in step while text is set, typed or deleted. SetMask builds the fields and
 * stores the literals alone in FOldText, from which whole-text changes rebuild the display by
 * inserting field after field from left to right. Single edits go through TMaskList, which changes
 * a field and shifts the ranges of those behind it. Editing and caret moves share FMaskIndex,
 * which SetMask leaves at -1; deletions and single steps do nothing until another call selects a
 * field.
 */
#include "uicore/Mask.h"

namespace {

bool IsLetter(ushort ACode)
{
    return (ACode >= 'A' && ACode <= 'Z') || (ACode >= 'a' && ACode <= 'z') || ACode == 197 ||
           ACode == 198 || ACode == 216 || ACode == 229 || ACode == 230 || ACode == 248;
}

// The field's text as it stands when nothing is typed into it.
String Unfilled(QChar AMaskChar)
{
    return AMaskChar.isNull() ? String() : String(AMaskChar);
}

} // namespace

bool MaskModeAccepts(TMaskModes AMode, QChar AChar)
{
    const ushort Code = AChar.unicode();
    if (Code > 255)
        return false;
    switch (AMode) {
    case mm_Num:
    case mm_MoreNum:
        return Code >= '0' && Code <= '9';
    case mm_Alfa:
    case mm_MoreAlfa:
        return IsLetter(Code);
    case mm_DontCare:
    case mm_MoreDontCare:
        // NUL is refused even by free fields, since a NUL placeholder means none and Add reads a
        // lone NUL as empty text.
        return Code >= 1;
    case mm_None:
        break;
    }
    return false;
}

bool TMaskObj::More() const
{
    return FMode == mm_MoreDontCare || FMode == mm_MoreNum || FMode == mm_MoreAlfa;
}

// A field holding just the placeholder counts as unfilled even when that character was typed, such
// as a space in a free field whose placeholder is ' '.
bool TMaskObj::IsUnfilled(QChar AMaskChar) const
{
    return FText.isEmpty() || (!AMaskChar.isNull() && FText == String(AMaskChar));
}

int TMaskObj::HeldChars(QChar AMaskChar) const
{
    return IsUnfilled(AMaskChar) ? 0 : int(FText.size());
}

bool TMaskObj::MoreLen(QChar AMaskChar) const
{
    return More() && (FMaxChars == -1 || HeldChars(AMaskChar) < FMaxChars);
}

bool TMaskObj::CanSet(QChar AChar, QChar AMaskChar) const
{
    if (FMaxChars != -1 && HeldChars(AMaskChar) >= FMaxChars)
        return false;
    return MaskModeAccepts(FMode, AChar);
}

// The set type tells TrySetChar whether the text grew: sc_Insert means one character more,
// sc_Replace the same length. The range is not adjusted here, so after an insert the caller has to
// widen Stop and shift the later fields. APos may equal Stop, which lets a growing field be
// appended to.
bool TMaskObj::SetChar(TSetCharTypes& ASetCharTypes, QChar AChar, int APos, QChar AMaskChar)
{
    ASetCharTypes = sc_Invalid;
    if (!ThisMask(APos))
        return false;
    const int K = APos - FRange.Start;
    // A placeholder at the position is overwritten even in a growing field; inserting would leave
    // it behind as a stray character.
    if (K < FText.size() && !AMaskChar.isNull() && FText[K] == AMaskChar) {
        FText[K] = AChar;
        ASetCharTypes = sc_Replace;
        return true;
    }
    ASetCharTypes = sc_Insert;
    if (More()) {
        FText.insert(K, AChar);
    } else {
        if (!FText.isEmpty())
            ASetCharTypes = sc_Replace;
        FText = String(AChar);
    }
    return true;
}

void TMaskList::DeleteAll()
{
    AList.clear();
    FMaskIndex = -1;
}

void TMaskList::Add(int AStart, const String& AText, const String& AMask, TMaskModes AMode,
                    int AMax, bool AHaveMin, bool AHaveMax, int AMin, int AMax2)
{
    auto Obj = std::make_unique<TMaskObj>();
    Obj->FMode = AMode;
    Obj->FText = (AText.size() == 1 && AText[0].isNull()) ? String() : AText;
    Obj->FRange = {AStart, AStart + int(Obj->FText.size())};
    Obj->FMaskText = AMask;
    Obj->FMaxChars = AMax;
    Obj->FHaveMin = AHaveMin;
    Obj->FHaveMax = AHaveMax;
    Obj->FMin = AMin;
    Obj->FMax = AMax2;
    AList.push_back(std::move(Obj));
}

void TMaskList::UpdateRange(int AIndex, int ADelta)
{
    for (int I = std::max(AIndex, 0); I < Count(); ++I) {
        Field(I).FRange.Start += ADelta;
        Field(I).FRange.Stop += ADelta;
    }
}

void TMaskList::ClearText()
{
    FMaskIndex = 0;
    const String Text = Unfilled(FMaskChar);
    for (int I = 0; I < Count(); ++I) {
        TMaskObj& F = Field(I);
        // The change in width is taken from the old range before Stop is overwritten. A field at
        // [2, 5) cleared to ' ' gives 1 - 3 = -2, so it becomes [2, 3) and a field starting at 5
        // moves to 3.
        const int Delta = int(Text.size()) - (F.FRange.Stop - F.FRange.Start);
        F.FText = Text;
        F.FRange.Stop = F.FRange.Start + int(Text.size());
        UpdateRange(I + 1, Delta);
    }
}

// Picks the field for a typed character, makes it current and moves APos to where the character
// fits; on failure both stay as they were. An unfilled field, or one with APos strictly inside,
// settles the search: if it refuses the character, no later field is tried.
bool TMaskList::FindCanSet(QChar AChar, int& APos)
{
    for (int I = 0; I < Count(); ++I) {
        TMaskObj& F = Field(I);
        const bool CanSet = F.CanSet(AChar, FMaskChar);
        if (F.IsUnfilled(FMaskChar) || F.PosInMask(APos)) {
            // A typed character always goes to the first unfilled field.
            if (!CanSet)
                return false;
            if (F.IsUnfilled(FMaskChar))
                APos = F.FRange.Start;
        } else if (APos == F.FRange.Stop && F.More()) {
            // A refusal at the end of a growing field passes the character on. With "#^@" holding
            // "12" in [1, 3), a letter typed at 3 goes to the unfilled letter field that starts
            // there.
            if (!CanSet)
                continue;
        } else if (APos <= F.FRange.Start) {
            if (!CanSet || I > FMaskIndex + 1)
                continue;
            APos = F.FRange.Start;
        } else {
            continue;
        }
        FMaskIndex = I;
        return true;
    }
    return false;
}

bool TMaskList::TrySetChar(TSetCharTypes& ASetCharTypes, QChar AChar, int& APos)
{
    ASetCharTypes = sc_Invalid;
    if (!FindCanSet(AChar, APos))
        return false;
    TMaskObj& F = Field(FMaskIndex);
    F.SetChar(ASetCharTypes, AChar, APos, FMaskChar);
    if (ASetCharTypes == sc_Insert) {
        ++F.FRange.Stop;
        UpdateRange(FMaskIndex + 1, 1);
    }
    return true;
}

// Works in the current field only and returns false for a position outside it. ALast is set to
// true but never to false, so the caller has to clear it beforehand.
bool TMaskList::DelChar(int APos, bool& ALast)
{
    TMaskObj* F = GetCurMask();
    if (!F || F->FText.isEmpty())
        return false;
    const int K = APos - F->FRange.Start;
    if (K < 0 || K >= F->FText.size())
        return false;
    F->FText.remove(K, 1);
    --F->FRange.Stop;
    // The placeholder replaces the last character removed, so the width is unchanged and later
    // ranges stay where they are.
    if (F->FText.isEmpty() && !FMaskChar.isNull()) {
        F->FText = String(FMaskChar);
        ++F->FRange.Stop;
        ALast = true;
    } else {
        UpdateRange(FMaskIndex + 1, -1);
    }
    return true;
}

int TMaskList::InAnMask(int APos) const
{
    for (int I = 0; I < Count(); ++I)
        if (Field(I).FRange.Start <= APos && APos < Field(I).FRange.Stop)
            return I;
    return -1;
}

// Finds a caret place for APos and makes its field current. The first unfilled field wins, even
// when APos lies behind it, unless an earlier filled field contains APos or starts after it. With
// [1, 2) filled, [2, 3) unfilled and [3, 4) filled, position 3 gives 2 while position 1 stays 1.
int TMaskList::GetPosRight(int APos, bool)
{
    if (AList.empty())
        return 0;
    for (int I = 0; I < Count(); ++I) {
        const TMaskObj& F = Field(I);
        const bool Contains = (APos >= F.FRange.Start && APos < F.FRange.Stop) ||
                              (APos == F.FRange.Stop && F.MoreLen(FMaskChar));
        if (!F.IsUnfilled(FMaskChar) && !Contains) {
            if (APos >= F.FRange.Start)
                continue;
            APos = F.FRange.Start;
        } else if (F.IsUnfilled(FMaskChar)) {
            APos = F.FRange.Start;
        }
        FMaskIndex = I;
        return APos;
    }
    FMaskIndex = Count() - 1;
    const TMaskObj& Last = Field(FMaskIndex);
    return Last.MoreLen(FMaskChar) ? Last.FRange.Stop : Last.FRange.Stop - 1;
}

// Stop is a caret place only while the field can still grow: in [1, 4) the caret steps from 3 to 4
// if there is room, otherwise to the start of the next field.
int TMaskList::GoRight(int APos, bool AKey)
{
    TMaskObj* F = GetCurMask();
    if (!F)
        return APos;
    const int Next = APos + 1;
    if (F->FRange.Stop >= Next && (Next < F->FRange.Stop || F->MoreLen(FMaskChar)))
        return Next;
    if (TMaskObj* N = GetNextMask()) {
        ++FMaskIndex;
        return N->FRange.Start;
    }
    // In the last field, AKey lets the caret stand behind the text of a growing field that is
    // already full; a plain step stays on its last character.
    const bool Grows = AKey ? F->More() : F->MoreLen(FMaskChar);
    return Grows ? F->FRange.Stop : F->FRange.Stop - 1;
}

int TMaskList::GoOneRight(int APos)
{
    return GoRight(APos, false);
}

int TMaskList::GoOneRightKey(int APos)
{
    return GoRight(APos, true);
}

int TMaskList::GoOneLeft(int APos)
{
    TMaskObj* F = GetCurMask();
    if (!F)
        return APos;
    if (APos - 1 >= F->FRange.Start)
        return APos - 1;
    if (FMaskIndex == 0)
        return F->FRange.Start;
    --FMaskIndex;
    const TMaskObj& Prev = Field(FMaskIndex);
    return Prev.MoreLen(FMaskChar) ? Prev.FRange.Stop : Prev.FRange.Start;
}

int TMaskList::GoToEnd()
{
    if (AList.empty())
        return 1;
    FMaskIndex = Count() - 1;
    const TMaskObj& F = Field(FMaskIndex);
    return F.MoreLen(FMaskChar) ? F.FRange.Stop : F.FRange.Stop - 1;
}

int TMaskList::GoToHome()
{
    if (AList.empty())
        return 1;
    FMaskIndex = 0;
    return Field(0).FRange.Start;
}

TMaskObj* TMaskList::GetCurMask()
{
    return FMaskIndex >= 0 && FMaskIndex < Count() ? &Field(FMaskIndex) : nullptr;
}

TMaskObj* TMaskList::GetNextMask()
{
    return FMaskIndex >= 0 && FMaskIndex + 1 < Count() ? &Field(FMaskIndex + 1) : nullptr;
}

String TMaskList::GetMaskTextValue(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? Field(AIndex).FText : String();
}

TMaskModes TMask::GetMode(const String& AModeString) const
{
    if (AModeString.isEmpty())
        return mm_None;
    const bool Grows = AModeString.size() > 1 && AModeString[1] == FMore;
    const QChar C = AModeString[0];
    if (C == FNum)
        return Grows ? mm_MoreNum : mm_Num;
    if (C == FAlfa)
        return Grows ? mm_MoreAlfa : mm_Alfa;
    if (C == FDontCare)
        return Grows ? mm_MoreDontCare : mm_DontCare;
    return mm_None;
}

String TMask::SetMask(const String& AMask)
{
    FMaskString = AMask;
    FOldText.clear();
    MaskList.DeleteAll();
    String Display;
    const int N = int(AMask.size());
    int I = 0;
    while (I < N) {
        const QChar C = AMask[I];
        // An escape at the very end of the mask has nothing to escape and falls through as an
        // ordinary literal.
        if (C == FIgnore && I + 1 < N) {
            Display += AMask[I + 1];
            FOldText += AMask[I + 1];
            I += 2;
            continue;
        }
        if (C != FNum && C != FAlfa && C != FDontCare) {
            Display += C;
            FOldText += C;
            ++I;
            continue;
        }
        const int FieldStart = I++;
        if (I < N && AMask[I] == FMore)
            ++I;
        String Default;
        int MaxChars = -1;
        bool HaveMin = false;
        bool HaveMax = false;
        int Min = 0;
        int Max = 0;
        // "[12:4:0:99]" gives the default "12", at most 4 characters, minimum 0 and maximum 99.
        if (I < N && AMask[I] == QChar('[')) {
            ++I;
            while (I < N && AMask[I] != QChar(':') && AMask[I] != QChar(']')) {
                if (AMask[I] == FIgnore && I + 1 < N)
                    ++I;
                Default += AMask[I++];
            }
            std::vector<String> Numbers;
            while (I < N && AMask[I] == QChar(':')) {
                ++I;
                String Number;
                while (I < N && AMask[I] != QChar(':') && AMask[I] != QChar(']'))
                    Number += AMask[I++];
                Numbers.push_back(Number);
            }
            if (I < N && AMask[I] == QChar(']'))
                ++I;
            bool Ok = false;
            if (!Numbers.empty()) {
                // An empty or unreadable number means no limit, so "[7::1]" sets just the default
                // and the minimum.
                MaxChars = Numbers[0].toInt(&Ok);
                if (!Ok)
                    MaxChars = -1;
            }
            if (Numbers.size() > 1)
                Min = Numbers[1].toInt(&HaveMin);
            if (Numbers.size() > 2)
                Max = Numbers[2].toInt(&HaveMax);
        }
        const String Piece = AMask.mid(FieldStart, I - FieldStart);
        const TMaskModes Mode = GetMode(Piece);
        String Initial = Default.isEmpty() ? Unfilled(GetMaskChar()) : Default;
        // A fixed field holds one character: a longer default would fall out of step with the
        // display, so only its first character is kept.
        TMaskObj Probe;
        Probe.FMode = Mode;
        if (!Probe.More())
            Initial.truncate(1);
        MaskList.Add(int(Display.size()) + 1, Initial, Piece, Mode, MaxChars, HaveMin, HaveMax, Min,
                     Max);
        Display += Initial;
    }
    FText = Display;
    return FText;
}

// Deals AText out to the fields from left to right. Each field skips leading characters it
// refuses, then takes one, or in a growing field a run up to its maximum; the rest goes on to the
// next field. With "##-##" the text "12-34" fills four fields, the third skipping the '-'.
String TMask::MaskNewText(const String& AText)
{
    String Result = FOldText;
    const QChar MaskChar = GetMaskChar();
    const int N = int(AText.size());
    int P = 0;
    for (int I = 0; I < MaskList.Count(); ++I) {
        TMaskObj& F = MaskList.Field(I);
        String Collected;
        while (P < N) {
            const QChar C = AText[P];
            if (!MaskModeAccepts(F.FMode, C)) {
                if (!Collected.isEmpty())
                    break;
                ++P;
                continue;
            }
            if (F.FMaxChars != -1 && Collected.size() >= F.FMaxChars)
                break;
            Collected += C;
            ++P;
            if (!F.More())
                break;
        }
        if (!Collected.isEmpty()) {
            // The width change is read from the old range, so this has to come before Stop is set.
            // The shifted Start values then count the text inserted so far, which makes Start - 1
            // the right 0-based place in Result.
            MaskList.UpdateRange(I + 1, int(Collected.size()) - (F.FRange.Stop - F.FRange.Start));
            F.FRange.Stop = F.FRange.Start + int(Collected.size());
            F.FText = Collected;
            Result.insert(F.FRange.Start - 1, Collected);
        } else if (!MaskChar.isNull()) {
            Result.insert(F.FRange.Start - 1, MaskChar);
        }
    }
    FText = Result;
    return Result;
}

// Once fields exist, calling SetMaskChar alone is not enough: fields still holding the old
// placeholder would then count as filled.
String TMask::SetMaskCharInText(QChar AChar)
{
    const QChar Old = GetMaskChar();
    if (AChar == Old)
        return FText;
    String Result = FOldText;
    for (int I = 0; I < MaskList.Count(); ++I) {
        TMaskObj& F = MaskList.Field(I);
        if (F.IsUnfilled(Old)) {
            const int Delta = int(Unfilled(AChar).size()) - int(F.FText.size());
            F.FText = Unfilled(AChar);
            F.FRange.Stop += Delta;
            MaskList.UpdateRange(I + 1, Delta);
        }
        Result.insert(F.FRange.Start - 1, F.FText);
    }
    SetMaskChar(AChar);
    FText = Result;
    return Result;
}
