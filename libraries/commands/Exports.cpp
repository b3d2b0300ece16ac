// The exports of a program type's command-declaration library (ORMID.so for the standard type,
// ORMID<type>.so for the others; ORMID_PROGRAM_TYPE says which). None lets an exception out: a
// failed write is swallowed, a failed read leaves the loaded flag at 0.

#include "libraries/commands/cmddecl/CmdDecl.h"
#include "libraries/commands/cmddecl/CmdLibraryExports.h"

#include <algorithm>
#include <exception>

#define ORMID_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const TCmdStatus& Table()
{
    static const TCmdStatus* table = ProgramTypeCmdStatus(ORMID_PROGRAM_TYPE);
    return *table;
}

String FileNameOf(const char16_t* fileName)
{
    return fileName ? QString::fromUtf16(fileName) : String();
}

} // namespace

ORMID_EXPORT void GetCmds(uint16_t* status)
{
    if (status)
        std::copy(Table().begin(), Table().end(), status);
}

ORMID_EXPORT void CmdShortCutsToFile(const uint16_t* shortCuts, const char16_t* fileName)
{
    if (!shortCuts)
        return;
    try {
        TCmdShortCuts copy;
        std::copy(shortCuts, shortCuts + CmdIdCount, copy.begin());
        WriteShortCutFile(copy, FileNameOf(fileName));
    } catch (const std::exception&) {
    }
}

ORMID_EXPORT void CmdShortCutsFromFile(uint16_t* shortCuts, const char16_t* fileName,
                                       uint8_t* loaded)
{
    if (loaded)
        *loaded = 0;
    if (!shortCuts)
        return;
    try {
        TCmdShortCuts copy;
        std::copy(shortCuts, shortCuts + CmdIdCount, copy.begin());
        const uint16_t first = shortCuts[0];
        if (!ReadShortCutFile(copy, FileNameOf(fileName)))
            return;
        std::copy(copy.begin(), copy.end(), shortCuts);
        shortCuts[0] = first;
        if (loaded)
            *loaded = 1;
    } catch (const std::exception&) {
    }
}

ORMID_EXPORT void CmdIdsToFile(const char16_t* fileName)
{
    try {
        WriteCmdIdsFile(Table(), FileNameOf(fileName));
    } catch (const std::exception&) {
    }
}

ORMID_EXPORT uint32_t GetOemType()
{
    return 0;
}
