#pragma once

// The import engine: one import's source, its record types and mappings, the readers of
// delimited and fixed-width text and of source tables, the definition-file sections and the
// writers into the target table. Headless: questions go to the error handler the caller installs.

#include "platform/rtl/Types.h"

#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class TKvnFile;
class TmrlDBConnection;
class TmrlTable;
class TmrlDataset;
class TCustomIniFile;
class QSqlQuery;

namespace kvndb {

enum TImportTypes {
    ImpFixed,
    impFixedZip,
    impCSV,
    impCSVZIP,
    impDBASE,
    impParadox,
    impAccess,
    impUDL,
    impBDEALias,
    impExcel
};
enum TimportFilterTypes {
    ftStandard,
    ftSingleRecord,
    ftMultiRecord,
    ftTable
};
enum TimpCmd {
    DeleteCmd,
    ChangeCmd,
    UpdateCmd,
    HeaderCmd,
    ImportCmd,
    UnknownCmd
};
enum TFieldTypes {
    fString,
    fNumber
};
enum TErrorTypes {
    EExpFile,
    EZipFile,
    EMemFile,
    EDiskFile,
    ETable,
    EList,
    EimpRec,
    EADODB,
    ESQLimp
};
enum TInfotypes {
    iMakeMemFile,
    iAddToZipfile
};

// Result codes of the import operations (0 = done, positive = records a statement touched).
constexpr int impNoMore = -1;
constexpr int impDeleteFailed = -999999;
constexpr int impTooFewValues = -10000;
constexpr int impTooManyValues = -10001;
constexpr int impLineTooShort = -10002;
constexpr int impLineTooLong = -10003;
constexpr int impNoSourcePosition = -10004;
constexpr int impSkip = -10005;
constexpr int impValueTooLong = -10006;
constexpr int impNotFound = -10007;
constexpr int impStatementFailed = -10008;

using TErrorProc = std::function<int(int ErrorCode, const String& ErrorMsg, TErrorTypes Type)>;

inline bool IsTextImport(TImportTypes Kind)
{
    return Kind <= impCSVZIP;
}

// One text import format of the wizard.
struct TImpFilterRec {
    String Name;
    String FileName; // record-layout file; empty for formats without one
    String DefaultExt;
    TImportTypes imptype = impCSV;
    QChar delimit = u',';
    int idlength = 0;
    int idfield = 0;
    TimportFilterTypes filtertype = ftStandard;
    int CodePage = 0;
    // "*" + DefaultExt with "*" after every ";" that is not the last character.
    String GetFilterStr() const;
};

struct TimpField {
    String name;
    int Length = 0;
    TFieldTypes fType = fString;
    int Decimals = 0;
};

// One entry per target field, in the target's field order.
struct TimpFieldno {
    int impFromfield = -1;
    String FieldName;
};

struct TImpRecord {
    String Typeid;
    TimpCmd Cmd = ImportCmd;
    std::vector<TimpFieldno> MapList;
    int SearchField = -1;
    int SearchIndex = -1;
    bool SearchIsIndex = false;
    int SecondSearchField = -1;
    int SecondSearchIndex = -1;
    bool SecondSearchIsIndex = false;
    std::vector<TimpField> impFields;

    void ClearMapList() { MapList.clear(); }
    int IndexOf(const String& Name) const;
    void SetSearchField(int Field);
    void SetSecondSearchField(int Field);
};

// The layout line "NAME=TYPE[:DEC],LEN" (or "NAME=LEN"); key and value already trimmed.
TimpField ParseLayoutField(const String& Name, const String& Value);

// "TAB" for the tab character; the reverse reads "TAB" in any case, one character as itself and
// anything else as the locale's list separator.
String DelimiterToText(QChar Delimiter);
QChar TextToDelimiter(const String& Text);
// Linux locales name no list separator: ";" where the decimal separator is ",", else ",".
QChar ListSeparator();
QChar DecimalSeparator();

// The word lists that turn text into booleans; any other text is false, a non-zero number true.
bool TextToBoolean(const String& Text);

// Statements sent and rows read while finding and writing, for the benchmark's round trips.
struct TImportCounters {
    Int64 Statements = 0;
    Int64 Prepares = 0;
    // Requests sent and answered: a savepoint may share one with the statement it guards.
    Int64 RoundTrips = 0;
};

class TImportStatement;

class TDBImpRecord {
public:
    TDBImpRecord();
    ~TDBImpRecord();
    TDBImpRecord(const TDBImpRecord&) = delete;
    TDBImpRecord& operator=(const TDBImpRecord&) = delete;

    // The current text record, one string per column or layout field.
    const QStringList& Values() const { return fValues; }
    int Count() const { return int(fValues.size()); }

    TImpRecord* ImpRecord() const { return fimpRecord; }
    std::vector<std::unique_ptr<TImpRecord>>& ImpRecords() { return fImpRecords; }
    std::vector<TimpFieldno>* xMapList() const
    {
        return fimpRecord ? &fimpRecord->MapList : nullptr;
    }
    const String& ImportFileName() const { return fImportFileName; }
    void SetImportFileName(const String& Value);
    QChar Delimit() const { return fDelimit; }
    void SetDelimit(QChar Value) { fDelimit = Value; }
    QChar PingChar() const { return fpingchar; }
    void SetPingChar(QChar Value) { fpingchar = Value; }
    int IDLength() const { return fIDLength; }
    void SetIDLength(int Value) { fIDLength = Value; }
    bool IsImportFileOpen() const { return fImportFileOpen; }
    TImportTypes ImportType() const { return fImportType; }
    void SetImportType(TImportTypes Value);
    TimportFilterTypes ImportFilterType() const { return FimportFilterType; }
    void SetImportFilterType(TimportFilterTypes Value) { FimportFilterType = Value; }
    int IDField() const { return fIDField; }
    void SetIDField(int Value) { fIDField = Value; }
    int RecordNo() const { return fRecordNo; }
    TKvnFile* ImpFile() const { return fImpFile.get(); }
    // Told the percentage while an archive source is unpacked.
    void SetUnpackProgress(std::function<void(int Percent)> Value)
    {
        fUnpackProgress = std::move(Value);
    }

    bool DoUpdate = true;
    bool DoAdd = true;
    bool DoChange = true;
    bool DoUpdateAdd = true;
    bool DoDelete = true;
    bool FieldNamesInFirstRecord = false;
    bool IgnoreNullValues = false;
    String AddRevField;
    String UpdateRevField;
    String TimeStampField;
    String RevGroupField;
    String Revision;
    bool RevisionControl = false;
    bool AddAll = false;

    // The source connection of a database source; owned unless shared.
    TmrlDBConnection* DBConnection() const { return fDBConnection; }
    void SetDBConnection(TmrlDBConnection* Value, bool Shared);
    TmrlTable* SourceTable() const { return fSourceTable.get(); }
    TmrlTable* TargetTable() const { return fTargetTable; }
    void SetTargetTable(TmrlTable* Value);

    int CodePage() const { return fCodePage; }
    void SetCodePage(int Value);

    String ImportSourceName() const;
    int SearchField() const { return fimpRecord ? fimpRecord->SearchField : -1; }
    void SetSearchField(int Value);
    String SearchStr() const;

    TErrorProc errorproc;
    void SetErrorProc(TErrorProc Handler);
    void RestoreErrorProc();
    // Calls the handler with the code, or answers the code without one.
    int ReportError(int Code, const String& Msg, TErrorTypes Type);

    // Sources.
    int OpenImportFile();
    int OpenImportFileEx();
    int CloseImportFile();
    int GetNextRecord(bool& First);
    int ReadFieldNames();
    String ReadPreview();
    void FormatFields();
    void GetSourceFieldNames(QStringList& List) const;

    // Definition files.
    bool LoadSetup(TmrlTable* Target, const String& ImportFile);
    bool MergeSetup(TmrlTable* Target, const String& KeyField);
    int LoadFilterSetup(TmrlTable* Target, const TImpFilterRec& Format);
    bool SaveSetup(TmrlTable* Target);
    bool SaveTableSetup(TmrlTable* Target);
    bool SaveFilterSetup(TmrlTable* Target);
    // The definition file of the target table; empty where the connection gives none.
    String DefinitionFile(TmrlTable* Target) const;
    // The editor's folders for the definition files.
    String SystemFolder;
    String HomeFolder;

    void SelectImpRecord(TimpCmd Cmd);
    TImpRecord* GetImpRecord(TimpCmd Cmd) const;
    void SetCurrentRecordType(TImpRecord* Value) { fimpRecord = Value; }
    bool doRevisionControl() const;

    // Whether the target field is shorter than the source field (a source table's field, or a
    // layout field of Rec); Size gets the target's size, MinSize the source's. False for
    // workbooks, unbounded fields, unknown names and on any failure.
    bool FieldLengtViolatedTable(TmrlTable* Target, const String& ToField, const String& FromField,
                                 int& Size, int& MinSize) const;
    bool FieldLengtViolatedMultiRec(TmrlTable* Target, const TImpRecord* Rec, const String& ToField,
                                    const String& FromField, int& Size, int& MinSize) const;

    // Writers.
    bool FindRecord();
    int SQLUpdateTable();
    int SQLAddToTable();
    int SQLDeleteFromTable();

    const TImportCounters& Counters() const { return fCounters; }

    // The statements of one record share one savepoint on a server (it is undone as a whole
    // when a statement is refused); outside a scope every statement has its own.
    class TRecordScope {
    public:
        explicit TRecordScope(TDBImpRecord& Rec) : fRec(Rec) { fRec.fRecordScope = true; }
        ~TRecordScope() { fRec.fRecordScope = fRec.fRecordGuarded = false; }
        TRecordScope(const TRecordScope&) = delete;
        TRecordScope& operator=(const TRecordScope&) = delete;

    private:
        TDBImpRecord& fRec;
    };

private:
    int ReadNextCSVRecord(bool& First);
    int ReadNextCSVRecordEx(bool& First);
    int ReadNextFIXEDRecord(bool& First);
    int ReadNextFIXEDRecordEx(bool& First);
    int ReadNextSourceRecord(bool& First);
    int ReadLine(String& Line);
    int Rewind();
    void SplitCSVLine(const String& Line);
    bool ReadMappingSection(TCustomIniFile& Ini, const String& Section, TmrlTable* Target);
    void ReadLayoutSection(TCustomIniFile& Layout, const String& Section, TImpRecord& Rec);
    String SourceFileSectionName() const;
    // The source value of mapping entry Index of the current record, or false when missing.
    bool SourceValue(const TimpFieldno& Entry, QVariant& Value, bool& IsNull) const;
    // Applies the value rules to one imported field; a code other than 0 stops the record.
    int PrepareValue(int Field, QVariant& Value);
    TImportStatement& Prepared(std::unique_ptr<TImportStatement>& Slot, const String& Text);
    int StatementFailed(const String& Message);
    bool Exec(TImportStatement& Statement, const QVariantList& Values);
    bool Guarded() const;
    // The savepoint the next statement needs, if any; empty when one guards it already.
    String GuardFor();
    void Savepoint(const String& Command);
    bool UsesRevision(const String& Field, const String& RevField) const;

    QStringList fValues;
    std::vector<std::unique_ptr<TImpRecord>> fImpRecords;
    std::unique_ptr<TImpRecord> fOwnRecord;
    TImpRecord* fimpRecord = nullptr;
    String fImportFileName;
    QChar fDelimit = u',';
    QChar fpingchar;
    int fIDLength = 0;
    bool fImportFileOpen = false;
    TImportTypes fImportType = impCSV;
    TimportFilterTypes FimportFilterType = ftStandard;
    int fIDField = 0;
    int fRecordNo = 0;
    std::unique_ptr<TKvnFile> fImpFile;
    TErrorProc fOldErrorProc;
    TmrlDBConnection* fDBConnection = nullptr;
    bool fSharedDBConnection = false;
    std::unique_ptr<TmrlTable> fSourceTable;
    TmrlTable* fTargetTable = nullptr;
    bool fReadFieldNames = false;
    bool fMultiRecordReaders = false;
    // A workbook's column titles from its first row, which is then no record.
    QStringList fSourceTitles;
    int fCodePage = 0;
    std::function<void(int)> fUnpackProgress;

    // The found row of the last FindRecord (SQL route): field values by target field number.
    QVariantList fFoundRow;
    bool fFound = false;
    std::unique_ptr<TImportStatement> fFindQuery;
    String fFindText;
    std::unique_ptr<TImportStatement> fAddQuery;
    std::unique_ptr<TImportStatement> fDeleteQuery;
    // Update statements by their text: one per set of changed fields.
    std::map<String, std::unique_ptr<TImportStatement>> fUpdateQueries;
    TImportCounters fCounters;
    bool fRecordScope = false;
    // A savepoint taken in this record scope guards its statements.
    bool fRecordGuarded = false;
};

} // namespace kvndb
