/*
 * Maps a dictionary onto one database table, with one column for the source text and one for each
 * target language, the language number being part of the column name. Connecting checks the file,
 * converts an Access file if needed, recognises the columns and loads all rows into memory, from
 * where a cursor hands them out. Changes are written directly by SQL that finds a row by its last
 * saved source text, not by its id. Nested bulk levels put many such writes into one transaction.
 * After a change to the table the columns must be recognised again, because all SQL is built from
 * the recorded names.
 */
#include "plugins/translation/core/DictionaryStorage.h"

#include "database/library/core/AccessImport.h"
#include "database/library/core/DBConnection.h"
#include "plugins/base/ProgressManager.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/translation/core/TextDictionary.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace translation {

namespace {

const String TableKvnDictionary = QStringLiteral("KvnDictionary");
const String FromPrefix = QStringLiteral("FromText_");
const String ToPrefix = QStringLiteral("ToText_");
const String EmptySource = QStringLiteral("(empty)");
constexpr int MaxTargets = 100;
constexpr int ProgressRows = 1000;

QMutex HandlerLock;
// The reference may be used only while HandlerLock is held.
TDictionaryStorage::TMessageHandler& Handler()
{
    static TDictionaryStorage::TMessageHandler Value;
    return Value;
}

[[noreturn]] void FormatError()
{
    throw EDictionaryFileError(QStringLiteral("Dictionary format error"));
}

// The language of a column name's rest: a number of 16 bits.
TLangID ColumnLanguage(const String& ARest)
{
    bool Ok = false;
    const qlonglong Value = ARest.toLongLong(&Ok, 10);
    if (!Ok)
        FormatError();
    // 70000 is a valid number but too large; keeping its low 16 bits would silently turn it into
    // language 4464.
    if (Value < 0 || Value > 0xFFFF)
        throw ERangeError(QStringLiteral("Range check error"));
    return TLangID(Value);
}

bool IsBusy(const QSqlError& AError)
{
    bool Ok = false;
    // SQLite puts the basic code into the low byte of an extended one: 261 is 0x105 and counts as
    // 5. A code that is no number is never taken as busy.
    const int Code = AError.nativeErrorCode().toInt(&Ok) & 0xFF;
    return Ok && (Code == 5 || Code == 6); // busy, locked
}

// A locked table gets its own exception type, so callers can tell it from a real failure.
[[noreturn]] void RaiseSql(const QSqlError& AError, const String& AWhat)
{
    if (IsBusy(AError))
        throw EDictionaryFileErrorCannotLockTable();
    throw EDatabaseError(QStringLiteral("%1: %2").arg(AWhat, AError.text()));
}

// Qt binds a null string as SQL NULL, which the NOT NULL source column would refuse; an empty
// string that is not null is stored as text.
String NonNull(const String& AValue)
{
    return AValue.isNull() ? QString("") : AValue;
}

} // namespace

void TDictionaryStorage::SetMessageHandler(TMessageHandler AHandler)
{
    QMutexLocker Lock(&HandlerLock);
    Handler() = std::move(AHandler);
}

void TDictionaryStorage::Message(const String& AText)
{
    // The handler is copied under the lock but called outside it, so it may itself send a message
    // or set another handler without a deadlock.
    TMessageHandler Current;
    {
        QMutexLocker Lock(&HandlerLock);
        Current = Handler();
    }
    if (Current)
        Current(AText);
    else
        WriteLog(AText);
}

TDictionaryStorage::TDictionaryStorage() = default;

// Levels still open are committed, not rolled back. The loop ends even when a commit fails, and
// the failure is only reported, since a destructor must not throw.
TDictionaryStorage::~TDictionaryStorage()
{
    try {
        while (FBulkLevel > 0)
            EndBulk();
    } catch (const Exception& E) {
        Message(E.Message());
    }
    Close();
}

void TDictionaryStorage::Close()
{
    if (FConnection)
        FConnection->Close();
    FConnection.reset();
}

void TDictionaryStorage::Open(const String& AFilename)
{
    Close();
    FConnection = std::make_unique<TmrlDBConnection>(AFilename, ctAccess);
    FConnection->SetLoginPrompt(false);
    FConnection->Open();
    // Another program writing waits this long, then the write is refused as locked.
    QSqlQuery Pragma(FConnection->Database());
    Pragma.exec(QStringLiteral("PRAGMA busy_timeout = 2000"));
}

// Table and column names cannot be bound as parameters, so they are escaped into the SQL text.
// Needs an open connection.
String TDictionaryStorage::Quoted(const String& AName) const
{
    return FConnection->Database().driver()->escapeIdentifier(AName, QSqlDriver::FieldName);
}

TDictionaryStorage::TColumns TDictionaryStorage::Recognise(TmrlDBConnection& AConnection,
                                                           const String& AFilename)
{
    // With a filename the work is done by the call without one, and a format error gets the name
    // appended. Range errors pass through unchanged.
    if (!AFilename.isEmpty()) {
        try {
            return Recognise(AConnection);
        } catch (const EDictionaryFileError& E) {
            throw EDictionaryFileError(E.Message() + QStringLiteral(": \"%1\"").arg(AFilename));
        }
    }
    TColumns Result;
    const QSqlDatabase Db = AConnection.Database();
    QStringList Tables;
    // Names beginning with sqlite_ belong to the database engine and must not be taken for the
    // dictionary table.
    for (const String& Name : Db.tables(QSql::Tables))
        if (!Name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive))
            Tables.append(Name);
    for (const String& Name : Tables)
        if (Name.compare(TableKvnDictionary, Qt::CaseInsensitive) == 0) {
            Result.Table = Name;
            break;
        }
    // Without a table of the expected name the first one listed is tried; its columns then decide
    // whether it is a dictionary.
    if (Result.Table.isEmpty()) {
        if (Tables.isEmpty())
            FormatError();
        Result.Table = Tables.first();
    }
    const QSqlRecord Record = Db.record(Result.Table);
    for (int I = 0; I < Record.count(); ++I) {
        const String Name = Record.fieldName(I);
        if (Name.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0) {
            Result.IDField = I;
        } else if (Name.startsWith(FromPrefix)) {
            // A second source column makes the table ambiguous and is refused. The prefixes are
            // compared with case, unlike the table name and ID, and columns that fit nothing are
            // ignored.
            if (Result.FromField >= 0)
                FormatError();
            const TLangID Lang = ColumnLanguage(Name.mid(FromPrefix.size()));
            if (IcuLocaleName(Lang).isEmpty())
                FormatError();
            Result.FromField = I;
            Result.FromName = Name;
            Result.From = Lang;
        } else if (Name.startsWith(ToPrefix)) {
            const TLangID Lang = ColumnLanguage(Name.mid(ToPrefix.size()));
            // Checked before adding, so 100 target columns pass and the next one throws.
            if (int(Result.To.size()) >= MaxTargets)
                throw ERangeError(QStringLiteral("Range check error"));
            // An unknown target language is reported but kept, so its column still gets loaded and
            // written; an unknown source language above is an error.
            if (IcuLocaleName(Lang).isEmpty())
                Message(QStringLiteral("Unknown language (Col%1:%2)").arg(I).arg(Lang));
            Result.To.push_back(Lang);
            Result.ToNames.push_back(Name);
        }
    }
    if (Result.FromField < 0 || Result.To.empty())
        FormatError();
    return Result;
}

// FToLanguages and FToNames run in parallel: the same index means the same column. They must be
// replaced together.
void TDictionaryStorage::TakeColumns(const TColumns& AColumns)
{
    FTableName = AColumns.Table;
    FIDFieldIndex = AColumns.IDField;
    FFromLanguageFieldIndex = AColumns.FromField;
    FFromName = AColumns.FromName;
    FFromLanguage = AColumns.From;
    FToLanguages = AColumns.To;
    FToNames = AColumns.ToNames;
}

void TDictionaryStorage::Connect(const String& AFilename, IProgressManager* AProgress)
{
    if (!QFileInfo::exists(AFilename))
        throw EInOutError(QStringLiteral("File not found ") + AFilename);
    // Said as it is: a dictionary is a database file, whatever its extension says.
    const auto NotADictionary = [&AFilename](const String& AReason) {
        return EDictionaryFileError(
            QStringLiteral("The file \"%1\" is not a dictionary: %2").arg(AFilename, AReason));
    };
    // SQLite would take an empty file for a new, empty database, so it has to be turned away here.
    if (QFileInfo(AFilename).size() == 0)
        throw NotADictionary(QStringLiteral("it is empty"));
    const bool Old = !IsSQLiteFile(AFilename);
    if (Old && !IsAccessDatabaseFile(AFilename))
        throw NotADictionary(QStringLiteral("it holds no database"));
    FFilename = AFilename;
    // Converting and opening can both find that the file is no database after all, and both then
    // end in the same message. Conversion leaves the new file under the old name, so Open needs no
    // other path.
    try {
        if (Old)
            ConvertOldFile(AFilename);
        Open(AFilename);
    } catch (const EDBNotADatabase& E) {
        throw NotADictionary(E.Reason());
    }
    if (AProgress) {
        AProgress->SectionsBegin(0.5);
        AProgress->Progress(0.0);
    }
    TakeColumns(Recognise(*FConnection, AFilename));
    if (AProgress) {
        AProgress->Progress(1.0);
        AProgress->SectionsNext(0.5);
        AProgress->Progress(0.0);
    }
    ReadRows(AProgress);
    if (AProgress)
        AProgress->SectionsEnd();
}

void TDictionaryStorage::ReadRows(IProgressManager* AProgress)
{
    FRows.clear();
    FRow = 0;
    const QSqlDatabase Db = FConnection->Database();
    const String Table = Quoted(FTableName);
    qlonglong Count = 0;
    {
        QSqlQuery Query(Db);
        if (!Query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + Table))
            RaiseSql(Query.lastError(), FFilename);
        if (Query.next())
            Count = Query.value(0).toLongLong();
    }
    QStringList Columns{Quoted(FFromName)};
    for (const String& Name : FToNames)
        Columns.append(Quoted(Name));
    QSqlQuery Query(Db);
    // Rows are read once from front to back, so the query need not cache them as well.
    Query.setForwardOnly(true);
    if (!Query.exec(QStringLiteral("SELECT ") + Columns.join(QStringLiteral(", ")) +
                    QStringLiteral(" FROM ") + Table))
        RaiseSql(Query.lastError(), FFilename);
    FRows.reserve(std::size_t(Count));
    const int Width = int(Columns.size());
    while (Query.next()) {
        std::vector<String> Row(static_cast<std::size_t>(Width));
        for (int I = 0; I < Width; ++I)
            Row[std::size_t(I)] = Query.value(I).toString();
        FRows.push_back(std::move(Row));
        if (AProgress && Count > 0 && FRows.size() % ProgressRows == 0) {
            bool Ignored = false;
            AProgress->Progress(double(FRows.size()) / double(Count), Ignored, String());
        }
    }
    // Next returns false at the end and on an error alike. Without this check a broken read would
    // pass for a shorter dictionary.
    if (Query.lastError().isValid())
        RaiseSql(Query.lastError(), FFilename);
}

void TDictionaryStorage::ReleaseRows()
{
    FRows.clear();
    // Clearing alone would keep the capacity of a large dictionary allocated.
    FRows.shrink_to_fit();
    FRow = 0;
}

// The row must have been read with the present columns, so after a language was added or removed
// the rows have to be read again first. Past the last row, or after ReleaseRows, the access
// throws.
void TDictionaryStorage::GetText(TDicText& AText, TLangID) const
{
    const std::vector<String>& Row = FRows.at(FRow);
    AText.SetValue(Row[0], true);
    for (std::size_t I = 0; I < FToLanguages.size(); ++I)
        AText.Translations().SetItem(FToLanguages[I], Row[I + 1], true);
}

void TDictionaryStorage::Exec(const String& ASql,
                              const std::vector<std::pair<String, String>>& AValues, int* AAffected)
{
    QSqlQuery Query(FConnection->Database());
    if (!Query.prepare(ASql))
        RaiseSql(Query.lastError(), FFilename);
    for (const auto& [Name, Value] : AValues)
        Query.bindValue(Name, NonNull(Value));
    if (!Query.exec())
        RaiseSql(Query.lastError(), FFilename);
    if (AAffected)
        *AAffected = Query.numRowsAffected();
}

// Saves by updating first and inserting only when no row was hit, so new, changed and renamed
// texts take the same path.
void TDictionaryStorage::SetText(TDicText& AText)
{
    // An empty source text without translations means the row is to go. With translations it needs
    // some source text to be found by, so the placeholder is put into the text object as well as
    // into the file.
    if (AText.Value().isEmpty()) {
        if (!AText.Translations().HasTranslations()) {
            RemoveText(AText);
            return;
        }
        AText.SetValue(EmptySource, true);
    }
    const String Value = AText.Value();
    try {
        std::vector<std::pair<String, String>> Values{{QStringLiteral(":TextValue"), Value}};
        String Sets = Quoted(FFromName) + QStringLiteral(" = :TextValue");
        String Names = Quoted(FFromName);
        String Params = QStringLiteral(":TextValue");
        // The three lists grow in step. For source 1033 and target 1031 the update sets
        // FromText_1033 = :TextValue, ToText_1031 = :Trans_1031, and the insert uses the same
        // names and parameters.
        for (std::size_t I = 0; I < FToLanguages.size(); ++I) {
            const String Param = QStringLiteral(":Trans_%1").arg(FToLanguages[I]);
            Sets += QStringLiteral(", ") + Quoted(FToNames[I]) + QStringLiteral(" = ") + Param;
            Names += QStringLiteral(", ") + Quoted(FToNames[I]);
            Params += QStringLiteral(", ") + Param;
            Values.emplace_back(Param, AText.Translations().GetItem(FToLanguages[I]));
        }
        // A text renamed from "a" to "b" still sits in the file under "a", so that is what the
        // update looks for. A text never saved looks for its own value and thereby overwrites a
        // row with the same source text instead of doubling it.
        const String Last = AText.LastSavedValue().isEmpty() ? Value : AText.LastSavedValue();
        // The insert has no :LastSavedValue placeholder, so the additional value goes into a copy
        // used by the update alone.
        auto UpdateValues = Values;
        UpdateValues.emplace_back(QStringLiteral(":LastSavedValue"), Last);
        int Affected = 0;
        // The binary collation keeps "Haus" and "haus" apart whatever the column's own collation
        // is.
        Exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :LastSavedValue COLLATE BINARY")
                 .arg(Quoted(FTableName), Sets, Quoted(FFromName)),
             UpdateValues, &Affected);
        if (Affected <= 0)
            Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(Quoted(FTableName), Names, Params),
                 Values, &Affected);
        if (Affected <= 0)
            throw EDatabaseError(QStringLiteral("Cannot insert value \"%1\"").arg(Value));
        // Set only after the write succeeded; after a failure the old key stays and the next
        // attempt still finds the row.
        AText.SetLastSavedValue(Value);
    } catch (const EDictionaryFileErrorCannotLockTable&) {
        // Passed on with its type, which the wrapping below would lose.
        throw;
    } catch (const Exception& E) {
        throw EDatabaseError(
            QStringLiteral("Error saving text \"%1\" to dictionary file\r\n").arg(Value) +
            E.Message());
    }
}

void TDictionaryStorage::RemoveText(TDicText& AText)
{
    // A text that was never saved has no row to delete.
    if (AText.LastSavedValue().isEmpty())
        return;
    int Affected = 0;
    Exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :LastSavedValue COLLATE BINARY")
             .arg(Quoted(FTableName), Quoted(FFromName)),
         {{QStringLiteral(":LastSavedValue"), AText.LastSavedValue()}}, &Affected);
    // Zero deleted rows means the file no longer holds the text under its last saved value, and
    // the caller is told.
    if (Affected <= 0)
        throw EDatabaseError(QStringLiteral("Cannot remove value \"%1\"").arg(AText.Value()));
}

void TDictionaryStorage::AddLanguage(TLangID ALanguage)
{
    // Adding a language twice changes nothing, whereas a second column of the same name would make
    // the SQL fail.
    if (std::find(FToLanguages.begin(), FToLanguages.end(), ALanguage) != FToLanguages.end())
        return;
    Exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT")
             .arg(Quoted(FTableName), Quoted(ToPrefix + String::number(ALanguage))),
         {});
    // The table changed under the recorded columns: read them again.
    FConnection->SchemaChanged();
    TakeColumns(Recognise(*FConnection));
}

void TDictionaryStorage::RemoveLanguage(TLangID ALanguage)
{
    const auto It = std::find(FToLanguages.begin(), FToLanguages.end(), ALanguage);
    // A table without a target column would not be recognised as a dictionary any more.
    if (It != FToLanguages.end() && FToLanguages.size() == 1)
        throw EDictionaryFileError(QStringLiteral("Attempt to remove last language"));
    if (It == FToLanguages.end())
        throw EDictionaryFileError(QStringLiteral("Language not found"));
    // The name recorded from the table is used, not one built from the number, so a column such as
    // ToText_01031 is found too.
    const String Column = FToNames[std::size_t(It - FToLanguages.begin())];
    Exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(Quoted(FTableName), Quoted(Column)),
         {});
    FConnection->SchemaChanged();
    TakeColumns(Recognise(*FConnection));
}

void TDictionaryStorage::Refresh()
{
    // Uses the columns already recorded and puts the cursor back on the first row.
    ReadRows(nullptr);
}

void TDictionaryStorage::CreateNewDatabase(const String& AFilename, TLangID AFromLanguage,
                                           const TLangIDArray& AToLanguages)
{
    Close();
    {
        // The scope ends the creating connection before the file is opened for use.
        TmrlDBConnection Creator(AFilename, ctAccess);
        Creator.CreateAccessDatabase(AFilename, 5);
    }
    FFilename = AFilename;
    Open(AFilename);
    const String From = FromPrefix + String::number(AFromLanguage);
    QStringList Columns{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT"),
                        Quoted(From) + QStringLiteral(" TEXT NOT NULL")};
    for (TLangID Lang : AToLanguages)
        Columns.append(Quoted(ToPrefix + String::number(Lang)) + QStringLiteral(" TEXT"));
    const String Table = Quoted(TableKvnDictionary);
    // The table and its indexes are created together or not at all.
    FConnection->BeginTrans();
    try {
        Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(Table, Columns.join(QStringLiteral(", "))),
             {});
        Exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (id)")
                 .arg(Quoted(QStringLiteral("id")), Table),
             {});
        // Named after the column it covers, as %1 is filled in twice. Updates and deletes search
        // by the source text, so without this index each would scan the whole table.
        Exec(QStringLiteral("CREATE INDEX %1 ON %2 (%1)").arg(Quoted(From), Table), {});
        FConnection->CommitTrans();
    } catch (...) {
        FConnection->RollBackTrans();
        throw;
    }
    FConnection->SchemaChanged();
    if (!FConnection->Database().tables(QSql::Tables).contains(TableKvnDictionary))
        throw EDictionaryFileError(QStringLiteral("Error in dictionary template file"));
    TakeColumns(Recognise(*FConnection));
    FRows.clear();
    FRow = 0;
}

// Reads the old file completely, writes a new one beside it and swaps the two by renaming. The
// original stays untouched under its name until the new file is complete.
void TDictionaryStorage::ConvertOldFile(const String& AFilename)
{
    const String Backup = AFilename + QStringLiteral(".bak");
    // Asked before any work is done, so an earlier backup is never replaced.
    if (QFileInfo::exists(Backup))
        throw EDictionaryFileError(
            QStringLiteral("Cannot convert the dictionary file \"%1\": \"%2\" exists already")
                .arg(AFilename, Backup));
    TColumns Columns;
    std::vector<std::vector<String>> Rows;
    {
        TmrlDBConnection Source(AFilename, ctAccess);
        Source.SetLoginPrompt(false);
        Source.Open();
        Columns = Recognise(Source, AFilename);
        const QSqlDriver* Driver = Source.Database().driver();
        QStringList Names{Driver->escapeIdentifier(Columns.FromName, QSqlDriver::FieldName)};
        for (const String& Name : Columns.ToNames)
            Names.append(Driver->escapeIdentifier(Name, QSqlDriver::FieldName));
        QSqlQuery Query(Source.Database());
        Query.setForwardOnly(true);
        if (!Query.exec(QStringLiteral("SELECT %1 FROM %2")
                            .arg(Names.join(QStringLiteral(", ")),
                                 Driver->escapeIdentifier(Columns.Table, QSqlDriver::TableName))))
            RaiseSql(Query.lastError(), AFilename);
        while (Query.next()) {
            std::vector<String> Row;
            for (int I = 0; I < Names.size(); ++I)
                Row.push_back(Query.value(I).toString());
            Rows.push_back(std::move(Row));
        }
        // The file must be closed before it is renamed below, as Windows may refuse to rename an
        // open one.
        Source.Close();
    }
    const String Scratch = AFilename + QStringLiteral(".converting~");
    // Clears away what an interrupted conversion may have left.
    QFile::remove(Scratch);
    {
        TDictionaryStorage Target;
        Target.CreateNewDatabase(Scratch, Columns.From, Columns.To);
        // Declared after Target and thus destroyed before it: the transaction is committed first,
        // then the file is closed and can be renamed. It also spares a separate commit for each
        // row.
        TBulk Bulk(&Target);
        for (const auto& Row : Rows) {
            TDicText Text;
            Text.SetValue(Row[0], true);
            for (std::size_t I = 0; I < Columns.To.size(); ++I)
                if (!Row[I + 1].isEmpty())
                    Text.Translations().SetItem(Columns.To[I], Row[I + 1], true);
            // Rows without any text are dropped. Two old rows with the same source text end up as
            // one with the later row's values, since SetText updates the row it finds.
            if (!Text.Value().isEmpty() || Text.Translations().HasTranslations())
                Target.SetText(Text);
        }
    }
    if (!QFile::rename(AFilename, Backup)) {
        QFile::remove(Scratch);
        throw EDictionaryFileError(
            QStringLiteral("Cannot rename the dictionary file \"%1\" to \"%2\"")
                .arg(AFilename, Backup));
    }
    // If the new file cannot take the name, the original gets it back. The scratch file stays and
    // is removed by the next conversion.
    if (!QFile::rename(Scratch, AFilename)) {
        QFile::rename(Backup, AFilename);
        throw EDictionaryFileError(
            QStringLiteral("Cannot write the converted dictionary file \"%1\"").arg(AFilename));
    }
    Message(QStringLiteral("The dictionary file \"%1\" was converted into the current format; the "
                           "original is kept as \"%2\".")
                .arg(AFilename, Backup));
}

void TDictionaryStorage::BeginBulk()
{
    // Only the outermost level starts a transaction; inner ones are merely counted.
    if (FBulkLevel++ == 0 && FConnection)
        FConnection->BeginTrans();
}

void TDictionaryStorage::EndBulk()
{
    if (FBulkLevel <= 0)
        return;
    // With two nested levels the first call takes the count from 2 to 1 and writes nothing, the
    // second reaches 0 and commits. The count drops before the commit, so a failing commit does
    // not leave the level open.
    if (--FBulkLevel == 0 && FConnection)
        FConnection->CommitTrans();
}

TBulk::TBulk(TDictionaryStorage* AStorage) : FStorage(AStorage)
{
    if (FStorage)
        FStorage->BeginBulk();
}

// The storage must still be alive here. A failed commit is reported as a message, because throwing
// from a destructor would end the program.
TBulk::~TBulk()
{
    if (!FStorage)
        return;
    try {
        FStorage->EndBulk();
    } catch (const Exception& E) {
        TDictionaryStorage::Message(E.Message());
    }
}

} // namespace translation
