#include "commandcontrol/ShortCuts.h"

#include <utility>

namespace {

// Virtual keys that are not letters, digits or function keys; keypad keys carry the keypad
// modifier in Qt.
struct TKeyPair {
    Word Vk;
    int Qt;
    bool Keypad;
};
constexpr TKeyPair KeyPairs[] = {
    {0x08, Qt::Key_Backspace, false},    {0x09, Qt::Key_Tab, false},
    {0x0D, Qt::Key_Return, false},       {0x13, Qt::Key_Pause, false},
    {0x1B, Qt::Key_Escape, false},       {0x20, Qt::Key_Space, false},
    {0x21, Qt::Key_PageUp, false},       {0x22, Qt::Key_PageDown, false},
    {0x23, Qt::Key_End, false},          {0x24, Qt::Key_Home, false},
    {0x25, Qt::Key_Left, false},         {0x26, Qt::Key_Up, false},
    {0x27, Qt::Key_Right, false},        {0x28, Qt::Key_Down, false},
    {0x2D, Qt::Key_Insert, false},       {0x2E, Qt::Key_Delete, false},
    {0x6A, Qt::Key_Asterisk, true},      {0x6B, Qt::Key_Plus, true},
    {0x6D, Qt::Key_Minus, true},         {0x6E, Qt::Key_Period, true},
    {0x6F, Qt::Key_Slash, true},         {0xBA, Qt::Key_Semicolon, false},
    {0xBB, Qt::Key_Equal, false},        {0xBC, Qt::Key_Comma, false},
    {0xBD, Qt::Key_Minus, false},        {0xBE, Qt::Key_Period, false},
    {0xBF, Qt::Key_Slash, false},        {0xC0, Qt::Key_QuoteLeft, false},
    {0xDB, Qt::Key_BracketLeft, false},  {0xDC, Qt::Key_Backslash, false},
    {0xDD, Qt::Key_BracketRight, false}, {0xDE, Qt::Key_Apostrophe, false},
    {0xE2, Qt::Key_Less, false},
};

// Qt key (with keypad flag) of a virtual key; {0, false} when none.
std::pair<int, bool> QtKeyOf(Word vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return {int(vk), false};
    if (vk >= 0x60 && vk <= 0x69)
        return {Qt::Key_0 + (vk - 0x60), true};
    if (vk >= 0x70 && vk <= 0x87)
        return {Qt::Key_F1 + (vk - 0x70), false};
    for (const TKeyPair& Pair : KeyPairs)
        if (Pair.Vk == vk)
            return {Pair.Qt, Pair.Keypad};
    return {0, false};
}

} // namespace

Word QtKeyToVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool Keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (Keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return Word(0x60 + (qtKey - Qt::Key_0));
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return Word(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return Word(0x70 + (qtKey - Qt::Key_F1));
    if (qtKey == Qt::Key_Enter)
        return 0x0D;
    if (qtKey == Qt::Key_Backtab)
        return 0x09;
    // A keypad key first, then the main block's key of the same symbol.
    for (bool WantKeypad : {Keypad, false})
        for (const TKeyPair& Pair : KeyPairs)
            if (Pair.Qt == qtKey && Pair.Keypad == WantKeypad)
                return Pair.Vk;
    return 0;
}

TShortCut QtKeyToShortCut(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const Word Vk = QtKeyToVirtualKey(qtKey, modifiers);
    if (Vk == 0)
        return 0;
    return MakeShortCut(Vk, modifiers.testFlag(Qt::ShiftModifier),
                        modifiers.testFlag(Qt::ControlModifier),
                        modifiers.testFlag(Qt::AltModifier));
}

TShortCut KeySequenceToShortCut(const QKeySequence& sequence)
{
    if (sequence.isEmpty())
        return 0;
    const QKeyCombination First = sequence[0];
    return QtKeyToShortCut(First.key(), First.keyboardModifiers());
}

QKeySequence ShortCutToKeySequence(TShortCut shortCut)
{
    const auto [Key, Keypad] = QtKeyOf(Word(shortCut & 0xFF));
    if (Key == 0)
        return {};
    Qt::KeyboardModifiers Modifiers;
    if (shortCut & 0x2000)
        Modifiers |= Qt::ShiftModifier;
    if (shortCut & 0x4000)
        Modifiers |= Qt::ControlModifier;
    if (shortCut & 0x8000)
        Modifiers |= Qt::AltModifier;
    if (Keypad)
        Modifiers |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(Modifiers, Qt::Key(Key)));
}

String ShortCutToText(TShortCut shortCut)
{
    return ShortCutToKeySequence(shortCut).toString(QKeySequence::PortableText);
}
