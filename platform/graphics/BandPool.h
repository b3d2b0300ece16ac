#pragma once

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class QImage;
class TCanvas;

// A fixed set of worker threads that draw one picture in horizontal bands: each band on a canvas
// of its own over its rows of one image (TCanvas over an area), so no two threads write one
// pixel. The threads live as long as the pool and wait on a condition between pictures.
class TBandPool {
public:
    // At least one thread: the caller's. AThreads - 1 workers are started.
    explicit TBandPool(int AThreads);
    ~TBandPool();
    TBandPool(const TBandPool&) = delete;
    TBandPool& operator=(const TBandPool&) = delete;

    // The process's pool: as many threads as cores, at most 8.
    static TBandPool& Shared();
    static int DefaultThreads();

    int Threads() const { return int(FWorkers.size()) + 1; }
    // ABand(0) .. ABand(ACount - 1), spread over the workers and the calling thread; returns
    // when all have ended. The first exception a band raised is raised here afterwards. A
    // caller that finds the pool busy (another thread's picture, or a band that runs the pool
    // again) runs its bands itself, in order.
    void Run(int ACount, const std::function<void(int)>& ABand);

private:
    void Work();
    // Takes bands of the current job until none is left.
    void TakeBands(std::unique_lock<std::mutex>& ALock);

    std::vector<std::thread> FWorkers;
    std::mutex FLock;
    std::condition_variable FWake;
    std::condition_variable FDone;
    const std::function<void(int)>* FBand = nullptr;
    int FCount = 0;
    int FNext = 0;
    int FRunning = 0;
    unsigned FJob = 0;
    bool FStop = false;
    bool FBusy = false;
    std::exception_ptr FError;
};

// The rows of band AIndex of ACount over AArea: whole rows, as even as they divide.
TRect BandOfArea(const TRect& AArea, int AIndex, int ACount);

// Tile AIndex of ARows x ACols over AArea, row by row: whole rows and columns, as even as they
// divide.
TRect TileOfArea(const TRect& AArea, int AIndex, int ARows, int ACols);

// Draws ADraw once per tile of ARows x ACols over the area AArea (Right and Bottom outside) of an
// RGB32 image, each time on a canvas that draws that tile only, through APool or one after another
// on this thread when APool is nil. ADraw gets the canvas and the tile's index (row by row).
void DrawInTiles(QImage& AImage, const TRect& AArea, int ARows, int ACols, TBandPool* APool,
                 const std::function<void(TCanvas&, int)>& ADraw);

// Draws ADraw once per band over the area AArea (Right and Bottom outside) of an RGB32 image,
// each time on a canvas that draws that band's rows only; ACount bands through APool, or one
// after another on this thread when APool is nil. ADraw gets the canvas and the band's index.
void DrawInBands(QImage& AImage, const TRect& AArea, int ACount, TBandPool* APool,
                 const std::function<void(TCanvas&, int)>& ADraw);

// ARows(From, To) over the rows ATop to ABottom (outside) of a plain pixel operation (a fill, a
// copy) of APixels pixels: in parts on the shared pool when it is large enough for one thread to
// fall short of the memory's speed, else at once on this thread.
void ForRowsOfPixels(int ATop, int ABottom, Int64 APixels,
                     const std::function<void(int, int)>& ARows);
