#pragma once

// What the list file output dialog offers and how it names files: the candidate fields of each
// list, the header candidates, the list-name suffix and extension of a list file, and the outside
// programs set up in the settings. Kept apart from the dialog so automation and tests share it.

#include "lists/ExternalHandOver.h"
#include "lists/ListDefinition.h"

class TDrawing;

// Data-tab candidates of a list function, each with width 16 and option byte 0.
TDataOptionsList ListFileCandidates(TPageFunction AListFunction, const TDrawing* ADrawing);
// Header-tab candidates: system fields 1 to 6, the project's questions (10), project and page
// fields 11 to 19 and 381.
TDataOptionsList ListFileHeaderCandidates(const TDrawing* ADrawing);

// "-PRT", "-CMP", "-TRM", "-CBL", "-PLC", "-NET", "-CNP" before the extension, unless a name of
// five or more characters already ends with one of them (without case).
String AddFileTypeToFileName(const String& AFileName, TPageFunction AListFunction);
// ".CSV", ".TXT", ".XLSX"/".XLS", ".XML"; empty for the external program (the name is kept).
String ListFileExtension(TListFileFormat AFormat, bool ANewerWorkbook);
// AFileName with its extension replaced by AExt (added when it has none); a name that has AExt
// in any case is kept as it is.
String WithListFileExtension(const String& AFileName, const String& AExt);

// ">" while the destination holds fewer than twice the candidates; ">>" while fewer than them.
bool CanIncludeField(int ADestination, int ACandidates);
bool CanIncludeAllFields(int ADestination, int ACandidates);

// The programs of section ExternalPrograms ("Program=<name>;Fileloc=<file text>"), the marking
// program's entry (key ClipProMark) and the entry to preselect.
struct TExternalPrograms {
    std::vector<TExternalProgramEntry> Entries;
    String MarkingProgramName;
    int Selected = -1;
    // The section has any key: the external-program format is offered.
    bool Offered = false;
};
// From "key=value" lines of the section and the stored DefaultItemIndex.
TExternalPrograms ParseExternalPrograms(const QStringList& ASectionLines, int ADefaultIndex);
// The same from the settings object.
TExternalPrograms ReadExternalPrograms();
