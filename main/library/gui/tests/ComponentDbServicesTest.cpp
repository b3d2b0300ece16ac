// The document window's article look-ups against a copy of the sample database.

#include "database/library/client/KvnDBDlg.h"
#include "docwindow/DocCommandServices.h"
#include "foundation/GlobalSettings.h"
#include "library/gui/RegisterLibraryGui.h"
#include "library/tests/LibraryTestSupport.h"
#include "model/tests/ModelTestSettings.h"
#include "tests/testmain/TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Runs the registered look-up functions as the document window would get them, with the database
// copy opened first. The tests switch process-wide flags, so the state is kept in Saved and put
// back after each test.
class ComponentDbServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(librarytest::OpenSampleDatabase(Db.Path()));
        RegisterComponentDbServices();
    }
    void TearDown() override
    {
        SettingsProcessState() = Saved;
        librarytest::CloseDatabase();
    }
    modeltest::TTestSettings Settings;
    mrltest::TempDir Db;
    // Copied while the fixture is built, after Settings and before SetUp opens the database, so it
    // holds the state from before the test changed anything.
    TSettingsProcessState Saved = SettingsProcessState();
};

TEST_F(ComponentDbServices, ArticlesAreFoundInEitherArticleFieldAndNothingElse)
{
    // The leading :: is needed: inside the test the plain name means the fixture class, which
    // hides the function.
    const TComponentDbServices& S = ::ComponentDbServices();
    ASSERT_TRUE(S.FindArticle);
    EXPECT_TRUE(S.FindArticle("ARK-KA1011"));
    EXPECT_TRUE(S.FindArticle("ALT-0022")) << "an alternative number is an article too";
    EXPECT_FALSE(S.FindArticle("NO-SUCH"));
    EXPECT_FALSE(S.FindArticle(""));
}

TEST_F(ComponentDbServices, TheDatabaseTextNamesFileAndTableOnlyWhileTheDatabaseIsOn)
{
    const TComponentDbServices& S = ::ComponentDbServices();
    ASSERT_TRUE(S.DatabaseText);
    // Both flags are set before the check that the database counts as on; the text below depends
    // on that.
    SettingsProcessState().MainWindowExists = true;
    SettingsProcessState().DatabaseOnFlag = true;
    ASSERT_TRUE(IsDatabaseOn());
    const String Text = S.DatabaseText();
    const String File = kvndbdlg::GetDatabaseFileName();
    ASSERT_FALSE(File.isEmpty());
    EXPECT_EQ(Text, File + " (" + kvndbdlg::GetDBTableName() + ")");
    EXPECT_TRUE(QFileInfo(File).absolutePath().startsWith(QFileInfo(Db.Path()).absolutePath()))
        << Text.toStdString();
    // The same function now gives an empty text, so it looks at the flag on each call and keeps no
    // earlier answer.
    SettingsProcessState().DatabaseOnFlag = false;
    EXPECT_EQ(S.DatabaseText(), "");
}

} // namespace
