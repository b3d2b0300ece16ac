#pragma once
// What the program's start and its main window decide without a window: the switches of the
// command line, the settings they change, the lines of the configuration window, and the edits
// of the mask and title texts.

#include "tools/symboldoc/core/GlimmarConfig.h"

#include "platform/rtl/Types.h"

#include <QStringList>

namespace symboldoc {

struct TGlimmarSwitches {
    bool Batch = false;
    bool ShowConfig = false;
    bool Help = false;
    bool Project = false;
    // As typed: on this system the case of a path is part of its name.
    String SymbolDir, ProjectDir, IniFile;
};

// "/" or "-" and the switch, any case; a value switch matches as a prefix with one ":" after it
// dropped, its value kept as typed (at most 1000 characters).
TGlimmarSwitches ParseGlimmarSwitches(const QStringList& AArguments);

// The home folder's "GLIMMAR.INI", or "GLIMMAR_" + AIniFile with ".INI" when it has no
// extension; the name may not leave the folder (ETools).
String ApplicationIniPath(const String& AHomeDir, const String& AIniFile);

// The switches over the loaded settings: /P, /SYMBOLDIR (in batch, or when the configured
// library is not there), /PROJECTDIR (a folder gets "GLIMMAR"); an interactive run whose library
// is still not there takes AProgramSymbolDir.
void ApplySwitches(TConfigGlimmar& AConfig, const TGlimmarSwitches& ASwitches,
                   const String& AProgramSymbolDir);
// Whether a library text names a folder that is there.
bool LibraryFolderExists(const String& ALibrary);

// The lines of the configuration window of /C.
QStringList ConfigWindowLines(const TConfigGlimmar& AConfig, bool ABatch);

// A drop-down list as the settings file keeps it: the items joined by commas, an item with a
// blank, a comma or a double quote in double quotes (inner ones doubled), the whole in single
// quotes. DecodeItemList reads it back, blank items dropped.
String EncodeItemList(const QStringList& AItems);
QStringList DecodeItemList(const String& AText);

// A folder mask made whole before use: "\" after a bare folder, "*" after a trailing separator.
String NormaliseMaskText(const String& AText);
// A chosen folder's entry merged into the mask at the caret: alone at the start or in place of
// "*", appended at the end (after "|" unless the text ends in ";" or "|"), else after the entry
// the caret stands in.
String MergeMaskText(const String& AText, int ACaret, const String& AEntry);
// The newest mask first, each once, at most ten.
QStringList AddRecentMask(const QStringList& AItems, const String& AMask);

// The codes the title list inserts, item 0 to 6.
const QStringList& DatafieldCodes();
// The code and a blank inserted at ACaret; ACaret ends after the blank.
String InsertDatafieldCode(const String& AText, int& ACaret, int AItem);

} // namespace symboldoc
