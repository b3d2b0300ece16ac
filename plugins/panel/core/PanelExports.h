#pragma once

// The files the panel designer writes for outside programs: the label texts, the structure file
// of the outside calculation program and the two files of the marking program; and the launcher
// command lines that hand them over. Every file is written through a temporary file renamed
// over the target, so a failed write leaves the old file whole.

#include "PanelModel.h"
#include "PanelSettings.h"
#include "ProjectFile.h"

#include "platform/rtl/TextEncoding.h"

#include <QStringList>

class TCustomIniFile;

#include <functional>
#include <vector>

namespace panel {

// Each line ended by CR LF; false when the file could not be written (the target is untouched).
bool SaveExportLines(const String& path, const QStringList& lines, TTextEncoding encoding);

// One placed article of the label and marking files.
struct TOutputRec {
    String ModWith;
    String fCompName;
    String fLabelText;
    String fMaxAmps;
    bool operator==(const TOutputRec&) const = default;
};

// Placed modules (tree nodes on a panel) and placed extras.
int CountPlacedModules(const TPanelProject& project);
inline bool HasPlacedModules(const TPanelProject& project)
{
    return CountPlacedModules(project) > 0;
}

// The records of the placed modules in tree order, then of the placed extras in list order; the
// width counts places of half a module, nine millimetres each. An extra's amps come from its
// article's Amps column ("-1" when the article is gone).
std::vector<TOutputRec> PlacedOutputRecs(const TPanelProject& project, const TConfigOption& options,
                                         IModuleLookup& lookup);

// The label export: choice 0 name, function, amps; 1 name, amps; 2 name, function; 3 function,
// amps. The header (choiceText with its ", " as field breaks) is always comma separated.
QStringList LabelExportLines(const std::vector<TOutputRec>& recs, int choice,
                             const String& choiceText, const String& separator, bool headers);

// The marking program's label file: a header and width;name;function;amps per label.
QStringList MarkingLabelLines(const std::vector<TOutputRec>& recs);

// The technical data the CE plate shows for every panel, as the technical-data page lists them.
struct TCEPlateData {
    String OperatingVoltage, PeakWithstandCurrent, MaxShortCircuitCurrent, MaxMainBreakerCurrent,
        Norm, ProductManufacturer, Address, PostalCodeAndCity, Phone, Id;
};
// The CE plate file: "T1" ... "T24", then 24 fields a panel ending in a blank; the panel's
// manufacturer, type and IP come from its record.
QStringList CEPlateLines(const TPanelProject& project, const TCEPlateData& data,
                         const TConfigOption& options, IModuleLookup& lookup,
                         const std::function<String(int)>& text);

// ---- The outside calculation program -----------------------------------------------------------

struct TEuroLinkSetupData {
    String Key;
    String Value;
};
// The setup file's four lines written when it is missing.
QStringList EuroLinkDefaultSetup();
// Each line split at its last "=", the key upper-cased; a line without "=" gives an empty pair.
std::vector<TEuroLinkSetupData> ParseEuroLinkSetup(const QStringList& lines);
// The value of the first record whose key is the code upper-cased; "5" when none.
String EuroLinkTypeCode(const std::vector<TEuroLinkSetupData>& setup, const String& code);
// The structure file of the tree; fileName only names the root item.
QStringList ExportEuroLinkFile(const TModuleTree& tree, const String& fileName,
                               const std::vector<TEuroLinkSetupData>& setup);

// ---- The launcher ------------------------------------------------------------------------------

// The launcher's arguments for the calculation program reading target; workFolder ends with a
// separator.
QStringList EuroLinkLauncherArguments(const String& workFolder, const String& target);

// The launcher call kept for a marking setting (the setting's record, "Fileloc=Dresmo.exe ...").
String MarkingCallStr(const String& setting);
// Whether a setting name can travel inside the launcher's quoted parameter: a double quote or a
// pair of apostrophes (the launcher's quote) would end it early.
bool IsSafeMarkingSettingName(const String& setting);
// The arguments of a call with its first "%filename%" (any case) replaced by file: the call must
// name the launcher right after "Fileloc="; false otherwise. The call is split at blanks outside
// double quotes, the quotes dropped; the file goes in after the split, so its blanks and quotes
// stay in its argument.
bool MarkingLauncherArguments(const String& call, const String& file, QStringList& arguments);

// The launcher of the program folder ("dresmo", or any case of it), started detached with the
// arguments and no shell. False when it did not start.
bool StartLauncher(const String& programFolder, const QStringList& arguments);
// The launcher's file in the program folder, found without regard to case.
String LauncherFile(const String& programFolder);

// ---- The marking program's import settings -----------------------------------------------------

// One [CPMarking] line: the key as written, the kind shown for it and the import setting's name.
struct TMarkingSetup {
    String Key;
    String Kind;
    String Setting;
};
// The lines with "=" in file order; Label and CE (any case) show texts 1326 and 1327, any other
// key is its own kind. With convert the old keys 1 and 2 are rewritten as Label and CE.
std::vector<TMarkingSetup> ReadMarkingSetups(TCustomIniFile& ini, bool convert,
                                             const std::function<String(int)>& text);
// The section written anew from the pairs, the key found from each kind.
void WriteMarkingSetups(TCustomIniFile& ini, const std::vector<TMarkingSetup>& pairs,
                        const std::function<String(int)>& text);
// The text number refusing an edited pair (1325 a blank name, 1328 a setting that would end the
// launcher's quote, 1324 a kind another pair has), or 0; both names are taken trimmed.
int RefuseMarkingPair(const std::vector<TMarkingSetup>& pairs, int edited, const String& kind,
                      const String& setting);
// A pair's line in the setup dialog and its split back; false when either part is missing.
String MarkingPairLine(const TMarkingSetup& pair);
bool SplitMarkingPairLine(const String& line, String& kind, String& setting);

// Copies every "*.xml" of the image folder into transfer and every "*.mtp" into templates (any
// case), each only when that folder exists and only files it lacks. A failed copy is told with
// its source and target and skips the rest of its kind; false then.
bool CopyMarkingTemplates(const String& imageFolder, const String& transferFolder,
                          const String& templateFolder,
                          const std::function<void(const String&, const String&)>& failed);

} // namespace panel
