// The data command of the symbol and line tools opens the data dialog the start-up registers
// for them (the tools and the dialog do not see each other) and writes what it gives back.

#include "ProgramWindowTest.h"
#include "main/editing/tests/AccessoryPrint.h"
#include "main/editing/tests/UndoTestPages.h"
#include "main/model/tests/ModelTestSettings.h"

#include "datadialogs/AccessoryDialog.h"
#include "datadialogs/DataDialog.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "handlers/HandlerServices.h"
#include "model/DefTexts.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"
#include "uikit/MrlEdit.h"

#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// The test main has run RegisterAll(), as the program's start-up does.

namespace {

// Runs a command that opens a modal dialog and plays the user through the dialog answerer, which
// fills the form and sets the result while the command is still running.
struct ToolDataDialogsTest : ProgramWindowTest {
    modeltest::TEnglishTexts Texts;

    void TearDown() override
    {
        // The answerers capture locals of a test by reference, so none may stay installed once the
        // test is over, even if it ended early.
        SetDialogAnswerer({});
        ProgramWindowTest::TearDown();
    }
    // What the data dialog showed (its kind and name box) before the name was typed.
    struct TSeen {
        TObjectType Kind = ot_Page;
        String Name;
        bool Asked = false;
    };
    // Runs AAsk with the data dialog answered: the name typed, then AResult.
    TSeen Answered(int AResult, const char* ATyped, const std::function<void()>& AAsk)
    {
        TSeen Seen;
        // The fatal check inside this lambda leaves only the lambda. Result is therefore set to 0
        // first, and Asked stays false, which is how the calling test notices that another dialog
        // came up.
        SetDialogAnswerer([&](TDialogRequest& R) {
            auto* F = qobject_cast<TDataDialog*>(R.Form);
            R.Result = 0;
            ASSERT_TRUE(F);
            // Taken before the new name is typed, so Name holds what the dialog itself had put
            // into the box.
            Seen = {F->ObjectType, F->NameBox->Text(), true};
            F->NameBox->SetText(QString::fromLatin1(ATyped));
            R.Result = AResult;
        });
        // The dialog is answered within this call, so Seen is filled when it returns and the
        // answerer can be removed.
        AAsk();
        SetDialogAnswerer({});
        return Seen;
    }
    TSeen DataCommand(int AResult, const char* ATyped)
    {
        // The command goes to the window, which passes it to the current tool; a test must
        // therefore choose the tool with ChangeCommand and set the selection beforehand.
        return Answered(AResult, ATyped, [this] { Doc->HandleCommand(cf_Data, mbLeft); });
    }
};

} // namespace

TEST_F(ToolDataDialogsTest, TheSymbolToolsDataCommandRenamesOnOkAndKeepsTheNameOnCancel)
{
    TGdrSymbol* Motor = undotest::AddTwoPin(*Page, {50000, 50000, 0});
    ASSERT_TRUE(Motor->SymbolTexts());
    Motor->SymbolTexts()->SetName(QStringLiteral("-M1"));
    Doc->ChangeCommand(c_Symbol, true);
    struct TCase {
        int Result;
        const char *Typed, *After;
    } Cases[] = {{2, "-M9", "-M1"}, {1, "-M2", "-M2"}};
    // Cancel (2) comes first so that -M1 is still there to be kept; OK (1) then changes it to -M2.
    // In the other order the expected names would not hold.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Typed);
        // Selected anew for each case, so that the second does not depend on what the first
        // command left of the selection.
        Sel->CurSymbol = Motor;
        Sel->HiLiSymbol = true;
        Sel->SelectPage = Page;
        const TSeen Seen = DataCommand(C.Result, C.Typed);
        ASSERT_TRUE(Seen.Asked) << "the data dialog opened";
        EXPECT_EQ(Seen.Kind, ot_Symbol);
        EXPECT_EQ(Motor->SymbolTexts()->Name(), QString::fromLatin1(C.After));
    }
}

TEST_F(ToolDataDialogsTest, TheLineToolsDataCommandOpensTheDialogOnTheLine)
{
    TDefTexts Defaults;
    TGdrLine* Wire = undotest::AddWire(*Page, {{30000, 40000, 0}, {60000, 40000, 0}});
    // Gives the wire the name -W1 that the dialog has to show; without texts there would be no old
    // name to compare with.
    ASSERT_TRUE(Wire->CanSetLineTexts(&Defaults, QStringLiteral("-W1"), "", "", "", 1));
    Doc->ChangeCommand(c_Line, true);
    Sel->CurLine = Wire;
    Sel->CurLinePoint = Wire->FirstPoint();
    Sel->HiLiLine = true;
    Sel->SelectPage = Page;
    const TSeen Seen = DataCommand(1, "-W2");
    ASSERT_TRUE(Seen.Asked) << "the data dialog opened";
    EXPECT_EQ(Seen.Kind, ot_Line);
    EXPECT_EQ(Seen.Name, QStringLiteral("-W1"));
    EXPECT_EQ(Wire->ComponentName(), QStringLiteral("-W2"));
}

TEST_F(ToolDataDialogsTest, ANewCablesCoreAsksItsPinDataAndTakesTheAnswer)
{
    TGdrSymbol* Cable = undotest::AddTwoPin(*Page, {50000, 50000, 0});
    TConnection* Core = Cable->Connections()->GetItem(0);
    // Calls the registered service directly, without placing a cable. The check below ends the
    // test before an unset service could be called.
    const auto& Ask = SymbolToolServices().ShowConnectionDataDialog;
    ASSERT_TRUE(Ask);
    bool Taken = false;
    const TSeen Seen = Answered(1, "BN", [&] { Taken = Ask(*Doc, Core); });
    EXPECT_TRUE(Taken);
    ASSERT_TRUE(Seen.Asked);
    EXPECT_EQ(Seen.Kind, ot_Connection);
    // The first pin is named 1 at this point, and the typed BN replaces that name only after the
    // answer is accepted.
    EXPECT_EQ(Seen.Name, QStringLiteral("1"));
    EXPECT_EQ(Core->PinName(), QStringLiteral("BN"));
}

namespace {

// The accessory window, as a user fills it: a row typed by hand with article AArticle, then
// Apply; or Apply untouched; or Cancel.
enum class TAccessoryAnswer {
    AddRow,
    Untouched,
    Cancel
};

void AnswerAccessoryWindow(TDialogRequest& R, TAccessoryAnswer AAnswer, const char* AArticle)
{
    auto* F = qobject_cast<TFormShowAccessory*>(R.Form);
    // Result 0 stands for Cancel, and also for a wrong form, because the fatal check returns from
    // this function.
    R.Result = 0;
    ASSERT_TRUE(F) << "the accessory window opened";
    if (AAnswer == TAccessoryAnswer::Cancel)
        return;
    if (AAnswer == TAccessoryAnswer::AddRow) {
        F->AddAccessoryRows(false, String(), -1);
        // The new row is the last one. Column 0 takes the quantity and column 1 the article, so 2
        // and NEW later print as NEW*2.
        const int Row = F->AdvStrGridAccessory->rowCount() - 1;
        F->AdvStrGridAccessory->item(Row, 0)->setText(QStringLiteral("2"));
        F->AdvStrGridAccessory->item(Row, 1)->setText(QString::fromLatin1(AArticle));
    }
    // Untouched gets here without an edit, so the window's own apply code has to find out that
    // nothing changed.
    F->ButtonApplyClick();
    R.Result = 1;
}

struct AccessoriesTest : ToolDataDialogsTest {
    TGdrSymbol* Motor = nullptr;
    // Holds a component only if the symbol has none after it was added to the page; otherwise it
    // stays empty and the existing component is used.
    std::unique_ptr<TElComponent> Own;

    void SetUp() override
    {
        ToolDataDialogsTest::SetUp();
        Motor = undotest::AddTwoPin(*Page, {50000, 50000, 0});
        Motor->SymbolTexts()->SetName(QStringLiteral("-M1"));
        Motor->SymbolTexts()->SetArticle(QStringLiteral("ART-1"));
        if (!Motor->Component()) {
            Own =
                std::make_unique<TElComponent>(nullptr, Motor->ComponentCharacteristics().get(), 7);
            Own->AddSymbol(Motor);
        }
        Doc->ChangeCommand(c_Symbol, true);
    }
    void TearDown() override
    {
        // The symbol leaves the component before the base tear-down, while both still exist; Own
        // itself is destroyed later, with the fixture.
        if (Own)
            Own->RemoveSymbol(Motor);
        ToolDataDialogsTest::TearDown();
    }
    void Choose(TGdrSymbol* S)
    {
        Sel->CurSymbol = S;
        Sel->HiLiSymbol = true;
        Sel->SelectPage = Page;
    }
    void ExpectUndoAndRedo(TGdrSymbol* S, const std::string& ABefore, const std::string& AAfter)
    {
        // The second round shows that a step still works after it has been undone and redone once.
        // The step must be the latest in the list, and the document is left in the redone state.
        for (int K = 0; K < 2; ++K) {
            WindowUndo(*Doc, 1);
            EXPECT_EQ(undotest::AccessoryPrint({S}), ABefore) << "undo " << K;
            WindowRedo(*Doc);
            EXPECT_EQ(undotest::AccessoryPrint({S}), AAfter) << "redo " << K;
        }
    }
};

} // namespace

// The data dialog's accessory tab leaves the list in the symbol link; OK writes it inside the
// data step, and undoing that step brings the old list back.
TEST_F(AccessoriesTest, TheDataDialogsAccessoryListUndoesWithTheDataStep)
{
    Motor->Component()->SetAccessories(undotest::AccessoryList({{"KEEP", 3}}));
    Choose(Motor);
    int Windows = 0;
    // One answerer serves both windows. Clicking the edit button inside the data dialog's answer
    // opens the accessory window, so the lambda is entered a second time before its first call has
    // returned.
    SetDialogAnswerer([&](TDialogRequest& R) {
        if (auto* F = qobject_cast<TDataDialog*>(R.Form)) {
            R.Result = 1;
            ASSERT_TRUE(F->TabShown(F->TabSheetAccessory));
            F->SetActivePage(F->TabSheetAccessory);
            F->ButtonEditAccessoryClick();
            return;
        }
        ++Windows;
        AnswerAccessoryWindow(R, TAccessoryAnswer::AddRow, "NEW");
    });
    const int Steps = Doc->MainUndoList()->Count();
    Doc->HandleCommand(cf_Data, mbLeft);
    SetDialogAnswerer({});
    EXPECT_EQ(Windows, 1);
    // Exactly one step more: the accessory list must be part of the data step and not a step of
    // its own. Undo below relies on this.
    ASSERT_EQ(Doc->MainUndoList()->Count(), Steps + 1);
    EXPECT_EQ(undotest::AccessoryPrint({Motor}), "KEEP*3,NEW*2");
    ExpectUndoAndRedo(Motor, "KEEP*3", "KEEP*3,NEW*2");
}

// The symbol tool's accessory command: the window on the symbol's component; Apply with a
// change is one step, Cancel and an untouched Apply record nothing, a symbol without component
// opens no window.
TEST_F(AccessoriesTest, TheAccessoryCommandWritesTheComponentsListInOneStep)
{
    TGdrSymbol* Loose = undotest::AddTwoPin(*Page, {90000, 50000, 0});
    // The new symbol may already belong to a component; it is taken out so that the command meets
    // a symbol without one.
    if (TElComponent* Registered = Loose->Component())
        Registered->RemoveSymbol(Loose);
    ASSERT_FALSE(Loose->Component());
    const struct {
        const char* Name;
        TGdrSymbol* Chosen;
        TAccessoryAnswer Answer;
        int Windows, Steps;
        std::string After;
    } Cases[] = {
        {"applied", Motor, TAccessoryAnswer::AddRow, 1, 1, "KEEP*3,ADD*2"},
        {"untouched", Motor, TAccessoryAnswer::Untouched, 1, 0, "KEEP*3"},
        {"cancelled", Motor, TAccessoryAnswer::Cancel, 1, 0, "KEEP*3"},
        {"no component", Loose, TAccessoryAnswer::AddRow, 0, 0, "none"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each case starts with an empty undo list and the list KEEP*3, so Steps can be compared
        // as an absolute count and the applied case, which ends redone with ADD*2, does not leak
        // into the next.
        Doc->MainUndoList()->ClearList();
        Motor->Component()->SetAccessories(undotest::AccessoryList({{"KEEP", 3}}));
        // Taken after SetAccessories and compared as a pointer later: even replacing the list by
        // an equal copy would count as a change.
        const TAccessoryList* Was = Motor->Component()->Accessories();
        const std::string Before = undotest::AccessoryPrint({C.Chosen});
        Choose(C.Chosen);
        int Windows = 0;
        SetDialogAnswerer([&](TDialogRequest& R) {
            ++Windows;
            AnswerAccessoryWindow(R, C.Answer, "ADD");
        });
        Doc->HandleCommand(cf_PlaceMecAccessory, mbLeft);
        SetDialogAnswerer({});
        EXPECT_EQ(Windows, C.Windows);
        // Fatal, because undoing with a wrong number of steps would only produce misleading
        // failures further on.
        ASSERT_EQ(Doc->MainUndoList()->Count(), C.Steps);
        EXPECT_EQ(undotest::AccessoryPrint({C.Chosen}), C.After);
        // Checks Motor even when Loose was chosen, so a command without a component must not write
        // to another symbol's list either.
        if (C.Steps == 0)
            EXPECT_EQ(Motor->Component()->Accessories(), Was) << "the list was not touched";
        else
            ExpectUndoAndRedo(C.Chosen, Before, C.After);
    }
}
