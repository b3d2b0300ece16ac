#pragma once

// The printer of the program's plain lists (lines, string grids, list views) with left and top
// margins in millimetres and the header row repeated on every page, and the export of a list
// view to fixed-width text, separated text or a workbook.

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;
class QPainter;
class QPrinter;
class QTableWidget;
class QTreeWidget;
class QWidget;
class TStrings;

class ETypeNotSupported : public Exception {
public:
    using Exception::Exception;
};

// Print option: everything, ignoring a selection.
constexpr Byte poPrintAll = 1;

// What the grid printer prints: rows of texts (rows may be shorter than ColCount), column widths
// in screen pixels at ScreenPpi, the font, fixed rows and a selected rectangle (columns
// left..right, rows top..bottom; empty for none).
struct TPrintGrid {
    QList<QStringList> Rows;
    QList<int> ColWidths;
    int ColCount = 0;
    double ScreenPpi = 96;
    QFont Font;
    int FixedRows = 0;
    bool RangeSelect = false;
    QRect Selection;
    // Shrunk (never grown) so that the columns fit between the left margin and RightMargin
    // millimetres from the paper's right edge.
    bool FitToPage = false;
    Word RightMargin = 0;
    // The page's number at its bottom right.
    bool PageNumbers = false;
};
// A string grid: its visible horizontal header is the fixed row 0.
TPrintGrid PrintGridOf(const QTableWidget* AGrid);
// A list view: row 0 the column captions (fixed), item k row k + 1; a multiple selection becomes
// the rows from the first selected item over as many rows as are selected.
TPrintGrid PrintGridOf(const QTreeWidget* AListView);

class TXPrinter {
public:
    // The process's current printer unless another is given (a PDF printer, say); it must
    // outlive this object.
    explicit TXPrinter(QPrinter* APrinter = nullptr);
    ~TXPrinter();
    TXPrinter(const TXPrinter&) = delete;
    TXPrinter& operator=(const TXPrinter&) = delete;

    QPrinter& Printer() const { return *FPrinter; }
    bool MarginOpOk() const { return FMarginOpOk; }
    // The drawing surface while a job runs, else null.
    QPainter* Canvas() const { return FPainter.get(); }
    QPageLayout::Orientation Orientation() const;
    void SetOrientation(QPageLayout::Orientation AValue);

    double PixelsPerInchHor() const;
    double PixelsPerInchVer() const;
    double PixelsPerMMHor() const { return PixelsPerInchHor() / 25.4; }
    double PixelsPerMMVer() const { return PixelsPerInchVer() / 25.4; }
    // The paper in whole millimetres.
    Integer PhysicalPagewidth() const;
    Integer PhysicalPageheight() const;
    // The unprintable border in device pixels and in millimetres.
    TRect MinimumMarginsPixels() const;
    TRect MinimumMargins() const;

    // Stored for the next job outside one; during a job raised to the printer's minimum and
    // applied, or left as it was (MarginOpOk false) when wider than the paper.
    void SetLeftMargin(Word AValue);
    void SetTopMargin(Word AValue);
    // The margin in effect on the surface, in millimetres; -1 without a printer.
    Integer LeftMargin() const;
    Integer TopMargin() const;
    Word StoredLeftMargin() const { return FLMargin; }
    Word StoredTopMargin() const { return FTMargin; }

    double ScrPrnFactorHor() const;
    double ScrPrnFactorVer() const;

    // Lines of text, one job; an empty list gives a job without lines.
    void Print(const TStrings& ALines, Byte AOptions = 0);
    void Print(const QStringList& ALines, Byte AOptions = 0);
    void Print(const TPrintGrid& AGrid, Byte AOptions = 0);
    // A memo (QPlainTextEdit), a string grid (QTableWidget) or a list view (QTreeWidget);
    // anything else raises ETypeNotSupported.
    void Print(QObject* AObject, Byte AOptions = 0);

    // A job of the caller's own: margins applied at its start and at every page.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    bool Printing() const { return bool(FPainter); }

private:
    struct TAxis;
    TAxis Axis(bool AHorizontal) const;
    void SetMargin(bool AHorizontal, Word AValue);
    Integer MarginOf(bool AHorizontal) const;
    void ApplyMargins();
    void ApplyOrigin();
    int LineHeight() const;
    // The height left under the top margin.
    double UsableHeight() const;

    QPrinter* FPrinter;
    std::unique_ptr<QPainter> FPainter;
    bool FMarginOpOk = true;
    Word FLMargin = 20;
    Word FTMargin = 20;
    // The surface's window origin in device pixels (drawing at 0, 0 lands at minus it).
    QPoint FWindowOrigin;
};

// The program's way to print a plain list: on the current printer in portrait, after the print
// dialog, with margins of 20 mm left and 10 mm top; the orientation is restored afterwards and a
// failure shown in the error box. False when the dialog was cancelled or printing failed.
bool PrintWithDialog(QWidget* AParent, const std::function<void(TXPrinter&)>& APrint);

// Writes the list view's columns and the selected items (all when at most one is selected):
// ".XLS"/".XLSX" as a workbook left open for the user, ".CSV" as separated text, anything
// else as fixed-width text. Failures are shown in the error box, never raised.
void SaveListViewToFile(const QTreeWidget* AListView, const String& AFileName);
