/*
 * Runs the dialogs for net files, net options and net file options without showing them, and
 * checks what they hand back. A test queues an action for each form it expects; the dialog request
 * takes the next one, lets it read and change the controls, and turns its answer into OK or
 * Cancel. The callers' variables are then compared: OK writes the choices back, Cancel and
 * failures leave them alone. Message boxes and the file layer's notices end up in one list, so a
 * test can also show that nothing was reported.
 */
#include "connectivity/gui/NetDialogs.h"

#include "connectivity/NetFileIO.h"
#include "connectivity/tests/NetDrawing.h"
#include "files/IoUserInterface.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <deque>
#include <functional>

namespace {

// Net definitions in the program folder; forms are driven by a queue of actions (true accepts),
// message boxes recorded.
class NetDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramFolder(Settings.Folder.Path() + u'/');
        Settings.Folder.Write(QStringLiteral("Asc.Net"), "[System]\r\nNetFileExtention=asc\r\n");
        // This definition names no extension, and the dialog then falls back to txt, as the tests
        // with Plain show.
        Settings.Folder.Write(QStringLiteral("Plain.Net"), "[System]\r\n");
        Settings.Folder.Write(QStringLiteral("BOARD.DEF"), ".TITLE \"Board layout\"\r\n");
        // The order here is the order in the format box: index 0 is Asc and index 1 is Plain.
        Formats.Add(QStringLiteral("Asc"));
        Formats.Add(QStringLiteral("Plain"));
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            // The action is removed from the queue before it runs, so each one serves a single
            // form. A form without a queued action fails the test and names its class.
            if (ARequest.Kind == TDialogKind::Form) {
                ASSERT_FALSE(Actions.empty()) << ARequest.FormClass.toStdString();
                auto action = std::move(Actions.front());
                Actions.pop_front();
                ARequest.Result = action(ARequest.Form) ? 1 : 0;
                return;
            }
            Messages << ARequest.Text;
            ARequest.Result = 1;
        });
        // The net list's notices (protection refused) come through the file layer's notice.
        FOldIo = IoUserInterface();
        // The interface is a copy of the current one with the notice alone replaced, so the other
        // entries keep working as before.
        TIoUserInterface io = FOldIo;
        io.Notice = [this](const String& AText) { Messages << AText; };
        SetIoUserInterface(io);
    }
    // Both handlers capture this fixture and would outlive it, so they are taken back before it is
    // destroyed.
    void TearDown() override
    {
        SetIoUserInterface(FOldIo);
        SetDialogAnswerer({});
    }

    // The cast is unchecked. F must be the class of the form that comes up when this action's turn
    // is reached, so the actions have to be queued in the order in which the forms open.
    template <class F> void Then(std::function<bool(F&)> AAction)
    {
        Actions.push_back([AAction](QObject* AForm) { return AAction(*static_cast<F*>(AForm)); });
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TStringList Formats;
    std::deque<std::function<bool(QObject*)>> Actions;
    QStringList Messages;
    TIoUserInterface FOldIo;
};

TEST_F(NetDialogsTest, FileTakesTheFormatsExtensionAndFollowsAChangedFormat)
{
    // The extension is replaced, not appended: Plant.dwg becomes Plant.asc for Asc and Plant.txt
    // once the format changes to Plain.
    String file = QStringLiteral("C:\\P\\Plant.dwg");
    String format = QStringLiteral("Asc");
    Byte flags = 0;
    Then<TNetDialog>([](TNetDialog& ADialog) {
        EXPECT_EQ(ADialog.windowTitle(), GetLanguageText(1071));
        EXPECT_EQ(ADialog.FileNameBox->text(), "C:\\P\\Plant.asc");
        // Neither the update boxes nor the definition file are offered for writing.
        EXPECT_TRUE(ADialog.UpdateArticleChk->isHidden());
        // isHidden reports that the control itself was hidden, whereas isVisible would also be
        // false for as long as the form is not shown.
        EXPECT_TRUE(ADialog.DefFileGroup->isHidden());
        ADialog.FormatBox->setCurrentIndex(1);
        EXPECT_EQ(ADialog.FileNameBox->text(), "C:\\P\\Plant.txt");
        return true;
    });
    ASSERT_TRUE(ShowNetDialog(true, file, format, flags, Formats));
    EXPECT_EQ(file, "C:\\P\\Plant.txt");
    EXPECT_EQ(format, "Plain");
    EXPECT_EQ(flags, 0);

    // A format that is not listed: the first one is taken; Cancel changes nothing.
    format = QStringLiteral("Gone");
    Then<TNetDialog>([](TNetDialog& ADialog) {
        EXPECT_EQ(ADialog.SelectedFormat(), "Asc");
        // Inside the dialog the name already follows the replacement format, but the caller still
        // has Plant.txt after the Cancel.
        EXPECT_EQ(ADialog.FileNameBox->text(), "C:\\P\\Plant.asc");
        return false;
    });
    EXPECT_FALSE(ShowNetDialog(false, file, format, flags, Formats));
    EXPECT_EQ(file, "C:\\P\\Plant.txt");
    EXPECT_EQ(format, "Gone");
    // Replacing the unknown format happens silently; it is no reason for a message.
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(NetDialogsTest, ReadingReturnsTheUpdateBoxesAndKeepsTheOtherBits)
{
    String file = QStringLiteral("/tmp/p/Plant");
    String format = QStringLiteral("Plain");
    // The first flag makes the update boxes appear, the second one presets the box for types.
    Byte flags = nd_ShowUpdates | nd_UpdateTypes;
    Then<TNetDialog>([](TNetDialog& ADialog) {
        EXPECT_EQ(ADialog.windowTitle(), GetLanguageText(1140));
        EXPECT_FALSE(ADialog.UpdateArticleChk->isHidden());
        EXPECT_TRUE(ADialog.UpdateTypeChk->isChecked());
        EXPECT_FALSE(ADialog.UpdateArticleChk->isChecked());
        ADialog.UpdateArticleChk->setChecked(true);
        ADialog.UpdateSignalsChk->setChecked(true);
        return true;
    });
    ASSERT_TRUE(ShowNetDialog(false, file, format, flags, Formats));
    // 135 is 128 + 4 + 2 + 1, four bits: as many as the two flags passed in and the two boxes
    // ticked in the dialog.
    EXPECT_EQ(flags, 135);
    // A name without an extension gets one added.
    EXPECT_EQ(file, "/tmp/p/Plant.txt");

    // PCB loading shows the definition file with its title; the update bits stay as given.
    Defs()->SetMechDefFile(QStringLiteral("BOARD.DEF"));
    flags = nd_ShowDefFile | nd_UpdateArticles;
    Then<TNetDialog>([](TNetDialog& ADialog) {
        EXPECT_TRUE(ADialog.UpdateArticleChk->isHidden());
        EXPECT_FALSE(ADialog.DefFileGroup->isHidden());
        EXPECT_EQ(ADialog.DefFileLabel->text(), "BOARD.DEF [Board layout]");
        // The box is hidden in this mode, so its state must not reach the flags: the bit for
        // articles is still set after OK.
        ADialog.UpdateArticleChk->setChecked(false);
        return true;
    });
    ASSERT_TRUE(ShowNetDialog(false, file, format, flags, Formats));
    EXPECT_EQ(flags, nd_ShowDefFile | nd_UpdateArticles);
    // Without a file to take a title from, the name stands alone, with no brackets.
    EXPECT_EQ(NetDefFileText(QStringLiteral("NONE.DEF")), "NONE.DEF");
}

TEST_F(NetDialogsTest, NoFormatsOrAFailureAnswerFalseWithAMessage)
{
    String file, format;
    Byte flags = 0;
    const TStringList none;
    // The refusal comes before a form is opened; no action is queued, so a form would fail the
    // test.
    EXPECT_FALSE(ShowNetDialog(true, file, format, flags, none));
    EXPECT_EQ(Messages, QStringList{GetLanguageText(1083)});

    // A failure while the dialog runs is shown, and the accepted choice is not handed on.
    Messages.clear();
    Then<TNetDialog>([](TNetDialog& ADialog) -> bool {
        // The format is changed before the failure so that there is a choice which could wrongly
        // be handed on; the caller must still see Asc.
        ADialog.FormatBox->setCurrentIndex(1);
        throw Exception(QStringLiteral("the definition cannot be read"));
    });
    format = QStringLiteral("Asc");
    EXPECT_FALSE(ShowNetDialog(true, file, format, flags, Formats));
    EXPECT_EQ(format, "Asc");
    EXPECT_EQ(Messages, QStringList{"the definition cannot be read"});
}

TEST_F(NetDialogsTest, NetOptionsTakeOnlyWholeNumbersInRange)
{
    conntest::TNetDrawing D;
    struct TCase {
        const char* Min;
        const char* Max;
        Integer WantMin;
        Integer WantMax;
    };
    // A refused entry leaves the old value (1 or 100) instead of being moved to the nearest limit,
    // and each box is judged separately: blanks around the 7 are ignored and it is taken, while -3
    // beside it is refused. The two limits differ: 5000 is too much for the minimum, yet 30000
    // passes as maximum.
    const TCase cases[] = {
        {"3000", "30000", 3000, 30000}, {"0", "30001", 1, 100}, {"5000", "0", 1, 100},
        {"abc", "12.5", 1, 100},        {" 7 ", "-3", 7, 100},
    };
    for (const TCase& c : cases) {
        // Both start afresh in each round, so that a value kept from the case before cannot pass
        // for a fallback.
        Integer rbMin = 1, rbMax = 100;
        Then<TNetOptionsDialog>([&c](TNetOptionsDialog& ADialog) {
            EXPECT_EQ(ADialog.RbMinBox->text(), "1");
            EXPECT_EQ(ADialog.RbMaxBox->text(), "100");
            ADialog.RbMinBox->setText(QString::fromLatin1(c.Min));
            ADialog.RbMaxBox->setText(QString::fromLatin1(c.Max));
            return true;
        });
        ASSERT_TRUE(ShowNetOptionsDialog(*D.Drawing, rbMin, rbMax));
        EXPECT_EQ(rbMin, c.WantMin) << c.Min;
        EXPECT_EQ(rbMax, c.WantMax) << c.Max;
    }

    // Protection of a project without a net list is refused with a message; Cancel keeps all.
    Integer rbMin = 1, rbMax = 100;
    Then<TNetOptionsDialog>([](TNetOptionsDialog& ADialog) {
        EXPECT_FALSE(ADialog.NetProtChk->isChecked());
        ADialog.NetProtChk->setChecked(true);
        return true;
    });
    // The dialog still answers true; the refused protection alone is not carried out.
    ASSERT_TRUE(ShowNetOptionsDialog(*D.Drawing, rbMin, rbMax));
    EXPECT_FALSE(D.Drawing->NetListProt());
    EXPECT_EQ(Messages, QStringList{GetLanguageText(1508)});
    // Protection is switched on directly here to have a state that Cancel could lose.
    D.Drawing->SetNetListProt(true);
    Then<TNetOptionsDialog>([](TNetOptionsDialog& ADialog) {
        ADialog.NetProtChk->setChecked(false);
        ADialog.RbMinBox->setText(QStringLiteral("9"));
        return false;
    });
    EXPECT_FALSE(ShowNetOptionsDialog(*D.Drawing, rbMin, rbMax));
    EXPECT_TRUE(D.Drawing->NetListProt());
    EXPECT_EQ(rbMin, 1);
}

TEST_F(NetDialogsTest, FileOptionsReplaceAnIndexOutsideTheItemsAndWriteBackOnOk)
{
    // There is no sort item 7, so the dialog selects item 0, and OK writes that 0 back.
    int sort = 7;
    // The box shows the opposite of this variable: exclude being true leaves the box for including
    // cables unticked, and ticking it later turns exclude to false.
    bool exclude = true, complete = false;
    Then<TNetFileOptionsDialog>([](TNetFileOptionsDialog& ADialog) {
        EXPECT_EQ(ADialog.windowTitle(), "Set up the net list");
        EXPECT_TRUE(ADialog.SortItems[0]->isChecked());
        EXPECT_FALSE(ADialog.IncludeCablesChk->isChecked());
        return true;
    });
    ASSERT_TRUE(ShowNetFileOptionsDialog(sort, exclude, complete));
    EXPECT_EQ(sort, 0);
    EXPECT_TRUE(exclude);

    // Through the hook the list file dialog calls; Cancel writes nothing back.
    SetNetFileOptionsHook(&ShowNetFileOptionsDialog);
    sort = 2;
    Then<TNetFileOptionsDialog>([](TNetFileOptionsDialog& ADialog) {
        EXPECT_TRUE(ADialog.SortItems[2]->isChecked());
        ADialog.SortItems[3]->setChecked(true);
        ADialog.IncludeCablesChk->setChecked(true);
        ADialog.CompleteNetChk->setChecked(true);
        return false;
    });
    // The same three changes are made twice, first with Cancel and then with OK, so the difference
    // in the result comes from the button alone.
    EXPECT_FALSE(RunNetFileOptionsDialog(sort, exclude, complete));
    EXPECT_EQ(sort, 2);
    Then<TNetFileOptionsDialog>([](TNetFileOptionsDialog& ADialog) {
        ADialog.SortItems[3]->setChecked(true);
        ADialog.IncludeCablesChk->setChecked(true);
        ADialog.CompleteNetChk->setChecked(true);
        return true;
    });
    EXPECT_TRUE(RunNetFileOptionsDialog(sort, exclude, complete));
    EXPECT_EQ(sort, 3);
    EXPECT_FALSE(exclude);
    EXPECT_TRUE(complete);
    // The hook is set for the whole process, so it is emptied again for the tests that follow.
    SetNetFileOptionsHook({});
}

} // namespace
