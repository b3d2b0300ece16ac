// The data command of the symbol and line tools opens the data dialog the start-up registers
// for them (the tools and the dialog do not see each other) and writes what it gives back.

#include "ProgramWindowTest.h"
#include "main/editing/tests/UndoTestPages.h"
#include "main/model/tests/ModelTestSettings.h"

#include "datadialogs/DataDialog.h"
#include "handlers/HandlerServices.h"
#include "model/DefTexts.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "uikit/MrlEdit.h"
#include "uikit/core/Dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The test main has run RegisterAll(), as the program's start-up does.

namespace {

struct ToolDataDialogsTest : ProgramWindowTest {
    modeltest::TEnglishTexts Texts;

    void TearDown() override
    {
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
        SetDialogAnswerer([&](TDialogRequest& R) {
            auto* F = qobject_cast<TDataDialog*>(R.Form);
            R.Result = 0;
            ASSERT_TRUE(F);
            Seen = {F->ObjectType, F->NameBox->Text(), true};
            F->NameBox->SetText(QString::fromLatin1(ATyped));
            R.Result = AResult;
        });
        AAsk();
        SetDialogAnswerer({});
        return Seen;
    }
    TSeen DataCommand(int AResult, const char* ATyped)
    {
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
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Typed);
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
    const auto& Ask = SymbolToolServices().ShowConnectionDataDialog;
    ASSERT_TRUE(Ask);
    bool Taken = false;
    const TSeen Seen = Answered(1, "BN", [&] { Taken = Ask(*Doc, Core); });
    EXPECT_TRUE(Taken);
    ASSERT_TRUE(Seen.Asked);
    EXPECT_EQ(Seen.Kind, ot_Connection);
    EXPECT_EQ(Seen.Name, QStringLiteral("1"));
    EXPECT_EQ(Core->PinName(), QStringLiteral("BN"));
}
