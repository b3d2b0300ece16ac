#include "foundation/ProgramState.h"

#include <atomic>

namespace {
std::atomic<int> GProgramType{0};
} // namespace

int ProgramType()
{
    return GProgramType.load(std::memory_order_relaxed);
}

void SetProgramType(int value)
{
    GProgramType.store(value, std::memory_order_relaxed);
}
