#pragma once

// The file commands' road to the program's one reader-writer (ProgramCadFile): a whole project
// or standard read into a project document, written from one, and its recovery copy, with the
// signatures the document window's file services take. Everything else (header and version
// checks, backups, zipped files, exports by name, the save clock) is the reader-writer's own.
// See main/cadfile/README.md.

#include "platform/rtl/Types.h"

class TDocPage;
class TDrawing;
class TGdrLibType;
class TObject;

// True while the program's reader-writer reads or writes a file.
bool ProjectFileBusy();

// Reads the file into ADrawing (LoadDataFile); ACurPage is where objects go and comes back as
// the page the load left current. False (after the user was told) when the file is not found,
// refused by its header, of another kind or version, or broken.
// ADataLink (the lists subsystem's evaluator, may be nil) binds the data fields read.
bool LoadProjectFile(const String& AFileName, TDrawing& ADrawing, TDocPage*& ACurPage,
                     TObject* ADataLink = nullptr);
// LoadProjectFile for a look into a file: nobody is told or asked anything (no messages,
// warnings, code-page or password questions, definition choice or gauge; a question counts as
// cancelled), and the settings' reference pre-texts that a load sets are kept. False when the
// file could not be read or the reader is busy with another file.
bool LoadProjectFileQuietly(const String& AFileName, TDrawing& ADrawing, TDocPage*& ACurPage,
                            TObject* ADataLink = nullptr);
// Reads a symbol file as a library type (load mode 1): the type ADrawing already holds under
// that name and file time, or a new one it does not own yet; nil when the file cannot be read.
TGdrLibType* LoadSymbolAsLibType(const String& AFileName, TDrawing& ADrawing, Integer ASnap);
// The same with the reader's error messages off (ASilent) and, when AAltDefFileName is not
// blank, that definition file in place of the reader's own (both restored afterwards).
TGdrLibType* LoadSymbolAsLibType(const String& AFileName, TDrawing& ADrawing, Integer ASnap,
                                 bool ASilent, const String& AAltDefFileName);
// The file exists as an ordinary symbol file (name completed as the reader completes it).
bool SymbolFileExists(const String& AFileName);
// True after the last LoadProjectFile found an empty file (loaded, nothing read).
bool LastLoadedFileWasEmpty();
// The file name the project record of the last load carries (a recovery copy's project).
String LastLoadedProjectName();

// Writes ADrawing to AFileName (SaveDataFile; ".PRO" added to a bare name); true when written,
// and the drawing is then saved. A PDF, DXF, DWG or DWT name is handed to its export, which
// gives the answer.
bool SaveProjectFile(String& AFileName, TDrawing& ADrawing, TDocPage* ACurPage, bool ASilent);
// The recovery copy (SaveRecoverFile): the project written under AFileName, or with
// AChangeName under ACopy (the recovery name of AFileName when empty), without backup. True
// when written.
bool SaveRecoveryCopy(const String& AFileName, TDrawing& ADrawing, bool AChangeName,
                      const String& ACopy = String());
