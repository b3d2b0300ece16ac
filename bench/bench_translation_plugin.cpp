// The translation wizard over a saved generated project of 500 pages with 100 texts a page, in
// process: Next from the start page to the translation page (the project reloaded, its texts
// collected and shown; target: 5 s), the translation with an active dictionary of 50,000 entries
// (target: 5 s), and the grid on that page: a step down, a page down and a stored target cell
// (target: 16 ms each).

#include "BenchMainForm.h"
#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "libraries/automation/abi/AllSafe.h"
#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/translation/core/Dictionaries.h"
#include "plugins/translation/core/TranslationRuns.h"
#include "plugins/translation/core/TranslationServices.h"
#include "plugins/translation/gui/MainForm.h"
#include "plugins/translation/gui/TranslationFrame.h"
#include "plugins/translation/gui/TranslationGrid.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using namespace translation;
namespace S = kvn::safe;

// Drives the translation wizard and its page inside a running copy of the program. TProgram starts
// the program once, saves a generated project and fills a dictionary from that project's texts.
// The wizard run opens the project, goes to the next page without a dictionary and closes
// everything again in each round. The remaining runs use TPage, which opens the project with the
// dictionary active and keeps it open. The wizard run must therefore come first, since its
// CloseAll would also close the document TPage works on.
constexpr TLangID Source = 1030, Target = 1033;

// Answers the message boxes that show while it lives with their first button.
class TBoxAnswers {
public:
    TBoxAnswers() { Poll(); }

private:
    // A message box blocks its caller in an event loop of its own, but timers still fire there. So
    // a one-millisecond timer looks for an active modal box and clicks it from inside that loop.
    void Poll()
    {
        QTimer::singleShot(1, &FGuard, [this] {
            // Armed again before the click, so polling goes on even if handling the click opens
            // another box and does not return yet.
            Poll();
            if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                if (QAbstractButton* First = Box->buttons().value(0))
                    First->click();
        });
    }
    // The context object of the timer: when it is destroyed, Qt drops the pending callback, which
    // would otherwise use a dead this.
    QObject FGuard;
};

// The number written with the letters a to j.
String Lettered(const String& APrefix, int ANumber)
{
    String Result = String::number(ANumber);
    // Maps digit by digit: 407 becomes "eah". Different numbers give different texts. ANumber must
    // not be negative, since a minus sign has no letter in a to j.
    for (QChar& C : Result)
        C = QChar(u'a' + (C.unicode() - u'0'));
    return APrefix + Result;
}

struct TProgram {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    String ProjectFile;
    String DictionaryFile;
    int Texts = 0;

    TProgram()
    {
        Form = MakeBenchMainForm("bench_translation_plugin", Home);
        Form->show();
        ToolStrings().SetProgramFolder(BenchProgramDir());
        ProgramStrings().SetProgramFolder(BenchProgramDir());
        KvnDefs().SetHomeDirectory(Home.path() + u'/');
        KvnDefs().SetSystemDirectory(BenchProgramDir() + u'/');
        SetSharedKvnApplication(kvn::AutomationApplication());
        LoadTranslateConfig();
        // Teardown runs from the users to what they use: the plugin's shared application reference
        // goes first, then the automation application, then the main form. Capturing this is valid
        // because Program() never deletes the object.
        AtBenchEnd([this] {
            SetSharedKvnApplication({});
            kvn::ReleaseAutomationApplication();
            Form.reset();
            FreeCmdCtrl();
        });

        TDocWindow* Doc = Form->NewDocWindow();
        // Only free texts are generated, 500 * 100 = 50,000 of them, so symbols and wires take no
        // part in the times.
        TGeneratedProjectShape Shape;
        Shape.Pages = 500;
        Shape.SymbolsPerPage = 0;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 100;
        Doc->SetDrawing(MakeGeneratedProject(Shape));
        Doc->SetCurPage(Doc->Drawing()->Pages()->Page(0));
        Doc->SetDrawingLoaded(true);
        QCoreApplication::processEvents();
        // Goes from the window to its automation document by handle, because the translation code
        // takes the document interface and not the window.
        const kvn::KvnPtr<kvn::IKvnDocument> Generated =
            S::IKvnApplication2(kvn::AutomationApplication().Query<kvn::IKvnApplication2>())
                .DocumentByHandle(std::int32_t(Doc->AutomationHandle()));
        // Texts of their own, without digits (a dictionary files digits as variables).
        TTranslation Words;
        Words.SetLanguage(Source);
        Words.AddLanguages(Target);
        Words.InitFromProjectSync(Generated.Get(), nullptr);
        // Taken before the extra words are added below, so the counter reports the project's texts
        // alone.
        Texts = Words.TextCount();
        // Text 12 becomes "Motor starter bc". This has to happen before SaveAs if the saved file
        // is to hold the new values.
        for (int I = 0; I < Texts; ++I)
            Words.GetText(I)->SetValue(Lettered(QStringLiteral("Motor starter "), I));
        ProjectFile = Home.filePath(QStringLiteral("Generated.PRO"));
        S::IKvnDocument(Generated).SaveAs(ProjectFile);

        // A dictionary that knows every text of the project, and more, up to 50,000 entries.
        DictionaryFile = Home.filePath(QStringLiteral("words.mdb"));
        TDictionaryFiler::CreateNew(DictionaryFile, Source, {Target});
        // Fills up to 50,000: a project with 30,000 texts would get 20,000 extra words, and one
        // with 50,000 or more gets none. The start value is read once, so the growing list does
        // not disturb the loop.
        for (int I = Words.TextCount(); I < 50000; ++I) {
            TProjectText* Extra = Words.AllTexts().Add();
            Extra->SetValue(Lettered(QStringLiteral("Word "), I), true);
            // The object made by AllTexts() is listed in Texts() as well; both lists refer to the
            // same text.
            Words.Texts().Add(Extra);
        }
        // "Motor starter bc" gets "EN Motor starter bc". The project was saved earlier, so that
        // file was written without these translations.
        for (int I = 0; I < Words.TextCount(); ++I)
            Words.GetText(I)->Translations().SetItem(Target, QStringLiteral("EN ") +
                                                                 Words.GetText(I)->Value());
        TTextDictionaryDB Dictionary;
        Dictionary.OpenFile(DictionaryFile, nullptr);
        const auto Add =
            AddTextsToDictionary(Words, Dictionary, nullptr, {}, {}, TTextFilter::tfAll);
        // The run works on Words and Dictionary, so it must be finished before the document is
        // closed and before these locals go out of scope.
        TFrameTranslation::WaitForRun(*Add);
        S::IKvnDocument(Generated).Close(false, String());
        QCoreApplication::processEvents();
    }
    // The saved project opened and active.
    void OpenProject()
    {
        S::IKvnDocuments(S::IKvnApplication(kvn::AutomationApplication()).Get_Documents())
            .Open(ProjectFile);
        QCoreApplication::processEvents();
    }
    void CloseAll()
    {
        const S::IKvnDocuments Documents(
            S::IKvnApplication(kvn::AutomationApplication()).Get_Documents());
        // Takes item 0 again and again, because the list shrinks with each close and a rising
        // index would skip documents. The loop ends only if Close really removes the document.
        while (Documents.Get_Count() > 0)
            S::IKvnDocument(Documents.Item(0)).Close(false, String());
        QCoreApplication::processEvents();
    }
};

TProgram& Program()
{
    // Built on the first call and held by a plain pointer, so no destructor runs at program exit;
    // the AtBenchEnd callback does the teardown while the application still exists.
    static auto* P = new TProgram;
    return *P;
}

void BM_NextToTheTranslationPage(benchmark::State& state)
{
    TProgram& P = Program();
    // With no active dictionary, Next takes the path that shows a note, which TBoxAnswers then
    // answers.
    ActiveDictionaries().Clear();
    int Rows = 0;
    for (auto _ : state) {
        // Opening the project, building the wizard and choosing the languages are kept out of the
        // time; only the click on Next is measured.
        state.PauseTiming();
        P.OpenProject();
        auto Wizard = std::make_unique<TFormMainForm>(nullptr);
        Wizard->show();
        Wizard->SetFromLanguage(Source);
        Wizard->SetToLanguage(Target);
        Wizard->UpdateEnabledState();
        state.ResumeTiming();
        {
            // The no-dictionary note is answered at once.
            TBoxAnswers Answers;
            Wizard->BtnNextClick();
        }
        state.PauseTiming();
        // Has to be read before the wizard is destroyed below, as the frame and its view go with
        // it.
        Rows = Wizard->TranslationFrame().GridFrame()->ActiveView()->TextCount();
        Wizard->done(QDialog::Rejected);
        // The wizard goes before CloseAll, so no window is left working on a closed document.
        Wizard.reset();
        P.CloseAll();
        state.ResumeTiming();
    }
    state.counters["texts"] = P.Texts;
    state.counters["rows"] = Rows;
}
BENCHMARK(BM_NextToTheTranslationPage)->Unit(benchmark::kMillisecond)->Iterations(2);

// The translation page's frame over the reopened project with the dictionary active.
struct TPage {
    std::unique_ptr<QWidget> Host;
    // Not owned here: Host is its Qt parent and deletes it.
    TFrameTranslation* Frame = nullptr;
    TPage()
    {
        TProgram& P = Program();
        P.OpenProject();
        // Cleared first, so the generated dictionary is the only active one, whatever ran before.
        ActiveDictionaries().Clear();
        ActiveDictionaries().AddFromFile(P.DictionaryFile);
        Host = std::make_unique<QWidget>();
        Host->resize(900, 700);
        Frame = new TFrameTranslation(Host.get());
        TLangIDList Targets;
        Targets.Add(Target);
        Frame->InitFrame(Source, Targets, nullptr);
        Frame->resize(900, 700);
        Host->show();
        Frame->LoadActiveDictionary(nullptr);
        // Every text in a row of its own: the grid at its largest.
        Frame->GridFrame()->Model().SetJoinDublets(false);
        // Called after joining was switched off, so that the view is set up for the separate rows.
        Frame->GridFrame()->InitView();
        QCoreApplication::processEvents();
    }
};

void BM_TranslateWithTheDictionary(benchmark::State& state)
{
    TPage& Page = BenchFixture<TPage>();
    TTranslation& T = Page.Frame->Translation();
    int Missing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Empties the target texts outside the measured time. Without this, the second round would
        // find them already translated.
        for (int I = 0; I < T.TextCount(); ++I)
            T.GetText(I)->Translations().SetItem(Target, String(), true);
        state.ResumeTiming();
        TBoxAnswers Answers;
        Page.Frame->TranslateUsingDictionary();
        state.PauseTiming();
        // The dictionary was filled from the same project's texts, so a count above zero means
        // that some were not matched.
        Missing = T.DoCount(TTextFilter::tfWithMissingTranslations);
        state.ResumeTiming();
    }
    state.counters["texts"] = T.TextCount();
    state.counters["dictionary"] = Page.Frame->ActiveDictionary()->Texts().Count();
    state.counters["missing"] = Missing;
}
BENCHMARK(BM_TranslateWithTheDictionary)->Unit(benchmark::kMillisecond)->Iterations(2);

void Key(QWidget* AWidget, int AKey)
{
    // sendEvent delivers directly and does not take ownership, so the event can live on the stack.
    // The widget needs no focus, and the key is handled before the call returns.
    QKeyEvent Press(QEvent::KeyPress, AKey, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &Press);
}

void BM_GridStepDown(benchmark::State& state)
{
    TPage& Page = BenchFixture<TPage>();
    QTableView* View = Page.Frame->GridFrame()->StringGrid;
    View->setCurrentIndex(
        View->model()->index(0, Page.Frame->GridFrame()->Model().SrcLanguageCol()));
    for (auto _ : state) {
        // With 10 rows, only row 9 is above 10 - 2, so the last row returns to row 0 in the same
        // column. Otherwise Down would have nowhere to go.
        if (View->currentIndex().row() > View->model()->rowCount() - 2)
            View->setCurrentIndex(View->model()->index(0, View->currentIndex().column()));
        Key(View, Qt::Key_Down);
        View->viewport()->repaint();
    }
}
BENCHMARK(BM_GridStepDown)->Unit(benchmark::kMillisecond);

void BM_GridPageDown(benchmark::State& state)
{
    TPage& Page = BenchFixture<TPage>();
    QTableView* View = Page.Frame->GridFrame()->StringGrid;
    for (auto _ : state) {
        QScrollBar* Bar = View->verticalScrollBar();
        // Starts again from the top at the end of the bar, so the page step always has room to
        // scroll when the rows exceed the view.
        if (Bar->value() >= Bar->maximum())
            Bar->setValue(0);
        Bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        View->viewport()->repaint();
    }
}
BENCHMARK(BM_GridPageDown)->Unit(benchmark::kMillisecond);

void BM_GridStoreTargetCell(benchmark::State& state)
{
    TPage& Page = BenchFixture<TPage>();
    TCustomTranslationGrid* Grid = Page.Frame->GridFrame();
    const int Col = Grid->LanguageToColumn(Target);
    int N = 0;
    for (auto _ : state) {
        // The counter makes the text differ from the one stored a round earlier. SaveModifiedCell
        // takes no arguments and relies on the change this call left in the grid, so the order
        // matters.
        Grid->EditTextChanged(Col, 1, QStringLiteral("Typed %1").arg(++N));
        Grid->SaveModifiedCell();
        Grid->StringGrid->viewport()->repaint();
    }
}
BENCHMARK(BM_GridStoreTargetCell)->Unit(benchmark::kMillisecond);

} // namespace
