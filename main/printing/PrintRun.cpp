/*
 * Drives a print run page by page: RunPrintPasses walks the selected pages once per copy pass and
 * hands each to TRun::PageSheets, which sends its sheets to IPrintSheets. TRun holds the caller's
 * sheet counter by reference and remembers the answer pr_Stop, so a stop or a printer abort ends
 * the page, the pass and the run alike. The job is closed by the AEndJob flag on the final sheet
 * or, when no page could carry that flag through, by EndJob().
 */
#include "printing/PrintRun.h"

namespace {

struct TRun {
    const TRunOptions& Options;
    IPrintSheets& S;
    int& Counter;
    TMultiSheetAnswer Answer = pr_AskUser;

    bool Stopped() const { return S.Aborted() || Answer == pr_Stop; }

    // One page on its sheets; the job ends after the last one when AEndJob.
    void PageSheets(const TRunPage& P, int AIndex, bool AEndJob)
    {
        if (Stopped() || P.Blank)
            return;
        TSheets Sheets = P.Sheets;
        const bool Multi = Sheets.Count() > 1;
        if (Multi && Answer == pr_AskUser && Options.AskMultiSheet) {
            const TMultiSheetAnswer A = Options.AskMultiSheet(AIndex, Sheets.Count());
            if (A == pr_Stop) {
                Answer = pr_Stop;
                return;
            }
            if (A == pr_ContinueScaled)
                Sheets = S.FitToPaper(AIndex, Sheets);
        }
        for (int y = 0; y < Sheets.Y; ++y)
            for (int x = 0; x < Sheets.X; ++x) {
                if (S.Aborted())
                    break;
                const bool Last = y == Sheets.Y - 1 && x == Sheets.X - 1;
                S.PrintSheet(AIndex, x, y, AEndJob && Last);
                ++Counter;
            }
        // Multi dates from before FitToPaper, so this call also comes for a page that was fitted
        // down to one sheet.
        if (Multi)
            S.MultiSheetPageDone();
    }
};

bool AnySelected(const std::vector<TRunPage>& P, int AFrom, int ATo)
{
    for (int i = AFrom; i < ATo; ++i)
        if (P[std::size_t(i)].Selected)
            return true;
    return false;
}

} // namespace

void RunPrintPasses(const std::vector<TRunPage>& APages, const TRunOptions& AOptions,
                    IPrintSheets& ASheets, int& ASheetCounter)
{
    ASheetCounter = 0;
    TRun Run{AOptions, ASheets, ASheetCounter};
    const int N = int(APages.size());
    const int Passes = AOptions.PrinterCopies ? 1 : std::max(1, AOptions.Copies);
    bool EndedByPage = false;
    for (int Pass = 0; Pass < Passes && !Run.Stopped(); ++Pass) {
        const bool LastPass = Pass == Passes - 1;
        if (AOptions.Reversed) {
            for (int i = N - 1; i >= 0 && !Run.Stopped(); --i) {
                if (!APages[std::size_t(i)].Selected)
                    continue;
                const bool End = LastPass && !AnySelected(APages, 0, i);
                Run.PageSheets(APages[std::size_t(i)], i, End);
                // A blank page sends no sheet and a stop may swallow the last one; EndedByPage
                // then stays false and EndJob() closes the job.
                EndedByPage =
                    EndedByPage || (End && !APages[std::size_t(i)].Blank && !Run.Stopped());
            }
            continue;
        }
        for (int i = 0; i < N && !Run.Stopped(); ++i) {
            const TRunPage& P = APages[std::size_t(i)];
            if (!P.Selected)
                continue;
            // The chapter page has to start on a front side: after 3 sheets a blank one makes 4, a
            // chapter of one sheet is the 5th and the blank after it the 6th.
            if (P.ChapterApart && ASheetCounter % 2 == 1) {
                ASheets.PrintBlankSheet();
                ++ASheetCounter;
            }
            const bool End = LastPass && !AnySelected(APages, i + 1, N) && !P.ChapterApart;
            Run.PageSheets(P, i, End);
            EndedByPage = EndedByPage || (End && !P.Blank && !Run.Stopped());
            if (P.ChapterApart) {
                ASheets.PrintBlankSheet();
                ++ASheetCounter;
            }
        }
    }
    if (!EndedByPage)
        ASheets.EndJob();
    ASheetCounter = 0;
}
