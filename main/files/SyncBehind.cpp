/*
 * Syncs a file's data on a worker thread while the caller goes on writing. Written sets a pending
 * flag under the lock and wakes Run, which syncs with the lock released; Finish stops and joins
 * the thread, then returns whether every sync succeeded.
 */
#include "files/SyncBehind.h"

#include <atomic>
#include <system_error>

#include <unistd.h>

namespace {

std::atomic<Int64> StepBytes{8 << 20};

int DataSync(int AHandle)
{
    return ::fdatasync(AHandle);
}

std::atomic<TSyncBehind::TSyncFunction> SyncFunction{&DataSync};

} // namespace

Int64 TSyncBehind::Step()
{
    return StepBytes.load(std::memory_order_relaxed);
}

void TSyncBehind::SetStep(Int64 ABytes)
{
    StepBytes.store(ABytes > 0 ? ABytes : 1, std::memory_order_relaxed);
}

void TSyncBehind::SetSyncFunction(TSyncFunction AFunction)
{
    SyncFunction.store(AFunction ? AFunction : &DataSync);
}

TSyncBehind::TSyncBehind(int AHandle) : FHandle(AHandle) {}

TSyncBehind::~TSyncBehind()
{
    Finish();
}

void TSyncBehind::Written(Int64 AUpTo)
{
    // With a step of 8 MiB, calls at 5, 9 and 16 MiB ask once, at 9; the next request is due from
    // 17.
    if (AUpTo - FAsked < Step())
        return;
    FAsked = AUpTo;
    {
        const std::lock_guard lock(FLock);
        if (FStop)
            return;
        // A flag, not a count: requests made during a running sync merge into one further sync.
        FPending = true;
    }
    if (!FThread.joinable()) {
        try {
            FThread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // No thread: the commit's sync does it all, as without.
            const std::lock_guard lock(FLock);
            FPending = false;
            FStop = true;
            return;
        }
    }
    FChanged.notify_one();
}

bool TSyncBehind::Finish()
{
    {
        const std::lock_guard lock(FLock);
        FStop = true;
    }
    FChanged.notify_one();
    if (FThread.joinable())
        FThread.join();
    const std::lock_guard lock(FLock);
    return !FFailed;
}

int TSyncBehind::Syncs()
{
    const std::lock_guard lock(FLock);
    return FSyncs;
}

void TSyncBehind::Run()
{
    std::unique_lock lock(FLock);
    for (;;) {
        FChanged.wait(lock, [this] { return FPending || FStop; });
        // Stop wins over a pending request, so Finish waits for one running sync at most.
        if (FStop)
            return;
        FPending = false;
        lock.unlock();
        const int result = SyncFunction.load()(FHandle);
        lock.lock();
        ++FSyncs;
        if (result != 0)
            FFailed = true;
    }
}
