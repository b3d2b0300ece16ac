#pragma once

// Component and net list files for PCB layout programs, laid out by a net definition file:
// the writer (a header, one line per component, per net a net line and its points) and the
// reader that gives the components and nets back. Errors are answered as texts naming the
// file; nothing here opens a window.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <vector>

class TDrawing;
namespace Netgen {
class TNetList;
}

// A component as a net file lists it. The mechanical part (PCB type, placement) is present
// with HasMecData; positions are in 1/1000 mm, the direction in tenths of a degree.
struct TNetFileComp {
    String Name;
    String Type;
    String Article;
    bool HasMecData = false;
    String PcbType;
    Integer X = 0;
    Integer Y = 0;
    Integer Direction = 0;
    bool Protect = false;
    bool Mirrored = false;
    Byte Lay = 1;
    // Writing: the placement is known; reading: a position or direction was read.
    bool PosValid = false;
};

struct TNetFilePoint {
    String CompName;
    String PinName;
    // The PLC status text of the pin ("main.ext"), written only.
    String IOStatus;
};

struct TNetFileNet {
    String Name;
    std::vector<TNetFilePoint> Points;
};

struct TNetFileContent {
    std::vector<TNetFileComp> Comps;
    std::vector<TNetFileNet> Nets;
};

// The components and nets of a built net list as the writer takes them: components looked up
// by article in the drawing's component database, PCB types from the database's mechanical
// symbol field or the layout symbol's library type.
TNetFileContent CollectNetFileContent(const Netgen::TNetList& ANetList);

// Writes AContent into AFileName (and the component or net file the definition names beside
// it). All files are written whole or not at all; false with the reason naming the file.
// ANetOptions: "name=value" lines of the project's net options.
bool WriteNetListFile(const TNetFileContent& AContent, const String& AFileName,
                      const String& ADefName, const QStringList& ANetOptions, String& AError);
bool WriteNetListFile(const Netgen::TNetList& ANetList, const String& AFileName,
                      const String& ADefName, const QStringList& ANetOptions, String& AError);

// Reads AFileName (and the component file the definition names beside it) into AContent.
// False with the reason naming the file when a file is missing or cannot be read. Net options
// found are added to ANetOptions when given.
bool ReadNetListFile(const String& ADefName, const String& AFileName, TNetFileContent& AContent,
                     QStringList* ANetOptions, String& AError);

// Registers the formats as the net-file formats of the net commands (the format names a net
// definition file of the program folder).
void RegisterNetFiles();
