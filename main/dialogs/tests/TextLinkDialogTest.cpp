/*
 * Checks how the text link dialog gathers the texts of one link number, takes others into the set
 * and lets go of them. AddText puts texts on the fixture's pages and Open brings the dialog up on
 * one of them. The dialog does not block, so the tests call its methods directly and close it by
 * deleting it. TextLinkDialog() gives the one current dialog, which moves to another window when
 * that window asks for it.
 */
#include "dialogs/TextLinkDialog.h"

#include "PageWindowFixture.h"
#include "editing/WindowUndo.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/GdrText.h"
#include "model/Texts.h"

#include <QToolButton>
#include <QTreeWidget>

namespace {

class TextLinkDialogTest : public dlgtest::PageWindowTest {
protected:
    TextLinkDialogTest()
    {
        modeltest::StrokeFont();
        MakePages({"1", "2"});
    }
    // Runs before the base class takes the window down, so a dialog left open is freed while its
    // window still exists. After a test that closed it the pointer is null, and deleting null does
    // nothing.
    ~TextLinkDialogTest() override { delete TextLinkDialog(); }
    TGdrText* AddText(int APage, const QString& AText, Integer ALink = 0)
    {
        auto* T = new TGdrText(AText, 0, 2500, 0, to_LB, 0, {500, 500, 0});
        T->SetTextType(tt_FreeText);
        T->SetLinkID(ALink);
        Pages().Page(APage)->InsertText(T);
        return T;
    }
    // The reference holds only until the dialog is deleted or opened for another window.
    TTextLinkDialog& Open(TGdrText* AText, int APage)
    {
        OpenTextLinkDialog(*Window, AText, Pages().Page(APage), nullptr);
        EXPECT_NE(TextLinkDialog(), nullptr);
        return *TextLinkDialog();
    }
};

// Opening gives the text a link number of its own so that others can join it. As it is still alone
// on closing, the number goes back to 0.
TEST_F(TextLinkDialogTest, AnUnlinkedTextIsLinkedAloneUntilTheDialogCloses)
{
    TGdrText* T = AddText(0, QStringLiteral("Motor"));
    TTextLinkDialog& F = Open(T, 0);
    EXPECT_GT(T->LinkID(), 0);
    EXPECT_EQ(F.CurrentLinkID, T->LinkID());
    ASSERT_EQ(F.ListView->topLevelItemCount(), 1);
    EXPECT_EQ(F.ListView->topLevelItem(0)->text(2), QStringLiteral("Motor"));
    EXPECT_EQ(F.ListView->topLevelItem(0)->text(1), QStringLiteral("1"));
    delete &F;
    EXPECT_EQ(T->LinkID(), 0);
}

TEST_F(TextLinkDialogTest, AddingTakesTheFirstContentAndAsksForAnotherSet)
{
    TGdrText* A = AddText(0, QStringLiteral("Pump"), 7);
    TGdrText* B = AddText(1, QStringLiteral("Pump"), 7);
    TGdrText* Other = AddText(1, QStringLiteral("Valve"), 9);
    TGdrText* Loose = AddText(1, QStringLiteral("loose"));
    TTextLinkDialog& F = Open(A, 0);
    ASSERT_EQ(F.ListView->topLevelItemCount(), 2);

    // No leaves both sets as they are.
    F.FindAndSet(Other, Pages().Page(1), nullptr);
    EXPECT_TRUE(F.AddBtn->isEnabled());
    // The text already belongs to set 9, so adding it asks first; the answer 2 is No.
    Answerer.ThenMessage(2);
    F.AddBtnClick();
    EXPECT_EQ(Other->LinkID(), 9);
    EXPECT_EQ(Other->TheText(), QStringLiteral("Valve"));
    EXPECT_EQ(F.ListView->topLevelItemCount(), 2);

    const int Steps = Window->MainUndoList()->Count();
    F.FindAndSet(Loose, Pages().Page(1), nullptr);
    // This text has link number 0, so no question comes up and no answer is queued for one.
    F.AddBtnClick();
    EXPECT_EQ(Loose->LinkID(), 7);
    EXPECT_EQ(Loose->TheText(), QStringLiteral("Pump"));
    EXPECT_EQ(F.ListView->topLevelItemCount(), 3);
    // The link and the content are one undoable step.
    ASSERT_EQ(Window->MainUndoList()->Count(), Steps + 1);
    delete &F;
    // One step back has to restore both the number and the content. The dialog is closed
    // beforehand, so it does not take part in the undo.
    WindowUndo(*Window, 1);
    EXPECT_EQ(Loose->LinkID(), 0);
    EXPECT_EQ(Loose->TheText(), QStringLiteral("loose"));
    EXPECT_EQ(B->LinkID(), 7);
}

TEST_F(TextLinkDialogTest, GoingToADeletedTextDropsItsRow)
{
    TGdrText* A = AddText(0, QStringLiteral("X"), 3);
    TGdrText* B = AddText(1, QStringLiteral("X"), 3);
    TTextLinkDialog& F = Open(A, 0);
    ASSERT_EQ(F.ListView->topLevelItemCount(), 2);
    F.ListView->setCurrentItem(F.ListView->topLevelItem(0));
    F.GotoBtnClick();
    EXPECT_EQ(F.ListView->topLevelItemCount(), 2) << "a present text is gone to";
    EXPECT_EQ(Window->CurPage(), Pages().Page(0));
    // DeleteText only takes the text off the page, and the object is freed separately. The dialog
    // is not told, so its second row stays until the user tries to go there.
    Pages().Page(1)->Texts()->DeleteText(B);
    delete B;
    F.ListView->setCurrentItem(F.ListView->topLevelItem(1));
    F.GotoBtnClick();
    EXPECT_EQ(F.ListView->topLevelItemCount(), 1);
    F.UpdateTexts();
    EXPECT_EQ(F.RowText(0), A);
}

TEST_F(TextLinkDialogTest, ASecondWindowTakesTheDialogOver)
{
    TGdrText* A = AddText(0, QStringLiteral("first"));
    Open(A, 0);
    // A local, destroyed before the fixture's destructor runs. The dialog now belongs to this
    // window and is therefore deleted at the end of the test itself.
    TDocWindow Second;
    auto* T = new TGdrText(QStringLiteral("second"), 0, 2500, 0, to_LB, 0, {0, 0, 0});
    T->SetTextType(tt_FreeText);
    Second.Drawing()->Pages()->Page(0)->InsertText(T);
    OpenTextLinkDialog(Second, T, Second.Drawing()->Pages()->Page(0), nullptr);
    TTextLinkDialog* F = TextLinkDialog();
    ASSERT_NE(F, nullptr);
    EXPECT_TRUE(F->IsOwner(&Second));
    EXPECT_FALSE(F->IsOwner(Window.get()));
    // The first text was linked alone, so its number going back to 0 shows that the old dialog was
    // closed properly and not merely moved.
    EXPECT_EQ(A->LinkID(), 0) << "the first window's dialog was freed";
    EXPECT_EQ(F->RowText(0), T);
    delete F;
}

} // namespace
