#pragma once
// The class library's shortcut codes (TShortCut of the command table: virtual key in the low
// byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt) and Qt's key sequences, through one key table, so
// that "ShortCut.ini" keeps its format.

#include "libraries/commands/cmddecl/CmdDecl.h"

#include <QKeySequence>

// The first key of the sequence as a shortcut code; 0 for an empty sequence or a key the table
// lacks.
TShortCut KeySequenceToShortCut(const QKeySequence& sequence);
// The key sequence of a shortcut code; empty for 0 or a key the table lacks.
QKeySequence ShortCutToKeySequence(TShortCut shortCut);
// The shortcut code of a Qt key with its modifiers; 0 when the table lacks the key.
TShortCut QtKeyToShortCut(int qtKey, Qt::KeyboardModifiers modifiers);
// The virtual-key code of a Qt key (0 when the table lacks it); keypad keys need the modifier.
Word QtKeyToVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
// "Ctrl+Del" and the like, as Qt shows them; empty for 0.
String ShortCutToText(TShortCut shortCut);
// The shortcut code of a key combination.
constexpr TShortCut MakeShortCut(Word key, bool shift, bool ctrl, bool alt)
{
    return TShortCut((key & 0xFF) | (shift ? 0x2000 : 0) | (ctrl ? 0x4000 : 0) |
                     (alt ? 0x8000 : 0));
}
