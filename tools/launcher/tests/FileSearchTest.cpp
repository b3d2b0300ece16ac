#include "tools/launcher/FileSearch.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Runs a search and answers its matches, relative to the folder, sorted.
struct TResult {
    TSearchEnd End;
    QStringList Matches;
    std::int64_t Entries;
};

TResult Search(const mrltest::TempDir& dir, const String& filter, const QStringList& roots,
               TSearchLimits limits = {})
{
    TFileSearch search(filter, limits);
    std::atomic<bool> stop{false};
    QStringList matches;
    const TSearchEnd end = search.Run(roots, stop, [&](const String& path) {
        matches << QDir(dir.Path()).relativeFilePath(path);
    });
    matches.sort();
    return {end, matches, search.EntriesRead()};
}

void Link(const mrltest::TempDir& dir, const QString& target, const QString& name)
{
    ASSERT_TRUE(QFile::link(target, dir.File(name))) << name.toStdString();
}

} // namespace

TEST(SearchFilter, MatchesWithoutCaseAndFindsProgramsWithoutTheirExtension)
{
    struct TCase {
        const char* Filter;
        const char* Name;
        bool Matches;
    };
    const TCase cases[] = {
        {"*.EXE", "a.exe", true},
        {"*.EXE", "B.EXE", true},
        {"*.exe", "C.Exe", true},
        {"*.EXE", "d.exe.txt", false},
        {"*.EXE", "exe", false}, // no extension-free form for a filter with wildcards
        {"WINWORD.EXE", "winword.exe", true},
        {"WINWORD.EXE", "winword", true},
        {"WINWORD.EXE", "WinWord", true},
        {"WINWORD.EXE", "winword2", false},
        {"WINWORD.EXE", "winword.bin", false},
        {"W?RD.EXE", "word.exe", true},
        {"W?RD.EXE", "wrd.exe", false},
        {".EXE", "", false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TSearchFilter(QString::fromUtf8(c.Filter)).Matches(QString::fromUtf8(c.Name)),
                  c.Matches)
            << c.Filter << " against " << c.Name;
    }
}

TEST(SearchRoots, OnlyLocalDiskFileSystemsEachOnceFromTheirOwnMountPoint)
{
    const std::vector<TMountEntry> mounts{
        {"/", "ext4"},
        {"/proc", "proc"},
        {"/sys", "sysfs"},
        {"/dev", "devtmpfs"},
        {"/run", "tmpfs"},
        {"/sys/fs/cgroup", "cgroup2"},
        {"/var/lib/docker/x", "overlay"},
        {"/snap/core/1", "squashfs"},
        {"/net", "autofs"},
        {"/mnt/share", "nfs"},
        {"/mnt/nfs4", "nfs4"},
        {"/mnt/win", "cifs"},
        {"/home/u/remote", "fuse.sshfs"},
        {"/run/user/1000/doc", "fuse"},
        {"/home", "btrfs"},
        {"/boot/efi", "vfat"},
        {"/media/usb", "fuseblk"},
        {"/data", "xfs"},
        {"/home", "btrfs"}, // mounted twice: walked once
    };
    EXPECT_EQ(SearchRoots(mounts), (QStringList{"/", "/boot/efi", "/data", "/home", "/media/usb"}));
    EXPECT_TRUE(SearchRoots({}).isEmpty());
}

TEST(FileSearch, LinksAreNeverFollowedIntoFoldersAndEachMatchIsListedOnce)
{
    mrltest::TempDir dir;
    dir.Write("a.exe", "x");
    dir.Write("sub/B.EXE", "x");
    dir.Write("sub/deeper/c.txt", "x");
    Link(dir, dir.Path(), "sub/loop");      // back to the start folder
    Link(dir, dir.File("sub"), "sub/self"); // to its own folder
    Link(dir, dir.File("sub/B.EXE"), "link.exe");
    Link(dir, dir.File("missing.exe"), "dangling.exe");
    mrltest::TempDir outside;
    outside.Write("elsewhere.exe", "x");
    Link(dir, outside.Path(), "sub/outside"); // a folder reached only through a link

    // The sub-folder is also a start folder of its own: it is still walked once.
    const TResult result = Search(dir, "*.EXE", {dir.Path(), dir.File("sub")});
    EXPECT_EQ(result.End, TSearchEnd::Completed);
    EXPECT_EQ(result.Matches, (QStringList{"a.exe", "link.exe", "sub/B.EXE"}));
}

TEST(FileSearch, FoldersDeeperThanTheLimitAreNotEntered)
{
    mrltest::TempDir dir;
    QString path;
    for (int depth = 1; depth <= 33; ++depth) {
        path += QStringLiteral("d%1/").arg(depth);
        dir.Write(path + QStringLiteral("at%1.exe").arg(depth), "x");
    }
    const TResult result = Search(dir, "AT3?.EXE", {dir.Path()});
    EXPECT_EQ(result.End, TSearchEnd::Completed);
    ASSERT_EQ(result.Matches.size(), 3); // depths 30, 31 and 32; 33 is not entered
    EXPECT_TRUE(result.Matches.last().endsWith("d32/at32.exe"))
        << result.Matches.last().toStdString();

    const TResult shallow = Search(dir, "*.EXE", {dir.Path()}, {2, 1000});
    EXPECT_EQ(shallow.Matches, (QStringList{"d1/at1.exe", "d1/d2/at2.exe"}));
}

TEST(FileSearch, AnEntryLimitEndsTheSearchAndSaysSo)
{
    mrltest::TempDir dir;
    for (int i = 0; i < 10; ++i)
        dir.Write(QStringLiteral("f%1.exe").arg(i), "x");
    const TResult limited = Search(dir, "*.EXE", {dir.Path()}, {32, 4});
    EXPECT_EQ(limited.End, TSearchEnd::EntryLimit);
    EXPECT_EQ(limited.Entries, 4);
    EXPECT_EQ(limited.Matches.size(), 4);

    const TResult exact = Search(dir, "*.EXE", {dir.Path()}, {32, 10});
    EXPECT_EQ(exact.End, TSearchEnd::Completed);
    EXPECT_EQ(exact.Matches.size(), 10);
}

TEST(FileSearch, TheStopFlagEndsTheSearchAtTheNextFolder)
{
    mrltest::TempDir dir;
    dir.Write("first.exe", "x");
    for (int i = 0; i < 20; ++i)
        dir.Write(QStringLiteral("sub%1/later.exe").arg(i), "x");
    TFileSearch search("*.exe");
    std::atomic<bool> stop{false};
    QStringList matches;
    const TSearchEnd end = search.Run({dir.Path()}, stop, [&](const String& path) {
        matches << QFileInfo(path).fileName();
        stop = true;
    });
    EXPECT_EQ(end, TSearchEnd::Stopped);
    EXPECT_EQ(matches, QStringList{"first.exe"});
}

TEST(FileSearch, MissingStartFoldersAreSkipped)
{
    mrltest::TempDir dir;
    dir.Write("b/x.exe", "x");
    const TResult result = Search(dir, "x.exe", {dir.File("a"), dir.File("b")});
    EXPECT_EQ(result.End, TSearchEnd::Completed);
    EXPECT_EQ(result.Matches, QStringList{"b/x.exe"});
}
