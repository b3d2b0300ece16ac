// dxflib's reader over a DXF file with callbacks that do nothing, in a process of its own: the
// yardstick beside bench_dxf_read. Prints the time of the read.

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_dxflib_read FILE\n");
        return 2;
    }
    const auto Start = std::chrono::steady_clock::now();
    DL_CreationAdapter Nothing;
    DL_Dxf Dxf;
    if (!Dxf.in(argv[1], &Nothing))
        return 1;
    const std::chrono::duration<double, std::milli> Took = std::chrono::steady_clock::now() - Start;
    std::printf("dxflib %.1f ms\n", Took.count());
    return 0;
}
