// The shared table of running programs: its layout, replacement, overflow, removal, long paths
// and the records of dead processes.

#include "platform/system/InstanceTable.h"
#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUuid>

#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::set<std::uint32_t>& Alive()
{
    static std::set<std::uint32_t> Pids;
    return Pids;
}

// A private block and lock, and processes that live as the test says.
struct InstanceTable : ::testing::Test {
    mrltest::TempDir Dir;
    String Name = QStringLiteral("/mrltest.%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    TKvnSharedData Table{Name, Dir.Path()};
    bool (*OldAlive)(std::uint32_t) = TKvnSharedData::ProcessAlive;
    void SetUp() override
    {
        Alive() = {};
        TKvnSharedData::ProcessAlive = [](std::uint32_t APid) { return Alive().count(APid) > 0; };
        ASSERT_TRUE(Table.Open()) << Table.ErrorText().toStdString();
    }
    void TearDown() override
    {
        TKvnSharedData::ProcessAlive = OldAlive;
        Table.Unlink();
    }
    static TProgramInstance Record(std::uint32_t APid, const String& APath)
    {
        Alive().insert(APid);
        TProgramInstance R;
        R.ProcessID = APid;
        R.MainWindowHandle = APid;
        R.SetFileName(APath);
        R.TlbMajorVersion = 2;
        R.TlbMinorVersion = 6;
        return R;
    }
    QStringList Paths()
    {
        QStringList Result;
        for (int I = 0; I < Table.Count(); ++I)
            Result << Table.GetItem(I).FileName();
        return Result;
    }
};

} // namespace

TEST_F(InstanceTable, ANewBlockIsAllZeros)
{
    const auto* Bytes = reinterpret_cast<const unsigned char*>(Table.Block());
    EXPECT_TRUE(std::all_of(Bytes, Bytes + sizeof(TSharedDataBlock),
                            [](unsigned char B) { return B == 0; }));
    const TProgramInstance Found = Table.FindProgram(QStringLiteral("/opt/mrlcad/mrlcad"));
    EXPECT_EQ(Found.ProcessID, 0u);
    EXPECT_EQ(Found.FilenameLength, 0);
    EXPECT_THROW(Table.GetItem(0), EListError);
}

TEST_F(InstanceTable, SamePathReplacesAndTheSixteenthDropsTheOldest)
{
    Table.Add(Record(10, QStringLiteral("/a/mrlcad")));
    Table.Add(Record(11, QStringLiteral("/a/mrlcad")));
    EXPECT_EQ(Table.Count(), 1);
    EXPECT_EQ(Table.FindProgram(QStringLiteral("/A/MRLCAD")).ProcessID, 11u);
    for (std::uint32_t I = 1; I <= 15; ++I)
        Table.Add(Record(100 + I, QStringLiteral("/p%1/mrlcad").arg(I)));
    // 16 different paths: record 0 (/a) went, the newest is last.
    EXPECT_EQ(Table.Count(), 15);
    EXPECT_EQ(Paths().first(), QStringLiteral("/p1/mrlcad"));
    EXPECT_EQ(Paths().last(), QStringLiteral("/p15/mrlcad"));
    EXPECT_EQ(Table.FindProgram(QStringLiteral("/a/mrlcad")).ProcessID, 0u);
}

TEST_F(InstanceTable, RemovalMovesLaterRecordsDownAndZeroesTheLastSlot)
{
    for (std::uint32_t I = 1; I <= 3; ++I)
        Table.Add(Record(I, QStringLiteral("/p%1").arg(I)));
    Table.RemoveByFilename(QStringLiteral("/p2"));
    EXPECT_EQ(Paths(), (QStringList{QStringLiteral("/p1"), QStringLiteral("/p3")}));
    EXPECT_EQ(Table.Block()->Items[2].ProcessID, 0u);
    EXPECT_EQ(Table.Block()->Items[2].FilenameLength, 0);
    Table.RemoveByProcessID(3);
    EXPECT_EQ(Paths(), QStringList{QStringLiteral("/p1")});
}

TEST_F(InstanceTable, LongPathsKeepTheirLast255BytesOnACharacterBoundary)
{
    const String Long = u'/' + String(300, u'x');
    Table.Add(Record(5, Long));
    EXPECT_EQ(Table.GetItem(0).FilenameLength, 255);
    EXPECT_EQ(Table.GetItem(0).FileName(), Long.right(255));
    EXPECT_EQ(Table.FindProgram(Long).ProcessID, 5u);
    // Two-byte characters: the cut never splits one.
    const String Wide = u'/' + String(200, QChar(0xE4));
    const QByteArray Stored = ShortenedInstancePath(Wide);
    EXPECT_LE(Stored.size(), 255);
    EXPECT_EQ(QString::fromUtf8(Stored), Wide.right(Stored.size() / 2));
}

TEST_F(InstanceTable, RecordsOfDeadProcessesAreDroppedOnRead)
{
    Table.Add(Record(21, QStringLiteral("/alive")));
    Table.Add(Record(22, QStringLiteral("/crashed")));
    Alive().erase(22);
    EXPECT_EQ(Paths(), QStringList{QStringLiteral("/alive")});
    EXPECT_EQ(Table.FindProgram(QStringLiteral("/crashed")).ProcessID, 0u);
}

TEST_F(InstanceTable, ThisProcessRegistersItselfWithItsIdAsMainWindow)
{
    TKvnSharedData::ProcessAlive = [](std::uint32_t APid) {
        return APid == std::uint32_t(::getpid());
    };
    Table.RegisterInstance(QStringLiteral("/me/mrlcad"), 2, 6);
    const TProgramInstance Me = Table.FindProgram(QStringLiteral("/me/mrlcad"));
    EXPECT_EQ(Me.ProcessID, std::uint32_t(::getpid()));
    EXPECT_EQ(Me.MainWindowHandle, Me.ProcessID);
    EXPECT_EQ(Me.TlbMajorVersion, 2);
    EXPECT_EQ(Me.TlbMinorVersion, 6);
    Table.UnregisterInstance();
    EXPECT_EQ(Table.Count(), 0);
}

// A lock folder the caller names keeps its mode; one the table makes is closed to others.
TEST(InstanceTableFolder, OnlyAFolderItMakesIsClosedToOthers)
{
    mrltest::TempDir Dir;
    ASSERT_EQ(::chmod(QFile::encodeName(Dir.Path()).constData(), 0755), 0);
    const auto Mode = [](const QString& APath) {
        struct stat St {};
        return ::stat(QFile::encodeName(APath).constData(), &St) == 0 ? St.st_mode & 0777 : 0u;
    };
    for (const QString& Folder : {Dir.Path(), Dir.File(QStringLiteral("made"))}) {
        const String Name =
            QStringLiteral("/mrltest.%1").arg(QUuid::createUuid().toString(QUuid::Id128));
        TKvnSharedData Table(Name, Folder);
        ASSERT_TRUE(Table.Open()) << Table.ErrorText().toStdString();
        Table.Unlink();
    }
    EXPECT_EQ(Mode(Dir.Path()), 0755u);
    EXPECT_EQ(Mode(Dir.File(QStringLiteral("made"))), 0700u);
}

// Each session bus has a table of its own: a client must not find a program it cannot reach.
TEST(InstanceTableName, TheDefaultBlockBelongsToTheUserAndTheSessionBus)
{
    const String User = QStringLiteral("/KorvaneOLESharedDataBlock.%1").arg(::getuid());
    String First, Second, Again, None;
    {
        const mrltest::ScopedEnv Bus("DBUS_SESSION_BUS_ADDRESS",
                                     QStringLiteral("unix:path=/tmp/a,guid=1"));
        First = DefaultInstanceBlockName();
        Again = DefaultInstanceBlockName();
    }
    {
        const mrltest::ScopedEnv Bus("DBUS_SESSION_BUS_ADDRESS",
                                     QStringLiteral("unix:path=/tmp/b,guid=2"));
        Second = DefaultInstanceBlockName();
    }
    {
        const mrltest::ScopedEnv Bus("DBUS_SESSION_BUS_ADDRESS", QString());
        None = DefaultInstanceBlockName();
    }
    EXPECT_EQ(First, Again);
    EXPECT_NE(First, Second);
    EXPECT_TRUE(First.startsWith(User + u'.')) << First.toStdString();
    EXPECT_EQ(None, User);
}
