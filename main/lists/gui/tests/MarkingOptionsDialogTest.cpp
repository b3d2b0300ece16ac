// The marking-print options on a template folder of two terminal templates.

#include "lists/gui/MarkingOptionsDialog.h"

#include "foundation/CodePage.h"
#include "foundation/ProgramState.h"
#include "main/model/tests/ModelTestSettings.h"
#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Writes two templates into a temporary folder and fills a request whose command names the first
// of them. The home folder and the code page outlive the fixture, so TearDown puts both back for
// the tests that follow.
class MarkingOptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramCodePage(1252);
        OldHome = HomeFolder();
        SetHomeFolder(Settings.Path() + QLatin1Char('/'));
        Folder = Data.File(QStringLiteral("filter"));
        ASSERT_TRUE(QDir().mkpath(Folder));
        Data.Write(QStringLiteral("filter/KVNTermA.mis"), "<VARIANT>First<VARIANT>\r\n");
        Data.Write(QStringLiteral("filter/KVNTermB.mis"), "<VARIANT>Second<VARIANT>\r\n");
        Settings.Write(QStringLiteral("MPrintProSetup.ini"), "[TypeOfList]\r\n");
        Request.ToolFile = Settings.File(QStringLiteral("MPrintProSetup.ini"));
        Request.Identifier = QStringLiteral("MPrintPro");
        Request.Key = QStringLiteral("Term");
        // The name after -ImportFilter:'' is the part the dialog exchanges: KVNTermA.mis becomes
        // KVNTermB.mis or CSV in the tests below.
        Request.Command = QStringLiteral("dresmo /PARM\"''%filename%'' -ImportFilter:''") + Folder +
                          QStringLiteral("/KVNTermA.mis''\"");
    }
    void TearDown() override
    {
        SetHomeFolder(OldHome);
        SetProgramCodePage(0);
    }
    modeltest::TEnglishTexts Texts;
    mrltest::TempDir Settings;
    mrltest::TempDir Data;
    // Data.File is called while this member is built, so Data has to be declared above it.
    mrltest::ScopedEnv DataHome{"XDG_DATA_HOME", Data.File(QStringLiteral("home"))};
    QString OldHome;
    QString Folder;
    TMarkingOptionsRequest Request;
};

TEST_F(MarkingOptionsDialogTest, TheChosenTemplateGoesIntoTheCommand)
{
    TFormThirdPartyProgramsOption form(Request);
    ASSERT_EQ(form.ListBoxMISFiles->count(), 2);
    // The order in which the folder is read is not assumed: the row of "Second" is looked up in
    // Templates, whose index is also the list row.
    const int second = form.Templates[0].Name == "Second" ? 0 : 1;
    form.ListBoxMISFiles->setCurrentRow(second);
    form.ButtonSelect->click();
    EXPECT_EQ(form.CloseOption, 2);
    EXPECT_TRUE(form.ReturnString.endsWith(Folder + "/KVNTermB.mis''\""))
        << form.ReturnString.toStdString();
    // The choice is kept in the tool file under the request's key, as a row number.
    EXPECT_EQ(LastMarkingChoice(Request.ToolFile, QStringLiteral("Term")), second);

    // The next time the last choice is selected.
    TFormThirdPartyProgramsOption again(Request);
    EXPECT_EQ(again.ListBoxMISFiles->currentRow(), second);
}

TEST_F(MarkingOptionsDialogTest, NewAsksForCsvAndClosingCancels)
{
    TFormThirdPartyProgramsOption form(Request);
    form.ButtonNew->click();
    EXPECT_EQ(form.CloseOption, 3);
    EXPECT_TRUE(form.ReturnString.endsWith("-ImportFilter:''CSV''\""))
        << form.ReturnString.toStdString();

    TFormThirdPartyProgramsOption closed(Request);
    // The third way out: selecting gave 2, New gave 3, rejecting gives 4.
    closed.reject();
    EXPECT_EQ(closed.CloseOption, 4);
}

} // namespace
