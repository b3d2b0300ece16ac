#pragma once

// List boxes and a label that show texts with over-line and under-line markers as drawn lines,
// and the panel with a size grip.

#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"
#include "uicore/MarkedText.h"

#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QPointer>
#include <QWidget>

#include <functional>

enum TCharModes {
    cmNormal,
    cmUp,
    cmUnder,
    cmSelected
};
using TCharMode = TSet<TCharModes, 4>;

// The marked list boxes' shared part: the markers, focus state and the focus-loss event.
class TMarkedListBase : public QListWidget {
    Q_OBJECT
public:
    explicit TMarkedListBase(QWidget* AParent = nullptr);
    QChar HiLine() const { return FUpLine; }
    void SetHiLine(QChar AValue);
    QChar LowLine() const { return FUnderLine; }
    void SetLowLine(QChar AValue);
    bool IsFocused = false;
    std::function<void()> OnKillFocus;

    // Draws one item into the rectangle (the item delegate's work, open for tests).
    virtual void DrawItem(QPainter& APainter, const QRect& ARect, const String& AText) = 0;

protected:
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    QChar FUnderLine = DefaultLowLineChar;
    QChar FUpLine = DefaultHiLineChar;
};

// The list box that draws whole item texts with their marks.
class TMrlListBox : public TMarkedListBase {
    Q_OBJECT
public:
    explicit TMrlListBox(QWidget* AParent = nullptr);
    void DrawItem(QPainter& APainter, const QRect& ARect, const String& AText) override;
};

// Draws a marked text as the list boxes and the combo box's list do: the visible text at
// (left + 1, top + 1), over-lines at top + 1, under-lines at bottom - 2.
void DrawMarkedItem(class QPainter& APainter, const QRect& ARect, const String& AText,
                    QChar AHiLine, QChar ALowLine, const QColor& ALineColor);

// Draws a marked text character by character: from ALeft, each character as wide as its advance
// plus AExtraWidth (4 for NUL), which AWidth may change (at least 4 afterwards); ADraw, when
// set, draws each character in its cell, otherwise the text and the lines at AOverY and AUnderY
// (ending ALineEnd pixels after the cell's last one).
struct TCharByChar {
    int Left = 0;
    int ExtraWidth = 0;
    int OverY = 0;
    int UnderY = 0;
    int LineEnd = -1;
    std::function<void(QChar AChar, int& AWidth)> Width;
    std::function<void(QChar AChar, const QRect& ACell, TCharMode AMode)> Draw;
};
void DrawCharByChar(class QPainter& APainter, const QRect& ARect, const String& AText,
                    QChar AHiLine, QChar ALowLine, const TCharByChar& AHow);

// Paints an item view's items (selection colours filled) through ADraw.
class QStyledItemDelegate;
QStyledItemDelegate*
MakeMarkedItemDelegate(QObject* AParent,
                       std::function<void(QPainter&, const QRect&, const String&)> ADraw);

// A combo box that reports when its list opens.
class TNotifyingComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;
    void showPopup() override;
};

// The marked combo boxes' shared part: a combo box whose list draws marked entries, covered in
// its text area by an edit (clear of the list's button). Choosing an entry or writing a valid
// ItemIndex puts the entry's text into the edit; the height stays at least 24.
class TMarkedComboBase : public QWidget {
    Q_OBJECT
public:
    // The edit's text; writing the text it holds already changes nothing.
    String Text() const { return EditText(); }
    void SetText(const String& AValue);
    QStringList Items() const;
    void SetItems(const QStringList& AItems);
    int ItemIndex() const { return AnComboBox->currentIndex(); }
    // A valid index also copies its text into the edit; any other is ignored.
    void SetItemIndex(int AValue);
    int DropDownCount() const { return AnComboBox->maxVisibleItems(); }
    void SetDropDownCount(int AValue) { AnComboBox->setMaxVisibleItems(AValue); }
    // The markers of the list's entries.
    QChar HiLine() const { return FUpLine; }
    void SetHiLine(QChar AValue);
    QChar LowLine() const { return FUnderLine; }
    void SetLowLine(QChar AValue);
    // Draws one list entry into the rectangle (the list's delegate does this; open for tests).
    virtual void DrawItem(QPainter& APainter, const QRect& ARect, const String& AText) = 0;

    TNotifyingComboBox* AnComboBox = nullptr;
    std::function<void()> OnDropDown;

protected:
    // AEditTop: where the edit starts within the control.
    TMarkedComboBase(QWidget* AParent, int AEditTop);
    // The derived constructor hands over its edit.
    void SetEdit(QWidget* AEdit);
    virtual String EditText() const = 0;
    virtual void SetEditText(const String& AText) = 0;
    void resizeEvent(QResizeEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    void LayoutParts();
    QWidget* FEdit = nullptr;
    int FEditTop;
    QChar FUnderLine = DefaultLowLineChar;
    QChar FUpLine = DefaultHiLineChar;
};

// The list box that draws character by character and lets its owner measure and draw them.
class TKvnListBox : public TMarkedListBase {
    Q_OBJECT
public:
    explicit TKvnListBox(QWidget* AParent = nullptr);
    // May change the width of a character (at least 4 afterwards).
    std::function<void(TKvnListBox* AControl, QChar AChar, int& AWidth)> OnCharWidth;
    // Draws one character; the list then draws nothing itself.
    std::function<void(TKvnListBox* AControl, QPainter& APainter, QChar AChar, const QRect& ARect,
                       TCharMode AMode)>
        OnDrawChar;

    void DrawItem(QPainter& APainter, const QRect& ARect, const String& AText) override;
};

// A label whose caption carries over-line and under-line markers.
class TKvnLabel : public QWidget {
    Q_OBJECT
public:
    explicit TKvnLabel(QWidget* AParent = nullptr);

    String Caption() const { return FCaption; }
    void SetCaption(const String& AValue);
    QChar HiLine() const { return FUpLine; }
    void SetHiLine(QChar AValue);
    QChar LowLine() const { return FUnderLine; }
    void SetLowLine(QChar AValue);
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment AValue);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool AValue);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool AValue);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool AValue);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool AValue);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& AValue);
    QWidget* FocusControl() const { return FFocusControl; }
    void SetFocusControl(QWidget* AValue);
    // Where the text started in the last paint.
    int MainOffSet() const { return FMainOffSet; }

    // Draws the whole caption.
    std::function<void(TKvnLabel* AControl, QPainter& APainter, const QRect& ARect)> OnDrawItem;
    // Draws one character of the raw caption.
    std::function<void(TKvnLabel* AControl, QPainter& APainter, QChar AChar, const QRect& ARect,
                       TCharMode AMode)>
        OnDrawChar;
    std::function<void()> OnClick;

    // The start of the text for the current size and alignment.
    int TextOffset() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    bool event(QEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    void AdjustBounds();
    void UpdateShortcut();

    String FCaption;
    QPointer<QWidget> FFocusControl;
    Qt::Alignment FAlignment = Qt::AlignLeft;
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
    bool FTransparent = false;
    QColor FColor;
    QChar FUnderLine = DefaultLowLineChar;
    QChar FUpLine = DefaultHiLineChar;
    int FMainOffSet = 0;
    int FShortcutId = 0;
};

// A panel that draws a size grip in its bottom-right corner and sizes its window from there.
class TSizeGripPanel : public QFrame {
    Q_OBJECT
public:
    explicit TSizeGripPanel(QWidget* AParent = nullptr);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool AValue);
    // Whether a point of the panel is its window's bottom-right sizing corner.
    bool IsSizingCorner(const QPoint& APoint) const;
    // The 12 x 12 grip picture (transparent where the design has olive).
    static QImage GripImage();

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;

private:
    bool GripShown() const;
    bool FSizeGrip = false;
};
