/*
 * Keeps the process-wide program values behind free getters and setters: numbers and flags in
 * atomics, strings each under a mutex of their own. The values are independent of each other.
 * Relaxed ordering means that a thread which sees a new program type need not yet see values
 * stored before it, so nothing may use one value as a signal that another is ready.
 */
#include "foundation/ProgramState.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<int> GProgramType{0};
std::atomic<int> GOemType{0};
std::atomic<bool> GHomeDiffers{false};
std::atomic<bool> GWorkstation{false};
std::atomic<double> GScreenScaleFactor{1.0};

// Strings are copied under a lock; the copies share their data.
class TSharedString {
public:
    // Returns a copy made while the lock is held; a reference would let the caller read the string
    // while Set replaces it.
    String Get() const
    {
        std::lock_guard guard(FMutex);
        return FValue;
    }
    void Set(const String& value)
    {
        std::lock_guard guard(FMutex);
        FValue = value;
    }

private:
    // Mutable so that the const Get can lock it.
    mutable std::mutex FMutex;
    String FValue;
};

TSharedString GProgramTitle;
TSharedString GProgramFolder;
TSharedString GHomeFolder;

} // namespace

int ProgramType()
{
    return GProgramType.load(std::memory_order_relaxed);
}

void SetProgramType(int value)
{
    GProgramType.store(value, std::memory_order_relaxed);
}

int OemType()
{
    return GOemType.load(std::memory_order_relaxed);
}

void SetOemType(int value)
{
    GOemType.store(value, std::memory_order_relaxed);
}

String ProgramTitle()
{
    return GProgramTitle.Get();
}

void SetProgramTitle(const String& value)
{
    GProgramTitle.Set(value);
}

String ProgramFolder()
{
    return GProgramFolder.Get();
}

void SetProgramFolder(const String& value)
{
    GProgramFolder.Set(value);
}

String HomeFolder()
{
    return GHomeFolder.Get();
}

void SetHomeFolder(const String& value)
{
    GHomeFolder.Set(value);
}

bool HomeDiffers()
{
    return GHomeDiffers.load(std::memory_order_relaxed);
}

void SetHomeDiffers(bool value)
{
    GHomeDiffers.store(value, std::memory_order_relaxed);
}

bool IsWorkstation()
{
    return GWorkstation.load(std::memory_order_relaxed);
}

void SetWorkstation(bool value)
{
    GWorkstation.store(value, std::memory_order_relaxed);
}

double ScreenScaleFactor()
{
    return GScreenScaleFactor.load(std::memory_order_relaxed);
}

void SetScreenScaleFactor(double value)
{
    // Zero, a negative value and NaN all fail the comparison and become 1.
    GScreenScaleFactor.store(value > 0 ? value : 1.0, std::memory_order_relaxed);
}
