#include "tools/launcher/LauncherTexts.h"

#include "LauncherTestHelpers.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

String ProgramDir()
{
    return qEnvironmentVariable("MRL_PROGRAM_DIR");
}

// Runs the built launcher without a display and answers its exit code and error output.
struct TDresmoRun {
    int ExitCode = -1;
    QString ErrorOutput;
};

TDresmoRun RunDresmo(const QStringList& arguments, const QString& argsFile)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("MRL_ARGS_FILE", argsFile);
    // An English user, whatever the machine's own setting.
    environment.insert("LC_ALL", "C.UTF-8");
    environment.insert("LANG", "C.UTF-8");
    environment.insert("LANGUAGE", "");
    process.setProcessEnvironment(environment);
    process.start(ProgramDir() + "/dresmo", arguments);
    EXPECT_TRUE(process.waitForFinished(mrltest::WaitLimitMs));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(DresmoProgram, StartsTheStoredProgramWithItsArguments)
{
    mrltest::TempDir dir;
    const QString helper = launchertest::CopyHelper(dir, "bin/calc");
    dir.Write("home/Dresmo.ini", QByteArray("\xFF\xFE", 2));
    TIniFile(dir.File("home/Dresmo.ini")).WriteString("FilePaths", "CALC", helper);

    const TDresmoRun run =
        RunDresmo({"/IDcalc", "/N" + dir.File("home"), "/PARMa ''b c''"}, dir.File("args.txt"));
    EXPECT_EQ(run.ExitCode, 0) << run.ErrorOutput.toStdString();
    EXPECT_EQ(launchertest::WaitForArgs(dir.File("args.txt")), (QStringList{"a", "b c"}));
}

TEST(DresmoProgram, WithoutADisplayMessagesGoToTheErrorOutput)
{
    mrltest::TempDir dir;
    const TDresmoRun run = RunDresmo({"/N" + dir.File("home"), "/FILEx"}, dir.File("args.txt"));
    EXPECT_EQ(run.ExitCode, 1);
    dir.Write("home/.keep", ""); // the folder did not exist: text 9
    // In English: no language file says otherwise.
    const TLanguageTexts english = LoadLanguageRcFile(LauncherLanguageFileName(ProgramDir(), "uk"));
    EXPECT_TRUE(run.ErrorOutput.contains(english.Text(9) + '\n')) << run.ErrorOutput.toStdString();

    const TDresmoRun noId = RunDresmo({"/N" + dir.File("home"), "/FILEx"}, dir.File("args.txt"));
    EXPECT_EQ(noId.ExitCode, 1);
    EXPECT_TRUE(noId.ErrorOutput.contains(english.Text(10) + '\n'))
        << noId.ErrorOutput.toStdString();

    // Nothing to search with: the program is not found.
    const TDresmoRun noSearch =
        RunDresmo({"/IDcalc", "/N" + dir.File("home"), "/FILEx"}, dir.File("args.txt"));
    EXPECT_EQ(noSearch.ExitCode, 1);
    EXPECT_TRUE(noSearch.ErrorOutput.contains(english.Text(8) + "CALC\n"))
        << noSearch.ErrorOutput.toStdString();
}

TEST(DresmoProgram, EveryShippedLanguageHoldsTheLaunchersTexts)
{
    for (const char* code : {"dk", "uk", "pl"}) {
        SCOPED_TRACE(code);
        const TLanguageTexts texts =
            LoadLanguageRcFile(LauncherLanguageFileName(ProgramDir(), code));
        for (Word id = 1; id <= 16; ++id) {
            EXPECT_FALSE(texts.Text(id).isEmpty()) << "text " << id;
        }
        EXPECT_TRUE(Format(texts.Text(11), {"HKEY_FOO"}).contains("\"HKEY_FOO\""));
    }
}
