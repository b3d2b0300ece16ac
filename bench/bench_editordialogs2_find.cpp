// Find and replace and the layer dialog on a generated project of 1,000 pages with 1,000 free
// texts each: replace-all of a text held by 100,000 of them and the undo of that step, a
// find-next from page 1 to the only hit on page 1,000, and the layer dialog opened with the
// used layers listed. Every dialog is answered at once.

#include "BenchSupport.h"

#include "dialogs/FindDialog.h"
#include "dialogs/LayerDialog.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "foundation/Language.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/TextFont.h"
#include "model/Texts.h"
#include "uicore/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <filesystem>

namespace {

// A single generated project serves all three benchmarks, so each has to leave it usable for the
// next: the replacement is undone, the search returns to page 1, and the layer modes are changed
// on a copy. The constructor sets up the application first, then the stroke font, then the window
// and its texts. Searches take their settings either from the dialog's controls or from the
// window's own search record.
struct TTextProject {
    std::unique_ptr<TDocWindow> W;
    TTextProject()
    {
        BenchApplication("bench_editordialogs2_find");
        BenchBesideTheProgram();
        // Hits are shown, and showing measures the text in the stroke font.
        if (!TextFont()) {
            auto F = std::make_unique<TTextFont>();
            // Resolves the running program's own path through Linux's /proc, so KVNFONT.DAT is
            // looked for beside the executable whatever the current folder is. read_symlink throws
            // if the link cannot be read.
            const auto Folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
            F->FontData()->LoadFromFile(QString::fromStdString((Folder / "KVNFONT.DAT").string()));
            F->FontChanged();
            SetTextFont(std::move(F));
        }
        W = std::make_unique<TDocWindow>();
        TDrawing& D = *W->Drawing();
        for (int P = 0; P < 1000; ++P) {
            // The window's drawing already has its first page, so that one is filled in place and
            // only the other 999 are created and added.
            TDocPage* Page = P == 0
                                 ? D.Pages()->Page(0)
                                 : new TDocPage(QString::number(P + 1), QStringLiteral("A3|ISOA"),
                                                pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr);
            if (P > 0)
                D.AddPage(Page);
            for (int T = 0; T < 1000; ++T) {
                // Every tenth text holds the word replaced; one text of the last page the
                // word searched.
                const QString Text = T % 10 == 0            ? QStringLiteral("valve %1").arg(T)
                                     : P == 999 && T == 999 ? QStringLiteral("needle")
                                                            : QStringLiteral("text %1").arg(T);
                auto* G = new TGdrText(Text, 0, 2500, 0, to_LB, 0, {T * 100, P, 0});
                G->SetTextType(tt_FreeText);
                Page->InsertText(G);
            }
        }
        W->ChangePage(1, false, false);
    }
};

void BM_ReplaceAll100000AndUndo(benchmark::State& AState)
{
    TTextProject& P = BenchFixture<TTextProject>();
    SetDialogAnswerer([](TDialogRequest& R) { R.Result = 1; });
    for (auto _ : AState) {
        AState.PauseTiming();
        OpenFindDialog(true, *P.W);
        TFindDialog* F = FindDialog();
        // The entry is found by its caption in the current language. findText returns -1 when
        // there is no such entry, which would leave the box with no selection.
        F->TextTypeBox->setCurrentIndex(F->TextTypeBox->findText(GetLanguageText(1118)));
        // The enum value serves as the row index, so the box must list its directions in the order
        // of the enum.
        F->SearchDirBox->setCurrentIndex(ft_All);
        F->FindComboBox->setEditText(QStringLiteral("valve"));
        F->ReplaceBox->setText(QStringLiteral("gate"));
        AState.ResumeTiming();
        F->ReplaceAllBtn->click();
        // F is not used after this, and the next pass opens the dialog afresh. The deletion is
        // timed along with the replacement.
        delete F;
        AState.PauseTiming();
        // The benchmark's clock is stopped, so the undo is measured with a separate one. The
        // counter is overwritten in each pass and reports the last.
        const auto Start = std::chrono::steady_clock::now();
        // Also brings the word "valve" back; without it the next pass would have nothing to
        // replace.
        WindowUndo(*P.W, 1);
        AState.counters["undo_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start)
                .count();
        AState.ResumeTiming();
    }
    SetDialogAnswerer({});
}
BENCHMARK(BM_ReplaceAll100000AndUndo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindNextToPage1000(benchmark::State& AState)
{
    TTextProject& P = BenchFixture<TTextProject>();
    SetDialogAnswerer([](TDialogRequest& R) { R.Result = 1; });
    // A reference to the window's own record, so what is set here is what FindNextText works with
    // on the same window.
    TFindTextRec& R = P.W->FindTextRec();
    TakeTextTypeCaption(R, 1118);
    R.FindMode = ft_ForWard;
    R.AllText = true;
    TakeFindText(R, QStringLiteral("needle"));
    for (auto _ : AState) {
        AState.PauseTiming();
        // The hit lies on the last page, so each pass goes back to page 1 and clears Started to
        // search the whole way again.
        P.W->ChangePage(1, false, false);
        R.Started = false;
        AState.ResumeTiming();
        benchmark::DoNotOptimize(FindNextText(*P.W, false, true));
    }
    SetDialogAnswerer({});
}
BENCHMARK(BM_FindNextToPage1000)->Unit(benchmark::kMillisecond);

void BM_LayerDialogShowUsed(benchmark::State& AState)
{
    TTextProject& P = BenchFixture<TTextProject>();
    SetDialogAnswerer([](TDialogRequest& R) { R.Result = 0; });
    // A copy, so the modes changed below do not reach the window's own layer control.
    TLayControl Lays = P.W->DrawControl()->LayControl;
    // Marks layers 0, 3, 6 and so on up to 255, 86 in all. The bit is OR-ed in, so the other mode
    // bits stay as they were.
    for (int I = 0; I < 256; I += 3)
        Lays.LaysModes[std::size_t(I)] |= 0x80;
    for (auto _ : AState)
        ShowLayerDialog(Lays, P.W->Drawing(), 4, false, false, false, P.W->CurPage());
    SetDialogAnswerer({});
}
BENCHMARK(BM_LayerDialogShowUsed)->Unit(benchmark::kMillisecond);

} // namespace
