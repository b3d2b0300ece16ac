/*
 * Runs one writer thread fed through a slot for a single block. Queue fills the slot, Run empties
 * it and writes with the lock released, and the written block's memory returns to the caller
 * through a spare buffer. FLock guards the slot, the spares and the flags, and FChanged wakes
 * whoever waits for them to change. The first failure is kept and turns later blocks away.
 */
#include "files/BlockWriter.h"

#include "files/KvnFiles.h"

// FThread is the last member declared, so the lock, the condition and the flags exist before Run
// uses them.
TBlockWriter::TBlockWriter(TkvnCustomFile* AFile) : FFile(AFile), FThread([this] { Run(); }) {}

TBlockWriter::~TBlockWriter()
{
    {
        const std::lock_guard lock(FLock);
        FStop = true;
    }
    FChanged.notify_all();
    // Run ends only when the slot is empty, so a block still queued is taken before the join
    // returns.
    FThread.join();
}

template <class TBlock>
int TBlockWriter::Queue(TBlock& ABlock, TBlock& AQueued, TBlock& ASpent, bool AAreBytes)
{
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return !FHasQueued || FFailure != 0; });
    if (FFailure != 0) {
        ABlock.resize(0);
        return FFailure;
    }
    AQueued = std::move(ABlock);
    FQueuedAreBytes = AAreBytes;
    FHasQueued = true;
    ABlock = std::move(ASpent);
    ASpent = TBlock();
    lock.unlock();
    FChanged.notify_all();
    return 0;
}

int TBlockWriter::Hand(String& ABlock)
{
    return Queue(ABlock, FQueued, FSpent, false);
}

int TBlockWriter::HandBytes(QByteArray& ABlock)
{
    return Queue(ABlock, FQueuedBytes, FSpentBytes, true);
}

int TBlockWriter::Drain()
{
    std::unique_lock lock(FLock);
    // An empty slot is not enough: Run clears FHasQueued before it writes, and FWriting covers the
    // block then on its way to the file.
    FChanged.wait(lock, [this] { return !FHasQueued && !FWriting; });
    return FFailure;
}

void TBlockWriter::Run()
{
    std::unique_lock lock(FLock);
    for (;;) {
        FChanged.wait(lock, [this] { return FHasQueued || FStop; });
        if (!FHasQueued)
            return;
        String block = std::move(FQueued);
        QByteArray bytes = std::move(FQueuedBytes);
        const bool encoded = FQueuedAreBytes;
        FHasQueued = false;
        FWriting = true;
        // Only this thread sets the failure.
        const bool failed = FFailure != 0;
        lock.unlock();
        FChanged.notify_all();
        int result = kfOK;
        if (!failed) {
            // An exception leaving the thread's function would end the program, so it becomes a
            // code that Queue and Drain return.
            try {
                result = encoded ? FFile->WriteBytes(bytes) : FFile->WriteStr(block);
            } catch (...) {
                result = kfWriteError;
            }
        }
        // The memory stays for a later block.
        block.resize(0);
        bytes.resize(0);
        lock.lock();
        if (result != kfOK && FFailure == 0)
            FFailure = result;
        if (encoded)
            FSpentBytes = std::move(bytes);
        else
            FSpent = std::move(block);
        FWriting = false;
        FChanged.notify_all();
    }
}
