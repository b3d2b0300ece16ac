// Fuzzing of the DXF reader: the bytes of an input are read as an ASCII or binary DXF file; a
// drawing that loads is written as R2000 and R12, and what we write must read again and pass
// the structural check.

#include "dxf/DxfIO.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    const QByteArray Bytes(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    std::unique_ptr<TDxfDatabase> Db;
    try {
        Db = ReadDxf(Bytes, QStringLiteral("input.dxf"));
    } catch (const EOpenDWG&) {
        return 0;
    }
    for (bool R12 : {false, true}) {
        QStringList Messages;
        const QByteArray Out = WriteDxf(*Db, R12, Messages);
        try {
            std::unique_ptr<TDxfDatabase> Again = ReadDxf(Out, QStringLiteral("again.dxf"));
            if (!R12 && !Again->Audit().isEmpty() && Db->Audit().isEmpty())
                std::abort();
        } catch (const EOpenDWG&) {
            std::abort();
        }
    }
    return 0;
}
