#pragma once

// Makes what a save has written so far durable on a thread of its own while the rest is still
// being made. A disk that caches writes takes its time at the sync, in proportion to what it
// holds unsynced: synced behind the writes, the one sync that commits the file (which stays)
// finds only the last stretch to flush. What is durable when, and the order of the commit's
// sync and rename, do not change; the syncs behind only come first.

#include "platform/rtl/Types.h"

#include <condition_variable>
#include <mutex>
#include <thread>

class TSyncBehind {
public:
    // For the open file AHandle; no thread until the first stretch is written.
    explicit TSyncBehind(int AHandle);
    // Waits for a running sync.
    ~TSyncBehind();
    TSyncBehind(const TSyncBehind&) = delete;
    TSyncBehind& operator=(const TSyncBehind&) = delete;

    // The file's first AUpTo bytes are written: a sync is asked for each Step() more.
    void Written(Int64 AUpTo);
    // Waits for the sync running, and asks for no more. False when one of them failed: the
    // system reports a failed write-back to one sync only, so the commit's own sync may not
    // see it, and the file must not be committed.
    bool Finish();
    // Syncs done so far.
    int Syncs();

    // Process-wide: the bytes written between two syncs behind (8 MiB).
    static Int64 Step();
    static void SetStep(Int64 ABytes);
    // Process-wide: what syncs a file's data (fdatasync; 0 or -1), replaceable for the tests.
    using TSyncFunction = int (*)(int AHandle);
    static void SetSyncFunction(TSyncFunction AFunction);

private:
    void Run();

    const int FHandle;
    Int64 FAsked = 0;
    std::mutex FLock;
    std::condition_variable FChanged;
    bool FPending = false;
    bool FStop = false;
    bool FFailed = false;
    int FSyncs = 0;
    std::thread FThread;
};
