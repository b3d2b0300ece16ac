#pragma once

// The pages the main heap grows into, mapped on a thread of its own while a load fills the heap:
// the first touch of fresh memory (a fault and a page zeroed each 4 KiB) was a third or more of a
// large project's load on the loading thread. The thread only asks the system to map the pages
// as a write would, without writing, so it reads and changes nothing of the process's objects.
// See main/files/README.md, "The file container".

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class THeapPrefault {
public:
    // Starts the thread where the system can map pages ahead (glibc's main heap; elsewhere it
    // does nothing), the heap growing by GrowthStep more than it needs meanwhile.
    THeapPrefault();
    // Ends the thread, waits for it and puts the heap's growth back to glibc's default.
    ~THeapPrefault();
    THeapPrefault(const THeapPrefault&) = delete;
    THeapPrefault& operator=(const THeapPrefault&) = delete;

    // The heap may have grown: the thread looks (cheap when it is busy or there is nothing new).
    void Notify()
    {
        if (FThread.joinable())
            FWake.notify_one();
    }

    // What the heap grows by beyond its need: the thread maps it before the loading thread gets
    // there, and a load's peak holds at most that much more.
    static constexpr std::uintptr_t GrowthStep = 8u << 20;

private:
    // Maps what the heap grows into beyond AFrom until stopped.
    void Run(std::uintptr_t AFrom);

    std::mutex FLock;
    std::condition_variable FWake;
    bool FStop = false;
    std::thread FThread;
};
