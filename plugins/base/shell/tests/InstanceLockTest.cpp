// The named lock of a plug-in window: held by another process it refuses, free again once that
// process is gone; a second holder in this process is refused too.

#include "plugins/base/shell/InstanceGuard.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

const char* const LockHolder = "import fcntl, sys, time\n"
                               "f = open(sys.argv[1], 'w')\n"
                               "fcntl.flock(f, fcntl.LOCK_EX)\n"
                               "print('held', flush=True)\n"
                               "time.sleep(600)\n";

} // namespace

TEST(InstanceLock, AnotherHolderKeepsItUntilItEnds)
{
    mrltest::TempDir Dir;
    const QString file = Dir.File(QStringLiteral("Tarnwick.lock"));
    // One process that holds the lock itself (flock(1) would leave it with its child).
    QProcess holder;
    holder.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(LockHolder), file});
    ASSERT_TRUE(holder.waitForStarted());
    // It holds the lock once it says so.
    while (!holder.canReadLine())
        ASSERT_TRUE(holder.waitForReadyRead(-1));
    ASSERT_EQ(holder.readLine().trimmed(), "held");

    TInstanceLock lock;
    EXPECT_EQ(lock.Acquire(Dir.Path(), QStringLiteral("Tarnwick")), TInstanceLock::TResult::Held);
    EXPECT_FALSE(lock.Holds());
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(-1));
    EXPECT_EQ(lock.Acquire(Dir.Path(), QStringLiteral("Tarnwick")),
              TInstanceLock::TResult::Acquired);
    EXPECT_TRUE(lock.Holds());

    TInstanceLock second;
    EXPECT_EQ(second.Acquire(Dir.Path(), QStringLiteral("Tarnwick")), TInstanceLock::TResult::Held);
    lock.Release();
    EXPECT_EQ(second.Acquire(Dir.Path(), QStringLiteral("Tarnwick")),
              TInstanceLock::TResult::Acquired);
    EXPECT_EQ(TInstanceLock().Acquire(Dir.File(QStringLiteral("missing")), QStringLiteral("x")),
              TInstanceLock::TResult::Failed);
}
