#pragma once

// The order of a print run: the selected pages last to first or first to last, each on its
// sheets, copies made by the printer or by repeated passes, chapter pages of a duplex run on a
// sheet of their own, the job ended by the last sheet of the last page (or when aborted).

#include "printing/PrintPlacement.h"

#include <functional>
#include <vector>

// The answer to whether a page that needs several sheets is printed.
enum TMultiSheetAnswer {
    pr_AskUser,
    pr_Continue,
    pr_ContinueScaled,
    pr_Stop
};

// What the run drives: the printer (or a recorder in tests).
class IPrintSheets {
public:
    virtual ~IPrintSheets() = default;
    // One sheet of a page; the first sheet of a run begins the job, AEndJob ends it after.
    virtual void PrintSheet(int APageIndex, int AX, int AY, bool AEndJob) = 0;
    virtual void PrintBlankSheet() = 0;
    // Ends a job that is still open.
    virtual void EndJob() = 0;
    virtual bool Aborted() const = 0;
    // The page is fitted to one sheet (the answer pr_ContinueScaled); its sheets now.
    virtual TSheets FitToPaper(int APageIndex, const TSheets& ASheets)
    {
        (void)APageIndex;
        return ASheets;
    }
    // A page of several sheets is done: the placement switches it changed go back.
    virtual void MultiSheetPageDone() {}
};

struct TRunPage {
    bool Selected = false;
    bool Blank = false;        // no header and empty: no sheet
    bool ChapterApart = false; // a chapter page printed on a sheet of its own (duplex)
    TSheets Sheets;
};

struct TRunOptions {
    bool Reversed = false;
    int Copies = 1;
    bool PrinterCopies = false; // the printer makes the copies itself: one pass
    // Asked before the first page of several sheets; closing it (pr_AskUser) prints the page.
    // Absent: such pages are printed.
    std::function<TMultiSheetAnswer(int APageIndex, int ASheetCount)> AskMultiSheet;
};

// Runs the passes; ASheetCounter counts every sheet (blank ones too) and is 0 again at the end.
void RunPrintPasses(const std::vector<TRunPage>& APages, const TRunOptions& AOptions,
                    IPrintSheets& ASheets, int& ASheetCounter);
