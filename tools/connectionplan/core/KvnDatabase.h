#pragma once
// The component database as the connection plan reads it: the database library loaded from the
// program folder, configured from the home folder's KVNCAD.INI, and asked for the current
// record's values.

#include "DBComponents.h"

#include "platform/rtl/Classes.h"

#include <memory>

class QWidget;
class TCustomIniFile;

namespace connplan {

// The database library's dialogs belong to this window (the tool's main window).
void SetDBApplication(QWidget* AWindow);

// The program-type index of the home folder's settings: "ProgramType" of [SystemData] found in
// the product line's names without regard to case, 2 when missing or unknown.
int ReadProgramTypeIndex(TCustomIniFile& AIni);
// The "DATABASE" switch's folder (up to its last separator, case kept) when given, else
// "DataBasePath" of [Libraries] with its folder macros expanded and a trailing separator.
String GetDatabaseFolder(const String& ASettingsFile, const String& AProgramFolder,
                         const String& AHomeFolder);
String ExpandPathMacros(const String& AText, const String& AProgramFolder,
                        const String& AHomeFolder);

// The ","-separated items of a cable's wire text (range notations expanded); 0 when blank.
int CountCableWires(const String& AText);

// The program's database folder, where "FILE=" data files are looked for (the start-up takes it
// from the running program); an empty folder changes nothing.
void SetHostDatabaseFolder(const String& AFolder);

// "FILE=" references of database texts are read by the binding's routine, the program's own.
void RegisterDatabaseFileReader();

// Loads, binds and configures the library; the database is not switched on yet. Raises "File
// not found " with the settings file when the home folder has none.
void ConnectDatabaseLibrary();

class TKvnDatabase {
public:
    TKvnDatabase();
    virtual ~TKvnDatabase();
    TKvnDatabase(const TKvnDatabase&) = delete;
    TKvnDatabase& operator=(const TKvnDatabase&) = delete;

    // ETools "Unable to connect to database" when the library does not switch it on.
    virtual void Open();
    // Saves the library's setup, closes and unloads it; always off after.
    virtual void Close();
    virtual String GetMecType();
    virtual String GetArticleVal();
    virtual String GetAltArticleVal();
    // 0 not found (or no database), 1 by the article, 2 by the alternative article.
    virtual int FindArticle(const String& AArticle);
    // FindArticle, and the record's values gathered when found.
    virtual int FindArticleAndGetFieldValues(const String& AArticle);
    virtual bool CheckFieldExists(const String& AField);
    virtual String GetFieldValue(const String& AFieldName);
    virtual String GetPinData();
    virtual String GetPINDATAVal();
    virtual String GetKVNTYPE();
    virtual String GetKVNTYPEVal();
    virtual String GetCableWires();
    virtual int GetCableWireCount();
    virtual bool ChangeDataBase(const String& AFileName);
    virtual std::unique_ptr<TStringList> GetTables();
    virtual void GetDataFields(TStrings& AFields);
    // Field "ID" as a number, -1 when it is none.
    virtual int RecordID();
    // Record navigation is a descendant's: these raise here.
    virtual int RecordCount();
    virtual void MoveBy(int ASteps);
    virtual void First();
    virtual void Next();
    virtual bool Eof();
    virtual void SeekRecordID(int ARecID);
    String GetDatabaseAliasAndTableName();

    bool DatabaseOn() const { return FDatabaseOn; }
    String ExternalFilesPath;

protected:
    String FDatabaseName;

private:
    bool FDatabaseOn = false;
};

} // namespace connplan
