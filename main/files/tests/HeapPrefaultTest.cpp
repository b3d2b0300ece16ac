#include "files/HeapPrefault.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#if defined(__linux__) && defined(__GLIBC__)
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

unsigned char Pattern(std::size_t ABlock, std::size_t AAt)
{
    return static_cast<unsigned char>(ABlock * 31 + AAt * 7 + 1);
}

} // namespace

// The heap grows under the mapping thread as a load makes it grow: what is written stays, and the
// thread ends whether it is mapping or waiting.
TEST(HeapPrefaultTest, HeapGrownMeanwhileKeepsItsContent)
{
    constexpr std::size_t Blocks = 1024;
    constexpr std::size_t BlockBytes = 16 * 1024;
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    {
        THeapPrefault prefault;
        for (std::size_t b = 0; b < Blocks; ++b) {
            blocks.emplace_back(new unsigned char[BlockBytes]);
            for (std::size_t at = 0; at < BlockBytes; ++at)
                blocks.back()[at] = Pattern(b, at);
            if (b % 16 == 0)
                prefault.Notify();
        }
        for (std::size_t b = 0; b < Blocks; b += 2)
            blocks[b].reset();
        prefault.Notify();
        for (std::size_t b = 0; b < Blocks; b += 2) {
            blocks[b].reset(new unsigned char[BlockBytes]);
            for (std::size_t at = 0; at < BlockBytes; ++at)
                blocks[b][at] = Pattern(b, at);
        }
    }
    std::size_t wrong = 0;
    for (std::size_t b = 0; b < Blocks; ++b)
        for (std::size_t at = 0; at < BlockBytes; ++at)
            wrong += blocks[b][at] != Pattern(b, at);
    EXPECT_EQ(wrong, 0u);
    // Ended at once, nothing grown.
    {
        THeapPrefault idle;
    }
}

#if defined(__linux__) && defined(__GLIBC__)
// What the heap grew into is mapped without being touched (where the allocator grows the main
// heap: not under the address sanitizer's allocator).
TEST(HeapPrefaultTest, HeapGrowthIsMappedAhead)
{
    constexpr std::uintptr_t Page = 4096;
    const auto brk = [] { return std::uintptr_t(syscall(SYS_brk, 0)); };
    THeapPrefault prefault;
    const std::uintptr_t before = (brk() + Page - 1) & ~(Page - 1);
    // Small blocks until the heap grows.
    std::vector<std::unique_ptr<char[]>> blocks;
    while (brk() <= before && blocks.size() < 4096)
        blocks.emplace_back(new char[4096]);
    const std::uintptr_t after = brk() & ~(Page - 1);
    if (after <= before)
        GTEST_SKIP() << "the allocator does not grow the main heap";
    // Beyond the blocks' pages the growth step, which nothing touched.
    const std::uintptr_t from = before;
    std::vector<unsigned char> resident((after - from) / Page);
    const auto mapped = [&] {
        if (mincore(reinterpret_cast<void*>(from), after - from, resident.data()) != 0)
            return false;
        for (unsigned char page : resident)
            if ((page & 1) == 0)
                return false;
        return true;
    };
    while (!mapped()) {
        prefault.Notify();
        std::this_thread::yield();
    }
    SUCCEED();
}
#endif
