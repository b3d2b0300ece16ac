#include "lists/gui/XPrinter.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "lists/ExcelIO.h"
#include "platform/print/PrinterUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextEncoding.h"
#include "uicore/Dialogs.h"
#include "uikit/DialogBase.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr Word txCannotWrite = 1257;

int Nearest(double AValue)
{
    return int(std::nearbyint(AValue));
}

double ScreenPpi(bool AHorizontal)
{
    const QScreen* Screen = QGuiApplication::primaryScreen();
    if (!Screen)
        return 96;
    return AHorizontal ? Screen->logicalDotsPerInchX() : Screen->logicalDotsPerInchY();
}

} // namespace

// ---- the grid of a string grid or a list view

TPrintGrid PrintGridOf(const QTableWidget* AGrid)
{
    TPrintGrid Grid;
    Grid.Font = AGrid->font();
    Grid.ScreenPpi = AGrid->logicalDpiX();
    Grid.ColCount = AGrid->columnCount();
    const bool Header = !AGrid->horizontalHeader()->isHidden();
    if (Header) {
        QStringList Captions;
        for (int C = 0; C < Grid.ColCount; ++C) {
            const QTableWidgetItem* Item = AGrid->horizontalHeaderItem(C);
            Captions << (Item ? Item->text() : String::number(C + 1));
        }
        Grid.Rows << Captions;
        Grid.FixedRows = 1;
    }
    for (int R = 0; R < AGrid->rowCount(); ++R) {
        QStringList Row;
        for (int C = 0; C < Grid.ColCount; ++C) {
            const QTableWidgetItem* Item = AGrid->item(R, C);
            Row << (Item ? Item->text() : String());
        }
        Grid.Rows << Row;
    }
    for (int C = 0; C < Grid.ColCount; ++C)
        Grid.ColWidths << AGrid->columnWidth(C);
    const auto Mode = AGrid->selectionMode();
    Grid.RangeSelect = Mode == QAbstractItemView::ContiguousSelection ||
                       Mode == QAbstractItemView::ExtendedSelection ||
                       Mode == QAbstractItemView::MultiSelection;
    const QList<QTableWidgetSelectionRange> Ranges = AGrid->selectedRanges();
    if (!Ranges.isEmpty()) {
        const QTableWidgetSelectionRange& S = Ranges.first();
        const int Shift = Header ? 1 : 0;
        Grid.Selection = QRect(QPoint(S.leftColumn(), S.topRow() + Shift),
                               QPoint(S.rightColumn(), S.bottomRow() + Shift));
    }
    return Grid;
}

TPrintGrid PrintGridOf(const QTreeWidget* AListView)
{
    TPrintGrid Grid;
    Grid.Font = AListView->font();
    Grid.ScreenPpi = AListView->logicalDpiX();
    Grid.ColCount = AListView->columnCount();
    Grid.FixedRows = 1;
    QStringList Captions;
    const QTreeWidgetItem* Header = AListView->headerItem();
    for (int C = 0; C < Grid.ColCount; ++C) {
        Captions << (Header ? Header->text(C) : String());
        Grid.ColWidths << AListView->columnWidth(C);
    }
    Grid.Rows << Captions;
    int FirstSelected = -1;
    int SelectedCount = 0;
    for (int I = 0; I < AListView->topLevelItemCount(); ++I) {
        const QTreeWidgetItem* Item = AListView->topLevelItem(I);
        QStringList Row;
        for (int C = 0; C < Grid.ColCount; ++C)
            Row << Item->text(C);
        Grid.Rows << Row;
        if (Item->isSelected()) {
            if (FirstSelected < 0)
                FirstSelected = I;
            ++SelectedCount;
        }
    }
    const auto Mode = AListView->selectionMode();
    const bool Multi = Mode == QAbstractItemView::ExtendedSelection ||
                       Mode == QAbstractItemView::MultiSelection ||
                       Mode == QAbstractItemView::ContiguousSelection;
    if (Multi && SelectedCount > 0) {
        Grid.RangeSelect = true;
        Grid.Selection = QRect(0, FirstSelected + 1, std::max(1, Grid.ColCount), SelectedCount);
    }
    return Grid;
}

// ---- the printer

struct TXPrinter::TAxis {
    double PixelsPerMM;
    int Offset;      // the printable area's offset on the paper
    Integer PaperMM; // the paper's length
    int Printable;   // the printable length
};

TXPrinter::TXPrinter(QPrinter* APrinter) : FPrinter(APrinter ? APrinter : &CurrentPrinter())
{
    SetLeftMargin(20);
    SetTopMargin(20);
}

TXPrinter::~TXPrinter()
{
    if (FPainter)
        FPainter->end();
}

QPageLayout::Orientation TXPrinter::Orientation() const
{
    return FPrinter->pageLayout().orientation();
}

void TXPrinter::SetOrientation(QPageLayout::Orientation AValue)
{
    FPrinter->setPageOrientation(AValue);
}

double TXPrinter::PixelsPerInchHor() const
{
    return FPrinter->logicalDpiX();
}

double TXPrinter::PixelsPerInchVer() const
{
    return FPrinter->logicalDpiY();
}

TXPrinter::TAxis TXPrinter::Axis(bool AHorizontal) const
{
    const TPrinterPixelGeometry G = ReadPrinterPixelGeometry(*FPrinter);
    const double Ppmm = AHorizontal ? PixelsPerMMHor() : PixelsPerMMVer();
    const int Phys = AHorizontal ? G.PhysWidth : G.PhysHeight;
    return TAxis{Ppmm, AHorizontal ? G.OffsetX : G.OffsetY, Ppmm > 0 ? Nearest(Phys / Ppmm) : 0,
                 AHorizontal ? G.HorzRes : G.VertRes};
}

Integer TXPrinter::PhysicalPagewidth() const
{
    return Axis(true).PaperMM;
}

Integer TXPrinter::PhysicalPageheight() const
{
    return Axis(false).PaperMM;
}

TRect TXPrinter::MinimumMarginsPixels() const
{
    const TPrinterPixelGeometry G = ReadPrinterPixelGeometry(*FPrinter);
    const int W = G.PhysWidth, H = G.PhysHeight, X = G.OffsetX, Y = G.OffsetY;
    const int PW = G.HorzRes, PH = G.VertRes;
    if (PW < W && PH < H)
        return TRect{X, Y, W - X - PW, H - Y - PH};
    // A printable size turned against the paper.
    return TRect{Y, H - Y - PW, W - X - PH, X};
}

TRect TXPrinter::MinimumMargins() const
{
    const TRect P = MinimumMarginsPixels();
    const double H = PixelsPerMMHor(), V = PixelsPerMMVer();
    if (H <= 0 || V <= 0)
        return TRect{};
    return TRect{Nearest(P.Left / H), Nearest(P.Top / V), Nearest(P.Right / H),
                 Nearest(P.Bottom / V)};
}

void TXPrinter::SetMargin(bool AHorizontal, Word AValue)
{
    FMarginOpOk = false;
    Word& Stored = AHorizontal ? FLMargin : FTMargin;
    if (!FPainter) {
        FMarginOpOk = true;
        Stored = AValue;
        return;
    }
    const TAxis A = Axis(AHorizontal);
    if (A.PixelsPerMM <= 0)
        return;
    const double Minimum = A.Offset / A.PixelsPerMM;
    Integer Value = AValue;
    if (Value < Minimum)
        Value = Nearest(Minimum);
    if (Value > A.PaperMM)
        return;
    const int Origin = -Nearest(A.PixelsPerMM * Value - A.Offset);
    (AHorizontal ? FWindowOrigin.rx() : FWindowOrigin.ry()) = Origin;
    ApplyOrigin();
    FMarginOpOk = true;
    Stored = Word(Value);
}

void TXPrinter::SetLeftMargin(Word AValue)
{
    SetMargin(true, AValue);
}

void TXPrinter::SetTopMargin(Word AValue)
{
    SetMargin(false, AValue);
}

Integer TXPrinter::MarginOf(bool AHorizontal) const
{
    const TAxis A = Axis(AHorizontal);
    if (A.PixelsPerMM <= 0)
        return -1;
    const int Origin = AHorizontal ? FWindowOrigin.x() : FWindowOrigin.y();
    return Nearest((std::abs(Origin) + A.Offset) / A.PixelsPerMM);
}

Integer TXPrinter::LeftMargin() const
{
    return MarginOf(true);
}

Integer TXPrinter::TopMargin() const
{
    return MarginOf(false);
}

double TXPrinter::ScrPrnFactorHor() const
{
    const double P = PixelsPerInchHor();
    return P > 0 ? ScreenPpi(true) / P : 0;
}

double TXPrinter::ScrPrnFactorVer() const
{
    const double P = PixelsPerInchVer();
    return P > 0 ? ScreenPpi(false) / P : 0;
}

void TXPrinter::ApplyOrigin()
{
    if (!FPainter)
        return;
    FPainter->resetTransform();
    FPainter->translate(-FWindowOrigin.x(), -FWindowOrigin.y());
}

void TXPrinter::ApplyMargins()
{
    SetLeftMargin(FLMargin);
    SetTopMargin(FTMargin);
}

void TXPrinter::BeginDoc()
{
    FWindowOrigin = QPoint();
    auto Painter = std::make_unique<QPainter>();
    if (!Painter->begin(FPrinter))
        throw Exception(QStringLiteral("The printer \"%1\" cannot start a print job")
                            .arg(FPrinter->printerName().isEmpty() ? FPrinter->outputFileName()
                                                                   : FPrinter->printerName()));
    FPainter = std::move(Painter);
    ApplyMargins();
}

void TXPrinter::NewPage()
{
    FPrinter->newPage();
    ApplyMargins();
}

void TXPrinter::EndDoc()
{
    if (FPainter) {
        FPainter->end();
        FPainter.reset();
    }
    FWindowOrigin = QPoint();
}

int TXPrinter::LineHeight() const
{
    return std::abs(FPainter->fontMetrics().height()) + 4;
}

double TXPrinter::UsableHeight() const
{
    return std::abs(Axis(false).Printable - PixelsPerMMVer() * FTMargin);
}

void TXPrinter::Print(const TStrings& ALines, Byte AOptions)
{
    QStringList Lines;
    Lines.reserve(ALines.Count());
    for (int I = 0; I < ALines.Count(); ++I)
        Lines << ALines.Strings(I);
    Print(Lines, AOptions);
}

void TXPrinter::Print(const QStringList& ALines, Byte)
{
    BeginDoc();
    try {
        const int L = LineHeight();
        const double U = UsableHeight();
        // Counted in the list's own width: lists of any length print.
        qsizetype I = 0;
        for (const String& Line : ALines) {
            // A line taller than the page still gets a page of its own, not an empty one before.
            if (I > 0 && double(L) * double(I + 1) > U) {
                NewPage();
                I = 0;
            }
            FPainter->drawText(QRect(0, int(L * I), FPrinter->width() * 4, L),
                               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Line);
            ++I;
        }
    } catch (...) {
        EndDoc();
        throw;
    }
    EndDoc();
}

void TXPrinter::Print(const TPrintGrid& AGrid, Byte AOptions)
{
    const int RowCount = int(AGrid.Rows.size());
    int Left = 0, Right = AGrid.ColCount - 1, Top = 0, Bottom = RowCount - 1;
    const QRect& S = AGrid.Selection;
    const bool Selected = !S.isEmpty() && (S.width() > 1 || S.height() > 1);
    if (!(AOptions & poPrintAll) && AGrid.RangeSelect && Selected) {
        Left = std::max(0, S.left());
        Right = std::min(AGrid.ColCount - 1, S.right());
        Top = std::max(0, S.top());
        Bottom = std::min(RowCount - 1, S.bottom());
    }
    BeginDoc();
    try {
        FPainter->setFont(AGrid.Font);
        const int L = LineHeight();
        const double PrinterPpi = PixelsPerInchHor();
        const double Gap = 5 / 25.4 * PrinterPpi;
        const double ScreenPpi = AGrid.ScreenPpi > 0 ? AGrid.ScreenPpi : 96;
        const auto Width = [&](int C) {
            const int Screen = C < AGrid.ColWidths.size() ? AGrid.ColWidths[C] : 64;
            return (Screen / ScreenPpi + 5 / 25.4) * PrinterPpi;
        };
        const double Usable =
            std::abs(Axis(true).Printable - PixelsPerMMHor() * (FLMargin + AGrid.RightMargin));
        double Scale = 1;
        if (AGrid.FitToPage) {
            double Total = 0;
            for (int C = Left; C <= Right; ++C)
                Total += Width(C);
            if (Total > Usable && Total > 0)
                Scale = Usable / Total;
        }
        // The margins reset the surface's transformation on every page.
        FPainter->scale(Scale, Scale);
        const double PageHeight = UsableHeight() / Scale;
        const double U = PageHeight - (AGrid.PageNumbers ? L : 0);
        int Page = 1;
        const auto PageNumber = [&] {
            if (AGrid.PageNumbers)
                FPainter->drawText(QRectF(0, PageHeight - L, Usable / Scale, L),
                                   Qt::AlignRight | Qt::AlignBottom, QString::number(Page));
        };
        bool HeaderPending = true;
        qsizetype I = 0;
        int Row = Top;
        while (Row <= Bottom) {
            if (I > 0 && double(L) * double(I + 1) > U) {
                PageNumber();
                NewPage();
                FPainter->scale(Scale, Scale);
                ++Page;
                I = 0;
                HeaderPending = true;
            }
            const bool Header = HeaderPending && AGrid.FixedRows >= 1;
            const QStringList& Texts = AGrid.Rows[Header ? 0 : Row];
            double X = 0;
            for (int C = Left; C <= Right; ++C) {
                const double W = Width(C);
                const QRect Cell(QPoint(Nearest(X), int(L * I)),
                                 QPoint(Nearest(X + W - Gap) - 1, int(L * (I + 1)) - 1));
                FPainter->save();
                FPainter->setClipRect(Cell);
                FPainter->drawText(Cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                                   Texts.value(C));
                FPainter->restore();
                X = Nearest(X + W);
            }
            if (!(Header && Row != 0))
                ++Row;
            ++I;
            HeaderPending = false;
        }
        PageNumber();
    } catch (...) {
        EndDoc();
        throw;
    }
    EndDoc();
}

void TXPrinter::Print(QObject* AObject, Byte AOptions)
{
    if (const auto* Memo = qobject_cast<const QPlainTextEdit*>(AObject)) {
        Print(Memo->toPlainText().split(u'\n'), AOptions);
    } else if (const auto* Grid = qobject_cast<const QTableWidget*>(AObject)) {
        Print(PrintGridOf(Grid), AOptions);
    } else if (const auto* List = qobject_cast<const QTreeWidget*>(AObject)) {
        Print(PrintGridOf(List), AOptions);
    } else {
        throw ETypeNotSupported(
            QStringLiteral("Print does only support TString, TMemo, TListView and TStringGrid"));
    }
}

bool PrintWithDialog(QWidget* AParent, const std::function<void(TXPrinter&)>& APrint)
{
    TXPrinter Printer;
    const QPageLayout::Orientation Old = Printer.Orientation();
    Printer.SetOrientation(QPageLayout::Portrait);
    bool Printed = false;
    QPrintDialog Dialog(&Printer.Printer(), AParent);
    if (RunForm(&Dialog, QStringLiteral("TPrintDialog"))) {
        Printer.SetLeftMargin(20);
        Printer.SetTopMargin(10);
        try {
            APrint(Printer);
            Printed = true;
        } catch (const Exception& E) {
            ErrorMessageBox(E.Message());
        }
    }
    Printer.SetOrientation(Old);
    return Printed;
}

// ---- saving a list view

namespace {

// The written rows: the selected items when more than one is, else all; caption first.
QList<QStringList> WrittenRows(const QTreeWidget* AListView)
{
    const int Columns = std::max(1, AListView->columnCount());
    int SelectedCount = 0;
    for (int I = 0; I < AListView->topLevelItemCount(); ++I)
        SelectedCount += AListView->topLevelItem(I)->isSelected() ? 1 : 0;
    QList<QStringList> Rows;
    for (int I = 0; I < AListView->topLevelItemCount(); ++I) {
        const QTreeWidgetItem* Item = AListView->topLevelItem(I);
        if (SelectedCount > 1 && !Item->isSelected())
            continue;
        QStringList Row;
        for (int C = 0; C < Columns; ++C)
            Row << Item->text(C);
        Rows << Row;
    }
    return Rows;
}

QStringList Captions(const QTreeWidget* AListView)
{
    QStringList Texts;
    const QTreeWidgetItem* Header = AListView->headerItem();
    for (int C = 0; C < std::max(1, AListView->columnCount()); ++C)
        Texts << (Header ? Header->text(C) : String());
    return Texts;
}

QChar ListSeparator()
{
    const QChar Separator = Defs() ? Defs()->GetChar(kk_DefaultSeparator) : QChar(u',');
    return Separator.isNull() ? FormatSettings().ListSeparator : Separator;
}

QByteArray SeparatedText(const QList<QStringList>& ALines)
{
    const QChar Separator = ListSeparator();
    String Text;
    for (const QStringList& Line : ALines) {
        QStringList Values;
        for (const String& Value : Line)
            Values << QuoteIfNeeded(Value, u'"', Separator);
        Text += Values.join(Separator) + QStringLiteral("\r\n");
    }
    return StringToAnsi(Text);
}

QByteArray FixedWidthText(const QList<QStringList>& ALines)
{
    QList<int> Widths;
    for (const QStringList& Line : ALines)
        for (int C = 0; C < Line.size(); ++C) {
            if (C >= Widths.size())
                Widths << 0;
            Widths[C] = std::max(Widths[C], int(Line[C].size()));
        }
    String Text;
    for (const QStringList& Line : ALines) {
        for (int C = 0; C < Line.size(); ++C)
            Text += PadToWidth(Line[C], Widths[C] + 1, u' ', false);
        Text += QStringLiteral("\r\n");
    }
    return StringToAnsi(Text);
}

} // namespace

void SaveListViewToFile(const QTreeWidget* AListView, const String& AFileName)
{
    QList<QStringList> Lines = WrittenRows(AListView);
    Lines.prepend(Captions(AListView));
    const String Ext = QFileInfo(AFileName).suffix().toUpper();
    if (Ext == QLatin1String("XLS") || Ext == QLatin1String("XLSX")) {
        TGrid Grid;
        for (const QStringList& Line : Lines)
            Grid.emplace_back(Line.begin(), Line.end());
        try {
            WriteGridToExcel(AFileName, Grid, true, String());
        } catch (const Exception& E) {
            ErrorMessageBox(E.Message());
        }
        return;
    }
    const QByteArray Bytes =
        Ext == QLatin1String("CSV") ? SeparatedText(Lines) : FixedWidthText(Lines);
    try {
        WriteFileAtomically(AFileName, Bytes);
    } catch (const Exception&) {
        ErrorMessageBox(Format(GetLanguageText(txCannotWrite), {AFileName}));
    }
}
