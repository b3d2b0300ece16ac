#include "uikit/MarkedControls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyledItemDelegate>
#include <QWindow>

namespace {

QFont DialogFont()
{
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPointSize(8);
    return Font;
}

QColor BackgroundOf(const QStyleOptionViewItem& AOption)
{
    return AOption.state & QStyle::State_Selected ? AOption.palette.color(QPalette::Highlight)
                                                  : AOption.palette.color(QPalette::Base);
}

QColor TextOf(const QStyleOptionViewItem& AOption)
{
    return AOption.state & QStyle::State_Selected ? AOption.palette.color(QPalette::HighlightedText)
                                                  : AOption.palette.color(QPalette::Text);
}

// Paints the items through a drawing routine.
class TMarkedItemDelegate : public QStyledItemDelegate {
public:
    TMarkedItemDelegate(QObject* AParent,
                        std::function<void(QPainter&, const QRect&, const String&)> ADraw)
        : QStyledItemDelegate(AParent), FDraw(std::move(ADraw))
    {}
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override
    {
        APainter->save();
        APainter->fillRect(AOption.rect, BackgroundOf(AOption));
        APainter->setPen(TextOf(AOption));
        APainter->setFont(AOption.font);
        FDraw(*APainter, AOption.rect, AIndex.data().toString());
        APainter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex&) const override
    {
        return {AOption.rect.width(), AOption.fontMetrics.height() + 3};
    }

private:
    std::function<void(QPainter&, const QRect&, const String&)> FDraw;
};

} // namespace

void DrawMarkedItem(QPainter& APainter, const QRect& ARect, const String& AText, QChar AHiLine,
                    QChar ALowLine, const QColor& ALineColor)
{
    const TMarkedText M = DecodeMarkedText(AText, AHiLine, ALowLine);
    const QFontMetrics Metrics = APainter.fontMetrics();
    const int Left = ARect.left() + 1;
    APainter.drawText(Left, ARect.top() + 1 + Metrics.ascent(), M.Visible);
    APainter.setPen(QPen(ALineColor, 1));
    const auto DrawRuns = [&](bool AOver, int AY) {
        for (const TMarkRun& Run : MarkRuns(M.Modes, AOver)) {
            const int X = Left + Metrics.horizontalAdvance(M.Visible.left(Run.Start));
            const int W = Metrics.horizontalAdvance(M.Visible.mid(Run.Start, Run.Length));
            APainter.drawLine(X, AY, X + W - 1, AY);
        }
    };
    DrawRuns(true, ARect.top() + 1);
    DrawRuns(false, ARect.top() + ARect.height() - 2);
}

TMarkedListBase::TMarkedListBase(QWidget* AParent) : QListWidget(AParent)
{
    setFont(DialogFont());
    setUniformItemSizes(true);
    setItemDelegate(new TMarkedItemDelegate(
        this, [this](QPainter& APainter, const QRect& ARect, const String& AText) {
            DrawItem(APainter, ARect, AText);
        }));
}

void TMarkedListBase::SetHiLine(QChar AValue)
{
    FUpLine = AValue;
    viewport()->update();
}

void TMarkedListBase::SetLowLine(QChar AValue)
{
    FUnderLine = AValue;
    viewport()->update();
}

void TMarkedListBase::focusInEvent(QFocusEvent* AEvent)
{
    IsFocused = true;
    QListWidget::focusInEvent(AEvent);
}

void TMarkedListBase::focusOutEvent(QFocusEvent* AEvent)
{
    IsFocused = false;
    QListWidget::focusOutEvent(AEvent);
    if (OnKillFocus)
        OnKillFocus();
}

TMrlListBox::TMrlListBox(QWidget* AParent) : TMarkedListBase(AParent) {}

void TMrlListBox::DrawItem(QPainter& APainter, const QRect& ARect, const String& AText)
{
    DrawMarkedItem(APainter, ARect, AText, HiLine(), LowLine(), APainter.pen().color());
}

TKvnListBox::TKvnListBox(QWidget* AParent) : TMarkedListBase(AParent) {}

void TKvnListBox::DrawItem(QPainter& APainter, const QRect& ARect, const String& AText)
{
    TCharByChar How;
    How.Left = ARect.left();
    How.OverY = ARect.top() + 1;
    How.UnderY = ARect.top() + APainter.fontMetrics().height() + 1;
    if (OnCharWidth)
        How.Width = [this](QChar AChar, int& AWidth) { OnCharWidth(this, AChar, AWidth); };
    if (OnDrawChar)
        How.Draw = [this, &APainter](QChar AChar, const QRect& ACell, TCharMode AMode) {
            OnDrawChar(this, APainter, AChar, ACell, AMode);
        };
    DrawCharByChar(APainter, ARect, AText, HiLine(), LowLine(), How);
}

void TNotifyingComboBox::showPopup()
{
    if (OnDropDown)
        OnDropDown();
    QComboBox::showPopup();
}

TMarkedComboBase::TMarkedComboBase(QWidget* AParent, int AEditTop)
    : QWidget(AParent), FEditTop(AEditTop)
{
    setFont(DialogFont());
    AnComboBox = new TNotifyingComboBox(this);
    AnComboBox->OnDropDown = [this] {
        if (OnDropDown)
            OnDropDown();
    };
    AnComboBox->setItemDelegate(MakeMarkedItemDelegate(
        AnComboBox, [this](QPainter& APainter, const QRect& ARect, const String& AText) {
            DrawItem(APainter, ARect, AText);
        }));
    connect(AnComboBox, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        if (AnComboBox->count() > 0 && AIndex >= 0)
            SetEditText(AnComboBox->itemText(AIndex));
    });
    setMinimumHeight(24);
    resize(148, 24);
}

void TMarkedComboBase::SetEdit(QWidget* AEdit)
{
    FEdit = AEdit;
    FEdit->setFont(font());
    LayoutParts();
}

void TMarkedComboBase::LayoutParts()
{
    AnComboBox->setGeometry(1, 1, width() - 1, height());
    FEdit->setGeometry(0, FEditTop, width() - 17, height());
    FEdit->raise();
}

void TMarkedComboBase::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    if (FEdit)
        LayoutParts();
}

void TMarkedComboBase::changeEvent(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::FontChange && FEdit) {
        AnComboBox->setFont(font());
        FEdit->setFont(font());
    }
    QWidget::changeEvent(AEvent);
}

void TMarkedComboBase::SetText(const String& AValue)
{
    if (EditText() != AValue)
        SetEditText(AValue);
}

QStringList TMarkedComboBase::Items() const
{
    QStringList Result;
    for (int i = 0; i < AnComboBox->count(); ++i)
        Result << AnComboBox->itemText(i);
    return Result;
}

void TMarkedComboBase::SetItems(const QStringList& AItems)
{
    const QSignalBlocker Block(AnComboBox);
    AnComboBox->clear();
    AnComboBox->addItems(AItems);
    AnComboBox->setCurrentIndex(-1);
}

void TMarkedComboBase::SetItemIndex(int AValue)
{
    if (AValue < 0 || AValue >= AnComboBox->count())
        return;
    const QSignalBlocker Block(AnComboBox);
    AnComboBox->setCurrentIndex(AValue);
    SetEditText(AnComboBox->itemText(AValue));
}

void TMarkedComboBase::SetHiLine(QChar AValue)
{
    FUpLine = AValue;
    AnComboBox->view()->viewport()->update();
}

void TMarkedComboBase::SetLowLine(QChar AValue)
{
    FUnderLine = AValue;
    AnComboBox->view()->viewport()->update();
}

QStyledItemDelegate*
MakeMarkedItemDelegate(QObject* AParent,
                       std::function<void(QPainter&, const QRect&, const String&)> ADraw)
{
    return new TMarkedItemDelegate(AParent, std::move(ADraw));
}

void DrawCharByChar(QPainter& APainter, const QRect& ARect, const String& AText, QChar AHiLine,
                    QChar ALowLine, const TCharByChar& AHow)
{
    const TToggleText T = DecodeToggleCodes(AText, AHiLine, ALowLine);
    const QFontMetrics Metrics = APainter.fontMetrics();
    TCharMode Mode{cmNormal};
    int X = AHow.Left;
    for (int i = 0; i < T.Visible.size(); ++i) {
        const QChar c = T.Visible[i];
        int W = c.isNull() ? 4 : Metrics.horizontalAdvance(c) + AHow.ExtraWidth;
        if (AHow.Width) {
            AHow.Width(c, W);
            W = std::max(W, 4);
        }
        const QChar Code = T.Codes[i];
        if (ModeHasOver(Code))
            Mode = Mode.Contains(cmUp) ? Mode - TCharMode{cmUp} : Mode + TCharMode{cmUp};
        if (ModeHasUnder(Code))
            Mode = Mode.Contains(cmUnder) ? Mode - TCharMode{cmUnder} : Mode + TCharMode{cmUnder};
        const QRect Cell(X, ARect.top(), W, ARect.height());
        if (AHow.Draw) {
            AHow.Draw(c, Cell, Mode);
        } else {
            APainter.drawText(X, ARect.top() + Metrics.ascent(), String(c));
            if (Mode.Contains(cmUp))
                APainter.drawLine(X, AHow.OverY, X + W + AHow.LineEnd, AHow.OverY);
            if (Mode.Contains(cmUnder))
                APainter.drawLine(X, AHow.UnderY, X + W + AHow.LineEnd, AHow.UnderY);
        }
        X += W;
    }
}

TKvnLabel::TKvnLabel(QWidget* AParent) : QWidget(AParent)
{
    FColor = palette().color(QPalette::Window);
    resize(65, 17);
}

void TKvnLabel::SetCaption(const String& AValue)
{
    if (FCaption == AValue)
        return;
    FCaption = AValue;
    UpdateShortcut();
    AdjustBounds();
    update();
}

void TKvnLabel::SetHiLine(QChar AValue)
{
    FUpLine = AValue;
    update();
}

void TKvnLabel::SetLowLine(QChar AValue)
{
    FUnderLine = AValue;
    update();
}

void TKvnLabel::SetAlignment(Qt::Alignment AValue)
{
    FAlignment = AValue;
    update();
}

void TKvnLabel::SetAutoSize(bool AValue)
{
    FAutoSize = AValue;
    AdjustBounds();
}

void TKvnLabel::SetWordWrap(bool AValue)
{
    FWordWrap = AValue;
    AdjustBounds();
}

void TKvnLabel::SetShowAccelChar(bool AValue)
{
    FShowAccelChar = AValue;
    UpdateShortcut();
    update();
}

void TKvnLabel::SetTransparent(bool AValue)
{
    FTransparent = AValue;
    update();
}

void TKvnLabel::SetColor(const QColor& AValue)
{
    FColor = AValue;
    update();
}

void TKvnLabel::SetFocusControl(QWidget* AValue)
{
    FFocusControl = AValue;
    UpdateShortcut();
}

void TKvnLabel::UpdateShortcut()
{
    if (FShortcutId) {
        releaseShortcut(FShortcutId);
        FShortcutId = 0;
    }
    if (FFocusControl && FShowAccelChar) {
        const QKeySequence Mnemonic = QKeySequence::mnemonic(FCaption);
        if (!Mnemonic.isEmpty())
            FShortcutId = grabShortcut(Mnemonic);
    }
}

bool TKvnLabel::event(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::Shortcut &&
        static_cast<QShortcutEvent*>(AEvent)->shortcutId() == FShortcutId) {
        if (FFocusControl && isEnabled() && FFocusControl->focusPolicy() != Qt::NoFocus)
            FFocusControl->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return QWidget::event(AEvent);
}

void TKvnLabel::changeEvent(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::FontChange)
        AdjustBounds();
    QWidget::changeEvent(AEvent);
}

void TKvnLabel::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->pos()) && OnClick)
        OnClick();
    QWidget::mouseReleaseEvent(AEvent);
}

void TKvnLabel::AdjustBounds()
{
    if (!FAutoSize)
        return;
    // The raw caption, markers included, is what is measured.
    String Text = FCaption;
    if (Text.isEmpty() || (FShowAccelChar && Text == QStringLiteral("&")))
        Text = QStringLiteral(" ");
    int Flags = Qt::TextExpandTabs;
    if (FWordWrap)
        Flags |= Qt::TextWordWrap;
    if (FShowAccelChar)
        Flags |= Qt::TextShowMnemonic;
    const QRect Bounds =
        fontMetrics().boundingRect(QRect(0, 0, FWordWrap ? width() : 100000, 100000), Flags, Text);
    const int Right = x() + width();
    resize(Bounds.width(), Bounds.height());
    if (FAlignment & Qt::AlignRight)
        move(Right - width(), y());
}

int TKvnLabel::TextOffset() const
{
    const int Width =
        fontMetrics().horizontalAdvance(PlainLabelCaption(FCaption, FUpLine, FUnderLine));
    int Offset = 0;
    if (FAlignment & Qt::AlignRight)
        Offset = width() - Width;
    else if (FAlignment & Qt::AlignHCenter)
        Offset = width() / 2 - Width / 2;
    return std::max(0, Offset);
}

void TKvnLabel::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    Painter.setFont(font());
    if (!FTransparent)
        Painter.fillRect(rect(), FColor);
    FMainOffSet = TextOffset();
    const QRect Area = rect().translated(FMainOffSet, 0);
    if (OnDrawItem) {
        OnDrawItem(this, Painter, Area);
        return;
    }
    const QFontMetrics Metrics = fontMetrics();
    if (OnDrawChar) {
        // Each raw character from the left edge; '+' and '-' after it toggle the marks.
        TCharMode Mode{cmNormal};
        int X = 0;
        for (int i = 0; i < FCaption.size(); ++i) {
            const QChar c = FCaption[i];
            const QChar Next = i + 1 < FCaption.size() ? FCaption[i + 1] : QChar();
            if (Next == u'+')
                Mode = Mode.Contains(cmUp) ? Mode - TCharMode{cmUp} : Mode + TCharMode{cmUp};
            if (Next == u'-')
                Mode =
                    Mode.Contains(cmUnder) ? Mode - TCharMode{cmUnder} : Mode + TCharMode{cmUnder};
            const int W = Metrics.horizontalAdvance(c);
            OnDrawChar(this, Painter, c, QRect(X, 0, W, height()), Mode);
            X += W;
        }
        return;
    }
    const QColor TextColor = isEnabled()
                                 ? palette().color(QPalette::WindowText)
                                 : palette().color(QPalette::Disabled, QPalette::WindowText);
    Painter.setPen(TextColor);
    const TMarkedText M = DecodeLabelCaption(FCaption.left(1000), FUpLine, FUnderLine);
    const int UnderY = QFontInfo(font()).pixelSize() + 1;
    int X = Area.left();
    for (int i = 0; i < M.Visible.size(); ++i) {
        const QChar c = M.Visible[i];
        const int W = Metrics.horizontalAdvance(c);
        Painter.drawText(X, Metrics.ascent(), String(c));
        if (ModeHasOver(M.Modes[i]))
            Painter.drawLine(X, 0, X + W - 1, 0);
        if (ModeHasUnder(M.Modes[i]))
            Painter.drawLine(X, UnderY, X + W - 1, UnderY);
        X += W;
    }
}

TSizeGripPanel::TSizeGripPanel(QWidget* AParent) : QFrame(AParent)
{
    setMouseTracking(true);
}

void TSizeGripPanel::SetSizeGrip(bool AValue)
{
    FSizeGrip = AValue;
    repaint();
}

QImage TSizeGripPanel::GripImage()
{
    QImage Image(12, 12, QImage::Format_ARGB32);
    for (int r = 0; r < 12; ++r) {
        for (int c = 0; c < 12; ++c) {
            const int d = c + r;
            QColor Color(Qt::transparent);
            if (d >= 11) {
                switch ((d - 11) % 4) {
                case 0:
                    Color = Qt::white;
                    break;
                case 1:
                case 2:
                    Color = QColor(128, 128, 128);
                    break;
                default:
                    break;
                }
            }
            Image.setPixelColor(c, r, Color);
        }
    }
    return Image;
}

bool TSizeGripPanel::GripShown() const
{
    return FSizeGrip && !window()->isMaximized();
}

bool TSizeGripPanel::IsSizingCorner(const QPoint& APoint) const
{
    const int Bevel = frameWidth();
    return GripShown() && APoint.x() > width() - Bevel - 12 && APoint.y() > height() - Bevel - 12;
}

void TSizeGripPanel::paintEvent(QPaintEvent* AEvent)
{
    QFrame::paintEvent(AEvent);
    if (!GripShown())
        return;
    const int Bevel = frameWidth();
    QPainter(this).drawImage(width() - Bevel - 12, height() - Bevel - 12, GripImage());
}

void TSizeGripPanel::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton && IsSizingCorner(AEvent->pos()) &&
        window()->windowHandle()) {
        window()->windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        return;
    }
    QFrame::mousePressEvent(AEvent);
}

void TSizeGripPanel::mouseMoveEvent(QMouseEvent* AEvent)
{
    setCursor(IsSizingCorner(AEvent->pos()) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
    QFrame::mouseMoveEvent(AEvent);
}
