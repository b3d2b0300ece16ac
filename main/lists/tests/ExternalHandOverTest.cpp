// Lists handed to outside programs: the prepared files and the argument vector a started program
// receives (a recording program in tests/tools).

#include "lists/ExternalHandOver.h"

#include "designations/ProjectCallbacks.h"
#include "foundation/CodePage.h"
#include "foundation/ProgramState.h"
#include "main/model/tests/ModelTestSettings.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

class ExternalHandOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        OldHome = HomeFolder();
        SetHomeFolder(Home.Path() + QLatin1Char('/'));
        SetProgramCodePage(1252);
        SetErrorMessageProc([this](const String& AText) { Messages << AText; });
    }
    void TearDown() override
    {
        SetMarkingOptionsProc(nullptr);
        SetErrorMessageProc(nullptr);
        SetProgramCodePage(0);
        SetHomeFolder(OldHome);
    }
    // Three rows of four cells, one of them empty and one holding ";".
    static TListFileTable Table()
    {
        TListFileTable table;
        table.ListFunction = pf_Term;
        for (const char* name : {"A", "B", "C", "D"}) {
            TFieldOptions field;
            field.Name = QLatin1String(name);
            table.Fields.push_back(field);
        }
        table.Rows = {{"1", "", "x;y", "4"}, {"5", "6", "7", "8"}, {"9", "10", "11", "12"}};
        return table;
    }
    // A command that records its arguments into ARecord.
    static String Recorder(const QString& ARecord)
    {
        return QStringLiteral("python3 \"%1/tests/tools/record_argv.py\" \"%2\"")
            .arg(mrltest::SourceDir(), ARecord);
    }
    static QStringList Recorded(const QString& ARecord)
    {
        EXPECT_TRUE(mrltest::WaitUntil([&] { return QFile::exists(ARecord); }));
        QFile file(ARecord);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList args;
        for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array())
            args << value.toString();
        return args;
    }

    modeltest::TEnglishTexts Texts;
    mrltest::TempDir Home;
    mrltest::TempDir Lists;
    QString OldHome;
    QStringList Messages;
};

TEST_F(ExternalHandOver, FlippedListsAreTransposedIntoUtf16)
{
    EXPECT_EQ(TransposeListLines({"1;\"a;b\";3", "4;5", "6;7;8"}),
              QStringList({"1;4;6", "\"a;b\";5;7", "3"}));

    TListFileTable table = Table();
    THandOverFiles files;
    ASSERT_TRUE(PrepareExternalHandOver(table, TListFileFormatOptions(), {"Other", "x"}, true,
                                        Lists.Path(), files));
    EXPECT_EQ(files.CopiedFile, Lists.File(QStringLiteral("LastExportToExternalProgramTER.csv")));
    const QByteArray bytes = Lists.Read(QStringLiteral("LastExportToExternalProgramTER.csv"));
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(ReadHandOverLines(files.CopiedFile),
              QStringList({"1;5;9", "\"\";6;10", "\"x;y\";7;11", "4;8;12"}));
    QFile::remove(files.TempFile);
}

TEST_F(ExternalHandOver, TheMarkingCopyHasNoEmptyQuotedCells)
{
    TListFileTable table = Table();
    THandOverFiles files;
    ASSERT_TRUE(PrepareExternalHandOver(table, TListFileFormatOptions(), {"ClipProject", "x"},
                                        false, Home.File(QStringLiteral("missing")), files));
    // Without the list folder the copy goes to the settings folder.
    EXPECT_EQ(files.CopiedFile, Home.File(QStringLiteral("LastExportToExternalProgramTER.csv")));
    const QStringList lines = ReadHandOverLines(files.CopiedFile);
    EXPECT_EQ(lines, QStringList({"1;;\"x;y\";4", "5;6;7;8", "9;10;11;12"}));
    // The temporary list keeps its cells; the marking program gets the heading row.
    EXPECT_EQ(ReadHandOverLines(files.TempFile)[0], "1;\"\";\"x;y\";4");
    QFile::remove(files.TempFile);
    ASSERT_TRUE(PrepareExternalHandOver(table, TListFileFormatOptions(),
                                        {"ClipProjectMarking", "x"}, false, Lists.Path(), files));
    EXPECT_EQ(ReadHandOverLines(files.CopiedFile)[0], "A;B;C;D");
    QFile::remove(files.TempFile);
}

TEST_F(ExternalHandOver, AFileNameReachesTheProgramAsOneArgument)
{
    const QString record = Home.File(QStringLiteral("argv.json"));
    const String name = QStringLiteral("/tmp/a list \"x\"; rm -rf.csv");
    bool launcher = true;
    ASSERT_TRUE(StartCommandWithFile(Recorder(record) + QStringLiteral(" --file=%FileName% -v"),
                                     name, launcher));
    EXPECT_FALSE(launcher);
    EXPECT_EQ(Recorded(record), QStringList({"--file=" + name, "-v"}));

    // Without the macro the command runs as it stands.
    const QString plain = Home.File(QStringLiteral("plain.json"));
    ASSERT_TRUE(
        StartCommandWithFile(Recorder(plain) + QStringLiteral(" a \"b c\""), name, launcher));
    EXPECT_EQ(Recorded(plain), QStringList({"a", "b c"}));
}

TEST_F(ExternalHandOver, ToolDefinitionFilesAreFoundInTheSettingsFolder)
{
    const QString record = Home.File(QStringLiteral("tool.json"));
    Home.Write(QStringLiteral("Tools.ini"),
               ("[TypeOfList]\r\nTerm=" + Recorder(record) + " %filename%\r\n").toUtf8());
    const THandOverFiles files{QStringLiteral("/tmp/t.csv"), QStringLiteral("/l/copy.csv")};
    EXPECT_EQ(RunExternalProgram({"Labels", "Tools.ini"}, 0, pf_Term, files),
              THandOverResult::Started);
    EXPECT_EQ(Recorded(record), QStringList({"/l/copy.csv"}));
    EXPECT_TRUE(Messages.isEmpty());

    // No command for cables, and a tool file that is not there.
    EXPECT_EQ(RunExternalProgram({"Labels", "Tools.ini"}, 0, pf_Cable, files),
              THandOverResult::Failed);
    EXPECT_EQ(RunExternalProgram({"Labels", "Gone.INI"}, 0, pf_Term, files),
              THandOverResult::Failed);
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_TRUE(Messages[1].contains(Home.File(QStringLiteral("Gone.INI"))));
}

TEST_F(ExternalHandOver, TheMarkingOptionsDialogMayAbandonTheHandOver)
{
    Home.Write(QStringLiteral("MPrint.ini"), "[TypeOfList]\r\nTerm=prog /ID MPrintPro / x\r\n");
    TMarkingOptionsRequest asked;
    SetMarkingOptionsProc([&](const TMarkingOptionsRequest& R, String&) {
        asked = R;
        return 4;
    });
    EXPECT_EQ(RunExternalProgram({"M", "MPrint.ini"}, 0, pf_Term, {"/t.csv", "/c.csv"}),
              THandOverResult::Abandoned);
    EXPECT_EQ(asked.Identifier, "MPrintPro");
    EXPECT_EQ(asked.Key, "Term");
    EXPECT_EQ(asked.ListFile, "/c.csv");
}

} // namespace
