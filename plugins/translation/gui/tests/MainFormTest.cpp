// The translation wizard over the real program in process: the language lists, the swap, and
// Execute writing the translated project.

#include "plugins/translation/gui/MainForm.h"
#include "plugins/translation/core/DicFileImport.h"
#include "plugins/translation/core/Dictionaries.h"
#include "plugins/translation/core/TranslationRuns.h"
#include "plugins/translation/core/TranslationServices.h"
#include "plugins/translation/core/tests/SampleProgram.h"
#include "plugins/translation/gui/FormRectSaver.h"
#include "plugins/translation/gui/TranslationFrame.h"
#include "plugins/translation/gui/TranslationGrid.h"
#include "plugins/translation/gui/tests/BoxAnswers.h"
#include "plugins/translation/gui/tests/WizardScript.h"

#include "plugins/base/KvnDefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

namespace S = kvn::safe;
using translation::TFormMainForm;
using translation::TLangID;

// Runs the wizard against the program in process. The dictionary list, the shared application and
// the directories are global, so the fixture sets them before each test and clears the list and
// the application afterwards.
class MainFormTest : public translationtest::TSampleProgramTest {
protected:
    void SetUp() override
    {
        // The base goes first, as the application handed over below belongs to the environment it
        // prepares. Home is a temporary directory, so dictionaries and settings of the user are
        // not touched.
        TSampleProgramTest::SetUp();
        KvnDefs().SetHomeDirectory(Home.Path() + u'/');
        KvnDefs().SetSystemDirectory(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        translation::SetSharedKvnApplication(kvn::AutomationApplication());
        translation::ActiveDictionaries().Clear();
    }
    void TearDown() override
    {
        // Runs in the reverse order of SetUp: the list and the shared application are let go
        // before the base takes down its part.
        translation::ActiveDictionaries().Clear();
        translation::SetSharedKvnApplication({});
        TSampleProgramTest::TearDown();
    }
    // Registers a language pair without a file behind it. That is enough for tests that look at
    // the lists only; a test that translates has to create a real dictionary, as
    // NextTranslatesWithTheActiveDictionary does.
    static void AddDictionary(TLangID ASource, translation::TLangIDArray ATargets)
    {
        translation::TActiveDictionary* Entry = translation::ActiveDictionaries().Add();
        Entry->SourceLang = ASource;
        Entry->DestLanguages = std::move(ATargets);
        Entry->Filename = QStringLiteral("unused.mdb");
    }
    // Danish to English, Next: the translation page over the active project.
    static void ToTheTranslationPage(TFormMainForm& AWizard)
    {
        AWizard.show();
        AWizard.SetFromLanguage(1030);
        AWizard.SetToLanguage(1033);
        AWizard.UpdateEnabledState();
        // Lives for this one click only, so a caller can set up its own box answers afterwards
        // without two sets being in force.
        translationtest::TWizardScript Answers({}, false);
        AWizard.BtnNextClick();
    }
    // Reads the language ids in the order of the list, so comparing two results checks the order
    // as well as the content.
    static QList<int> Items(const QComboBox* ACombo)
    {
        QList<int> Result;
        for (int I = 0; I < ACombo->count(); ++I)
            Result << ACombo->itemData(I).toInt();
        return Result;
    }

    // GoogleTest builds a new fixture object for each test, so each test starts with its own
    // directory.
    mrltest::TempDir Home;
};

TEST_F(MainFormTest, OnlyTheActiveDictionariesPairsAreOfferedWithTheCheckBox)
{
    // The third entry repeats the pair 1030 to 1033. The expected lists hold 1030 and 1033 once
    // each, so equal pairs of several dictionaries must be merged, in the order in which they were
    // added.
    AddDictionary(1030, {1033, 1031});
    AddDictionary(1031, {1036});
    AddDictionary(1030, {1033});
    TFormMainForm Wizard(nullptr);
    const struct {
        bool Only;
        TLangID Source;
        QList<int> From;
        QList<int> To;
    } Cases[] = {
        {true, 1030, {1030, 1031}, {1033, 1031}},
        {true, 1031, {1030, 1031}, {1036}},
        // A source without a dictionary gets no targets.
        {true, 1036, {1030, 1031}, {}},
    };
    for (const auto& Case : Cases) {
        Wizard.FillLanguageLists(Case.Only, Case.Source, 0);
        EXPECT_EQ(Items(Wizard.CmbLanguageFrom), Case.From) << Case.Source;
        EXPECT_EQ(Items(Wizard.CmbLanguageTo), Case.To) << Case.Source;
    }
    // The buttons' captions are the tool texts.
    EXPECT_EQ(Wizard.BtnCancel->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(Wizard.BtnOptions->text(), QStringLiteral("&Options"));
    // Without the restriction the dictionaries above no longer matter: both lists offer the same
    // number of languages, and the wanted pair is selected.
    Wizard.FillLanguageLists(false, 1030, 1033);
    EXPECT_GT(Wizard.CmbLanguageFrom->count(), 50);
    EXPECT_EQ(Wizard.CmbLanguageFrom->count(), Wizard.CmbLanguageTo->count());
    EXPECT_EQ(Wizard.FromLanguage(), 1030);
    EXPECT_EQ(Wizard.ToLanguage(), 1033);
}

TEST_F(MainFormTest, ARememberedPairNoDictionaryOffersShowsAllLanguages)
{
    AddDictionary(1030, {1033});
    // With 1033 the remembered pair has a dictionary and the box stays checked. With 1036 it has
    // none, so the wizard must clear the box to be able to select the pair at all.
    for (const bool Offered : {true, false}) {
        translation::TMisc& Misc = translation::GetTranslateConfig().App().Misc();
        Misc.ShowOnlyLanguagesWithDictionary = true;
        Misc.LastSrcLanguage = 1030;
        Misc.LastDstLanguage = Offered ? 1033 : 1036;
        translation::SaveTranslateConfig();
        // Nothing is set on the wizard after this line, so its constructor alone has to apply the
        // remembered pair and decide about the check box.
        TFormMainForm Wizard(nullptr);
        EXPECT_EQ(Wizard.ChkShowOnlyLanguagesWithDictionary->isChecked(), Offered);
        EXPECT_EQ(Wizard.FromLanguage(), 1030);
        EXPECT_EQ(Wizard.ToLanguage(), Offered ? 1033 : 1036);
    }
}

TEST_F(MainFormTest, ADoubleClickOnTheToLabelSwapsWithoutRefilling)
{
    ASSERT_TRUE(OpenSample());
    AddDictionary(1030, {1033});
    TFormMainForm Wizard(nullptr);
    Wizard.show();
    // Starts from 1030 to 1033. With all languages listed the swap gives 1033 to 1030. With
    // dictionaries only, the source list lacks 1033 and the target list lacks 1030, so both
    // selections become 0.
    const struct {
        bool Only;
        TLangID From;
        TLangID To;
    } Cases[] = {
        {false, 1033, 1030},
        // English has no dictionary of its own: nothing to select in either list, and a refill
        // would have emptied the targets' list.
        {true, 0, 0},
    };
    for (const auto& Case : Cases) {
        Wizard.FillLanguageLists(Case.Only, 1030, 1033);
        // The lists are noted before the double click and compared after it, since the selection
        // alone would not show a refill.
        const QList<int> From = Items(Wizard.CmbLanguageFrom);
        const QList<int> To = Items(Wizard.CmbLanguageTo);
        QMouseEvent DoubleClick(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent returns after the label has handled the event, so the result can be checked at
        // once without an event loop.
        QApplication::sendEvent(Wizard.LabelToLanguage, &DoubleClick);
        EXPECT_EQ(Wizard.FromLanguage(), Case.From) << Case.Only;
        EXPECT_EQ(Wizard.ToLanguage(), Case.To) << Case.Only;
        EXPECT_EQ(Items(Wizard.CmbLanguageFrom), From);
        EXPECT_EQ(Items(Wizard.CmbLanguageTo), To);
        // After the restricted swap neither language is selected, so there is no pair to work with
        // and the button has to be disabled.
        EXPECT_EQ(Wizard.BtnOk->isEnabled(), !Case.Only);
    }
}

TEST_F(MainFormTest, ExecuteWritesTheTranslatedProjectAndLeavesTheSourceFile)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Document = OpenSample();
    ASSERT_TRUE(Document);
    const String FileName = S::IKvnDocument(Document).Get_FileName();
    QFile Source(FileName);
    ASSERT_TRUE(Source.open(QIODevice::ReadOnly));
    // The whole content is kept for the comparison at the end. The file is closed here because the
    // same QFile object is opened again there, and opening an open QFile fails.
    const QByteArray Before = Source.readAll();
    Source.close();

    TFormMainForm Wizard(nullptr);
    ToTheTranslationPage(Wizard);
    ASSERT_EQ(Wizard.CurrentPage(), 2);

    translation::TTranslation& Translation = Wizard.TranslationFrame().Translation();
    ASSERT_GT(Translation.TextCount(), 0);
    // Each text gets its own value with "EN " in front. The prefix makes a translated text
    // recognisable in the copy, whatever the sample contains.
    for (int I = 0; I < Translation.TextCount(); ++I) {
        translation::TText* Text = Translation.GetText(I);
        Text->Translations().SetItem(1033, QStringLiteral("EN ") + Text->Value());
    }
    // The changed texts are offered to a new dictionary first: Cancel stays, No goes on.
    const String Offer = QStringLiteral(
        "There is no dictionary from Danish to English. Create one from the texts now?");
    {
        // Cancel must end the step after this one question. The block ends the life of these
        // answers before the next set is made.
        translationtest::TBoxAnswers Answers({QMessageBox::Cancel});
        Wizard.BtnNextClick();
        EXPECT_EQ(Answers.Messages, QStringList({Offer}));
        EXPECT_TRUE(Wizard.isVisible());
    }
    // Two messages follow this click but only one answer is listed: No belongs to the dictionary
    // offer, and the second message reports the finished project.
    translationtest::TBoxAnswers Answers({QMessageBox::No});
    Wizard.BtnNextClick();
    EXPECT_EQ(Wizard.result(), QDialog::Accepted);
    ASSERT_EQ(Answers.Messages.size(), 2);
    EXPECT_EQ(Answers.Messages[0], Offer);
    EXPECT_EQ(Answers.Messages[1],
              QStringLiteral("The translated project MotorStarter_ENU was made. Save it under "
                             "a new name"));
    // The copy is open and unsaved, named for the language, with the translations; the source
    // file is untouched.
    const kvn::KvnPtr<kvn::IKvnDocument> Copy = OpenDocumentNamed(QStringLiteral("_ENU.PRO"));
    ASSERT_TRUE(Copy);
    EXPECT_FALSE(S::IKvnDocument(Copy).Get_Saved());
    translation::TProjectTexts Written;
    // The texts are read back from the copy itself, not from the wizard's translation, so the
    // check covers what was really written into the document.
    Written.AddTextsFromProject(Copy.Get(), nullptr);
    int Translated = 0;
    for (int I = 0; I < Written.Count(); ++I)
        Translated += Written.GetProjectText(I)->Value().startsWith(QStringLiteral("EN ")) ? 1 : 0;
    // The number of prefixed texts in the copy must equal the number of texts that were given a
    // translation above; one that was skipped would make it smaller.
    EXPECT_EQ(Translated, Translation.TextCount());
    ASSERT_TRUE(Source.open(QIODevice::ReadOnly));
    EXPECT_EQ(Source.readAll(), Before);
}

TEST_F(MainFormTest, MissingTranslationsAreTypedOrTakeTheSourceText)
{
    ASSERT_TRUE(OpenSample());
    TFormMainForm Wizard(nullptr);
    ToTheTranslationPage(Wizard);
    ASSERT_EQ(Wizard.CurrentPage(), 2);
    translation::TCustomTranslationGrid* Grid = Wizard.TranslationFrame().GridFrame();
    // The page opens ready for typing, wide enough for the whole tool bar.
    EXPECT_TRUE(Grid->EditMode());
    // Lets the pending layout events run first. Before that the tool bar has not yet decided which
    // buttons fit, and the visibility below would tell nothing.
    QApplication::processEvents();
    for (QAction* Action : Grid->ToolBarTranslations->actions()) {
        if (Action->isVisible()) {
            EXPECT_TRUE(Grid->ToolBarTranslations->widgetForAction(Action)->isVisible())
                << Action->text().toStdString() << " went to the overflow menu";
        }
    }
    const String Question = QStringLiteral(
        "Some texts have no translation yet\n\nKeep the source text where a translation is "
        "missing?");
    {
        // No means the source texts are not accepted as a replacement, so the wizard stays open
        // and the grid remains in edit mode for typing the missing ones.
        translationtest::TBoxAnswers Answers({QMessageBox::No});
        Wizard.BtnNextClick();
        EXPECT_EQ(Answers.Messages, QStringList({Question}));
        EXPECT_TRUE(Wizard.isVisible());
        EXPECT_TRUE(Grid->EditMode());
    }
    translation::TTranslation& Translation = Wizard.TranslationFrame().Translation();
    // One text is translated and the others stay missing, so the next click has to deal with both
    // kinds in one run.
    Translation.GetText(0)->Translations().SetItem(1033, QStringLiteral("Typed"));
    // Yes keeps the source texts. The typed text counts as a change, so the offer of a new
    // dictionary can follow as in the previous test, and No declines it.
    translationtest::TBoxAnswers Answers({QMessageBox::Yes, QMessageBox::No});
    Wizard.BtnNextClick();
    EXPECT_EQ(Wizard.result(), QDialog::Accepted);
    ASSERT_FALSE(Answers.Messages.isEmpty());
    EXPECT_EQ(Answers.Messages.front(), Question);
    // A kept source text is no translation: the document still misses it, so no dictionary
    // takes it and the next run finds it missing.
    EXPECT_EQ(Translation.GetText(0)->Translations().GetItem(1033), String("Typed"));
    // With 10 texts, 9 must still count as missing after the run: only the typed one has a
    // translation, although the copy was made in full.
    EXPECT_EQ(Translation.DoCount(translation::TTextFilter::tfWithMissingTranslations),
              Translation.DoCount(translation::TTextFilter::tfAll) - 1);
    // The copy holds the typed translation and every other text as it stands in the source.
    const kvn::KvnPtr<kvn::IKvnDocument> Copy = OpenDocumentNamed(QStringLiteral("_ENU.PRO"));
    ASSERT_TRUE(Copy);
    translation::TProjectTexts Written;
    Written.AddTextsFromProject(Copy.Get(), nullptr);
    const translation::TProjectTexts& All = Translation.AllTexts();
    // Equal counts are needed before the loop, which pairs the texts of copy and source by their
    // index.
    ASSERT_EQ(Written.Count(), All.Count());
    int Typed = 0;
    for (int I = 0; I < All.Count(); ++I) {
        const String Value = Written.GetProjectText(I)->Value();
        if (Value == u"Typed")
            ++Typed;
        else
            EXPECT_EQ(Value, All.GetProjectText(I)->Value());
    }
    // The typed text may stand at several places of the project, so at least one is required and
    // not exactly one.
    EXPECT_GE(Typed, 1);
}

TEST_F(MainFormTest, NextTranslatesWithTheActiveDictionary)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Document = OpenSample();
    ASSERT_TRUE(Document);
    // A dictionary that knows every text of the sample, in French.
    const String DicFile = Home.Path() + QStringLiteral("/words.mdb");
    // The pair 1033 to 1036 has to be the same in the file, in the translation that fills it and
    // in the wizard below, or the lookup would find no dictionary for the run.
    translation::TDictionaryFiler::CreateNew(DicFile, 1033, {1036});
    {
        // A translation of its own fills the dictionary. It ends with this block together with the
        // open dictionary, before the file is registered as active and used by the wizard.
        translation::TTranslation Source;
        Source.SetLanguage(1033);
        Source.AddLanguages(1036);
        Source.InitFromProjectSync(Document.Get(), nullptr);
        // The translations can be set only after the project has been read, as the texts do not
        // exist earlier.
        for (int I = 0; I < Source.TextCount(); ++I) {
            translation::TText* Text = Source.GetText(I);
            Text->Translations().SetItem(1036, QStringLiteral("FR ") + Text->Value());
        }
        translation::TTextDictionaryDB Dictionary;
        Dictionary.OpenFile(DicFile, nullptr);
        const auto Add = translation::AddTextsToDictionary(Source, Dictionary, nullptr, {}, {},
                                                           translation::TTextFilter::tfAll);
        // Adding works as a run of its own, so it has to be waited for: Source and Dictionary are
        // handed to it and end with this block. A result other than 0 stops the test.
        ASSERT_EQ(translation::TFrameTranslation::WaitForRun(*Add), 0);
    }
    ASSERT_TRUE(translation::ActiveDictionaries().AddFromFile(DicFile));

    TFormMainForm Wizard(nullptr);
    Wizard.show();
    Wizard.ChkShowOnlyLanguagesWithDictionary->setChecked(true);
    // Filled after the check box was set, so the pair chosen here is the one that stands when Next
    // is clicked.
    Wizard.FillLanguageLists(true, 1033, 1036);
    translationtest::TWizardScript Answers({}, false);
    Wizard.BtnNextClick();
    ASSERT_EQ(Wizard.CurrentPage(), 2);
    ASSERT_TRUE(Wizard.TranslationFrame().ActiveDictionary());
    const translation::TTranslation& Translation = Wizard.TranslationFrame().Translation();
    ASSERT_GT(Translation.TextCount(), 0);
    // The dictionary knows each text of the sample, so none may be left without a translation, and
    // the number in the message must equal the full text count.
    EXPECT_EQ(Translation.DoCount(translation::TTextFilter::tfWithMissingTranslations), 0);
    ASSERT_EQ(Answers.Messages.size(), 1);
    EXPECT_TRUE(Answers.Messages[0].startsWith(
        QStringLiteral("%1 texts were translated using the dictionary")
            .arg(Translation.TextCount())))
        << Answers.Messages[0].toStdString();
    // Languages and the check box are remembered for the next run.
    translation::LoadTranslateConfig();
    // Read after loading the file again, so the values come from what the wizard saved and not
    // from settings still in memory.
    const translation::TMisc& Misc = translation::GetTranslateConfig().App().Misc();
    EXPECT_EQ(Misc.LastSrcLanguage, 1033);
    EXPECT_EQ(Misc.LastDstLanguage, 1036);
    EXPECT_TRUE(Misc.ShowOnlyLanguagesWithDictionary);
}

TEST_F(MainFormTest, ChangedTranslationsAreConfirmedOnEveryClose)
{
    ASSERT_TRUE(OpenSample());
    TFormMainForm Wizard(nullptr);
    Wizard.show();
    Wizard.SetFromLanguage(1033);
    Wizard.SetToLanguage(1036);
    Wizard.UpdateEnabledState();
    {
        translationtest::TWizardScript Answers({}, false);
        Wizard.BtnNextClick();
    }
    ASSERT_EQ(Wizard.CurrentPage(), 2);
    // The changed mark is set directly. The question on closing depends on this mark, so no cell
    // has to be edited for it.
    Wizard.TranslationFrame().GridFrame()->SetModifiedTranslations(true);
    // No comes first, since it leaves the wizard open for the second round; after Yes there would
    // be nothing left to close.
    const struct {
        QMessageBox::StandardButton Answer;
        bool Closed;
    } Cases[] = {{QMessageBox::No, false}, {QMessageBox::Yes, true}};
    for (const auto& Case : Cases) {
        String Question;
        // close() does not return while the question is open. The timer is therefore started
        // before it and fires inside the event loop of the box.
        QTimer::singleShot(0, [&] {
            auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(Box);
            // The text is copied before the click, as the box is gone once close() has returned.
            Question = Box->text();
            Box->button(Case.Answer)->click();
        });
        Wizard.close();
        EXPECT_EQ(Question, QStringLiteral("Translations were changed. Close without making the "
                                           "translated project?"));
        EXPECT_EQ(Wizard.isVisible(), !Case.Closed);
    }
    // Closing from the translation page kept the pair and the window's place.
    translation::LoadTranslateConfig();
    // Taken from the reloaded configuration: the pair must be saved even though no translated
    // project was made.
    EXPECT_EQ(translation::GetTranslateConfig().App().Misc().LastDstLanguage, 1036);
    EXPECT_TRUE(QFile::exists(translation::FormRectFileName()));
}

TEST_F(MainFormTest, TheErrorKeyNeedsATestRunOfTheHost)
{
    // The argument has to match as a whole but in any case: "/test" counts, while "/TESTS" does
    // not, although it begins with the same letters.
    const struct {
        QStringList Arguments;
        bool Enabled;
    } Cases[] = {
        {{QStringLiteral("mrlcad")}, false},
        {{QStringLiteral("mrlcad"), QStringLiteral("/TEST")}, true},
        {{QStringLiteral("mrlcad"), QStringLiteral("/test")}, true},
        {{QStringLiteral("mrlcad"), QStringLiteral("/TESTS")}, false},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(TFormMainForm::ErrorKeyEnabled(Case.Arguments), Case.Enabled)
            << Case.Arguments.join(u' ').toStdString();
}

TEST_F(MainFormTest, TheFrameHandsTheGridItsSettingsAndTakesThemBack)
{
    translation::TTranslateConfig& Config = translation::GetTranslateConfig();
    Config.App().Folders().LastImportExportFilePath = QStringLiteral("/exchange/in");
    {
        // The block ends the life of the frame. Its constructor hands the path to the grid, and
        // its destruction has to write the changed path back, which is checked after the block.
        translation::TFrameTranslation Frame(nullptr);
        EXPECT_EQ(Frame.GridFrame()->ImportExportPath(), QStringLiteral("/exchange/in"));
        Frame.GridFrame()->SetImportExportPath(QStringLiteral("/exchange/out"));
        // A second start while a dictionary translation runs does nothing, not even a message.
        Frame.GridFrame()->SetTaskState(translation::TTaskState::tsIsTranslatingUsingDictionary);
        // The running state was only set by hand, so no task is at work. The call has to return on
        // the state alone and leave it as it is.
        Frame.TranslateUsingDictionary();
        EXPECT_TRUE(Frame.LastMessage().isEmpty());
        EXPECT_EQ(Frame.GridFrame()->TaskState(),
                  translation::TTaskState::tsIsTranslatingUsingDictionary);
    }
    EXPECT_EQ(Config.App().Folders().LastImportExportFilePath, QStringLiteral("/exchange/out"));
}

TEST_F(MainFormTest, WithoutADocumentTheFrameRefusesToStart)
{
    translation::TFrameTranslation Frame(nullptr);
    translation::TLangIDList Targets;
    Targets.Add(1036);
    try {
        Frame.InitFrame(1033, Targets, nullptr);
        // Reached only if InitFrame returns normally, so a start without a document fails the test
        // instead of passing unnoticed.
        ADD_FAILURE() << "started without a document";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("No active document"));
    }
}

} // namespace

namespace {

TEST_F(MainFormTest, TheStopButtonAbortsTheFramesAbortableTask)
{
    TFormMainForm Wizard(nullptr);
    Wizard.show();
    // The wizard's own callback is called directly, so the progress bar and the stop button can be
    // tested without a real task.
    const translation::TOnGetProgressManager& Make = Wizard.TranslationFrame().OnGetProgressManager;
    for (const bool Abortable : {false, true}) {
        {
            // The manager lives as long as this block. Releasing it must hide the progress bar and
            // the stop button again, which is checked right after the block.
            const std::shared_ptr<IProgressManager> Manager =
                Make(QStringLiteral("Run"), Abortable);
            EXPECT_TRUE(Wizard.ProgressBar->isVisible());
            EXPECT_EQ(Wizard.BtnStop->isVisible(), Abortable);
            if (Abortable) {
                Wizard.BtnStop->click();
                // The task sees it with its next progress.
                EXPECT_FALSE(Manager->GetAborted());
                // The click alone does not change the manager. A task that reports no progress
                // would therefore not notice that it was stopped.
                Manager->Progress(0.5);
                EXPECT_TRUE(Manager->GetAborted());
            }
        }
        EXPECT_FALSE(Wizard.ProgressBar->isVisible());
        EXPECT_FALSE(Wizard.BtnStop->isVisible());
    }
    // The next task starts unaborted.
    const std::shared_ptr<IProgressManager> Next = Make(QStringLiteral("Run"), true);
    // The stop request is picked up by Progress, so without this call the check below would pass
    // even if the click of the earlier task were still pending.
    Next->Progress(0.5);
    EXPECT_FALSE(Next->GetAborted());

    String Refused;
    // The exception has to be caught inside the worker, as one that leaves a thread's function
    // ends the program. Its text is carried out in Refused.
    QThread* Worker = QThread::create([&] {
        try {
            Make(QStringLiteral("Run"), true);
        } catch (const Exception& E) {
            Refused = E.Message();
        }
    });
    Worker->start();
    // Refused is written by the worker and read here. Waiting for the thread to finish makes that
    // possible without a lock.
    Worker->wait();
    // QThread::create gives the thread to the caller, who may delete it only after it has
    // finished.
    delete Worker;
    EXPECT_EQ(Refused, QStringLiteral("Only allowed in mainthread"));
}

} // namespace

namespace {

TEST_F(MainFormTest, ThePlaceIsKeptInTheConfigurationFileAndKeptOnTheDesktop)
{
    TFormMainForm::ForgetPosition();
    {
        TFormMainForm Wizard(nullptr);
        // The wizard is neither shown nor closed. Its place must be stored all the same by the
        // time it is destroyed.
        Wizard.move(120, 80);
    }
    // The configuration's own save keeps the section.
    translation::SaveTranslateConfig();
    // Drops the place remembered in the running program, so the next wizard can get 120, 80 only
    // from what was stored.
    TFormMainForm::ForgetPosition();
    {
        TFormMainForm Wizard(nullptr);
        EXPECT_EQ(Wizard.pos(), QPoint(120, 80));
    }
    const QRect Desktop(0, 0, 1000, 800);
    const QSize Size(380, 300);
    const QPoint Current(50, 60);
    // Each axis is judged alone. The window is 380 wide: at x 995 only 5 columns are on the
    // desktop, as at -375, so x becomes the current 50. At -360 there are 20, and x is kept.
    // Downwards, y 795 shows only 5 rows and becomes 60. Upwards, 5 rows may be cut off but not
    // 20.
    const struct {
        QPoint Stored;
        QPoint Placed;
    } Cases[] = {
        {{200, 100}, {200, 100}},   {{995, 100}, {50, 100}}, {{-375, 100}, {50, 100}},
        {{-360, 100}, {-360, 100}}, {{200, 795}, {200, 60}}, {{200, -20}, {200, 60}},
        {{200, -5}, {200, -5}},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(TFormMainForm::CheckedPosition(Case.Stored, Current, Size, Desktop), Case.Placed)
            << Case.Stored.x() << "," << Case.Stored.y();
    // The remembered place is shared by all wizards of the process, so it is dropped again for the
    // tests that follow.
    TFormMainForm::ForgetPosition();
}

} // namespace

namespace {

TEST_F(MainFormTest, OldDictionaryFilesAreConvertedAndKeptUnderABackupName)
{
    using translation::TLangIDArray;
    // Each target question takes the next name. The first conversion uses new1.mdb, and the second
    // run still finds new2.mdb, as takeFirst needs a list that is not empty.
    QStringList Targets{QStringLiteral("new1.mdb"), QStringLiteral("new2.mdb")};
    translation::TDicImportQuestions Questions;
    // These functions stand in for the dialogs. The answer follows the heading of the old file,
    // "engelsk" as 1033 and "tysk" as 1031; the next one selects a single dictionary, so one new
    // file is expected.
    Questions.AskLanguages = [](QWidget*, const String&, const QStringList&) {
        return TLangIDArray{1033, 1031};
    };
    Questions.SelectDictionaries = [](QWidget*, const String&, const TLangIDArray&, bool&) {
        return TLangIDArray{1033};
    };
    Questions.AskTargetFile = [&](QWidget*, const String&) {
        return Home.Path() + u'/' + Targets.takeFirst();
    };
    translation::SetDicImportQuestions(std::move(Questions));
    // The two languages come first, one on each line, then the line with the bar. The words follow
    // in the same order, here "Lamp" with "Lampe".
    const QByteArray Old = "engelsk\r\ntysk\r\n|\r\nLamp\r\nLampe\r\n";
    Home.Write(QStringLiteral("old.DIC"), Old);
    // The converted dictionary shows in the active dictionaries, which the user closes.
    bool Shown = false;
    // The dictionaries window is modal and blocks the call that opens it, so a repeating timer
    // looks for it from inside its event loop. Checking the object name keeps the timer from
    // closing other modal windows.
    QTimer Closer;
    QObject::connect(&Closer, &QTimer::timeout, [&] {
        QWidget* Modal = QApplication::activeModalWidget();
        if (Modal && Modal->objectName() == QLatin1String("FormDictionaries")) {
            Shown = true;
            Modal->close();
        }
    });
    Closer.start(5);
    {
        translationtest::TBoxAnswers Answers({QMessageBox::Yes});
        TFormMainForm::CheckUpdateDICfile(nullptr);
        ASSERT_EQ(Answers.Messages.size(), 1);
        EXPECT_TRUE(Answers.Messages[0].contains(QStringLiteral("(old.DIC)")));
    }
    EXPECT_TRUE(Shown);
    // The old file must not keep its name, or the next start would find it and offer the
    // conversion again.
    EXPECT_FALSE(QFile::exists(Home.File(QStringLiteral("old.DIC"))));
    EXPECT_TRUE(QFile::exists(Home.File(QStringLiteral("old.DIC.BAK"))));
    ASSERT_EQ(translation::ActiveDictionaries().Count(), 1);
    EXPECT_EQ(translation::ActiveDictionaries().GetItem(0)->Filename,
              Home.File(QStringLiteral("new1.mdb")));

    // Each backup name is used once: with all 101 taken the rename fails and says so.
    const String Base = Home.File(QStringLiteral("old.DIC.BAK"));
    // The first conversion has taken the plain ".BAK", so the next name offered is the one with
    // "~1".
    EXPECT_EQ(TFormMainForm::DicBackupName(Home.File(QStringLiteral("old.DIC"))),
              Base + QStringLiteral("~1"));
    // Fills the numbers 1 to 100. Together with the plain ".BAK" of the first conversion all 101
    // names are taken.
    for (int N = 1; N <= 100; ++N)
        Home.Write(QStringLiteral("old.DIC.BAK~%1").arg(N), "taken");
    Home.Write(QStringLiteral("old.DIC"), Old);
    Shown = false;
    translationtest::TBoxAnswers Answers({QMessageBox::Yes});
    try {
        TFormMainForm::CheckUpdateDICfile(nullptr);
        ADD_FAILURE() << "renamed over a backup";
    } catch (const EInOutError& E) {
        // The message names the last backup that was tried, "~100", which shows that the search
        // went through to the end.
        EXPECT_TRUE(E.Message().contains(QStringLiteral("old.DIC.BAK~100")))
            << E.Message().toStdString();
    }
    // The failed rename must lose nothing: the old file keeps its name, and the last backup still
    // holds its own content.
    EXPECT_TRUE(QFile::exists(Home.File(QStringLiteral("old.DIC"))));
    EXPECT_EQ(Home.Read(QStringLiteral("old.DIC.BAK~100")), QByteArray("taken"));
    // The functions are global and refer to the local Targets, so they have to be removed before
    // this test returns.
    translation::SetDicImportQuestions({});
}

} // namespace
