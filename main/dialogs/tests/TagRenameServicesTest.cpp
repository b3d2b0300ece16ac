// What RegisterDialogs() hands the window's commands: the rename, replacement and reference
// rename requests answered through the dialogs.

#include "dialogs/EditSymbolDialog.h"
#include "dialogs/RefRenameDialog.h"
#include "dialogs/RegisterDialogs.h"
#include "dialogs/RenameSymbolsDialog.h"

#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/Language.h"
#include "main/dialogs/tests/FormAnswer.h"
#include "main/dialogs/tests/PageWindowFixture.h"
#include "main/symbols/tests/SymbolTestHelpers.h"
#include "symbols/LibType.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

class TagRenameServicesTest : public dlgtest::PageWindowTest {
protected:
    // Runs for each test after the page window of the base class has been built, so the services
    // called below are already answered by the dialogs.
    TagRenameServicesTest() { RegisterDialogs(); }
};

TEST_F(TagRenameServicesTest, RequestsTravelThroughTheDialogs)
{
    TRenameDialogRequest R;
    R.Status = 1;
    R.StartNo = 5;
    // The answer has to be queued before the request, which does not return until the form is
    // closed. The form shows the requested 5, the callback types 7, and with result 1 the 7 comes
    // back in R.StartNo.
    dlgtest::AnswerForm<TRenameSymbolsDialog>(Answerer, 1, [](TRenameSymbolsDialog& F) {
        EXPECT_EQ(F.windowTitle(), GetLanguageText(1728));
        EXPECT_EQ(F.StartNoBox->text(), "5");
        F.StartNoBox->setText("7");
    });
    ASSERT_TRUE(EditorDialogs2Services().ShowRenameSymbolsDialog(*Window, R));
    EXPECT_EQ(R.StartNo, 7);
    EXPECT_TRUE(R.Status & 1);
    EXPECT_FALSE(R.ForceTerminalPins);

    std::unique_ptr<TGdrLibType> Old{symtest::MakeLibType("OLD", st_Normal, {})};
    std::unique_ptr<TGdrLibType> New{symtest::MakeLibType("NEW", st_Normal, {})};
    TReplaceSymbolRequest S;
    S.Flags = 0x40000;
    // Old and New stay owned by the test; the form gets plain pointers and is gone before they are
    // freed.
    dlgtest::AnswerForm<TEditSymbolDialog>(Answerer, 1, [&](TEditSymbolDialog& F) {
        F.SetOldSymbol("OLD", Old.get(), 0);
        F.SetSelectedSymbol("NEW", false, New.get());
    });
    ASSERT_TRUE(SymbolDialogServices().EditSymbol(*Window, S));
    EXPECT_EQ(S.OldName, "OLD");
    EXPECT_EQ(S.NewName, "NEW");
    // The request names no symbol to replace, and then the answer comes back as a replacement of
    // all.
    EXPECT_TRUE(S.ReplaceAll) << "without a symbol";
    EXPECT_EQ(S.Flags, Cardinal(0x40000));

    TReferenceIDs Names(true);
    TRefIDRec Before, After;
    Before.SetAspect(asFunction, Names.AddID(asFunction, "=A", ""));
    After.SetAspect(asFunction, Names.AddID(asFunction, "=B", ""));
    // A reference to the window's own record, not a copy. The choice made in the form is therefore
    // read back through the window afterwards, which shows that it is kept there for the next
    // rename.
    TRefRenameStatus& Status = Window->RefRenameStatus();
    EXPECT_TRUE(Status.Related && Status.ShowList) << "the window's default";
    // The click changes the choice from the default, so SameFullRefID can only be true below if
    // the form's state was carried back.
    dlgtest::AnswerForm<TRefRenameDialog>(Answerer, 1,
                                          [](TRefRenameDialog& F) { F.AllSameBtn->click(); });
    ASSERT_TRUE(EditorDialogs2Services().ShowRefRenameDialog(*Window, 1, Before, After, false,
                                                             false, true, false, Status));
    EXPECT_TRUE(Window->RefRenameStatus().SameFullRefID);
    EXPECT_EQ(Answerer.Pending(), 0);
}

} // namespace
