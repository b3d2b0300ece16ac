/*
 * Draws and edits one line of text itself, with over- and under-lines on single characters. FModel
 * holds text, marks, caret and selection; keys, mouse, clipboard and menu are turned into calls on
 * it, and an edit ends in Changed, which scrolls, repaints and reports. Positions count from 1,
 * the caret stands before the character of its number, and size + 1 is the end. FStart is the
 * first character shown. ForceNormalEdit lays a QLineEdit over the widget, which then holds the
 * text while eventFilter serves the handlers.
 */
#include "uikit/KvnEdit.h"

#include "uicore/Dialogs.h"
#include "uikit/CompletionDropDown.h"
#include "uikit/EditMenus.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

namespace {

// Characters start 8 pixels in; cells run from y 4 to the height less 4.
constexpr int TextLeft = 8;
constexpr int CellTop = 4;

} // namespace

TKvnEdit::TKvnEdit(QWidget* AParent) : QWidget(AParent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the widget no composed text, and inputMethodEvent would not
    // run.
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    resize(100, 22);
    // The drop-down reads the text through the first callback and hands over a chosen candidate
    // through the second. The candidate replaces the whole text, and Changed then calls the
    // drop-down's TextChanged while that callback is still running.
    FDropDown = new TCompletionDropDown(
        this, [this] { return FModel.Plain(); },
        [this](const String& ACandidate) {
            FModel.SetText(ACandidate);
            FModel.End(false);
            Changed();
        });
}

TKvnEdit::~TKvnEdit()
{
    // The plain edit's handlers reach back into this edit.
    delete FNormalEdit;
}

// The drop-down is told last, so it works on the text an OnChangeEvent handler may have left.
// SetText comes back here even when the text is equal, so a handler must not call it without a
// condition.
void TKvnEdit::Changed()
{
    ScrollToCaret();
    update();
    if (OnChangeEvent)
        OnChangeEvent(this);
    FDropDown->HiLine = FModel.HiLine;
    FDropDown->LowLine = FModel.LowLine;
    FDropDown->TextChanged();
}

String TKvnEdit::Text() const
{
    // While the plain edit exists it holds the current text; the model gets it back only when the
    // mode is switched off.
    return FNormalEdit ? FNormalEdit->text() : FModel.Text();
}

void TKvnEdit::SetText(const String& AText)
{
    if (FNormalEdit) {
        FNormalEdit->setText(AText);
        return;
    }
    FModel.SetText(AText);
    Changed();
}

bool TKvnEdit::AutoCom() const
{
    return FDropDown->AutoCom();
}

void TKvnEdit::SetAutoCom(bool AValue)
{
    FDropDown->SetAutoCom(AValue);
}

bool TKvnEdit::ForceAutoCom() const
{
    return FDropDown->ForceAutoCom();
}

void TKvnEdit::SetForceAutoCom(bool AValue)
{
    FDropDown->SetForceAutoCom(AValue);
}

int TKvnEdit::DropDownCount() const
{
    return FDropDown->DropDownCount;
}

void TKvnEdit::SetDropDownCount(int AValue)
{
    FDropDown->DropDownCount = AValue;
}

void TKvnEdit::AddAutoComText()
{
    FDropDown->AddText(Text());
}

void TKvnEdit::SetForceNormalEdit(bool AValue)
{
    if (AValue == ForceNormalEdit())
        return;
    if (AValue) {
        // A child covering the edit: it moves, shows and is enabled with it.
        FNormalEdit = new QLineEdit(this);
        FNormalEdit->setFont(font());
        FNormalEdit->setToolTip(toolTip());
        FNormalEdit->setGeometry(rect());
        // Filled before textChanged is connected, so the switch itself reports no change.
        FNormalEdit->setText(FModel.Plain());
        FNormalEdit->installEventFilter(this);
        // Typed characters take the case rule in the key filter; this catches pasted text.
        connect(FNormalEdit, &QLineEdit::textEdited, this, [this](const String& AText) {
            const String Cased = FModel.ApplyCase(AText);
            if (Cased != AText) {
                // setText puts the cursor at the end, so its place is kept. It does not emit
                // textEdited, so the correction does not run this handler again.
                const int Cursor = FNormalEdit->cursorPosition();
                FNormalEdit->setText(Cased);
                FNormalEdit->setCursorPosition(Cursor);
            }
        });
        // Unlike textEdited, this signal also follows setText, so a text changed by the program
        // reaches OnChangeEvent too.
        connect(FNormalEdit, &QLineEdit::textChanged, this, [this] {
            if (OnChangeEvent)
                OnChangeEvent(this);
        });
        setFocusProxy(FNormalEdit);
        FNormalEdit->show();
    } else {
        QLineEdit* Plain = FNormalEdit;
        // Cleared first, so that Text and Changed below work on the model again and eventFilter no
        // longer serves the widget about to be deleted.
        FNormalEdit = nullptr;
        setFocusProxy(nullptr);
        const bool HadFocus = Plain->hasFocus();
        FModel.SetText(Plain->text());
        delete Plain;
        Changed();
        if (HadFocus)
            setFocus();
    }
    update();
}

void TKvnEdit::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    if (FNormalEdit)
        FNormalEdit->setGeometry(rect());
}

bool TKvnEdit::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject != FNormalEdit)
        return QWidget::eventFilter(AObject, AEvent);
    // The plain edit serves the edit's handlers.
    switch (AEvent->type()) {
    case QEvent::KeyPress: {
        auto* Key = static_cast<QKeyEvent*>(AEvent);
        int Code = Key->key();
        if (OnKeyDownEvent) {
            OnKeyDownEvent(this, Code, Key->modifiers());
            // A handler takes the key by setting the code to 0. Another code has no effect here,
            // since the line edit still gets the event as it came; keyPressEvent does use a
            // changed code.
            if (Code == 0)
                return true;
        }
        if (Key->text().size() == 1 && Key->text()[0] >= u' ' &&
            !(Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QChar Char = Key->text()[0];
            if (OnKeyPressEvent)
                OnKeyPressEvent(this, Char);
            if (Char.isNull())
                return true;
            const String Cased = FModel.ApplyCase(String(Char));
            // The line edit types an unchanged character itself. If the handler or the case rule
            // made "A" of "a", the "A" is inserted here and the event stops.
            if (Cased != Key->text()) {
                FNormalEdit->insert(Cased);
                return true;
            }
        }
        break;
    }
    case QEvent::FocusIn:
        if (OnEnter)
            OnEnter(this);
        break;
    case QEvent::FocusOut:
        if (OnExit)
            OnExit(this);
        break;
    case QEvent::MouseButtonPress:
        if (OnMouseDownEvent) {
            auto* Mouse = static_cast<QMouseEvent*>(AEvent);
            OnMouseDownEvent(this, Mouse->button(), Mouse->position().toPoint());
        }
        break;
    case QEvent::MouseButtonRelease:
        if (OnClick)
            OnClick(this);
        break;
    case QEvent::MouseButtonDblClick:
        if (OnDblClick)
            OnDblClick(this);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(AObject, AEvent);
}

void TKvnEdit::SetBehaviour(TBhModes AValue)
{
    FModel.Behaviour = AValue;
    // The model needs the behaviour for editing, the rule for reading the value.
    FRule.Behaviour = AValue;
}

void TKvnEdit::SetCharCase(TKvnCharCase AValue)
{
    FModel.SetCharCase(AValue);
    update();
}

void TKvnEdit::SetMaskString(const String& AValue)
{
    FModel.SetMaskString(AValue);
    // The old first character shown may mean nothing under the new mask, so the view starts over.
    FStart = 1;
    Changed();
}

void TKvnEdit::SetMaskChar(QChar AValue)
{
    FModel.SetMaskChar(AValue);
    update();
}

void TKvnEdit::SetMeasurement(const std::vector<TMeasureUnit>& AUnits, int ADefUnitIndex)
{
    FRule.Units = MakeMeasureUnits(AUnits);
    // Without units the index falls back to 0, whatever was asked.
    FRule.DefUnitIndex = FRule.Units.empty() ? 0 : ADefUnitIndex;
}

void TKvnEdit::ResetMeasurement()
{
    FRule.Units.clear();
    FRule.DefUnitIndex = 0;
}

// More than a test: it reads the text anew and keeps the result in FValue, valid or not.
bool TKvnEdit::IsValid()
{
    FRule.Behaviour = FModel.Behaviour;
    FValue = ReadKvnValue(FModel.Plain(), FRule);
    return FValue.Valid;
}

// The cell is the font's advance, or the width CharWidth asks for, plus one pixel of gap: an
// advance of 7 gives 8. A negative answer counts as 0, so a character still takes one pixel.
// Positions outside the text give 0.
int TKvnEdit::CellWidth(int APos) const
{
    const String& Plain = FModel.Plain();
    if (APos < 1 || APos > Plain.size())
        return 0;
    const QChar C = Plain[APos - 1];
    int Width = fontMetrics().horizontalAdvance(C);
    if (CharWidth) {
        int Asked = Width;
        CharWidth(const_cast<TKvnEdit*>(this), C, Asked);
        Width = std::max(Asked, 0);
    }
    return Width + 1;
}

void TKvnEdit::ScrollToCaret()
{
    const int Caret = FModel.Caret();
    FStart = std::clamp(FStart, 1, std::max(1, int(FModel.Plain().size())));
    // A caret at 5 with the view starting at 5 moves the start to 4.
    if (Caret <= FStart) {
        // Reaching the window start shows one more character before it.
        FStart = std::max(1, Caret - 1);
        return;
    }
    // Walk back from the caret as far as the width allows: one pass whatever the length.
    const int Room = width() - 3 - TextLeft;
    // Width 100 leaves 89 pixels. With cells of 8 eleven fit, so a caret at 30 walks First back to
    // 19, and a start before 19 moves there. A later start stays, which keeps the text still while
    // the caret is in view.
    int Used = 0;
    int First = Caret;
    while (First > 1 && Used + CellWidth(First - 1) <= Room) {
        Used += CellWidth(First - 1);
        --First;
    }
    if (First > FStart)
        FStart = First;
}

int TKvnEdit::PosFromX(int AX) const
{
    int X = TextLeft;
    const int Length = int(FModel.Plain().size());
    for (int P = FStart; P <= Length; ++P) {
        const int W = CellWidth(P);
        // The nearer edge of a cell wins: for a first cell 10 wide, x 12 gives its own position
        // and x 13 the next. Beyond the text the result is the end position.
        if (AX < X + W / 2)
            return P;
        X += W;
    }
    return Length + 1;
}

void TKvnEdit::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    const int W = width();
    const int H = height();
    Painter.fillRect(rect(), palette().color(QPalette::Base));
    Painter.setPen(QColor(128, 128, 128));
    Painter.drawRect(0, 0, W - 1, H - 1);
    Painter.setPen(Qt::white);
    // drawRect reaches one pixel further than its size, so the white frame covers the grey one's
    // right and bottom edges before the black one is drawn inside.
    Painter.drawRect(1, 1, W - 2, H - 2);
    Painter.setPen(Qt::black);
    Painter.drawRect(1, 1, W - 3, H - 3);
    const String& Plain = FModel.Plain();
    // Marks that began in the characters scrolled out on the left still apply to the first one
    // shown.
    int State = FModel.MarkStateAt(FStart - 1);
    const int Ascent = fontMetrics().ascent();
    // The font's em height in pixels: selection, under-line and caret hang from it.
    const int Bottom = CellTop + QFontInfo(font()).pixelSize();
    int X = TextLeft;
    int CaretX = TextLeft;
    // Goes one past the text so that a caret at the end gets its x as well.
    for (int P = FStart; P <= Plain.size() + 1; ++P) {
        if (P == FModel.Caret())
            CaretX = X;
        if (P > Plain.size() || X > W - 3)
            break;
        // A code switches a line on or off from its character onward: over-line bits 1, 0, 1 give
        // states 1, 1, 0, so the first two characters carry the line.
        State ^= KvnCodeBits(FModel.Codes()[P - 1]);
        const int CW = CellWidth(P);
        const QRect Cell(X, CellTop, CW, H - 2 * CellTop);
        const bool Selected = FModel.Selected() && P >= FModel.SelStart() && P < FModel.SelEnd();
        TCharMode Mode{cmNormal};
        if (State & 1)
            Mode.Include(cmUp);
        if (State & 2)
            Mode.Include(cmUnder);
        if (Selected)
            Mode.Include(cmSelected);
        if (OnDrawCharEvent) {
            OnDrawCharEvent(this, Plain[P - 1], Cell, Mode);
        } else {
            if (Selected)
                Painter.fillRect(QRect(X, CellTop, CW, Bottom - CellTop + 1),
                                 palette().color(QPalette::Highlight));
            Painter.setPen(palette().color(Selected ? QPalette::HighlightedText : QPalette::Text));
            Painter.drawText(X, CellTop + Ascent, String(Plain[P - 1]));
            Painter.setPen(palette().color(QPalette::Text));
            if (State & 1)
                Painter.drawLine(X - 2, CellTop, X + CW + 1, CellTop);
            if (State & 2)
                Painter.drawLine(X - 1, Bottom + 2, X + CW, Bottom + 2);
        }
        X += CW;
    }
    if (hasFocus()) {
        Painter.setPen(palette().color(QPalette::Text));
        Painter.drawLine(CaretX, CellTop, CaretX, Bottom + 1);
    }
}

void TKvnEdit::CopyToClipboard()
{
    // Without a selection the clipboard keeps what it had.
    if (QClipboard* Clipboard = QGuiApplication::clipboard(); Clipboard && FModel.Selected())
        Clipboard->setText(FModel.CopyText());
}

void TKvnEdit::CutToClipboard()
{
    CopyToClipboard();
    if (FModel.DeleteSelection())
        Changed();
}

void TKvnEdit::PasteFromClipboard()
{
    const QClipboard* Clipboard = QGuiApplication::clipboard();
    if (Clipboard && FModel.Paste(Clipboard->text()))
        Changed();
}

void TKvnEdit::DeleteSelection()
{
    if (FModel.DeleteSelection())
        Changed();
}

void TKvnEdit::SelectAll()
{
    FModel.SelectAll();
    // The text stays the same, so Changed with its report is not called.
    ScrollToCaret();
    update();
}

void TKvnEdit::Undo()
{
    // There is one step back, to the text kept when the edit last got the focus.
    FModel.SetText(FUndoText);
    FModel.End(false);
    Changed();
}

void TKvnEdit::InsertSymbol()
{
    // The dialog takes the focus, which clears the selection: it is put back afterwards.
    const bool Selected = FModel.Selected();
    const int SelStart = FModel.SelStart();
    const int SelEnd = FModel.SelEnd();
    const int Caret = FModel.Caret();
    const QChar Char = AskForKvnEditSymbolChar();
    if (Char.isNull())
        return;
    // Caret first, then the selection, which the new character replaces.
    FModel.SetCaret(Caret);
    if (Selected) {
        FModel.Select(SelStart, SelEnd);
        FModel.DeleteSelection();
    }
    FModel.Insert(String(Char), false);
    Changed();
}

void TKvnEdit::PrepareMenu(TKvnPopUp* AMenu)
{
    const bool Marks = FModel.Behaviour == bhHiLow;
    TKvnPopUp::TBinding B;
    B.Undo = [this] { Undo(); };
    B.Cut = [this] { CutToClipboard(); };
    B.Copy = [this] { CopyToClipboard(); };
    B.Paste = [this] { PasteFromClipboard(); };
    B.Delete = [this] { DeleteSelection(); };
    B.SelectAll = [this] { SelectAll(); };
    B.UpLine = [this] { ToggleMark(true); };
    B.UnderLine = [this] { ToggleMark(false); };
    B.InsertChar = [this] { InsertSymbol(); };
    if (OnLinkText)
        B.LinkText = [this] { OnLinkText(this); };
    // The flags describe the edit as it is now, so the menu has to be bound again before it is
    // shown, as ShowMenu does.
    B.CanUndo = Text() != FUndoText;
    B.Selected = FModel.Selected();
    B.HasText = !FModel.Plain().isEmpty();
    B.UpLineShown = Marks;
    B.UnderLineShown = Marks;
    AMenu->Bind(this, B);
}

void TKvnEdit::ShowMenu(const QPoint& AGlobal)
{
    PrepareMenu(APopUp);
    APopUp->exec(AGlobal);
}

void TKvnEdit::contextMenuEvent(QContextMenuEvent* AEvent)
{
    // The edit's own menu goes before the shared one. With neither, the event is still accepted
    // and does not pass to the parent.
    if (PopupMenu) {
        PopupMenu->exec(AEvent->globalPos());
    } else if (APopUp) {
        // The context-menu key opens it at the middle of the edit.
        const bool ByKey = AEvent->reason() == QContextMenuEvent::Keyboard;
        ShowMenu(ByKey ? mapToGlobal(rect().center()) : AEvent->globalPos());
    }
    AEvent->accept();
}

void TKvnEdit::ToggleMark(bool AOver)
{
    if (FModel.ToggleMark(AOver))
        Changed();
}

void TKvnEdit::keyPressEvent(QKeyEvent* AEvent)
{
    if (APopUp && !APopUp->InsertDlgShortcut().isEmpty() &&
        QKeySequence(AEvent->keyCombination()) == APopUp->InsertDlgShortcut()) {
        InsertSymbol();
        return;
    }
    int Key = AEvent->key();
    // A handler may set the key to 0 to take it or to another key, which HandleKey then acts on.
    // The drop-down looks at the event itself, so it sees the key as pressed.
    if (OnKeyDownEvent) {
        OnKeyDownEvent(this, Key, AEvent->modifiers());
        if (Key == 0)
            return;
    }
    if (FDropDown->KeyPress(AEvent, !FModel.Plain().isEmpty()))
        return;
    HandleKey(AEvent, Key, AEvent->text());
}

void TKvnEdit::HandleKey(QKeyEvent* AEvent, int Key, const String& AText)
{
    // Keypad keys carry an extra modifier; without it Ctrl and Shift compare alike on both blocks.
    // The tests are exact, so Ctrl+Shift counts as neither.
    const Qt::KeyboardModifiers Mods = AEvent->modifiers() & ~Qt::KeypadModifier;
    const bool Ctrl = Mods == Qt::ControlModifier;
    const bool Shift = Mods == Qt::ShiftModifier;
    bool Edited = false;
    switch (Key) {
    case Qt::Key_Backspace:
        Edited = FModel.Backspace();
        break;
    case Qt::Key_Delete:
        Edited = FModel.DeleteForward();
        break;
    case Qt::Key_Home:
        FModel.Home(Shift);
        break;
    case Qt::Key_End:
        FModel.End(Shift);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Up and Down act as Left and Right; with Ctrl they go to the ends without selecting.
        Ctrl ? FModel.Home(false) : FModel.Left(Shift);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        Ctrl ? FModel.End(false) : FModel.Right(Shift);
        break;
    case Qt::Key_Insert:
        if (Ctrl)
            CopyToClipboard();
        else if (Shift)
            PasteFromClipboard();
        // Nothing is left to do: copying alters nothing and pasting calls Changed itself.
        return;
    default:
        if (Ctrl && Key == Qt::Key_C) {
            CopyToClipboard();
            return;
        }
        if (Ctrl && Key == Qt::Key_X) {
            CutToClipboard();
            return;
        }
        if (Ctrl && Key == Qt::Key_V) {
            PasteFromClipboard();
            return;
        }
        if (Ctrl && (Key == KeyUnderLine || Key == KeyUpLine)) {
            ToggleMark(Key == KeyUpLine);
            return;
        }
        if (Mods & (Qt::ControlModifier | Qt::AltModifier)) {
            QWidget::keyPressEvent(AEvent);
            return;
        }
        bool Used = false;
        // C is a copy the handler may change or set to null. A nulled character counts as used, so
        // even Return then stays here.
        for (QChar C : AText) {
            if (OnKeyPressEvent)
                OnKeyPressEvent(this, C);
            // A character the handler took is used; a control character is not typed.
            Used = Used || C.isNull() || (C >= u' ' && C.unicode() != 127);
            // KeyPress stands left of the ||, so it also runs for the characters after a first
            // edit.
            if (!C.isNull())
                Edited = FModel.KeyPress(C) || Edited;
        }
        if (!Used) {
            // Esc, Return and the other control characters edit nothing: they are the dialog's.
            QWidget::keyPressEvent(AEvent);
            return;
        }
        break;
    }
    if (Edited) {
        Changed();
    } else {
        ScrollToCaret();
        update();
    }
}

void TKvnEdit::inputMethodEvent(QInputMethodEvent* AEvent)
{
    // Composed text counts as typing.
    bool Edited = false;
    // These characters go straight to the model, without OnKeyPressEvent.
    for (QChar C : AEvent->commitString())
        Edited = FModel.KeyPress(C) || Edited;
    if (Edited)
        Changed();
    AEvent->accept();
}

void TKvnEdit::mousePressEvent(QMouseEvent* AEvent)
{
    if (FDoubleClick)
        return;
    // The shared menu follows as the context-menu event; a click without a menu only places the
    // caret.
    if (AEvent->button() == Qt::RightButton && !PopupMenu && APopUp)
        return;
    FModel.ClearSelection();
    // The anchor is the fixed end of a selection dragged from here.
    FAnchor = FModel.ClickPos(PosFromX(int(AEvent->position().x())));
    setFocus(Qt::MouseFocusReason);
    update();
    if (OnMouseDownEvent)
        OnMouseDownEvent(this, AEvent->button(), AEvent->position().toPoint());
}

void TKvnEdit::mouseReleaseEvent(QMouseEvent* AEvent)
{
    // The release that ends a double click must not place the caret again, as the word was just
    // selected.
    if (AEvent->button() != Qt::RightButton && !FDoubleClick) {
        FModel.ClickPos(PosFromX(int(AEvent->position().x())));
        update();
        if (OnClick)
            OnClick(this);
    }
    FDoubleClick = false;
}

void TKvnEdit::mouseMoveEvent(QMouseEvent* AEvent)
{
    if (AEvent->buttons() != Qt::LeftButton)
        return;
    // The mouse may be left of the anchor, so the ends come in either order.
    FModel.Select(FAnchor, PosFromX(int(AEvent->position().x())));
    update();
}

void TKvnEdit::mouseDoubleClickEvent(QMouseEvent*)
{
    FDoubleClick = true;
    // A word and the blanks that follow it.
    const String& Plain = FModel.Plain();
    const int Caret = FModel.Caret();
    if (Caret > Plain.size()) {
        if (OnDblClick)
            OnDblClick(this);
        return;
    }
    // In "ab cd  ef" with the caret at 5, Start walks back to 4 and End goes to 6, then over the
    // blanks to 8, so "cd  " is selected. A caret on a blank takes the word before it.
    int Start = Caret;
    while (Start > 1 && Plain[Start - 2] != QChar(' '))
        --Start;
    int End = Caret;
    while (End <= Plain.size() && Plain[End - 1] != QChar(' '))
        ++End;
    while (End <= Plain.size() && Plain[End - 1] == QChar(' '))
        ++End;
    FModel.Select(Start, End);
    FModel.SetCaret(End);
    setFocus(Qt::MouseFocusReason);
    update();
    if (OnDblClick)
        OnDblClick(this);
}

void TKvnEdit::focusInEvent(QFocusEvent* AEvent)
{
    FUndoText = Text();
    // A click brings the focus with the mouse reason, so AutoSelect does not override the caret it
    // placed.
    if (AutoSelect && AEvent->reason() != Qt::MouseFocusReason)
        FModel.SelectAll();
    update();
    QWidget::focusInEvent(AEvent);
    if (OnEnter)
        OnEnter(this);
}

void TKvnEdit::focusOutEvent(QFocusEvent* AEvent)
{
    // The selection does not outlive the focus, which is why InsertSymbol keeps its ends before
    // opening the dialog.
    FModel.ClearSelection();
    FDropDown->FocusOut();
    update();
    QWidget::focusOutEvent(AEvent);
    if (OnExit)
        OnExit(this);
}
