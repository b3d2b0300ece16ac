#pragma once

// Picking the definition file of an import: the definition files of the program folder with
// their descriptions, shown through the program's chooser (IoUserInterface.h).

#include "platform/rtl/Types.h"

#include <QStringList>

// The definition files (*.DEF, any case) of a folder as chooser entries, sorted without regard
// to case: "NAME.DEF" and, when its ".TITLE" line gives one, " [description]". Names holding
// "d2w", "dxf", "txt", "typ" or "ips" (any case) are left out, and with AExcludeSymbols those
// holding "sym".
QStringList DefinitionFileEntries(const String& AFolder, bool AExcludeSymbols);
// The entry to preselect for a file name: the last entry that contains it (without regard to
// case), else the first; -1 for no entries.
int PreselectedDefinitionEntry(const QStringList& AEntries, const String& AFileName);

// Lets the user pick a definition file of the program folder. AKindTextNo is the language text
// naming the kind of file; AFileName preselects an entry and, on a confirmed choice, becomes the
// chosen file name (name and extension). False when the user cancelled, when there was nothing
// to choose, or when no chooser is registered.
bool SelectDefinitionFile(Word AKindTextNo, String& AFileName, bool AExcludeSymbols);
