#pragma once

// One timed import of a drawing onto a new page of the host drawing, for the DXF import's
// benchmarks: the page and the context are made and checked outside the timing.

#include "plugins/dxfimport/core/GsDevice.h"
#include "plugins/dxfimport/core/KvnContext.h"

#include "libraries/automation/abi/AllSafe.h"

#include <benchmark/benchmark.h>

// ACheck(page, context) runs after the import, untimed; the sink's host calls are returned.
template <class TCheck>
long long BenchDxfImportOnce(benchmark::State& AState, const kvn::KvnPtr<kvn::IKvnDrawing>& AHost,
                             TDxfSourceDocument& ADoc, TAcadMapFileData& AMap, TCheck ACheck)
{
    using namespace dxfimport;
    AState.PauseTiming();
    const auto Page =
        kvn::safe::IKvnPages(kvn::safe::IKvnDrawing(AHost).Get_Pages()).Add(0, String());
    TLoadedDrawingInfo Info;
    TGiContext Ctx;
    Ctx.Interactive = false;
    Ctx.LoadedDrawingInfo = &Info;
    Ctx.Init(&AMap.ImportData(), AHost, {}, Page, {}, {}, false);
    Ctx.SetDocument(&ADoc);
    AState.ResumeTiming();
    TGsKvnDevice Device(&Ctx);
    SetupActiveLayoutViews(Device, Ctx, {-1e6, 1e6, 1e6, -1e6});
    Device.Update();
    const long long Calls = Device.Sink().HostCalls();
    AState.PauseTiming();
    ACheck(Page, Ctx);
    AState.ResumeTiming();
    return Calls;
}
