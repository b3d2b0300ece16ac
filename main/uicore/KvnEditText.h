#pragma once

// The text of the custom-drawn edit without its window: the plain text with one mark code per
// position, the caret and the selection, the case rule and the input mask. Typing, deleting,
// pasting, copying and toggling marks act here; the widget only paints and routes events.
// Positions are 1-based: the caret stands before character n (length + 1 at the end); the
// selection runs from SelStart to before SelEnd.

#include "uicore/KvnValue.h"
#include "uicore/Mask.h"

enum TKvnCharCase {
    kcNormal,
    kcUpperCase,
    kcLowerCase
};

class TKvnEditText {
public:
    TKvnEditText();

    TBhModes Behaviour = bhNormal;
    QChar HiLine = QChar(171);
    QChar LowLine = QChar(187);

    // The text with its markers (in bhHiLow), or the plain text.
    String Text() const;
    void SetText(const String& AText);
    const String& Plain() const { return FText; }
    const String& Codes() const { return FCodes; }

    TKvnCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TKvnCharCase ACase);

    const String& MaskString() const { return FMaskString; }
    void SetMaskString(const String& AMask);
    QChar MaskChar() const { return FMaskChar; }
    void SetMaskChar(QChar AChar);
    String GetMaskTextValue(int AIndex) const;
    bool HasMask() const { return !FMaskString.isEmpty(); }

    int Caret() const { return FCaret; }
    void SetCaret(int APos);
    bool Selected() const { return FSelected; }
    int SelStart() const { return FSelStart; }
    int SelEnd() const { return FSelEnd; }
    void Select(int AStart, int AEnd);
    void ClearSelection() { FSelected = false; }
    void SelectAll();
    String SelectedText() const;

    // A typed character (control characters are ignored); true when the text changed.
    bool KeyPress(QChar AChar);
    // Text inserted at the caret through the case rule and the mask; with AMoveCaret false the
    // caret stays in front of it (paste without a mask, inserted characters).
    bool Insert(const String& AText, bool AMoveCaret);
    bool Backspace();
    bool DeleteForward();
    bool DeleteSelection();
    // The selection for the clipboard: the whole text carries its marks as codes 15, 16, 17.
    String CopyText() const;
    // Pastes the first line of AText in place of the selection.
    bool Paste(const String& AText);
    // Toggles the over-line or the under-line of the selected characters.
    bool ToggleMark(bool AOver);

    // Caret moves; with a mask they follow its fields. AShift extends the selection.
    void Home(bool AShift);
    void End(bool AShift);
    void Left(bool AShift);
    void Right(bool AShift);
    // Where a click at APos puts the caret.
    int ClickPos(int APos);

    // The mark state (bit 1 over, bit 2 under) that holds for character APos.
    int MarkStateAt(int APos) const;

    // AText under the case rule.
    String ApplyCase(const String& AText) const;

private:
    void DeleteRange(int AFrom, int ATo);
    void Extend(int AOldCaret, bool AShift);

    String FText;
    String FCodes;
    int FCaret = 1;
    int FSelStart = 1;
    int FSelEnd = 1;
    bool FSelected = false;
    TKvnCharCase FCharCase = kcNormal;
    String FMaskString;
    QChar FMaskChar = QChar('_');
    TMask FMask;
};
