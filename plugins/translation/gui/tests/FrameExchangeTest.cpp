// The translation frame over the sample project in the program: exchange files out and in, texts
// marked not translated, and the dictionary window's part in a translation.

#include "plugins/translation/core/Dictionaries.h"
#include "plugins/translation/core/TextLinks.h"
#include "plugins/translation/core/TranslationRuns.h"
#include "plugins/translation/core/TranslationServices.h"
#include "plugins/translation/core/tests/SampleProgram.h"
#include "plugins/translation/gui/DictionaryWindow.h"
#include "plugins/translation/gui/LostTranslations.h"
#include "plugins/translation/gui/TranslationFrame.h"
#include "plugins/translation/gui/TranslationGrid.h"
#include "plugins/translation/gui/tests/BoxAnswers.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"

#include <QAction>
#include <QFile>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

namespace {

namespace S = kvn::safe;
using namespace translation;
using translationtest::TBoxAnswers;

// The fixture puts process-wide state under test control: the KvnDefs directories, the shared
// application, the active dictionaries and the starter of the exchange file editor. Tests then
// work on a frame from NewFrame() or on one they hang into a host widget, and read results from
// the frame's translation, its grid or the message boxes caught by TBoxAnswers.
class FrameExchangeTest : public translationtest::TSampleProgramTest {
protected:
    void SetUp() override
    {
        TSampleProgramTest::SetUp();
        KvnDefs().SetHomeDirectory(Home.Path() + u'/');
        KvnDefs().SetSystemDirectory(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        SetSharedKvnApplication(kvn::AutomationApplication());
        ActiveDictionaries().Clear();
        // An export in these tests starts no editor. Each start appends two entries to Started,
        // the file and then the home directory, so one export gives a list of exactly two strings.
        TFrameTranslation::SetExchangeFileEditorStarter(
            [this](const String& AFile, const String& AHome) { Started << AFile << AHome; });
    }
    // The starter holds a lambda that captures this fixture, so it must be replaced before the
    // fixture is destroyed. The dictionaries and the shared application are static state too and
    // would otherwise reach the next test.
    void TearDown() override
    {
        TFrameTranslation::SetExchangeFileEditorStarter({});
        ActiveDictionaries().Clear();
        SetSharedKvnApplication({});
        TSampleProgramTest::TearDown();
    }
    // A frame over the opened sample, English to French.
    std::unique_ptr<TFrameTranslation> NewFrame()
    {
        // Without a parent widget the unique_ptr is the sole owner. Tests that need a host create
        // the frame with new and leave its deletion to the host, so the two ways must not be
        // mixed.
        auto Frame = std::make_unique<TFrameTranslation>(nullptr);
        TLangIDList Targets;
        Targets.Add(1036);
        Frame->InitFrame(1033, Targets, nullptr);
        Frame->show();
        return Frame;
    }
    // The frame's translation written to an exchange file, changed on the way by AChange.
    String WriteExchangeFile(TFrameTranslation& AFrame,
                             const std::function<void(TTranslation&)>& AChange)
    {
        // The change is made on a second translation read back from the file, so the frame's own
        // translation stays as it was. Every call uses the same file name: a path returned earlier
        // leads to the new content after the next call, so import one file before writing another.
        const String File = Home.Path() + QStringLiteral("/written.KVN-TXF");
        QFile::remove(File);
        AFrame.Translation().SaveToFile(File, nullptr);
        TTranslation Read;
        Read.LoadFromFile(File, nullptr);
        AChange(Read);
        Read.SaveToFile(File, nullptr);
        return File;
    }
    // Gives the French value of one text. An empty result is how the tests recognise that an
    // import left the text alone.
    static String Translated(const TTranslation& ATranslation, int AIndex)
    {
        return ATranslation.Texts().GetItem(AIndex)->Translations().GetItem(1036);
    }

    mrltest::TempDir Home;
    QStringList Started;
};

TEST_F(FrameExchangeTest, ExportAsksBeforeOverwritingAndStartsTheEditorOnTheFile)
{
    ASSERT_TRUE(OpenSample());
    const auto Frame = NewFrame();
    const String Target = Home.Path() + QStringLiteral("/out.KVN-TXF");
    String Proposed;
    // The hook stands in for the file dialog: it keeps the name the frame proposes and answers
    // with Target. Proposed is checked after the loop and holds the value of the last export.
    Frame->OnAskExportFile = [&](const String& AProposed) {
        Proposed = AProposed;
        return Target;
    };
    // With no file there, no question is expected and the file is written. With a file there, one
    // question is expected: No keeps the content "old" and starts no editor, Yes replaces it.
    const struct {
        bool Exists;
        QMessageBox::StandardButton Answer;
        bool Written;
    } Cases[] = {
        {false, QMessageBox::NoButton, true},
        {true, QMessageBox::No, false},
        {true, QMessageBox::Yes, true},
    };
    for (const auto& Case : Cases) {
        // Each case starts from its own state, since the case before may have left an exported
        // file. The word "old" serves as the marker: any other content afterwards means that the
        // export has written.
        QFile::remove(Target);
        if (Case.Exists)
            Home.Write(QStringLiteral("out.KVN-TXF"), "old");
        Started.clear();
        TBoxAnswers Answers({Case.Answer});
        Frame->Export();
        QFile Written(Target);
        // Opening must succeed in the first case as well, where the file was removed, so this also
        // proves that the export created it.
        ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
        EXPECT_EQ(Written.readAll() != "old", Case.Written) << Case.Exists;
        EXPECT_EQ(Answers.Messages.size(), Case.Exists ? 1 : 0);
        if (Case.Written) {
            EXPECT_EQ(Started, QStringList({Target, KvnDefs().HomeDirectory()}));
            // The grid remembers the folder of the chosen file, without the trailing slash that
            // SetUp adds to the home directory.
            EXPECT_EQ(Frame->GridFrame()->ImportExportPath(), Home.Path());
        } else {
            EXPECT_TRUE(Started.isEmpty());
        }
        // Checked for the refused export too: the frame must be usable again whichever way
        // Export() ends.
        EXPECT_TRUE(Frame->isEnabled());
    }
    EXPECT_TRUE(Proposed.endsWith(QStringLiteral("/MotorStarter.KVN-TXF")))
        << Proposed.toStdString();
}

TEST_F(FrameExchangeTest, AnImportMergesTranslationsAndRefusesWhatIsNotThisProjects)
{
    ASSERT_TRUE(OpenSample());
    const auto Frame = NewFrame();
    TTranslation& Translation = Frame->Translation();
    ASSERT_GT(Translation.TextCount(), 2);
    // Gives every text of the file a French value made from its source, so "U1" becomes "FR U1".
    // Any merge that goes through therefore shows on text 0, the one the checks look at.
    const auto TranslateAll = [](TTranslation& ARead) {
        for (int I = 0; I < ARead.TextCount(); ++I)
            ARead.Texts().GetItem(I)->Translations().SetItem(1036, QStringLiteral("FR ") +
                                                                       ARead.GetText(I)->Value());
    };

    // A dictionary's texts are refused.
    const String FromDictionary = WriteExchangeFile(*Frame, [&](TTranslation& ARead) {
        TranslateAll(ARead);
        ARead.SetIsTextsLoadedFromDictionaryTXF(true);
    });
    {
        // Reads the file back to prove that the dictionary mark survives saving. Without it the
        // import below would be tried on an ordinary exchange file and the refusal would not be
        // tested.
        TTranslation Probe;
        Probe.LoadFromFile(FromDictionary, nullptr);
        ASSERT_TRUE(Probe.IsTextsLoadedFromDictionaryTXF()) << "the fixture's file kind";
        TBoxAnswers Answers;
        Frame->ImportFile(FromDictionary);
        ASSERT_EQ(Answers.Messages.size(), 1);
        EXPECT_TRUE(Answers.Messages[0].startsWith(QStringLiteral("The file contains texts")));
        EXPECT_TRUE(Translated(Translation, 0).isEmpty());
    }

    // Another project's file asks first: Cancel leaves the translation, OK imports.
    const String Other = WriteExchangeFile(*Frame, [&](TTranslation& ARead) {
        TranslateAll(ARead);
        ARead.SetProjectFilename(QStringLiteral("/elsewhere/Other.PRO"));
    });
    // Cancel has to come first. Once OK has merged the file, text 0 has a translation and could no
    // longer show that a cancelled import changes nothing.
    for (const auto Answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        TBoxAnswers Answers({Answer});
        Frame->ImportFile(Other);
        ASSERT_EQ(Answers.Messages.size(), 1);
        EXPECT_TRUE(Answers.Messages[0].contains(QStringLiteral("/elsewhere/Other.PRO")));
        EXPECT_EQ(Translated(Translation, 0).isEmpty(), Answer == QMessageBox::Cancel);
    }
}

TEST_F(FrameExchangeTest, TextsOnlyTheFileHoldsAreCountedAndShownBesideTheForm)
{
    ASSERT_TRUE(OpenSample());
    QWidget Host;
    Host.setObjectName(QStringLiteral("Host"));
    // The host owns this frame through Qt's parent relation, so it is neither deleted here nor
    // held in a smart pointer. The host is also needed as the form beside which the window of lost
    // texts opens.
    auto* Frame = new TFrameTranslation(&Host);
    TLangIDList Targets;
    Targets.Add(1036);
    Frame->InitFrame(1033, Targets, nullptr);
    Host.show();
    TTranslation& Translation = Frame->Translation();
    const int Count = Translation.TextCount();
    // Three changes go into the file: text 0 gets "Premier", one unknown text is added and one
    // known text is removed. Adding one and removing one leaves the file's list as long as the
    // project's, so both numbers of message 45136 are Count.
    const String File = WriteExchangeFile(*Frame, [](TTranslation& ARead) {
        ARead.Texts().GetItem(0)->Translations().SetItem(1036, QStringLiteral("Premier"));
        // One text the project does not have, and one text of the project missing.
        const TProjectText* Model = ARead.Texts().GetProjectText(1);
        // AllTexts() creates the text, and it is entered in Texts() separately below. Copying text
        // 1 with its origin gives it a real place in the project, so that its new value is what
        // sets it apart.
        TProjectText* Orphan = ARead.AllTexts().Add();
        Orphan->Assign(*Model);
        Orphan->Origin().Assign(Model->Origin());
        Orphan->SetValue(QStringLiteral("A text the project never had"), true);
        Orphan->Translations().SetItem(1036, QStringLiteral("Perdu"));
        ARead.Texts().Add(Orphan);
        ARead.Texts().RemoveText(ARead.Texts().GetItem(2));
    });
    const struct {
        QMessageBox::StandardButton Answer;
        bool Imported;
    } Cases[] = {{QMessageBox::Cancel, false}, {QMessageBox::Ok, true}};
    // The same file is imported twice, with Cancel first, because after OK text 0 would already
    // read "Premier". Both runs must ask the same single question with the same counts.
    for (const auto& Case : Cases) {
        TBoxAnswers Answers({Case.Answer});
        Frame->ImportFile(File);
        ASSERT_EQ(Answers.Messages.size(), 1);
        const String& Question = Answers.Messages[0];
        EXPECT_TRUE(Question.contains(Format(TlGetLanguageText(45202), {1})));
        EXPECT_TRUE(Question.contains(Format(TlGetLanguageText(45203), {1})));
        EXPECT_TRUE(Question.contains(Format(TlGetLanguageText(45136), {Count, Count})));
        EXPECT_EQ(Translated(Translation, 0) == QStringLiteral("Premier"), Case.Imported);
    }
    // Only the import that went on shows the orphan, beside the form.
    TFormLostTranslations* Lost = nullptr;
    // Both imports have run by now, so a window opened by the cancelled one would make this count
    // 2.
    int Windows = 0;
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (auto* Found = dynamic_cast<TFormLostTranslations*>(Window)) {
            Lost = Found;
            ++Windows;
        }
    ASSERT_EQ(Windows, 1);
    // A window with a parent still appears among Qt's top-level widgets, which is why the search
    // above finds it. The parent must be the host and not the frame inside it.
    EXPECT_EQ(Lost->parentWidget(), &Host);
    TTranslationView* View = Lost->TranslationsGridFrame->ActiveView();
    ASSERT_TRUE(View);
    ASSERT_EQ(View->TextCount(), 1);
    EXPECT_EQ(View->GetText(0)->Value(), QStringLiteral("A text the project never had"));
    EXPECT_EQ(View->GetText(0)->Translations().GetItem(1036), QStringLiteral("Perdu"));
}

TEST_F(FrameExchangeTest, SelectedRowsAreMarkedNotTranslatedAfterTheCountedQuestion)
{
    ASSERT_TRUE(OpenSample());
    const auto Frame = NewFrame();
    TCustomTranslationGrid* Grid = Frame->GridFrame();
    QTableView* View = Grid->StringGrid;
    const int SrcCol = Grid->Model().SrcLanguageCol();
    // Single rows: a joined row cannot be marked.
    Grid->Model().SetJoinDublets(false);
    Grid->InitView();
    // Takes model rows, which count from 0, unlike the grid rows of GetTextFromRow(), which start
    // at 1. Setting the current cell can change the selection by itself, so ClearAndSelect comes
    // after it and leaves exactly the wanted range in the source column.
    const auto Select = [&](int AFirst, int ALast) {
        View->setCurrentIndex(View->model()->index(AFirst, SrcCol));
        View->selectionModel()->select(QItemSelection(View->model()->index(AFirst, SrcCol),
                                                      View->model()->index(ALast, SrcCol)),
                                       QItemSelectionModel::ClearAndSelect);
    };
    // Shown over a source cell of a source-column selection only.
    Select(0, 1);
    // The actions depend on the cell under the given point. The selection stays the same for both
    // calls, and moving the point one column to the right is enough to hide the action.
    Grid->UpdateMouseActions(View->visualRect(View->model()->index(0, SrcCol)).center());
    QAction* Action = Grid->Action(QStringLiteral("ActionRowNotTranslated"));
    EXPECT_TRUE(Action->isVisible());
    Grid->UpdateMouseActions(View->visualRect(View->model()->index(0, SrcCol + 1)).center());
    EXPECT_FALSE(Action->isVisible());

    const int Before = Grid->ActiveView()->TextCount();
    {
        TBoxAnswers Answers({QMessageBox::No});
        Frame->SetRowsNotTranslated();
        // Two selected rows give message 45149 with the number 2. A single row, further down,
        // gives 45150, which takes no number. The answer No must leave the view as long as before.
        EXPECT_EQ(Answers.Messages, QStringList({Format(TlGetLanguageText(45149), {2})}));
        EXPECT_EQ(Grid->ActiveView()->TextCount(), Before);
    }
    Select(0, 0);
    // The text and its link are fetched before the marking, while the row is still selected.
    // Afterwards the row is gone from the view and the selection no longer leads to them.
    auto* Text = dynamic_cast<TProjectText*>(Grid->SelectedText());
    ASSERT_TRUE(Text);
    auto* Link = dynamic_cast<TKvnRegularTextLink*>(Text->KvnTextLink());
    ASSERT_TRUE(Link);
    {
        TBoxAnswers Answers({QMessageBox::Yes});
        Frame->SetRowsNotTranslated();
        EXPECT_EQ(Answers.Messages, QStringList({TlGetLanguageText(45150)}));
    }
    // The program's text carries the mark; the row has left the view.
    EXPECT_TRUE(Link->NotTranslated());
    EXPECT_EQ(Grid->ActiveView()->TextCount(), Before - 1);
    // FindText() gives a negative index for a text that the view does not hold.
    EXPECT_LT(Grid->ActiveView()->FindText(Text), 0);
}

TEST_F(FrameExchangeTest, AnOpenDictionaryWindowIsReadAgainBeforeTranslating)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Document = OpenSample();
    ASSERT_TRUE(Document);
    const String DicFile = Home.Path() + QStringLiteral("/words.mdb");
    TDictionaryFiler::CreateNew(DicFile, 1033, {1036});
    ASSERT_TRUE(ActiveDictionaries().AddFromFile(DicFile));
    QWidget Host;
    auto* Frame = new TFrameTranslation(&Host);
    TLangIDList Targets;
    Targets.Add(1036);
    Frame->InitFrame(1033, Targets, nullptr);
    Host.show();
    // The dictionary is loaded before the window adds its text, so the translation at the end
    // depends on an entry newer than this load.
    Frame->LoadActiveDictionary(nullptr);
    ASSERT_TRUE(Frame->ActiveDictionary());
    Frame->GridFrame()->Action(QStringLiteral("ActionDictionaryOptions"))->trigger();
    TFormDictionary* Window = Frame->DictionaryWindow();
    ASSERT_TRUE(Window);
    EXPECT_TRUE(Frame->GridFrame()->Action(QStringLiteral("ActionDictionaryOptions"))->isChecked());

    // The window adds a translation of the first text to the file.
    const String Value = Frame->Translation().GetText(0)->Value();
    TText Incoming;
    Incoming.SetValue(Value);
    Incoming.Translations().SetItem(1036, QStringLiteral("Du dictionnaire"));
    int Involved = 0;
    TDicText* Added = nullptr;
    // Involved and Added are filled by the call. Added starts as null, so the check after it shows
    // that the dictionary really has an entry for the text.
    Window->Dictionary().AddTextToDictionary(&Incoming, 1033, true, {}, {}, {}, Involved, Added);
    ASSERT_TRUE(Added);
    {
        TBoxAnswers Answers;
        Frame->GridFrame()->Action(QStringLiteral("ActionTranslateUsingDictionary"))->trigger();
    }
    EXPECT_EQ(Frame->Translation().GetText(0)->Translations().GetItem(1036),
              QStringLiteral("Du dictionnaire"));
    // Closing must both clear the frame's pointer to the window and uncheck the action, which was
    // checked when the window opened. The two have to stay in step.
    Window->close();
    EXPECT_FALSE(Frame->DictionaryWindow());
    EXPECT_FALSE(
        Frame->GridFrame()->Action(QStringLiteral("ActionDictionaryOptions"))->isChecked());
}

} // namespace

namespace {

TEST_F(FrameExchangeTest, ARunsQuestionFreesTheGridAndItsEndRestoresIt)
{
    TFrameTranslation Frame(nullptr);
    TCustomTranslationGrid* Grid = Frame.GridFrame();
    // Both values are the opposite of what the question mode sets, a disabled grid and an allowed
    // abort, so the restoring at the end can be told from a reset to defaults.
    Grid->setEnabled(false);
    Grid->SetAbortAllowed(true);
    {
        // The returned pointer is a scope guard: the mode lasts as long as it is held, and its
        // release at the closing brace puts the grid back. Dropping the result would end the mode
        // at once.
        const std::shared_ptr<void> Mode = Frame.EnterTaskWithDialogMode();
        EXPECT_TRUE(Grid->isEnabled());
        EXPECT_FALSE(Grid->AbortAllowed());
        try {
            Frame.EnterTaskWithDialogMode();
            ADD_FAILURE() << "a second question while one is shown";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), QStringLiteral("Already in Task-with-dialog-mode"));
        }
        // The refused second entry must not end the mode that the first one still holds.
        EXPECT_TRUE(Frame.TaskWithDialogMode());
    }
    EXPECT_FALSE(Frame.TaskWithDialogMode());
    EXPECT_FALSE(Grid->isEnabled());
    EXPECT_TRUE(Grid->AbortAllowed());
}

TEST_F(FrameExchangeTest, ASuggestionsNewSourceValueGoesThroughTheGridWhereTheCellRuleAllows)
{
    ASSERT_TRUE(OpenSample());
    const auto Frame = NewFrame();
    TTranslation& Translation = Frame->Translation();
    Frame->GridFrame()->Model().SetJoinDublets(false);
    Frame->GridFrame()->InitView();
    TProjectText* Editable = nullptr;
    TProjectText* Fixed = nullptr;
    // Keeps the last changeable and the last fixed text of those with a row in the view. Texts
    // without a row are skipped, since the change has to go through the grid.
    for (int I = 0; I < Translation.TextCount(); ++I) {
        auto* Text = dynamic_cast<TProjectText*>(Translation.GetText(I));
        if (!Text || Frame->GridFrame()->ActiveView()->FindText(Text) < 0)
            continue;
        (Text->CanUserModifyValue() ? Editable : Fixed) = Text;
    }
    ASSERT_TRUE(Editable);
    String Value = QStringLiteral("Changed by a suggestion");
    {
        TBoxAnswers Answers;
        EXPECT_TRUE(Frame->TextChange(Editable, Value));
    }
    EXPECT_EQ(Editable->Value(), QStringLiteral("Changed by a suggestion"));
    // A sample in which every shown text is changeable leaves Fixed null, and this part is then
    // passed over.
    if (Fixed) {
        const String Before = Fixed->Value();
        EXPECT_FALSE(Frame->TextChange(Fixed, Value));
        EXPECT_EQ(Fixed->Value(), Before);
    }
    // A text that belongs to no row of the grid is refused, even though nothing fixes its value.
    TText Outside;
    EXPECT_FALSE(Frame->TextChange(&Outside, Value));
}

} // namespace

namespace {

TEST_F(FrameExchangeTest, TheCellRuleLetsTargetsNotesAndChangeableSourcesBeEdited)
{
    ASSERT_TRUE(OpenSample());
    const auto Frame = NewFrame();
    TCustomTranslationGrid* Grid = Frame->GridFrame();
    Grid->Model().SetJoinDublets(false);
    // The columns must be switched on before the table below asks the model for their numbers.
    Grid->SetColumns(tdPlacement | tdTextIndex | tdNotes);
    const TTranslationGridModel& Model = Grid->Model();
    // Grid rows count from 1 here, so -1 means that no such row was found. A row whose text is no
    // TProjectText counts as fixed.
    int Changeable = -1, Fixed = -1;
    for (int Row = 1; Row <= Grid->ActiveView()->TextCount(); ++Row) {
        const auto* Text = dynamic_cast<const TProjectText*>(Grid->GetTextFromRow(Row));
        (Text && Text->CanUserModifyValue() ? Changeable : Fixed) = Row;
    }
    ASSERT_GT(Changeable, 0);
    const struct {
        int Col;
        int Row;
        bool Editable;
    } Cases[] = {
        {Model.PlacementCol(), Changeable, false},
        {Model.TextIndexCol(), Changeable, false},
        {Model.SrcLanguageCol(), Changeable, true},
        {Model.LanguageToColumn(1036), Changeable, true},
        {Model.NotesCol(), Changeable, true},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Frame->CanEditCell(Case.Col, Case.Row), Case.Editable) << Case.Col;
    if (Fixed > 0) {
        // A fixed source value blocks its own cell only; the French cell of the same row stays
        // editable.
        EXPECT_FALSE(Frame->CanEditCell(Model.SrcLanguageCol(), Fixed));
        EXPECT_TRUE(Frame->CanEditCell(Model.LanguageToColumn(1036), Fixed));
    }
}

} // namespace
