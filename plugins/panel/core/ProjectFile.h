#pragma once

// The panel project file (.TSRP): sections of "###" field lists, CR LF, in the ANSI code page or,
// when the project holds a character that page lacks, UTF-8 with a byte order mark. Old files
// (.TSR2) have no section headers; they are given them before reading and are always written
// back in the current layout.

#include "PanelModel.h"
#include "PanelSettings.h"

#include "platform/rtl/Types.h"

#include <QStringList>

#include <array>
#include <functional>

namespace panel {

// One column of the module record with a key; Default when no row has it.
class IModuleLookup {
public:
    virtual ~IModuleLookup() = default;
    virtual String FieldValue(const String& key, const String& column, const String& def) = 0;
};

struct TProjectFileContext {
    const TConfigOption* Options = nullptr;
    String ModuleName;    // the program title
    String ModuleVersion; // "Unknown" without version data, empty without the file
    std::function<String(int)> Text;
    // Null: no module is found.
    IModuleLookup* Lookup = nullptr;
    QStringList Translations;
    // Names of the five project-data keys in every installed language; the first is written.
    std::array<QStringList, ProjectDataCount> ProjectDataKeys;
};

// The lines of a project file; database texts holding "###" or line breaks get a blank there.
QStringList ComposeProjectFile(const TPanelProject& project, const TProjectFileContext& context);
String FormatModuleLine(const TItemData& item, int position);
// Through a temporary file renamed over the target; false with the error in error.
bool WriteProjectFile(const TPanelProject& project, const TProjectFileContext& context,
                      const String& fileName, String& error);

// The developer's dump of the model for inspection: every tree item's values and every panel's
// places, one "key = value" line each, keys padded to 50 characters.
QStringList ComposeDataDump(const TPanelProject& project);

struct TLoadResult {
    bool Ok = false;
    bool OldFormat = false;
    // The message that ended the load.
    String Error;
    // Shown after a successful load: modules missing from the database, missing pictures.
    String MissingModulesWarning;
    String MissingPicturesMessage;
};
// Reads a project file into project; a failure (a file that is no panel project among them)
// leaves project as it was.
TLoadResult LoadPanelFile(const String& fileName, const TProjectFileContext& context,
                          TPanelProject& project);
// The same from lines already read into project (emptied first; a failure leaves it empty);
// oldLayout: the lines are of a .TSR2 file.
TLoadResult ReadProjectLines(QStringList lines, bool oldLayout, const String& fileName,
                             const TProjectFileContext& context, TPanelProject& project);

// Gives an old file its section headers; false when a mark is missing. oldFormat false: the
// file had them already.
bool ConvertOldPanelFile(QStringList& lines, bool& oldFormat);
// A module line with fewer than 18 separators gets the missing ones.
String PadFieldSeparators(const String& line);
// An old panel line gets the field "1" after its first ten fields.
String InsertFieldAfterTenth(const String& line);
// The name an old project is saved under: its extension ".TSR2" (any case) becomes ".TSRP".
String CurrentLayoutFileName(const String& fileName);
// The file-name part of a stored name, whichever separator it uses.
String StoredFileName(const String& name);

// The project history: most recent first, duplicates removed.
void AddToHistory(QStringList& history, const String& fileName, int historyCount);
// The history entries shown in the menu: "name=value" lines reduced to their value, missing
// files and entries beyond the count dropped from the list.
QStringList ShownHistory(QStringList& history, int historyCount);
// The file of a history menu caption "n name".
String HistoryCaptionFile(const String& caption);

} // namespace panel
