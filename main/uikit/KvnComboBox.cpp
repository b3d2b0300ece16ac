/*
 * Combines a marked-text edit with a list whose entries are painted character by character.
 * SetCharWidthAndDrawing keeps one pair of callbacks for the list and wraps the same pair for the
 * edit, so both measure and draw alike.
 */
#include "uikit/KvnComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>

TKvnComboBox::TKvnComboBox(QWidget* AParent) : TMarkedComboBase(AParent, 0)
{
    AnEdit = new TKvnEdit(this);
    AnEdit->SetBehaviour(bhHiLow);
    SetEdit(AnEdit);
}

void TKvnComboBox::SetCharWidthAndDrawing(
    std::function<void(QWidget*, QChar, int&)> AWidth,
    std::function<void(QWidget*, QChar, const QRect&, TCharMode)> ADraw)
{
    OnCharWidth = AWidth;
    OnDrawChar = ADraw;
    AnEdit->CharWidth = nullptr;
    AnEdit->OnDrawCharEvent = nullptr;
    // An empty callback is not wrapped: the wrapper would count as set in the edit and throw when
    // called.
    if (AWidth)
        AnEdit->CharWidth = [AWidth](TKvnEdit* AEdit, QChar AChar, int& AW) {
            AWidth(AEdit, AChar, AW);
        };
    if (ADraw)
        AnEdit->OnDrawCharEvent = [ADraw](TKvnEdit* AEdit, QChar AChar, const QRect& ACell,
                                          TCharMode AMode) { ADraw(AEdit, AChar, ACell, AMode); };
    AnEdit->update();
}

void TKvnComboBox::DrawItem(QPainter& APainter, const QRect& ARect, const String& AText)
{
    TCharByChar How;
    How.Left = ARect.left() + 4;
    How.ExtraWidth = 1;
    How.LineEnd = 0;
    How.OverY = ARect.top();
    // The under-line sits one pixel below the font's em height: top 20 with a 12-pixel font gives
    // 33.
    How.UnderY = ARect.top() + QFontInfo(APainter.font()).pixelSize() + 1;
    if (OnCharWidth)
        How.Width = [this](QChar AChar, int& AWidth) { OnCharWidth(AnComboBox, AChar, AWidth); };
    if (OnDrawChar)
        How.Draw = [this](QChar AChar, const QRect& ACell, TCharMode AMode) {
            OnDrawChar(AnComboBox, AChar, ACell, AMode);
        };
    DrawCharByChar(APainter, ARect, AText, HiLine(), LowLine(), How);
}
