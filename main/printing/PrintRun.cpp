#include "printing/PrintRun.h"

namespace {

// One page on its sheets; the job ends after the last one when AEndJob.
void PageSheets(const TRunPage& P, int AIndex, bool AEndJob, IPrintSheets& S, int& ACounter)
{
    if (S.Aborted() || P.Blank)
        return;
    for (int y = 0; y < P.Sheets.Y; ++y)
        for (int x = 0; x < P.Sheets.X; ++x) {
            if (S.Aborted())
                return;
            const bool Last = y == P.Sheets.Y - 1 && x == P.Sheets.X - 1;
            S.PrintSheet(AIndex, x, y, AEndJob && Last);
            ++ACounter;
        }
}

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
    const int N = int(APages.size());
    const int Passes = AOptions.PrinterCopies ? 1 : std::max(1, AOptions.Copies);
    bool EndedByPage = false;
    for (int Pass = 0; Pass < Passes && !ASheets.Aborted(); ++Pass) {
        const bool LastPass = Pass == Passes - 1;
        if (AOptions.Reversed) {
            for (int i = N - 1; i >= 0 && !ASheets.Aborted(); --i) {
                if (!APages[std::size_t(i)].Selected)
                    continue;
                const bool End = LastPass && !AnySelected(APages, 0, i);
                PageSheets(APages[std::size_t(i)], i, End, ASheets, ASheetCounter);
                EndedByPage = EndedByPage || (End && !APages[std::size_t(i)].Blank);
            }
            continue;
        }
        for (int i = 0; i < N && !ASheets.Aborted(); ++i) {
            const TRunPage& P = APages[std::size_t(i)];
            if (!P.Selected)
                continue;
            if (P.ChapterApart && ASheetCounter % 2 == 1) {
                ASheets.PrintBlankSheet();
                ++ASheetCounter;
            }
            const bool End = LastPass && !AnySelected(APages, i + 1, N) && !P.ChapterApart;
            PageSheets(P, i, End, ASheets, ASheetCounter);
            EndedByPage = EndedByPage || (End && !P.Blank);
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
