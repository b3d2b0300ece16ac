/*
 * A line edit that keeps a mode character for each visible character, so that text can carry lines
 * above and below it without showing the markers. Text and SetText convert between the marked
 * string and the pair of visible text and modes. User edits arrive through textChanged in
 * TextEdited, which works out what was replaced and shifts the modes to match; a snapshot taken
 * just before the edit makes that exact. Changes made by the code itself go through SetVisible,
 * where FSetting keeps TextEdited out. The two mode strings have to keep the same length as the
 * text, or marks move to other characters.
 */
#include "uikit/MrlEdit.h"

#include "foundation/LogMessages.h"
#include "uicore/Completion.h"
#include "uicore/Dialogs.h"
#include "uicore/History.h"
#include "uicore/MessageLayout.h"
#include "uikit/EditMenus.h"
#include "uikit/MarkedControls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

String Sanitized(const String& AText, bool ALinebreaks, bool AControls)
{
    String Result = AText;
    // Unwanted characters become spaces instead of being removed, so the length and the caret
    // position still fit.
    for (QChar& c : Result) {
        const bool Break = c == u'\r' || c == u'\n';
        if ((!ALinebreaks && Break) || (!AControls && c.category() == QChar::Other_Control))
            c = u' ';
    }
    return Result;
}

using TEditStep = TMrlEdit::TEditStep;

// Describes the change as one replaced stretch between the common start and the common end. "abc"
// to "abxc" has prefix 2 and suffix 1, which gives start 2, removed 0, inserted 1. Among equal
// characters the place is ambiguous: "aa" to "aaa" always reports the end, wherever the key was
// typed.
TEditStep DiffTexts(const String& AOld, const String& ANew)
{
    int Prefix = 0;
    const int Shorter = int(std::min(AOld.size(), ANew.size()));
    while (Prefix < Shorter && AOld[Prefix] == ANew[Prefix])
        ++Prefix;
    int Suffix = 0;
    // Limited to what the prefix left over, so the two stretches cannot overlap and the counts
    // cannot go negative.
    while (Suffix < Shorter - Prefix &&
           AOld[AOld.size() - 1 - Suffix] == ANew[ANew.size() - 1 - Suffix])
        ++Suffix;
    return {Prefix, int(AOld.size()) - Prefix - Suffix, int(ANew.size()) - Prefix - Suffix};
}

} // namespace

TMrlEdit::TMrlEdit(QWidget* AOwner) : QLineEdit(AOwner)
{
    // A chosen candidate replaces the whole text with every character unmarked, and the caret goes
    // to its end.
    FDropDown = new TCompletionDropDown(
        this, [this] { return QLineEdit::text(); },
        [this](const String& ACandidate) {
            SetVisible(ACandidate, String(ACandidate.size(), u'#'));
            setCursorPosition(int(ACandidate.size()));
        });
    connect(this, &QLineEdit::textChanged, this, &TMrlEdit::TextEdited);
}

String TMrlEdit::Text() const
{
    // Markers are put back only in this behaviour; otherwise the visible text is the whole value.
    if (FBehaviour == bhHiLow)
        return EncodeMarkedText({QLineEdit::text(), FCharModeText}, FUpLine, FUnderLine);
    return QLineEdit::text();
}

void TMrlEdit::SetText(const String& AValue)
{
    if (FBehaviour == bhHiLow) {
        const TMarkedText M = DecodeMarkedText(AValue, FUpLine, FUnderLine);
        SetVisible(M.Visible, M.Modes);
    } else {
        SetVisible(AValue, String(AValue.size(), u'#'));
    }
}

void TMrlEdit::SetVisible(const String& AVisible, const String& AModes)
{
    // setText emits textChanged at once. Without the flag TextEdited would treat the new text as
    // typing and adjust modes that are about to be replaced.
    FSetting = true;
    QLineEdit::setText(AVisible);
    FSetting = false;
    FCharModeText = AModes;
    // Read back from the widget, since QLineEdit may shorten the text, for example to its maximum
    // length. If the modes no longer fit, all marks are dropped rather than shown on the wrong
    // characters.
    FLastVisible = QLineEdit::text();
    if (FCharModeText.size() != FLastVisible.size())
        FCharModeText = String(FLastVisible.size(), u'#');
    update();
}

void TMrlEdit::TextEdited(const String& AText)
{
    if (FSetting)
        return;
    const String Clean = Sanitized(AText, AllowLinebreaks, AllowControlCharacters);
    if (Clean != AText) {
        // setText moves the caret to the end, so its place is saved and restored.
        const int Cursor = cursorPosition();
        FSetting = true;
        QLineEdit::setText(Clean);
        setCursorPosition(Cursor);
        FSetting = false;
    }
    const String Now = QLineEdit::text();
    // The snapshot is valid only during an edit started by this class; other changes, such as an
    // undo, are compared as texts.
    const TEditStep Step = FSnapValid ? StepFromSelection(int(FLastVisible.size()), int(Now.size()))
                                      : DiffTexts(FLastVisible, Now);
    const int After = Step.Start + Step.Removed;
    // New characters take the mode of the character after them.
    const QChar Mode = After < FCharModeText.size() ? FCharModeText[After] : QChar(u'#');
    // Typing one character at position 2 with modes "##++" takes the '+' found there and gives
    // "##+++", so a line continues through text typed inside or directly before it. At the very
    // end the new character is unmarked.
    FCharModeText =
        FCharModeText.left(Step.Start) + String(Step.Inserted, Mode) + FCharModeText.mid(After);
    FLastVisible = Now;
    if (FCharModeText.size() != Now.size())
        FCharModeText = String(Now.size(), u'#');
    update();
    // The drop-down gets the current marker characters before it hears of the new text, as they
    // may have changed since the last edit.
    FDropDown->HiLine = FUpLine;
    FDropDown->LowLine = FUnderLine;
    FDropDown->TextChanged();
}

TMrlEdit::TEditStep TMrlEdit::StepFromSelection(int AOldLength, int ANewLength) const
{
    TEditStep Step;
    Step.Start = FSnapStart;
    if (FSnapLength > 0) {
        Step.Removed = FSnapLength;
        // What is left after the selection went is subtracted: old length 6, selection 2 and new
        // length 5 mean 5 - (6 - 2) = 1 character inserted.
        Step.Inserted = ANewLength - (AOldLength - FSnapLength);
    } else if (ANewLength >= AOldLength) {
        Step.Inserted = ANewLength - AOldLength;
    } else {
        // Backspace takes what lies before the caret, Delete what follows it.
        Step.Start = std::min(FSnapStart, cursorPosition());
        // With the caret at 3, Backspace leaves it at 2, so the removal starts at 2; Delete leaves
        // it at 3 and the removal starts there.
        Step.Removed = AOldLength - ANewLength;
    }
    // Numbers that do not fit the old text show that the edit was not the expected one, so the
    // texts are compared instead.
    if (Step.Start < 0 || Step.Inserted < 0 || Step.Start + Step.Removed > AOldLength)
        return DiffTexts(FLastVisible, QLineEdit::text());
    return Step;
}

// Has to be called with true right before the edit, while the old selection still exists, and with
// false right after it, so that a later change is not measured against an old caret position.
void TMrlEdit::TakeSnapshot(bool AValid)
{
    FSnapValid = AValid;
    FSnapStart = hasSelectedText() ? selectionStart() : cursorPosition();
    FSnapLength = int(selectedText().size());
}

void TMrlEdit::CopyMarked()
{
    if (!hasSelectedText())
        return;
    // Only a selection of the whole text is copied with its markers; a part is copied as plain
    // visible text.
    const bool Whole = selectionStart() == 0 && selectedText().size() == QLineEdit::text().size();
    if (QClipboard* Clipboard = QGuiApplication::clipboard())
        Clipboard->setText(Whole ? Text() : selectedText());
}

void TMrlEdit::CutMarked()
{
    if (isReadOnly() || !hasSelectedText())
        return;
    CopyMarked();
    // del() reports the change before it returns, so TextEdited runs while the snapshot is valid.
    TakeSnapshot(true);
    del();
    TakeSnapshot(false);
}

void TMrlEdit::PasteMarked()
{
    if (isReadOnly())
        return;
    TakeSnapshot(true);
    QLineEdit::paste();
    TakeSnapshot(false);
    if (FBehaviour != bhHiLow)
        return;
    // The pasted markers become marks; the marks the text had are lost.
    const int Cursor = cursorPosition();
    // Decoding removes the marker characters, so the caret moves back by those before it: at 5
    // with two markers in front it ends at 3. They have to be counted before SetVisible, which
    // replaces the text and moves the caret.
    const String Visible = QLineEdit::text();
    int MarkersBefore = 0;
    for (int i = 0; i < Cursor && i < Visible.size(); ++i)
        if ((!FUpLine.isNull() && Visible[i] == FUpLine) ||
            (!FUnderLine.isNull() && Visible[i] == FUnderLine))
            ++MarkersBefore;
    const TMarkedText M = DecodeMarkedText(Visible, FUpLine, FUnderLine);
    SetVisible(M.Visible, M.Modes);
    setCursorPosition(Cursor - MarkersBefore);
}

void TMrlEdit::UndoMarked()
{
    QLineEdit::undo();
    // QLineEdit's undo history knows only the text, not the modes, so every mark is dropped after
    // an undo.
    FCharModeText = String(QLineEdit::text().size(), u'#');
    update();
}

void TMrlEdit::ToggleUpLine()
{
    if (FUpLine.isNull() || !hasSelectedText())
        return;
    // The visible text stays the same, so QLineEdit has no reason to repaint and update() has to
    // ask for it.
    ToggleModes(FCharModeText, selectionStart(), int(selectedText().size()), true);
    update();
}

void TMrlEdit::ToggleUnderLine()
{
    if (FUnderLine.isNull() || !hasSelectedText())
        return;
    ToggleModes(FCharModeText, selectionStart(), int(selectedText().size()), false);
    update();
}

void TMrlEdit::InsertSymbol()
{
    const int SelStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const int SelLength = int(selectedText().size());
    const QChar Char = AskForSymbolChar();
    // The selection is put back after the dialog even when no character was chosen. insert() then
    // replaces it, or inserts at the caret when the length is 0.
    setSelection(SelStart, SelLength);
    if (Char.isNull())
        return;
    TakeSnapshot(true);
    insert(String(Char));
    TakeSnapshot(false);
    setFocus();
}

void TMrlEdit::SetAutoCom(bool AValue)
{
    if (AValue == FDropDown->AutoCom())
        return;
    if (AValue && FAutoComDebug)
        ShowPlainMessage(QStringLiteral("AutoCom = TRUE\n\rWorkPath = "));
    FDropDown->SetAutoCom(AValue);
}

void TMrlEdit::keyPressEvent(QKeyEvent* AEvent)
{
    // The order matters: the symbol shortcut comes first, then the drop-down may take the key, and
    // only then does the edit act on it.
    if (APopUp && !APopUp->InsertDlgShortcut().isEmpty() &&
        QKeySequence(AEvent->keyCombination()) == APopUp->InsertDlgShortcut()) {
        InsertSymbol();
        return;
    }
    FDropDown->HiLine = FUpLine;
    FDropDown->LowLine = FUnderLine;
    if (FDropDown->KeyPress(AEvent, !QLineEdit::text().isEmpty()))
        return;
    // The clipboard and undo keys are caught before QLineEdit sees them, because its own handling
    // knows nothing of the modes.
    if (AEvent->matches(QKeySequence::Copy))
        CopyMarked();
    else if (AEvent->matches(QKeySequence::Cut))
        CutMarked();
    else if (AEvent->matches(QKeySequence::Paste))
        PasteMarked();
    else if (AEvent->matches(QKeySequence::Undo))
        UndoMarked();
    else {
        TakeSnapshot(true);
        QLineEdit::keyPressEvent(AEvent);
        TakeSnapshot(false);
    }
}

void TMrlEdit::paintEvent(QPaintEvent* AEvent)
{
    QLineEdit::paintEvent(AEvent);
    // Text without a marked character needs no more than the normal painting.
    if (FBehaviour != bhHiLow ||
        !FCharModeText.contains(QRegularExpression(QStringLiteral("[+*-]"))))
        return;
    const String Visible = QLineEdit::text();
    const QFontMetrics Metrics = fontMetrics();
    // Where the text starts, scrolled or not: the caret's place less the text before it.
    const QRect Caret = cursorRect();
    // If the caret stands at x 50 and the text before it is 30 wide, the text starts at 20. In a
    // scrolled edit this can be negative, which still places the lines correctly.
    const int Origin =
        Caret.center().x() - Metrics.horizontalAdvance(Visible.left(cursorPosition()));
    const int OverY = Caret.top() - 1;
    const int UnderY = Caret.bottom() + 1;
    const int SelStart = hasSelectedText() ? selectionStart() : -1;
    const int SelEnd = SelStart + int(selectedText().size());
    QPainter Painter(this);
    const auto DrawRuns = [&](bool AOver, int AY) {
        for (const TMarkRun& Run : MarkRuns(FCharModeText, AOver)) {
            // Both stretches exclude their end. A run from 2 to 5 is touched by a selection from 4
            // to 6 and drawn red, but not by one that starts at 5.
            const bool Selected =
                SelStart >= 0 && Run.Start < SelEnd && SelStart < Run.Start + Run.Length;
            Painter.setPen(Selected ? Qt::red : Qt::black);
            const int X = Origin + Metrics.horizontalAdvance(Visible.left(Run.Start));
            const int W = Metrics.horizontalAdvance(Visible.mid(Run.Start, Run.Length));
            // drawLine includes its end point, hence the 1 taken off the width.
            Painter.drawLine(X, AY, X + W - 1, AY);
        }
    };
    DrawRuns(true, OverY);
    DrawRuns(false, UnderY);
}

void TMrlEdit::PrepareMenu(TKvnPopUp* AMenu)
{
    const bool Marks = FBehaviour == bhHiLow;
    TKvnPopUp::TBinding B;
    B.Undo = [this] { UndoMarked(); };
    B.Cut = [this] { CutMarked(); };
    B.Copy = [this] { CopyMarked(); };
    B.Paste = [this] { PasteMarked(); };
    B.Delete = [this] { del(); };
    B.SelectAll = [this] { selectAll(); };
    B.UpLine = [this] { ToggleUpLine(); };
    B.UnderLine = [this] { ToggleUnderLine(); };
    B.InsertChar = [this] { InsertSymbol(); };
    // Left unset without a handler, so the menu can tell that there is nothing to call.
    if (OnLinkText)
        B.LinkText = [this] { OnLinkText(); };
    // These are values of this moment, not callbacks, which is why the menu is bound again each
    // time before it opens.
    B.CanUndo = isUndoAvailable();
    B.Selected = hasSelectedText();
    B.HasText = !QLineEdit::text().isEmpty();
    B.UpLineShown = Marks && !FUpLine.isNull();
    B.UnderLineShown = Marks && !FUnderLine.isNull();
    AMenu->Bind(this, B);
}

void TMrlEdit::contextMenuEvent(QContextMenuEvent* AEvent)
{
    // A menu that EditBoxPopupMenu returns for this edit goes before the edit's own pop-up, and
    // Qt's standard menu is the last resort.
    if (QMenu* Own = EditBoxPopupMenu(this)) {
        Own->exec(AEvent->globalPos());
    } else if (APopUp) {
        PrepareMenu(APopUp);
        APopUp->exec(AEvent->globalPos());
    } else {
        QLineEdit::contextMenuEvent(AEvent);
    }
}

void TMrlEdit::focusInEvent(QFocusEvent* AEvent)
{
    QLineEdit::focusInEvent(AEvent);
    // Binds the menu to this edit as soon as it gets the focus, not only when the menu is opened
    // here.
    if (APopUp)
        PrepareMenu(APopUp);
    update();
}

void TMrlEdit::focusOutEvent(QFocusEvent* AEvent)
{
    QLineEdit::focusOutEvent(AEvent);
    FDropDown->FocusOut();
    update();
}

TMrlComboBox::TMrlComboBox(QWidget* AParent) : TMarkedComboBase(AParent, 1)
{
    AnEdit = new TMrlEdit(this);
    AnEdit->SetBehaviour(bhHiLow);
    // Mouse events over the text go to the inner edit, so the combo box has to filter them to
    // notice a click there.
    AnEdit->installEventFilter(this);
    SetEdit(AnEdit);
}

void TMrlComboBox::DrawItem(QPainter& APainter, const QRect& ARect, const String& AText)
{
    // The painter's current pen colour is passed on, so the marks can follow the colour already
    // set for the item.
    DrawMarkedItem(APainter, ARect, AText, HiLine(), LowLine(), APainter.pen().color());
}

bool TMrlComboBox::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // Fires on the release of any mouse button. The event is not consumed, so the edit still
    // handles the click itself.
    if (AObject == AnEdit && AEvent->type() == QEvent::MouseButtonRelease && OnClick)
        OnClick();
    return QWidget::eventFilter(AObject, AEvent);
}
