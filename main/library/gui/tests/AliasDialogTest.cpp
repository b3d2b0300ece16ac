// The alias dialog: the grid of the settings' aliases, a new alias through the menu, an alias in
// use that stays, and the refusal while a project is open.

#include "library/gui/AliasDialog.h"

#include "foundation/DefsObject.h"
#include "foundation/Language.h"
#include "model/tests/ModelTestSettings.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QMenu>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Each test gets two aliases, LIB and OLD, whose folders hold one file each, plus a folder "new"
// that no alias names. Dialogs opened during a test are answered at once by the lambda set in the
// constructor, so nothing waits for a user; their texts collect in Requests.
class AliasDialogTest : public ::testing::Test {
protected:
    // Folders must stay declared before Settings, because members are built in declaration order
    // and the settings text already asks Folders for its two paths.
    AliasDialogTest()
        : Texts(), Settings(QString("[LibraryAlias]\nLIB=%1\nOLD=%2\n")
                                .arg(Folders.File("lib"), Folders.File("old")))
    {
        Folders.Write("lib/a.sym", "x");
        Folders.Write("old/b.sym", "x");
        Folders.Write("new/c.sym", "x");
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Requests << ARequest.Text;
            // Typed is read when the question comes, so a test can change it between two calls.
            if (ARequest.Kind == TDialogKind::TextInput)
                ARequest.Value = Typed;
            ARequest.Result = 1;
        });
    }
    // The answerer captured this, so it is taken away before the fixture's members are destroyed.
    ~AliasDialogTest() override { SetDialogAnswerer({}); }
    static QStringList Names(const TAliasDialog& ADialog)
    {
        QStringList names;
        for (const TAliasRow& row : ADialog.Rows())
            names << row.Name;
        return names;
    }
    mrltest::TempDir Folders;
    modeltest::TEnglishTexts Texts;
    modeltest::TTestSettings Settings;
    QStringList Requests;
    String Typed;
};

TEST_F(AliasDialogTest, TheGridShowsTheAliasesAndANewOneJoinsThem)
{
    TAliasDialog dialog(*Aliases(), true);
    EXPECT_EQ(dialog.windowTitle(), "Library aliases");
    EXPECT_EQ(Names(dialog), QStringList({"LIB", "OLD"}));
    // The settings text gave the folder without a final slash; the row shows it with one.
    EXPECT_EQ(dialog.Rows()[0].Folder, Folders.File("lib") + "/");
    EXPECT_TRUE(dialog.UseAliasChk()->isChecked());

    Typed = "NEW";
    dialog.ChooseFolder = [this](const String&, const String&) { return Folders.File("new"); };
    dialog.MakeNewAlias();
    EXPECT_EQ(Names(dialog), QStringList({"LIB", "OLD", "NEW"}));
    // This has to be an ASSERT, since index 2 is read on the next line.
    ASSERT_EQ(Aliases()->Count(), 3);
    EXPECT_EQ(Aliases()->GetAliasRealPath(2), Folders.File("new") + "/");
    EXPECT_TRUE(dialog.Changed());

    // A name already in the grid is refused; a new name without folder leaves no row.
    Typed = "lib";
    // "lib" differs from the existing "LIB" in case alone. ChooseFolder still returns a usable
    // folder here, so it is the name that causes the refusal.
    dialog.MakeNewAlias();
    Typed = "NOFOLDER";
    dialog.ChooseFolder = [](const String&, const String&) { return String(); };
    dialog.MakeNewAlias();
    EXPECT_EQ(Names(dialog), QStringList({"LIB", "OLD", "NEW"}));
}

TEST_F(AliasDialogTest, AnAliasInUseIsNotDeleted)
{
    Settings->PageHeaders1()->Clear();
    // The header is stored as a full path without the alias name, so the dialog has to recognise
    // by folder that LIB is in use.
    Settings->PageHeaders1()->Add(Folders.File("lib") + "/a.sym");
    TAliasDialog dialog(*Aliases(), true);
    dialog.SetCurrentRow(0);
    dialog.DeleteAlias();
    EXPECT_EQ(Names(dialog), QStringList({"LIB", "OLD"}));
    EXPECT_EQ(Aliases()->Count(), 2);
    ASSERT_FALSE(Requests.isEmpty());
    EXPECT_TRUE(Requests.last().contains("LIB") && Requests.last().contains("page headers"))
        << Requests.join("\n").toStdString();
    // The file names are full again.
    EXPECT_EQ(Settings->PageHeaders1()->Strings(0), Folders.File("lib") + "/a.sym");

    // The refused delete left both rows in place, so row 1 is still OLD, which the page headers do
    // not use.
    dialog.SetCurrentRow(1);
    dialog.DeleteAlias();
    EXPECT_EQ(Names(dialog), QStringList({"LIB"}));
    EXPECT_EQ(Aliases()->Count(), 1);
}

TEST_F(AliasDialogTest, WithAProjectOpenTheMenuIsRefused)
{
    TAliasDialog dialog(*Aliases(), false);
    dialog.ShowPopupAt(QPoint(10, 10));
    // Exactly one message is expected, and the check also guards the access to Requests[0].
    ASSERT_EQ(Requests.size(), 1);
    EXPECT_EQ(Requests[0], GetLanguageTextNoHotkey(104));
    EXPECT_FALSE(dialog.AliasDataChangePopUp()->isVisible());
}

} // namespace
