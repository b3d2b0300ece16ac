#include "platform/graphics/BandPool.h"

#include "platform/graphics/Canvas.h"

#include <QImage>

#include <algorithm>
#include <chrono>

namespace {

// How long a worker that ended its bands, or a caller whose last bands run elsewhere, looks
// again before it sleeps: a picture's runs follow each other within tens of microseconds,
// and a woken thread takes longer than that to come back on a busy machine.
constexpr auto SpinTime = std::chrono::microseconds(100);

// Looks at ADone until it gives true or the spin time is over; true when it did.
template <typename F> bool SpinUntil(const F& ADone)
{
    const auto End = std::chrono::steady_clock::now() + SpinTime;
    for (;;) {
        for (int I = 0; I < 32; ++I) {
            if (ADone())
                return true;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        if (std::chrono::steady_clock::now() >= End)
            return ADone();
        // A loaded machine may have nobody else's core to spare: the look gives way to any
        // other thread that waits for this one's.
        std::this_thread::yield();
    }
}

} // namespace

TBandPool::TBandPool(int AThreads)
{
    for (int I = 1; I < AThreads; ++I)
        FWorkers.emplace_back([this] { Work(); });
}

TBandPool::~TBandPool()
{
    {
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
    return std::clamp(int(Cores), 1, 8);
}

TBandPool& TBandPool::Shared()
{
    static TBandPool Pool(DefaultThreads());
    return Pool;
}

void TBandPool::TakeBands(std::uint32_t AJob)
{
    std::uint64_t Seen = FWord.load(std::memory_order_acquire);
    for (;;) {
        if (JobOf(Seen) != AJob || NextOf(Seen) >= CountOf(Seen))
            return;
        // The band is this thread's only if the word still names this job and this band.
        if (!FWord.compare_exchange_weak(Seen, Seen + 1, std::memory_order_acq_rel,
                                         std::memory_order_acquire))
            continue;
        const int Index = NextOf(Seen);
        try {
            (*FBand.load(std::memory_order_acquire))(Index);
        } catch (...) {
            const std::lock_guard<std::mutex> Lock(FErrorLock);
            if (!FError)
                FError = std::current_exception();
        }
        if (FRemaining.fetch_sub(1, std::memory_order_acq_rel) == 1)
            FRemaining.notify_all();
        Seen = FWord.load(std::memory_order_acquire);
    }
}

void TBandPool::Work()
{
    std::uint32_t Seen = 0;
    for (;;) {
        const bool Next = SpinUntil([&] {
            return FStop.load(std::memory_order_relaxed) ||
                   JobOf(FWord.load(std::memory_order_acquire)) != Seen;
        });
        if (!Next) {
            std::unique_lock<std::mutex> Lock(FLock);
            ++FSleeping;
            FWake.wait(Lock, [&] {
                return FStop.load() || JobOf(FWord.load(std::memory_order_acquire)) != Seen;
            });
            --FSleeping;
        }
        if (FStop.load())
            return;
        Seen = JobOf(FWord.load(std::memory_order_acquire));
        TakeBands(Seen);
    }
}

void TBandPool::RunJob(int ACount, const std::function<void(int)>& ABand)
{
    FBand.store(&ABand, std::memory_order_relaxed);
    FRemaining.store(ACount, std::memory_order_relaxed);
    const std::uint32_t Job = (JobOf(FWord.load(std::memory_order_relaxed)) + 1) &
                              std::uint32_t((std::uint64_t(1) << (64 - 2 * CountBits)) - 1);
    {
        // Under the lock, so a worker about to sleep either sees the job or is woken for it.
        const std::lock_guard<std::mutex> Lock(FLock);
        FWord.store(std::uint64_t(Job) << (2 * CountBits) | std::uint64_t(ACount) << CountBits,
                    std::memory_order_release);
        if (FSleeping > 0)
            FWake.notify_all();
    }
    TakeBands(Job);
    // The bands still running elsewhere end soon: look again for a while before sleeping.
    int Left = 0;
    SpinUntil([&] { return (Left = FRemaining.load(std::memory_order_acquire)) == 0; });
    while (Left != 0) {
        FRemaining.wait(Left, std::memory_order_acquire);
        Left = FRemaining.load(std::memory_order_acquire);
    }
}

void TBandPool::Run(int ACount, const std::function<void(int)>& ABand)
{
    if (ACount <= 0)
        return;
    // Nested, another thread's, or without workers: the bands run here, in order.
    if (FWorkers.empty() || ACount == 1 || FBusy.exchange(true, std::memory_order_acquire)) {
        for (int I = 0; I < ACount; ++I)
            ABand(I);
        return;
    }
    const struct TFree {
        TBandPool& Pool;
        ~TFree()
        {
            Pool.FBand.store(nullptr, std::memory_order_relaxed);
            Pool.FBusy.store(false, std::memory_order_release);
        }
    } Free{*this};
    std::exception_ptr Error;
    for (int From = 0; From < ACount; From += MaxCount) {
        const int Count = std::min(MaxCount, ACount - From);
        const std::function<void(int)> Part = [&](int AIndex) { ABand(From + AIndex); };
        RunJob(Count, From == 0 && Count == ACount ? ABand : Part);
        const std::lock_guard<std::mutex> Lock(FErrorLock);
        if (FError && !Error)
            Error = FError;
        FError = nullptr;
    }
    if (Error)
        std::rethrow_exception(Error);
}

TRect BandOfArea(const TRect& AArea, int AIndex, int ACount)
{
    const Int64 Rows = std::max(0, AArea.Height());
    const int Count = std::max(1, ACount);
    const auto Edge = [&](int I) { return AArea.Top + std::int32_t(Rows * I / Count); };
    return TRect{AArea.Left, Edge(AIndex), AArea.Right, Edge(AIndex + 1)};
}

TRect TileOfArea(const TRect& AArea, int AIndex, int ARows, int ACols)
{
    const int Rows = std::max(1, ARows), Cols = std::max(1, ACols);
    const TRect R = BandOfArea(AArea, AIndex / Cols, Rows);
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
