// The translation plug-in loaded by the program's loader: its faces, the folders it keeps, the
// dictionaries switch and the configuration saved only after a clean run.

#include "plugins/translation/core/Dictionaries.h"
#include "plugins/translation/core/TranslationRuns.h"
#include "plugins/translation/core/tests/SampleProgram.h"
#include "plugins/translation/gui/TranslationFrame.h"
#include "plugins/translation/gui/VerlantoObj.h"
#include "plugins/translation/gui/tests/WizardScript.h"

#include "main/automation/PluginModule.h"
#include "plugins/base/KvnDefs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

namespace S = kvn::safe;
using translationtest::TWizardScript;

// A match ignores letter case, needs exactly one leading '-' or '/', and must be bounded by an end
// of the text, a space, '=' or ';'. So "Mode=1;/DICTIONARIES;Level=2" matches, while the bare
// word, a doubled dash and letters glued to either side do not.
TEST(Verlanto, TheDictionariesSwitchIsAWholeParameterItem)
{
    const struct {
        const char* Params;
        bool On;
    } Cases[] = {
        {"-DICTIONARIES", true},
        {"-dictionaries", true},
        {"/Dictionaries", true},
        {"CommandLineParameters=-DICTIONARIES", true},
        {"Mode=1;/DICTIONARIES;Level=2", true},
        {"x -dictionaries y", true},
        {"x-DICTIONARIESy", false},
        {"DICTIONARIES", false},
        {"--DICTIONARIES", false},
        {"", false},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(translation::HasDictionariesSwitch(QString::fromUtf8(Case.Params)), Case.On)
            << Case.Params;
}

// Each test gets a new fixture, so Home starts without a configuration file and the plug-in is
// loaded afresh. A test calls Prepare, arms CloseWhenShown or a TWizardScript, and then calls
// Execute, which blocks while the plug-in's window is open.
class VerlantoPlugIn : public translationtest::TSampleProgramTest {
protected:
    // Static, so that it can serve as Prepare's default argument, which has no object to call a
    // member on.
    static String Program() { return qEnvironmentVariable("MRL_PROGRAM_DIR"); }
    void SetUp() override
    {
        TSampleProgramTest::SetUp();
        Module = kvn::LoadPluginModule(Program() + QStringLiteral("/Verlanto.so"));
        // A fatal failure here makes googletest skip the test body, so the tests use Module
        // without checking it.
        ASSERT_TRUE(Module);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the plug-in goes first, while what the base class built for it is
        // still there.
        Module.reset();
        TSampleProgramTest::TearDown();
    }
    // Hands the plug-in the main window, then (after the folders) the application.
    void Prepare(const String& AParams, const String& AProgramFolder = Program())
    {
        Module->SetMainWindowHandle(kvn::MainWindowToken());
        // A zero handle sent through the other face must not displace the one just set; the
        // dictionaries test checks this through ShownParent.
        Module->PluginAnsiInterface().Set_MainWindowHandle(0);
        Module->SetDirectories(AProgramFolder, Home.Path());
        Module->SetKvnApplication(kvn::AutomationApplication());
        Module->SetParamString(AParams);
    }
    // Closes the modal window of that name once it shows; what it was parented to.
    void CloseWhenShown(const char* AName)
    {
        // The timer fires from the event loop that Execute runs for its window, so this must be
        // called before Execute. AName is kept as a bare pointer across the retries, so pass a
        // string literal.
        QTimer::singleShot(0, [this, AName] {
            for (QWidget* Window : QApplication::topLevelWidgets())
                if (Window->objectName() == QLatin1String(AName) && Window->isVisible()) {
                    // Read before close(), since a window may be deleted when it closes.
                    ShownParent = Window->parentWidget();
                    Shown = true;
                    Window->close();
                    return;
                }
            // Not shown yet: arms a new timer and returns, so the retries do not nest on the
            // stack.
            CloseWhenShown(AName);
        });
    }
    // Whether this file exists is how the tests tell if a run saved its configuration.
    String IniFile() const { return Home.Path() + QStringLiteral("/Translate.ini"); }

    mrltest::TempDir Home;
    std::unique_ptr<kvn::TPluginModule> Module;
    // Kept apart from ShownParent, so that a window without a parent differs from one that never
    // showed.
    bool Shown = false;
    QWidget* ShownParent = nullptr;
};

TEST_F(VerlantoPlugIn, TheAnsiFaceCutsTextsAndHasNoProgressCallback)
{
    const S::IPlugIn Ansi = Module->PluginAnsiInterface();
    // The text goes in with 300 characters and comes back with the first 255, cut without an
    // error.
    Ansi.Set_ParamString(QByteArray(300, 'p'));
    EXPECT_EQ(Ansi.Get_ParamString(), QByteArray(255, 'p'));
    static int Calls = 0;
    // A real callback is set first, so the nulls read back show that the setter keeps nothing, not
    // merely that the property starts out empty. The lambda captures nothing, as a plain function
    // pointer requires, and reaches Calls because that is static.
    Ansi.Set_OnProgress(kvn::KvnPluginProgress{
        [](void*, int32_t, bool*, const kvn::KvnShortString*) { ++Calls; }, &Calls});
    const kvn::KvnPluginProgress Progress = Ansi.Get_OnProgress();
    EXPECT_EQ(Progress.Function, nullptr);
    EXPECT_EQ(Progress.Context, nullptr);
}

TEST_F(VerlantoPlugIn, TheDictionariesSwitchShowsTheDictionariesWindowInTheGivenFolders)
{
    Prepare(QStringLiteral("CommandLineParameters=-dictionaries"));
    // Armed ahead of Execute, which does not return until the window has been closed.
    CloseWhenShown("FormDictionaries");
    EXPECT_TRUE(Module->Execute());
    EXPECT_TRUE(Shown);
    // A zero handle after the main window's kept it as the windows' owner.
    EXPECT_EQ(ShownParent, Form.get());
    // The folder given before the application is the one written to.
    EXPECT_TRUE(QFileInfo::exists(IniFile()));
}

TEST_F(VerlantoPlugIn, AFailedRunKeepsItsMessageAndSavesNoConfiguration)
{
    const struct {
        const char* Params;
        bool Interactive;
        const char* Message;
    } Cases[] = {
        {"-DICTIONARIES", false, "Verlanto needs its window and has no silent mode"},
    };
    for (const auto& Case : Cases) {
        Prepare(QString::fromUtf8(Case.Params));
        // Set after Prepare and before Execute: the same switch that opens the window in an
        // interactive run must now be refused.
        Module->PluginAnsiInterface().Set_UIInteractive(Case.Interactive);
        // The failure arrives twice: as an exception for the caller, and as a text that
        // GetLastError still gives afterwards.
        EXPECT_THROW(Module->Execute(), kvn::EOleException) << Case.Params;
        EXPECT_EQ(Module->GetLastError(), QString::fromUtf8(Case.Message));
        EXPECT_FALSE(QFileInfo::exists(IniFile())) << Case.Params;
    }
}

template <typename T> T* Child(QWidget& AForm, const char* AName)
{
    // Searches the whole tree below the form. It gives null when no child has both that type and
    // that name, and the callers use the result at once, so the names must match the wizard's
    // object names.
    return AForm.findChild<T*>(QString::fromLatin1(AName));
}

// Danish to English on the start page.
void ChooseDanishToEnglish(QWidget& AForm)
{
    auto* From = Child<QComboBox>(AForm, "CmbLanguageFrom");
    auto* To = Child<QComboBox>(AForm, "CmbLanguageTo");
    // The entries are found by the language id in their item data, not by their caption, so
    // neither the list's order nor its wording matters. An id that is not listed gives -1, which
    // leaves the box without a selection.
    From->setCurrentIndex(From->findData(1030));
    To->setCurrentIndex(To->findData(1033));
}

TEST_F(VerlantoPlugIn, WithoutADocumentTheStartPageIsDisabled)
{
    Prepare(QString());
    // Both flags start as true, the wrong answer, so the test also fails if the script's step
    // never runs.
    bool NextEnabled = true;
    bool ListsEnabled = true;
    TWizardScript Script(
        {{{}, [&](QWidget& AForm) {
              // With both languages chosen, a missing choice cannot be the reason why the button
              // is disabled.
              ChooseDanishToEnglish(AForm);
              NextEnabled = Child<QPushButton>(AForm, "BtnOk")->isEnabled();
              // Joined with ||, so the result is false only if all four controls are disabled.
              ListsEnabled =
                  Child<QComboBox>(AForm, "CmbLanguageFrom")->isEnabled() ||
                  Child<QComboBox>(AForm, "CmbLanguageTo")->isEnabled() ||
                  Child<QCheckBox>(AForm, "ChkShowOnlyLanguagesWithDictionary")->isEnabled() ||
                  Child<QLabel>(AForm, "LabelToLanguage")->isEnabled();
          }}});
    EXPECT_TRUE(Module->Execute());
    EXPECT_FALSE(NextEnabled);
    EXPECT_FALSE(ListsEnabled);
}

TEST_F(VerlantoPlugIn, AnUnsavedProjectIsSavedWhenTheUserSaysSo)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Document = OpenSample();
    ASSERT_TRUE(Document);
    const String FileName = S::IKvnDocument(Document).Get_FileName();
    // No comes first because it leaves the same document open and unsaved; Yes replaces the active
    // document with a reloaded one.
    for (const bool Save : {false, true}) {
        SCOPED_TRACE(Save ? "Yes" : "No");
        const S::IKvnApplication Application(kvn::AutomationApplication());
        const kvn::KvnPtr<kvn::IKvnDocument> Current = Application.Get_ActiveDocument();
        ASSERT_TRUE(Current);
        // Marks the project as changed without editing it, which is enough to bring up the
        // question. It is repeated in each pass, as the Yes pass expects to end with a saved
        // project.
        S::IKvnDocument(Current).Set_Saved(false);
        Prepare(QString());
        // Neither expected page, so a second step that never ran cannot pass for the start page,
        // 0.
        int Page = -1;
        TWizardScript Script(
            {{{},
              [](QWidget& AForm) {
                  ChooseDanishToEnglish(AForm);
                  Child<QPushButton>(AForm, "BtnOk")->click();
              }},
             {[&](QWidget& AForm) {
                  // After No there is no page change to wait for, so the step runs at the next
                  // poll. It still cannot run too early, because the script answers an open
                  // message box before it looks at its steps.
                  return !Save || Child<QStackedWidget>(AForm, "PageControl1")->currentIndex() == 2;
              },
              [&](QWidget& AForm) {
                  Page = Child<QStackedWidget>(AForm, "PageControl1")->currentIndex();
              }}});
        Script.Answer = [Save](const QString& AText) {
            // NoButton matches no button of the box, so for other messages the script falls back
            // to Ignore or the first button.
            return AText.endsWith(QStringLiteral("Save it now?"))
                       ? (Save ? QMessageBox::Yes : QMessageBox::No)
                       : QMessageBox::NoButton;
        };
        EXPECT_TRUE(Module->Execute());
        ASSERT_FALSE(Script.Messages.isEmpty());
        EXPECT_EQ(Script.Messages.front(),
                  QStringLiteral("Please save the project before translating it\n\nSave it now?"));
        const kvn::KvnPtr<kvn::IKvnDocument> After = Application.Get_ActiveDocument();
        ASSERT_TRUE(After);
        if (!Save) {
            // No: the wizard stays on its start page and the project stays as it was.
            EXPECT_EQ(Page, 0);
            // Comparing addresses is reliable because Current still holds the old document, so a
            // new one cannot take over its address.
            EXPECT_EQ(After.Get(), Current.Get());
            EXPECT_FALSE(S::IKvnDocument(After).Get_Saved());
        } else {
            // Yes: saved, then reloaded from its file for the translation page.
            EXPECT_EQ(Page, 2);
            EXPECT_NE(After.Get(), Current.Get());
            EXPECT_TRUE(S::IKvnDocument(After).Get_Saved());
            EXPECT_EQ(S::IKvnDocument(After).Get_FileName(), FileName);
        }
    }
}

TEST_F(VerlantoPlugIn, NextReloadsTheProjectAndShowsItsTextsForTranslation)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Document = OpenSample();
    ASSERT_TRUE(Document);
    const String FileName = S::IKvnDocument(Document).Get_FileName();
    Prepare(QString());
    String Summary;
    int Rows = 0;
    TWizardScript Script(
        {{{},
          [](QWidget& AForm) {
              ChooseDanishToEnglish(AForm);
              Child<QPushButton>(AForm, "BtnOk")->click();
          }},
         {[](QWidget& AForm) {
              return Child<QStackedWidget>(AForm, "PageControl1")->currentIndex() == 2;
          },
          [&](QWidget& AForm) {
              Summary = Child<QLabel>(AForm, "LabelTop")->text();
              Rows = AForm.findChild<QTableView*>()->model()->rowCount();
              // Nothing is translated yet, so Execute points at the missing translations.
              Child<QPushButton>(AForm, "BtnOk")->click();
          }}});
    Script.Answer = [](const QString& AText) {
        // Questions get No, so the missing translations do not lead on into a translation; plain
        // notices get the script's default button.
        return AText.endsWith(u'?') ? QMessageBox::No : QMessageBox::NoButton;
    };
    EXPECT_TRUE(Module->Execute());
    // Fatal, because the checks below index both entries. Once the second box is answered the
    // script has no steps left and closes the wizard, which lets Execute return.
    ASSERT_EQ(Script.Messages.size(), 2);
    // No dictionary is active, then the missing translations.
    EXPECT_EQ(
        Script.Messages[0],
        QStringLiteral("There is no active dictionary for translating from Danish to English"));
    EXPECT_TRUE(Script.Messages[1].startsWith(QStringLiteral("Some texts have no translation yet")))
        << Script.Messages[1].toStdString();
    EXPECT_GT(Rows, 1);
    EXPECT_TRUE(Summary.startsWith(QStringLiteral("The project holds ")));
    // The project was closed and opened again from its file.
    const S::IKvnApplication Application(kvn::AutomationApplication());
    const kvn::KvnPtr<kvn::IKvnDocument> Reloaded = Application.Get_ActiveDocument();
    ASSERT_TRUE(Reloaded);
    EXPECT_NE(Reloaded.Get(), Document.Get());
    EXPECT_EQ(S::IKvnDocument(Reloaded).Get_FileName(), FileName);
    // The counterpart of the failed run: this one ended without an error, so the configuration was
    // written.
    EXPECT_TRUE(QFileInfo::exists(IniFile()));
}

// The program folder of a test: the real one's files, and a recording exchange-file editor.
class TRecordingProgramFolder {
public:
    TRecordingProgramFolder()
    {
        const QDir Real(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        // Everything is linked except the editor, whose name must stay free: writing the script
        // through a link would overwrite the real program.
        for (const QString& Name : Real.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (Name != QLatin1String("wendral"))
                QFile::link(Real.filePath(Name), Dir.File(Name));
        // The script writes one argument per line to a ".part" file and then renames it. The
        // arguments file therefore appears complete, and the test can take its existence as the
        // sign that the editor has run.
        Dir.Write(QStringLiteral("wendral"),
                  QStringLiteral(
                      "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"%1.part\"\nmv \"%1.part\" \"%1\"\n")
                      .arg(ArgumentsFile())
                      .toUtf8());
        // Without the execute permission the script could not be started as a program.
        QFile::setPermissions(Dir.File(QStringLiteral("wendral")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    String Path() const { return Dir.Path(); }
    String ArgumentsFile() const { return Dir.File(QStringLiteral("wendral-arguments.txt")); }

private:
    mrltest::TempDir Dir;
};

TEST_F(VerlantoPlugIn, AWholeRunTranslatesTheReloadedProjectThroughTheEditorAndBack)
{
    const kvn::KvnPtr<kvn::IKvnDocument> Document = OpenSample();
    ASSERT_TRUE(Document);
    const String FileName = S::IKvnDocument(Document).Get_FileName();
    QFile Source(FileName);
    ASSERT_TRUE(Source.open(QIODevice::ReadOnly));
    // The file's bytes before the run, compared at the end to show that translating leaves the
    // source project untouched.
    const QByteArray Before = Source.readAll();
    Source.close();

    // A Danish to English dictionary of every text, active in the plug-in's configuration.
    KvnDefs().SetHomeDirectory(Home.Path() + u'/');
    const String DicFile = Home.Path() + QStringLiteral("/danish.mdb");
    translation::TDictionaryFiler::CreateNew(DicFile, 1030, {1033});
    {
        // The block ends the life of the texts and the dictionary object before the same file is
        // opened again through ActiveDictionaries.
        translation::TTranslation Texts;
        Texts.SetLanguage(1030);
        Texts.AddLanguages(1033);
        Texts.InitFromProjectSync(Document.Get(), nullptr);
        // Each translation is the source text behind a marker, so "Motor" becomes "EN Motor"; the
        // end of the test recognises the dictionary's work by that prefix.
        for (int I = 0; I < Texts.TextCount(); ++I)
            Texts.GetText(I)->Translations().SetItem(1033, QStringLiteral("EN ") +
                                                               Texts.GetText(I)->Value());
        translation::TTextDictionaryDB Dictionary;
        Dictionary.OpenFile(DicFile, nullptr);
        const auto Add = translation::AddTextsToDictionary(Texts, Dictionary, nullptr, {}, {},
                                                           translation::TTextFilter::tfAll);
        // Both objects were handed to the run by reference, so it has to finish before the block
        // ends; 0 is the result expected of a good run.
        ASSERT_EQ(translation::TFrameTranslation::WaitForRun(*Add), 0);
    }
    translation::LoadTranslateConfig();
    // Order matters: the list is emptied, filled with the one dictionary, stored and written to
    // file. Clearing it afterwards means the run has to find the dictionary through the saved
    // configuration.
    translation::ActiveDictionaries().Clear();
    ASSERT_TRUE(translation::ActiveDictionaries().AddFromFile(DicFile));
    translation::TDictionaryManager::SaveToConfig();
    translation::SaveTranslateConfig();
    translation::ActiveDictionaries().Clear();

    const TRecordingProgramFolder ProgramFolder;
    // Home stays the same folder, so the plug-in reads the configuration just written, while
    // programs are looked up in the recording folder.
    Prepare(QString(), ProgramFolder.Path());
    const String Exchange = Home.Path() + QStringLiteral("/MotorStarter.KVN-TXF");
    const auto Page = [](QWidget& AForm) {
        return Child<QStackedWidget>(AForm, "PageControl1")->currentIndex();
    };
    const auto FileDialogShown = [](QWidget&) {
        // The dialog is a window of its own above the wizard, so it is found as the active modal
        // widget and the form passed in is ignored.
        return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr;
    };
    const auto ChooseFile = [&](QWidget&) {
        auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        Dialog->selectFile(Exchange);
        // Called by name because QFileDialog declares accept() as protected.
        QMetaObject::invokeMethod(Dialog, "accept");
    };
    const auto Trigger = [](QWidget& AForm, const char* AName) {
        for (QAction* Action : AForm.findChildren<QAction*>(QString::fromLatin1(AName)))
            Action->trigger();
    };
    // The script's messages, read by its own steps.
    const QStringList* Seen = nullptr;
    // Six steps: choose the languages, edit a cell and export, accept the file dialog, import once
    // the editor has run, accept the dialog again, then execute. The final false keeps the script
    // from closing the wizard, so Execute returns only when the run itself ends it.
    TWizardScript Script(
        {{{},
          [](QWidget& AForm) {
              ChooseDanishToEnglish(AForm);
              Child<QPushButton>(AForm, "BtnOk")->click();
          }},
         // The translation page, translated by the dictionary: the first target cell edited.
         {[&](QWidget& AForm) {
              // Page 2 alone is not enough: no dialog may cover the wizard, and a first message
              // must have been recorded, which is the dictionary's report.
              return Page(AForm) == 2 && QApplication::activeModalWidget() == &AForm &&
                     !Seen->isEmpty();
          },
          [&](QWidget& AForm) {
              auto* View = AForm.findChild<QTableView*>();
              int TargetCol = -1;
              // The column is found by its heading, so the test does not depend on which columns
              // are shown or in what order.
              for (int Col = 0; Col < View->model()->columnCount(); ++Col)
                  if (View->model()
                          ->headerData(Col, Qt::Horizontal)
                          .toString()
                          .contains(QStringLiteral("English")))
                      TargetCol = Col;
              // Inside a lambda a failed assertion leaves this step, not the test.
              ASSERT_GE(TargetCol, 0);
              View->setCurrentIndex(View->model()->index(0, TargetCol));
              Trigger(AForm, "ActionEdit");
              auto* Editor = qobject_cast<QLineEdit*>(View->indexWidget(View->currentIndex()));
              ASSERT_TRUE(Editor);
              Editor->setText(QStringLiteral("Edited by hand"));
              // setText changes just the line edit; the Return key commits the value to the grid,
              // as it does for a user.
              QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
              QApplication::sendEvent(Editor, &Enter);
              Trigger(AForm, "ActionExport");
          }},
         {FileDialogShown, ChooseFile},
         // The editor got the file; the file comes back in.
         {[&](QWidget&) { return QFileInfo::exists(ProgramFolder.ArgumentsFile()); },
          [&](QWidget& AForm) { Trigger(AForm, "ActionImport"); }},
         {FileDialogShown, ChooseFile},
         {[&](QWidget& AForm) {
              // The wizard must be the active modal widget again, so the click waits until the
              // import's dialog and any message over it are gone.
              return Page(AForm) == 2 && QApplication::activeModalWidget() == &AForm;
          },
          [](QWidget& AForm) { Child<QPushButton>(AForm, "BtnOk")->click(); }}},
        false);
    // The steps are built before Script exists, hence the pointer. Polls fire from the event loop,
    // which first runs inside Execute, so no step meets the null.
    Seen = &Script.Messages;
    // The texts the dictionary gave are not added back before Execute.
    Script.Answer = [](const QString& AText) {
        return AText.contains(QStringLiteral("dictionary")) && AText.endsWith(u'?')
                   ? QMessageBox::No
                   : QMessageBox::NoButton;
    };
    EXPECT_TRUE(Module->Execute());

    QFile Arguments(ProgramFolder.ArgumentsFile());
    ASSERT_TRUE(Arguments.open(QIODevice::ReadOnly));
    const QStringList Passed =
        QString::fromUtf8(Arguments.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The last line break leaves an empty piece that SkipEmptyParts drops, so two arguments give
    // two entries.
    ASSERT_EQ(Passed.size(), 2) << Passed.join(u'|').toStdString();
    EXPECT_EQ(Passed[0], Exchange);
    EXPECT_TRUE(Passed[1].startsWith(QStringLiteral("/N:") + Home.Path()))
        << Passed[1].toStdString();
    EXPECT_TRUE(QFileInfo::exists(Exchange));
    ASSERT_GE(Script.Messages.size(), 2);
    EXPECT_TRUE(Script.Messages.front().contains(QStringLiteral("translated using the dictionary")))
        << Script.Messages.join(u'|').toStdString();
    EXPECT_TRUE(Script.Messages.back().startsWith(QStringLiteral("The translated project")))
        << Script.Messages.join(u'|').toStdString();

    // The translated copy is open and unsaved: the dictionary's words and the edited cell.
    const kvn::KvnPtr<kvn::IKvnDocument> Copy = OpenDocumentNamed(QStringLiteral("_ENU.PRO"));
    ASSERT_TRUE(Copy);
    EXPECT_FALSE(S::IKvnDocument(Copy).Get_Saved());
    translation::TProjectTexts Written;
    Written.AddTextsFromProject(Copy.Get(), nullptr);
    int FromDictionary = 0, Edited = 0;
    // The two counts cannot overlap: "Edited by hand" lacks the "EN " prefix. The edited text may
    // occur more than once, as one grid row can stand for several equal texts.
    for (int I = 0; I < Written.Count(); ++I) {
        const String Value = Written.GetProjectText(I)->Value();
        FromDictionary += Value.startsWith(QStringLiteral("EN ")) ? 1 : 0;
        Edited += Value == QStringLiteral("Edited by hand") ? 1 : 0;
    }
    EXPECT_GT(FromDictionary, 0);
    EXPECT_GE(Edited, 1);
    // Opened again from the start of the file, so the whole content is compared.
    ASSERT_TRUE(Source.open(QIODevice::ReadOnly));
    EXPECT_EQ(Source.readAll(), Before);
}

} // namespace
