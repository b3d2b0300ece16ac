#pragma once

// The pages the main heap grows into, mapped on a thread of its own while a load fills the heap:
// the first touch of fresh memory (a fault and a page zeroed each 4 KiB) was a third or more of a
// large project's load on the loading thread. The thread only asks the system to map the pages
// as a write would, without writing, so it reads and changes nothing of the process's objects.
// See main/files/README.md, "The file container".

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

// The thread of a prefault below: woken when there may be more to map, stopped and joined by its
// owner's destructor, before the members the thread reads go.
class TMappingThread {
protected:
    TMappingThread() = default;
    ~TMappingThread() = default;
    TMappingThread(const TMappingThread&) = delete;
    TMappingThread& operator=(const TMappingThread&) = delete;

    // False when no thread ran.
    bool Stop();
    void Wake()
    {
        if (FThread.joinable())
            FWake.notify_one();
    }

    std::mutex FLock;
    std::condition_variable FWake;
    bool FStop = false;
    std::thread FThread;
};

class THeapPrefault : private TMappingThread {
public:
    // Starts the thread where the system can map pages ahead (glibc's main heap; elsewhere it
    // does nothing), the heap growing by GrowthStep more than it needs meanwhile.
    THeapPrefault();
    // Ends the thread, waits for it and puts the heap's growth back to glibc's default.
    ~THeapPrefault();
    THeapPrefault(const THeapPrefault&) = delete;
    THeapPrefault& operator=(const THeapPrefault&) = delete;

    // The heap may have grown: the thread looks (cheap when it is busy or there is nothing new).
    void Notify() { Wake(); }

    // What the heap grows by beyond its need: the thread maps it before the loading thread gets
    // there, and a load's peak holds at most that much more.
    static constexpr std::uintptr_t GrowthStep = 8u << 20;

private:
    // Maps what the heap grows into beyond AFrom until stopped.
    void Run(std::uintptr_t AFrom);
};

// The pages of one block that a writer fills from its front to its back (an entry inflated into a
// stream sized without zeros), mapped on a thread of its own ahead of the writer: the writer then
// meets no first-touch faults. Like THeapPrefault it writes nothing; the block must outlive it.
class TRangePrefault : private TMappingThread {
public:
    // Starts mapping the block of ASize bytes at AFrom, its first AUpTo bytes at once, where the
    // system can map pages ahead; nothing elsewhere, for a block under 1 MiB, or when no thread
    // can be had.
    TRangePrefault(void* AFrom, std::size_t ASize, std::size_t AUpTo);
    // Stops the mapping where it stands and waits for the thread.
    ~TRangePrefault();
    TRangePrefault(const TRangePrefault&) = delete;
    TRangePrefault& operator=(const TRangePrefault&) = delete;

    // The block's first AUpTo bytes may be mapped (a writer that may stop early lets the thread
    // run only so far ahead of what it wrote: a size it was told need not be true).
    void MapUpTo(std::size_t AUpTo);

private:
    void Run(std::uintptr_t ABegin, std::uintptr_t AEnd);

    const std::uintptr_t FFrom;
    std::size_t FUpTo;
};
