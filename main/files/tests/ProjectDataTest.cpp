/*
 * Writes small project and symbol files into a temporary folder, reads them back through
 * TProjectData and compares the result with the constant texts below. Further tests go through
 * CheckProjectFileHeader and ConfirmFileProgramType, whose outcome can depend on callbacks that
 * ask the user. Those callbacks and the program type are process-wide, so the fixture restores or
 * clears them after each test. Expected counts and token numbers follow from ProjectText and
 * SymbolText, so a change there must be carried into the checks.
 */
#include "files/ProjectData.h"

#include "files/IoUserInterface.h"
#include "files/KvnFiles.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/Streams.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Counted from 0, the first line has 18 tokens: the version is token 2, the date 6, the program
// type 7 and the empty password 15. Of the four .ProText lines, Single has no value at all, while
// Empty has a quoted empty one.
const char* const ProjectText = ".KvnCADProject F1 V17.0 F3 0 '' \"18.12.2026 14:30\" 1 F8 F9 F10 "
                                "F11 F12 F13 F14 \"\" F16 1\r\n"
                                ".Title 'Water works' 0\r\n"
                                ".Comment 'first line'\r\n"
                                ".Comment plain text\r\n"
                                ".AppData [Section]\r\n"
                                ".AppData key=value\r\n"
                                ".ProText 'Plant name' \"North basin\"\r\n"
                                ".ProText Customer 'it''s&#13&#10here'\r\n"
                                ".ProText Single\r\n"
                                ".ProText Empty \"\"\r\n"
                                ".Page 1\r\n"
                                ".Comment after the first page\r\n";

// The titles stand in the order 1036, 1033, 1031, so the fallback title, 1033, is neither the
// first nor the last. The two .con lines are the pins to be counted, and 3,11 packs two type
// numbers into one token.
const char* const SymbolText = ".KvnCADSymbol Motor 0 0 10 10 0 '' 3,11 2\r\n"
                               ".Title 'Moteur' 1036\r\n"
                               ".Title 'Motor' 1033\r\n"
                               ".Title 'Motor (de)' 1031\r\n"
                               ".Name 'M 3' 1 2\r\n"
                               ".con 0 0\r\n"
                               ".con 10 0\r\n"
                               ".Line 0 0 10 10\r\n";

class ProjectDataTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object per test, so the counters below start at zero. The old
    // callbacks and program type must be read here, before a test body replaces them.
    ProjectDataTest()
    {
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        ReloadLanguage(FSettings.Path());
        FOldUi = IoUserInterface();
        FOldType = ProgramType();
    }
    // Runs also when an ASSERT leaves the test early. The callbacks set by Answering hold this
    // object's address, so they must be out of use before the object is gone.
    ~ProjectDataTest() override
    {
        SetIoUserInterface(FOldUi);
        SetFilePasswordQuery({});
        SetProgramType(FOldType);
    }
    // A second call with the same name replaces the file, which the password test relies on. The
    // check is an EXPECT since ASSERT does not compile in a function that returns a value. The
    // QFile closes, and so flushes, on return, before the caller uses the name.
    QString Write(const QString& AName, const QByteArray& ABytes)
    {
        const QString name = FDir.Path() + u'/' + AName;
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ABytes);
        return name;
    }
    // Counts the questions and notices and answers them with FAnswer.
    void Answering(bool AAnswer)
    {
        FAnswer = AAnswer;
        TIoUserInterface ui;
        ui.Question = [this](const String&) {
            ++FQuestions;
            return FAnswer;
        };
        ui.Notice = [this](const String&) { ++FNotices; };
        SetIoUserInterface(ui);
    }

    mrltest::TempDir FDir;
    mrltest::TempDir FSettings;
    TIoUserInterface FOldUi;
    int FOldType = 0;
    bool FAnswer = false;
    int FQuestions = 0;
    int FNotices = 0;
};

// Shared by the plain and the zipped file, so both must give the same result. A failed ASSERT ends
// this helper but not the calling test.
void ExpectProjectRead(const TProjectData& AData)
{
    EXPECT_EQ(AData.Type(), ft_Projekt);
    EXPECT_EQ(AData.Title(), QStringLiteral("Water works"));
    EXPECT_EQ(AData.Comments().Text(), QStringLiteral("first line\r\nplain text\r\n"))
        << "a comment after the first page is not read";
    EXPECT_EQ(
        AData.AppData().ReadString(QStringLiteral("[Section]"), QStringLiteral("key"), QString()),
        QStringLiteral("value"));
    // .ProText Single is dropped for want of a value, so Empty moves up to index 2.
    ASSERT_EQ(AData.DataNames().Count(), 3);
    EXPECT_EQ(AData.DataNames().Strings(0), QStringLiteral("Plant name"));
    EXPECT_EQ(AData.DataValues().Strings(0), QStringLiteral("North basin"));
    EXPECT_EQ(AData.DataValues().Strings(1), QStringLiteral("it's\r\nhere"));
    EXPECT_EQ(AData.DataNames().Strings(2), QStringLiteral("Empty"));
    EXPECT_EQ(AData.DataValues().Strings(2), QString());
    EXPECT_EQ(AData.FileVersion(), QStringLiteral("V17.0"));
    EXPECT_EQ(AData.ProgramType(), 1);
    ASSERT_EQ(AData.Header().Count(), 18);
    EXPECT_EQ(AData.Header().Strings(6), QStringLiteral("18.12.2026 14:30"));
    EXPECT_EQ(AData.Header().Strings(15), QString()) << "\"\" is an empty token";
}

} // namespace

TEST_F(ProjectDataTest, ProjectHeaderPlainAndZipped)
{
    const QString plain = Write(QStringLiteral("plain.PRO"), ProjectText);
    TProjectData data;
    data.SetLoadHeader(true);
    data.SetLoadAppdata(true);
    ASSERT_TRUE(data.LoadFromFile(plain));
    EXPECT_FALSE(data.ZipFile());
    ExpectProjectRead(data);

    // A zipped project carries its header lines as the archive comment.
    const QString zipped = FDir.Path() + QStringLiteral("/zipped.PRO");
    {
        TKvnFile file;
        ASSERT_EQ(file.CreateFile(zipped), kfOK);
        file.SetInZip(true);
        file.SetComment(QString::fromUtf8(ProjectText));
        // The packed content is a bare first line, so the title, comments and data checked below
        // can come from the archive comment alone.
        ASSERT_EQ(file.WriteLn(QStringLiteral(".KvnCADProject")), kfOK);
        ASSERT_EQ(file.CloseFile(), kfOK);
    }
    TProjectData fromZip;
    fromZip.SetLoadHeader(true);
    fromZip.SetLoadAppdata(true);
    ASSERT_TRUE(fromZip.LoadFromFile(zipped));
    EXPECT_TRUE(fromZip.ZipFile());
    ExpectProjectRead(fromZip);

    // The stream is read from its start and left where it stood.
    TMemoryStream stream;
    stream.LoadFromFile(zipped);
    // At position 0 the title check could not tell a read from the start from a read at the
    // current position.
    stream.SetPosition(17);
    TProjectData again;
    ASSERT_TRUE(again.LoadFromStream(&stream));
    EXPECT_EQ(again.Title(), QStringLiteral("Water works"));
    EXPECT_EQ(stream.Position(), 17);
}

TEST_F(ProjectDataTest, FlagsLimitWhatIsRead)
{
    const QString plain = Write(QStringLiteral("p.PRO"), ProjectText);
    TProjectData data;
    data.SetMaxData(2);
    ASSERT_TRUE(data.LoadFromFile(plain));
    EXPECT_EQ(data.DataValues().Count(), 2);
    EXPECT_EQ(data.Header().Count(), 0) << "the header is kept only when asked";
    EXPECT_EQ(data.FileVersion(), QString());
    EXPECT_EQ(data.AppData().Count(), 0);

    TProjectData headerOnly;
    headerOnly.SetLoadHeader(true);
    headerOnly.SetLoadTitle(false);
    headerOnly.SetMaxComment(0);
    headerOnly.SetMaxData(0);
    ASSERT_TRUE(headerOnly.LoadFromFile(plain));
    EXPECT_EQ(headerOnly.Header().Count(), 18);
    EXPECT_EQ(headerOnly.Titles().Count(), 0);
    EXPECT_EQ(headerOnly.Comments().Count(), 0);

    // One object goes through four failures: an empty name, a missing file, an empty file and a
    // foreign first line. The type checked last shows that they left it unknown.
    TProjectData none;
    EXPECT_FALSE(none.LoadFromFile(QString()));
    EXPECT_FALSE(none.LoadFromFile(FDir.Path() + QStringLiteral("/missing.PRO")));
    EXPECT_FALSE(none.LoadFromFile(Write(QStringLiteral("empty.PRO"), QByteArray())));
    EXPECT_FALSE(none.LoadFromFile(Write(QStringLiteral("other.PRO"), "Hello\r\n")));
    EXPECT_EQ(none.Type(), ft_Unknown);
}

TEST_F(ProjectDataTest, SymbolHeaderTitlesNameAndPins)
{
    const QString symbol = Write(QStringLiteral("Motor.SYM"), SymbolText);
    struct Row {
        int Language;
        const char* Title;
    };
    // 1030 has no title in the file; the expected answer is then the 1033 one, not the first
    // listed.
    for (const Row& row : {Row{1031, "Motor (de)"}, Row{1036, "Moteur"}, Row{1030, "Motor"}}) {
        SCOPED_TRACE(row.Language);
        TProjectData data;
        data.SetLanguageCode(row.Language);
        ASSERT_TRUE(data.LoadFromFile(symbol));
        EXPECT_EQ(data.Title(), QString::fromUtf8(row.Title));
    }
    TProjectData data;
    data.SetLoadHeader(true);
    data.SetLoadName(false);
    data.SetCountConns(true);
    ASSERT_TRUE(data.LoadFromFile(symbol));
    EXPECT_EQ(data.Type(), ft_Symbol);
    // The header is kept here, yet a symbol reports no version and no program type: an empty
    // string and -1 stand for that.
    EXPECT_EQ(data.FileVersion(), QString());
    EXPECT_EQ(data.ProgramType(), -1);
    EXPECT_EQ(data.SymbolType1(), 3);
    EXPECT_EQ(data.SymbolType2(), 11);
    EXPECT_EQ(data.ConnCount(), 2);
    EXPECT_EQ(data.Titles().Count(), 3);
    EXPECT_EQ(data.TitleLanguage(2), 1031);

    TProjectData named;
    named.SetLoadName(true);
    named.SetLoadTitle(false);
    named.SetLoadHeader(true);
    // A type token without a comma, 3 here, fills the first number and leaves the second at -1.
    ASSERT_TRUE(named.LoadFromFile(
        Write(QStringLiteral("one.SYM"), ".KvnCADSymbol A 0 0 1 1 0 '' 3 2\r\n.Name 'M 3' 1\r\n")));
    EXPECT_EQ(named.Name(), QStringLiteral("M 3"));
    EXPECT_EQ(named.SymbolType1(), 3);
    EXPECT_EQ(named.SymbolType2(), -1);
}

TEST_F(ProjectDataTest, EncodingsAndOverlongLines)
{
    const QString text = QString::fromUtf8(".KvnCADProject F1 V17.0\r\n"
                                           ".Title 'Größe'\r\n");
    // The loop writes the low byte first to match the FF FE mark: ö, U+00F6, becomes F6 00.
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : text) {
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
        utf16.append(static_cast<char>(c.unicode() >> 8));
    }
    TProjectData data;
    ASSERT_TRUE(data.LoadFromFile(Write(QStringLiteral("u16.PRO"), utf16)));
    EXPECT_EQ(data.Title(), QString::fromUtf8("Größe"));
    ASSERT_TRUE(data.LoadFromFile(
        Write(QStringLiteral("u8.PRO"), QByteArray("\xEF\xBB\xBF") + text.toUtf8())));
    EXPECT_EQ(data.Title(), QString::fromUtf8("Größe"));

    // A line beyond 1 MiB is passed over, not held.
    QByteArray big(".KvnCADProject F1 V17.0\r\n.Comment ");
    // Were the long line kept, two comments would be counted. The short one after it shows that
    // reading resumes at the next line.
    big.append(QByteArray(3 * 1024 * 1024, 'x'));
    big.append("\r\n.Comment short\r\n");
    ASSERT_TRUE(data.LoadFromFile(Write(QStringLiteral("big.PRO"), big)));
    EXPECT_EQ(data.Comments().Count(), 1);
    EXPECT_EQ(data.Comments().Strings(0), QStringLiteral("short"));
}

TEST_F(ProjectDataTest, PasswordCheck)
{
    const QString password = QStringLiteral("s3cret");
    const QString scrambled = ScrambleHeaderPassword(password);
    EXPECT_EQ(ScrambleHeaderPassword(scrambled), password);
    // The password is put in last, so a percent sign in the scrambled text is not taken for a
    // marker by a later arg. Its quotes are doubled so that they do not end the token early.
    const auto project = [&](const char* AVersion, int AStatus, const QString& APassword) {
        QString text =
            QStringLiteral(".KvnCADProject F1 %1 F3 %2 '' '' 2 F8 F9 F10 F11 F12 F13 F14 "
                           "'%3' F16 4\r\n")
                .arg(QLatin1String(AVersion))
                .arg(AStatus)
                .arg(QString(APassword).replace(u'\'', QStringLiteral("''")));
        return Write(QStringLiteral("pw.PRO"), text.toUtf8());
    };
    String version;
    int programType = -1;
    int defVersion = -1;
    // No query is set, so status 16 with a password is refused. The outputs are filled all the
    // same, so they are no sign of success.
    EXPECT_FALSE(
        CheckProjectFileHeader(project("V17.0", 16, scrambled), version, programType, defVersion))
        << "nobody to ask: not opened";
    EXPECT_EQ(version, QStringLiteral("V17.0"));
    EXPECT_EQ(programType, 2);
    EXPECT_EQ(defVersion, 4);

    // Each question takes the next answer; none left is a cancel.
    QStringList answers;
    int asked = 0;
    SetFilePasswordQuery([&](const String&, int, String& ATyped) {
        ++asked;
        if (answers.isEmpty())
            return false;
        ATyped = answers.takeFirst();
        return true;
    });
    answers = {QStringLiteral("wrong")};
    EXPECT_FALSE(
        CheckProjectFileHeader(project("V17.0", 16, scrambled), version, programType, defVersion));
    EXPECT_EQ(asked, 2) << "asked again after the wrong one, then cancelled";
    answers = {QStringLiteral("wrong"), password};
    asked = 0;
    EXPECT_TRUE(
        CheckProjectFileHeader(project("V17.0", 16, scrambled), version, programType, defVersion));
    EXPECT_EQ(asked, 2);
    // Status 0 opens the project although the one answer ready is wrong: a stored password does
    // not count without the status.
    answers = {QStringLiteral("wrong")};
    EXPECT_TRUE(
        CheckProjectFileHeader(project("V17.0", 0, scrambled), version, programType, defVersion));
    // Brings back the case of nobody to ask, and drops the references to answers and asked before
    // those go out of scope.
    SetFilePasswordQuery({});
    EXPECT_TRUE(
        CheckProjectFileHeader(project("4.02", 16, QString()), version, programType, defVersion))
        << "an old project without password opens without a question";
    // Apart from the version this is the call above, so the exemption for an empty password ends
    // between 4.02 and 4.10.
    EXPECT_FALSE(
        CheckProjectFileHeader(project("4.10", 16, QString()), version, programType, defVersion));

    // The header written here has two tokens and no definition version. The version and program
    // type are reset, but defVersion keeps what the caller put in, so it must be set beforehand.
    defVersion = 9;
    EXPECT_TRUE(CheckProjectFileHeader(Write(QStringLiteral("short.PRO"), ".KvnCADProject F1\r\n"),
                                       version, programType, defVersion));
    EXPECT_EQ(version, QString());
    EXPECT_EQ(programType, 0);
    EXPECT_EQ(defVersion, 9) << "unchanged for an unreadable header";
}

TEST_F(ProjectDataTest, ProgramTypeAndDefinitionVersionQuestions)
{
    struct Row {
        int Running;
        int File;
        const char* Version;
        bool Answer;
        bool Loaded;
        int Questions;
        int Notices;
    };
    // Some pairs load with a notice (1 reads 4, 2 reads 1), others hang on the answer (1 reads 3
    // loads on a yes, 2 reads 3 is refused on a no). Running type 0 passes without either, and so
    // does file version 1.03, although 1 reading 2 is asked about at V17.0.
    const Row rows[] = {
        {1, 1, "V17.0", false, true, 0, 0},  {1, 2, "V17.0", false, false, 1, 0},
        {1, 3, "V17.0", true, true, 1, 0},   {1, 4, "V17.0", false, true, 0, 1},
        {2, 1, "V17.0", false, true, 0, 1},  {2, 3, "V17.0", false, false, 1, 0},
        {3, 2, "V17.0", false, false, 1, 0}, {4, 1, "V17.0", false, false, 1, 0},
        {0, 3, "V17.0", false, true, 0, 0},  {1, 2, "1.03", false, true, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.Running << " reads " << row.File << " " << row.Version);
        SetProgramType(row.Running);
        Answering(row.Answer);
        FQuestions = FNotices = 0;
        // The equal last arguments, 1 and 1, keep the definition question out of these counts.
        EXPECT_EQ(ConfirmFileProgramType(false, QString::fromUtf8(row.Version), row.File, 0, 1, 1),
                  row.Loaded);
        EXPECT_EQ(FQuestions, row.Questions);
        EXPECT_EQ(FNotices, row.Notices);
        EXPECT_TRUE(ConfirmFileProgramType(true, QString::fromUtf8(row.Version), row.File, 0, 1, 9))
            << "symbols load whatever wrote them";
    }

    SetProgramType(1);
    Answering(false);
    FQuestions = 0;
    // A newer definition asks; versions compare as numbers ("V9.0" is older than "V17.0").
    EXPECT_FALSE(ConfirmFileProgramType(false, QStringLiteral("V9.0"), 1, 0, 1, 2));
    EXPECT_EQ(FQuestions, 1);
    EXPECT_TRUE(ConfirmFileProgramType(false, QStringLiteral("V17.9"), 1, 0, 1, 2));
    EXPECT_EQ(FQuestions, 1) << "a newer file version is the loader's to refuse";
    // The fourth argument is 2 instead of 0 here. The handler would still answer no, so a question
    // would make this fail.
    EXPECT_TRUE(ConfirmFileProgramType(false, QStringLiteral("V17.0"), 1, 2, 1, 2))
        << "other file formats";
    SetIoUserInterface(TIoUserInterface());
    EXPECT_FALSE(ConfirmFileProgramType(false, QStringLiteral("V17.0"), 1, 0, 1, 2))
        << "nobody to ask: not loaded";
}
