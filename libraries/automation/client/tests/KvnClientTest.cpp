// The client's search for the running program in the instance table, without a bus: an unknown
// program and a newer type library are named in their errors; the command-line helpers.

#include "libraries/automation/client/KvnClient.h"
#include "platform/system/InstanceTable.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <unistd.h>

using namespace kvn::client;

namespace {

// Each test gets its own instance table under a random name, so runs side by side do not meet in
// one table and a lookup finds just what the test itself added.
struct ClientTable : ::testing::Test {
    // Stays above Table, whose initialiser calls Dir.Path(): members are built in the order they
    // are declared.
    mrltest::TempDir Dir;
    TKvnSharedData Table{
        QStringLiteral("/mrltest.%1").arg(QUuid::createUuid().toString(QUuid::Id128)), Dir.Path()};
    void TearDown() override { Table.Unlink(); }
    // The text of the client's error, or an empty String when ConnectToRunningServer did not
    // throw. An exception of another type passes through and fails the test.
    String Message(const String& APath)
    {
        try {
            ConnectToRunningServer(APath, TConnection::Bus, 1, &Table);
        } catch (const EKvnComClient& E) {
            return E.Message();
        }
        return String();
    }
};

} // namespace

TEST_F(ClientTable, AnUnknownProgramIsNotRunning)
{
    EXPECT_EQ(Message(QStringLiteral("/opt/x/mrlcad")),
              QStringLiteral("KORVANE COM server is not running\r/opt/x/mrlcad"));
}

TEST_F(ClientTable, ARecordOfTypeLibrary30IsRefusedNamingBothVersions)
{
    TProgramInstance Record;
    Record.ProcessID = std::uint32_t(::getpid()); // a live process
    Record.SetFileName(QStringLiteral("/opt/new/mrlcad"));
    // The minor number is left at its default, which the expected "3.0" below relies on.
    Record.TlbMajorVersion = 3;
    Table.Add(Record);
    const String Text = Message(QStringLiteral("/opt/new/mrlcad"));
    EXPECT_TRUE(Text.startsWith(QStringLiteral("Typelibrary version error.\r\n")))
        << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("Server version 3.0.")));
    EXPECT_TRUE(Text.contains(QStringLiteral("Client version 2.6")));
}

TEST(ClientArguments, SettingsFolderAndSwitches)
{
    const QStringList Args = {QStringLiteral("tool"), QStringLiteral("/N:\"/home/u/set\""),
                              QStringLiteral("/serverpath:/opt/m")};
    // The quotes around the /N: value are dropped and a closing slash is added; without /N: the
    // second argument serves and gets its slash the same way.
    EXPECT_EQ(SettingsFolderOfArguments(Args, QStringLiteral("/prog/")),
              QStringLiteral("/home/u/set/"));
    EXPECT_EQ(SettingsFolderOfArguments({QStringLiteral("tool")}, QStringLiteral("/prog")),
              QStringLiteral("/prog/"));
    EXPECT_EQ(SwitchValue(Args, QStringLiteral("/SERVERPATH")), QStringLiteral("/opt/m"));
    EXPECT_TRUE(SwitchValue(Args, QStringLiteral("/OTHER")).isEmpty());
}

TEST_F(ClientTable, TheProgramTypeChoosesAnExecutableOfTheFolder)
{
    const String Folder = Dir.Path() + u'/';
    const auto Choose = [&](const char* AType) {
        return ServerFileOfProgramType(QString::fromLatin1(AType), Folder, &Table);
    };
    EXPECT_EQ(Choose(""), String());
    Dir.Write(QStringLiteral("kvnelcad"), "x");
    EXPECT_EQ(Choose(""), QStringLiteral("kvnelcad"));
    Dir.Write(QStringLiteral("mrlcad"), "x");
    EXPECT_EQ(Choose("ZEVEZ"), QStringLiteral("mrlcad"));
    // No kvnecad was written to the folder: a known type gives its file name without a look at the
    // disk, while the empty type above took what the folder held.
    EXPECT_EQ(Choose("VIZI"), QStringLiteral("kvnecad"));
    EXPECT_EQ(Choose("zevez"), String()) << "program types compare exactly";
    EXPECT_EQ(Choose("OTHER"), String());
}

TEST_F(ClientTable, WithoutAnExecutableTheServerIsWrongAndWithOneNotRunning)
{
    // One folder is both settings and server folder, so the files written below steer both steps;
    // "/nowhere/" would show up in a message if the fallback were used.
    const QStringList Args = {QStringLiteral("/N:") + Dir.Path(),
                              QStringLiteral("/SERVERPATH:") + Dir.Path()};
    const auto Message = [&] {
        try {
            ConnectKvnComServer(Args, QStringLiteral("/nowhere/"), TConnection::Bus, 1, &Table);
        } catch (const EKvnComClient& E) {
            return E.Message();
        }
        return String();
    };
    EXPECT_EQ(Message(), QStringLiteral("Wrong KORVANE COM server"));
    Dir.Write(QStringLiteral("KvnCad.INI"), "[SystemData]\nProgramType=VIZI\n");
    // VIZI now names kvnecad, but the file is not there yet. Once it is, the search gets as far as
    // the empty table and the error changes.
    EXPECT_EQ(Message(), QStringLiteral("Wrong KORVANE COM server"));
    Dir.Write(QStringLiteral("kvnecad"), "x");
    EXPECT_EQ(Message(), QStringLiteral("KORVANE COM server is not running\r") + Dir.Path() +
                             QStringLiteral("/kvnecad"));
    // The named file wins over the program type.
    Dir.Write(QStringLiteral("KvnCad.INI"),
              "[SystemData]\nProgramType=VIZI\nOleServerFilename=tool2\n");
    // kvnecad is still in the folder, so using the program type would give "not running"; "Wrong"
    // shows that tool2, which does not exist, was looked for.
    EXPECT_EQ(Message(), QStringLiteral("Wrong KORVANE COM server"));
    EXPECT_EQ(ServerFolderOfArguments({}, QStringLiteral("/prog")), QStringLiteral("/prog/"));
}
