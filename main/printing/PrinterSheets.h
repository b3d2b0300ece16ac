#pragma once

// The print run on the real printer: each sheet placed as the preview places it and drawn by the
// page itself on the printer's canvas; the job is the painter's life on the QPrinter.

#include "model/DrawControl.h"
#include "printing/PrintRun.h"

#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class TCanvas;
class TDocPage;
class TDrawing;

// The rectangle of a page's drawing at the page's scale, widened by its headers; the page's own
// size when it lies beyond +-2,100,000,000 (AOutOfRange set). In paper set-up mode a drawing
// wider than high (but higher than 0.6 of its width) is turned.
TLongRect GetPageRect(const TDocPage& APage, bool& AOutOfRange, bool APaperSetup = false);

// GetPageRect for a placement: the coordinate-range message (text 1320 up to its first line
// break) is shown once per placement.
TLongRect PlacedPageRect(const TDocPage& APage, TPrintPlacement& APlacement);

class TPrinterSheets : public IPrintSheets {
public:
    TPrinterSheets(QPrinter& APrinter, TDrawing& ADrawing, TPrintPlacement& APlacement,
                   const TLayControl& ALayControl, bool AColored);
    std::function<void(int APageIndex)> OnSheet;
    ~TPrinterSheets() override;

    void PrintSheet(int APageIndex, int AX, int AY, bool AEndJob) override;
    void PrintBlankSheet() override;
    void EndJob() override;
    bool Aborted() const override { return FAborted; }
    TSheets FitToPaper(int APageIndex, const TSheets& ASheets) override;
    void MultiSheetPageDone() override;
    void Abort() { FAborted = true; }
    int SheetsPrinted() const { return FSheets; }

private:
    void BeginSheet();
    QPrinter& FPrinter;
    TDrawing& FDrawing;
    TPrintPlacement& FPlacement;
    TLayControl FLayControl;
    bool FColored;
    bool FAborted = false;
    int FSheets = 0;
    std::unique_ptr<TCanvas> FCanvas;            // open while the job runs
    std::unique_ptr<TPrintPlacement> FBeforeFit; // the switches a fitted page changed
};

// The test page on the current printer: the printable area's outline, a diagonal from its
// corner and the four unprintable margins in 1/1000 mm. False when no job could be begun.
bool PrintTestPage();

struct TPrintJobOptions {
    int Copies = 1;
    bool Collate = false;
    // The multi-sheet question (see TRunOptions).
    std::function<TMultiSheetAnswer(int APageIndex, int ASheetCount)> AskMultiSheet;
    // Before each sheet is drawn (the dialog's preview while printing).
    std::function<void(int APageIndex)> OnSheet;
};

// The print job's title: the project file's name without its folder and extension (the
// project's title when it has no file yet).
String PrintJobName(const TDrawing& ADrawing);

// Prints the pages of APages (indexes) on the current printer with the placement (its printer
// area read again) and the paper settings it holds; true when a job was sent. Copies are the
// printer's when it can copy and collate, else repeated passes.
bool PrintPages(TDrawing& ADrawing, const std::vector<int>& APages, TPrintPlacement APlacement,
                const TLayControl& ALayControl, const TPrintJobOptions& AOptions = {});
bool PrintPages(TDrawing& ADrawing, const std::vector<int>& APages, const TPrinterSection& ASection,
                const TLayControl& ALayControl, const TPrintJobOptions& AOptions = {});
