#pragma once

// Whole files through the program's one reader-writer: a project or standard read into a
// project document, a project written (with its backup, zipped when the settings say so) and
// the recovery copy. Exports by file name (PDF, DWG, DXF) go to the services registered for
// them. See main/files/cadfile/README.md.

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Types.h"

#include <functional>

class TDocPage;
class TDrawing;
class TIoCadFile;

// The program's reader-writer on "SYM.DEF" of the program folder, made on first use and kept
// until FreeProgramIoCadFile (the program's end; tests that change the program folder).
TIoCadFile& ProgramIoCadFile();
void FreeProgramIoCadFile();
// True while a file is read or written.
bool ProjectFileBusy();

// The time a save writes into the file; the clock by default (tests fix it).
void SetProjectSaveClock(std::function<TDateTime()> AClock);

// Reads the file into ADrawing; ACurPage is where objects go and comes back as the page the
// load left current. False (after the user was told) when the file is missing, refused by its
// header, of another kind or version, or broken; what was read so far stays in ADrawing.
bool LoadProjectFile(const String& AFileName, TDrawing& ADrawing, TDocPage*& ACurPage);
// True after the last LoadProjectFile found an empty file (loaded, nothing read).
bool LastLoadedFileWasEmpty();

// Writes ADrawing to AFileName (".PRO" added when it has no extension); true when written, and
// the drawing is then saved. A name ending in ".PDF", ".DXF", ".DWG" or ".DWT" is an export:
// the answer is the export's.
bool SaveProjectFile(String& AFileName, TDrawing& ADrawing, TDocPage* ACurPage, bool ASilent);
// The recovery copy: the project written under AFileName, or with AChangeName under the
// recovery file name of AFileName, without backup. True when written.
bool SaveRecoveryCopy(const String& AFileName, TDrawing& ADrawing, bool AChangeName);

// The exports a save hands over by file name. Absent: the save reports which is missing and
// answers false.
struct TExportServices {
    std::function<bool(const String& AFileName, TDrawing& ADrawing, bool ASilent)> Pdf;
    // DWG, DXF and DWT by the name's extension.
    std::function<bool(const String& AFileName, TDrawing& ADrawing, bool ASilent)> DwgDxf;
};
void SetExportServices(TExportServices AServices);
const TExportServices& ExportServices();
// The kind of export a file name asks for: 0 none, 1 PDF, 2 DWG/DXF.
int ExportKindOfName(const String& AFileName);
