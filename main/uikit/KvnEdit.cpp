#include "uikit/KvnEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

// Characters start 8 pixels in; cells run from y 4 to the height less 4.
constexpr int TextLeft = 8;
constexpr int CellTop = 4;

} // namespace

TKvnEdit::TKvnEdit(QWidget* AParent) : QWidget(AParent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    resize(100, 22);
}

void TKvnEdit::Changed()
{
    ScrollToCaret();
    update();
    if (OnChangeEvent)
        OnChangeEvent(this);
}

void TKvnEdit::SetText(const String& AText)
{
    FModel.SetText(AText);
    Changed();
}

void TKvnEdit::SetBehaviour(TBhModes AValue)
{
    FModel.Behaviour = AValue;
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
    FRule.DefUnitIndex = FRule.Units.empty() ? 0 : ADefUnitIndex;
}

void TKvnEdit::ResetMeasurement()
{
    FRule.Units.clear();
    FRule.DefUnitIndex = 0;
}

bool TKvnEdit::IsValid()
{
    FRule.Behaviour = FModel.Behaviour;
    FValue = ReadKvnValue(FModel.Plain(), FRule);
    return FValue.Valid;
}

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
    if (Caret <= FStart) {
        // Reaching the window start shows one more character before it.
        FStart = std::max(1, Caret - 1);
        return;
    }
    // Walk back from the caret as far as the width allows: one pass whatever the length.
    const int Room = width() - 3 - TextLeft;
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
    Painter.drawRect(1, 1, W - 2, H - 2);
    Painter.setPen(Qt::black);
    Painter.drawRect(1, 1, W - 3, H - 3);
    const String& Plain = FModel.Plain();
    int State = FModel.MarkStateAt(FStart - 1);
    const int Ascent = fontMetrics().ascent();
    const int Bottom = CellTop + fontMetrics().height();
    int X = TextLeft;
    int CaretX = TextLeft;
    for (int P = FStart; P <= Plain.size() + 1; ++P) {
        if (P == FModel.Caret())
            CaretX = X;
        if (P > Plain.size() || X > W - 3)
            break;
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

void TKvnEdit::ToggleMark(bool AOver)
{
    if (FModel.ToggleMark(AOver))
        Changed();
}

void TKvnEdit::keyPressEvent(QKeyEvent* AEvent)
{
    const Qt::KeyboardModifiers Mods = AEvent->modifiers() & ~Qt::KeypadModifier;
    const bool Ctrl = Mods == Qt::ControlModifier;
    const bool Shift = Mods == Qt::ShiftModifier;
    const int Key = AEvent->key();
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
        for (QChar C : AEvent->text())
            Edited = FModel.KeyPress(C) || Edited;
        if (AEvent->text().isEmpty()) {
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
    for (QChar C : AEvent->commitString())
        Edited = FModel.KeyPress(C) || Edited;
    if (Edited)
        Changed();
    AEvent->accept();
}

void TKvnEdit::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(AEvent);
    FModel.ClearSelection();
    FAnchor = FModel.ClickPos(PosFromX(int(AEvent->position().x())));
    setFocus(Qt::MouseFocusReason);
    update();
}

void TKvnEdit::mouseMoveEvent(QMouseEvent* AEvent)
{
    if (AEvent->buttons() != Qt::LeftButton)
        return;
    FModel.Select(FAnchor, PosFromX(int(AEvent->position().x())));
    update();
}

void TKvnEdit::mouseDoubleClickEvent(QMouseEvent*)
{
    // A word and the blanks that follow it.
    const String& Plain = FModel.Plain();
    const int Caret = FModel.Caret();
    if (Caret > Plain.size())
        return;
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
    update();
}

void TKvnEdit::focusInEvent(QFocusEvent* AEvent)
{
    if (AutoSelect && AEvent->reason() != Qt::MouseFocusReason)
        FModel.SelectAll();
    update();
    QWidget::focusInEvent(AEvent);
}

void TKvnEdit::focusOutEvent(QFocusEvent* AEvent)
{
    FModel.ClearSelection();
    update();
    QWidget::focusOutEvent(AEvent);
}
