/*
 * Holds the registered net-file format library and options dialog hook, each in a function-local
 * static created on first use.
 */
#include "connectivity/NetFileIO.h"

namespace {

std::unique_ptr<INetFileIO>& Registered()
{
    static std::unique_ptr<INetFileIO> io;
    return io;
}

TNetFileOptionsHook& OptionsHook()
{
    static TNetFileOptionsHook hook;
    return hook;
}

} // namespace

void SetNetFileIO(std::unique_ptr<INetFileIO> AIO)
{
    // Destroys the implementation registered before, so pointers obtained earlier from NetFileIO()
    // become invalid.
    Registered() = std::move(AIO);
}

INetFileIO* NetFileIO()
{
    return Registered().get();
}

void SetNetFileOptionsHook(TNetFileOptionsHook AHook)
{
    OptionsHook() = std::move(AHook);
}

bool HasNetFileOptionsHook()
{
    return bool(OptionsHook());
}

bool RunNetFileOptionsDialog(int& ASortIndex, bool& AExcludeCables, bool& ACompleteNet)
{
    return OptionsHook() && OptionsHook()(ASortIndex, AExcludeCables, ACompleteNet);
}
