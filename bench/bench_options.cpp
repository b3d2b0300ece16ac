// The options dialog on a 1,000-page project with 1,000 free texts and 500 wires on every page:
// the dialog opened with every page of this program (each page's Init, answered at once), a
// switch between two pages, a text standard applied to the 1,000,000 texts and that step undone,
// and a line kind applied to the 500,000 wires.

#include "BenchSupport.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Texts.h"
#include "options/BasicSettingsPage.h"
#include "options/OptionsDialog.h"
#include "options/RadioGroup.h"
#include "options/TextStandardsPage.h"
#include "uicore/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>

#include <functional>

namespace {

// Fills one project with texts and wires, then drives the options dialog on it from code. The
// dialog exists only while ShowOptionsDialog runs, so WithOptions installs an answerer that
// receives the open dialog and passes it to the benchmark's own function; most timing loops
// therefore sit inside that function. The apply benchmarks leave their changes in the shared
// project, so each round picks a value that differs from the last one. The number of changed
// objects is checked at the end, and a wrong number turns the result into an error.
constexpr int PageCount = 1000;
constexpr int TextsPerPage = 1000;
constexpr int WiresPerPage = 500;
const QList<int> AllPages = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

struct TOptionsProject {
    std::unique_ptr<TDocWindow> W;
    TOptionsProject()
    {
        BenchApplication("bench_options");
        BenchBesideTheProgram();
        W = std::make_unique<TDocWindow>();
        W->SetDrawing(
            std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, false, nullptr));
        TDrawing* D = W->Drawing();
        for (int I = 0; I < PageCount; ++I) {
            auto* P = new TDocPage(QString::number(I + 1), QStringLiteral("A3|ISOA"), pt_Schematic,
                                   1.0, 0, 2500, 0, 0, nullptr);
            D->AddPage(P);
            for (int T = 0; T < TextsPerPage; ++T) {
                // Texts stand in 40 columns and 25 rows: text 999 is in column 39, row 24, at
                // (356000, 245000).
                auto* Text = new TGdrText(QStringLiteral("Text %1").arg(T), 0, 25, 0, to_LB, 0,
                                          {5000 + (T % 40) * 9000, 5000 + (T / 40) * 10000, 0});
                // The same type whose standard SetStandardHeight changes; the count checks expect
                // every text to have it.
                Text->SetTextType(tt_FreeText);
                Text->SetLay(3);
                P->InsertText(Text);
            }
            for (int L = 0; L < WiresPerPage; ++L) {
                auto* Wire = new TGdrLine(2, ls_Solid, 250, 0, 0);
                // Wires stand in 50 columns and 10 rows. Each is 20000 long and the rows are 25000
                // apart, so wires in one column keep a gap of 5000 and do not touch.
                const Integer X = 5000 + (L % 50) * 8000, Y = 5000 + (L / 50) * 25000;
                Wire->AddLinePoint({X, Y, 0});
                Wire->AddLinePoint({X, Y + 20000, 0});
                Wire->SetLay(1);
                Wire->SetElectrical(true);
                P->InsertLine(Wire);
            }
        }
        W->SetCurPage(D->Pages()->Page(0));
    }
    // Takes back the latest step only, so it has to follow directly on the apply it is meant to
    // undo.
    void UndoOneStep()
    {
        TDocPage* Cur = W->CurPage();
        TDrawing* Drawing = W->Drawing();
        T3DLongPoint At{};
        W->MainUndoList()->Undo(W->DrawControl(), 1, Cur, Drawing, At);
    }
};

// Opens the dialog on every page, starting at AStart; ADrive runs while it is open, message boxes
// are answered with their first button. False when the dialog did not open.
bool WithOptions(TDocWindow& AWindow, int AStart,
                 const std::function<void(TOptionsDialog&)>& ADrive)
{
    bool Opened = false;
    // Captures locals by reference and may only be installed while this function runs, which is
    // why it is replaced by an empty one before the return.
    SetDialogAnswerer([&](TDialogRequest& R) {
        if (R.Kind == TDialogKind::Form) {
            auto* D = qobject_cast<TOptionsDialog*>(R.Form);
            // Stays false for a form of another class or a dialog without page AStart; ADrive is
            // then not called.
            Opened = D && D->Page(AStart);
            if (Opened && ADrive)
                ADrive(*D);
            R.Result = 0;
            return;
        }
        R.Result = 1;
    });
    ShowOptionsDialog(&AWindow, AStart, AllPages);
    SetDialogAnswerer({});
    return Opened;
}

void BM_DialogWithEveryPage(benchmark::State& AState)
{
    TOptionsProject& P = BenchFixture<TOptionsProject>();
    // An empty ADrive closes the dialog as soon as it has opened, so a round covers opening and
    // closing.
    for (auto _ : AState)
        if (!WithOptions(*P.W, 0, {})) {
            AState.SkipWithError("the options dialog did not open");
            break;
        }
}
BENCHMARK(BM_DialogWithEveryPage)->Unit(benchmark::kMillisecond);

void BM_PageSwitch(benchmark::State& AState)
{
    TOptionsProject& P = BenchFixture<TOptionsProject>();
    int Switches = 0;
    // The loop runs inside the callback because the dialog is gone once WithOptions returns. If it
    // never opens, the loop does not run and the error is set below.
    const bool Opened = WithOptions(*P.W, 8, [&](TOptionsDialog& D) {
        // Shown, so that every switch lays out and paints the page it brings.
        D.show();
        QApplication::processEvents();
        for (auto _ : AState) {
            // Starts on page 8, so an even count goes to 10 and an odd one back to 8: every call
            // is a real switch.
            D.ExecutePageAction(Switches % 2 ? 8 : 10);
            D.repaint();
            ++Switches;
        }
        D.hide();
    });
    if (!Opened)
        AState.SkipWithError("the options dialog did not open");
    benchmark::DoNotOptimize(Switches);
}
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMillisecond);

// The free-text standard takes the other of two heights than the texts have, so every round
// changes every text.
void SetStandardHeight(TDocWindow& AWindow)
{
    TDrawing* D = AWindow.Drawing();
    // Reads the height from a text and not from the standard, because an undo puts the texts back
    // while the standard may keep its new value. With texts back at 25 and the standard at 35, the
    // next round sets 35 again, which still differs. One text can speak for all since an apply
    // covers every text.
    const Integer Now = D->Pages()->Page(0)->Texts()->Items(0)->Height();
    D->DefTexts()->GetText(tt_FreeText)->SetHeight(Now == 25 ? 35 : 25);
}

// Page 8 must be the text standards page, as the cast is unchecked. The first entry of both groups
// is chosen before the apply. Calling the handler directly gives its result, the number of changed
// texts, which a click on a button would not return.
int ApplyFreeTextStandard(TOptionsDialog& D)
{
    auto* Page = static_cast<TTextStandardsPage*>(D.Page(8));
    Page->DefTextType->Item(0)->click();
    Page->DefTextTypes->Item(0)->click();
    return Page->SetProTxtBtnClick();
}

void BM_TextStandardToAMillionTexts(benchmark::State& AState)
{
    TOptionsProject& P = BenchFixture<TOptionsProject>();
    int Changed = 0;
    const bool Opened = WithOptions(*P.W, 8, [&](TOptionsDialog& D) {
        for (auto _ : AState) {
            AState.PauseTiming();
            SetStandardHeight(*P.W);
            AState.ResumeTiming();
            Changed = ApplyFreeTextStandard(D);
        }
    });
    // Changed holds the last round's number, which must be 1000 * 1000. It stays 0 if the dialog
    // did not open.
    if (!Opened || Changed != PageCount * TextsPerPage)
        AState.SkipWithError("the standard did not change every text");
    AState.counters["texts"] = Changed;
}
BENCHMARK(BM_TextStandardToAMillionTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoTextStandard(benchmark::State& AState)
{
    TOptionsProject& P = BenchFixture<TOptionsProject>();
    int Changed = 0;
    for (auto _ : AState) {
        AState.PauseTiming();
        // Opening the dialog, applying the standard and closing the dialog all happen off the
        // clock; only the undo is timed. Every round needs a new apply, as the undo has used up
        // the one before.
        WithOptions(*P.W, 8, [&](TOptionsDialog& D) {
            SetStandardHeight(*P.W);
            Changed = ApplyFreeTextStandard(D);
        });
        AState.ResumeTiming();
        P.UndoOneStep();
    }
    if (Changed != PageCount * TextsPerPage)
        AState.SkipWithError("the standard did not change every text");
}
BENCHMARK(BM_UndoTextStandard)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LineKindToHalfAMillionWires(benchmark::State& AState)
{
    TOptionsProject& P = BenchFixture<TOptionsProject>();
    int Round = 0, Changed = 0;
    const bool Opened = WithOptions(*P.W, 10, [&](TOptionsDialog& D) {
        auto* Page = static_cast<TBasicSettingsPage*>(D.Page(10));
        // Set once before the loop, since the choice holds for all rounds.
        Page->BasicLineSettings->SetItemIndex(0);
        for (auto _ : AState) {
            AState.PauseTiming();
            // Rounds 1, 2 and 3 write 0.5, 0.35 and 0.5, so each round has a width other than the
            // one before to apply. Filling the box is not timed, only the apply.
            Page->LineWidthBox->setCurrentText(++Round % 2 ? QStringLiteral("0.5")
                                                           : QStringLiteral("0.35"));
            AState.ResumeTiming();
            Changed = Page->BasicSettingToProjectClick();
        }
    });
    // Expects 1000 * 500 = 500,000 wires from the last round.
    if (!Opened || Changed != PageCount * WiresPerPage)
        AState.SkipWithError("the line kind did not change every wire");
    AState.counters["wires"] = Changed;
}
BENCHMARK(BM_LineKindToHalfAMillionWires)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
