#pragma once

// What the export settings dialog reads and keeps: the code pages offered (CodePage.ini), the
// stored choices of Acad.ini in the settings folder and the check of the project's layer names.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <utility>
#include <vector>

class TDrawing;

// [CODEPAGE] of CodePage.ini in the settings folder as "key=value" lines, else the 36 built-in
// code pages. A file that cannot be read is logged with its name.
QStringList ExportCodePageList();
// The entry (value part) of the system's ANSI code page, "undefined" when the list lacks it.
String SystemCodePageEntry(const QStringList& CodePageList);
// What the driver gets of an entry: the text before its first blank ("ansi_1252").
String ExportCodePageName(const String& Entry);

// The two versions offered: code 4 ("DXF R12") for stored codes 0 to 4, else 7 ("DXF R2000").
int OfferedExportVersion(int StoredCode);

// The mapping-file list as stored: entries joined with ";" (an entry quoted when it holds a
// blank, a control character, a quote or ";"), the whole quoted once more.
String EncodeMapFileList(const QStringList& Files);
QStringList DecodeMapFileList(const String& Stored);

struct TExportSettings {
    int LayerLength = 31;
    String IllegalLayerChars;
    int Version = 5;
    String CodePage; // an entry of the code-page list
    int SaveMode = 0;
    int LayerSelect = 0;
    QStringList MapFiles; // [System] MapFileList
};
// Reads Acad.ini of the settings folder (a missing file gives the defaults; save mode 2 for a
// one-page project); a file that cannot be read is logged with its name.
TExportSettings LoadExportSettings(const String& IniName, bool OnePageProject,
                                   const QStringList& CodePageList);
// Writes the choices back: [Version] "17.0", version, save mode, the layer only in modes 3 and 4,
// the mapping-file list and the chosen mapping file.
void SaveExportSettings(const String& IniName, const TExportSettings& Settings,
                        const String& MapFilename);

// The layers save modes 3 and 4 offer: the in-use layers 0 to 254 that have a name entry, with
// their numbers, in number order.
std::vector<std::pair<int, String>> ExportLayerChoices(const TDrawing& Drawing);

// The in-use layers 1 to 255 whose names break the limits: whether one is too long, and the
// illegal characters found, each once in the order met.
struct TLayerNameProblems {
    bool TooLong = false;
    String IllegalChars;
    bool Any() const { return TooLong || !IllegalChars.isEmpty(); }
};
TLayerNameProblems CheckExportLayerNames(const TDrawing& Drawing, int LayerLength,
                                         const String& IllegalLayerChars);
