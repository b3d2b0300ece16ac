/*
 * Drives the panel designer's main form from start to close against a temporary kit, and in two
 * tests against the shipped one. A fixture writes the kit, replaces the question, message and file
 * dialogs with scripted answers and collects what the form said; tests then open the form, act on
 * its widgets and compare widgets, project and files. The dialog hooks and the dialog runners are
 * shared by the whole process, so whoever sets one has to clear it again. The fixtures have to
 * outlive the forms, which hold pointers to their hosts.
 */
#include "plugins/panel/gui/FormTessaro.h"
#include "plugins/panel/core/tests/PanelTestSupport.h"
#include "plugins/panel/gui/AddedPicture.h"
#include "plugins/panel/gui/CompFuncListPage.h"
#include "plugins/panel/gui/HeatPage.h"
#include "plugins/panel/gui/ListButtons.h"
#include "plugins/panel/gui/ModuleDialogs.h"
#include "plugins/panel/gui/MoveComponent.h"
#include "plugins/panel/gui/PanelDialogs.h"
#include "plugins/panel/gui/PanelWidgets.h"
#include "plugins/panel/gui/PreviewPage.h"
#include "plugins/panel/gui/SelectAmps.h"

#include "plugins/base/shell/PluginLanguage.h"
#include "plugins/panel/core/ProjectFile.h"

#include "platform/rtl/IniFiles.h"
#include "tests/testmain/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace panel;

namespace {

// The program as the form sees it: the kit's folders, and a record of the locks.
struct TTestHost final : ITessaroHost {
    // The folders are handed out at each call, so a test can change them between two forms.
    String System, Work, Projects;
    int LockCalls = 0;
    bool Locked = false;
    String SystemFolder() override { return System; }
    String WorkFolder() override { return Work; }
    String ProjectFolder() override { return Projects; }
    String ListFolder() override { return Work; }
    String SymbolFolderAlias() override { return {}; }
    String NamePrefix(int) override { return {}; }
    THostDatabaseSetup DatabaseSetup() override { return {}; }
    void LockUserInterface(QWidget*, bool lock) override
    {
        ++LockCalls;
        // Keeps the last request, so Locked tells whether the lock is still held and not whether
        // it was ever taken; a host that was not asked reads as unlocked.
        Locked = lock;
    }
    void BindOldInterfaceToActiveProject() override {}
    void AlignPageTimes() override {}
    QRect MainWindowRect() override { return {100, 100, 800, 600}; }
};

// One language object serves the whole process. The second static runs its lambda once, at the
// first call, to give it the folder and then the language, so MRL_PROGRAM_DIR has to be set before
// the first text is asked for.
TPluginLanguage& English()
{
    static TPluginLanguage language(QStringLiteral("Tessaro"), QStringLiteral("uk"));
    static const bool ready = [] {
        language.SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        language.SetLanguage(QStringLiteral("uk"));
        return true;
    }();
    (void)ready;
    return language;
}
// The events a person's typing sends.
void Type(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        // Key code 0 with a text makes the widget take the character itself, with no shortcut or
        // editing key involved.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Lets the queued events run until the condition holds.
bool RunUntil(const std::function<bool()>& condition)
{
    // At most 100 rounds. processEvents returns when nothing is pending, so this bounds the rounds
    // and not the time; it suits events already queued, not long timers.
    for (int i = 0; i < 100 && !condition(); ++i)
        QApplication::processEvents();
    // Evaluated once more, so a condition met in the last round still counts.
    return condition();
}

// Has the shape the form's Text argument expects, so the expected texts in the tests and the texts
// in the form come from the same source.
String T(int id)
{
    return English().GetLanguageText(Word(id));
}

// The column the settings upgrade gives the prefixed weight key.
// A kit, the answers the questions and dialogs get, and what the form said.
struct TFormFixture {
    // extra adds sections to the settings file, rows fills the module database, and withTemplate
    // set to false leaves out the technical data file, which makes the start fail. All of it has
    // to be in place before the form is opened, so the constructor does it.
    explicit TFormFixture(const QMap<QString, QStringList>& extra = {},
                          std::vector<paneltest::TModuleRow> rows = {{"4011", "Maker", "MCB"}},
                          bool withTemplate = true)
        : Kit(Dir.Path(), paneltest::MappedWeight(extra), rows)
    {
        // "###" separates the choices of one line, so the norm box gets two entries with "EN
        // 61439-1" first. One line has the language prefix "UK_" and the other has none.
        if (withTemplate)
            Dir.Write("program/TsrTecData.txt",
                      "UK_Norm: EN 61439-1###EN 60439-1\r\nEMC: ?###B\r\n");
        Host.System = Kit.System;
        Host.Work = Kit.Work;
        Host.Projects = Dir.Path() + "/projects/";
        QDir().mkpath(Host.Projects);
        // Answers are used up from the front, one for each question, and the question's text is
        // kept. With none left the answer is 0, which is not the number of a button: those count
        // from 1.
        TPanelDialogs::SetAsk([this](TQuestion, const String&, const String& text) {
            Questions << text;
            return Answers.isEmpty() ? 0 : Answers.takeFirst();
        });
        TPanelDialogs::SetMessage([this](const String&, const String& text) { Said << text; });
        // An empty name is what a cancelled file dialog gives, so a test that leaves FileNames
        // empty cancels.
        TPanelDialogs::SetFileName([this](bool, const String&, const String&, const String&) {
            return FileNames.isEmpty() ? String() : FileNames.takeFirst();
        });
    }
    ~TFormFixture()
    {
        // The form goes first: it points to Host, and it may still ask or tell something while it
        // is destroyed. The hooks capture this and are cleared next, before the members they write
        // to are gone.
        delete Form;
        TPanelDialogs::SetAsk(nullptr);
        TPanelDialogs::SetMessage(nullptr);
        TPanelDialogs::SetFileName(nullptr);
    }
    // Builds the form without showing it. Form is overwritten, so a test that opens a second one
    // has to delete the first itself.
    TFormTessaro& Open()
    {
        TFormTessaroArgs args;
        args.Host = &Host;
        args.Text = T;
        args.LanguageStr = "UK_";
        args.LibraryFile = qEnvironmentVariable("MRL_PROGRAM_DIR") + "/Tessaro.so";
        Form = new TFormTessaro(args);
        return *Form;
    }
    // Showing belongs to the start: tests check QuitModule afterwards to learn whether the form
    // means to stay.
    TFormTessaro& Show()
    {
        Open().show();
        return *Form;
    }
    // Gives null when the form has no child of that type and name, so a misspelt name shows up as
    // a null pointer at its first use.
    template <class W> W* Child(const char* name)
    {
        return Form->findChild<W*>(QString::fromLatin1(name));
    }
    // Writes a project of the kit's modules in the old layout without section headers.
    String WriteOldFile(const String& name)
    {
        // The project is composed in the present layout and then taken back step by step, so the
        // old file holds the same data as a new one would.
        TPanelProject project;
        std::vector<paneltest::TModuleRow> rows;
        paneltest::GenerateProject(project, 1, 2, 0, Kit.Images, &rows);
        TProjectFileContext context;
        TConfigOption options;
        context.Options = &options;
        context.Text = T;
        QStringList lines = ComposeProjectFile(project, context);
        // Old files begin with the connections.
        lines = lines.mid(lines.indexOf("[CONN]"));
        // Old panel lines lack the count of columns and the places' second articles.
        const int panels = static_cast<int>(lines.indexOf("[PANELS]"));
        // Works on the lines between the two headers. Lines with fewer than 15 fields are left as
        // they are.
        for (int i = panels + 1; i < lines.size() && lines[i] != "[EXTRA]"; ++i) {
            QStringList fields = lines[i].split("###");
            if (fields.size() < 15)
                continue;
            // Leaves out field 10 and keeps 14 of the first 15 fields. Places follow in groups of
            // seven, each losing its third field: a line of 22 fields, 15 and one place, becomes
            // 14 + 6 = 20.
            QStringList old = fields.mid(0, 10) + fields.mid(11, 4);
            for (int place = 15; place + 7 <= fields.size(); place += 7)
                old += fields.mid(place, 2) + fields.mid(place + 3, 4);
            lines[i] = old.join("###");
        }
        // These headers go after the panel lines were rewritten, because the loop above finds its
        // range by them.
        for (const char* header : {"[CONN]", "[DATA]", "[PANELS]"})
            lines.removeOne(header);
        // Removing twice at the same index takes the header and then the line that moved up into
        // its place.
        const int extra = static_cast<int>(lines.indexOf("[EXTRA]"));
        lines.removeAt(extra);
        lines.removeAt(extra);
        const int other = static_cast<int>(lines.indexOf("[OTHER]"));
        lines.removeAt(other);
        // After the header is gone this index holds the line that followed it. The text up to the
        // first "=" is cut, so "Key=Value" becomes "Value"; later "=" signs stay.
        lines[other] = lines[other].section('=', 1);
        const String file = Host.Projects + name;
        // Dir.Write takes a path relative to the temporary folder while the returned name is built
        // from Host.Projects. Both mean the same file as long as a test has not changed
        // Host.Projects.
        Dir.Write("projects/" + name, (lines.join("\r\n") + "\r\n").toLatin1());
        return file;
    }

    // Declared before Kit because Kit is built inside this folder, and members are constructed in
    // the order of declaration. It is also destroyed after the others.
    mrltest::TempDir Dir;
    paneltest::TKit Kit;
    TTestHost Host;
    // Owned by the fixture. A test that deletes the form early sets this to null, or the
    // destructor would delete it a second time.
    TFormTessaro* Form = nullptr;
    // Button numbers for the coming questions: 1 is Yes, 2 is No and 3 is Cancel where there is
    // one.
    QList<int> Answers;
    QStringList FileNames, Questions, Said;
};

} // namespace

TEST(FormTessaro, StartsOverTheKitWithItsTextsListsAndFavourites)
{
    // The kit's database has the default row 4011 and no 9999, so one favourite is found and the
    // other is not.
    TFormFixture f({{"Favorites", {"Fav0=4011", "Fav1=9999"}}});
    TFormTessaro& form = f.Show();
    // An assertion that ends the test, because the widget checks below mean nothing after a failed
    // start. The messages are printed as the likely reason.
    ASSERT_FALSE(form.QuitModule()) << f.Said.join('|').toStdString();
    EXPECT_TRUE(f.Said.isEmpty()) << f.Said.join('|').toStdString();
    EXPECT_EQ(form.windowTitle(), "Tessaro");
    EXPECT_EQ(form.ProjectTSRPName(), "UnTitled.TSRP");
    EXPECT_TRUE(form.IsNewProject());
    EXPECT_FALSE(form.ProjectModified());
    EXPECT_EQ(f.Child<QLabel>("StatusBarDebugPanel0")->text(), "File: ");
    EXPECT_EQ(f.Child<QAction>("MenuItemSavePanel")->text(), "&Save");
    EXPECT_EQ(f.Child<QAction>("MenuItemExit")->text(), "Exit");
    auto* pages = f.Child<QTabWidget>("PageControl");
    EXPECT_EQ(pages->tabText(pages->indexOf(f.Child<QWidget>("TabSheetTechData"))),
              "Technical data");
    // The single-line page waits for its plug-in.
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(f.Child<QWidget>("TabSheetSLD"))));
    // The kit's files were copied into the work folder, the symbols are the kit's.
    EXPECT_TRUE(QFile::exists(f.Kit.Work + "TsrTecData.txt"));
    EXPECT_EQ(form.SymbolFolder(), f.Kit.System + "Tessaro/Symbols/");
    EXPECT_EQ(form.ModuleVersion(), "1.0.0.1");
    auto* norm = f.Child<QComboBox>("CBTechDataNorm");
    EXPECT_EQ(norm->currentText(), "EN 61439-1");
    EXPECT_EQ(norm->count(), 2);
    EXPECT_EQ(f.Child<QComboBox>("CBTechDataEMC")->currentText(), "?");
    auto* favourites = f.Child<QListWidget>("ListBoxFavorites");
    ASSERT_EQ(favourites->count(), 2);
    EXPECT_EQ(favourites->item(0)->text(), "4011, B16, Breaker");
    // A missing article keeps its row in the list, with its number in the text.
    EXPECT_EQ(favourites->item(1)->text(), "** \"9999\" not found in database **");
    EXPECT_EQ(form.TranslateDBText("DIV"), "Miscellaneous");
    EXPECT_EQ(f.Child<QComboBox>("ComboBoxLabelsPrint")->currentText(),
              "Component name, Function, Max amps");
    // Shown: the program is locked until the form closes.
    EXPECT_TRUE(f.Host.Locked);
    EXPECT_FALSE(form.IsStartingUp());
    // Every option of the form says what it is.
    for (const QCheckBox* box : form.findChildren<QCheckBox*>())
        EXPECT_FALSE(box->text().isEmpty()) << box->objectName().toStdString();
}

TEST(FormTessaro, FileDialogsStartInTheProjectsFolderNeverInTheProgramsOne)
{
    const String documents =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/";
    TFormFixture f;
    QStringList folders;
    // Replaces the fixture's hook to see the folder the dialog is offered; returning no name
    // cancels it. The fixture's destructor clears this hook as well.
    TPanelDialogs::SetFileName(
        [&folders](bool, const String&, const String& folder, const String&) {
            folders << folder;
            return String();
        });
    // The rows copy the folder names here, before the loop starts to overwrite Host.Projects.
    const struct {
        String Projects, Expected;
    } cases[] = {
        {f.Host.Projects, f.Host.Projects},
        {f.Host.System, documents},
        {String(), documents},
    };
    for (const auto& c : cases) {
        f.Host.Projects = c.Projects;
        folders.clear();
        {
            TFormTessaro& form = f.Show();
            // An empty name makes the form ask for a file, which is how the folder gets into the
            // list.
            form.LoadPanelFile({});
        }
        // Every case needs its own form, and the pointer is cleared because Show would overwrite
        // it and the destructor would delete it again.
        delete f.Form;
        f.Form = nullptr;
        EXPECT_EQ(folders, QStringList{c.Expected}) << c.Projects.toStdString();
    }
}

TEST(FormTessaro, AFailedStartNamesTheFileLeavesNoSplashAndClosesAtOnce)
{
    // No modules and no technical data file: the start fails on the file, and the message checked
    // below names its full path.
    TFormFixture f({}, {}, false);
    TFormTessaro& form = f.Show();
    EXPECT_TRUE(form.QuitModule());
    ASSERT_EQ(f.Said.size(), 1);
    EXPECT_EQ(f.Said[0], T(905) + "\n" + f.Kit.System + "TsrTecData.txt");
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "FormSplash");
    // The form is closed by an event and not inside show, so the loop has to run before it is
    // hidden.
    ASSERT_TRUE(RunUntil([&] { return !form.isVisible(); }));
    // Nothing was asked, the program was never locked, the settings were not touched.
    EXPECT_TRUE(f.Questions.isEmpty());
    EXPECT_FALSE(f.Host.Locked);
}

// Two closes of a modified project that has no name: the first is stopped by the cancelled file
// dialog, the second goes through with No.
TEST(FormTessaro, CancelledSaveDialogKeepsTheFormAndTheLockThenNoCloses)
{
    TFormFixture f({{"Favorites", {"Fav0=4011", "Fav1=9999"}}});
    TFormTessaro& form = f.Show();
    ASSERT_FALSE(form.QuitModule());
    form.SetProjectModified();
    // Yes to saving, while FileNames is empty: the save dialog counts as cancelled, and the close
    // has to be given up with it.
    f.Answers = {1};
    form.close();
    EXPECT_EQ(f.Questions, QStringList{T(202)});
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(f.Host.Locked);
    // Exit takes the same question, and No leaves without saving.
    f.Answers = {2};
    form.MenuItemExitClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(f.Host.Locked);
    // The list was not cleared in between, so it holds one question for each attempt to close.
    EXPECT_EQ(f.Questions.size(), 2);
    // Read after the close, because these checks are about what the form leaves in its settings
    // file.
    TMemIniFile ini(f.Kit.Work + "Tessaro.ini");
    EXPECT_EQ(ini.ReadString("Favorites", "Fav0", ""), "4011");
    // A favourite the database lacks at this start is kept for the next.
    EXPECT_EQ(ini.ReadString("Favorites", "Fav1", ""), "9999");
    EXPECT_GT(ini.ReadInteger("FormTessaro", "FormWidth", 0), 0);
    // The single-line page is hidden: its options are not written.
    EXPECT_FALSE(ini.SectionExists("SLD"));
}

TEST(FormTessaro, AModifiedOldFileIsSavedInTheNewLayoutAtClose)
{
    TFormFixture f;
    TFormTessaro& form = f.Show();
    const String old = f.WriteOldFile("Plan.TSR2");
    // The bytes before loading, compared at the end to show that the old file itself is not
    // rewritten.
    const QByteArray before = f.Dir.Read("projects/Plan.TSR2");
    form.LoadPanelFile(old);
    // The kit's database lacks the generated modules: the load warns and goes on.
    ASSERT_EQ(f.Said.size(), 1);
    EXPECT_TRUE(f.Said[0].startsWith(T(358))) << f.Said[0].toStdString();
    // Cleared so that the list compared after the close holds nothing but what the save said.
    f.Said.clear();
    EXPECT_TRUE(form.OldFormatFound());
    // Nothing was edited: loading the old layout alone marks the project, which is why the close
    // asks to save.
    EXPECT_TRUE(form.ProjectModified());
    EXPECT_EQ(f.Child<QLabel>("StatusBarDebugPanel0")->text(), "File: Plan.TSR2");
    f.Answers = {1};
    form.close();
    EXPECT_FALSE(form.isVisible());
    // A project with a file name gets text 203 with the name filled in, where the unnamed one of
    // the test before got text 202.
    EXPECT_EQ(f.Questions, QStringList{T(203).replace("%s", "Plan.TSR2")});
    EXPECT_EQ(f.Said, QStringList{T(211)});
    // The save goes beside the old file under the extension TSRP, and no file name was asked for.
    ASSERT_TRUE(QFile::exists(f.Host.Projects + "Plan.TSRP"));
    EXPECT_EQ(f.Dir.Read("projects/Plan.TSR2"), before);
    // WriteOldFile took this header out, so finding it shows that the new layout was written.
    EXPECT_TRUE(f.Dir.Read("projects/Plan.TSRP").contains("\r\n[CONN]\r\n"));
}

TEST(FormTessaro, SavedProjectsGoIntoTheHistoryAndOpenFromIt)
{
    TFormFixture f({{"SystemData", {"HistoryCount=5"}}});
    TFormTessaro& form = f.Show();
    // Nothing to save yet.
    form.SaveProject();
    EXPECT_EQ(f.Said, QStringList{T(301)});
    // Blanks in folder and file name show that the history keeps and reopens the whole path.
    const String folder = f.Dir.Path() + "/with blanks/";
    QDir().mkpath(folder);
    // An extra and the modified mark give the save something to write; the call above had neither
    // and ended in a message.
    form.Project().Extras.push_back({});
    form.SetProjectModified();
    // The project has no name yet, so the save asks for one and takes this.
    f.FileNames = {folder + "P 1.TSRP"};
    form.SaveProject();
    ASSERT_TRUE(QFile::exists(folder + "P 1.TSRP")) << f.Said.join('|').toStdString();
    EXPECT_FALSE(form.ProjectModified());
    EXPECT_EQ(form.ProjectTSRPName(), "P 1.TSRP");
    auto* item = f.Child<QAction>("MenuItemHistory1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "1 " + folder + "P 1.TSRP");
    // The save has cleared the modified mark, so changing to a new project loses nothing. The
    // empty file name shows that the menu item really opens the file again.
    form.NewProject();
    EXPECT_EQ(form.EntireProjectFileName(), "");
    item->trigger();
    EXPECT_EQ(form.EntireProjectFileName(), folder + "P 1.TSRP");
    EXPECT_FALSE(form.IsNewProject());
}

TEST(FormTessaro, CancelledOpenFailedWriteAndNewLayoutUnderTheOldExtension)
{
    TFormFixture f({{"SystemData", {"HistoryCount=5"}}});
    TFormTessaro& form = f.Show();
    // Named, so that reading it back generates nothing.
    TExtraLine extra;
    extra.Extra.ExtraSymbolName = "-X1";
    extra.Extra.ExtraCompFuncList = "Lamp";
    form.Project().Extras.push_back(extra);
    form.SetProjectModified();

    // Yes to dropping the changes, then the open dialog cancelled: nothing changes.
    f.Answers = {1};
    form.LoadPanelFile({});
    EXPECT_EQ(f.Questions, QStringList{T(204)});
    EXPECT_EQ(form.Project().Extras.size(), 1u);
    EXPECT_TRUE(form.ProjectModified());

    // No to trying again: still modified, the history as it was.
    f.Questions.clear();
    const QStringList history = form.HistoryList();
    // The folder was not created, so writing the file has to fail.
    const String unwritable = f.Dir.Path() + "/no such folder/P.TSRP";
    f.FileNames = {unwritable};
    // The one answer is used up, so the question about trying again gets 0 and the save gives up.
    form.SaveProjectAs();
    ASSERT_EQ(f.Questions.size(), 1);
    EXPECT_TRUE(f.Questions[0].startsWith(T(901) + "\n" + unwritable))
        << f.Questions[0].toStdString();
    EXPECT_TRUE(form.ProjectModified());
    // Compared with the copy taken before: a name that could not be written must not enter the
    // history.
    EXPECT_EQ(form.HistoryList(), history);

    // A ".TSR2" file that holds the new layout is no old file and is saved under its name.
    const String file = f.Host.Projects + "New.TSR2";
    f.FileNames = {file};
    form.SaveProjectAs();
    ASSERT_TRUE(QFile::exists(file)) << f.Said.join('|').toStdString();
    form.NewProject();
    f.Said.clear();
    // The extension suggests an old file; the contents decide. Without that the next save would
    // change the name to New.TSRP.
    form.LoadPanelFile(file);
    EXPECT_FALSE(form.OldFormatFound());
    EXPECT_FALSE(form.ProjectModified());
    form.SetProjectModified();
    form.SaveProject();
    EXPECT_FALSE(form.ProjectModified());
    EXPECT_EQ(form.EntireProjectFileName(), file);
    // Text 211 is what the save of an old file tells, as the test of Plan.TSR2 shows. Its absence
    // and the missing New.TSRP confirm that this file was not converted.
    EXPECT_FALSE(f.Said.contains(T(211)));
    EXPECT_FALSE(QFile::exists(f.Host.Projects + "New.TSRP"));
}

TEST(FormTessaro, ProjectDataRefusesTheFieldSeparator)
{
    TFormFixture f;
    f.Show();
    auto* edit = f.Child<QLineEdit>("EditPDCustomerName");
    Type(edit, "Acme");
    EXPECT_TRUE(f.Form->ProjectModified());
    Type(edit, "###");
    // The first two signs are taken because they are not yet the separator; the third would
    // complete "###" and is refused. In the project file "###" divides the fields of a line, so a
    // value must not contain it.
    EXPECT_EQ(edit->text(), "Acme##");
    EXPECT_EQ(f.Said, QStringList{T(346).replace("%s", "###")});
}

TEST(FormTessaro, WorkingTextsAtEveryFifthStep)
{
    TFormFixture f;
    TFormTessaro& form = f.Show();
    // The start-up's own texts (the first preview) come before.
    const int before = form.WorkingUpdates();
    for (int step = 1; step <= 12; ++step)
        form.ShowWorking(QStringLiteral("Step %1").arg(step), step);
    // Of the steps 1 to 12 only 5 and 10 reach the label, which makes two updates and leaves "Step
    // 10" standing.
    EXPECT_EQ(form.WorkingUpdates(), before + 2);
    EXPECT_EQ(f.Child<QLabel>("LabelWorking")->text(), "Step 10");
    form.ShowWorking("Any", -1);
    form.ShowWorking("Any", -1);
    // Step -1 is shown whatever the count, but the same text a second time is not counted: two
    // calls, one update.
    EXPECT_EQ(form.WorkingUpdates(), before + 3);
}

TEST(FormTessaro, EntryChecksAndFunctionKeys)
{
    struct TCase {
        const char* Text;
        bool Modules, Rows;
    };
    // A module count is digits alone, while a row count may also be two numbers with a colon, such
    // as "2:3". Both refuse a sign, an empty text and a letter on either side of the colon.
    for (const TCase& c :
         {TCase{"12", true, true}, TCase{"2:3", false, true}, TCase{"2:x", false, false},
          TCase{"x:3", false, false}, TCase{"-2", false, false}, TCase{"", false, false}}) {
        EXPECT_EQ(IsModuleCountText(c.Text), c.Modules) << c.Text;
        EXPECT_EQ(IsRowCountText(c.Text), c.Rows) << c.Text;
    }
    TFormFixture f({{"ShowingTexts", {"UK_MCB=Breaker", "UK_EXTRA_LAMP=Lamp"}}});
    TFormTessaro& form = f.Open();
    // Set by hand because the form is opened and not shown; these are the keys the lookup goes
    // through.
    form.HelpStrListComp() = {"MCB"};
    EXPECT_EQ(form.GetCompFunctionKey("Breaker", 0), "MCB");
    EXPECT_EQ(form.GetCompFunctionKey("Breaker", 5), "MCB");
    // The prefix is taken off, "Lamp" is found as the text of UK_EXTRA_LAMP, and the prefix is put
    // before the key EXTRA_LAMP. That is why EXTRA_ stands there twice.
    EXPECT_EQ(form.GetCompFunctionKey("EXTRA_Lamp", 3), "EXTRA_EXTRA_LAMP");
    EXPECT_EQ(form.GetCompFunctionKey("EXTRA_Other", 3), "EXTRA_Other");
    // A text without a key comes back unchanged, so the caller gets a usable string either way.
    EXPECT_EQ(form.GetCompFunctionKey("Unknown", 3), "Unknown");
}

TEST(PanelDialogs, QuestionsHaveTheModuleButtonsAndIgnoreEscape)
{
    QList<QStringList> buttons;
    int escapes = 0;
    // Answer from inside the box's own loop.
    auto answer = [&](int which) {
        // Ask blocks until the box is answered, so the answer has to be queued before the call;
        // the timer then fires inside the box's loop. which is captured by value because the
        // lambda runs after answer has returned.
        QTimer::singleShot(0, [&, which] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QStringList texts;
            // A star marks the default button, so one list checks texts, order and default
            // together.
            for (auto* b : box->findChildren<QPushButton*>())
                texts << b->text() + (b->isDefault() ? "*" : "");
            buttons << texts;
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
            // Counts the boxes still open after Escape; 2 at the end means that neither question
            // could be dismissed that way.
            escapes += box->isVisible() ? 1 : 0;
            // The button's object name carries the number that Ask returns, so clicking Answer2
            // gives 2.
            box->findChild<QPushButton*>(QStringLiteral("Answer%1").arg(which))->click();
        });
    };
    answer(2);
    EXPECT_EQ(TPanelDialogs::Ask(TQuestion::YesNo, "Tessaro", "Q?", T, nullptr, {}), 2);
    answer(3);
    // The last argument chooses the default button: with 1 it is Yes, and in the call above,
    // without it, No.
    EXPECT_EQ(TPanelDialogs::Ask(TQuestion::YesNoCancel, "Tessaro", "Q?", T, nullptr, {}, 1), 3);
    EXPECT_EQ(escapes, 2);
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0], (QStringList{"Yes", "No*"}));
    EXPECT_EQ(buttons[1], (QStringList{"Yes*", "No", "Cancel"}));
    // Half of the free space on each side: 100 + (800 - 200) / 2 = 400 across and 100 + (600 -
    // 100) / 2 = 350 down.
    EXPECT_EQ(CentredBoxPosition({100, 100, 800, 600}, {200, 100}), QPoint(400, 350));
}

namespace {

// The program folder's kit with an empty work folder; what the form says goes into Said.
struct TShippedKit {
    // Declared before Host, whose work folder lies in it, and removed with its contents when the
    // kit is destroyed.
    mrltest::TempDir Work;
    TTestHost Host;
    QStringList Said;
    TShippedKit()
    {
        Host.System = qEnvironmentVariable("MRL_PROGRAM_DIR") + "/";
        Host.Work = Work.Path() + "/";
        Host.Projects = Host.Work;
        TPanelDialogs::SetMessage([this](const String&, const String& text) { Said << text; });
    }
    // The hook captures this and would otherwise point to a destroyed kit in the next test.
    ~TShippedKit() { TPanelDialogs::SetMessage(nullptr); }
};

} // namespace

TEST(FormTessaro, TheShippedKitStartsInAnEmptyWorkFolder)
{
    // Comes before any form of this test, so the forms, destroyed in reverse order, go while the
    // host and the message hook still exist.
    TShippedKit kit;
    TTestHost& host = kit.Host;
    QStringList& said = kit.Said;
    // Both rounds share one work folder: the first finds it empty, the second finds what the first
    // left there.
    for (const char* language : {"UK_", "DK_"}) {
        TFormTessaroArgs args;
        args.Host = &host;
        // The texts stay English in both rounds; LanguageStr alone changes. The favourite is
        // therefore compared only up to the part that may differ by language.
        args.Text = T;
        args.LanguageStr = language;
        TFormTessaro form(args);
        EXPECT_FALSE(form.QuitModule()) << language << said.join('|').toStdString();
        auto* favourites = form.findChild<QListWidget*>("ListBoxFavorites");
        ASSERT_EQ(favourites->count(), 2);
        EXPECT_TRUE(favourites->item(0)->text().startsWith("4011004, B16, ")) << language;
        EXPECT_EQ(form.findChild<QComboBox*>("CBTechDataNorm")->count(), 2);
    }
    EXPECT_TRUE(QFile::exists(host.Work + "Tessaro.ini"));
    // The sample panel project is made of the kit's modules and pictures.
    TFormTessaroArgs args;
    args.Host = &host;
    args.Text = T;
    args.LanguageStr = "UK_";
    TFormTessaro form(args);
    // Cleared so that a message here can come from loading the sample alone.
    said.clear();
    form.LoadPanelFile(host.System + "Samples/Distribution.TSRP");
    EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
    // The root counts as a node: six modules and the root.
    EXPECT_EQ(form.Project().Tree.Count(), 7);
    ASSERT_EQ(form.Project().Panels.size(), 1u);
    EXPECT_EQ(form.findChild<QLineEdit*>("EditPDCustomerName")->text(), "Sample customer");
    EXPECT_FALSE(form.ProjectModified());
    // A combined breaker's second module is chosen from the kit's fuse inserts.
    {
        // Built directly on the form's database and options, without being run, to look at its
        // list. The block ends its life before that of the form.
        TFormSelectAmps select(&form, *form.DM(), *form.Options(), "4011021", "", "", "", "", T,
                               host.Work + "TessaroForms.ini");
        const auto* list = select.findChild<QComboBox*>("ComboBoxSelectModule");
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->itemText(0), "FI6, Fuse insert 6 A, 6A");
        EXPECT_FALSE(select.SelectedModuleEan.isEmpty());
    }
}

// A file that is no panel project, or one whose records do not read, is refused naming the file;
// the project open before stays, with its name, so a save does not write over the refused file.
// The shipped sample saved as it came gives back its own bytes.
TEST(FormTessaro, AFileThatDoesNotReadLeavesTheOpenProjectAndTheSampleSavesAsItCame)
{
    TShippedKit kit;
    TTestHost& host = kit.Host;
    QStringList& said = kit.Said;
    TFormTessaroArgs args;
    args.Host = &host;
    args.Text = T;
    args.LanguageStr = "UK_";
    args.LibraryFile = host.System + "Tessaro.so";
    TFormTessaro form(args);
    const String sample = host.System + "Samples/Distribution.TSRP";
    form.LoadPanelFile(sample);
    ASSERT_TRUE(said.isEmpty()) << said.join('|').toStdString();
    // A file that cannot be opened gives an empty array, so a copy that was not written differs
    // from the sample in the comparison.
    const auto bytes = [](const String& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const String copy = host.Work + "Copy.TSRP";
    ASSERT_TRUE(form.WriteProjectFile(copy));
    // Compared as lists of lines, so that a failure points to the line that differs.
    EXPECT_EQ(String::fromLatin1(bytes(copy)).split("\r\n"),
              String::fromLatin1(bytes(sample)).split("\r\n"));
    // Sets the starting point for the refused files: the sample is open under its own name and
    // unmodified.
    form.LoadPanelFile(sample);

    QByteArray corrupt = bytes(sample);
    // Puts a letter where a number stood and leaves the separators alone, so the file still looks
    // like a project until that record is read. If the sample is changed, this sequence has to
    // stay in it, or the file would load without a message.
    corrupt.replace("###2###1*123**1###", "###x###1*123**1###");
    for (const auto& [name, contents] :
         {std::pair<const char*, QByteArray>{"garbage.TSRP", "garbage\r\n"},
          {"empty.TSRP", ""},
          {"corrupt.TSRP", corrupt}}) {
        const String bad = host.Work + name;
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
        // Closed before the form reads it, so that the contents are on disk.
        f.close();
        said.clear();
        form.LoadPanelFile(bad);
        // Exactly one message with the full path; a second one would fail the comparison too.
        EXPECT_EQ(said, QStringList{T(912) + "\r\n" + bad}) << name;
        EXPECT_EQ(form.Project().Tree.Count(), 7) << name;
        EXPECT_EQ(form.Project().Panels.size(), 1u) << name;
        EXPECT_EQ(form.EntireProjectFileName(), sample) << name;
        EXPECT_EQ(form.ProjectTSRPName(), "Distribution.TSRP") << name;
        EXPECT_FALSE(form.ProjectModified()) << name;
        // The refused file is left byte for byte as it was.
        EXPECT_EQ(bytes(bad), contents) << name;
    }
}

namespace {

// Sends a single press or release, so a test can look at the page while the button is held. A
// release reports no button as still down, as a real mouse event does.
void Click(QWidget* w, QEvent::Type type)
{
    QMouseEvent e(type, QPointF(4, 4), w->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A module item with a picture of the kit.
std::unique_ptr<TItemData> PreviewItem(const TFormFixture& f, int handle, int width = 2)
{
    // The handle identifies the module in the tree and in the panel places, so each item of a test
    // needs its own. The caller passes the item on to the tree, which takes it over.
    TItemData::TArgs a;
    a.Handle = handle;
    a.ModuleWidth = width;
    a.PictureFileName = f.Kit.Images + "W2.bmp";
    a.Amps = "16";
    return std::make_unique<TItemData>(a);
}

} // namespace

TEST(FormPreview, RootAloneThenALoadedProject)
{
    TFormFixture f;
    TFormTessaro& form = f.Show();
    TPreviewPage& page = *form.PreviewPage();
    // An empty project still has its root, and the root has a picture but no line to a parent.
    ASSERT_EQ(page.Pictures().size(), 1u);
    EXPECT_EQ(page.Pictures()[0].Name, "ImgDynamicSymbol0");
    EXPECT_TRUE(page.LineArray().empty());
    EXPECT_FALSE(f.Child<QPushButton>("ShowAmpsButton")->isEnabled());
    EXPECT_FALSE(f.Child<QPushButton>("ShowButtonPhaseCalculate")->isEnabled());
    EXPECT_EQ(f.Child<QPushButton>("ShowButtonPhaseCalculate")->property("hintText").toString(),
              "Balance phases for modules in distribution tree");

    // A project written and opened again draws every module, joined by lines.
    std::vector<paneltest::TModuleRow> rows;
    paneltest::GenerateProject(form.Project(), 1, 15, 0, f.Kit.Images, &rows);
    // Set before the file is written, so that the status has to survive saving and loading to
    // darken the picture below.
    form.Project().Tree.Item(3).FPlaceStatus = TPlaceStatus::ps_Panel;
    const String file = f.Host.Projects + "Fifteen.TSRP";
    ASSERT_TRUE(form.WriteProjectFile(file));
    // Writing the file does not count here as saving the project; the mark is cleared so that
    // loading does not ask about changes.
    form.SetProjectModified(false);
    form.LoadPanelFile(file);
    // Fifteen modules and the root.
    ASSERT_EQ(form.Project().Tree.Count(), 16) << f.Said.join('|').toStdString();
    // The modules are not in the kit's database (told), but every picture was drawn.
    EXPECT_FALSE(f.Said.join('|').contains("Error!")) << f.Said.join('|').toStdString();
    const TModuleTree& tree = form.Project().Tree;
    for (int i = 0; i < tree.Count(); ++i) {
        // Each tree item keeps the name of its picture; the page finds the picture by it, and both
        // have to agree on place and height.
        const TPreviewPicture* pic = page.PictureNamed(tree.Item(i).FImageName);
        ASSERT_NE(pic, nullptr) << i;
        EXPECT_EQ(pic->Rect.left(), tree.Item(i).FRect.Left);
        EXPECT_EQ(pic->Rect.height(), tree.Item(i).FPictureDimension.PicHeight);
    }
    // Every node but the root hangs on at least one line.
    EXPECT_GE(page.LineArray().size(), 15u);
    // A placed module is drawn darker than the same picture unplaced.
    QImage plain(tree.Item(3).FPictureFileName);
    const QImage& placed = page.PictureNamed(tree.Item(3).FImageName)->Image;
    // Compares the same pixel of the file as it is on disk and of the drawn picture.
    EXPECT_LT(qGray(placed.pixel(1, 1)), qGray(plain.pixel(1, 1)));
    EXPECT_TRUE(f.Child<QPushButton>("ShowAmpsButton")->isEnabled());
    EXPECT_TRUE(f.Child<QLabel>("StatusBarDebugPanel2")->text().startsWith("Total = "));
    // The canvas has to reach at least to the right edge of the last node, or that node would be
    // cut off.
    EXPECT_GE(page.Canvas()->width(), tree.Item(tree.Count() - 1).FRect.Right);
}

TEST(FormPreview, HeldButtonsShowLabelsAndALateChildDropsTheAddedPicture)
{
    TFormFixture f;
    TFormTessaro& form = f.Show();
    TPreviewPage& page = *form.PreviewPage();
    TModuleTree& tree = form.Project().Tree;
    const int a = tree.AddChild(0, PreviewItem(f, 1));
    tree.AddChild(0, PreviewItem(f, 2));
    // With a second article the label shows both of its currents, "40/25"; the other module shows
    // its own "16" alone.
    tree.Item(a).F2Article = "EAN2";
    tree.Item(a).F2OrgAmp = "40";
    tree.Item(a).F2Amp = "25";
    tree.Item(a).FAddedPicture = "Lamp.bmp";
    tree.Item(a).FCompFunktionText = "Lights";
    QImage lamp(24, 24, QImage::Format_RGB32);
    lamp.fill(Qt::yellow);
    QDir().mkpath(form.Options()->PathToGroupImages);
    // The picture has to be in the group folder before the rebuild: an added picture that cannot
    // be read is an error, as the test with Missing.bmp shows.
    ASSERT_TRUE(lamp.save(form.Options()->PathToGroupImages + "Lamp.bmp"));
    form.UpdatePreviewImage(false);
    ASSERT_NE(page.PictureNamed("ImgDynamicSymbol4"), nullptr);

    auto* amps = f.Child<QPushButton>("ShowAmpsButton");
    ASSERT_TRUE(amps->isEnabled());
    Click(amps, QEvent::MouseButtonPress);
    // Labels exist while the button is down, one for each module and none for the root; the
    // release takes them away.
    EXPECT_TRUE(page.IsHeld(TPreviewPage::ShowAmps));
    ASSERT_EQ(page.Labels().size(), 2u);
    EXPECT_EQ(page.Labels()[0].Text, "40/25");
    EXPECT_EQ(page.Labels()[1].Text, "16");
    Click(amps, QEvent::MouseButtonRelease);
    EXPECT_FALSE(page.IsHeld(TPreviewPage::ShowAmps));
    EXPECT_TRUE(page.Labels().empty());

    tree.AddChild(a, PreviewItem(f, 3));
    form.UpdatePreviewImage(false);
    // An added picture belongs to a node without children, so the rebuild clears it once the node
    // has one.
    EXPECT_TRUE(tree.Item(a).FAddedPicture.isEmpty());
    // The root and three modules; the added picture is gone.
    EXPECT_EQ(page.Pictures().size(), 4u);
    EXPECT_TRUE(f.Said.isEmpty()) << f.Said.join('|').toStdString();
}

TEST(FormPreview, ANestedRebuildReturnsAtOnceAndAMissingAddedPictureStopsTheLoad)
{
    TFormFixture f;
    TFormTessaro& form = f.Show();
    TPreviewPage& page = *form.PreviewPage();
    // A repeated text is not shown again. Showing another one first makes the rebuild's own text a
    // new one, so it is shown and the events run.
    form.Project().Tree.AddChild(0, PreviewItem(f, 1));
    // The working text lets queued events run inside the rebuild.
    form.ShowWorking("Other", -1);
    const int before = page.Rebuilds();
    bool nested = false;
    // Starts at -1, so a timer that did not fire inside the rebuild fails the check below.
    int rebuildsInside = -1;
    QTimer::singleShot(0, &form, [&] {
        // Runs in the middle of the outer rebuild. The call has to return true without starting a
        // second one, which would change the pictures the outer one is working on.
        nested = form.UpdatePreviewImage(false);
        rebuildsInside = page.Rebuilds();
    });
    EXPECT_TRUE(form.UpdatePreviewImage(false));
    EXPECT_TRUE(nested);
    EXPECT_EQ(rebuildsInside, before + 1);
    // Still one more than before: the nested call was not made up for later.
    EXPECT_EQ(page.Rebuilds(), before + 1);
    EXPECT_FALSE(page.IsBusy());

    form.Project().Tree.Item(1).FAddedPicture = "Missing.bmp";
    const String file = f.Host.Projects + "Missing.TSRP";
    // The name is written to the file although no such picture exists; the error comes when the
    // file is loaded.
    ASSERT_TRUE(form.WriteProjectFile(file));
    form.SetProjectModified(false);
    form.LoadPanelFile(file);
    EXPECT_TRUE(f.Said.join('|').contains("Error! Loading file:\r\n"))
        << f.Said.join('|').toStdString();
    // The failed load leaves an empty new project, the root alone, and not a half-drawn tree.
    EXPECT_EQ(form.Project().Tree.Count(), 1);
    EXPECT_TRUE(form.IsNewProject());
    EXPECT_EQ(page.Pictures().size(), 1u);
}

TEST(FormLists, FavouritesAndExtrasMoveAndDelete)
{
    TFormFixture f({{"Favorites", {"Fav0=4011", "Fav1=9998", "Fav2=9999"}}});
    TFormTessaro& form = f.Show();
    auto* favourites = f.Child<QListWidget>("ListBoxFavorites");
    auto* up = f.Child<QToolButton>("SpeedButtonFavUp");
    auto* down = f.Child<QToolButton>("SpeedButtonFavDown");
    auto* remove = f.Child<QToolButton>("SpeedButtonFavDelete");
    // Nothing is selected after the start, so there is nothing to delete.
    EXPECT_FALSE(remove->isEnabled());
    favourites->setCurrentRow(0);
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    const String first = favourites->item(0)->text();
    down->click();
    EXPECT_EQ(favourites->item(1)->text(), first);
    // The selection moves with the entry, so a further click would move the same one again.
    EXPECT_EQ(favourites->currentRow(), 1);
    favourites->setCurrentRow(2);
    EXPECT_FALSE(down->isEnabled());
    remove->click();
    ASSERT_EQ(favourites->count(), 2);
    // Row 2 is gone and the selection falls back to the new last row.
    EXPECT_EQ(favourites->currentRow(), 1);

    // A placed extra taken off the list frees its places and marks the project.
    TPanelProject& project = form.Project();
    TMyPanel::TArgs a;
    a.NumberOfRows = "1";
    a.ModulesPossibleInPanel = "6";
    project.Panels.push_back(std::make_unique<TMyPanel>(a, "ROWS", T, nullptr));
    // A reference into the panel, so the checks at the end see what the deletion did to the places
    // themselves.
    auto& row = project.Panels[0]->FModulePlaces[0];
    row.assign(12, TModulePlaces());
    row[0].Used = row[1].Used = true;
    // The handle is the link between a place and its extra: 77 here and in ExtraHandle below means
    // that the terminal takes both places.
    row[0].FHandle = row[1].FHandle = 77;
    TExtraLine placed, loose;
    placed.Text = "Terminal";
    placed.Extra.ExtraHandle = 77;
    placed.Extra.ExtraPlaceStatus = TExtraStatus::es_Placed;
    loose.Text = "Lamp";
    loose.Extra.ExtraHandle = 78;
    project.Extras = {placed, loose};
    form.ListButtons()->FillExtrasList();
    auto* extras = f.Child<QListWidget>("ListBoxExtra");
    ASSERT_EQ(extras->count(), 2);
    extras->setCurrentRow(1);
    form.SetProjectModified(false);
    // The lamp in row 1 changes places with the terminal, so the terminal is the one in row 1 for
    // the deletion below.
    f.Child<QToolButton>("SpeedButtonExtraUp")->click();
    EXPECT_EQ(project.Extras[0].Text, "Lamp");
    EXPECT_TRUE(form.ProjectModified());
    form.SetProjectModified(false);
    extras->setCurrentRow(1);
    f.Child<QToolButton>("SpeedButtonExtraDelete")->click();
    ASSERT_EQ(project.Extras.size(), 1u);
    EXPECT_EQ(project.Extras[0].Text, "Lamp");
    // Every place with the handle of the deleted extra is freed, not just the first.
    EXPECT_FALSE(row[0].Used);
    EXPECT_FALSE(row[1].Used);
    EXPECT_TRUE(form.ProjectModified());
    // The last entry went: the new last one is selected.
    EXPECT_EQ(extras->currentRow(), 0);
}

TEST(FormLists, AmpsSelectionLeavesTheBusyStateWhileOpen)
{
    TFormFixture f;
    TFormTessaro& form = f.Show();
    // Starts true, so the check fails if the runner is not called.
    bool busyInside = true;
    // The runner is called in place of showing the dialog and gets the finished dialog. It
    // outlives this test unless it is set back to null, and it captures locals by reference.
    DialogRunner<TFormSelectAmps>() = [&](TFormSelectAmps&) {
        busyInside = f.Child<QFrame>("PanelBusy")->isVisible();
    };
    form.SetBusy(true);
    String ean, amp, type;
    // The fixture's database has no fuse inserts: nothing is chosen.
    EXPECT_FALSE(form.RunSelectAmps("4011", "a", "b", "c", {}, ean, amp, type));
    DialogRunner<TFormSelectAmps>() = nullptr;
    EXPECT_FALSE(busyInside);
    // The busy state comes back after the dialog because the caller had set it; ending it remains
    // the caller's task.
    EXPECT_TRUE(f.Child<QFrame>("PanelBusy")->isVisible());
    form.SetBusy(false);
    EXPECT_TRUE(ean.isEmpty());
}

TEST(FormPreview, ContextMenuPerNodeDeleteAndMove)
{
    TFormFixture f;
    TFormTessaro& form = f.Show();
    TPreviewPage& page = *form.PreviewPage();
    TPanelProject& project = form.Project();
    // The root has the children 1 and 3, and 2 hangs below 1. Node a can therefore move past a
    // sibling, and its child cannot.
    const int a = project.Tree.AddChild(0, PreviewItem(f, 1));
    project.Tree.AddChild(a, PreviewItem(f, 2));
    project.Tree.AddChild(0, PreviewItem(f, 3));
    form.UpdatePreviewImage(false);
    const auto names = [&](int node) {
        QStringList n;
        // A node without a menu gives null and reads as an empty list; the root is such a node.
        if (QMenu* menu = page.ShowPreviewContextMenu(node)) {
            for (QAction* action : menu->actions())
                n << action->objectName();
        }
        return n;
    };
    EXPECT_TRUE(names(0).isEmpty());
    EXPECT_EQ(names(a), QStringList({"DynMenuItemDeleteModule", "DynMenuItemMoveComponent",
                                     "DynMenuItemSetupPhases", "DynMenuItemSetupAmps"}));
    // The only child has no sibling to move past; a leaf takes a function picture.
    EXPECT_EQ(names(a + 1), QStringList({"DynMenuItemDeleteModule", "DynMenuItemSetupPhases",
                                         "DynMenuItemSetupAmps", "DynMenuItemAddPicture"}));

    // Moved right past its sibling: marked; the calculations wait while the dialog is open.
    bool movingInside = false;
    DialogRunner<TFormMoveComponent>() = [&](TFormMoveComponent& d) {
        // Seen from inside the dialog, where the flag has to be set; after MoveComponent it has to
        // be cleared.
        movingInside = form.HeatPage()->InMoveComponent;
        d.SpeedButtonMoveRightClick();
        d.accept();
    };
    form.SetProjectModified(false);
    page.MoveComponent(a);
    DialogRunner<TFormMoveComponent>() = nullptr;
    EXPECT_TRUE(movingInside);
    EXPECT_FALSE(form.HeatPage()->InMoveComponent);
    EXPECT_TRUE(form.ProjectModified());
    // The node with handle 3 now comes directly after the root, and 1 follows with its child.
    EXPECT_EQ(project.Tree.Item(1).FHandle, 3);

    // Deleting a placed module with its subtree frees every place and marks the project.
    TMyPanel::TArgs args;
    args.NumberOfRows = "1";
    args.ModulesPossibleInPanel = "6";
    project.Panels.push_back(std::make_unique<TMyPanel>(args, "ROWS", T, nullptr));
    auto& row = project.Panels[0]->FModulePlaces[0];
    row.assign(12, TModulePlaces());
    row[0].Used = row[3].Used = true;
    row[0].FHandle = 1;
    // Places for the module and for its child, so freeing them shows that the whole subtree is
    // followed.
    row[3].FHandle = 2;
    form.SetProjectModified(false);
    // The move above changed the indices, so the node is looked up again by its handle.
    page.DeleteModule(project.Tree.IndexOfHandle(1));
    // The root and the module with handle 3.
    EXPECT_EQ(project.Tree.Count(), 2);
    EXPECT_FALSE(row[0].Used);
    EXPECT_FALSE(row[3].Used);
    EXPECT_TRUE(form.ProjectModified());
    EXPECT_EQ(page.Pictures().size(), 2u);
}

TEST(FormPreview, SetupAmpsRewritesTheDescription)
{
    TFormFixture f;
    TFormTessaro& form = f.Show();
    TPreviewPage& page = *form.PreviewPage();
    TModuleTree& tree = form.Project().Tree;
    const int node = tree.AddChild(0, PreviewItem(f, 1));
    TItemData& item = tree.Item(node);
    // The third field is the current; it is the part that the steps below change.
    item.FDescription = "MCB###Maker###16###Breaker###4011";
    item.FORGRefAmps = "16";
    item.FRefAmps = "16";
    form.UpdatePreviewImage(false);
    // The dialog's own rules are tested with it; here it answers as a person's OK would.
    String answer;
    // The page reads ReturnString after the dialog. The lambda refers to answer, so each step sets
    // the value before the call.
    DialogRunner<TFormAmpsSetup>() = [&](TFormAmpsSetup& d) { d.ReturnString = answer; };
    struct Step {
        String amps, description;
        bool redrawn;
    };
    // 16 to 20 writes "16/20", and back to the original 16 writes "16" alone. "16.0" is the same
    // number, so the description stays and nothing is redrawn.
    const Step steps[] = {
        {"20", "MCB###Maker###16/20###Breaker###4011", true},
        {"16", "MCB###Maker###16###Breaker###4011", true},
        {"16.0", "MCB###Maker###16###Breaker###4011", false},
    };
    for (const Step& s : steps) {
        answer = s.amps;
        const int before = page.Rebuilds();
        form.SetProjectModified(false);
        page.SetupAmps(node);
        // The new spelling is stored even where the number is equal, so "16.0" marks the project
        // too.
        EXPECT_EQ(item.FRefAmps, s.amps);
        EXPECT_EQ(item.FDescription, s.description) << s.amps.toStdString();
        EXPECT_EQ(page.Rebuilds() > before, s.redrawn) << s.amps.toStdString();
        EXPECT_TRUE(form.ProjectModified());
    }
    DialogRunner<TFormAmpsSetup>() = nullptr;
}

TEST(FormPreview, ReselectTheAttachedModuleAndAddAFunctionPicture)
{
    TFormFixture f;
    TFormTessaro& form = f.Show();
    TPreviewPage& page = *form.PreviewPage();
    TModuleTree& tree = form.Project().Tree;
    const int node = tree.AddChild(0, PreviewItem(f, 1));
    TItemData& item = tree.Item(node);
    // Type "FB" and a second article make this a module with another one attached, which is what
    // the reselection needs.
    item.FCompType = "FB";
    item.F2Article = "S1";
    item.FPhasesSetup = "ALL*123N**123N";
    item.FDescription = "FB###Maker###40###Combined###4011###Module: S1###Module amps: 6###Module "
                        "type: B6";
    form.UpdatePreviewImage(false);
    const auto names = [&](int at) {
        QStringList n;
        for (QAction* a : page.ShowPreviewContextMenu(at)->actions())
            n << a->objectName();
        return n;
    };
    EXPECT_TRUE(names(node).contains("DynMenuItemReselectModule"));
    EXPECT_TRUE(names(node).contains("DynMenuItemAddPicture"));

    // The amps selection with the attached module chosen before; a new one rewrites the fields.
    struct TChoice {
        String Ean, Amp, Type;
    };
    TChoice choice;
    String offered;
    DialogRunner<TFormSelectAmps>() = [&](TFormSelectAmps& d) {
        offered = d.windowTitle();
        // The node is highlighted for as long as its dialog is open.
        EXPECT_EQ(page.HighlightNode(), node);
        // Hands back the choice of the current step as if it had been picked in the list.
        d.SelectedModuleEan = choice.Ean;
        d.NewAmp = choice.Amp;
        d.NewType = choice.Type;
    };
    for (const TChoice& c : {TChoice{"S1", "6", "B6"}, TChoice{"", "", ""}}) {
        // The same module, or nothing chosen: nothing changes.
        choice = c;
        form.SetProjectModified(false);
        page.ReselectModule(node);
        EXPECT_EQ(item.F2Article, "S1");
        EXPECT_FALSE(form.ProjectModified());
    }
    choice = {"S2", "10", "B10"};
    page.ReselectModule(node);
    DialogRunner<TFormSelectAmps>() = nullptr;
    EXPECT_EQ(item.F2Article, "S2");
    EXPECT_EQ(item.F2Amp, "10");
    EXPECT_EQ(item.F2OrgAmp, "10");
    EXPECT_EQ(item.F2TypeDesc, "B10");
    // The fields for the attached module are written anew with their labels from the language
    // texts, in the order article, current, type. The five fields before them stay as they were.
    EXPECT_EQ(item.FDescription, "FB###Maker###40###Combined###4011###" + form.GetLanguageText(54) +
                                     "S2###" + form.GetLanguageText(53) + "10###" +
                                     form.GetLanguageText(56) + "B10");
    EXPECT_TRUE(form.ProjectModified());
    // With -1 no node is highlighted.
    EXPECT_EQ(page.HighlightNode(), -1);

    // The function picture: the group folder's pictures labelled from the settings file.
    QImage lamp(24, 24, QImage::Format_RGB32);
    lamp.fill(Qt::yellow);
    QDir().mkpath(form.Options()->PathToGroupImages);
    ASSERT_TRUE(lamp.save(form.Options()->PathToGroupImages + "Lamp.bmp"));
    {
        TMemIniFile ini(form.SettingsFile());
        ini.WriteString("LabelSetup", "UK_Lamp.bmp", "Light");
        // TMemIniFile keeps changes in memory; without this the label would not be in the file
        // when the dialog's list is made.
        ini.UpdateFile();
    }
    QStringList labels;
    bool ok = true;
    DialogRunner<TFormAddedPicture>() = [&](TFormAddedPicture& d) {
        auto* list = d.findChild<QListWidget*>("ListBoxPictures");
        for (int i = 0; i < list->count(); ++i)
            labels << list->item(i)->text();
        // Both runs return the same picture and text, so OKClicked alone decides whether they are
        // taken over. ok is captured by reference and changes between the runs.
        d.OKClicked = ok;
        d.ReturnPicture = "Lamp.bmp";
        d.ReturnString = "Hall";
    };
    ok = false;
    form.SetProjectModified(false);
    page.AddPicture(node);
    // The cancelled run leaves the item and the mark alone although a picture was returned.
    EXPECT_TRUE(item.FAddedPicture.isEmpty());
    EXPECT_FALSE(form.ProjectModified());
    ok = true;
    page.AddPicture(node);
    DialogRunner<TFormAddedPicture>() = nullptr;
    EXPECT_TRUE(labels.contains("Light")) << labels.join('|').toStdString();
    EXPECT_EQ(item.FAddedPicture, "Lamp.bmp");
    EXPECT_EQ(item.FCompFunktionText, "Hall");
    EXPECT_TRUE(form.ProjectModified());

    // A node with children offers no function picture; only "FB" modules a reselection.
    tree.AddChild(node, PreviewItem(f, 2));
    // Together with the child just added this takes away the reason for both entries, so both have
    // to vanish from the same node's menu.
    item.FCompType = "MCB";
    EXPECT_FALSE(names(node).contains("DynMenuItemAddPicture"));
    EXPECT_FALSE(names(node).contains("DynMenuItemReselectModule"));
}

TEST(FormPreview, LabelsWriteTheIndexOnEveryPictureButTheRoot)
{
    TFormFixture f;
    TFormTessaro& form = f.Show();
    TPreviewPage& page = *form.PreviewPage();
    TModuleTree& tree = form.Project().Tree;
    const int node = tree.AddChild(0, PreviewItem(f, 1));
    // A module's own size, with a palette as pictures are often written.
    QImage breaker(36, 90, QImage::Format_RGB32);
    breaker.fill(Qt::lightGray);
    tree.Item(node).FPictureFileName = f.Kit.Images + "Breaker.bmp";
    // Stored with a palette because QPainter cannot paint on an Indexed8 image; the label has to
    // appear on such a picture as well.
    ASSERT_TRUE(
        breaker.convertToFormat(QImage::Format_Indexed8).save(tree.Item(node).FPictureFileName));
    form.UpdatePreviewImage(false);
    // Returns a copy and looks the picture up at each call, so the images kept below are not
    // changed by a later redraw.
    const auto image = [&](int i) { return page.PictureNamed(tree.Item(i).FImageName)->Image; };
    const QImage root = image(0), module = image(node);
    form.findChild<QCheckBox*>("CheckBoxLabels")->setChecked(true);
    EXPECT_EQ(image(0), root);
    EXPECT_NE(image(node), module);
    EXPECT_EQ(image(node).size(), module.size());
    form.findChild<QCheckBox*>("CheckBoxLabels")->setChecked(false);
    // Switching the labels off gives back exactly the picture from before, so no trace of the text
    // may stay in it.
    EXPECT_EQ(image(node), module);
}

TEST(FormPreview, TheHighlightFrameBlinksWhileADialogIsOpen)
{
    TFormFixture f;
    TFormTessaro& form = f.Show();
    TPreviewPage& page = *form.PreviewPage();
    const int node = form.Project().Tree.AddChild(0, PreviewItem(f, 1));
    form.UpdatePreviewImage(false);
    std::vector<Qt::PenStyle> seen;
    DialogRunner<TFormAmpsSetup>() = [&](TFormAmpsSetup&) {
        EXPECT_EQ(page.HighlightNode(), node);
        auto* timer = page.findChild<QTimer*>("TimerHighlight");
        ASSERT_TRUE(timer);
        EXPECT_EQ(timer->interval(), 400);
        // Each tick ends one wait; the page's own handler ran before it.
        QEventLoop tick;
        // Slots run in the order they were connected. The page connected its own first, so the
        // style has already changed when the loop ends.
        QObject::connect(timer, &QTimer::timeout, &tick, &QEventLoop::quit);
        // The style before the first tick; with four ticks this makes five entries, and the fifth
        // has to be the first style again.
        seen.push_back(page.HighlightStyle());
        for (int i = 0; i < 4; ++i) {
            // Waits for a real tick, so this test takes about 4 x 400 ms.
            tick.exec();
            seen.push_back(page.HighlightStyle());
        }
    };
    page.SetupAmps(node);
    DialogRunner<TFormAmpsSetup>() = nullptr;
    EXPECT_EQ(seen, (std::vector<Qt::PenStyle>{Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine,
                                               Qt::DashLine, Qt::DotLine}));
    EXPECT_EQ(page.HighlightNode(), -1);
    // The timer has to stop with the dialog, or it would go on redrawing a frame that is no longer
    // there.
    EXPECT_FALSE(page.findChild<QTimer*>("TimerHighlight")->isActive());
}

namespace {

// Types value into the cell's editor and finishes it with Return, as a person does.
void EditCell(QTableWidget* grid, int row, int column, const QString& value)
{
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    // Closed editors linger hidden until deleted.
    QLineEdit* editor = nullptr;
    // editItem gives no editor back, so it is looked for among the children of the viewport. The
    // visible one is the one just opened.
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    ASSERT_TRUE(editor);
    // The old text is removed first, so that an empty value really leaves the cell empty.
    editor->selectAll();
    editor->del();
    Type(editor, value);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    // For Return, Qt commits the value and closes the editor through queued calls, so the cell
    // changes only after the events have run.
    QApplication::processEvents();
}

// A cell without an item reads as an empty text. Hidden columns can be read as well.
QStringList Column(const QTableWidget* grid, int column)
{
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << (grid->item(r, column) ? grid->item(r, column)->text() : QString());
    return texts;
}

} // namespace

TEST(FormCompFuncList, TheTabFillsEditsAndResetsTheNames)
{
    TFormFixture f;
    // Done before the form opens, so that it finds "-Q" as the stem for the names of article 4011.
    paneltest::SetModuleField(f.Kit.Database, "4011", TFieldRole::RefID, "-Q");
    TFormTessaro& form = f.Show();
    auto* tabs = f.Child<QTabWidget>("PageControlTree");
    auto* list = f.Child<QWidget>("TabSheetCompFuncList");
    auto* grid = f.Child<QTableWidget>("SGridCompFuncList");
    auto* resetNames = f.Child<QPushButton>("ButtonAutoRenameSymbolNames");
    auto* resetTexts = f.Child<QPushButton>("ButtonAutoRenameCompFunctions");
    EXPECT_EQ(resetNames->text(), "Reset names");
    EXPECT_EQ(resetTexts->text(), "Reset func.");

    // The root alone: one empty row, nothing to edit or reset.
    tabs->setCurrentWidget(list);
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_FALSE(resetNames->isEnabled());
    EXPECT_FALSE(form.ProjectModified());
    // Leaves the page, so that returning to it below fills the table from the changed project.
    tabs->setCurrentIndex(0);

    for (int handle : {21, 22}) {
        auto item = PreviewItem(f, handle);
        // The article leads to the database row, which gives both the stem "-Q" and the function
        // "MCB".
        item->FArticle = "4011";
        form.Project().Tree.AddChild(0, std::move(item));
    }
    TExtraLine extra;
    extra.Extra.ExtraHandle = 23;
    extra.Extra.ExtraArticle = "4011";
    // This extra already has a name, which filling the table has to keep.
    extra.Extra.ExtraSymbolName = "-H4";
    form.Project().Extras.push_back(extra);
    form.UpdatePreviewImage(false);
    tabs->setCurrentWidget(list);
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_TRUE(resetNames->isEnabled());
    // Rows follow the tree without its root and then the extras. The two unnamed modules are
    // numbered from the stem.
    EXPECT_EQ(Column(grid, 0), QStringList({"-Q1", "-Q2", "-H4"}));
    EXPECT_EQ(Column(grid, 1), QStringList({"MCB", "MCB", "MCB"}));
    // The hidden column holds the handle of each row's item.
    EXPECT_EQ(Column(grid, 2), QStringList({"21", "22", "23"}));
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_EQ(form.Project().Tree.Item(2).FSymbolName, "-Q2");
    EXPECT_EQ(form.GetCompFuncText("4011"), "MCB");
    // Making up names changes the project, so merely opening the page marks it here.
    EXPECT_TRUE(form.ProjectModified());
    form.SetProjectModified(false);

    // A name of another row, and an empty one, are refused: the cell keeps its text and tells.
    EditCell(grid, 1, 0, "-Q1");
    EXPECT_EQ(grid->item(1, 0)->text(), "-Q2");
    EXPECT_EQ(grid->item(1, 0)->toolTip(), "Invalid value\nName is allready used");
    EXPECT_FALSE(grid->item(1, 0)->icon().isNull());
    EditCell(grid, 2, 1, "");
    EXPECT_EQ(grid->item(2, 1)->toolTip(), "Invalid value\nValue can't be empty");
    EXPECT_EQ(form.Project().Tree.Item(2).FSymbolName, "-Q2");
    // A refused entry reaches neither the item nor the mark, so leaving the page would not redraw
    // the preview either.
    EXPECT_FALSE(form.ProjectModified());
    EXPECT_FALSE(form.CompFuncListPage()->CompFuncListChanged());

    // An accepted name and function go into their items.
    EditCell(grid, 1, 0, "-K5");
    EditCell(grid, 2, 1, "Signal");
    EXPECT_EQ(grid->item(1, 0)->text(), "-K5");
    // An accepted value also clears the hint and icon that the refusal left on this cell.
    EXPECT_TRUE(grid->item(1, 0)->toolTip().isEmpty());
    EXPECT_TRUE(grid->item(1, 0)->icon().isNull());
    EXPECT_EQ(form.Project().Tree.Item(2).FSymbolName, "-K5");
    EXPECT_EQ(form.Project().Extras[0].Extra.ExtraCompFuncList, "Signal");
    EXPECT_TRUE(form.ProjectModified());

    // Leaving after an edit redraws the preview once; leaving without one does not.
    const int rebuilds = form.PreviewPage()->Rebuilds();
    tabs->setCurrentIndex(0);
    EXPECT_EQ(form.PreviewPage()->Rebuilds(), rebuilds + 1);
    tabs->setCurrentWidget(list);
    EXPECT_EQ(Column(grid, 0), QStringList({"-Q1", "-K5", "-H4"}));
    tabs->setCurrentIndex(0);
    // Still one more than at the start: the page was opened and left again without an edit.
    EXPECT_EQ(form.PreviewPage()->Rebuilds(), rebuilds + 1);

    // "Reset names" makes every name anew and redraws; "Reset func." every text.
    tabs->setCurrentWidget(list);
    form.SetProjectModified(false);
    resetNames->click();
    // Names given by hand are replaced too: "-K5" becomes "-Q2" again, and the extra, having the
    // same article, gives up "-H4" for "-Q3".
    EXPECT_EQ(Column(grid, 0), QStringList({"-Q1", "-Q2", "-Q3"}));
    EXPECT_EQ(form.PreviewPage()->Rebuilds(), rebuilds + 2);
    EXPECT_TRUE(form.ProjectModified());
    EXPECT_TRUE(resetNames->isEnabled());
    resetTexts->click();
    // "Signal" goes back to the database's "MCB", and the names are not touched.
    EXPECT_EQ(Column(grid, 1), QStringList({"MCB", "MCB", "MCB"}));
    EXPECT_EQ(Column(grid, 0), QStringList({"-Q1", "-Q2", "-Q3"}));

    // A project read without names gets them at once.
    for (int i = 1; i < form.Project().Tree.Count(); ++i)
        form.Project().Tree.Item(i).FSymbolName.clear();
    const String file = f.Host.Projects + "Unnamed.TSRP";
    ASSERT_TRUE(form.WriteProjectFile(file));
    // Clears the mark so that loading does not ask, and so that the mark at the end can come from
    // the load alone.
    form.SetProjectModified(false);
    form.LoadPanelFile(file);
    EXPECT_EQ(form.Project().Tree.Item(1).FSymbolName, "-Q1");
    // The page is still in front while the file is loaded, so the table has to be filled again
    // without a change of tabs.
    EXPECT_EQ(Column(grid, 0), QStringList({"-Q1", "-Q2", "-Q3"}));
    // The names are not in the file yet, so the project counts as modified directly after loading.
    EXPECT_TRUE(form.ProjectModified());
}
