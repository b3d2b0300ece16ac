/*
 * Drives the two shortcut dialogs without a user: the prompt that waits for a key combination, and
 * the editor that assigns, removes and restores the shortcuts of commands. Key releases are sent
 * straight to the prompt, and the editor is worked through its lists and methods without being
 * shown. The results are read from command control, which holds the shortcuts, and from the user's
 * shortcut file. The fixture answers message requests at once, so that no test waits for a click.
 */
#include "commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/ShortCuts.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/dialogs/ShortCutDialogs.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace controltest;

namespace {

void Release(QWidget* ATarget, int AKey, Qt::KeyboardModifiers AMods)
{
    // Only the release is sent, without a press before it, because the prompt decides on the
    // release. The event lives on the stack, which sendEvent allows since it delivers before it
    // returns.
    QKeyEvent Event(QEvent::KeyRelease, AKey, AMods);
    QApplication::sendEvent(ATarget, &Event);
}

struct ShortCutDialogsTest : ::testing::Test {
    TProgramFolder Folder;
    std::unique_ptr<TMainForm> Form;
    void SetUp() override
    {
        ASSERT_TRUE(CreateCmdCtrl());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        // Answers each request with 1 straight away.
        SetDialogAnswerer([](TDialogRequest& ARequest) { ARequest.Result = 1; });
    }
    void TearDown() override
    {
        SetDialogAnswerer({});
        Form.reset();
        FreeCmdCtrl();
    }
    // The dialog on the all-commands entry with the command of that id selected.
    void Select(TShortCutDialog& ADialog, int ACmdId)
    {
        // The entry with all commands is the last category; the rows below are filled from it.
        ADialog.CatBox->setCurrentRow(ADialog.CatBox->count() - 1);
        for (int Row = 0; Row < ADialog.ComBox->count(); ++Row) {
            ADialog.ComBox->setCurrentRow(Row);
            // The list is sorted by caption, so the row of an id is not known beforehand and is
            // found by selecting one row after the other.
            if (ADialog.SelectedId() == ACmdId)
                return;
        }
        // FAIL leaves only this method; the calling test goes on with the last row selected.
        FAIL() << "command " << ACmdId << " not listed";
    }
};

} // namespace

TEST_F(ShortCutDialogsTest, ACommandWithoutShortcutAsksForCtrlEnterAndCtrlAloneNeverCloses)
{
    // Shortcut 0 means that the command has none, and the prompt then asks for Ctrl+Enter. In
    // MakeShortCut the third argument is Ctrl and 0x0D is the Enter key.
    TPressShortCutDialog Dialog(0, QStringLiteral("Move"));
    EXPECT_EQ(Dialog.PressLbl->text(), GetLanguageText(1581) + u' ' + GetLanguageText(1582));
    EXPECT_EQ(Dialog.FuncShortCut(), MakeShortCut(0x0D, false, true, false));
    EXPECT_TRUE(Dialog.TitleLbl->text().contains(QStringLiteral("Move")));
    Release(&Dialog, Qt::Key_Control, Qt::ControlModifier);
    // A QDialog that was never finished also reports Rejected, so here it means that the key did
    // not accept the prompt.
    EXPECT_EQ(Dialog.result(), QDialog::Rejected);
    Release(&Dialog, Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(Dialog.result(), QDialog::Rejected);
    Release(&Dialog, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    // A given shortcut is asked as it is; an empty caption has a text of its own.
    TPressShortCutDialog Other(MakeShortCut('M', false, true, false), String());
    EXPECT_TRUE(Other.TitleLbl->text().contains(GetLanguageText(1583)));
    Release(&Other, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(Other.result(), QDialog::Accepted);
}

TEST_F(ShortCutDialogsTest, ThePromptAnswersTrueForTheShortcutAndFalseForCancel)
{
    struct Case {
        const char* What;
        bool Press;
        bool Result;
    } const Cases[] = {{"Cancel", false, false}, {"Ctrl+Enter pressed", true, true}};
    for (const Case& C : Cases) {
        // Queued before the prompt opens and run by the prompt's own event loop. The captured
        // locals are still alive then, because the call below blocks until the prompt closes.
        QTimer::singleShot(0, [&] {
            auto* Dialog = dynamic_cast<TPressShortCutDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(Dialog) << C.What;
            EXPECT_EQ(Dialog->ShortCutLbl->text(),
                      ShortCutToText(MakeShortCut(0x0D, false, true, false)));
            if (C.Press)
                Release(Dialog, Qt::Key_Return, Qt::ControlModifier);
            else
                Dialog->CancelBtn->click();
        });
        EXPECT_EQ(ExecutePressShortCutDialog(0, QStringLiteral("Move")), C.Result) << C.What;
    }
}

TEST_F(ShortCutDialogsTest, ATakenShortcutNamesItsOwnerAndAFreeOneCanBeAssigned)
{
    const TShortCut Taken = CmdCtrl()->GetShortCut(ci_FileSave);
    // Without a shortcut on the save command there would be no conflict to show.
    ASSERT_NE(Taken, 0);
    TShortCutDialog Dialog(nullptr, nullptr);
    // The dialog is never shown, so isVisible would be false for everything in it; isVisibleTo
    // tells which controls are hidden on purpose.
    EXPECT_FALSE(Dialog.LanguageBox->isVisibleTo(&Dialog));
    Select(Dialog, ci_EditMove);
    Dialog.NewShortCutPressed(Taken);
    EXPECT_TRUE(Dialog.AssignLbl->isVisibleTo(&Dialog));
    EXPECT_FALSE(Dialog.AssToLbl->text().isEmpty());
    // A taken shortcut names its owner and cannot be assigned over it.
    EXPECT_FALSE(Dialog.AssignBtn->isEnabled());
    const TShortCut Free = MakeShortCut(0x7A, true, true, true); // Ctrl+Shift+Alt+F11
    Dialog.NewShortCutPressed(Free);
    EXPECT_FALSE(Dialog.AssignLbl->isVisibleTo(&Dialog));
    EXPECT_TRUE(Dialog.AssignBtn->isEnabled());
    Dialog.Assign();
    // Assign takes effect in command control at once, without the dialog being closed.
    EXPECT_EQ(CmdCtrl()->GetShortCut(ci_EditMove), Free);
    EXPECT_FALSE(Dialog.ToolsChanged());
    EXPECT_TRUE(Dialog.RestoreBtn->isEnabled());
    Dialog.Remove();
    EXPECT_EQ(CmdCtrl()->GetShortCut(ci_EditMove), 0);
    EXPECT_TRUE(Dialog.CurSCBox->text().isEmpty());
}

TEST_F(ShortCutDialogsTest, RestoreGivesTheDesignedShortcutsAndDeletesTheUsersFile)
{
    const TShortCut Std = CmdCtrl()->GetStdShortCut(ci_EditMove);
    const TShortCut Own = MakeShortCut(0x7A, true, true, true);
    CmdCtrl()->SetActionShortCut(ci_EditMove, Own);
    // The next start reads the user's file.
    Form.reset();
    // The form goes first, then command control. Both are made anew, so the shortcut found below
    // must have come from the file and not from memory.
    FreeCmdCtrl();
    ASSERT_TRUE(CreateCmdCtrl());
    Form = std::make_unique<TMainForm>();
    Form->FormCreate();
    const String File = CmdCtrl()->ShortCutFileName();
    ASSERT_TRUE(QFile::exists(File)) << File.toStdString();
    ASSERT_EQ(CmdCtrl()->GetShortCut(ci_EditMove), Own);
    TShortCutDialog Dialog(nullptr, nullptr);
    EXPECT_TRUE(Dialog.RestoreBtn->isEnabled());
    Select(Dialog, ci_EditMove);
    Dialog.Restore();
    EXPECT_EQ(CmdCtrl()->GetShortCut(ci_EditMove), Std);
    // Restoring also removes the file; otherwise the next start would bring the user's shortcut
    // back.
    EXPECT_FALSE(QFile::exists(File));
    EXPECT_FALSE(Dialog.RestoreBtn->isEnabled());
    EXPECT_EQ(Dialog.CurSCBox->text(), ShortCutToText(Std));
}

TEST_F(ShortCutDialogsTest, AllCommandsAreSortedAndAMenuKeepsItsOrder)
{
    TShortCutDialog Dialog(nullptr, nullptr);
    ASSERT_GT(Dialog.CatBox->count(), 1);
    // The first category is a menu. Its commands are expected in the order of their ids, not of
    // their captions; the check above makes sure that this row is not also the entry with all
    // commands.
    Dialog.CatBox->setCurrentRow(0);
    std::vector<int> Ids;
    for (int Row = 0; Row < Dialog.ComBox->count(); ++Row) {
        Dialog.ComBox->setCurrentRow(Row);
        Ids.push_back(Dialog.SelectedId());
    }
    EXPECT_TRUE(std::is_sorted(Ids.begin(), Ids.end()));
    Dialog.CatBox->setCurrentRow(Dialog.CatBox->count() - 1);
    QStringList Captions;
    for (int Row = 0; Row < Dialog.ComBox->count(); ++Row)
        Captions << Dialog.ComBox->item(Row)->text().remove(u'&');
    QStringList Sorted = Captions;
    // Uses the locale's order, as the dialog must. A stable sort leaves equal captions where they
    // are, so duplicates cause no difference.
    std::stable_sort(Sorted.begin(), Sorted.end(), [](const QString& A, const QString& B) {
        return QString::localeAwareCompare(A, B) < 0;
    });
    EXPECT_EQ(Captions, Sorted);
}
