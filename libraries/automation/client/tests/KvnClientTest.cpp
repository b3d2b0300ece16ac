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

struct ClientTable : ::testing::Test {
    mrltest::TempDir Dir;
    TKvnSharedData Table{
        QStringLiteral("/mrltest.%1").arg(QUuid::createUuid().toString(QUuid::Id128)), Dir.Path()};
    void TearDown() override { Table.Unlink(); }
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
    EXPECT_EQ(SettingsFolderOfArguments(Args, QStringLiteral("/prog/")),
              QStringLiteral("/home/u/set/"));
    EXPECT_EQ(SettingsFolderOfArguments({QStringLiteral("tool")}, QStringLiteral("/prog")),
              QStringLiteral("/prog/"));
    EXPECT_EQ(SwitchValue(Args, QStringLiteral("/SERVERPATH")), QStringLiteral("/opt/m"));
    EXPECT_TRUE(SwitchValue(Args, QStringLiteral("/OTHER")).isEmpty());
}
