#pragma once

// Hands blocks of text to a container on a thread of its own, so that the records of the next
// block are encoded while the last one is converted, copied and written through to its file.
// The container is reached from that thread only, and only between Hand and Drain: whoever
// uses it directly drains first.

#include "platform/rtl/Types.h"

#include <QByteArray>

#include <condition_variable>
#include <mutex>
#include <thread>

class TkvnCustomFile;

class TBlockWriter {
public:
    explicit TBlockWriter(TkvnCustomFile* AFile);
    ~TBlockWriter();
    TBlockWriter(const TBlockWriter&) = delete;
    TBlockWriter& operator=(const TBlockWriter&) = delete;

    // Queues ABlock for writing (waiting while the block before it is still queued) and gives
    // back an empty text that keeps the memory of a written block. Nothing is queued once a
    // write failed; the result is the first failure's code (0 while none).
    int Hand(String& ABlock);
    // The same for bytes already in the container's encoding.
    int HandBytes(QByteArray& ABlock);
    // Waits until every queued block is written; the first failure's code, 0 when none.
    int Drain();

private:
    template <class TBlock>
    int Queue(TBlock& ABlock, TBlock& AQueued, TBlock& ASpent, bool AAreBytes);
    void Run();

    TkvnCustomFile* FFile;
    std::mutex FLock;
    std::condition_variable FChanged;
    String FQueued;
    QByteArray FQueuedBytes;
    bool FQueuedAreBytes = false;
    bool FHasQueued = false;
    bool FWriting = false;
    bool FStop = false;
    String FSpent;
    QByteArray FSpentBytes;
    int FFailure = 0;
    std::thread FThread;
};
