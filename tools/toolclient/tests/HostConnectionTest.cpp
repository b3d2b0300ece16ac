/*
 * Drops dead records from an instance table, starts a host program from a folder and reads the
 * start timeout, without a real host. The fixture gives each test its own temporary folder and its
 * own named table, and the code under test gets that table by pointer. Process liveness is a
 * replaceable static function, so a test decides which planted program counts as running.
 */
#include "tools/toolclient/HostConnection.h"

#include "libraries/automation/client/KvnClient.h"
#include "platform/system/InstanceTable.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUuid>

#include <unistd.h>

using namespace kvn::client;

namespace {

struct HostTable : ::testing::Test {
    mrltest::TempDir Dir;
    // The random part of the name keeps this table apart from those of other runs; TearDown
    // unlinks the name so that no table outlives its test.
    TKvnSharedData Table{
        QStringLiteral("/mrltest.%1").arg(QUuid::createUuid().toString(QUuid::Id128)), Dir.Path()};
    void TearDown() override { Table.Unlink(); }
    void Plant(std::uint32_t AProcess, const QString& APath)
    {
        TProgramInstance Record;
        Record.ProcessID = AProcess;
        Record.SetFileName(APath);
        Record.TlbMajorVersion = 2;
        Table.Add(Record);
    }
};

} // namespace

TEST_F(HostTable, KillServersDropsOnlyTheRecordsOfProgramsThatAreGone)
{
    // The liveness check is shared by the whole process, so the old one is kept here and put back
    // at the end for later tests.
    const auto Alive = TKvnSharedData::ProcessAlive;
    TKvnSharedData::ProcessAlive = [](std::uint32_t) { return true; };
    ASSERT_TRUE(Table.Open());
    Plant(77'777'777u, QStringLiteral("/opt/dead/mrlcad"));
    Plant(std::uint32_t(::getpid()), QStringLiteral("/opt/live/mrlcad"));
    ASSERT_EQ(Table.Count(), 2);
    // From now on the first program is gone.
    TKvnSharedData::ProcessAlive = [](std::uint32_t P) { return P != 77'777'777u; };
    // Without the -KillServers argument the call answers false; only the second call prunes the
    // table.
    EXPECT_FALSE(RunKillServers({QStringLiteral("/N:/x")}, &Table));
    EXPECT_TRUE(RunKillServers({QStringLiteral("-KillServers")}, &Table));
    ASSERT_EQ(Table.Count(), 1);
    EXPECT_EQ(Table.GetItem(0).FileName(), QStringLiteral("/opt/live/mrlcad"));
    TKvnSharedData::ProcessAlive = Alive;
}

TEST_F(HostTable, NothingStartsWithoutAnExecutableInTheFolderAndAStartedOneIsWaitedFor)
{
    const String Folder = Dir.Path() + u'/';
    EXPECT_TRUE(
        FindAndStartHost(QString::fromLatin1(HostStartList), Folder, {{}, 1, {}, &Table}).IsNil());
    // A name that would leave the folder is never started.
    EXPECT_TRUE(FindAndStartHost(QStringLiteral("../sh"), Folder, {{}, 1, {}, &Table}).IsNil());
    // An executable that never registers: the wait can be cancelled.
    Dir.Write(QStringLiteral("kvnecad"), "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(Dir.File(QStringLiteral("kvnecad")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The callback answers false three times and true on the fourth call, so the wait ends by
    // cancelling and Asked is at least 4.
    int Asked = 0;
    EXPECT_TRUE(FindAndStartHost(QString::fromLatin1(HostStartList), Folder,
                                 {{}, 300, [&] { return ++Asked > 3; }, &Table})
                    .IsNil());
    EXPECT_GT(Asked, 3);
}

TEST(HostStart, TheTimeoutComesFromTheSettingsFolder)
{
    mrltest::TempDir Dir;
    const QStringList Args = {QStringLiteral("/N:") + Dir.Path()};
    EXPECT_EQ(HostStartTimeout(Args, QStringLiteral("/nowhere/")), 60);
    Dir.Write(QStringLiteral("KvnCad.INI"), "[SystemData]\nHostStartTimeout=5\n");
    // The same arguments now give 5 instead of the default 60, so the settings are read again on
    // each call.
    EXPECT_EQ(HostStartTimeout(Args, QStringLiteral("/nowhere/")), 5);
}
