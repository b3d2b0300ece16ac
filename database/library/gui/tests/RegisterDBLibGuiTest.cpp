#include "database/library/gui/RegisterDBLibGui.h"
#include "database/library/core/DBLanguage.h"
#include "database/library/core/DBLinks.h"
#include "database/library/core/DBLogin.h"
#include "database/library/core/DBLookup.h"
#include "database/library/core/DataBaseSetup.h"
#include "database/library/core/ErrorCapture.h"
#include "database/library/core/tests/DBTestSupport.h"
#include "database/library/gui/tests/EnglishTexts.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

// Before the host shows the library's windows, its hooks ask through the UI kit's family.
TEST(RegisterDBLibGuiTest, HooksGoThroughTheDialogFamilyWithoutWindows)
{
    UseEnglishDBTexts();
    RegisterDBLibGui();
    ASSERT_FALSE(DBWindowsShown());
    std::vector<TDialogRequest> Seen;
    SetDialogAnswerer([&Seen](TDialogRequest& R) {
        Seen.push_back(R);
        R.Result = 1;
        if (R.Kind == TDialogKind::TextInput)
            R.Value = "typed";
    });
    ReportMessage("Caption", "Something happened", mtDBWarning);
    ASSERT_FALSE(Seen.empty());
    EXPECT_EQ(Seen.back().Caption, "Caption");
    EXPECT_EQ(Seen.back().Text, "Something happened");
    EXPECT_EQ(Seen.back().DialogType, mtWarning);

    EXPECT_TRUE(HasDBLoginPrompt());
    EXPECT_TRUE(HasDBLinkConfirm());
    SetDialogAnswerer({});
    UnloadDBLanguage();
}

// With the library's windows shown, a test's answerer still gets the library's messages: a
// field looked up by a name the table lacks is reported through it, not in a window of the
// library that waits for a click.
TEST(RegisterDBLibGuiTest, AFailedFieldLookupReachesTheAnswererAlsoWithTheWindowsShown)
{
    UseEnglishDBTexts();
    // The kit's boxes name their buttons in the program's texts, which lie in its folder.
    const String OldProgram = ProgramFolder();
    SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    RegisterDBLibGui();
    TDBTestFolder Folder;
    TDataBaseSetup Setup;
    Setup.SetDBConnection(Folder.NewDatabase(
        "f.sqlite", {"CREATE TABLE Parts (ARTNO TEXT(20) PRIMARY KEY, DESCR TEXT(40))"}));
    Setup.SetTableName("Parts");
    Setup.SetText("ArticleField", "ARTNO");
    Setup.SetText("HomeDir", Folder.Dir.path());
    Setup.SetDataBaseOn(true);
    TDBDlg Dlg(&Setup);
    ASSERT_TRUE(Dlg.TableOpen());
    SetDBWindowsShown(true);
    std::vector<TDialogRequest> Seen;
    SetDialogAnswerer([&Seen](TDialogRequest& R) {
        Seen.push_back(R);
        R.Result = 1;
    });
    EXPECT_NE(Dlg.FieldTypeOf("DESCR"), ftUnknown);
    EXPECT_TRUE(Seen.empty());
    EXPECT_EQ(Dlg.FieldTypeOf("NOFIELD"), ftUnknown);
    EXPECT_EQ(Dlg.FieldSizeOf("NOFIELD"), -1);
    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_EQ(Seen[0].Text, DBLanguageFormat(16, {"NOFIELD"}));
    EXPECT_EQ(Seen[0].DialogType, mtError);
    SetDialogAnswerer({});
    SetDBWindowsShown(false);
    UnloadDBLanguage();
    SetProgramFolder(OldProgram);
    UnloadLanguageLibraries();
}
