#include "tools/launcher/LauncherRun.h"
#include "tools/launcher/LauncherTexts.h"

#include "LauncherTestHelpers.h"

#include "foundation/ProgramState.h"

#include "platform/rtl/IniFiles.h"
#include "platform/system/RegistryStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>

namespace {

// Answers the run's questions and records them.
class TRecordingUI : public ILauncherUI {
public:
    void ShowMessage(const String& text) override { Messages << text; }
    String FindProgram(const QStringList& texts) override
    {
        SearchTexts << texts;
        return Answer;
    }

    QStringList Messages;
    QList<QStringList> SearchTexts;
    String Answer;
};

// A launcher folder with a test script ("T<n>" for text n), a settings folder, a registry store
// and the helper program; the process-wide folders are put back afterwards.
class LauncherRunTest : public ::testing::Test {
protected:
    LauncherRunTest()
        : FArgsFile(FDir.File("args.txt")), FArgsEnv("MRL_ARGS_FILE", FArgsFile),
          FRegistry(FDir.File("reg/user"), {FDir.File("reg/etc")})
    {
        FDir.Write("prog/Language/Dresmo_dk.rc", Script("T"));
        QDir().mkpath(FDir.File("home"));
        FHelper = launchertest::CopyHelper(FDir, "tools/calc");
    }

    void SetUp() override
    {
        // The fixture's script is the Danish one, the language of a Danish user.
        QLocale::setDefault(QLocale(QLocale::Danish, QLocale::Denmark));
        FOldProgramFolder = ProgramFolder();
        FOldHomeFolder = HomeFolder();
        FOldHomeDiffers = HomeDiffers();
    }

    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        SetProgramFolder(FOldProgramFolder);
        SetHomeFolder(FOldHomeFolder);
        SetHomeDiffers(FOldHomeDiffers);
    }

    // Texts 1 to 16 as prefix + number; text 11 formats its argument.
    static QByteArray Script(const char* prefix)
    {
        QByteArray script = "STRINGTABLE\n{\n";
        for (int n = 1; n <= 16; ++n) {
            QByteArray text = prefix + QByteArray::number(n);
            if (n == 11)
                text += " %s";
            script += QByteArray::number(n) + ", \"" + text + "\"\n";
        }
        return script + "}\n";
    }

    int Run(QStringList arguments)
    {
        arguments << QStringLiteral("/N") + FDir.File("home");
        return RunLauncher(arguments, FDir.File("prog/dresmo"), FUI, FRegistry);
    }

    String StoredPath(const String& id)
    {
        return TIniFile(FDir.File("home/Dresmo.ini"))
            .ReadString("FilePaths", id, QStringLiteral("<none>"));
    }

    void StorePath(const String& id, const String& path)
    {
        FDir.Write("home/Dresmo.ini", QByteArray("\xFF\xFE", 2));
        TIniFile(FDir.File("home/Dresmo.ini")).WriteString("FilePaths", id, path);
    }

    void WriteRegistry(const char* root, const QByteArray& text)
    {
        const bool user = QByteArray(root) == "HKEY_CURRENT_USER";
        FDir.Write(QStringLiteral("reg/%1/%2.ini").arg(user ? "user" : "etc", root), text);
    }

    mrltest::TempDir FDir;
    QString FArgsFile;
    mrltest::ScopedEnv FArgsEnv;
    TRegistryStore FRegistry;
    TRecordingUI FUI;
    QString FHelper;
    String FOldProgramFolder;
    String FOldHomeFolder;
    bool FOldHomeDiffers = false;
};

} // namespace

TEST_F(LauncherRunTest, TheIdentifierNamesTheSameKeyInAnyCase)
{
    for (const char* id : {"/idWord12", "/IDWORD12", "/IdWoRd12 "}) {
        SCOPED_TRACE(id);
        QFile::remove(FArgsFile);
        StorePath("WORD12", FHelper);
        EXPECT_EQ(Run({QString::fromLatin1(id), "/PARMx"}), 0);
        EXPECT_EQ(launchertest::WaitForArgs(FArgsFile), QStringList{"x"});
        EXPECT_TRUE(FUI.Messages.isEmpty()) << FUI.Messages.join('|').toStdString();
    }
}

TEST_F(LauncherRunTest, AStoredPathStartsWithoutRegistryOrSearch)
{
    StorePath("CALC", FHelper);
    // Consulting this registry path would show text 11; /FILE would open the search window.
    EXPECT_EQ(Run({"/IDcalc", "/REGPATHHKEY_FOO\\X", "/REGKEYPATH", "/FILEother.exe"}), 0);
    launchertest::WaitForArgs(FArgsFile);
    EXPECT_TRUE(FUI.Messages.isEmpty());
    EXPECT_TRUE(FUI.SearchTexts.isEmpty());
}

TEST_F(LauncherRunTest, ARegistryFolderIsJoinedToTheFileNameFoundWithoutCase)
{
    const QString program = launchertest::CopyHelper(FDir, "Office/WinWord.exe");
    WriteRegistry("HKEY_LOCAL_MACHINE",
                  "[SOFTWARE\\Vendor\\Office]\nInstallRoot=" + FDir.File("office").toUtf8() + "\n");
    // The folder is named in another case too: folders are found without regard to it.
    EXPECT_EQ(Run({"/IDWord12", "/REGPATHHKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\Office",
                   "/REGKEYInstallRoot", "/FILEWINWORD.EXE", "/PARMa"}),
              0);
    EXPECT_EQ(launchertest::WaitForArgs(FArgsFile), QStringList{"a"});
    EXPECT_TRUE(FUI.Messages.isEmpty()) << FUI.Messages.join('|').toStdString();
    EXPECT_EQ(StoredPath("WORD12"), program);

    // A value that names the program itself is taken as it is.
    QFile::remove(FArgsFile);
    WriteRegistry("HKEY_CURRENT_USER", "[Software\\Calc]\nExe=" + FHelper.toUtf8() + "\n");
    EXPECT_EQ(Run({"/IDCALC", "/REGPATHHKEY_CURRENT_USER\\Software\\Calc", "/REGKEYexe"}), 0);
    launchertest::WaitForArgs(FArgsFile);
    EXPECT_EQ(StoredPath("CALC"), FHelper);
}

TEST_F(LauncherRunTest, WithoutFileOrUsableRegistryValueTheProgramIsNotFound)
{
    WriteRegistry("HKEY_LOCAL_MACHINE", "[K]\nPath=" + FDir.File("nowhere").toUtf8() + "\n");
    const QStringList runs[] = {
        {"/IDWORD12"},
        {"/IDWORD12", "/REGPATHHKEY_LOCAL_MACHINE\\K", "/REGKEYPath"},
        {"/IDWORD12", "/REGPATHHKEY_LOCAL_MACHINE\\K", "/REGKEYOther"},
        {"/IDWORD12", "/REGPATHHKEY_LOCAL_MACHINE\\K"}, // no /REGKEY: the registry is not read
    };
    for (const QStringList& arguments : runs) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        FUI.Messages.clear();
        EXPECT_EQ(Run(arguments), 1);
        EXPECT_EQ(FUI.Messages, QStringList{"T8WORD12"});
        EXPECT_TRUE(FUI.SearchTexts.isEmpty());
        EXPECT_EQ(StoredPath("WORD12"), "<none>");
    }
}

TEST_F(LauncherRunTest, ParametersKeepTheirCaseAndOnlyEurolinkGetsThemAsOneArgument)
{
    struct TCase {
        const char* Id;
        const char* Parm;
        QStringList Expected;
    };
    const TCase cases[] = {
        {"EUROLINK", "/PARM Pro ''My File'' -X ", {"Pro \"My File\" -X"}},
        {"Word12", "/PARMa ''b c''", {"a", "b c"}},
        {"Word12", "/parmOne Two", {"One", "Two"}},
        {"Word12", "/PARM", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Id) + " " + c.Parm);
        QFile::remove(FArgsFile);
        StorePath(QString::fromLatin1(c.Id).toUpper(), FHelper);
        EXPECT_EQ(Run({QStringLiteral("/ID") + c.Id, QString::fromLatin1(c.Parm)}), 0);
        EXPECT_EQ(launchertest::WaitForArgs(FArgsFile), c.Expected);
    }
}

TEST_F(LauncherRunTest, AFailedStartShowsTextOneAndClearsThePath)
{
    FDir.Write("docs/NOTEXEC.EXE", "not a program");
    struct TCase {
        const char* Name;
        QString Path;
        QStringList Extra;
        QString Parameters;
    };
    const TCase cases[] = {
        {"verb print", FHelper, {"/OPERATIONprint", "/PARMa b"}, "a b"},
        {"verb edit", FHelper, {"/OPERATIONEdit"}, ""},
        {"program that cannot run", FDir.File("docs/NOTEXEC.EXE"), {}, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FUI.Messages.clear();
        StorePath("APP", c.Path);
        EXPECT_EQ(Run(QStringList{"/IDapp"} + c.Extra), 1);
        EXPECT_EQ(FUI.Messages, QStringList{"T1\r\n" + c.Path + ' ' + c.Parameters});
        EXPECT_EQ(StoredPath("APP"), "");
    }
    // "open" in any case is the default verb.
    StorePath("APP", FHelper);
    EXPECT_EQ(Run({"/IDapp", "/OPERATIONOpen"}), 0);
    launchertest::WaitForArgs(FArgsFile);
}

TEST_F(LauncherRunTest, TheSearchWindowGetsItsTextsAndItsChoiceIsStored)
{
    FUI.Answer = FHelper;
    EXPECT_EQ(Run({"/IDcalc", "/FILEcalc.EXE"}), 0);
    launchertest::WaitForArgs(FArgsFile);
    ASSERT_EQ(FUI.SearchTexts.size(), 1);
    EXPECT_EQ(FUI.SearchTexts[0], (QStringList{"T2", "T3CALC", "T13", "T14", "T6CALC", "calc.EXE",
                                               "T7CALC", "T15", "T16", "T4"}));
    EXPECT_EQ(StoredPath("CALC"), FHelper);

    // Closed without a choice, or with a path that names nothing: not found, nothing stored.
    for (const QString& answer : {QString(), FDir.File("gone")}) {
        FUI.Messages.clear();
        FUI.Answer = answer;
        EXPECT_EQ(Run({"/IDother", "/FILEx"}), 1);
        EXPECT_EQ(FUI.Messages, QStringList{"T8OTHER"});
        EXPECT_EQ(StoredPath("OTHER"), "<none>");
    }
}

TEST_F(LauncherRunTest, WithoutArgumentsTheUsageTextIsShownLineForLine)
{
    EXPECT_EQ(RunLauncher({}, FDir.File("prog/dresmo"), FUI, FRegistry), 0);
    ASSERT_EQ(FUI.Messages.size(), 1);
    const QStringList lines = FUI.Messages[0].split("\r\n");
    const QString reg = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Office\\12.0\\InstallRoot";
    const QStringList expected{
        "Version V0.23",
        "",
        "T12",
        "",
        lines.value(4), // the build line is ours
        "",
        "Mulige parametre: /ID /REGPATH /REGKEY /FILE /PARM /OPERATION",
        "",
        "/ID",
        "Skal altid angives. Bruges til at identificere en sti i Dresmo.ini",
        "Navngiv så det er program-sigende, eks. /IDWord12",
        "",
        "/REGPATH",
        "Hvis et program skal findes via registreringsdatabase, så skal denne parameterbruges.",
        "Hvis denne parameter benyttes, skal /REGKEY også sættes.",
        "/REGPATH\"" + reg + "\"",
        "En passende /REGKEY ville være /REGKEYPATH",
        "Hvis denne værdi i registreringsdatabase stadig ikke er fyldetsgørende,",
        "så vil der blive forsøgt med at tilføje værdien af /FILE",
        "En passende værdi til /FILE vil være /FILE\"WINWORD.EXE\"",
        "",
        "/REGKEY",
        "Er det nøglenavn som der skal findes under den angivede /REGPATH",
        "",
        "/FILE",
        "Bruges til at angive hvilke filnavn som det ønskede program har",
        "",
        "/PARM",
        "Hvis det ønskede program skal kaldes med parameter så angives de her. Husk at bruge \" "
        "rundt om parametrene, hvis der er mere end 1 parameter...",
        "",
        "/OPERATION",
        "Hvordan skal programmet kaldes? Hvis denne parameter ikke sættes er default er "
        "/OPERATIONopen",
        "Mulige værdier er: edit, explorer, find, open, print, properties.",
        "Hvis et program bare skal startes tilrådes det ikke at angive denne parameter",
        "",
        QString(74, '*'),
        "",
        "Eksempel på at finde word: via registreringsdatabasen",
        "Dresmo.exe /IDWord12 /REGPATH\"" + reg + " /REGKEYPATH /FILEWINWORD.EXE",
        "",
        "Eksempel på at finde word: via filsøgning",
        "Dresmo.exe /IDWord /FILEWINWORD.EXE",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(lines.value(4).isEmpty());
    EXPECT_FALSE(FUI.Messages[0].endsWith('\n'));
}

TEST_F(LauncherRunTest, ANewSettingsFileHoldsOnlyTheByteOrderMark)
{
    EXPECT_EQ(Run({"/FILEx.exe"}), 1);
    EXPECT_EQ(FUI.Messages, QStringList{"T10"});
    EXPECT_EQ(FDir.Read("home/Dresmo.ini"), QByteArray("\xFF\xFE", 2));

    // Later entries are written in UTF-16LE.
    FUI.Answer = FHelper;
    EXPECT_EQ(Run({"/IDcalc", "/FILEcalc"}), 0);
    launchertest::WaitForArgs(FArgsFile);
    const QByteArray written = FDir.Read("home/Dresmo.ini");
    EXPECT_TRUE(written.startsWith("\xFF\xFE"));
    EXPECT_TRUE(written.contains(QByteArray("[\0F\0i\0l\0e\0", 10)));
    EXPECT_EQ(StoredPath("CALC"), FHelper);
}

TEST_F(LauncherRunTest, ASettingsFileThatCannotBeCreatedShowsTextNine)
{
    const QStringList arguments{"/IDcalc", "/N" + FDir.File("missing/folder")};
    EXPECT_EQ(RunLauncher(arguments, FDir.File("prog/dresmo"), FUI, FRegistry), 1);
    EXPECT_EQ(FUI.Messages, QStringList{"T9"});
}

TEST_F(LauncherRunTest, AnUnknownRegistryRootIsNamedAndTheMachineRootUsed)
{
    WriteRegistry("HKEY_LOCAL_MACHINE", "[X]\nExe=" + FHelper.toUtf8() + "\n");
    EXPECT_EQ(Run({"/IDcalc", "/REGPATHhkey_foo\\x", "/REGKEYexe"}), 0);
    launchertest::WaitForArgs(FArgsFile);
    EXPECT_EQ(FUI.Messages, QStringList{"T11 HKEY_FOO"});

    // Without a backslash the root name is empty, and so is the key.
    FUI.Messages.clear();
    EXPECT_EQ(Run({"/IDother", "/REGPATHHKEY_LOCAL_MACHINE", "/REGKEYexe"}), 1);
    EXPECT_EQ(FUI.Messages, (QStringList{"T11 ", "T8OTHER"}));
}

TEST_F(LauncherRunTest, MissingOrDamagedLanguageFilesEndTheRun)
{
    const QString language = FDir.File("home/Language.ini");
    FDir.Write("home/Language.ini", "[Language]\nLangCode=xx\n");
    EXPECT_EQ(Run({"/FILEx"}), 1);
    EXPECT_EQ(FUI.Messages, QStringList{"Can't find \"" + FDir.File("prog/Language/Dresmo_xx.rc") +
                                        "\". Please Make sure the file is in the application "
                                        "directory and try again!"});

    FUI.Messages.clear();
    FDir.Write("prog/Language/Dresmo_xx.rc", "STRINGTABLE\n{\n10, \"never closed\"\n");
    EXPECT_EQ(Run({"/FILEx"}), 1);
    EXPECT_EQ(FUI.Messages, QStringList{"Error in : \"" + FDir.File("prog/Language/Dresmo_xx.rc")});

    // A code that could name another folder is refused before any file is looked for.
    FUI.Messages.clear();
    FDir.Write("home/Language.ini", "[Language]\nLangCode=../../x\n");
    EXPECT_EQ(Run({"/FILEx"}), 1);
    ASSERT_EQ(FUI.Messages.size(), 1);
    EXPECT_TRUE(FUI.Messages[0].contains("\"../../x\"")) << FUI.Messages[0].toStdString();
    EXPECT_TRUE(FUI.Messages[0].contains(language)) << FUI.Messages[0].toStdString();
}

TEST_F(LauncherRunTest, TheSettingsFoldersLanguageWinsAndAScriptMayReplaceTheLibrary)
{
    FDir.Write("prog/Language/Dresmo_uk.rc", Script("UK"));
    FDir.Write("prog/Language/Dresmo_pl.rc", Script("PL"));
    FDir.Write("prog/Language.ini", "[Language]\nLangCode=pl\n");

    // The launcher's own choice serves the usage text; a run with arguments reads the settings
    // folder's, whose absence means the default, the user's language (here Danish).
    EXPECT_EQ(RunLauncher({}, FDir.File("prog/dresmo"), FUI, FRegistry), 0);
    EXPECT_EQ(FUI.Messages.value(0).split("\r\n").value(2), "PL12");
    FUI.Messages.clear();
    EXPECT_EQ(Run({"/FILEx"}), 1);
    EXPECT_EQ(FUI.Messages, QStringList{"T10"});

    FUI.Messages.clear();
    FDir.Write("home/Language.ini", "[Language]\nLangCode=uk\n");
    EXPECT_EQ(Run({"/FILEx"}), 1);
    EXPECT_EQ(FUI.Messages, QStringList{"UK10"});

    // UseRCFile: "kvn" + code + ".rc" in the launcher's folder, when it exists.
    FUI.Messages.clear();
    FDir.Write("home/Language.ini", "[Language]\nLangCode=uk\nUseRCFile=1\n");
    FDir.Write("prog/kvnuk.rc", Script("RC"));
    EXPECT_EQ(Run({"/FILEx"}), 1);
    EXPECT_EQ(FUI.Messages, QStringList{"RC10"});

    FUI.Messages.clear();
    QFile::remove(FDir.File("prog/kvnuk.rc"));
    EXPECT_EQ(Run({"/FILEx"}), 1);
    EXPECT_EQ(FUI.Messages, QStringList{"UK10"});

    FUI.Messages.clear();
    FDir.Write("prog/kvnuk.rc", "STRINGTABLE\n{\n");
    EXPECT_EQ(Run({"/FILEx"}), 1);
    EXPECT_EQ(FUI.Messages, QStringList{"Error in : \"" + FDir.File("prog/kvnuk.rc")});
}

TEST_F(LauncherRunTest, AnyOtherErrorGoesToTheStandardOutputByItsTypeName)
{
    // A key with "=" could not be read back: the settings file refuses it.
    FUI.Answer = FHelper;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run({"/IDA=B", "/FILEcalc"}), 1);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.rfind("EIniFileException: ", 0), 0u) << output;
    EXPECT_EQ(QFile(FArgsFile).exists(), false);
}

TEST(LauncherLanguage, WithoutALanguageFileTheUsersLanguageOrEnglishIsUsed)
{
    const struct {
        QLocale::Language Language;
        const char* Code;
    } Cases[] = {{QLocale::Danish, "dk"},
                 {QLocale::Polish, "pl"},
                 {QLocale::English, "uk"},
                 {QLocale::German, "uk"}};
    for (const auto& C : Cases) {
        QLocale::setDefault(QLocale(C.Language));
        EXPECT_EQ(DefaultLauncherLanguageCode(), QString::fromLatin1(C.Code)) << C.Code;
        mrltest::TempDir Dir;
        EXPECT_EQ(TLauncherTexts(Dir.Path()).Code(), QString::fromLatin1(C.Code));
    }
    QLocale::setDefault(QLocale::system());
}
