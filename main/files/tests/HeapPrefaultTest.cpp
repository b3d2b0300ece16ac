#include "files/HeapPrefault.h"

#include <gtest/gtest.h>

#include <algorithm>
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

#if defined(__linux__) && defined(__GLIBC__)
// A block is mapped only as far as the writer lets it, and what the writer puts there meanwhile
// stays.
TEST(HeapPrefaultTest, RangeIsMappedUpToWhereItIsLet)
{
    constexpr std::size_t Page = 4096;
    constexpr std::size_t Size = 8u << 20;
    void* const block =
        mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    auto* const bytes = static_cast<unsigned char*>(block);
    std::vector<unsigned char> resident(Size / Page);
    const auto residentPages = [&] {
        EXPECT_EQ(mincore(block, Size, resident.data()), 0);
        std::size_t pages = 0;
        while (pages < resident.size() && (resident[pages] & 1) != 0)
            ++pages;
        return pages;
    };
    {
        TRangePrefault prefault(block, Size, Size / 4);
        while (residentPages() < Size / 4 / Page)
            std::this_thread::yield();
        // Nothing beyond the first quarter was let (a huge page may reach a little further).
        for (std::size_t page = Size / 2 / Page; page < resident.size(); ++page)
            EXPECT_EQ(resident[page] & 1, 0) << page;
        // The writer goes on, the mapping ahead of it.
        for (std::size_t at = 0; at < Size; at += Page) {
            if (at % (Size / 8) == 0)
                prefault.MapUpTo(std::min(Size, at + Size / 4));
            bytes[at] = Pattern(at / Page, 1);
        }
    }
    std::size_t wrong = 0;
    for (std::size_t at = 0; at < Size; at += Page)
        wrong += bytes[at] != Pattern(at / Page, 1) || bytes[at + 1] != 0;
    EXPECT_EQ(wrong, 0u);
    // Stopped while the rest waits to be let.
    {
        TRangePrefault idle(bytes, Size, 0);
    }
    munmap(block, Size);
}
#endif
