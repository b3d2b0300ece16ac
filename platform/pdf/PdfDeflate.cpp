#include "platform/pdf/PdfDeflate.h"

#include "platform/pdf/PdfExtras.h"

#include <zlib.h>

#include <algorithm>
#include <thread>

bool PdfDeflate(const unsigned char* AData, std::size_t ASize, std::string& AOut)
{
    z_stream Z{};
    // deflateInit's own parameters, past the writer's scope.
    if (deflateInit2(&Z, PdfCompressionLevel, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    AOut.resize(deflateBound(&Z, uLong(ASize)));
    Z.next_in = const_cast<unsigned char*>(AData);
    Z.avail_in = uInt(ASize);
    Z.next_out = reinterpret_cast<unsigned char*>(AOut.data());
    Z.avail_out = uInt(AOut.size());
    const int R = deflate(&Z, Z_FINISH);
    AOut.resize(Z.total_out);
    deflateEnd(&Z);
    return R == Z_STREAM_END;
}

std::size_t PdfDeflateThreads()
{
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
}
