// The exchange-file editor over a file of 100,000 texts with two translations: opening and
// showing it (target 3 s), saving with the backup (2 s), and a page down with a cell edited and
// the grid repainted (16 ms).

#include "BenchSupport.h"

#include "tools/exchangeeditor/FormExchangeFile.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/translation/core/Translation.h"
#include "plugins/translation/gui/TranslationGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace translation;
using exchangeeditor::TFormExchangeFile;

namespace {

// TEditorBench generates the texts once and saves them to a file in a temporary folder, and each
// form reads them back from there. BM_OpenAndShow makes a new form in every pass, while saving and
// editing share the one that TOpenEditor has already opened and shown, so loading stays out of
// their times. Edits made by the page-down benchmark therefore stay in that form for whatever uses
// it next.
constexpr int Texts = 100000;

struct TEditorBench {
    TEditorBench()
    {
        BenchApplication("bench_exchangeeditor");
        BenchBesideTheProgram();
        SetToolArguments({QStringLiteral("/BATCH")});
        // Opening for writing and closing again leaves an empty Translate.ini in the folder that
        // MakeForm() hands to the form.
        QFile Config(Dir.filePath(QStringLiteral("Translate.ini")));
        Config.open(QIODevice::WriteOnly);
        Config.close();
        TTranslation Translation;
        Translation.SetLanguage(1033);
        Translation.AddLanguages(1031);
        Translation.AddLanguages(1036);
        for (int I = 0; I < Texts; ++I) {
            TProjectText* Text = Translation.AllTexts().Add();
            // Every third value repeats, so rows join.
            const String Value = I % 3 ? QStringLiteral("Motor starter %1").arg(I)
                                       : QStringLiteral("Motor protection %1").arg(I % 977);
            Text->SetValue(Value, true);
            Text->Translations().SetItem(1031, QStringLiteral("Motorstarter %1").arg(I), true);
            Text->Translations().SetItem(1036, QStringLiteral("Démarreur %1").arg(I), true);
            TTextOrigin& Origin = Text->Origin();
            // A thousand texts to a page: text 2500 lies on page "3", with page index 2 and
            // collection index 500.
            Origin.SetPage(QString::number(I / 1000 + 1), I / 1000, false);
            Origin.OriginTextType = TOriginTextType::ottNormal;
            Origin.KvnTextType = 1;
            Origin.KvnTextTypeContainer = TTextTypeContainer::tcTexts;
            Origin.CollectionIndex = I % 1000;
            // The text was created in AllTexts(); the same object is entered in Texts() too.
            Translation.Texts().Add(Text);
        }
        File = Dir.filePath(QStringLiteral("large.kvn-txf"));
        Translation.SaveToFile(File, nullptr);
    }
    // The caller owns the form and must delete it. Questions put through Ask get No, so none of
    // them waits for a user.
    TFormExchangeFile* MakeForm() const
    {
        auto* Form = new TFormExchangeFile(Dir.path() + u'/');
        Form->Ask = [](const String&, const String&, TToolDialogType,
                       QMessageBox::StandardButtons) { return QMessageBox::No; };
        Form->resize(1200, 800);
        return Form;
    }
    // Members are initialised before the constructor's body runs, so the folder exists when the
    // body writes to it. It is removed with its files when the fixture is destroyed.
    QTemporaryDir Dir;
    String File;
};

void BM_OpenAndShow(benchmark::State& state)
{
    auto& B = BenchFixture<TEditorBench>();
    for (auto _ : state) {
        TFormExchangeFile* Form = B.MakeForm();
        Form->Open(B.File);
        Form->show();
        // Draws the grid within the measured time; after show() alone the painting could wait for
        // the event loop, which isn't run here.
        Form->Grid()->StringGrid->viewport()->repaint();
        state.PauseTiming();
        delete Form;
        state.ResumeTiming();
    }
    state.counters["texts"] = Texts;
}
BENCHMARK(BM_OpenAndShow)->Unit(benchmark::kMillisecond)->Iterations(3);

struct TOpenEditor {
    TOpenEditor() : Form(BenchFixture<TEditorBench>().MakeForm())
    {
        Form->Open(BenchFixture<TEditorBench>().File);
        Form->show();
        QApplication::processEvents();
    }
    ~TOpenEditor() { delete Form; }
    TFormExchangeFile* Form;
};

void BM_SaveWithBackup(benchmark::State& state)
{
    auto& E = BenchFixture<TOpenEditor>();
    for (auto _ : state)
        E.Form->SaveWithBackup();
}
BENCHMARK(BM_SaveWithBackup)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PageDownAndEditACell(benchmark::State& state)
{
    auto& E = BenchFixture<TOpenEditor>();
    TCustomTranslationGrid& Grid = *E.Form->Grid();
    QScrollBar* Bar = Grid.StringGrid->verticalScrollBar();
    const int Col = Grid.LanguageToColumn(1036);
    int Edit = 0;
    for (auto _ : state) {
        // At the end of the list a page step would no longer move anything, so the bar returns to
        // the top first.
        if (Bar->value() >= Bar->maximum())
            Bar->setValue(0);
        Bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // Takes the row in the middle of the visible part. rowAt() counts from 0 and the grid's
        // own calls from 1: view row 24 is Row 25 here and becomes 24 again for the model index.
        const int Row = Grid.StringGrid->rowAt(Grid.StringGrid->viewport()->height() / 2) + 1;
        Grid.StringGrid->setCurrentIndex(Grid.StringGrid->model()->index(Row - 1, Col));
        // The counter gives each pass a new text, "Édité 1", then "Édité 2", so the cell really
        // changes before SaveModifiedCell() stores it.
        Grid.EditTextChanged(Col, Row, QStringLiteral("Édité %1").arg(++Edit));
        Grid.SaveModifiedCell();
        Grid.StringGrid->viewport()->repaint();
    }
}
// With no fixed count, the library chooses the number of passes, which may run past the last page;
// the loop's return to the top allows for that.
BENCHMARK(BM_PageDownAndEditACell)->Unit(benchmark::kMillisecond);

} // namespace
