#pragma once

// The binding of the component database library Hollin.so: loading by file name, one slot per
// export bound by name, and one wrapper per export that converts texts and flags and answers
// empty, false, 0 or its documented not-loaded value while the library or the export is missing.
// Main thread only.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class TCustomIniFile;

namespace kvndbdlg {

// The file name of the library in the program folder.
inline constexpr const char* DatabaseLibraryName = "Hollin.so";

// Raised while binding when the required export is missing.
class ELoadModuleError : public Exception {
public:
    using Exception::Exception;
};

// Loads the library from the folder (found without regard to case) and binds its exports. True
// when it is (already or now) loaded; on any failure the user sees one message and nothing stays
// loaded.
bool LoadDatabaseLibrary(const String& AFolder);
bool IsDatabaseLibraryLoaded();
void FreeDatabaseLibrary();
// The export's address; raises ELoadModuleError when the library lacks it.
void* GetDatabaseLibraryProc(const String& AName);
// Whether the loaded library has the export bound (a slot is filled).
bool HasExport(const char* AName);

// The library opened at its first use: AOpen runs once, the first time a wrapper reaches for an
// export, the library's presence is asked, or an export is looked up, whichever comes first.
// A start that names a database hands its opening over so; an empty function cancels it.
void SetDeferredOpen(std::function<void()> AOpen);
// Whether an opening waits for the first use.
bool DeferredOpenPending();

// The window the library's dialogs belong to, handed over when the library loads.
void SetDBApplicationWindow(QWidget* AWindow);
// Told before (true) and after (false) each modal window of the library, also when it raises.
void SetModalNotification(std::function<void(bool AStarting)> ANotify);
bool HasModalNotification();

// --- One wrapper per export ------------------------------------------------------------------

void SetDataBaseData(const String& AArticle, const String& AType, const String& ASymbol);
bool GetdataBasedata(bool AFindOpen);
String GetDBIndexedFieldValue(const String& AArticle, const String& AFieldName);
String GetDBFieldValue(const String& AFieldName);
// 0 not found, 1 by the article field, 2 by the alternative article.
int FindDBArticle(const String& AArticle);
// Errors inside are reported once per run, never raised.
void SetDBArticleFound(const String& AArticle);
int FindDBTypeEx(const String& AType, bool ALocate);
bool FindDBSymbols(const String& ASymbol);
bool FindDBSymbolsEx(const String& AFieldName, const String& AValue);
bool ChangeDataBase(const String& ATableName);
String GetArticleVal();
String GetAltArticleVal();
String GetTypeVal();
String GetLineTypeVal();
String GetDescriptionVal();
String GetFunctionVal();
String GetLineFunctionVal();
String GetSymbolVal();
String GetSymbolRefVal();
String GetPinNameVal();
String GetPinLabelVal();
String GetAdditionalsField();
String GetOptionalAccessoryField();
String GetAddOnField();
String GetPowerSymbolField();
String GetPowerPinsField();
String GetDBTableName();
String GetDBAliasName();
String GetDBAliasAndTableName();
// Through ExpandEnvString.
String GetSubDrawingVal();
// Empty when the value begins with "(IGNORE)" in any case.
String GetMecSymbolField();
void GetFieldValues();
String FindFieldValue(const String& AFieldName);
void SetDBProgramType(int AType);
void SetDBOemType(int AType);
bool SetDatabaseOn(bool AOn);
void SetDBReadOnly(bool AReadOnly);
bool RunOpenDatabaseWizard(bool AOpenFile, bool ASwitchOn);
bool RunDBSetupDialog();
void CloseDBDll();
String GetPriceField(int AWhich);
String GetDiscountField(int AWhich);
bool ISDBFieldAssigned(int AKind);
bool szLoadDbSetupFromIniFIle(const String& AFileName);
bool szSaveDBSetupToIniFile(const String& AFileName);
void szSetDBSysHomeDir(const String& ASysDir, const String& AHomeDir);
void szSetHollinrary(const String& AFolder);
void szSetAppIniFileSection(const String& ASection);
void szSaveAppInifileSection(const String& ASection);
void SetDBDlgFlatStyle(bool AFlat);
void SetDBDlgIconSize(bool ALarge);
void SetDBDlgGradientStyle(std::uint32_t AStart, std::uint32_t AEnd, std::uint32_t AHotTrack,
                           bool AEnable);
String GetDBAssignedFieldName(int AKind);
void EditRecord();
void ViewRecord();
bool UpdateRecord(const String& AArticle, bool AAddIfMissing);
bool UpdateField(int AKind, const String& AValue);
bool UpdateFieldByName(const String& AFieldName, const String& AValue);
bool PostRecord();
bool CanModify();
void RefreshData();
void HideDBSearchEditControls();
void EnableDBCache();
void DisableDBCache();
// The records of these articles are read ahead for a run of lookups; an empty list ends it.
// Nothing when the library has no such export.
void PrefetchDBArticles(const QStringList& AArticles);
void ReloadDBLanguage();
bool SelectDBArticles(const String& AArticles);
bool SelectDBField(const String& AFieldName, const String& AValue);
bool ApproveComponent(const String& AArticle);
// The name of the library's SQL connection; empty without one.
String GetADOConnection();
void BeginCatchErrors();
void EndCatchErrors();
// The text unchanged when it is empty or the library is missing.
String ExpandEnvString(const String& AText);
// The ";"-delimited links (quote '"'); none when there are none.
std::unique_ptr<QStringList> GetUrlLinks(const String& AArticle);
bool OpenUrlLink(const String& ALink, QWidget* AOwner);
String GetDefaultLinkField();
String GetPreViewFileName();
// -1 when not loaded.
int GetAssignedFieldSize(int AKind);
int GetFieldSize(const String& AFieldName);
// 0 when not loaded; 5 is Boolean.
int GetFieldType(const String& AFieldName);
// The input text when not loaded.
String SelectDBMenuLink(const String& AText, bool AWithText);
String GetDBMenuLinkText(const String& ALink);

// --- Routines over the wrappers --------------------------------------------------------------

String GetArticleOrAltArticleVal();
int GetDataBaseFieldNames(QStringList& AList);
int GetSymbolFieldNames(QStringList& AList);
int GetDataBaseTableNames(QStringList& AList);
bool IsDataBaseField(const String& AName);
String GetSymbolValExpanded();
String GetPinNameValExpanded();
String GetPinLabelValExpanded();
String GetAdditionalsFieldExpanded(bool& AUnit);
int CountDBPinNames(int ASection);
bool SelectOptionalAccessories(const String& AArticle);
bool SelectAddOns(const String& AArticle);
bool SelectArticlesInLookup(const String& AArticles);
// Only while loaded; every slot is checked.
bool OpenLookupWithArticles(const String& AArticles);
// One line per collected message; none when there are none.
std::unique_ptr<QStringList> GetCatchErrors();
// "alias or file;table"; from the ini file's [Database] when the library is missing.
String GetDBLocation(TCustomIniFile* AIniFile, const String& AFolder);
// What the program's settings file names, a relative file against the database library folder;
// AIsAlias tells an alias.
String SettingsDBLocation(bool* AIsAlias = nullptr);
String GetDatabaseFileName();
// The database editor's arguments: "/R", "/B" and the location, each its own argument; the
// library's open database, else the one the settings name.
QStringList BuildDatabaseEditorArguments();

// "FILE=" references of a field value, read from files under the database library folder and
// the configured library folders only.
// A missing file is left out (the rest of the value kept) and logged with ARecord, the current
// record's article when empty.
String ExpandDBFileReferences(const String& AValue, const String& ARecord = String());
// The file a reference names inside the allowed folders (found without regard to case); empty
// when missing or, with the error box and ARefused set, when outside them.
String LocateDBDataFile(const String& AName, bool* ARefused, bool AShowRefusal = true);
String ExpandDBFileReference(const String& APart);
String MapDBFileSpecialChars(const String& ALine);
// The folders a "FILE=" reference may name a file in; the settings' library folders unless set
// (tests, and tool programs, which have no program settings).
void SetDBFileFolders(std::function<QStringList()> AFolders);
// True when such folders are set or the program's settings give them.
bool DBFileFoldersKnown();

} // namespace kvndbdlg
