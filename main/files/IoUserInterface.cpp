#include "files/IoUserInterface.h"

namespace {

TIoUserInterface& Callbacks()
{
    static TIoUserInterface callbacks;
    return callbacks;
}

} // namespace

const TIoUserInterface& IoUserInterface()
{
    return Callbacks();
}

void SetIoUserInterface(const TIoUserInterface& AInterface)
{
    Callbacks() = AInterface;
}

bool HasIoUserInterface()
{
    const TIoUserInterface& C = Callbacks();
    return C.MessageBox && C.InputText && C.ShowWarnings && C.SelectDefinitionFile && C.Question &&
           C.Notice;
}
