#pragma once

// The field mapping: where the component table is and which of its columns play the 42
// component roles, with the lookup's preset searches, approval rules, tree switches, display
// columns, link macros and one lock per setting that the administrator file can set.
//
// Settings are kept by their property names (the names the settings files, the set-up dialog
// and the lock markers use), so that the settings table of the files is the single list of them.

#include "database/library/core/DBConnection.h"
#include "database/library/core/DisplayList.h"
#include "foundation/DataBaseFieldTypes.h"
#include "platform/rtl/Classes.h"

#include <QHash>
#include <QSet>
#include <QVariant>

#include <memory>

class TmrlDataset;

constexpr int dfLast = dfAddOn;

// The property that holds a kind's column name ("ArticleField"); empty outside 0..41.
String FieldKindPropertyName(int Kind);

class TDataBaseSetup {
public:
    TDataBaseSetup();
    ~TDataBaseSetup();
    TDataBaseSetup(const TDataBaseSetup&) = delete;
    TDataBaseSetup& operator=(const TDataBaseSetup&) = delete;

    // Settings by property name. Texts start empty, flags false, numbers 0, except the flags
    // AutoQuery, FullSymbolTextSearch, Isfafge, PreviewShow, PreviewAllow (true).
    String Text(const String& Name) const { return fTexts.value(Name); }
    void SetText(const String& Name, const String& Value) { fTexts.insert(Name, Value); }
    bool Flag(const String& Name) const { return fFlags.value(Name, false); }
    void SetFlag(const String& Name, bool Value);
    int Number(const String& Name) const { return fNumbers.value(Name, 0); }
    void SetNumber(const String& Name, int Value) { fNumbers.insert(Name, Value); }
    bool Locked(const String& LockName) const { return fLocks.contains(LockName); }
    void SetLocked(const String& LockName, bool Value);

    String ArticleField() const { return Text(QStringLiteral("ArticleField")); }
    String TypeField() const { return Text(QStringLiteral("TypeField")); }
    String MecSymbolField() const { return Text(QStringLiteral("MecSymbolField")); }
    String ApprovedField() const { return Text(QStringLiteral("ApprovedField")); }
    String ObsoleteField() const { return Text(QStringLiteral("ObsoleteField")); }
    TStringList* SymbolFields() const { return fSymbolFields.get(); }
    TStringList* CWFields() const { return fCWFields.get(); }
    TDBDisplayList* DisplayFields() const { return fDisplayFields.get(); }
    // Absent until a settings file needs it.
    TStringList* LinkEnviroment() const { return fLinkEnviroment.get(); }
    TStringList* EnsureLinkEnviroment();

    bool DataBaseOn() const { return Flag(QStringLiteral("DataBaseOn")); }
    void SetDataBaseOn(bool Value) { SetFlag(QStringLiteral("DataBaseOn"), Value); }
    // With a connection: its alias (always empty), which is also stored.
    String AliasName();
    String DatabaseName() const;
    String TableName() const { return Text(QStringLiteral("TableName")); }
    void SetTableName(const String& Value) { SetText(QStringLiteral("TableName"), Value); }
    String AliasAndTableName();
    TmrlDBConnection* DBConnection() const { return fDBConnection.get(); }
    // Frees the connection held before.
    void SetDBConnection(std::unique_ptr<TmrlDBConnection> Value);
    std::unique_ptr<TmrlDBConnection> TakeDBConnection() { return std::move(fDBConnection); }
    String IniFileSection() const { return Text(QStringLiteral("IniFileSection")); }
    // Stores "App_" + Value.
    void SetIniFileSection(const String& Value)
    {
        SetText(QStringLiteral("IniFileSection"), QStringLiteral("App_") + Value);
    }
    String HomeDir() const { return Text(QStringLiteral("HomeDir")); }
    String SysDir() const { return Text(QStringLiteral("SysDir")); }
    String Hollinrary() const { return Text(QStringLiteral("Hollinrary")); }
    bool ReadOnly() const { return Flag(QStringLiteral("ReadOnly")); }
    int OemType() const { return Number(QStringLiteral("OemType")); }
    bool TsrSupported() const { return Flag(QStringLiteral("TsrSupported")); }
    bool PreviewAllow() const { return Flag(QStringLiteral("PreviewAllow")); }
    String FormIniFileName() const;
    bool isSQLBased() const { return fDBConnection && fDBConnection->isSQLBased(); }

    // Writing a default also sets the current switch while the database is off.
    void SetDefaultTreeMenu(const String& SwitchName, bool Value);
    bool DefaultTreeMenu(const String& SwitchName) const
    {
        return Flag(QStringLiteral("default") + SwitchName);
    }

    bool ISFieldAssigned(int Kind) const;
    String GetAssignedFieldName(int Kind) const;
    void SetAssignedFieldName(int Kind, const String& Name);
    // Clears mapped names that are not columns of the table (list entries one by one) and drops
    // display items of missing columns. Only while connected.
    void CheckAssignedFields();
    String GetDisplayName(const String& FieldName) const
    {
        return fDisplayFields->FieldNameToDisplayName(FieldName);
    }
    // The approved/obsolete read-only pairs, "field=values".
    TStringList* ReadOnlyFieldsAndValues();
    // False when a read-only pair matches the dataset's current record: a Boolean column when
    // true, another when its text equals one of the ";"-separated values (trimmed, any case).
    bool doAllowEditRecord(TmrlDataset* Dataset);
    // The stored literal, else the connection's value, else "True" / "False".
    QVariant SQLTrueValue() const;
    QVariant SQLFalseValue() const;
    bool CanModify() const { return !ReadOnly() && fDBConnection && fDBConnection->CanModify(); }
    bool SupportLiveQuery() const { return false; }
    bool IsNativeDriver() const { return true; }
    void SplitMecSymbolField();
    // The per-table settings file.
    String GetIniFIleDir() const;

    // Settings files (0 success, -1 failure).
    int SaveToIniFIle(const String& FileName, const String& Section);
    int SaveToIniFIle();
    int LoadFromInifile(const String& FileName, const String& Section);
    int LoadFromInifile();
    void LoadSysIniFile(const String& Section);
    // "%SYSDIR%" (any case, with one separator after it) becomes SysDir with one trailing
    // separator.
    String DecodeSysDir(const String& Text) const;
    // SysDir, where it ends at a folder boundary, becomes "%SYSDIR%" (one separator after it
    // taken along).
    String EncodeSysDir(const String& Text) const;

private:
    QHash<String, String> fTexts;
    QHash<String, bool> fFlags;
    QHash<String, int> fNumbers;
    QSet<String> fLocks;
    std::unique_ptr<TStringList> fSymbolFields;
    std::unique_ptr<TStringList> fCWFields;
    std::unique_ptr<TDBDisplayList> fDisplayFields;
    std::unique_ptr<TStringList> fLinkEnviroment;
    std::unique_ptr<TStringList> fReadOnlyFieldsAndValues;
    std::unique_ptr<TmrlDBConnection> fDBConnection;
};

// The lock marker of the administrator file: "!§" before a value locks it.
String DecodeLockedValue(const String& Value, bool& Locked);
bool DecodeLockedBool(const String& Value, bool& Locked);
int DecodeLockedInt(const String& Value, bool& Locked);

// A list setting's text: entries separated by commas, one with a blank, comma or double quote
// in double quotes (inner ones doubled).
String ListToText(const TStrings* List);
// The values of a ";" list (approved, obsolete and read-only values): split at ";" only, each
// trimmed, empty ones left out. The read-only test and the filters share this one rule.
QStringList SplitValueList(const String& Text);
// Whether a "field=values" rule matches the current record: a Boolean column when true, another
// when its text equals one of the rule's ";"-separated values (trimmed, any case). Rules naming
// no column are skipped.
bool RecordMatchesReadOnlyRules(const TStrings* Rules, TmrlDataset* Dataset);
// Commas and blanks outside double quotes separate.
void TextToList(const String& Text, TStrings* List);

// The settings files are UTF-16 with BOM; others are converted after a ".bak" copy. (The file
// engine has a CreateUnicodeFile of its own; these live apart so both link into one program.)
namespace dblib {
bool IsUnicodeFile(const String& FileName);
bool CreateUnicodeFile(const String& FileName);
bool ConvertFileToUnicode(const String& FileName);
bool EnsureUnicodeIniFile(const String& FileName);
// "%SYSDIR%" (any case, with one separator after it) becomes SysDir with one trailing separator;
// SysDir, where it ends at a folder boundary, becomes "%SYSDIR%" (one separator after it taken
// along). Both leave the text as it is for an empty SysDir.
String DecodeSysDir(const String& Text, const String& SysDir);
String EncodeSysDir(const String& Text, const String& SysDir);
} // namespace dblib
