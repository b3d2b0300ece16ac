#include "files/HeapPrefault.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#define MRL_HEAP_PREFAULT 1
#if !defined(MADV_POPULATE_WRITE)
#define MADV_POPULATE_WRITE 23
#endif
#endif

#if defined(MRL_HEAP_PREFAULT)
namespace {

// glibc's own growth pad.
constexpr int DefaultTopPad = 128 * 1024;
constexpr std::uintptr_t PageBytes = 4096;
// Mapped in pieces, so that a stop is seen soon.
constexpr std::uintptr_t PieceBytes = 256 * 1024;

// The kernel's break, the end of the main heap: no read of the allocator's own variables, which
// the loading thread changes.
std::uintptr_t CurrentBreak()
{
    return std::uintptr_t(syscall(SYS_brk, 0));
}

} // namespace
#endif

THeapPrefault::THeapPrefault()
{
#if defined(MRL_HEAP_PREFAULT)
    // Below the break now lies what the heap held before: mapped already, mostly.
    const std::uintptr_t from = (CurrentBreak() + PageBytes - 1) & ~(PageBytes - 1);
    try {
        FThread = std::thread([this, from] { Run(from); });
    } catch (const std::system_error&) {
        return; // the load runs as without
    }
    mallopt(M_TOP_PAD, int(GrowthStep));
#endif
}

THeapPrefault::~THeapPrefault()
{
    if (!FThread.joinable())
        return;
    {
        const std::lock_guard lock(FLock);
        FStop = true;
    }
    FWake.notify_one();
    FThread.join();
#if defined(MRL_HEAP_PREFAULT)
    mallopt(M_TOP_PAD, DefaultTopPad);
#endif
}

void THeapPrefault::Run([[maybe_unused]] std::uintptr_t AFrom)
{
#if defined(MRL_HEAP_PREFAULT)
    std::uintptr_t done = AFrom;
    std::unique_lock lock(FLock);
    while (!FStop) {
        const std::uintptr_t end = CurrentBreak() & ~(PageBytes - 1);
        // A heap that shrank is new memory from its new end on when it grows again.
        done = std::min(done, end);
        if (end == done) {
            FWake.wait(lock);
            continue;
        }
        lock.unlock();
        const std::uintptr_t size = std::min(end - done, PieceBytes);
        // A heap cut meanwhile fails the call (ENOMEM): the next look starts from its new end.
        if (madvise(reinterpret_cast<void*>(done), size, MADV_POPULATE_WRITE) != 0 &&
            errno == EINVAL)
            return; // a system that cannot map ahead
        done += size;
        lock.lock();
    }
#endif
}
