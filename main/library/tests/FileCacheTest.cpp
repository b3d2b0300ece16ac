// The symbol file cache: background adders per folder, the time check of cached loads, the
// size bounds and cap, and the stop of an adder when the current folder moves on.

#include "library/KvnFilesCache.h"

#include "files/KvnFiles.h"
#include "model/tests/ModelTestSettings.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <thread>

namespace {

// The cache manager is static, so its entries, current folder and observer would carry over from
// one test to the next; the fixture resets them on both sides of each test. The destructor body
// runs before the members are destroyed, so no adder is still reading when Dir goes away.
struct TCacheFixture : ::testing::Test {
    TCacheFixture()
    {
        // The wait has to come before ClearCache: an adder still running could otherwise put files
        // back into the emptied cache.
        TKvnFileCacheManager::WaitForAdders();
        TKvnFileCacheManager::ClearCache();
        TKvnFileCacheManager::SetFileHandledObserver({});
    }
    ~TCacheFixture() override
    {
        // With no current folder a running adder stops after the file in hand, which keeps the
        // wait that follows short.
        TKvnFileCacheManager::ClearCurrentFolder();
        TKvnFileCacheManager::WaitForAdders();
        TKvnFileCacheManager::SetFileHandledObserver({});
        TKvnFileCacheManager::ClearCache();
    }
    String Folder() const { return Dir.Path() + u'/'; }
    void Put(const char* AName, const QByteArray& ABytes) const { Dir.Write(AName, ABytes); }
    modeltest::TTestSettings Settings;
    mrltest::TempDir Dir;
};

// Returns a copy of the cached bytes, so the result outlives the stream. A refused load gives a
// null array, which the tests tell apart with isNull().
QByteArray Loaded(const String& AName)
{
    TMemoryStream stream;
    if (!TKvnFileCacheManager::CacheLoadFromFile(&stream, AName))
        return {};
    return QByteArray(static_cast<const char*>(stream.Memory()), int(stream.Size()));
}

TEST_F(TCacheFixture, OneAdderPerFolderAndLaterOnlyNewFiles)
{
    Put("a.sym", "alpha");
    Put("B.SYM", "beta");
    Put("c.txt", "not a symbol");
    const int before = TKvnFileCacheManager::AddersStarted();
    TKvnFileCacheManager::AddDirectoryAsync(Folder(), "SYM");
    // The repeated request must not start a second adder, so the count rises by one for both
    // calls. The request made after the wait further down does start one, giving before + 2.
    TKvnFileCacheManager::AddDirectoryAsync(Folder(), "SYM");
    EXPECT_EQ(TKvnFileCacheManager::AddersStarted(), before + 1);
    TKvnFileCacheManager::WaitForAdders();
    EXPECT_FALSE(TKvnFileCacheManager::IsCurrentlyWorking());
    // a.sym and B.SYM both match the extension "SYM" whatever their case; c.txt is left out.
    EXPECT_EQ(TKvnFileCacheManager::Cache().Count(), 2);
    // Lookups ignore case too: the file was written as a.sym and is asked for as A.SYM.
    EXPECT_TRUE(TKvnFileCacheManager::IsFileCached(Dir.File("A.SYM")));
    EXPECT_FALSE(TKvnFileCacheManager::IsFileCached(Dir.File("c.txt")));
    EXPECT_EQ(Loaded(Dir.File("B.SYM")), "beta");

    // A later request adds only what is new; the old bytes stay as they were.
    const int indexOfA = TKvnFileCacheManager::GetIndex(Dir.File("a.sym"));
    Put("d.sym", "delta");
    TKvnFileCacheManager::AddDirectoryAsync(Folder(), "SYM");
    TKvnFileCacheManager::WaitForAdders();
    EXPECT_EQ(TKvnFileCacheManager::AddersStarted(), before + 2);
    EXPECT_EQ(TKvnFileCacheManager::Cache().Count(), 3);
    // An unchanged index shows that the entry stayed in place and was not removed and added again.
    EXPECT_EQ(TKvnFileCacheManager::GetIndex(Dir.File("a.sym")), indexOfA);
    EXPECT_EQ(TKvnFileCacheManager::GetPath(indexOfA), Dir.File("a.sym").toUpper());

    TKvnFileCacheManager::DeleteThisPathFromCache(Folder());
    EXPECT_EQ(TKvnFileCacheManager::Cache().Count(), 0);
}

TEST_F(TCacheFixture, AChangedFileIsReadFromDiskAndUncachedFilesAnswerNo)
{
    Put("relay.sym", "old bytes");
    ASSERT_TRUE(TKvnFileCacheManager::Cache().AddFile(Dir.File("relay.sym")));
    EXPECT_EQ(Loaded(Dir.File("relay.sym")), "old bytes");
    Put("relay.sym", "new bytes!");
    QFile file(Dir.File("relay.sym"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Both writes may fall within one step of the file system's clock. A time ten seconds ahead
    // guarantees that the stamp differs from the cached one.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(10),
                                 QFileDevice::FileModificationTime));
    file.close();
    // The entry is still there, but its time no longer matches the disk, so the load is refused
    // and the old bytes are not handed out.
    EXPECT_TRUE(Loaded(Dir.File("relay.sym")).isNull());
    // The container then reads the disk.
    TKvnFile container;
    // The cache is only a hook of the container: when it answers false, OpenFile reads the file
    // itself and still returns 0 for success.
    container.SetOnCachedLoadFromFile(&TKvnFileCacheManager::CacheLoadFromFile);
    ASSERT_EQ(container.OpenFile(Dir.File("relay.sym")), 0);
    EXPECT_EQ(container.asString(), "new bytes!");

    const String missing = Dir.File("none.sym");
    EXPECT_FALSE(TKvnFileCacheManager::IsZipFile(missing));
    EXPECT_EQ(TKvnFileCacheManager::GetIndex(missing), -1);
    EXPECT_FALSE(TKvnFileCacheManager::Cache().AddFile(missing));
    EXPECT_TRUE(Loaded(missing).isNull());
}

TEST_F(TCacheFixture, FilesOutsideTheBoundsAndOverTheCapAreNotKept)
{
    // Sparse: over 2,147,483,647 bytes without taking the disk.
    {
        QFile big(Dir.File("huge.sym"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // The cast comes before the addition, because 2147483647 + 1 would overflow a 32-bit int.
        // The result is one byte more than a signed 32-bit size can hold.
        ASSERT_TRUE(big.resize(Int64(2147483647) + 1));
    }
    Put("small.sym", "x");
    TKvnFileCacheManager::AddDirectoryAsync(Folder(), "SYM");
    TKvnFileCacheManager::WaitForAdders();
    EXPECT_FALSE(TKvnFileCacheManager::IsFileCached(Dir.File("huge.sym")));
    EXPECT_TRUE(TKvnFileCacheManager::IsFileCached(Dir.File("small.sym")));
    QFile::remove(Dir.File("huge.sym"));

    // The cap evicts the least recently used file first.
    TKvnFileCache cache;
    // Each file has 4 bytes: two make 8 and fit under 10, a third would make 12, so one must go
    // and 8 remain.
    cache.SetSizeCap(10);
    for (const char* name : {"one.sym", "two.sym", "three.sym"})
        Put(name, "1234");
    ASSERT_TRUE(cache.AddFile(Dir.File("one.sym")));
    ASSERT_TRUE(cache.AddFile(Dir.File("two.sym")));
    // Reading one.sym makes it more recently used than two.sym. Without this read one.sym would be
    // the oldest entry and the one evicted below.
    EXPECT_FALSE(cache.GetStream(Dir.File("one.sym"), CacheFileTime(Dir.File("one.sym"))).isNull());
    ASSERT_TRUE(cache.AddFile(Dir.File("three.sym")));
    EXPECT_TRUE(cache.IsFileCached(Dir.File("one.sym")));
    EXPECT_FALSE(cache.IsFileCached(Dir.File("two.sym")));
    EXPECT_TRUE(cache.IsFileCached(Dir.File("three.sym")));
    EXPECT_LE(cache.ByteSize(), 10);
    Put("large.sym", "12345678901");
    // 11 bytes exceed the cap of 10 on their own, so evicting other files cannot help and the add
    // is refused.
    EXPECT_FALSE(cache.AddFile(Dir.File("large.sym")));

    // The cap comes from the settings when a folder is asked for.
    Settings->WriteValue("SystemData", "SymbolCacheMaxMB", "3");
    TKvnFileCacheManager::AddDirectoryAsync(Folder(), "SYM");
    TKvnFileCacheManager::WaitForAdders();
    EXPECT_EQ(TKvnFileCacheManager::Cache().SizeCap(), Int64(3) * 1024 * 1024);
}

TEST_F(TCacheFixture, AnotherCurrentFolderStopsTheAdderAfterOneFile)
{
    for (int i = 0; i < 20; ++i)
        Put(qPrintable(QStringLiteral("s%1.sym").arg(i)), "data");
    std::atomic<int> handled{0};
    TKvnFileCacheManager::SetFileHandledObserver([&handled](const String&) {
        // Only the first call clears the current folder. The adder must notice this before its
        // second file, so 1 of the 20 files is handled and cached.
        if (++handled == 1)
            TKvnFileCacheManager::ClearCurrentFolder();
    });
    TKvnFileCacheManager::AddDirectoryAsync(Folder(), "SYM");
    TKvnFileCacheManager::WaitForAdders();
    EXPECT_EQ(handled.load(), 1);
    EXPECT_EQ(TKvnFileCacheManager::Cache().Count(), 1);
}

TEST_F(TCacheFixture, LookupsWhileAddersRunSeeWholeFilesOrNone)
{
    // The two folders differ in both length and fill byte, so a cut-off file or bytes from the
    // wrong folder would show in the comparison.
    for (int i = 0; i < 200; ++i)
        Put(qPrintable(QStringLiteral("f%1.sym").arg(i)), QByteArray(512, 'x'));
    mrltest::TempDir other;
    for (int i = 0; i < 200; ++i)
        other.Write(QStringLiteral("g%1.sym").arg(i), QByteArray(256, 'y'));
    // The second folder becomes the current one: the first adder stops early.
    TKvnFileCacheManager::AddDirectoryAsync(Folder(), "SYM");
    TKvnFileCacheManager::AddDirectoryAsync(other.Path() + u'/', "SYM");
    while (TKvnFileCacheManager::IsCurrentlyWorking()) {
        // A step of 17 samples 12 of the 200 files (0, 17, ... 187), which keeps each round short
        // while the adders work.
        for (int i = 0; i < 200; i += 17) {
            const QByteArray f = Loaded(Dir.File(QStringLiteral("f%1.sym").arg(i)));
            // Null is a valid answer here, as the file may not have been added yet; anything else
            // must be the whole content.
            EXPECT_TRUE(f.isNull() || f == QByteArray(512, 'x')) << i;
            const QByteArray g = Loaded(other.File(QStringLiteral("g%1.sym").arg(i)));
            EXPECT_TRUE(g.isNull() || g == QByteArray(256, 'y')) << i;
        }
    }
    TKvnFileCacheManager::WaitForAdders();
    // Only the second folder must be complete. How many files of the first got in before its adder
    // stopped depends on timing.
    for (int i = 0; i < 200; i += 17)
        EXPECT_EQ(Loaded(other.File(QStringLiteral("g%1.sym").arg(i))).size(), 256) << i;
}

} // namespace
