/*
 * Deflates a buffer into a zlib stream with a compressor kept per thread, and limits how many
 * threads share such work.
 */
#include "platform/pdf/PdfDeflate.h"

#include "platform/pdf/PdfExtras.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>
#include <thread>

bool PdfDeflate(const unsigned char* AData, std::size_t ASize, std::string& AOut)
{
    // A compressor per thread: its tables are made once, and threads deflate at once.
    thread_local const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)>
        Compressor(libdeflate_alloc_compressor(PdfCompressionLevel), &libdeflate_free_compressor);
    if (!Compressor)
        return false;
    // Room for the worst case, so a size of 0 below means failure, not lack of space.
    AOut.resize(libdeflate_zlib_compress_bound(Compressor.get(), ASize));
    const std::size_t Size =
        libdeflate_zlib_compress(Compressor.get(), AData, ASize, AOut.data(), AOut.size());
    AOut.resize(Size);
    return Size > 0;
}

std::size_t PdfDeflateThreads()
{
    // hardware_concurrency may return 0 for unknown, which becomes 1.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
}
