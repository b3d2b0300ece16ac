// The shared table of running programs: its layout, replacement, overflow, removal, long paths,
// the records of dead processes, and blocks nobody uses any more.

#include "platform/system/InstanceTable.h"
#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUuid>

#include <fcntl.h>
#include <set>
#include <sys/mman.h>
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

bool BlockExists(const String& AName)
{
    const int Fd = ::shm_open(AName.toUtf8().constData(), O_RDONLY, 0);
    if (Fd >= 0)
        ::close(Fd);
    return Fd >= 0;
}

// A block as a program leaves it behind: its records, nobody holding it open.
void LeaveBlock(const String& AName, std::initializer_list<std::uint32_t> APids)
{
    const int Fd = ::shm_open(AName.toUtf8().constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(Fd, 0);
    ASSERT_EQ(::ftruncate(Fd, sizeof(TSharedDataBlock)), 0);
    void* Map =
        ::mmap(nullptr, sizeof(TSharedDataBlock), PROT_READ | PROT_WRITE, MAP_SHARED, Fd, 0);
    ::close(Fd);
    ASSERT_NE(Map, MAP_FAILED);
    auto* Block = static_cast<TSharedDataBlock*>(Map);
    for (std::uint32_t Pid : APids) {
        Block->Items[Block->Count].ProcessID = Pid;
        Block->Items[Block->Count].SetFileName(QStringLiteral("/p%1/mrlcad").arg(Pid));
        ++Block->Count;
    }
    ::munmap(Map, sizeof(TSharedDataBlock));
}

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

// Blocks must not gather in the shared-memory folder: the last program to let go of one removes
// it, while a program with a record or one that only reads (a tool program) keeps it.
TEST_F(InstanceTable, TheLastUserOfABlockRemovesIt)
{
    const std::uint32_t Me = std::uint32_t(::getpid());
    Alive() = {Me, 77};
    Table.Add(Record(77, QStringLiteral("/other/mrlcad")));
    Table.RegisterInstance(QStringLiteral("/me/mrlcad"), 2, 6);
    auto Reader = std::make_unique<TKvnSharedData>(Name, Dir.Path());
    ASSERT_TRUE(Reader->Open());
    Table.UnregisterInstance();
    EXPECT_TRUE(BlockExists(Name)) << "a running program has a record";
    Alive().erase(77);
    Table.RegisterInstance(QStringLiteral("/me/mrlcad"), 2, 6);
    Table.UnregisterInstance();
    EXPECT_TRUE(BlockExists(Name)) << "a reader has it open";
    Reader.reset();
    EXPECT_TRUE(BlockExists(Name)) << "this table still has it open";
    Table.UnregisterInstance();
    EXPECT_FALSE(BlockExists(Name));
    // The next start makes it anew.
    Table.RegisterInstance(QStringLiteral("/me/mrlcad"), 2, 6);
    EXPECT_TRUE(BlockExists(Name));
    EXPECT_EQ(Table.FindProgram(QStringLiteral("/me/mrlcad")).ProcessID, Me);
    Table.UnregisterInstance();
    EXPECT_FALSE(BlockExists(Name));
}

// A start sweeps the blocks left by programs that are gone, and only those: never the current
// one, one still in use, one of another user or one whose name merely begins alike.
TEST_F(InstanceTable, AStartSweepsOnlyAbandonedBlocksOfItsUser)
{
    Alive() = {std::uint32_t(::getpid()), 32};
    // Beside the fixture's block, which its table holds.
    const String User = Name + QStringLiteral(".u");
    struct TCase {
        const char* Suffix;
        std::initializer_list<std::uint32_t> Pids;
        bool Kept;
    };
    const TCase Cases[] = {
        {"", {31}, false}, // the block of a session without a bus
        {".crashed", {31, 33}, false},
        {".ended", {}, false}, // left behind before programs removed their blocks
        {".running", {31, 32}, true},
        {".held", {}, true},       // open in a tool program
        {"0.crashed", {31}, true}, // another user's prefix, as uid 1 and uid 10
        {".current", {31}, true},
    };
    for (const TCase& C : Cases)
        LeaveBlock(User + QString::fromLatin1(C.Suffix), C.Pids);
    TKvnSharedData Holder(User + QStringLiteral(".held"), Dir.Path());
    ASSERT_TRUE(Holder.Open());
    // Another user's block (only root can make one here): its name holds this user's uid.
    const String Foreign = User + QStringLiteral(".foreign");
    const bool Root = ::geteuid() == 0;
    if (Root) {
        LeaveBlock(Foreign, {31});
        const int Fd = ::shm_open(Foreign.toUtf8().constData(), O_RDWR, 0);
        ASSERT_EQ(::fchown(Fd, 4242, 4242), 0);
        ::close(Fd);
    }

    TKvnSharedData Starting(User + QStringLiteral(".current"), Dir.Path(), User);
    Starting.RegisterInstance(QStringLiteral("/me/mrlcad"), 2, 6);
    for (const TCase& C : Cases)
        EXPECT_EQ(BlockExists(User + QString::fromLatin1(C.Suffix)), C.Kept) << C.Suffix;
    if (Root) {
        EXPECT_TRUE(BlockExists(Foreign));
    }
    EXPECT_EQ(Starting.Count(), 1);
    Starting.UnregisterInstance();
    for (const TCase& C : Cases)
        ::shm_unlink((User + QString::fromLatin1(C.Suffix)).toUtf8().constData());
    ::shm_unlink(Foreign.toUtf8().constData());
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
