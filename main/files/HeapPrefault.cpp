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
constexpr std::uintptr_t SmallRangeBytes = 1 << 20;

// The kernel's break, the end of the main heap: no read of the allocator's own variables, which
// the loading thread changes.
std::uintptr_t CurrentBreak()
{
    return std::uintptr_t(syscall(SYS_brk, 0));
}

// Maps the pages from AFrom on (page-aligned) as a write would; false where the system cannot map
// ahead. A range cut meanwhile fails the call (ENOMEM), which is no reason to stop.
bool MapForWrite(std::uintptr_t AFrom, std::uintptr_t ASize)
{
    return madvise(reinterpret_cast<void*>(AFrom), ASize, MADV_POPULATE_WRITE) == 0 ||
           errno != EINVAL;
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

bool TMappingThread::Stop()
{
    if (!FThread.joinable())
        return false;
    {
        const std::lock_guard lock(FLock);
        FStop = true;
    }
    FWake.notify_one();
    FThread.join();
    return true;
}

THeapPrefault::~THeapPrefault()
{
    if (!Stop())
        return;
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
        // A heap cut meanwhile: the next look starts from its new end.
        if (!MapForWrite(done, size))
            return;
        done += size;
        lock.lock();
    }
#endif
}

TRangePrefault::TRangePrefault(void* AFrom, [[maybe_unused]] std::size_t ASize, std::size_t AUpTo)
    : FFrom(std::uintptr_t(AFrom)), FUpTo(AUpTo)
{
#if defined(MRL_HEAP_PREFAULT)
    // The partial pages at either end are left to the writer.
    const auto begin = (FFrom + PageBytes - 1) & ~(PageBytes - 1);
    const auto end = (FFrom + ASize) & ~(PageBytes - 1);
    // A small block's faults cost less than starting a thread (each small file a library opens).
    if (end <= begin || end - begin < SmallRangeBytes)
        return;
    try {
        FThread = std::thread([this, begin, end] { Run(begin, end); });
    } catch (const std::system_error&) {
        // The writer maps its own pages.
    }
#endif
}

TRangePrefault::~TRangePrefault()
{
    Stop();
}

void TRangePrefault::MapUpTo(std::size_t AUpTo)
{
    if (!FThread.joinable())
        return;
    {
        const std::lock_guard lock(FLock);
        FUpTo = AUpTo;
    }
    FWake.notify_one();
}

void TRangePrefault::Run([[maybe_unused]] std::uintptr_t ABegin,
                         [[maybe_unused]] std::uintptr_t AEnd)
{
#if defined(MRL_HEAP_PREFAULT)
    // Larger pieces than the heap's: each call costs, and a stop waits for one piece at most.
    constexpr std::uintptr_t piece = 4 * PieceBytes;
    std::uintptr_t at = ABegin;
    std::unique_lock lock(FLock);
    while (!FStop && at < AEnd) {
        const std::uintptr_t limit = std::min(AEnd, (FFrom + FUpTo) & ~(PageBytes - 1));
        if (at >= limit) {
            FWake.wait(lock);
            continue;
        }
        lock.unlock();
        const std::uintptr_t size = std::min(piece, limit - at);
        if (!MapForWrite(at, size))
            return;
        at += size;
        lock.lock();
    }
#endif
}
