// The designation change check of one page over a project of 500 pages and 20,000 designated
// symbols: the page's =G1 becomes =G2; its 40 components stand on five pages each (200 related
// symbols), and all 40 names exist under =G2 already (200 conflicts, 40 new names). Both lists
// and the rename dialog answer at once; each run is undone untimed.

#include "BenchSupport.h"

#include "dialogs/ActiveListDialog.h"
#include "dialogs/RefRenameDialog.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "editing/UndoItem.h"
#include "editing/UndoList.h"
#include "links/SymbTextLink.h"
#include "model/SymbolTexts.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

// The fixture needs at least six pages: five for =G1 and the sixth for =G2.
constexpr int PageCount = 500;
constexpr int PerPage = 40;

// G1 and G2 are the entries returned by the drawing's designation store. They are used together
// with W, which keeps that drawing.
struct TRefCheckFixture {
    std::unique_ptr<TDocWindow> W;
    TReferenceID* G1 = nullptr;
    TReferenceID* G2 = nullptr;
    TRefCheckFixture()
    {
        // Qt widgets can be created only once an application object exists, so this comes before
        // the window.
        BenchApplication("bench_refcheck");
        BenchBesideTheProgram();
        W = std::make_unique<TDocWindow>();
        TDrawing& D = *W->Drawing();
        TGeneratedProjectShape Shape;
        Shape.SymbolsPerPage = PerPage;
        // Without wires and texts the generated pages hold just the symbols that the check is
        // about.
        Shape.WiresPerPage = Shape.TextsPerPage = 0;
        FillGeneratedPage(D, *D.Pages()->Page(0), Shape);
        // The window's drawing already has its first page, filled above, so the added ones start
        // at 2 and the total comes to 500.
        for (int I = 2; I <= PageCount; ++I)
            D.AddPage(MakeGeneratedPage(D, Shape, QString::number(I)));
        TReferenceIDs* Store = D.ReferenceIDs();
        G1 = Store->AddID(asFunction, QStringLiteral("=G1"), String());
        G2 = Store->AddID(asFunction, QStringLiteral("=G2"), String());
        for (int P = 0; P < PageCount; ++P) {
            // Pages 1 to 5 hold =G1's components, page 6 =G2's, the others their own.
            TReferenceID* Id =
                P < 5    ? G1
                : P == 5 ? G2
                         : Store->AddID(asFunction, QStringLiteral("=G%1").arg(P + 1), String());
            TDocPage* Page = D.Pages()->Page(P);
            for (int I = 0; I < PerPage; ++I) {
                TGdrSymbol* S = Page->Symbols()->Symbol(I);
                // The names K1 to K40 repeat on every page, and the designation tells them apart.
                // K7 under =G1 on pages 1 to 5 is one component, K7 under =G2 on page 6 is the
                // name it collides with, and K7 on page 7 belongs to =G7.
                S->SymbolTexts()->SetName(QStringLiteral("K%1").arg(I + 1));
                auto* N = dynamic_cast<TNameText*>(S->SymbolTexts()->NameText());
                N->InitReferenceID();
                N->ReferenceID()->SetItems(asFunction, Id);
            }
        }
    }
};

// Takes the user's place so that no dialog waits. Any other dialog than the two handled here just
// gets the result 1.
void Answer(TDialogRequest& R)
{
    R.Result = 1;
    if (auto* F = qobject_cast<TRefRenameDialog*>(R.Form)) {
        F->AllSameBtn->click();
        F->RelatedChk->setChecked(true);
        F->ShowListChk->setChecked(true);
    } else if (auto* L = qobject_cast<TActiveListDialog*>(R.Form)) {
        L->YesBtn->click();
    }
}

void BM_PageDesignationChange200Conflicts(benchmark::State& State)
{
    auto& F = BenchFixture<TRefCheckFixture>();
    TDocWindow& W = *F.W;
    TDocPage* Page = W.Drawing()->Pages()->Page(0);
    // The answerer is global, so it is set once for all passes and removed after the loop.
    SetDialogAnswerer(&Answer);
    TSymbTextLink Link;
    // Link carries the new designation and the mark that this aspect changed; Old, below, carries
    // the one it replaces.
    Link.ChangeIDRef(asFunction, F.G2);
    Link.SetIDRefChanged(asFunction, true);
    TRefIDRec Old;
    Old.SetAspect(asFunction, F.G1);
    const TRefIDSyntax Syntax;
    int Items = 0;
    for (auto _ : State) {
        // A list for each pass keeps the item count to the changes of that pass alone.
        TUndoList Undo(0);
        const bool Done =
            W.CheckChangeSymbolRefIds(Page, Page, false, fop_OnPage, Syntax, &Undo, Old, &Link);
        benchmark::DoNotOptimize(Done);
        State.PauseTiming();
        Items = Undo.Count();
        TUndoRun Run{W.DrawControl(), W.CurPage(), W.Drawing(), nullptr};
        // Puts =G1 back on the related symbols and restores their names. Without it the next pass
        // would find the page already under =G2 and measure a different case; repetitions share
        // the fixture and rely on it too.
        Undo.UndoAll(Run);
        State.ResumeTiming();
    }
    SetDialogAnswerer({});
    // 200 designations and 200 new names.
    State.counters["undo items"] = Items;
}
BENCHMARK(BM_PageDesignationChange200Conflicts)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace
