// A rename in the data dialog, undone in the document window: the name comes back and with it
// the cross-reference its namesakes on other pages give it.

#include "SampleWindowTest.h"

#include "datadialogs/DataDialog.h"
#include "docwindow/DocWindowServices.h"
#include "selection/SelectStatus.h"
#include "symbols/Reference.h"
#include "uikit/MrlEdit.h"

namespace {

using RenameUndoTest = SampleWindowTest;

// A null symbol and one without a reference both give an empty text.
String ReferenceText(const TGdrSymbol* S)
{
    return S && S->Reference() ? S->Reference()->RefText() : String();
}

TEST_F(RenameUndoTest, UndoingARenameInTheDataDialogGivesTheReferenceBack)
{
    // The test needs -K1 on page 2 of the sample to start with the reference /3.1.
    TGdrSymbol* K1 = SymbolToolOn(2, QStringLiteral("-K1"));
    ASSERT_NE(K1, nullptr);
    ASSERT_EQ(ReferenceText(K1), QStringLiteral("/3.1"));
    const int Steps = UndoSteps();
    // The first round goes rename, undo, redo, undo, so the step count runs Steps, +1, Steps, +1,
    // Steps. The second renames again from there and must find the same symbol, text and count.
    for (int Round = 0; Round < 2; ++Round) {
        SCOPED_TRACE(Round == 0 ? "undo" : "undo after a redo");
        SelectionServices().SelectObject(*Doc->SelectStatus(), K1, nullptr);
        ASSERT_EQ(Doc->SelectStatus()->CurSymbol, K1);
        // An ASSERT in here leaves only the lambda, not the test; a wrong form is then caught by
        // the -K5 check below.
        SetDialogAnswerer([](TDialogRequest& R) {
            auto* F = qobject_cast<TDataDialog*>(R.Form);
            ASSERT_TRUE(F);
            F->NameBox->SetText(QStringLiteral("-K5"));
            R.Result = 1;
        });
        Doc->HandleCommand(cf_Data, mbLeft);
        // This also drops the answerer the fixture installed in SetUp, which is not put back.
        SetDialogAnswerer({});
        QCoreApplication::processEvents();
        // The same object must answer to the new name: a rename keeps the symbol, so K1 stays
        // valid through undo and redo.
        ASSERT_EQ(Symbol(QStringLiteral("-K5")), K1);
        EXPECT_EQ(ReferenceText(K1), String()) << "-K5 has no namesake";
        // The rename and the lost reference together make one step, so a single undo has to bring
        // both back.
        ASSERT_EQ(UndoSteps(), Steps + 1);

        Action("ActEditUndo")->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(Symbol(QStringLiteral("-K1")), K1);
        EXPECT_EQ(ReferenceText(K1), QStringLiteral("/3.1"));
        EXPECT_EQ(UndoSteps(), Steps);
        if (Round == 0) {
            // Redone and undone once more, the same.
            Action("ActEditRedo")->trigger();
            QCoreApplication::processEvents();
            EXPECT_EQ(Symbol(QStringLiteral("-K5")), K1);
            EXPECT_EQ(ReferenceText(K1), String());
            Action("ActEditUndo")->trigger();
            QCoreApplication::processEvents();
            EXPECT_EQ(ReferenceText(K1), QStringLiteral("/3.1"));
        }
    }
}

} // namespace
