#include "PlanGlobals.h"

#include "ToolUtil.h"

#include <atomic>
#include <memory>
#include <mutex>

TPlanGlobalsObj::TPlanGlobalsObj()
    : FModuleVersion(QStringLiteral("NOT INITIALIZED")),
      FBatchMode(IsCmdSwitch(QStringLiteral("BATCH")))
{}

namespace {
std::unique_ptr<TPlanGlobalsObj>& Instance()
{
    static std::unique_ptr<TPlanGlobalsObj> instance;
    return instance;
}
std::atomic<TPlanGlobalsObj*>& Current()
{
    static std::atomic<TPlanGlobalsObj*> current{nullptr};
    return current;
}
std::mutex& InstanceLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

TPlanGlobalsObj& PlanGlobals()
{
    // Worker threads round to the snap too: the first use may come from any of them.
    if (TPlanGlobalsObj* current = Current().load(std::memory_order_acquire))
        return *current;
    const std::lock_guard<std::mutex> lock(InstanceLock());
    if (!Instance()) {
        Instance() = std::make_unique<TPlanGlobalsObj>();
        if (Instance()->BatchMode())
            StartLog();
        Current().store(Instance().get(), std::memory_order_release);
    }
    return *Instance();
}

void ResetPlanGlobals()
{
    const std::lock_guard<std::mutex> lock(InstanceLock());
    Current().store(nullptr, std::memory_order_release);
    Instance().reset();
}
