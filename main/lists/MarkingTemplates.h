#pragma once

// The import templates of the outside marking-print program: which template of a list kind the
// launcher's command line names, the templates of a folder by the names in their variant lines,
// the default set and the setup file holding one command line per list kind, and the last choice
// per kind. The options dialog shows this; it starts nothing itself.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <vector>

struct TMarkingTemplate {
    String Name;
    String Path;
};

// The twelve default templates, in their order: list kind word and file name.
struct TDefaultTemplate {
    const char* KeyName;
    const char* MisScript;
};
const std::vector<TDefaultTemplate>& DefaultMarkingTemplates();

// The template path behind "-ImportFilter:" (any case), without the quotes around it; a missing
// folder whose path holds "filter" is tried as "shared/filter" (first occurrence, any case).
String ImportFilterOf(const String& ACommand);
// The text after the first ">" of the first line beginning with "<VARIANT>" (any case), up to the
// next "<"; ok false when there is no such line.
String TemplateDisplayName(const QStringList& ALines, bool& AOk);
// The default folder of the templates: "Weidmueller/M-Print PRO/filter/" in the data folder.
String DefaultMarkingFilterFolder();

// The templates "KVN<kind>*.mis" of AFolder. When there are none the defaults are installed
// first: "MPrintProSetup.ini" written into ASettingsFolder and the templates copied from there
// (or from the program's "filter" folder). Unreadable templates are listed by text 2543. False
// after showing the error when installing failed.
bool LoadMarkingTemplates(const String& AFolder, const String& AListKind,
                          const String& ASettingsFolder, std::vector<TMarkingTemplate>& ATemplates);
// The setup file's lines for the template folder.
QStringList MarkingSetupLines(const String& ATemplateFolder);

// The command with the first occurrence of the old template path (any case) replaced.
String WithTemplate(const String& ACommand, const String& AImportFilter, const String& APath);
// The command importing plain CSV: the old path (exact case) replaced by "CSV".
String WithCsvImport(const String& ACommand, const String& AImportFilter);

// Section "MPrintProOptions", key "LastMPrintProItemIndex<kind>" of the setup file; -1 when none.
int LastMarkingChoice(const String& ASetupFile, const String& AListKind);
void StoreMarkingChoice(const String& ASetupFile, const String& AListKind, int AIndex);
