// The type library beside the program and its checks, the service file and the registration.

#include "automation/ComServer.h"
#include "commandcontrol/tests/ControlTestSupport.h"
#include "libraries/automation/abi/KvnSafe.h"
#include "platform/system/RegistryStore.h"
#include "uicore/Dialogs.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace kvn;

namespace {

// The generated type library of the build, with its version replaced.
QByteArray TypeLibrary(const char* AMinor = "6")
{
    // A value-returning function cannot use ASSERT_TRUE, which returns void, so a file that fails
    // to open marks the test as failed and the function goes on with an empty text.
    QFile File(qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/mrlcad.TLB"));
    EXPECT_TRUE(File.open(QIODevice::ReadOnly));
    QByteArray Text = File.readAll();
    // The replacement depends on the built library carrying minor="6". With AMinor "5" that text
    // becomes minor="5", the default puts back the same text, and a library with another minor
    // would pass through unchanged without an error.
    Text.replace("minor=\"6\"", QByteArray("minor=\"") + AMinor + '"');
    return Text;
}

// Dialogs are answered in code and kept in Shown as "caption|text", so a test can count them and
// compare their wording without a user.
struct ComServer : ::testing::Test {
    controltest::TProgramFolder Folder;
    mrltest::TempDir Dir;
    QStringList Shown;
    void SetUp() override
    {
        SetDialogAnswerer([this](TDialogRequest& R) {
            Shown << R.Caption + u'|' + R.Text;
            R.Result = 2;
        });
    }
    void TearDown() override
    {
        // The answerer captured this fixture. It is removed before the fixture goes, or a later
        // dialog would append to a destroyed Shown.
        SetDialogAnswerer({});
        // A test may have pointed the program's library at a file in Dir, and that choice must not
        // carry over into the next test.
        ResetProgramTypeLibrary();
    }
    // The file name is fixed, so a second call within one test replaces the first library. The
    // returned full path is what the readers take.
    String Write(const QByteArray& AText)
    {
        Dir.Write(QStringLiteral("mrlcad.TLB"), AText);
        return Dir.File(QStringLiteral("mrlcad.TLB"));
    }
};

} // namespace

TEST_F(ComServer, TheVersionIsCheckedOnceAndAMissingFileEndsTheStart)
{
    // An older minor is reported but does not stop the load: both calls below succeed, and only
    // one of them shows the dialog.
    ResetProgramTypeLibrary(Write(TypeLibrary("5")));
    ASSERT_TRUE(ProgramTypeLibrary());
    ASSERT_TRUE(ProgramTypeLibrary());
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'\n').toStdString();
    EXPECT_EQ(Shown[0],
              QStringLiteral("Error in installation|Incorrect TLB file. The TLB file might be "
                             "obsolete (%1)")
                  .arg(Dir.File(QStringLiteral("mrlcad.TLB"))));
    Shown.clear();
    // Setting a new path also makes the program look at the library afresh, after the successful
    // load above.
    ResetProgramTypeLibrary(Dir.File(QStringLiteral("missing.TLB")));
    // The list holds just the program name and no switch, so the result 1 comes from the missing
    // library.
    EXPECT_EQ(HandleServerSwitches({QStringLiteral("mrlcad")}), 1);
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'\n').toStdString();
    EXPECT_EQ(Shown[0], QStringLiteral("Error in installation|Unable to load type library ") +
                            Dir.File(QStringLiteral("missing.TLB")));
}

TEST_F(ComServer, CoClassesByName)
{
    const auto Lib = ReadTypeLibrary(Write(TypeLibrary()));
    ASSERT_TRUE(Lib);
    EXPECT_EQ(Lib->Major, 2);
    EXPECT_EQ(Lib->Minor, 6);
    const String Id = GetCoClassID(*Lib, QStringLiteral("Application"));
    EXPECT_FALSE(Id.isEmpty());
    // Class names are found whatever their case, and an unknown name gives an empty ID here but an
    // exception from GetCoClassIDOrRaise.
    EXPECT_EQ(GetCoClassID(*Lib, QStringLiteral("application")), Id);
    EXPECT_TRUE(GetCoClassID(*Lib, QStringLiteral("NoSuchClass")).isEmpty());
    try {
        GetCoClassIDOrRaise(*Lib, QStringLiteral("NoSuchClass"));
        FAIL() << "no error";
    } catch (const EOleException& E) {
        EXPECT_EQ(E.Code(), E_FAIL);
        EXPECT_EQ(E.Description(),
                  QStringLiteral("CoClass NoSuchClass not found in typelib ") + Lib->FileName);
    }
}

TEST_F(ComServer, TheServiceNamesTheSettingsFolderOnlyWhenItDiffers)
{
    // Settings folder and program folder are equal, so Exec is the bare program path. Below they
    // differ, and Exec gains /N: with the settings folder in quotes.
    EXPECT_EQ(ServiceFileText(QStringLiteral("/opt/m/mrlcad"), QStringLiteral("/opt/m/"),
                              QStringLiteral("/opt/m/")),
              QStringLiteral("[D-BUS Service]\nName=org.mrlcad.Mrlcad\nExec=/opt/m/mrlcad\n"));
    EXPECT_EQ(
        ServiceFileText(QStringLiteral("/opt/m/mrlcad"), QStringLiteral("/home/u/set/"),
                        QStringLiteral("/opt/m/")),
        QStringLiteral(
            "[D-BUS Service]\nName=org.mrlcad.Mrlcad\nExec=/opt/m/mrlcad /N:\"/home/u/set/\"\n"));
}

TEST_F(ComServer, RegistrationWritesAndRemovesTheServiceAndTheRegistryEntry)
{
    // Both variables must point into Dir before anything is registered, or the test would write to
    // the desktop data of the user running it.
    mrltest::ScopedEnv Data("XDG_DATA_HOME", Dir.File(QStringLiteral("data")));
    mrltest::ScopedEnv Config("XDG_CONFIG_HOME", Dir.File(QStringLiteral("config")));
    const auto Lib = ReadTypeLibrary(Write(TypeLibrary()));
    ASSERT_TRUE(Lib);
    EXPECT_FALSE(CheckTypeLibIsRegistered(*Lib));
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'\n').toStdString();
    EXPECT_TRUE(
        Shown[0].startsWith(QStringLiteral("Error in KORVANE installation|The typelibrary is not "
                                           "registered correctly\r\n(")));
    ASSERT_TRUE(RegisterServer(*Lib, QStringLiteral("/opt/m/mrlcad"), QStringLiteral("/opt/m/"),
                               QStringLiteral("/opt/m/")))
        << Shown.join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(ServiceFileName()));
    EXPECT_TRUE(ServiceFileName().startsWith(Dir.File(QStringLiteral("data"))));
    EXPECT_TRUE(CheckTypeLibIsRegistered(*Lib));
    // The shell integration registered the project and symbol types on this private desktop.
    const QString Packages = Dir.File(QStringLiteral("data/mime/packages"));
    EXPECT_EQ(QDir(Packages).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(ServerInfoReport(*Lib, QStringLiteral("/opt/m/mrlcad"))
                    .contains(QStringLiteral("ProgIDFromCLSID: Mrlcad.Application")));
    ASSERT_TRUE(UnregisterServer(*Lib));
    EXPECT_FALSE(QFile::exists(ServiceFileName()));
    EXPECT_TRUE(QDir(Packages).entryList(QDir::Files).isEmpty());
    Shown.clear();
    // Removal brings back the starting state: the check that passed after registration fails
    // again.
    EXPECT_FALSE(CheckTypeLibIsRegistered(*Lib));
}
