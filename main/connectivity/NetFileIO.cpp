#include "connectivity/NetFileIO.h"

namespace {

std::unique_ptr<INetFileIO>& Registered()
{
    static std::unique_ptr<INetFileIO> io;
    return io;
}

} // namespace

void SetNetFileIO(std::unique_ptr<INetFileIO> AIO)
{
    Registered() = std::move(AIO);
}

INetFileIO* NetFileIO()
{
    return Registered().get();
}
