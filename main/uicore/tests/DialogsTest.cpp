/*
 * Tests the dialog family without opening a window: a scripted answerer or a presenter takes the
 * request, may change it and supplies the result, and the test then checks the request and what
 * the caller got back. Log sink, answerer, presenter, text input dialog and symbol handler are
 * global, so a test that sets one must clear it again or use an object that does so at the end of
 * its scope. Answers are used up in the order they were scripted, which matters most for nested
 * boxes.
 */
#include "UikitCoreTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include "designations/ProjectCallbacks.h"
#include "files/FileUtils.h"
#include "files/IoUserInterface.h"
#include "files/OleLinks.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "model/DrawServices.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <thread>

namespace {

// Collects the log lines of a test.
class TLogCapture {
public:
    TLogCapture()
    {
        // The sink holds a pointer to this object, so the destructor has to remove it before Lines
        // is gone. Captures must not be nested, because the inner one would leave the outer
        // without a sink.
        SetLogSink([this](const String& ALine) { Lines << ALine; });
    }
    ~TLogCapture() { SetLogSink({}); }
    QStringList Lines;
};

// The button texts are language texts.
class MessageFamily : public ::testing::Test {
protected:
    modeltest::TEnglishTexts Texts;
};

} // namespace

// With nobody to answer, a call must return 0 instead of waiting, leave the check box value as it
// was and write one log line with the text, so that the message is not lost.
TEST_F(MessageFamily, WithoutAnswererOrPresenterTheCallIsLoggedAndAnswersZero)
{
    TLogCapture Log;
    bool Checked = true;
    EXPECT_EQ(AskYesNoCancel(QStringLiteral("Save"), QStringLiteral("Save the project?"),
                             mtConfirmation, 1),
              0);
    EXPECT_EQ(AskOkCancelWithCheckBox(QStringLiteral("C"), QStringLiteral("T"),
                                      QStringLiteral("Again"), true, mtWarning, Checked),
              0);
    EXPECT_TRUE(Checked);
    ASSERT_EQ(Log.Lines.size(), 2) << Log.Lines.join(u'\n').toStdString();
    EXPECT_TRUE(Log.Lines[0].contains(QStringLiteral("Save the project?")));
}

TEST_F(MessageFamily, AWorkerThreadNeverReachesThePresenter)
{
    int Presented = 0;
    SetDialogPresenter([&](TDialogRequest& ARequest) {
        ++Presented;
        ARequest.Result = 1;
    });
    TLogCapture Log;
    // Starts at 9 so that the 0 below must come from the call.
    Word Result = 9;
    // The join comes before the presenter is removed and the results are read, so the counter and
    // Result are not touched by two threads at once.
    std::thread([&] { Result = MessageDlgOk("C", "From a worker", mtWarning); }).join();
    SetDialogPresenter({});
    EXPECT_EQ(Result, 0);
    EXPECT_EQ(Presented, 0);
    EXPECT_TRUE(Log.Lines.join(u'\n').contains(QStringLiteral("From a worker")));
}

// The presenter answers 2 and the answerer 1, so the result tells which of them was asked.
// Presented stays at 1 because the second call never gets to the presenter.
TEST_F(MessageFamily, TheAnswererComesBeforeThePresenter)
{
    int Presented = 0;
    SetDialogPresenter([&](TDialogRequest& ARequest) {
        ++Presented;
        ARequest.Result = 2;
    });
    EXPECT_EQ(AskOkCancel(QStringLiteral("C"), QStringLiteral("T"), mtWarning), 2);
    {
        TScriptedAnswerer Answers;
        Answers.ThenMessage(1);
        EXPECT_EQ(AskOkCancel(QStringLiteral("C"), QStringLiteral("T"), mtWarning), 1);
    }
    EXPECT_EQ(Presented, 1);
    SetDialogPresenter({});
}

// A caller without user: nothing registered is reached, each box gets what Enter gives and its
// text is kept as the box shows it.
TEST_F(MessageFamily, ACallerWithoutUserGetsTheDefaultAnswerAndTheTexts)
{
    int Reached = 0;
    // The three registered handlers only count. A call that slipped past the scope would show in
    // Reached even if its answer happened to be right.
    SetDialogPresenter([&](TDialogRequest&) { ++Reached; });
    SetDialogAnswerer([&](TDialogRequest&) { ++Reached; });
    SetShowTextInputDialog([&](TTextInputDialogArgs&) { return ++Reached, true; });
    const String C = QStringLiteral("C");
    bool Checked = false;
    struct TCase {
        const char* What;
        std::function<int()> Ask;
        int Answer;
    };
    // The calls are stored as functions because they must run inside the scope opened further
    // down. The answer is the default button; 7 lies beyond the three buttons and falls back to 1,
    // and a box without buttons gives 0.
    const TCase Cases[] = {
        {"ok box", [&] { return int(MessageDlgOk(C, QStringLiteral("&<One&&two"), mtError)); }, 1},
        {"yes/no/cancel, default no",
         [&] { return int(AskYesNoCancel(C, QStringLiteral("three"), mtConfirmation, 2)); }, 2},
        {"default beyond the buttons",
         [&] { return int(AskYesNoCancel(C, QStringLiteral("four"), mtConfirmation, 7)); }, 1},
        {"ok/cancel with check box",
         [&] {
             return int(
                 AskOkCancelWithCheckBox(C, QStringLiteral("five"), C, true, mtWarning, Checked));
         },
         1},
        {"no buttons",
         [&] {
             return int(MessageDialogEx(C, QStringLiteral("six"), mtPlain, 0, 0, {}, {}, {}, {},
                                        true, false, {}, Checked));
         },
         0},
        {"text input",
         [&] {
             String Value = QStringLiteral("kept");
             const bool Ok = InputText(C, QStringLiteral("seven"), false, Value, false);
             // Folds two checks into one number: 0 means the call returned false and left the
             // value alone, -1 that either went wrong.
             return Ok || Value != QStringLiteral("kept") ? -1 : 0;
         },
         0},
    };
    TDialogsWithoutUser Outer;
    {
        TDialogsWithoutUser Scope;
        EXPECT_TRUE(TDialogsWithoutUser::Active());
        for (const TCase& Case : Cases)
            EXPECT_EQ(Case.Ask(), Case.Answer) << Case.What;
        // The texts are kept as displayed, in the order asked: "&<One&&two" loses its alignment
        // mark and becomes two lines.
        EXPECT_EQ(Scope.Texts(), (QStringList{QStringLiteral("One\ntwo"), QStringLiteral("three"),
                                              QStringLiteral("four"), QStringLiteral("five"),
                                              QStringLiteral("six"), QStringLiteral("seven")}));
    }
    EXPECT_TRUE(Outer.Texts().isEmpty()); // the innermost scope keeps them
    EXPECT_EQ(Reached, 0);
    // Another thread's questions are not the caller's.
    std::thread([] { EXPECT_FALSE(TDialogsWithoutUser::Active()); }).join();
    SetDialogAnswerer({});
    SetDialogPresenter({});
    SetShowTextInputDialog({});
}

// Each row calls one wrapper and compares the request it builds. An empty Texts list marks
// wrappers whose captions come from the caller, so no language text is compared for them.
TEST_F(MessageFamily, WrappersBuildTheirRequests)
{
    struct TCase {
        const char* Name;
        std::function<Word()> Call;
        int Buttons;
        int Default;
        bool AllowClose;
        std::vector<int> Texts; // language texts of the buttons
    };
    const String C = QStringLiteral("Caption"), T = QStringLiteral("Text");
    const std::vector<TCase> Cases = {
        {"MessageDlgOk", [&] { return MessageDlgOk(C, T, mtError); }, 1, 1, true, {119}},
        {"AskYesNoCancel",
         [&] { return AskYesNoCancel(C, T, mtConfirmation, 3); },
         3,
         3,
         true,
         {54, 55, 56}},
        {"AskYesAllNoCancel",
         [&] { return AskYesAllNoCancel(C, T, mtConfirmation, 2); },
         4,
         2,
         true,
         {54, 1986, 55, 56}},
        {"AskYesNo", [&] { return AskYesNo(C, T, mtConfirmation, false); }, 2, 1, false, {54, 55}},
        {"AskYesNo default 2",
         [&] { return AskYesNo(C, T, mtConfirmation, true, 2); },
         2,
         2,
         true,
         {54, 55}},
        {"AskOkCancel", [&] { return AskOkCancel(C, T, mtWarning); }, 2, 1, true, {119, 56}},
        {"AskTwoButtons",
         [&] { return AskTwoButtons(C, T, "A", "B", mtWarning, false); },
         2,
         1,
         false,
         {}},
        {"MessageDlgButton",
         [&] { return MessageDlgButton(C, T, "Withdraw", mtPlain); },
         1,
         1,
         true,
         {}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // A fresh answerer for each row keeps Asked() down to this row's request, so index 0 is
        // the right one.
        TScriptedAnswerer Answers;
        Answers.ThenMessage(1);
        EXPECT_EQ(Case.Call(), 1);
        ASSERT_EQ(Answers.Asked().size(), 1u);
        const TDialogRequest& R = Answers.Asked()[0];
        EXPECT_EQ(R.Caption, C);
        EXPECT_EQ(R.Text, T);
        EXPECT_EQ(R.ButtonCount, Case.Buttons);
        EXPECT_EQ(R.DefaultButton, Case.Default);
        EXPECT_EQ(R.AllowClose, Case.AllowClose);
        EXPECT_FALSE(R.ShowCheckBox);
        for (size_t i = 0; i < Case.Texts.size(); ++i) {
            EXPECT_EQ(R.Buttons[i], GetLanguageText(Word(Case.Texts[i]))) << "button " << i + 1;
        }
    }
}

// The tick is copied back even when the box was closed with result 0, so a caller must look at the
// result before acting on Checked.
TEST_F(MessageFamily, CheckBoxIsWrittenBackWhateverClosedTheBox)
{
    TScriptedAnswerer Answers;
    Answers.ThenMessage(0, [](TDialogRequest& R) {
        EXPECT_TRUE(R.ShowCheckBox);
        EXPECT_FALSE(R.Checked);
        R.Checked = true; // ticked, then Esc
    });
    bool Checked = false;
    EXPECT_EQ(AskOkCancelWithCheckBox(QStringLiteral("C"), QStringLiteral("T"),
                                      QStringLiteral("Do not ask again"), true, mtWarning, Checked),
              0);
    EXPECT_TRUE(Checked);
}

// A box with no buttons, no close icon and no time limit could not be ended, so AllowClose is
// turned on for it. A time limit or at least one button is enough to leave the caller's false in
// place.
TEST_F(MessageFamily, ABoxNobodyCouldCloseGetsTheCloseIcon)
{
    TScriptedAnswerer Answers;
    Answers.ThenMessage(0).ThenMessage(0).ThenMessage(0);
    bool Checked = false;
    MessageDialogEx("C", "T", mtPlain, 0, 0, "", "", "", "", false, false, "", Checked);
    MessageDialogTimed(3, "C", "T", mtPlain, 0, 0, "", "", "", "", false, false, "", Checked);
    // A count of 9 is cut to the 4 buttons a box can have.
    MessageDialogEx("C", "T", mtPlain, 9, 0, "1", "2", "3", "4", false, false, "", Checked);
    ASSERT_EQ(Answers.Asked().size(), 3u);
    EXPECT_TRUE(Answers.Asked()[0].AllowClose);
    EXPECT_FALSE(Answers.Asked()[1].AllowClose) << "a timed box closes itself";
    EXPECT_EQ(Answers.Asked()[1].Seconds, 3);
    EXPECT_FALSE(Answers.Asked()[2].AllowClose);
    EXPECT_EQ(Answers.Asked()[2].ButtonCount, 4);
}

TEST_F(MessageFamily, NestedBoxesAreWithdrawnFromOutsideInEitherOrder)
{
    // The inner box is withdrawn first, then the outer one.
    {
        TScriptedAnswerer Answers;
        int Inner = -1;
        // The first entry belongs to the outer box. Its function opens the inner box while the
        // outer is still open, and that one takes the second entry. The count therefore reads 2 in
        // the inner function and 1 after it returns.
        Answers.ThenMessage(1, [&](TDialogRequest&) {
            Inner = MessageDlgOk("Inner", "T", mtPlain);
            EXPECT_EQ(OpenMessageDialogCount(), 1);
            EXPECT_TRUE(CloseOpenMessageDialog());
        });
        Answers.ThenMessage(1, [](TDialogRequest&) {
            EXPECT_EQ(OpenMessageDialogCount(), 2);
            EXPECT_TRUE(CloseOpenMessageDialog());
        });
        // The withdrawal wins over the scripted answer 1.
        EXPECT_EQ(MessageDlgOk("Outer", "T", mtPlain), mrClosedFromOutside);
        EXPECT_EQ(Inner, mrClosedFromOutside);
    }
    // The inner box ends by itself; the outer one can still be withdrawn, from another thread.
    {
        TScriptedAnswerer Answers;
        int Inner = -1;
        bool OuterCloserCalled = false;
        Answers.ThenMessage(1, [&](TDialogRequest& ARequest) {
            // The closer is attached to the outer request before the inner box opens. It must
            // still be the one called after the inner box has come and gone.
            SetOpenDialogCloser(ARequest, [&] { OuterCloserCalled = true; });
            Inner = MessageDlgOk("Inner", "T", mtPlain);
            // The withdrawal comes from a second thread while the box's own thread waits in join,
            // so it must not need anything from that thread.
            std::thread Other([] { EXPECT_TRUE(CloseOpenMessageDialog()); });
            Other.join();
        });
        Answers.ThenMessage(2);
        EXPECT_EQ(MessageDlgOk("Outer", "T", mtPlain), mrClosedFromOutside);
        EXPECT_EQ(Inner, 2);
        EXPECT_TRUE(OuterCloserCalled);
    }
    // Withdrawn and normally ended boxes must both leave the list of open ones, and with none open
    // a withdrawal reports false.
    EXPECT_EQ(OpenMessageDialogCount(), 0);
    EXPECT_FALSE(CloseOpenMessageDialog());
}

TEST_F(MessageFamily, ErrorMessageBoxUsesTheProgramTitle)
{
    SetProgramTitle(QStringLiteral("Title"));
    TScriptedAnswerer Answers;
    Answers.ThenMessage(1);
    EXPECT_EQ(ErrorMessageBox(QStringLiteral("Broken")), 1);
    EXPECT_EQ(Answers.Asked()[0].Caption, QStringLiteral("Title"));
    EXPECT_EQ(Answers.Asked()[0].DialogType, mtError);
}

// Goes through the public calls of the lower libraries and checks that each arrives as a box with
// the expected type, and the simple messages also with the program title as caption.
TEST_F(MessageFamily, LowerLayersAskThroughTheFamily)
{
    // RegisterAll() pointed the lower layers' callbacks here.
    SetProgramTitle(QStringLiteral("Title"));
    struct TCase {
        const char* Name;
        std::function<void()> Call;
        Byte Type;
    };
    const std::vector<TCase> Cases = {
        {"drawing", [] { ShowDrawMessage("x"); }, mtError},
        {"designations", [] { ErrorMessage("x"); }, mtError},
        {"plain", [] { ShowPlainMessage("x"); }, mtPlain},
        {"files", [] { IoUserInterface().MessageBox("x"); }, mtWarning},
        {"file errors", [] { IoUserInterface().ErrorBox("x"); }, mtError},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TScriptedAnswerer Answers;
        Answers.ThenMessage(1);
        Case.Call();
        ASSERT_EQ(Answers.Asked().size(), 1u);
        EXPECT_EQ(Answers.Asked()[0].Text, QStringLiteral("x"));
        EXPECT_EQ(Answers.Asked()[0].Caption, QStringLiteral("Title"));
        EXPECT_EQ(Answers.Asked()[0].DialogType, Case.Type);
    }
    {
        SCOPED_TRACE("I/O error");
        TScriptedAnswerer Answers;
        Answers.ThenMessage(1);
        // The name starts with a digit where a drive letter belongs, so the check fails and
        // reports an error box before returning false.
        EXPECT_FALSE(CheckDriveReady(QStringLiteral("1:\\x.PRO")));
        ASSERT_EQ(Answers.Asked().size(), 1u);
        EXPECT_EQ(Answers.Asked()[0].DialogType, mtError);
    }
    {
        SCOPED_TRACE("embedded objects");
        TScriptedAnswerer Answers;
        // Two questions and one error box take these in turn: 1 is yes, 2 is no, and the last only
        // closes the error box.
        Answers.ThenMessage(1).ThenMessage(2).ThenMessage(1);
        EXPECT_TRUE(AskOleQuestion(QStringLiteral("Link"), QStringLiteral("Retry?")));
        EXPECT_FALSE(AskOleQuestion(QStringLiteral("Link"), QStringLiteral("Retry?")));
        ShowOleError(QStringLiteral("x"));
        ASSERT_EQ(Answers.Asked().size(), 3u);
        EXPECT_EQ(Answers.Asked()[0].DialogType, mtConfirmation);
        EXPECT_EQ(Answers.Asked()[2].DialogType, mtError);
    }
    // A program taken out of an embedded object is never started.
    QTemporaryDir Folder;
    const String Program = Folder.filePath(QStringLiteral("run.sh"));
    QFile File(Program);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    // If it were started, the script would create run.sh.ran beside itself, which is what the
    // check below looks for.
    File.write("#!/bin/sh\ntouch \"$0.ran\"\n");
    File.close();
    // The execute permission is what makes the handler refuse the file, before it asks for any
    // command to open it.
    File.setPermissions(File.permissions() | QFileDevice::ExeOwner);
    EXPECT_FALSE(OleUserInterface().OpenDocument(Program));
    EXPECT_FALSE(QFileInfo::exists(Program + QStringLiteral(".ran")));

    TScriptedAnswerer Answers;
    // The scripted function chooses the second entry, and the result 1 stands for OK. Both are
    // needed for ItemIndex to change.
    Answers.Then(TDialogKind::SelectFromList, 1, [](TDialogRequest& R) { R.Index = 1; });
    TDefinitionChoice Choice;
    Choice.Caption = QStringLiteral("Definition");
    Choice.Entries = {QStringLiteral("A.DEF"), QStringLiteral("B.DEF")};
    EXPECT_TRUE(IoUserInterface().SelectDefinitionFile(Choice));
    EXPECT_EQ(Choice.ItemIndex, 1);
}

// True only means OK was pressed. Without a choice the index is still -1, so callers have to check
// it before using it on the list.
TEST(SelectFromList, ReturnsTheCurrentItemOrMinusOne)
{
    TStringList Items;
    for (const char* S : {"a", "b", "c"})
        Items.Add(S);
    TScriptedAnswerer Answers;
    Answers
        .Then(TDialogKind::SelectFromList, 1) // OK without choosing
        .Then(TDialogKind::SelectFromList, 1, [](TDialogRequest& R) { R.Index = 2; })
        .Then(TDialogKind::SelectFromList, 0, [](TDialogRequest& R) { R.Index = 0; });
    // 7 is beyond the three items, so the dialog opens with -1, and OK without choosing hands that
    // -1 back.
    int Index = 7;
    EXPECT_TRUE(SelectFromList("C", "P", Items, true, false, Index, false));
    EXPECT_EQ(Answers.Asked()[0].Index, -1) << "an index beyond the list opens without a choice";
    EXPECT_EQ(Index, -1);
    EXPECT_TRUE(SelectFromList("C", "P", Items, true, false, Index, false));
    EXPECT_EQ(Index, 2);
    EXPECT_FALSE(SelectFromList("C", "P", Items, true, false, Index, false));
    EXPECT_EQ(Index, 2) << "Cancel leaves the index";
}

// With several choices the result is left in two places: the optional index list, and a mark of 1
// in the object slot of each chosen item. Slots of items not chosen keep their object, here the
// address of Kept.
TEST(SelectFromList, MultiSelectMarksOnlyTheChosenItems)
{
    TStringList Items;
    TObject Kept;
    Items.AddObject("a", nullptr);
    Items.AddObject("b", &Kept);
    Items.AddObject("c", nullptr);
    TScriptedAnswerer Answers;
    Answers.Then(TDialogKind::SelectFromList, 1, [](TDialogRequest& R) {
        EXPECT_TRUE(R.MultiSelect);
        // Given out of order to show that the indexes come back ascending, as 0 and 2.
        R.Selected = {2, 0};
        R.Index = 2;
    });
    int Index = -1;
    QList<int> Chosen;
    EXPECT_TRUE(SelectFromList("C", "P", Items, false, true, Index, false, &Chosen));
    EXPECT_EQ(Chosen, (QList<int>{0, 2}));
    EXPECT_EQ(quintptr(Items.Objects(0)), 1u);
    EXPECT_EQ(Items.Objects(1), &Kept);
    EXPECT_EQ(quintptr(Items.Objects(2)), 1u);
}

// Marking would put the number 1 where the list keeps an object it has to delete, so a multiple
// choice on an owning list throws. The check comes before the dialog, so the user does not choose
// in vain.
TEST(SelectFromList, AListThatOwnsItsObjectsIsRefusedBeforeTheDialog)
{
    TStringList Owning(true);
    Owning.AddObject("a", new TObject);
    TScriptedAnswerer Answers; // no dialog may open
    int Index = 0;
    EXPECT_THROW(SelectFromList("C", "P", Owning, false, true, Index, false), EInvalidOperation);
    Answers.Then(TDialogKind::SelectFromList, 1, [](TDialogRequest& R) { R.Index = 0; });
    EXPECT_TRUE(SelectFromList("C", "P", Owning, false, false, Index, false))
        << "a single choice marks nothing";
}

// Both scripted functions swap the lines, so only the result decides: with 0 the caller's list
// stays as it was, with 1 it takes the order from the request. The last argument arrives as
// ReadOnly and does not stop the new order from being taken.
TEST(EditListOrder, OkTakesTheNewOrderCancelKeepsTheOld)
{
    TStringList Lines;
    for (const char* S : {"Item10", "Item2"})
        Lines.Add(S);
    TScriptedAnswerer Answers;
    Answers
        .Then(TDialogKind::EditListOrder, 0, [](TDialogRequest& R) { R.Items.swapItemsAt(0, 1); })
        .Then(TDialogKind::EditListOrder, 1, [](TDialogRequest& R) { R.Items.swapItemsAt(0, 1); });
    EXPECT_FALSE(EditListOrder("C", "P", Lines, false));
    EXPECT_EQ(Lines.Strings(0), QStringLiteral("Item10"));
    EXPECT_TRUE(EditListOrder("C", "P", Lines, true));
    EXPECT_TRUE(Answers.Asked()[1].ReadOnly);
    EXPECT_EQ(Lines.Strings(0), QStringLiteral("Item2"));
    EXPECT_EQ(Lines.Count(), 2);
}

// Texts are kept on one line with "^" for a break, and CR LF counts as one break, not two. Cancel
// drops what was typed, so Value still holds the earlier result.
TEST(InputText, ALineBreakComesBackAsCaret)
{
    TScriptedAnswerer Answers;
    Answers.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) {
        EXPECT_EQ(R.Value, QStringLiteral("old"));
        EXPECT_TRUE(R.SelectAll);
        R.Value = QStringLiteral("one\r\ntwo");
    });
    Answers.Then(TDialogKind::TextInput, 0, [](TDialogRequest& R) { R.Value = "lost"; });
    String Value = QStringLiteral("old");
    EXPECT_TRUE(InputText("C", "P", true, Value, false));
    EXPECT_EQ(Value, QStringLiteral("one^two"));
    EXPECT_FALSE(InputText("C", "P", true, Value, false));
    EXPECT_EQ(Value, QStringLiteral("one^two"));
}

// Without a registered dialog the call must not fail hard: it returns false and writes one log
// line. With one, the arguments are handed over and the text that comes back has its break turned
// into "^", here from a lone LF.
TEST(InputText, UsesTheRegisteredTextInputDialogOrAnswersFalse)
{
    String Value = QStringLiteral("v");
    {
        TLogCapture Log;
        EXPECT_FALSE(InputText("C", "P", false, Value, true));
        EXPECT_EQ(Log.Lines.size(), 1);
    }
    TTextInputDialogArgs Seen;
    SetShowTextInputDialog([&](TTextInputDialogArgs& AArgs) {
        // Copied before Value is overwritten, so that Seen keeps the text the dialog was opened
        // with, "v".
        Seen = AArgs;
        AArgs.Value = QStringLiteral("typed\nmore");
        return true;
    });
    EXPECT_TRUE(InputText("C", "P", false, Value, true));
    SetShowTextInputDialog({});
    EXPECT_EQ(Value, QStringLiteral("typed^more"));
    EXPECT_EQ(Seen.MemoMode, 3);
    EXPECT_TRUE(Seen.AutoComplete);
    EXPECT_FALSE(Seen.SelectAll);
    EXPECT_TRUE(Seen.CheckText.isEmpty());
    EXPECT_EQ(Seen.Value, QStringLiteral("v"));
}

// A null character means cancelled on both paths. The picker's OK without a change returns the
// character it started on, so the euro sign comes back although nothing was chosen.
TEST(InsertSymbol, TheHandlerComesFirstElseThePicker)
{
    {
        TScriptedAnswerer Answers;
        Answers.Then(TDialogKind::InsertChar, 1, [](TDialogRequest& R) {
            EXPECT_EQ(R.Character, QChar(0x20AC)) << "the picker starts on the euro sign";
        });
        Answers.Then(TDialogKind::InsertChar, 0);
        EXPECT_EQ(AskForSymbolChar(), QChar(0x20AC));
        EXPECT_TRUE(AskForSymbolChar().isNull());
    }
    SetInsertSymbolHandler([](bool& ACancelled) {
        ACancelled = false;
        return QChar(0x2126);
    });
    EXPECT_EQ(AskForSymbolChar(), QChar(0x2126));
    // The handler returns a character and also reports a cancel; the cancel must win, so the 'x'
    // is dropped.
    SetInsertSymbolHandler([](bool& ACancelled) {
        ACancelled = true;
        return QChar(u'x');
    });
    EXPECT_TRUE(AskForSymbolChar().isNull());
    SetInsertSymbolHandler({});
}
