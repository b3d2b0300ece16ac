/*
 * Tests the generator's main window without a host application: the choice of actions, the file
 * history, the file dialogs and the storing of settings. Calls that open modal windows don't
 * return until these are closed, so a timer object made beforehand answers them from inside the
 * dialog's own event loop. Settings go to a temporary home folder, and the shared configuration is
 * reset before each test. The save dialog tests use the same fixture under another suite name.
 */
#include "plugins/generator/gui/FormTemplateProjects.h"
#include "plugins/generator/gui/FormConfig.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/generator/core/GeneratorConfig.h"
#include "plugins/generator/core/GeneratorSettings.h"

#include "tests/testmain/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <deque>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Answers the modal windows of a call in turn, as they come up.
class TModalAnswers {
public:
    using TAnswer = std::function<void(QWidget*)>;
    // The answers are used in the given order, one for each window. Once they are used up, a
    // further modal window stays open and the call under test doesn't return, so a test must list
    // an answer for every window it expects.
    explicit TModalAnswers(std::deque<TAnswer> answers) : FAnswers(std::move(answers))
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // Between two windows none is modal: the same dialog shown again is a new question.
            if (!modal)
                FLast = nullptr;
            // The timer fires many times while one window is up; comparing with the last window
            // keeps it from being answered twice. The stored pointer is just compared, never
            // followed, so it may outlive its window.
            if (!modal || modal == FLast || FAnswers.empty())
                return;
            FLast = modal;
            // The answer is taken off the queue before it runs, because it may start events in
            // which the timer fires again.
            TAnswer answer = std::move(FAnswers.front());
            FAnswers.pop_front();
            answer(modal);
        });
        // A modal window runs an event loop of its own, and the timer goes on firing in it every
        // 10 ms.
        FTimer.start(10);
    }
    // Tells whether all expected windows came up, not whether the answers succeeded.
    bool AllAnswered() const { return FAnswers.empty(); }

private:
    std::deque<TAnswer> FAnswers;
    QWidget* FLast = nullptr;
    QTimer FTimer;
};

class FormTemplateProjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        FOldHome = KvnDefs().HomeDirectory();
        // Set before the window is made, so that the settings it reads and writes lie in the
        // temporary folder. The path is given with its closing slash.
        KvnDefs().SetHomeDirectory(Home.Path() + u'/');
        // The configuration is shared by the process and would otherwise carry values over from
        // the test before.
        TUIC::ResetConfig();
        Form = std::make_unique<TFormTemplateProjects>(nullptr);
    }
    void TearDown() override
    {
        // The window goes while the temporary home is still set, so nothing done on its
        // destruction can reach the real one.
        Form.reset();
        KvnDefs().SetHomeDirectory(FOldHome);
    }

    mrltest::TempDir Home;
    String FOldHome;
    std::unique_ptr<TFormTemplateProjects> Form;
};

TEST_F(FormTemplateProjectsTest, WithoutTheApplicationOnlyANewProjectCanBeChosen)
{
    // The null application leaves a reason text, and the two actions that need an open project are
    // disabled.
    EXPECT_FALSE(Form->CreateFailed().isEmpty());
    EXPECT_TRUE(Form->RadioBtnNewProject->isChecked());
    EXPECT_FALSE(Form->RadioBtnUpdate->isEnabled());
    EXPECT_FALSE(Form->RadioBtnDumpInputlist->isEnabled());
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Project generator"));
    EXPECT_EQ(Form->BtnOk->text(), QStringLiteral("&Ok"));
}

TEST_F(FormTemplateProjectsTest, AnEmptyFileIsRefusedBeforeAnythingRuns)
{
    Form->CmbInputlist->setEditText(QString());
    String shown;
    // The message box blocks RunSelectedAction, so its text has to be copied here before the click
    // closes it.
    TModalAnswers answers({[&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    }});
    Form->RunSelectedAction();
    EXPECT_EQ(shown, QStringLiteral("Please select project definition file"));
    // After the refusal the window must accept input again.
    EXPECT_TRUE(Form->isEnabled());
}

TEST_F(FormTemplateProjectsTest, TheHistoryKeepsTenEntries)
{
    Form->SetHistory({});
    // Eleven files for ten places, the newest in front: f0 drops out and f10 down to f1 remain.
    for (int i = 0; i < 11; ++i)
        Form->AddToCmbInputlist(QStringLiteral("/lists/f%1.xlsx").arg(i));
    // Differs from f10 in case alone, so it is no new entry and the first spelling stays. The
    // empty text after it is ignored too.
    Form->AddToCmbInputlist(QStringLiteral("/LISTS/F10.XLSX"));
    Form->AddToCmbInputlist(QString());
    QStringList history = Form->History();
    ASSERT_EQ(history.size(), 10);
    EXPECT_EQ(history.first(), QStringLiteral("/lists/f10.xlsx"));
    EXPECT_EQ(history.last(), QStringLiteral("/lists/f1.xlsx"));

    // Leaving the box with a new text can make it eleven.
    Form->CmbInputlist->setEditText(QStringLiteral("/lists/typed.csv"));
    QFocusEvent out(QEvent::FocusOut);
    // Sent straight to the box, since a window that isn't shown never gets the focus.
    QApplication::sendEvent(Form->CmbInputlist, &out);
    history = Form->History();
    EXPECT_EQ(history.size(), 11);
    EXPECT_EQ(history.first(), QStringLiteral("/lists/typed.csv"));
}

TEST_F(FormTemplateProjectsTest, DeleteInTheOpenListRemovesTheEntry)
{
    Form->SetHistory(
        {QStringLiteral("/a/1.csv"), QStringLiteral("/a/2.csv"), QStringLiteral("/a/3.csv")});
    QAbstractItemView* list = Form->CmbInputlist->view();
    // Highlights the second entry in the list view; Delete acts on that one, not on the text in
    // the box.
    list->setCurrentIndex(list->model()->index(1, 0));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(list, &del);
    EXPECT_EQ(Form->History(),
              (QStringList{QStringLiteral("/a/1.csv"), QStringLiteral("/a/3.csv")}));
    // The box shows the entry that moved up into the freed place.
    EXPECT_EQ(Form->CmbInputlist->currentText(), QStringLiteral("/a/3.csv"));
}

TEST_F(FormTemplateProjectsTest, ADatabaseFileShowsTheProjectIdentifiers)
{
    Form->CmbInputlist->setEditText(QStringLiteral("/defs/projects.MDB"));
    // The window isn't shown, so isVisible would be false for every child; isVisibleTo tells
    // whether it would appear with its parent. The upper-case ending also shows that case doesn't
    // matter.
    EXPECT_TRUE(Form->CmbProjectID->isVisibleTo(Form.get()));
    Form->CmbInputlist->setEditText(QStringLiteral("/defs/projects.xls"));
    EXPECT_FALSE(Form->CmbProjectID->isVisibleTo(Form.get()));
    EXPECT_EQ(Form->CmbInputlist->toolTip(), QStringLiteral("/defs/projects.xls"));
}

// A suite of its own, so a process of its own: under load the file dialogs of the cases before
// it, with their file-information threads, kept its save dialog from taking the chosen file.
class FormTemplateProjectsSaveTest : public FormTemplateProjectsTest {};

TEST_F(FormTemplateProjectsSaveTest, NoToTheOverwriteQuestionAsksForAnotherFile)
{
    // The file has to exist, or the overwrite question wouldn't come up.
    Home.Write(QStringLiteral("old.xlsx"), "x");
    const String existing = Home.File(QStringLiteral("old.xlsx"));
    int fileDialogs = 0;
    auto chooseExisting = [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        ++fileDialogs;
        dialog->selectFile(existing);
        // QFileDialog declares accept as protected, while it is public in QDialog; the call
        // through the base still runs the override.
        static_cast<QDialog*>(dialog)->accept();
    };
    // Makes an answer that presses the given button of a message box.
    auto answer = [](QMessageBox::StandardButton button) {
        return [button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            box->button(button)->click();
        };
    };
    {
        // No leads back to a second file dialog, which is then cancelled, and the whole call
        // returns false.
        TModalAnswers answers({chooseExisting, answer(QMessageBox::No), [&](QWidget* w) {
                                   ++fileDialogs;
                                   qobject_cast<QDialog*>(w)->reject();
                               }});
        EXPECT_FALSE(Form->ExecuteInputlistSaveDlg());
        EXPECT_TRUE(answers.AllAnswered());
    }
    // One count from choosing the file and one from cancelling the second dialog.
    EXPECT_EQ(fileDialogs, 2);
    {
        // A new object in its own block, so that the timer of the previous round is gone before
        // this one starts.
        TModalAnswers answers({chooseExisting, answer(QMessageBox::Yes)});
        EXPECT_TRUE(Form->ExecuteInputlistSaveDlg());
    }
    EXPECT_EQ(Form->DumpDestination, existing);
    {
        // Cancel, unlike No, ends the call without another file dialog; there would be no answer
        // left for one.
        TModalAnswers answers({chooseExisting, answer(QMessageBox::Cancel)});
        EXPECT_FALSE(Form->ExecuteInputlistSaveDlg());
    }
}

// The file dialogs start where the user's files are: the folder of the file at hand, but the
// documents folder for none and for the shipped definition file of the program folder.
TEST_F(FormTemplateProjectsSaveTest, TheFileDialogsStartInTheUsersFolders)
{
    // On Linux, Qt finds the documents folder through HOME and a file in the configuration folder.
    // Pointing both into the temporary folder makes it the Documents folder created below,
    // whatever the user has set up.
    const mrltest::ScopedEnv home("HOME", Home.Path());
    const mrltest::ScopedEnv config("XDG_CONFIG_HOME", Home.File(QStringLiteral("config")));
    ASSERT_TRUE(QDir(Home.Path()).mkpath(QStringLiteral("Documents")));
    ASSERT_TRUE(QDir(Home.Path()).mkpath(QStringLiteral("jobs")));
    // canonicalPath gives an empty string for a folder that doesn't exist, so the folders are
    // created first. It also resolves links, which could make equal folders compare as different.
    const String documents = QDir(Home.File(QStringLiteral("Documents"))).canonicalPath();
    const String jobs = QDir(Home.File(QStringLiteral("jobs"))).canonicalPath();
    const String oldSystem = KvnDefs().SystemDirectory();
    // Makes the demo file below count as lying in the program folder.
    KvnDefs().SetSystemDirectory(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
    const String shipped =
        qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/DataTemplate/DataDemo.csv");
    ASSERT_TRUE(QFileInfo::exists(shipped));

    String shown;
    auto look = [&shown](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        shown = QDir(dialog->directory()).canonicalPath();
        dialog->reject();
    };
    // No file and the shipped file lead to the documents folder; a file of the user's leads to its
    // own folder.
    const struct {
        String File;
        String Start;
    } cases[] = {
        {String(), documents}, {shipped, documents}, {jobs + QStringLiteral("/plant.csv"), jobs}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        Form->CmbInputlist->setEditText(c.File);
        // Made before the click, because the click doesn't return until the dialog is closed.
        TModalAnswers answers({look});
        Form->BtnBrowse->click();
        EXPECT_TRUE(answers.AllAnswered());
        EXPECT_EQ(shown, c.Start);
    }
    // The save dialog: the last destination's folder, else the documents folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        // A new window for each case, so no folder remembered by the previous dialog can decide
        // the start.
        TFormTemplateProjects form(nullptr);
        form.DumpDestination = c.File;
        TModalAnswers answers({look});
        EXPECT_FALSE(form.ExecuteInputlistSaveDlg());
        EXPECT_EQ(shown, c.Start);
    }
    // The system directory is shared by the process and is put back for the tests that follow.
    KvnDefs().SetSystemDirectory(oldSystem);
}

TEST_F(FormTemplateProjectsTest, RunErrorsBreakTheirLinesAtDoubleAmpersands)
{
    // The double ampersand becomes a line break; the single one at the end stays.
    EXPECT_EQ(TFormTemplateProjects::RunErrorText(QStringLiteral("Cannot load&&page 3&")),
              QStringLiteral("Cannot load\npage 3&"));
}

TEST_F(FormTemplateProjectsTest, ClosingStoresTheSettingsAndTheHistory)
{
    Form->SetHistory({QStringLiteral("/a/one.csv"), QStringLiteral("/a/two.xlsx")});
    Form->CmbInputlist->setEditText(QStringLiteral("/a/two.xlsx"));
    Form->FormConfig()->ChkUpdateLists->setChecked(true);
    // Closing by reject stores the state too; Ok isn't needed for it.
    Form->reject();
    // Reset before loading, so that the ticked option can only come from the stored settings.
    TUIC::ResetConfig();
    TUIC::LoadConfig();
    EXPECT_TRUE(CurrentConfig().Generation().UpdateLists);
    const TNonConfig state = TUIC::ReadNonConfig();
    EXPECT_EQ(state.InputlistFile, QStringLiteral("/a/two.xlsx"));
    // Selecting the second entry doesn't move it to the front of the history.
    EXPECT_EQ(state.History,
              (QStringList{QStringLiteral("/a/one.csv"), QStringLiteral("/a/two.xlsx")}));
    // A new window shows them again.
    TFormTemplateProjects again(nullptr);
    EXPECT_EQ(again.CmbInputlist->currentText(), QStringLiteral("/a/two.xlsx"));
    EXPECT_TRUE(again.FormConfig()->ChkUpdateLists->isChecked());
}

} // namespace
