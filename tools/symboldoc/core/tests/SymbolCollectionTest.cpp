// The library search: symbol files of the mask's folders, below them, after a day, and the
// counting mode that gives up on a large folder.

#include "tools/symboldoc/core/SymbolCollection.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolUtil.h"

#include "tests/testmain/TestSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace symboldoc;

namespace {

// Gives each test a fresh library folder in which each file tries one rule of the search. The
// settings folder is separate, so it adds nothing to the results.
struct SymbolCollection : ::testing::Test {
    mrltest::TempDir Home, Lib;
    TKvnDefs Defs;
    void SetUp() override
    {
        SetToolRunsInLibrary(false);
        Defs.SetHomeDirectory(Home.Path() + u'/');
        // c.txt is no symbol file, and GRAPHPLAN_CONFIG_SYM.SYM fits *.SYM by name yet is expected
        // in no result.
        for (const char* Name : {"A.SYM", "b.typ", "c.txt", "GRAPHPLAN_CONFIG_SYM.SYM", "Sub/D.SYM",
                                 "Sub/Deeper/F.Sym", ".hidden/E.SYM"})
            Write(QString::fromLatin1(Name));
        // The link leads back to Sub, so a search that followed it would list D.SYM and F.Sym a
        // second time under Link/.
        QFile::link(Lib.Path() + QStringLiteral("/Sub"), Lib.Path() + QStringLiteral("/Link"));
    }
    // Makes the folders first, because opening a file does not create them. A failed ASSERT_TRUE
    // leaves this helper only; the calling test goes on.
    void Write(const QString& AName)
    {
        const QString Path = Lib.Path() + u'/' + AName;
        QDir().mkpath(QFileInfo(Path).absolutePath());
        QFile F(Path);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    }
    // Keeps the order found. A search that gave up and one that found nothing both become an empty
    // list, so giving up has to be tested on the optional itself.
    QStringList Relative(const std::optional<QStringList>& AFound) const
    {
        QStringList Names;
        for (const QString& Name : AFound.value_or(QStringList()))
            Names << QDir(Lib.Path()).relativeFilePath(Name);
        return Names;
    }
};

} // namespace

TEST_F(SymbolCollection, SymbolFilesOfTheFolderAndBelowIt)
{
    TLibrarySearch Search;
    EXPECT_EQ(Relative(CollectLibrarySymbolFiles(Lib.Path(), Search, QString(), Defs)),
              (QStringList{QStringLiteral("A.SYM")}))
        << "the folder's *.SYM, any case of the pattern";
    Search.SubFolders = true;
    // *.* lets b.typ in but not c.txt. The lists are compared in order, so a folder's own files
    // must come before those of its subfolders.
    EXPECT_EQ(Relative(CollectLibrarySymbolFiles(Lib.Path() + QStringLiteral("/*.*"), Search,
                                                 QString(), Defs)),
              (QStringList{QStringLiteral("A.SYM"), QStringLiteral("b.typ"),
                           QStringLiteral("Sub/D.SYM"), QStringLiteral("Sub/Deeper/F.Sym")}))
        << "no configuration symbol, no link, no dot-folder";
}

TEST_F(SymbolCollection, OnlyFilesChangedAfterTheDay)
{
    const QDate Day(2026, 5, 4);
    // Sets the time to the last minute of a day: A.SYM, changed at 23:59 on the day itself, must
    // still be left out, and b.typ, a day later, must be found.
    const auto Touch = [&](const char* AName, QDate ADate) {
        QFile F(Lib.Path() + u'/' + QLatin1String(AName));
        ASSERT_TRUE(F.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            F.setFileTime(QDateTime(ADate, QTime(23, 59)), QFileDevice::FileModificationTime));
    };
    Touch("A.SYM", Day);
    Touch("b.typ", Day.addDays(1));
    TLibrarySearch Search;
    Search.LastModifiedOnly = true;
    Search.Date = Day;
    EXPECT_EQ(Relative(CollectLibrarySymbolFiles(Lib.Path() + QStringLiteral("/*.*"), Search,
                                                 QString(), Defs)),
              (QStringList{QStringLiteral("b.typ")}));
}

TEST_F(SymbolCollection, CountingGivesUpOnALargeFolderButTheRunReadsItAll)
{
    for (int K = 0; K < 1001; ++K)
        Write(QStringLiteral("Big/S%1.SYM").arg(K));
    TLibrarySearch Search;
    Search.Counting = true;
    Search.SubFolders = true;
    const QString Mask = Lib.Path() + QStringLiteral("/Big|") + Lib.Path() + QStringLiteral("/Sub");
    // 1001 files are enough for the counting mode to return no list at all instead of a shortened
    // one.
    EXPECT_FALSE(CollectLibrarySymbolFiles(Mask, Search, QString(), Defs).has_value());
    Search.Counting = false;
    // The 2 are D.SYM and F.Sym of the mask's second folder.
    EXPECT_EQ(CollectLibrarySymbolFiles(Mask, Search, QString(), Defs)->size(), 1001 + 2);
}

TEST_F(SymbolCollection, TheLiveCountRunsOffTheThreadAndOnlyTheNewestIsReported)
{
    for (int K = 0; K < 1001; ++K)
        Write(QStringLiteral("Big/S%1.SYM").arg(K));
    QObject Window;
    std::vector<int> Reports;
    {
        TSymbolCounter Counter(&Window, [&](int ACount) { Reports.push_back(ACount); });
        TLibrarySearch Search;
        Search.SubFolders = true;
        Counter.Request(Lib.Path() + QStringLiteral("/Big"), Search, QString(), Defs);
        // Replaces the request for Big before the test has run the event loop, so the first report
        // must be Sub's 2 files.
        Counter.Request(Lib.Path() + QStringLiteral("/Sub"), Search, QString(), Defs);
        while (Reports.empty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        Counter.Request(Lib.Path() + QStringLiteral("/Big"), Search, QString(), Defs);
        while (Reports.size() < 2)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // The counter is gone by now; a report still queued would be delivered here and become a third
    // entry.
    QCoreApplication::processEvents();
    // The superseded large count never reported; the last gave up.
    EXPECT_EQ(Reports, (std::vector<int>{2, -1}));
}

TEST_F(SymbolCollection, TheProjectsSymbolFilesOnceAndByTheMask)
{
    // The second name repeats the first in another case, and the first spelling is the one that
    // stays.
    const QStringList Names{QStringLiteral("/lib/A.SYM"),
                            QStringLiteral("/lib/a.sym"),
                            QString(),
                            QStringLiteral("/lib/B.TYP"),
                            QStringLiteral("/lib/GRAPHPLAN_CONFIG_SYM.SYM"),
                            QStringLiteral("/other/K1.SYM")};
    // Without UseMask the mask is ignored and B.TYP stays. With it, * and an empty mask both mean
    // *.SYM, k?.sym finds K1.SYM whatever the case, and a name is kept when either side of | fits.
    const struct {
        const char* Mask;
        bool UseMask;
        QStringList Kept;
    } Cases[] = {
        {"", false, {"/lib/A.SYM", "/lib/B.TYP", "/other/K1.SYM"}},
        {"*", true, {"/lib/A.SYM", "/other/K1.SYM"}},
        {"", true, {"/lib/A.SYM", "/other/K1.SYM"}},
        {"/other/k?.sym", true, {"/other/K1.SYM"}},
        {"/lib/*.TYP | /other/*", true, {"/lib/B.TYP", "/other/K1.SYM"}},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(FilterProjectSymbolFiles(Names, QLatin1String(C.Mask), C.UseMask,
                                           QStringLiteral("/prog/Symbols/"), Defs),
                  C.Kept)
            << C.Mask;
}

// A library text that names nothing on disk is told apart from an empty library: the missing
// folders and names, each once; wildcards in a folder that exists miss nothing.
TEST_F(SymbolCollection, MissingFoldersOfALibraryText)
{
    const QString Gone = Lib.Path() + QStringLiteral("/Gone");
    EXPECT_EQ(MissingLibraryFolders(Gone + u'/', QString(), Defs), QStringList{Gone});
    EXPECT_EQ(MissingLibraryFolders(Gone, QString(), Defs), QStringList{Gone})
        << "a folder typed without its separator";
    // Both | and ; divide entries. The first two name the same missing folder and yield it once;
    // the third lies in a folder that exists.
    EXPECT_EQ(MissingLibraryFolders(Gone + QStringLiteral("/*.SYM|") + Gone +
                                        QStringLiteral("/x*.SYM;") + Lib.Path() +
                                        QStringLiteral("/*.*"),
                                    QString(), Defs),
              QStringList{Gone});
    EXPECT_TRUE(MissingLibraryFolders(Lib.Path(), QString(), Defs).isEmpty());
    EXPECT_TRUE(
        MissingLibraryFolders(Lib.Path() + QStringLiteral("/Sub"), QString(), Defs).isEmpty());
    EXPECT_TRUE(
        MissingLibraryFolders(Lib.Path() + QStringLiteral("/A.SYM"), QString(), Defs).isEmpty());
}
