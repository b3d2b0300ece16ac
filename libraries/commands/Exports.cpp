// The exports of ORMID.so, the standard program type's command-declaration library. None lets
// an exception out: a failed write is swallowed, a failed read leaves the loaded flag at 0.

#include "libraries/commands/cmddecl/CmdDecl.h"
#include "libraries/commands/cmddecl/CmdLibraryExports.h"

#include <algorithm>
#include <exception>

#define ORMID_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

String FileNameOf(const char16_t* fileName)
{
    return fileName ? QString::fromUtf16(fileName) : String();
}

} // namespace

ORMID_EXPORT void GetCmds(uint16_t* status)
{
    if (status)
        std::copy(StandardCmdStatus().begin(), StandardCmdStatus().end(), status);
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
        WriteCmdIdsFile(StandardCmdStatus(), FileNameOf(fileName));
    } catch (const std::exception&) {
    }
}

ORMID_EXPORT uint32_t GetOemType()
{
    return 0;
}
