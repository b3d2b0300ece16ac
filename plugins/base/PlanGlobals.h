#pragma once
// The per-tool globals object: the batch-mode switch and what the tool programs sharing the
// class carry.

#include "platform/rtl/Types.h"

#include "platform/graphics/GraphicsTypes.h"

#include <atomic>

class TPlanGlobalsObj {
public:
    TPlanGlobalsObj();

    // Set by the generation before its worker starts, read by the snap routines there.
    int Snap() const { return FSnap.load(std::memory_order_relaxed); }
    void SetSnap(int value) { FSnap.store(value, std::memory_order_relaxed); }
    const String& ModuleVersion() const { return FModuleVersion; }
    void SetModuleVersion(const String& value) { FModuleVersion = value; }
    const String& MinKVNVersionReq() const { return FMinKVNVersionReq; }
    void SetMinKVNVersionReq(const String& value) { FMinKVNVersionReq = value; }
    const TRect& SymbolBoxStandardTerminal() const { return FSymbolboxStandardTerminal; }
    void SetSymbolBoxStandardTerminal(const TRect& value) { FSymbolboxStandardTerminal = value; }
    bool BatchMode() const { return FBatchMode; }

private:
    std::atomic<int> FSnap{-1};
    String FModuleVersion;
    String FMinKVNVersionReq;
    TRect FSymbolboxStandardTerminal;
    bool FBatchMode = false;
};

// The one instance, made from the tool command line (ToolArguments) on first use, from any
// thread.
TPlanGlobalsObj& PlanGlobals();
// Makes the instance anew (after the command line changed).
void ResetPlanGlobals();
