/*
 * Runs ShowFileNewDialog against real template files and an ini file in a scratch folder, and
 * checks what the dialog lists and what it hands back. Tests that expect a dialog queue an answer
 * with Answerer.Then before the call, because the queued callback runs while the form is up and
 * plays the user. The number given to Then closes the form, 1 for OK and 0 for cancel. Groups,
 * Template and the callbacks all build on the folder from Templates(), so ini keys, sub-folders
 * and saved files have to agree. What the user chose is read afterwards from the TFileNewResult
 * and the Create flag.
 */
#include "dialogs/FileNewDialog.h"

#include "foundation/IniHelpers.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "main/cadfile/tests/CadFileTestSupport.h"
#include "main/cadfile/tests/DrawingTestSupport.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/ApplicationData.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A templates folder of real files written by the program's writer, and the user settings that
// name its groups.
class FileNewDialogTest : public cadtest::ProjectFileTest {
protected:
    // This setting alone does not decide what is offered: the test that never calls Groups still
    // expects the program's own templates, because its ini names no Templatepath.
    FileNewDialogTest() { FSettings->SetLibraries(lt_Templates, Templates()); }

    // The closing slash belongs to the value. Callers append "Project/..." directly, and
    // Out.Folder is compared as text with the slash included.
    QString Templates() const { return FDir.File(QStringLiteral("tpl")) + u'/'; }
    // The [Templates] keys (group key = sub-folder) and the template path; folders made.
    void Groups(const QStringList& AKeys, int AView = -100)
    {
        const String Ini = FSettings->UserFileName();
        // Opening for append creates the ini when it is absent and keeps its content when it is
        // there. The temporary QFile closes at the end of the statement, before the ini functions
        // touch the file.
        QFile(Ini).open(QIODevice::Append);
        WriteIniString(Ini, "Libraries", "Templatepath", Templates());
        for (const QString& Key : AKeys) {
            // The sub-folder is the key up to its first capital T: "ProjectTemplates" has it at
            // index 7 and gives "Project". A group name with a capital T of its own would be cut
            // there.
            const QString Sub = Key.left(Key.indexOf(u'T'));
            QDir().mkpath(Templates() + Sub);
            WriteIniString(Ini, "Templates", Key, Sub);
        }
        // -100 means that the test stores no view, so the key stays absent. Any other value, such
        // as 2, is written as it is.
        if (AView != -100)
            WriteIniInteger(Ini, "Templates", "TemplateView", AView);
    }
    // A template file of the group folder with "[TemplateData]" "Size" (none when empty).
    void Template(const QString& ASub, const QString& AName, const QString& ASize,
                  bool AZipped = false)
    {
        // The switch stays on in the shared settings, so each call sets it anew. The default turns
        // it off again after a zipped template.
        FSettings->SetCompressProjectFiles(AZipped);
        auto D = cadtest::NewDrawing();
        // An empty size leaves the key out altogether instead of storing an empty value. "Old"
        // uses this and is expected to be shown as "A4".
        if (!ASize.isEmpty())
            D->ApplicationData()->WriteString("[TemplateData]", "Size", ASize);
        D->ApplicationData()->WriteString("[TemplateData]", "Header", "HEAD1");
        // Groups has to run first, as it makes the sub-folder saved into. A failed ASSERT here
        // leaves only this helper; the calling test records the failure and goes on.
        ASSERT_TRUE(TrySave(*D, QStringLiteral("tpl/") + ASub + u'/' + AName));
    }
    // Looks an entry up by its exact caption, so tests need not know the order of the list. The
    // first match wins, and -1 means absent, which the delete test uses to see that an item is
    // gone.
    static int Row(const TFileNewDialog& F, const QString& ACaption)
    {
        for (int I = 0; I < F.Entries().size(); ++I)
            if (F.Entries()[I].Caption == ACaption)
                return I;
        return -1;
    }
    TScriptedAnswerer Answerer;
};

TEST_F(FileNewDialogTest, GroupsBecomeTabsWithTheirTemplatesPaperNamesAndSizes)
{
    Groups({"ProjectTemplates", "NormalTemplates", "IndexTemplates"});
    Template("Project", "Plain.STD", "3");
    // The same kind of content saved compressed: size and tip must be read from it just as from
    // the plain files.
    Template("Project", "Zipped.std", "A3|ISOA", true);
    Template("Project", "Portrait.STD", "A4v");
    Template("Project", "Odd.STD", "12");
    Template("Project", "Old.STD", "");
    Template("Normal", "Page.STD", "A2|ISOA");
    // A file that is no template, lying in the group folder. It must not be listed, or the count
    // of six entries below would be seven.
    QFile(Templates() + "Project/readme.txt").open(QIODevice::WriteOnly);
    // An ASSERT inside the callback returns from the callback only. Checked is set in its last
    // line, so it proves after the call that the form was shown and every step was reached.
    bool Checked = false;
    Answerer.Then(TDialogKind::Form, 1, [&](TDialogRequest& R) {
        auto* F = qobject_cast<TFileNewDialog*>(R.Form);
        ASSERT_NE(F, nullptr);
        // The index group's folder is empty: its tab lists only the empty page.
        ASSERT_EQ(F->TabControl->count(), 3);
        EXPECT_EQ(F->TabControl->tabText(0), GetLanguageText(1872));
        ASSERT_EQ(F->Entries().size(), 6) << "five templates and the empty project";
        EXPECT_EQ(F->Entries()[0].Caption, u' ' + GetLanguageText(1881) + u' ');
        // Size as saved against name as shown: "3" becomes "A3", "A3|ISOA" loses the part from the
        // bar on, "A4v" becomes "A4" with the other image, "12" stays as it is, and a missing size
        // counts as "A4".
        const struct {
            const char* Caption;
            const char* Shown;
            int Image;
        } Cases[] = {{"Plain", "A3", 1},
                     {"Zipped", "A3", 1},
                     {"Portrait", "A4", 2},
                     {"Odd", "12", 1},
                     {"Old", "A4", 1}};
        for (const auto& C : Cases) {
            const int I = Row(*F, C.Caption);
            ASSERT_GE(I, 0) << C.Caption;
            EXPECT_EQ(F->Entries()[I].DisplayName(), QString::fromLatin1(C.Shown)) << C.Caption;
            EXPECT_EQ(F->Entries()[I].ImageIndex(), C.Image) << C.Caption;
            EXPECT_TRUE(F->Entries()[I].Tip.contains("HEAD1")) << C.Caption;
            // Thousands of bytes, no decimals.
            const qint64 Bytes = QFileInfo(F->Entries()[I].FileName).size();
            EXPECT_EQ(F->DetailView->topLevelItem(I)->text(1),
                      QLocale().toString(double(Bytes / 1000), 'f', 0) + " KB");
        }
        // Switching the tab refills Entries, so rows found on the project tab mean nothing here.
        F->TabControl->setCurrentIndex(2);
        EXPECT_EQ(F->Entries().size(), 1);
        EXPECT_EQ(F->Entries()[0].Caption, u' ' + GetLanguageText(1882) + u' ');
        F->TabControl->setCurrentIndex(0);
        // The selection comes last, after the return to the project tab, because OK takes the
        // current entry of the current tab.
        F->SetCurrentIndex(Row(*F, "Zipped"));
        Checked = true;
    });
    // Starts as true, so the false expected below must have been written by the call.
    bool Create = true;
    TFileNewResult Out;
    ASSERT_TRUE(ShowFileNewDialog(true, TemplatePageFunctions(), Create, Out));
    EXPECT_TRUE(Checked);
    EXPECT_FALSE(Create) << "the project choice was left on";
    EXPECT_FALSE(Out.PageTemplate);
    EXPECT_EQ(Out.PageFunction, pf_Normal);
    EXPECT_EQ(Out.Folder, Templates() + "Project/");
    EXPECT_EQ(Out.FileName, Templates() + "Project/Zipped.std");
}

TEST_F(FileNewDialogTest, WithoutTheProjectGroupTheFirstTabIsAPageGroup)
{
    Groups({"NormalTemplates", "DividerTemplates"});
    Template("Normal", "Page.STD", "A3|ISOA");
    Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        auto* F = qobject_cast<TFileNewDialog*>(R.Form);
        EXPECT_EQ(F->TabControl->tabText(0), GetLanguageText(1873));
        // Row 0 is the empty page. Choosing it is a valid answer: the call returns true and
        // PageTemplate is set, but FileName stays empty.
        F->SetCurrentIndex(0);
    });
    bool Create = true;
    TFileNewResult Out;
    ASSERT_TRUE(ShowFileNewDialog(true, TemplatePageFunctions(), Create, Out));
    EXPECT_TRUE(Out.PageTemplate);
    EXPECT_TRUE(Out.FileName.isEmpty()) << "the empty entry";

    // Cancel writes nothing.
    Answerer.Then(TDialogKind::Form, 0);
    TFileNewResult Untouched;
    // A marker value: had cancel cleared or refilled the result, the text would be gone.
    Untouched.Folder = "kept";
    EXPECT_FALSE(ShowFileNewDialog(true, TemplatePageFunctions(), Create, Untouched));
    EXPECT_EQ(Untouched.Folder, QStringLiteral("kept"));
    // Create is not set again between the two calls, so this is the false left by the accepted
    // dialog.
    EXPECT_FALSE(Create);
}

TEST_F(FileNewDialogTest, NoTemplatePathOrNoGroupFolderShowsNoDialog)
{
    const String Ini = FSettings->UserFileName();
    QFile(Ini).open(QIODevice::Append);
    // A blank folder of the settings: no templates, not even the program's own.
    WriteIniString(Ini, "Libraries", "Templatepath", String());
    // The first pass runs with the blank path. In the second, Groups overwrites it with a real
    // folder but adds no group key and no sub-folder. Both must return true, so the caller can go
    // on with an empty project.
    for (const bool WithPath : {false, true}) {
        if (WithPath)
            Groups({});
        bool Create = true;
        TFileNewResult Out;
        EXPECT_TRUE(ShowFileNewDialog(true, TemplatePageFunctions(), Create, Out));
        EXPECT_FALSE(Create);
        EXPECT_TRUE(Out.FileName.isEmpty() && Out.Folder.isEmpty());
        // No answer was prepared, and the list of asked dialogs is never cleared, so it has to be
        // empty after both passes.
        EXPECT_TRUE(Answerer.Asked().empty()) << "no dialog";
    }
}

// Settings that never named a templates folder offer the program's own for new pages, each
// group from its sub-folder of "Templates" in the program folder.
TEST_F(FileNewDialogTest, WithoutATemplatesFolderTheProgramsOwnAreOffered)
{
    const String OldProgram = ProgramFolder();
    SetProgramFolder(FDir.File(QStringLiteral("prog")) + u'/');
    // Both group folders exist, and an empty group still gets a tab. The single tab expected below
    // therefore comes from asking for pf_Part alone.
    for (const char* Group : {"prog/Templates/Parts", "prog/Templates/Index"})
        ASSERT_TRUE(QDir().mkpath(FDir.File(QString::fromLatin1(Group))));
    auto D = cadtest::NewDrawing();
    ASSERT_TRUE(TrySave(*D, QStringLiteral("prog/Templates/Parts/Parts list.STD")));
    bool Shown = false;
    Answerer.Then(TDialogKind::Form, 1, [&](TDialogRequest& R) {
        auto* F = qobject_cast<TFileNewDialog*>(R.Form);
        ASSERT_NE(F, nullptr);
        ASSERT_EQ(F->TabControl->count(), 1) << "the parts list group alone";
        F->SetCurrentIndex(Row(*F, "Parts list"));
        Shown = true;
    });
    bool Create = false;
    TFileNewResult Out;
    // The result is only kept here and asserted after the old program folder is back, because a
    // failed ASSERT leaves the test at once and later tests would run with the scratch folder.
    const bool Chosen = ShowFileNewDialog(false, {pf_Part}, Create, Out);
    // A new project starts without them, as without templates.
    bool CanCreate = true;
    TFileNewResult None;
    EXPECT_TRUE(ShowFileNewDialog(true, TemplatePageFunctions(), CanCreate, None));
    EXPECT_FALSE(CanCreate);
    EXPECT_TRUE(None.FileName.isEmpty());
    SetProgramFolder(OldProgram);
    ASSERT_TRUE(Chosen);
    EXPECT_TRUE(Shown);
    EXPECT_EQ(Out.PageFunction, pf_Part);
    EXPECT_EQ(Out.FileName, FDir.File(QStringLiteral("prog/Templates/Parts/Parts list.STD")));
}

TEST_F(FileNewDialogTest, SwitchingTabsDropsTheSortAndTheViewIsStoredOnlyOnOk)
{
    // The stored view 2 opens the detail list; 0, written further down, stands for the large
    // icons.
    Groups({"ProjectTemplates", "NormalTemplates"}, 2);
    Template("Project", "B.STD", "A3|ISOA");
    Template("Project", "A.STD", "A3|ISOA");
    Template("Normal", "C.STD", "A3|ISOA");
    Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        auto* F = qobject_cast<TFileNewDialog*>(R.Form);
        EXPECT_EQ(F->Views->currentWidget(), static_cast<QWidget*>(F->DetailView));
        EXPECT_TRUE(F->DetailsToolBtn->isChecked());
        // The first call sorts upwards: the empty entry, whose caption starts with a blank, comes
        // first, then A at 1 and B at 2. The second call on the same column turns the order round,
        // so B is at 0 and the empty entry is not held at the top.
        F->SortByColumn(0);
        EXPECT_EQ(F->Entries()[1].Caption, QStringLiteral("A"));
        F->SortByColumn(0);
        EXPECT_EQ(F->Entries()[0].Caption, QStringLiteral("B")) << "descending";
        EXPECT_TRUE(F->DetailView->header()->isSortIndicatorShown());
        F->TabControl->setCurrentIndex(1);
        // -1 means that no column is sorted. Going back to the first tab must not bring the old
        // sort back either.
        EXPECT_EQ(F->ColumnToSort(), -1);
        EXPECT_FALSE(F->DetailView->header()->isSortIndicatorShown());
        F->TabControl->setCurrentIndex(0);
        EXPECT_EQ(F->ColumnToSort(), -1);
        F->LargeIconsToolBtn->click();
    });
    // Both answers are queued before the first call and are used in order, so this one meets the
    // second dialog, which opens with the view the first one stored.
    Answerer.Then(TDialogKind::Form, 0, [](TDialogRequest& R) {
        auto* F = qobject_cast<TFileNewDialog*>(R.Form);
        EXPECT_EQ(F->Views->currentWidget(), static_cast<QWidget*>(F->ListView))
            << "large icons since the last OK";
        F->DetailsToolBtn->click();
    });
    const String Ini = FSettings->UserFileName();
    // Two passes with the same expected value: OK replaces the 2 by 0, then cancel leaves the 0
    // although details was clicked. The default -1 would show a missing key.
    for (const int Expected : {0, 0}) {
        bool Create = false;
        TFileNewResult Out;
        ShowFileNewDialog(true, TemplatePageFunctions(), Create, Out);
        EXPECT_EQ(ReadIniInteger(Ini, "Templates", "TemplateView", -1), Expected);
    }
}

TEST_F(FileNewDialogTest, AReadOnlyGroupHidesCreateAndAUsersTempFileIsUntouched)
{
    Groups({"ProjectTemplates", "NormalTemplates"});
    Template("Project", "T.STD", "A3|ISOA");
    Template("Normal", "N.STD", "A3|ISOA");
    // The user's file is there before the dialog finds out whether the folder can be written.
    // Whatever it does for that, this file must keep its content.
    const QString Probe = Templates() + "Project/temp.txt";
    {
        // The inner block closes the file, so its text is on disk before the folder loses its
        // write permission.
        QFile F(Probe);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("the user's notes");
    }
    // Reading and entering stay allowed, so the templates can still be listed; only making and
    // removing files in the folder is barred.
    ASSERT_TRUE(QFile::setPermissions(Templates() + "Project",
                                      QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        auto* F = qobject_cast<TFileNewDialog*>(R.Form);
        EXPECT_FALSE(F->CreateVisible());
        F->TabControl->setCurrentIndex(1);
        EXPECT_TRUE(F->CreateVisible());
        // Create is chosen only after the switch to the writable group, the one where the choice
        // is shown. Row 1 is "N", after the empty page.
        F->SetCreateChosen(true);
        F->SetCurrentIndex(1);
    });
    bool Create = true;
    TFileNewResult Out;
    ASSERT_TRUE(ShowFileNewDialog(true, TemplatePageFunctions(), Create, Out));
    EXPECT_TRUE(Create) << "create template on a writable group";
    EXPECT_TRUE(Out.PageTemplate);
    // Write permission has to come back, since files cannot be removed from a folder without it
    // and the scratch folder could not be cleared.
    QFile::setPermissions(Templates() + "Project",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile F(Probe);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_EQ(F.readAll(), QByteArray("the user's notes"));
}

TEST_F(FileNewDialogTest, DeletingAsksAndAFailedDeleteKeepsTheItemAndNamesTheFile)
{
    Groups({"ProjectTemplates"});
    Template("Project", "Gone.STD", "A3|ISOA");
    Template("Project", "Keep.STD", "A3|ISOA");
    Answerer.Then(TDialogKind::Form, 0, [this](TDialogRequest& R) {
        auto* F = qobject_cast<TFileNewDialog*>(R.Form);
        F->SetCurrentIndex(Row(*F, "Keep"));
        // Each message answer is queued just before the call that asks. Here 2 is No, and
        // DeleteCurrent reports false with the item still listed.
        Answerer.ThenMessage(2); // No
        EXPECT_FALSE(F->DeleteCurrent());
        EXPECT_GE(Row(*F, "Keep"), 0);
        // Removed behind the dialog's back: the delete fails, is reported and keeps the item.
        F->SetCurrentIndex(Row(*F, "Gone"));
        ASSERT_TRUE(QFile::remove(Templates() + "Project/Gone.STD"));
        // Two answers for one call, in the order of the messages: Yes to the question, then OK to
        // the report that the delete failed.
        Answerer.ThenMessage(1);
        Answerer.ThenMessage(1, [this](TDialogRequest& M) {
            EXPECT_TRUE(M.Text.contains(Templates() + "Project/Gone.STD")) << M.Text.toStdString();
        });
        EXPECT_FALSE(F->DeleteCurrent());
        EXPECT_GE(Row(*F, "Gone"), 0);
        F->SetCurrentIndex(Row(*F, "Keep"));
        Answerer.ThenMessage(1);
        EXPECT_TRUE(F->DeleteCurrent());
        EXPECT_EQ(Row(*F, "Keep"), -1);
    });
    bool Create = true;
    TFileNewResult Out;
    ShowFileNewDialog(true, TemplatePageFunctions(), Create, Out);
    // The form was closed with 0, yet the file is gone: a confirmed delete takes effect at once
    // and cancel does not bring it back.
    EXPECT_FALSE(QFileInfo::exists(Templates() + "Project/Keep.STD"));
    // Nothing may be left over, which proves that each prepared message was really shown.
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(FileNewDialogTest, TemplateDataAndPageFunctionNames)
{
    auto D = cadtest::NewDrawing();
    D->AddPage(doctest::NewPage("1"));
    TDocPage* P = D->Pages()->Page(0);
    SaveTemplateData(*D, *P);
    // "none" is the default of the read, so it stands for a missing key and cannot be mistaken for
    // a stored empty value.
    EXPECT_EQ(D->ApplicationData()->ReadString("[TemplateData]", "Size", "none"), P->SizeName());
    EXPECT_EQ(D->ApplicationData()->ReadString("[TemplateData]", "Header", "none"),
              QStringLiteral("none"))
        << "no page header: the key is erased";

    // The template flag matters for pf_Normal, which has text 676 with it and 32 without. A text
    // number of 0 marks a function without a name, for which an empty string is expected.
    const struct {
        bool Template;
        TPageFunction Function;
        Word Text;
    } Cases[] = {{true, pf_Normal, 676},  {false, pf_Normal, 32}, {false, pf_Index, 679},
                 {true, pf_Part, 680},    {false, pf_Comp, 902},  {false, pf_Term, 982},
                 {false, pf_Cable, 1021}, {false, pf_PLC, 1034},  {false, pf_Divider, 1700},
                 {false, pf_Unit, 0}};
    for (const auto& C : Cases)
        EXPECT_EQ(PageFunctionName(C.Template, C.Function),
                  C.Text ? GetLanguageText(C.Text) : String())
            << int(C.Function);
}

} // namespace
