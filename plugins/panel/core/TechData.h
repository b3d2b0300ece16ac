#pragma once

// The module's own files at start (settings file and technical-data template copied from the
// program folder when missing, the module symbol folder), the choices of the technical-data
// lists from the template, the host's project-data field names, the project data handed to the
// host when drawings are made, and the renumbering of the generated pages.

#include "PanelModel.h"
#include "PanelSettings.h"

#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>
#include <vector>

class TCustomIniFile;

namespace panel {

// The template key of each of the 14 lists filled from it (Norm ... MaxMainBreakerCurrent), in
// the order of the technical data after the five product-data lists.
inline constexpr int TemplateListCount = 14;
const std::array<String, TemplateListCount>& TemplateKeys();

// What one list gets from the template.
struct TTemplateChoices {
    bool Found = false;
    String Text;
    QStringList Items;
    // More than one choice: a drop-down list with an editable text.
    bool DropDown = false;
};
TTemplateChoices FillComboFromTemplate(const String& key, const QStringList& lines);

// Every list's choices: the prefixed key first, then the bare key. False with the error text
// (texts 905 and 900 with the path) when the file is missing or cannot be read.
bool LoadTechDataTemplate(const String& fileName, const String& languagePrefix,
                          std::vector<TTemplateChoices>& lists, String& error,
                          const std::function<String(int)>& text);

// The file exists, or is copied from the system folder and made writable; false after the
// message (text 905 or 913).
bool EnsureModuleFile(const String& path, const String& systemFolder,
                      const std::function<String(int)>& text,
                      const std::function<void(const String&)>& report);

// The module's symbol folder from the host's alias TSRM ("%SYSDIR%" made the system folder),
// with a trailing separator; without the alias the kit's folder Tessaro/Symbols of the system
// folder.
String ModuleSymbolFolder(const String& aliasValue, const String& systemFolder);

// The five host field names of the project-data edits from the [ProjectData] lines (prefixed
// line first); a name with neither line is its key, and both keys are written to the file.
void ReadProjectDataNames(const QStringList& lines, const String& languagePrefix,
                          TCustomIniFile* ini, TConfigOption& options,
                          const std::function<String(int)>& text,
                          const std::function<void(const String&)>& report);

// A size in whole millimetres for the project data: "600mm", or in inch mode "23.62\"" (two
// decimals, the local separator).
String ProjectDataSize(int millimetres, bool inch);
// Whether the host's length unit text means inches.
bool IsInchUnit(const String& unit);

// The page numbers after renumbering: from the first integer number on, each later integer
// number follows the previous one; other numbers stay and use up none.
QStringList RenumberedPages(const QStringList& numbers);

} // namespace panel
