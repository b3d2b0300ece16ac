// Fuzzing of the symbol-code decoder. The first byte chooses the unit (bits 0-2), the grid (bits
// 3-5: 1, 100, 500, 1000, 2500, 5000, 0 or 7) and the mechanical default (bit 6); the rest is
// the code, read as UTF-8. A type that is built must copy, compare equal to its copy and give
// every pin an owner.

#include "foundation/ProgramState.h"
#include "platform/rtl/Exceptions.h"
#include "startup/RegisterAll.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/LibTypeCode.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size < 1 || Size > 4096)
        return 0;
    static const Integer Grids[8] = {1, 100, 500, 1000, 2500, 5000, 0, 7};
    const int Unit = 1 + (Data[0] & 7) % 6;
    const Integer Grid = Grids[(Data[0] >> 3) & 7];
    const bool Mechanical = Data[0] & 0x40;
    const String Code = QString::fromUtf8(reinterpret_cast<const char*>(Data + 1), int(Size - 1));
    std::unique_ptr<TGdrLibType> L;
    try {
        L.reset(DecodeLibTypeText(Code, nullptr, Unit, Grid, Mechanical));
    } catch (const ERangeError&) {
        return 0; // a doubled text size beyond 65535, as documented
    }
    if (!L)
        return 0;
    if (Grid < 1 || L->RefCount() != 0 || L->Owner())
        std::abort();
    const TConnections* Pins = L->Connections();
    if (Pins && Pins->Count() > MaxSymbolCodePins)
        std::abort();
    for (int I = 0; Pins && I < Pins->Count(); ++I)
        if (Pins->GetItem(I)->Symbol() != L.get())
            std::abort();
    std::unique_ptr<TGdrLibType> C(L->Copy());
    if (!C->ObjCompare(L.get()))
        std::abort();
    return 0;
}
