#pragma once

// The net-file formats, as the library of the net-file formats provides them: the nets of a
// builder's net list written in a named format, and a file read back into rows. Registered at
// start-up; without it the net-file commands report that no format is available.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace Netgen {
class TNetList;
}

// One pin of a net as a net file names it.
struct TNetFileRow {
    String SymbolName; // the symbol's full name
    String PinName;
    String NetName;
    int Net = -1; // the net's place in the file: nets without a name stay apart by it
};

class INetFileIO {
public:
    virtual ~INetFileIO() = default;
    // The nets of ANetList into AFileName; ANetOptions are the lines of the project's
    // "[Net options]". False with the reason in AError.
    virtual bool WriteNets(const Netgen::TNetList& ANetList, const String& AFileName,
                           const String& AFormat, const QStringList& ANetOptions,
                           String& AError) = 0;
    // The pins of AFileName in file order and the file's net options. False with the reason in
    // AError; ARows are then not used.
    virtual bool ReadNets(const String& AFileName, const String& AFormat,
                          std::vector<TNetFileRow>& ARows, QStringList& ANetOptions,
                          String& AError) = 0;
};

void SetNetFileIO(std::unique_ptr<INetFileIO> AIO);
// Nil while none is registered.
INetFileIO* NetFileIO();

// The content options of a net list (sort index, cables left out, complete nets) chosen by the
// user for the list file dialog; the values change only when confirmed. Registered by the
// design check's windows.
using TNetFileOptionsHook =
    std::function<bool(int& ASortIndex, bool& AExcludeCables, bool& ACompleteNet)>;
void SetNetFileOptionsHook(TNetFileOptionsHook AHook);
bool HasNetFileOptionsHook();
// False, nothing changed, when cancelled or while none is registered.
bool RunNetFileOptionsDialog(int& ASortIndex, bool& AExcludeCables, bool& ACompleteNet);
