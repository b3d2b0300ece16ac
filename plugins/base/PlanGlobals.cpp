#include "PlanGlobals.h"

#include "ToolUtil.h"

#include <memory>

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
} // namespace

TPlanGlobalsObj& PlanGlobals()
{
    if (!Instance()) {
        Instance() = std::make_unique<TPlanGlobalsObj>();
        if (Instance()->BatchMode())
            StartLog();
    }
    return *Instance();
}

void ResetPlanGlobals()
{
    Instance().reset();
}
