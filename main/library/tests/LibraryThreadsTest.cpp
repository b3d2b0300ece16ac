// The folder load thread and the change watcher: the queue items of both passes, the
// completion item, stopping a load at any moment, and the watcher's reports in the main thread.

#include "library/LibraryThreads.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QThread>

#include <vector>

namespace {

struct TLoadResult {
    std::vector<TTransferesClass> Items;
    bool Finished = false;
};

// Runs one load to its end the way the browser does: one queue item per posted call.
TLoadResult Load(const QString& AFolder, const QString& AFilter)
{
    QObject receiver;
    TLibTypeQueue queue;
    TLoadResult result;
    TLibTypeDirLoadThread thread(&receiver, &queue, "ksy", AFilter, "SYM", AFolder);
    thread.OnItem = [&] {
        TTransferesClass item;
        if (queue.TakeFirst(item))
            result.Items.push_back(item);
    };
    thread.OnFinished = [&] { result.Finished = true; };
    thread.Start();
    EXPECT_TRUE(mrltest::WaitUntil([&] { return result.Finished; }));
    thread.WaitFor();
    EXPECT_EQ(thread.ClosureForm(), "2");
    return result;
}

TEST(LibraryLoadThread, PassesAndCompletionItems)
{
    mrltest::TempDir dir;
    // An empty folder: only the completion item, position 0.
    TLoadResult empty = Load(dir.Path(), "");
    ASSERT_EQ(empty.Items.size(), 1u);
    EXPECT_TRUE(empty.Items[0].IsCompletion());
    EXPECT_EQ(empty.Items[0].ItemIndex, 0);
    EXPECT_EQ(empty.Items[0].AIndex, -1);

    dir.Write("Relay.SYM", "12345");
    dir.Write("coil.sym", "1");
    dir.Write("alt.KSY", "abc");
    dir.Write("note.txt", "x");
    TLoadResult one = Load(dir.Path(), "  ");
    ASSERT_EQ(one.Items.size(), 3u);
    EXPECT_TRUE(one.Items[2].IsCompletion());
    EXPECT_EQ(one.Items[2].ItemIndex, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(one.Items[size_t(i)].ItemIndex, i);
        EXPECT_EQ(one.Items[size_t(i)].AIndex, -1);
        EXPECT_EQ(one.Items[size_t(i)].StrPath, dir.Path() + u'/');
        EXPECT_NE(one.Items[size_t(i)].ATime, 0);
        EXPECT_EQ(one.Items[size_t(i)].StrSize,
                  one.Items[size_t(i)].StrName == "Relay.SYM" ? 5 : 1);
    }

    // With an alternative definition file the second pass follows, tag -2.
    TLoadResult two = Load(dir.Path(), "alt.def");
    ASSERT_EQ(two.Items.size(), 5u);
    EXPECT_TRUE(two.Items[2].IsCompletion());
    EXPECT_EQ(two.Items[3].StrName, "alt.KSY");
    EXPECT_EQ(two.Items[3].AIndex, -2);
    EXPECT_EQ(two.Items[3].ItemIndex, 0);
    EXPECT_TRUE(two.Items[4].IsCompletion());
    EXPECT_EQ(two.Items[4].AIndex, -2);
    EXPECT_EQ(two.Items[4].ItemIndex, 1);
}

TEST(LibraryLoadThread, StoppingNeverWaitsOnTheReceiver)
{
    mrltest::TempDir dir;
    for (int i = 0; i < 30; ++i)
        dir.Write(QStringLiteral("s%1.sym").arg(i), "x");
    QObject receiver;
    TLibTypeQueue queue;
    int stopped = 0;
    // The main thread waits for the thread's end without handling any of its posted calls.
    for (int round = 0; round < 1000; ++round) {
        auto thread =
            std::make_unique<TLibTypeDirLoadThread>(&receiver, &queue, "", "", "SYM", dir.Path());
        int calls = 0;
        thread->OnItem = [&calls] { ++calls; };
        thread->Start();
        if (round % 2)
            std::this_thread::yield();
        thread->Terminate();
        thread->WaitFor();
        const String closure = thread->ClosureForm();
        EXPECT_TRUE(closure == "1" || closure == "2" || closure.isEmpty()) << closure.toStdString();
        stopped += closure == "1";
        if (closure == "1") {
            // A stopped scan sends no completion item.
            TTransferesClass item;
            while (queue.TakeFirst(item))
                EXPECT_FALSE(item.IsCompletion());
        }
        thread.reset();
        QCoreApplication::removePostedEvents(&receiver);
    }
    EXPECT_GT(stopped, 0);
    EXPECT_FALSE(TLibTypeDirLoadThread::AnyRunning());
}

TEST(LibraryLoadThread, OnlyOneLoadScansAtATime)
{
    mrltest::TempDir dir;
    dir.Write("a.sym", "x");
    QObject receiver;
    TLibTypeQueue queue;
    TLibTypeDirLoadThread first(&receiver, &queue, "", "", "SYM", dir.Path());
    TLibTypeDirLoadThread second(&receiver, &queue, "", "", "SYM", dir.Path());
    first.Start();
    second.Start();
    first.WaitFor();
    second.WaitFor();
    // Either both ran one after the other or one found the other running and did not scan.
    const int scanned = (first.ClosureForm() == "2") + (second.ClosureForm() == "2");
    const int skipped = first.ClosureForm().isEmpty() + second.ClosureForm().isEmpty();
    EXPECT_EQ(scanned + skipped, 2);
    EXPECT_GE(scanned, 1);
    QCoreApplication::removePostedEvents(&receiver);
}

void Touch(const QString& AFile, const QByteArray& ABytes, int ASecondsAhead)
{
    QFile file(AFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(ABytes);
    file.flush();
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(ASecondsAhead),
                                 QFileDevice::FileModificationTime));
}

TEST(LibraryWatch, FolderChangesRunTheActionInTheMainThread)
{
    mrltest::TempDir dir;
    int actions = 0;
    Qt::HANDLE actionThread = nullptr;
    auto watch = TEventThread::CreateDirChange(dir.Path(), 50, [&] {
        ++actions;
        actionThread = QThread::currentThreadId();
    });
    ASSERT_TRUE(watch->Running());
    dir.Write("new.sym", "x");
    watch->Wake();
    ASSERT_TRUE(mrltest::WaitUntil([&] { return actions > 0; }));
    EXPECT_EQ(actionThread, QThread::currentThreadId());
    watch->StopThread();
    EXPECT_FALSE(watch->Running());

    // A folder that does not exist is not watched.
    auto none = TEventThread::CreateDirChange(dir.File("missing"), 50, [] {});
    EXPECT_FALSE(none->Running());
    none->StopThread();
}

TEST(LibraryWatch, AFileRewrittenInTwoStepsIsReportedOnce)
{
    mrltest::TempDir dir;
    const QString file = dir.File("list.txt");
    Touch(file, "first", -100);
    int actions = 0;
    auto watch = TEventThread::CreateFileChange(file, 20, [&] { ++actions; });
    ASSERT_TRUE(watch->Running());
    const Integer before = watch->FileTime();
    // Two writes one after the other: one report once the file stands still.
    Touch(file, "second step one", 10);
    Touch(file, "second step one and two", 20);
    ASSERT_TRUE(mrltest::WaitUntil([&] { return actions > 0; }));
    // Several more rounds of the watcher bring no second report.
    const int cycles = watch->Cycles();
    ASSERT_TRUE(mrltest::WaitUntil([&] { return watch->Cycles() > cycles + 5; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(actions, 1);
    EXPECT_NE(watch->FileTime(), before);
    watch->StopThread();

    // A file that does not exist starts no watch.
    auto none = TEventThread::CreateFileChange(dir.File("none.txt"), 20, [] {});
    EXPECT_FALSE(none->Running());
}

TEST(LibraryWatch, StopEndsTheWaitAtOnce)
{
    mrltest::TempDir dir;
    // An interval far longer than any test: the stop must not wait for it.
    auto watch = TEventThread::CreateDirChange(dir.Path(), 24 * 3600 * 1000, [] {});
    ASSERT_TRUE(watch->Running());
    watch->StopThread();
    EXPECT_FALSE(watch->Running());
}

} // namespace
