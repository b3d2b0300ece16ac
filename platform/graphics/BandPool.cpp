/*
 * Runs numbered pieces of work on a fixed set of threads, and cuts a picture's area into the tiles
 * or row ranges those numbers stand for. Run publishes one job in fields guarded by FLock; the
 * workers and the caller then take indexes from FNext in TakeBands until FCount is reached. FLock
 * is not held while a band's own code runs. The bands can draw without a lock because their tiles
 * never overlap.
 */
#include "platform/graphics/BandPool.h"

#include "platform/graphics/Canvas.h"

#include <QImage>

#include <algorithm>

TBandPool::TBandPool(int AThreads)
{
    for (int I = 1; I < AThreads; ++I)
        FWorkers.emplace_back([this] { Work(); });
}

TBandPool::~TBandPool()
{
    {
        // Set under the lock, so a worker between testing FStop and falling asleep cannot miss the
        // wake-up.
        const std::lock_guard<std::mutex> Lock(FLock);
        FStop = true;
    }
    FWake.notify_all();
    for (std::thread& T : FWorkers)
        T.join();
}

int TBandPool::DefaultThreads()
{
    const unsigned Cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; that becomes 1.
    return std::clamp(int(Cores), 1, 8);
}

TBandPool& TBandPool::Shared()
{
    static TBandPool Pool(DefaultThreads());
    return Pool;
}

void TBandPool::TakeBands(std::unique_lock<std::mutex>& ALock)
{
    while (FBand && FNext < FCount) {
        const int Index = FNext++;
        const std::function<void(int)>& Band = *FBand;
        // Counted before the lock is released: Run waits for FRunning to reach 0, which keeps the
        // caller's function alive during the call.
        ++FRunning;
        ALock.unlock();
        std::exception_ptr Error;
        try {
            Band(Index);
        } catch (...) {
            Error = std::current_exception();
        }
        ALock.lock();
        if (Error && !FError)
            FError = Error;
        // FRunning can touch 0 while indexes are still left, so both are tested.
        if (--FRunning == 0 && FNext >= FCount)
            FDone.notify_all();
    }
}

void TBandPool::Work()
{
    std::unique_lock<std::mutex> Lock(FLock);
    // A worker that first gets the lock after a job was posted counts it as seen and sleeps
    // through it; the caller still works that job off.
    unsigned Seen = FJob;
    for (;;) {
        FWake.wait(Lock, [&] { return FStop || FJob != Seen; });
        if (FStop)
            return;
        Seen = FJob;
        TakeBands(Lock);
    }
}

void TBandPool::Run(int ACount, const std::function<void(int)>& ABand)
{
    if (ACount <= 0)
        return;
    std::unique_lock<std::mutex> Lock(FLock);
    // Nested or without workers: the bands run here, in order.
    if (FBusy || FWorkers.empty() || ACount == 1) {
        // Released first, as a band may call Run again. An exception here skips the remaining
        // bands, while pooled bands all still run.
        Lock.unlock();
        for (int I = 0; I < ACount; ++I)
            ABand(I);
        return;
    }
    FBusy = true;
    FBand = &ABand;
    FCount = ACount;
    FNext = 0;
    FError = nullptr;
    ++FJob;
    FWake.notify_all();
    TakeBands(Lock);
    FDone.wait(Lock, [this] { return FRunning == 0 && FNext >= FCount; });
    FBand = nullptr;
    FBusy = false;
    const std::exception_ptr Error = FError;
    FError = nullptr;
    Lock.unlock();
    if (Error)
        std::rethrow_exception(Error);
}

TRect BandOfArea(const TRect& AArea, int AIndex, int ACount)
{
    const Int64 Rows = std::max(0, AArea.Height());
    const int Count = std::max(1, ACount);
    // Neighbouring bands share an edge, so no row is lost or doubled: 10 rows in 3 bands give
    // edges 0, 3, 6, 10.
    const auto Edge = [&](int I) { return AArea.Top + std::int32_t(Rows * I / Count); };
    return TRect{AArea.Left, Edge(AIndex), AArea.Right, Edge(AIndex + 1)};
}

TRect TileOfArea(const TRect& AArea, int AIndex, int ARows, int ACols)
{
    const int Rows = std::max(1, ARows), Cols = std::max(1, ACols);
    const TRect R = BandOfArea(AArea, AIndex / Cols, Rows);
    // The axes are swapped so that the row split divides the columns; the return swaps them back.
    const TRect C =
        BandOfArea(TRect{AArea.Top, AArea.Left, AArea.Bottom, AArea.Right}, AIndex % Cols, Cols);
    return TRect{C.Top, R.Top, C.Bottom, R.Bottom};
}

void DrawInTiles(QImage& AImage, const TRect& AArea, int ARows, int ACols, TBandPool* APool,
                 const std::function<void(TCanvas&, int)>& ADraw)
{
    const int Rows = std::max(1, ARows), Cols = std::max(1, ACols);
    const std::function<void(int)> Tile = [&](int AIndex) {
        const TRect Area = TileOfArea(AArea, AIndex, Rows, Cols);
        // More tiles than rows or columns leaves some empty; ADraw is not called for those.
        if (Area.Height() <= 0 || Area.Width() <= 0)
            return;
        TCanvas Canvas(AImage, Area);
        ADraw(Canvas, AIndex);
    };
    if (APool) {
        APool->Run(Rows * Cols, Tile);
        return;
    }
    for (int I = 0; I < Rows * Cols; ++I)
        Tile(I);
}

void DrawInBands(QImage& AImage, const TRect& AArea, int ACount, TBandPool* APool,
                 const std::function<void(TCanvas&, int)>& ADraw)
{
    DrawInTiles(AImage, AArea, ACount, 1, APool, ADraw);
}

void ForRowsOfPixels(int ATop, int ABottom, Int64 APixels,
                     const std::function<void(int, int)>& ARows)
{
    // Below a quarter of a million pixels waking the workers costs more than it saves.
    constexpr Int64 PoolFrom = Int64(1) << 18;
    const int Rows = ABottom - ATop;
    if (Rows <= 0)
        return;
    TBandPool* Pool = APixels >= PoolFrom ? &TBandPool::Shared() : nullptr;
    // No more parts than rows, so each part has at least one row.
    const int Parts = Pool ? std::min(Pool->Threads(), Rows) : 1;
    if (Parts <= 1) {
        ARows(ATop, ABottom);
        return;
    }
    Pool->Run(Parts, [&](int AIndex) {
        ARows(ATop + int(Int64(Rows) * AIndex / Parts),
              ATop + int(Int64(Rows) * (AIndex + 1) / Parts));
    });
}
