/*
 * Checks how new pages enter a document window: the choice of kind, the follow-up question, then
 * format, numbering, designation and undo. AskAndInsertNewPage asks for the page function first
 * and then for a template (normal page) or a title (divider), while InsertNewPage is given the
 * function. Answers are queued in the order the questions come, before the call that asks them. A
 * final Pending() of 0 shows that none was left over.
 */
#include "dialogs/NewPage.h"

#include "dialogs/FileNewDialog.h"

#include "designations/ReferenceIDs.h"
#include "dialogs/tests/PageWindowFixture.h"
#include "docwindow/DocWindowServices.h"
#include "editing/WindowUndo.h"
#include "foundation/IniHelpers.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRadioButton>

namespace {

using dlgtest::PageWindowTest;

// The new-page dialog answered with the page function (Cancel: nothing chosen).
void ChooseFunction(TScriptedAnswerer& A, TPageFunction AFunction, bool AOk = true)
{
    A.Then(TDialogKind::Form, AOk ? 1 : 0, [AFunction](TDialogRequest& R) {
        auto* F = qobject_cast<TNewPageDialog*>(R.Form);
        ASSERT_NE(F, nullptr);
        EXPECT_EQ(F->ItemIndex(), 0) << "the normal page is preselected";
        // The row is looked up in the offered list because its position depends on the program
        // type.
        F->SetItemIndex(int(F->PageFunctions().indexOf(AFunction)));
    });
}

// The template chooser of a normal page (the program ships a normal page template) answered
// with its first entry, the empty page.
void ChooseEmptyPage(TScriptedAnswerer& A)
{
    // No entry is set here: OK takes whatever the dialog preselects, which is why the index is
    // checked.
    A.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        auto* F = qobject_cast<TFileNewDialog*>(R.Form);
        ASSERT_NE(F, nullptr);
        EXPECT_EQ(F->CurrentIndex(), 0) << "the empty page is preselected";
    });
}

class NewPageTest : public PageWindowTest {
protected:
    // The program type is global and outlives the test, so it is put back to 0 for the tests that
    // follow.
    ~NewPageTest() override { SetProgramType(0); }
};

TEST_F(NewPageTest, TheOfferedPageFunctionsFollowTheProgramType)
{
    const QList<TPageFunction> Common = {pf_Normal, pf_Ignore, pf_Unit, pf_Index, pf_Part};
    const struct {
        int Type;
        // Only the functions after the common five are listed, in the order they are offered. The
        // order matters, because whole lists are compared.
        QList<TPageFunction> Then;
    } Cases[] = {
        {0, {pf_Comp, pf_Divider}},
        {1, {pf_Divider}},
        {2, {pf_Comp, pf_Term, pf_Cable, pf_PLC, pf_Divider}},
        {3, {pf_Comp, pf_Power, pf_Divider}},
        {4, {pf_Divider}},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(OfferedPageFunctions(C.Type, false), Common + C.Then) << C.Type;
        EXPECT_EQ(OfferedPageFunctions(C.Type, true), Common + C.Then + QList{pf_Standard})
            << C.Type;
    }
    SetProgramType(2);
    TNewPageDialog Form(nullptr, true);
    // Type 2 offers the five common functions and five of its own; the true passed to the dialog
    // adds pf_Standard, which makes 11.
    ASSERT_EQ(Form.PageFunctions().size(), 11);
    EXPECT_EQ(Form.windowTitle(), GetLanguageText(674));
}

TEST_F(NewPageTest, TheArrowKeysChooseTheKindAndReturnTakesIt)
{
    TNewPageDialog Form(nullptr, true);
    Form.show();
    // QApplication::focusWidget() is null while no window of the program is active, so the form
    // must be active before keys are sent.
    QApplication::setActiveWindow(&Form);
    ASSERT_EQ(QApplication::focusWidget(), Form.findChildren<QRadioButton*>().value(0));
    for (int K = 0; K < 2; ++K) {
        QKeyEvent Down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        // The focus widget is asked for anew each time, since an arrow key moves the focus to the
        // next button. Two presses lead from item 0 to item 2.
        QApplication::sendEvent(QApplication::focusWidget(), &Down);
    }
    EXPECT_EQ(Form.ItemIndex(), 2);
    QKeyEvent Return(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &Return);
    EXPECT_EQ(Form.result(), QDialog::Accepted);
}

TEST_F(NewPageTest, AtTheEndThePageTakesTheCurrentFormatInTheMiddleTheFollowingOne)
{
    MakePages({"1", "2", "3"});
    // Pages 2 and 3 get different formats so that the new page's size tells which page it was
    // copied from.
    Pages().Page(1)->SetSize(QStringLiteral("A4|ISOA"));
    Pages().Page(2)->SetSize(QStringLiteral("A2|ISOA"));
    Window->ChangePage(1, false, false);

    // At the end, with page 1 current: page 1's format.
    ChooseFunction(Answerer, pf_Ignore);
    // The position counts from 1: with three pages, 4 means behind the last one, and the new page
    // gets index 3.
    ASSERT_TRUE(AskAndInsertNewPage(Window.get(), 4, 0, false, true));
    ASSERT_EQ(Pages().Count(), 4);
    EXPECT_EQ(Pages().Page(3)->SizeName(), Pages().Page(0)->SizeName());
    EXPECT_EQ(Pages().Page(3)->PageFunction(), pf_Ignore);

    // In front of page "3": its format, and the pages after it renumbered.
    const int Steps = Window->MainUndoList()->Count();
    ChooseFunction(Answerer, pf_Normal);
    ChooseEmptyPage(Answerer);
    // Position 3 puts the page at index 2. The old pages "3" and "4" become "4" and "5", and the
    // new one takes "3".
    ASSERT_TRUE(AskAndInsertNewPage(Window.get(), 3, 2, false, true));
    EXPECT_EQ(Pages().Page(2)->SizeName(), QStringLiteral("A2|ISOA"));
    EXPECT_EQ(Numbers(), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Window->MainUndoList()->Count(), Steps + 1) << "one step";
    // Inserting and renumbering share one step, so a single undo removes the page and brings the
    // old numbers back.
    WindowUndo(*Window, 1);
    EXPECT_EQ(Numbers(), QStringList({"1", "2", "3", "4"}));

    // Suffix numbering keeps the numbers of the pages after it.
    InsertNewPage(Window.get(), 2, 1, pf_Normal, String(), false, true);
    // The new page lands at index 1, between "1" and "2". Both neighbours keep their numbers, so
    // it is only required not to be "2".
    EXPECT_EQ(Pages().Count(), 5);
    EXPECT_EQ(Pages().Page(0)->PageNumber(), QStringLiteral("1"));
    EXPECT_EQ(Pages().Page(2)->PageNumber(), QStringLiteral("2"));
    EXPECT_NE(Pages().Page(1)->PageNumber(), QStringLiteral("2"));
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(NewPageTest, CancelledQuestionsInsertNothingAndAnswerFalse)
{
    MakePages({"1", "2"});
    // Cancel ends the questions here, so no template answer is queued.
    ChooseFunction(Answerer, pf_Normal, false);
    EXPECT_FALSE(AskAndInsertNewPage(Window.get(), 3, 1, false, false));
    // The divider's title question cancelled.
    ChooseFunction(Answerer, pf_Divider);
    Answerer.Then(TDialogKind::TextInput, 0);
    EXPECT_FALSE(AskAndInsertNewPage(Window.get(), 3, 1, false, false));
    // No window: nothing.
    ChooseFunction(Answerer, pf_Normal);
    ChooseEmptyPage(Answerer);
    // Both questions are still asked without a window: the Pending() check below holds only if
    // these two answers were used.
    EXPECT_FALSE(AskAndInsertNewPage(nullptr, 3, 1, false, false));
    EXPECT_EQ(Pages().Count(), 2);
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(NewPageTest, ASchematicPageTakesTheCurrentPagesDesignationADividerDoesNot)
{
    MakePages({"1"});
    TDocPage* First = Pages().Page(0);
    // The raw pointer that MergeStringReferenceID returns is wrapped at once and handed over to
    // the page.
    First->ReplaceReferenceID(
        std::unique_ptr<TObjectRefID>(D().ReferenceIDs()->MergeStringReferenceID(
            TAspectArray<String>{QStringLiteral("=A1"), String(), String()}, First)));
    ASSERT_TRUE(InsertNewPage(Window.get(), 2, 0, pf_Normal, String(), false, false));
    ASSERT_NE(Pages().Page(1)->ReferenceID(), nullptr);
    EXPECT_TRUE(TObjectRefID::Equals(Pages().Page(1)->ReferenceID(), First->ReferenceID(), true));
    // Page 1 is made current again so that the divider has a designation it could have taken.
    Window->ChangePage(1, false, false);
    Answerer.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) { R.Value = "Chapter"; });
    ASSERT_TRUE(InsertNewPage(Window.get(), 3, 0, pf_Divider, String(), false, false));
    TDocPage* Divider = Pages().Page(2);
    EXPECT_EQ(Divider->PageFunction(), pf_Divider);
    // A missing designation and an empty one both count as none.
    EXPECT_TRUE(!Divider->ReferenceID() || Divider->ReferenceID()->Empty());
}

TEST_F(NewPageTest, ANormalPageOffersItsTemplateGroupAndATemplateInsertsItsPages)
{
    MakePages({"1", "2"});
    // The closing slash is needed, as folder and file names are appended to this string directly.
    const QString Templates = Settings.Folder.Path() + QStringLiteral("/tpl/");
    QDir().mkpath(Templates + "Pages");
    const String Ini = Settings->UserFileName();
    // Opening for append creates the file if it does not exist and keeps its content if it does.
    QFile(Ini).open(QIODevice::Append);
    WriteIniString(Ini, "Libraries", "TemplatePath", Templates);
    // The value names a folder below TemplatePath, here tpl/Pages, where the template is saved
    // below.
    WriteIniString(Ini, "Templates", "NormalTemplates", "Pages");
    Settings->SetLibraries(lt_Templates, Templates);
    {
        // The window lives only in this block, so it is gone before the template is used. Its
        // drawing starts with one page, and the added one makes two: the count later rises from 3
        // to 5.
        TDocWindow Source;
        Source.Drawing()->AddPage(doctest::NewPage("2"));
        Source.FileSaveAs(ls_Project, Templates + "Pages/Two pages.STD", true);
        ASSERT_TRUE(QFileInfo::exists(Templates + "Pages/Two pages.STD"));
    }
    const auto ChooseTemplate = [this](const QString& ACaption) {
        // The caption is captured by value because this lambda runs after ChooseTemplate has
        // returned.
        Answerer.Then(TDialogKind::Form, 1, [ACaption](TDialogRequest& R) {
            auto* F = qobject_cast<TFileNewDialog*>(R.Form);
            ASSERT_NE(F, nullptr);
            ASSERT_EQ(F->GroupCount(), 1) << "the normal pages' group only";
            // If no caption matches, the preselected entry stays, and the page count checked after
            // the insertion gives it away.
            for (int I = 0; I < F->Entries().size(); ++I)
                if (F->Entries()[I].Caption.trimmed() == ACaption)
                    F->SetCurrentIndex(I);
        });
    };
    // The empty entry: a plain page.
    ChooseFunction(Answerer, pf_Normal);
    ChooseTemplate(GetLanguageText(1882));
    ASSERT_TRUE(AskAndInsertNewPage(Window.get(), 3, 1, false, false));
    EXPECT_EQ(Pages().Count(), 3);
    // A template: its pages.
    ChooseFunction(Answerer, pf_Normal);
    ChooseTemplate("Two pages");
    EXPECT_TRUE(AskAndInsertNewPage(Window.get(), 4, 2, false, false));
    EXPECT_EQ(Pages().Count(), 5);
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(NewPageTest, NextPageOnTheLastPageAsksForTheNewPage)
{
    MakePages({"1", "2"});
    // Page numbers count from 1, so this is the last page and ViewNextPageClick has no page to go
    // to.
    Window->ChangePage(2, false, false);
    ChooseFunction(Answerer, pf_Normal);
    ChooseEmptyPage(Answerer);
    Window->ViewNextPageClick(nullptr);
    ASSERT_EQ(Pages().Count(), 3);
    // The command also moves on to the page it has just inserted.
    EXPECT_EQ(Window->CurPage(), Pages().Page(2));
    EXPECT_EQ(Answerer.Pending(), 0);
}

} // namespace
