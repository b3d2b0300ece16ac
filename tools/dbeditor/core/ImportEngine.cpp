/*
 * Reads records from delimited text, fixed-width text or a source table and writes them to a
 * target table through prepared SQL. The order that fits the code is: open the source, load or
 * merge a mapping, pass the target to SetTargetTable, then take turns between GetNextRecord and
 * the SQL writers. The mapping in fimpRecord joins both halves: MapList is indexed by target
 * field, and impFromfield is the position of the value in the source record. Text readers leave a
 * record in fValues, table sources in the current row of fSourceTable. The handler behind
 * ReportError decides what happens to a bad record.
 */
#include "tools/dbeditor/core/ImportEngine.h"

#include "database/library/core/DBStructure.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "main/files/KvnFiles.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace kvndb {

// One statement of an import, prepared once and run with positional values. On PostgreSQL it
// is a named statement of the session, run by an EXECUTE with the values as the driver writes
// them (what Qt's own prepared queries send there), so that a savepoint can go ahead of it in
// the same request instead of a round trip of its own.
class TImportStatement {
public:
    // Nothing goes to the database yet. Prepare has to succeed before Run, which on PostgreSQL
    // calls the statement by the name that Prepare stored.
    TImportStatement(const QSqlDatabase& Db, String Text)
        : fQuery(Db), fText(std::move(Text)),
          fServer(Db.driver() && Db.driver()->dbmsType() == QSqlDriver::PostgreSQL)
    {}
    // Frees the named statement, which would otherwise live on in the session. A closed driver has
    // no session left to clean, and an empty fName means that no named statement was made.
    ~TImportStatement()
    {
        const QSqlDriver* driver = fQuery.driver();
        if (!fName.isEmpty() && driver && driver->isOpen())
            QSqlQuery(driver->createResult()).exec(QStringLiteral("DEALLOCATE ") + fName);
    }
    // A copy would carry the same fName, and whichever of the two went first would deallocate the
    // statement under the other.
    TImportStatement(const TImportStatement&) = delete;
    TImportStatement& operator=(const TImportStatement&) = delete;

    const String& Text() const { return fText; }
    QSqlQuery& Query() { return fQuery; }

    bool Prepare(TImportCounters& Counters)
    {
        ++Counters.RoundTrips;
        if (!fServer) {
            // Qt wants forward-only set before the query is prepared. FindRecord takes one row and
            // never scrolls back, so the cheaper mode is enough.
            fQuery.setForwardOnly(true);
            return fQuery.prepare(fText);
        }
        // The counter is shared by the whole process, so two statements living in one session get
        // different names, also when connections work in several threads.
        static std::atomic<int> Serial{0};
        const String name = QStringLiteral("kvnimp_%1").arg(++Serial);
        if (!fQuery.exec(QStringLiteral("PREPARE ") + name + QStringLiteral(" AS ") +
                         NumberedPlaceholders(fText)))
            return false;
        // Stored after the server has accepted the statement, so that the destructor has nothing
        // to deallocate after a refusal.
        fName = name;
        return true;
    }

    // Runs with Values, Before (a savepoint) ahead when not empty. False when either fails;
    // BeforeDone tells whether Before went through.
    bool Run(const QVariantList& Values, const String& Before, TImportCounters& Counters,
             bool& BeforeDone)
    {
        // Exec marks the record as guarded on the strength of this flag, so it starts as false and
        // is raised when the savepoint has gone through.
        BeforeDone = false;
        if (!fServer) {
            if (!Before.isEmpty()) {
                ++Counters.RoundTrips;
                BeforeDone = QSqlQuery(fQuery.driver()->createResult()).exec(Before);
            }
            // Values are bound by position: they must come in the order of the question marks in
            // the text.
            for (int i = 0; i < Values.size(); ++i)
                fQuery.bindValue(i, Values[i]);
            ++Counters.RoundTrips;
            return fQuery.exec();
        }
        // EXECUTE gets its values as literals in the text, for example EXECUTE kvnimp_7 (12,
        // 'abc'), so correct quoting rests wholly on Literal. Without values the parentheses are
        // left out.
        String text = QStringLiteral("EXECUTE ") + fName;
        if (!Values.isEmpty()) {
            QStringList literals;
            for (const QVariant& v : Values)
                literals << Literal(v);
            text += QStringLiteral(" (") + literals.join(QStringLiteral(", ")) + u')';
        }
        ++Counters.RoundTrips;
        if (Before.isEmpty())
            return fQuery.exec(text);
        // The first answer is the savepoint's, the statement's comes after it.
        if (!fQuery.exec(Before + QStringLiteral("; ") + text))
            return false;
        BeforeDone = true;
        // Moves from the savepoint's answer to the statement's, so that callers find the rows or
        // the affected count of the statement itself in Query().
        return fQuery.nextResult();
    }

private:
    // A value as the driver writes it; the texts, dates and byte arrays Qt binds as NULL when
    // they are null go as NULL here too.
    String Literal(const QVariant& V) const
    {
        // The field takes the type of the value, by which the driver's formatValue chooses quoting
        // and escaping. Its name plays no part and stays empty.
        QSqlField f(QString(), V.metaType());
        bool null = V.isNull();
        switch (V.typeId()) {
        case QMetaType::QString:
            null = null || V.toString().isNull();
            break;
        case QMetaType::QByteArray:
            null = null || V.toByteArray().isNull();
            break;
        case QMetaType::QDateTime:
            null = null || !V.toDateTime().isValid();
            break;
        case QMetaType::QDate:
            null = null || V.toDate().isNull();
            break;
        case QMetaType::QTime:
            null = null || !V.toTime().isValid();
            break;
        default:
            break;
        }
        if (null)
            f.clear();
        else
            f.setValue(V);
        return fQuery.driver()->formatValue(f);
    }

    // "?" outside quotes becomes $1, $2, ...
    static String NumberedPlaceholders(const String& Text)
    {
        // Walks the text once; quote holds the quote character that is open, or null outside
        // quotes. where "a?" = ? and b = ? becomes where "a?" = $1 and b = $2. A doubled quote
        // inside a quoted part closes and reopens it at once, so the state is right again after
        // it.
        String out;
        out.reserve(Text.size() + 16);
        QChar quote;
        int n = 0;
        for (const QChar c : Text) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                out += c;
            } else if (c == u'?') {
                out += u'$' + String::number(++n);
            } else {
                if (c == u'\'' || c == u'"' || c == u'`')
                    quote = c;
                out += c;
            }
        }
        return out;
    }

    QSqlQuery fQuery;
    String fText;
    // True on PostgreSQL, where PREPARE and EXECUTE are sent as text; false leaves preparing and
    // binding to Qt. Fixed at construction, since Prepare and Run have to take the same route.
    bool fServer;
    // The session's name of the statement (PostgreSQL).
    String fName;
};

namespace {

bool IsTextField(TFieldType Type)
{
    return Type == ftString || Type == ftWideString;
}

// The types for which PrepareValue turns text into a number. Booleans have a branch of their own
// there, and a text meant for a type not listed here is passed on as text.
bool IsNumberField(TFieldType Type)
{
    switch (Type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
        return true;
    default:
        return false;
    }
}

String FilePart(const String& Path)
{
    return QFileInfo(Path).fileName();
}

// A whole number, else 0.
int WholeNumber(const String& Text)
{
    bool ok = false;
    const int v = Text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

String QuoteName(const TmrlDBConnection* C, const String& Name, bool Table)
{
    return dblib::QuoteSQLName(*C, Name, Table);
}

const QStringList& TrueWords()
{
    static const QStringList words = {QStringLiteral("True"), QStringLiteral("Sand"),
                                      QStringLiteral("Yes"), QStringLiteral("Ja")};
    return words;
}

} // namespace

// --- small pieces ------------------------------------------------------------------------------

String TImpFilterRec::GetFilterStr() const
{
    // Puts a star before each extension: ".csv;.txt" becomes "*.csv;*.txt". A semicolon at the
    // very end gets no star after it, since no extension follows.
    String result = QStringLiteral("*");
    for (qsizetype i = 0; i < DefaultExt.size(); ++i) {
        result += DefaultExt[i];
        if (DefaultExt[i] == u';' && i < DefaultExt.size() - 1)
            result += u'*';
    }
    return result;
}

// Compares with letter case and returns the first match, or -1, which the mapping code uses for a
// field without a source.
int TImpRecord::IndexOf(const String& Name) const
{
    for (size_t i = 0; i < impFields.size(); ++i)
        if (impFields[i].name == Name)
            return int(i);
    return -1;
}

// Field counts in the target table; SearchIndex is the matching position in the source record. A
// field out of range or without a source changes nothing, so the earlier key stays in force.
void TImpRecord::SetSearchField(int Field)
{
    if (Field >= 0 && Field < int(MapList.size()) && MapList[size_t(Field)].impFromfield >= 0) {
        SearchField = Field;
        SearchIndex = MapList[size_t(Field)].impFromfield;
    }
}

void TImpRecord::SetSecondSearchField(int Field)
{
    if (Field >= 0 && Field < int(MapList.size()) && MapList[size_t(Field)].impFromfield >= 0) {
        SecondSearchField = Field;
        SecondSearchIndex = MapList[size_t(Field)].impFromfield;
    }
}

// Takes "type:decimals,length". "N:2,10" gives a number of length 10 with 2 decimals, "C,20" a
// text of length 20, and a bare "20" a text of that length. A type other than N counts as text,
// and a part that is not a whole number counts as 0.
TimpField ParseLayoutField(const String& Name, const String& Value)
{
    TimpField f;
    f.name = Name;
    const qsizetype colon = Value.indexOf(u':');
    const qsizetype comma = Value.indexOf(u',');
    // The type ends at a colon if one comes before the comma, else at the comma. A colon after the
    // comma does not start a decimals part.
    const qsizetype typeEnd = colon >= 0 && (comma < 0 || colon < comma) ? colon : comma;
    const String type = typeEnd >= 0 ? Value.left(typeEnd) : String();
    f.fType =
        type.trimmed().compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0 ? fNumber : fString;
    if (colon >= 0 && (comma < 0 || colon < comma))
        f.Decimals = WholeNumber(Value.mid(colon + 1, comma < 0 ? -1 : comma - colon - 1));
    f.Length = WholeNumber(comma >= 0 ? Value.mid(comma + 1) : Value);
    return f;
}

QChar DecimalSeparator()
{
    // Follows the default QLocale, as the number parsing in PrepareValue does, so a separator put
    // in by FormatFields is understood when the value is converted.
    const String s = QLocale().decimalPoint();
    return s.isEmpty() ? QChar(u'.') : s[0];
}

QChar ListSeparator()
{
    // Where the decimal separator is a comma, a comma between values would split 1,5 in two, so
    // the semicolon takes its place.
    return DecimalSeparator() == u',' ? QChar(u';') : QChar(u',');
}

String DelimiterToText(QChar Delimiter)
{
    return Delimiter == u'\t' ? QStringLiteral("TAB") : String(Delimiter);
}

QChar TextToDelimiter(const String& Text)
{
    // Reverses DelimiterToText. TAB is accepted in any letter case; an empty text or one of
    // several characters falls back to ListSeparator, so a section without $Delimit follows the
    // locale.
    if (Text.compare(QStringLiteral("TAB"), Qt::CaseInsensitive) == 0)
        return u'\t';
    if (Text.size() == 1)
        return Text[0];
    return ListSeparator();
}

bool TextToBoolean(const String& Text)
{
    // A known word wins, then a number, read first in plain notation and then in that of the
    // locale. "0" is false, "-1" and "2" are true; with a decimal comma, "0,5" fails the plain
    // reading and is true by the second. Text that is neither, the empty one included, is false.
    const String t = Text.trimmed();
    for (const String& w : TrueWords())
        if (t.compare(w, Qt::CaseInsensitive) == 0)
            return true;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) {
        const double lv = QLocale().toDouble(t, &ok);
        return ok && lv != 0;
    }
    return v != 0;
}

// --- TDBImpRecord ------------------------------------------------------------------------------

TDBImpRecord::TDBImpRecord() : fOwnRecord(std::make_unique<TImpRecord>())
{
    // fimpRecord owns nothing: it points to the record in use, held by fOwnRecord or by an entry
    // of fImpRecords, or is null while no record type is chosen.
    fimpRecord = fOwnRecord.get();
    fDelimit = u',';
    // Answering with the code itself leaves an error in force until a caller sets a handler of its
    // own.
    errorproc = [](int Code, const String&, TErrorTypes) { return Code; };
}

// The order matters: the statements may still send a DEALLOCATE while they go, and the source
// table was made on fDBConnection, so both are dropped before that connection. The connection is
// deleted here unless it was handed over as shared.
TDBImpRecord::~TDBImpRecord()
{
    CloseImportFile();
    fFindQuery.reset();
    fAddQuery.reset();
    fDeleteQuery.reset();
    fUpdateQueries.clear();
    fSourceTable.reset();
    if (!fSharedDBConnection)
        delete fDBConnection;
}

// With Shared false the object takes ownership of Value and deletes it later. The source table
// goes first because it works on the connection that is about to be replaced; a null Value leaves
// no source table at all.
void TDBImpRecord::SetDBConnection(TmrlDBConnection* Value, bool Shared)
{
    fSourceTable.reset();
    if (!fSharedDBConnection)
        delete fDBConnection;
    fDBConnection = Value;
    fSharedDBConnection = Shared;
    if (Value) {
        fSourceTable = std::make_unique<TmrlTable>(Value);
        fSourceTable->SetReadOnly(true);
        // A file name that was set before the connection is caught up here, since
        // SetImportFileName can pass it on only once a source table exists.
        if (!fImportFileName.isEmpty())
            fSourceTable->SetTableName(fImportFileName);
    }
}

void TDBImpRecord::SetImportFileName(const String& Value)
{
    fImportFileName = Value;
    if (fDBConnection && fSourceTable) {
        // An open source table is closed before its name changes and stays closed until
        // OpenImportFile opens it again.
        if (fSourceTable->Active())
            fSourceTable->Close();
        fSourceTable->SetTableName(Value);
    }
}

// The file name has to be set before the type, because its ending decides the packed variant:
// impCSV with "DATA.ZIP" becomes impCSVZIP. The readers for described records are switched off
// here, so LoadFilterSetup, which switches them on, belongs after this call.
void TDBImpRecord::SetImportType(TImportTypes Value)
{
    fImportType = Value;
    if (fImportFileName.endsWith(QStringLiteral(".ZIP"), Qt::CaseInsensitive)) {
        if (fImportType == ImpFixed)
            fImportType = impFixedZip;
        else if (fImportType == impCSV)
            fImportType = impCSVZIP;
    }
    fMultiRecordReaders = false;
}

void TDBImpRecord::SetCodePage(int Value)
{
    // An open file is reopened to read it in the new code page, which puts it back at its start
    // with the record number at 0. The early return spares an unchanged code page that loss of
    // position.
    if (Value == fCodePage)
        return;
    fCodePage = Value;
    if (fImportFileOpen) {
        CloseImportFile();
        OpenImportFile();
    }
}

String TDBImpRecord::ImportSourceName() const
{
    if (IsTextImport(fImportType) || !fSourceTable)
        return fImportFileName;
    return fSourceTable->GetDBAndTableName();
}

// Unlike the method of the same name in TImpRecord, it accepts a field without a source.
// SearchIndex then takes the negative number of that entry, and SearchStr gives an empty text.
void TDBImpRecord::SetSearchField(int Value)
{
    if (!fimpRecord)
        return;
    fimpRecord->SearchField = Value;
    if (Value >= 0 && Value < int(fimpRecord->MapList.size()))
        fimpRecord->SearchIndex = fimpRecord->MapList[size_t(Value)].impFromfield;
}

// The key of the current record as text, which FindRecord and the update and delete statements
// bind to their WHERE. It is read from the current record at each call, so it changes with the
// next read. Without a key, or with a record too short to hold it, the result is empty.
String TDBImpRecord::SearchStr() const
{
    if (!fimpRecord || fimpRecord->SearchIndex < 0)
        return String();
    const int at = fimpRecord->SearchIndex;
    if (IsTextImport(fImportType))
        return at < fValues.size() ? fValues[at] : String();
    if (!fSourceTable || !fSourceTable->Active() || at >= fSourceTable->FieldCount())
        return String();
    return fSourceTable->Fields(at)->AsString();
}

// One earlier handler is remembered, not a stack of them: a second call before RestoreErrorProc
// replaces the remembered one with the first call's handler.
void TDBImpRecord::SetErrorProc(TErrorProc Handler)
{
    fOldErrorProc = errorproc;
    errorproc = std::move(Handler);
}

void TDBImpRecord::RestoreErrorProc()
{
    errorproc = fOldErrorProc;
}

// The handler's answer replaces the code. Callers act on it, so a handler can turn an error into
// impSkip or, by answering with the same code, let it stand.
int TDBImpRecord::ReportError(int Code, const String& Msg, TErrorTypes Type)
{
    return errorproc ? errorproc(Code, Msg, Type) : Code;
}

// --- sources -----------------------------------------------------------------------------------

int TDBImpRecord::OpenImportFile()
{
    // The result is 0 for success, 1 for a text file that is missing or has no name, and -1 for a
    // source table that is absent or fails to open. Other codes come from opening the text file.
    if (IsTextImport(fImportType)) {
        CloseImportFile();
        if (fImportFileName.isEmpty() || !QFileInfo::exists(fImportFileName))
            return 1;
        fImpFile = std::make_unique<TKvnFile>();
        fImpFile->SetCodePage(fCodePage);
        fImpFile->SetZipAtAnyLength(true);
        if (fUnpackProgress)
            fImpFile->SetProgressBar(fUnpackProgress);
        const int rc = fImpFile->OpenFile(fImportFileName, false);
        fRecordNo = 0;
        if (rc != 0) {
            // Dropping the file object makes ReadLine answer impNoMore after a failed opening.
            fImpFile.reset();
            return rc;
        }
        fImportFileOpen = true;
        return 0;
    }
    if (!fSourceTable)
        return -1;
    try {
        if (fSourceTable->Active())
            fSourceTable->Close();
        fSourceTable->Open();
        fSourceTable->First();
    } catch (const std::exception&) {
        return -1;
    }
    fRecordNo = 0;
    return 0;
}

int TDBImpRecord::OpenImportFileEx()
{
    // The library's copy of a workbook holds every row as data, its columns F1..Fn: the first
    // row gives the titles.
    fSourceTitles.clear();
    // The title row is still the current row on return. ReadNextSourceRecord steps over it when
    // fSourceTitles is filled, and GetSourceFieldNames gives these titles in place of F1..Fn.
    const int rc = OpenImportFile();
    if (rc != 0 || fImportType != impExcel || !fSourceTable || fSourceTable->Eof())
        return rc;
    for (int i = 0; i < fSourceTable->FieldCount(); ++i)
        fSourceTitles.append(fSourceTable->Fields(i)->AsString().trimmed());
    return 0;
}

int TDBImpRecord::CloseImportFile()
{
    if (IsTextImport(fImportType)) {
        fImpFile.reset();
        fImportFileOpen = false;
        return 0;
    }
    // Of the table sources, dBASE and Paradox are closed here; other kinds stay open and are
    // closed when the table is reopened, renamed or dropped.
    if (fSourceTable && (fImportType == impDBASE || fImportType == impParadox)) {
        try {
            if (fSourceTable->Active())
                fSourceTable->Close();
        } catch (const std::exception&) {
            return -1;
        }
    }
    return 0;
}

int TDBImpRecord::Rewind()
{
    // The caller has to make sure that fImpFile exists. The record number returns to 0 with the
    // position, so the line numbers in messages count from the start of the file again.
    const int rc = fImpFile->GotoStartOfFile();
    if (rc == 0)
        fRecordNo = 0;
    return rc;
}

int TDBImpRecord::ReadLine(String& Line)
{
    // A file that is not open looks the same as one read to its end, so the record readers need no
    // check of their own here.
    if (!fImpFile || fImpFile->Eof())
        return impNoMore;
    const int rc = fImpFile->ReadLN(Line);
    return rc;
}

// First is input and output: true makes the reader begin at the start of the source, and it is
// false after a record has been read. 0 means that a record is ready, impNoMore that there are
// none left; other codes come from reading or from the error handler.
int TDBImpRecord::GetNextRecord(bool& First)
{
    if (!IsTextImport(fImportType))
        return ReadNextSourceRecord(First);
    const bool csv = fImportType == impCSV || fImportType == impCSVZIP;
    // LoadFilterSetup turns these readers on for text imports. They pick the layout by record type
    // where the format has several and turn raw digits into numbers with FormatFields.
    if (fMultiRecordReaders)
        return csv ? ReadNextCSVRecordEx(First) : ReadNextFIXEDRecordEx(First);
    return csv ? ReadNextCSVRecord(First) : ReadNextFIXEDRecord(First);
}

// Appends the values of one line to fValues, which the caller has cleared. Each round finds end,
// the position of the delimiter after the value that begins at start, cuts the value and goes on
// behind it. With a comma, a,,b gives "a", "" and "b".
void TDBImpRecord::SplitCSVLine(const String& Line)
{
    const qsizetype n = Line.size();
    const QChar d = fDelimit;
    // Positions count from 1 as in the grammar; at(p) is the character at position p.
    auto at = [&](qsizetype p) { return Line[p - 1]; };
    qsizetype start = 1;
    while (start <= n) {
        const QChar c = at(start);
        bool quoted;
        // The first value that begins with a double or single quote settles the quote character,
        // and fpingchar keeps it for later values and lines. After a double quote has been seen, a
        // value such as 'x' keeps its single quotes as ordinary text.
        if (fpingchar.isNull()) {
            quoted = c == u'"' || c == u'\'';
            if (quoted)
                fpingchar = c;
        } else
            quoted = c == fpingchar;
        qsizetype end;
        if (quoted) {
            const QChar q = fpingchar;
            // Counts quote characters from the opening one. A delimiter ends the value when the
            // count is even, that is, outside the quotes. In "a,b",c the count is 1 at the first
            // comma, which belongs to the value, and 2 at the second, which ends it.
            int counter = 1;
            end = -1;
            for (qsizetype p = start + 1; p <= n - 1; ++p) {
                if (at(p) == q)
                    ++counter;
                else if (at(p) == d && counter % 2 == 0) {
                    end = p;
                    break;
                }
            }
            if (end < 0)
                end = start == n ? n + 1 : n;
        } else if (c == d)
            end = start;
        else {
            // start counts from 1, so as an index from 0 it already points behind c. The 1 added
            // to the result turns it back into a position.
            const qsizetype next = Line.indexOf(d, start); // 0-based index of the next d after c
            end = next >= 0 ? next + 1 : n;
        }
        String value;
        if (end == start && c == d)
            value.clear();
        else if (end == n && at(n) != d)
            value = Line.mid(start - 1);
        else
            value = Line.mid(start - 1, end - start);
        if (quoted) {
            const QChar q = fpingchar;
            // The outer quotes are removed when both are there, and a doubled quote inside stands
            // for one: "a""b" becomes a"b. A value with an opening quote alone keeps it.
            if (value.size() >= 2 && value.startsWith(q) && value.endsWith(q)) {
                const String inner = value.mid(1, value.size() - 2);
                String out;
                for (qsizetype i = 0; i < inner.size(); ++i) {
                    if (inner[i] == q) {
                        if (i + 1 < inner.size() && inner[i + 1] == q) {
                            out += q;
                            ++i;
                            continue;
                        }
                        break; // a single quote ends the value
                    }
                    out += inner[i];
                }
                value = out;
            }
        }
        fValues.append(value);
        start = end + 1;
    }
    // The loop stops once start has passed the end, so the empty value behind a closing delimiter
    // is added here: "a,b," has three values.
    if (n > 0 && at(n) == d)
        fValues.append(String());
}

// Reads one line and splits it. Empty lines are reported and passed over, but still counted, so
// fRecordNo remains the line number in the file. The handler's answer to an empty line is not
// used.
int TDBImpRecord::ReadNextCSVRecord(bool& First)
{
    for (;;) {
        fValues.clear();
        int result = impNoMore;
        if (First) {
            if (!fImpFile)
                return impNoMore;
            const int rc = Rewind();
            if (rc != 0)
                ReportError(rc, IoErrorText(rc, fImportFileName), EDiskFile);
        }
        const bool wasFirst = First;
        First = false;
        String line;
        const int rc = ReadLine(line);
        if (rc == 0) {
            ++fRecordNo;
            if (line.isEmpty()) {
                // An empty line is no record; the run goes on with the next one.
                ReportError(impSkip, QStringLiteral("Empty line %1 skipped").arg(fRecordNo),
                            EimpRec);
                continue;
            }
            SplitCSVLine(line);
            result = 0;
        } else
            result = rc;
        // ReadFieldNames sets fReadFieldNames to receive the title line itself; other callers get
        // the first line of data instead.
        if (wasFirst && FieldNamesInFirstRecord && !fReadFieldNames && result == 0)
            continue; // the title line never reaches the caller
        return result;
    }
}

// With several record types, the value at fIDField picks the layout for this line. A line whose
// type has no layout still returns 0, but with fimpRecord null, so a caller has to look at
// fimpRecord before it uses the mapping.
int TDBImpRecord::ReadNextCSVRecordEx(bool& First)
{
    const int rc = ReadNextCSVRecord(First);
    if (FimportFilterType != ftMultiRecord)
        return rc;
    fimpRecord = nullptr;
    if (rc != 0)
        return rc;
    if (fIDField >= fValues.size())
        return 0;
    const String id = fValues[fIDField];
    for (auto& r : fImpRecords)
        if (r->Typeid == id) {
            fimpRecord = r.get();
            break;
        }
    if (!fimpRecord)
        return 0;
    const int fields = int(fimpRecord->impFields.size());
    // The number of values has to match the layout exactly. The result is the handler's answer,
    // and the values are left as read, without FormatFields.
    if (fValues.size() < fields)
        return ReportError(impTooFewValues,
                           QStringLiteral("ERROR: Could only read %1 of %2 fields in line %3")
                               .arg(fValues.size())
                               .arg(fields)
                               .arg(fRecordNo),
                           EimpRec);
    if (fValues.size() > fields)
        return ReportError(impTooManyValues,
                           QStringLiteral("ERROR: %1 fields in line %2 (expected %3 fields)")
                               .arg(fValues.size())
                               .arg(fRecordNo)
                               .arg(fields),
                           EimpRec);
    FormatFields();
    return 0;
}

// Cuts the line into pieces by the lengths in fimpRecord, in layout order. Without a layout the
// line is consumed and gives no values.
int TDBImpRecord::ReadNextFIXEDRecord(bool& First)
{
    for (;;) {
        fValues.clear();
        if (First) {
            if (!fImpFile)
                return impNoMore;
            const int rc = Rewind();
            if (rc != 0)
                ReportError(rc, IoErrorText(rc, fImportFileName), EDiskFile);
        }
        const bool wasFirst = First;
        First = false;
        String line;
        int result = ReadLine(line);
        if (result == 0) {
            ++fRecordNo;
            qsizetype pos = 0;
            if (fimpRecord)
                for (const TimpField& f : fimpRecord->impFields) {
                    // The line must hold a field in its full length. With lengths 5 and 10 and a
                    // line of 12 characters the first value is stored, then 5 + 10 is more than 12
                    // and the result is impLineTooShort.
                    if (pos + f.Length > line.size()) {
                        result = impLineTooShort;
                        break;
                    }
                    // Padded fields: servers compare keys with their trailing blanks.
                    String value = line.mid(pos, f.Length);
                    while (!value.isEmpty() && value.back() == u' ')
                        value.chop(1);
                    fValues.append(value);
                    pos += f.Length;
                }
        }
        if (wasFirst && FieldNamesInFirstRecord && !fReadFieldNames && result == 0)
            continue;
        return result;
    }
}

// Adds the choice of a layout by record type, the report of short lines and the formatting of
// numbers to ReadNextFIXEDRecord. A short line returns the handler's answer instead of the code.
int TDBImpRecord::ReadNextFIXEDRecordEx(bool& First)
{
    if (FimportFilterType == ftMultiRecord) {
        fimpRecord = nullptr;
        if (!fImpFile)
            return impNoMore;
        if (First) {
            Rewind();
        }
        // The record type is read from the next line without consuming it.
        if (fImpFile->Eof())
            return impNoMore;
        // The position is noted and restored around the peek, so ReadNextFIXEDRecord reads the
        // same line again, now with the layout that belongs to it. The type is the first fIDLength
        // characters of the line.
        const Int64 at = fImpFile->Position();
        String line;
        fImpFile->ReadLN(line);
        fImpFile->SetPosition(at);
        const String id = line.left(fIDLength);
        for (auto& r : fImpRecords)
            if (r->Typeid == id) {
                fimpRecord = r.get();
                break;
            }
        // A line of a type without a layout ends the reading, as the end of the file does.
        if (!fimpRecord)
            return impNoMore;
        // With First already false the inner reader neither rewinds nor passes over a title line,
        // so it gets the very line whose type was just looked at.
        First = false;
        const int rc = ReadNextFIXEDRecord(First);
        if (rc == impLineTooShort)
            return ReportError(
                rc, QStringLiteral("ERROR: Unexpected end of line, in line %1").arg(fRecordNo),
                EimpRec);
        if (rc == 0)
            FormatFields();
        return rc;
    }
    const int rc = ReadNextFIXEDRecord(First);
    if (rc == impLineTooShort)
        return ReportError(
            rc, QStringLiteral("ERROR: Unexpected end of line, in line %1").arg(fRecordNo),
            EimpRec);
    if (rc == 0)
        FormatFields();
    return rc;
}

// Moves the source table to its next row; the values stay there and are fetched by SourceValue. An
// exception from the table ends the reading like the end of the data.
int TDBImpRecord::ReadNextSourceRecord(bool& First)
{
    if (!fSourceTable || !fSourceTable->Active())
        return impNoMore;
    try {
        if (First) {
            fSourceTable->First();
            // A workbook's first row was taken as titles by OpenImportFileEx and is no record.
            if (!fSourceTitles.isEmpty() && !fSourceTable->Eof())
                fSourceTable->Next();
            First = false;
        } else
            fSourceTable->Next();
        for (;;) {
            if (fSourceTable->Eof())
                return impNoMore;
            if (fImportType != impExcel)
                break;
            // Rows of a workbook in which no cell holds more than blanks are passed over and not
            // counted. Other sources deliver such rows as records.
            bool allNull = true;
            for (int i = 0; i < fSourceTable->FieldCount() && allNull; ++i)
                allNull = fSourceTable->Fields(i)->IsNull() ||
                          fSourceTable->Fields(i)->AsString().trimmed().isEmpty();
            if (!allNull)
                break;
            fSourceTable->Next();
        }
    } catch (const std::exception&) {
        return impNoMore;
    }
    ++fRecordNo;
    return 0;
}

int TDBImpRecord::ReadFieldNames()
{
    if (!FieldNamesInFirstRecord)
        return impNoMore;
    // The flag is up for this one read, so that the title line comes through as a record and its
    // names are in fValues. Reading starts at the beginning of the source; a later read with First
    // true passes over the titles.
    fReadFieldNames = true;
    bool first = true;
    const int rc = GetNextRecord(first);
    fReadFieldNames = false;
    return rc;
}

String TDBImpRecord::ReadPreview()
{
    // Shows up to 25 raw lines, before any splitting. A file that was closed is closed again; one
    // that was open stays open but stands at its start afterwards. A table source has no lines and
    // gives an empty text.
    const bool wasOpen = fImportFileOpen;
    if (!wasOpen && OpenImportFile() != 0)
        return String();
    QStringList lines;
    if (fImpFile && fImpFile->GotoStartOfFile() == 0) {
        for (int i = 0; i < 25 && !fImpFile->Eof(); ++i) {
            String line;
            if (fImpFile->ReadLN(line) != 0)
                break;
            lines.append(line);
        }
        fImpFile->GotoStartOfFile();
    }
    if (!wasOpen)
        CloseImportFile();
    return lines.join(QStringLiteral("\r\n"));
}

// Turns the digits of number fields into readable numbers. With 2 decimals and a decimal point,
// "00123" becomes "001.23" and then "1.23", and "00012" becomes "0.12". Without decimals "0042"
// becomes "42", and "0000" or an empty value becomes "0".
void TDBImpRecord::FormatFields()
{
    if (!fimpRecord)
        return;
    const QChar s = DecimalSeparator();
    // After a faulty line the number of values and that of the layout fields may differ, so the
    // smaller one limits the loop.
    const size_t n = std::min(size_t(fValues.size()), fimpRecord->impFields.size());
    for (size_t i = 0; i < n; ++i) {
        const TimpField& f = fimpRecord->impFields[i];
        if (f.fType != fNumber)
            continue;
        String v = fValues[qsizetype(i)];
        if (f.Decimals > 0) {
            while (v.size() < f.Decimals)
                v.prepend(u'0');
            v.insert(v.size() - f.Decimals, s);
        }
        qsizetype zeros = 0;
        while (zeros < v.size() && v[zeros] == u'0')
            ++zeros;
        // One zero stays in front of the separator, so 000.12 is cut to 0.12.
        if (zeros > 0 && zeros < v.size() && v[zeros] == s)
            --zeros;
        v.remove(0, zeros);
        if (v.isEmpty())
            v = QStringLiteral("0");
        fValues[qsizetype(i)] = v;
    }
}

// The position of a name in the list is the number that impFromfield uses, so the order must
// remain that of the source fields. The list is empty when there are no titles and no open source
// table.
void TDBImpRecord::GetSourceFieldNames(QStringList& List) const
{
    List.clear();
    if (!fSourceTitles.isEmpty()) {
        List = fSourceTitles;
        return;
    }
    if (!fSourceTable || !fSourceTable->Active())
        return;
    for (int i = 0; i < fSourceTable->FieldCount(); ++i)
        List.append(fSourceTable->Fields(i)->FieldName());
}

// --- definition files --------------------------------------------------------------------------

String TDBImpRecord::DefinitionFile(TmrlTable* Target) const
{
    return Target ? Target->GetIDBFileName(SystemFolder, HomeFolder) : String();
}

// The folder is left out, so files of the same name in different folders share one stored setup.
String TDBImpRecord::SourceFileSectionName() const
{
    return FilePart(fImportFileName);
}

// Fills fimpRecord from one section and sets the options of the import along the way. fimpRecord
// has to point at the record to fill before the call. The result says that a key name is stored
// and the target has fields; whether that key was found shows in SearchField.
bool TDBImpRecord::ReadMappingSection(TCustomIniFile& Ini, const String& Section, TmrlTable* Target)
{
    TImpRecord* rec = fimpRecord;
    if (!rec || !Target)
        return false;
    if (!Target->Active())
        Target->Open();
    rec->ClearMapList();
    // One entry for each target field, so an index into MapList is also the field's number in the
    // target table.
    rec->MapList.resize(size_t(Target->FieldCount()));
    rec->SearchField = -1;
    rec->SearchIndex = -1;
    rec->SearchIsIndex = false;
    fDelimit = TextToDelimiter(Ini.ReadString(Section, QStringLiteral("$Delimit"), String()));
    const String key = Ini.ReadString(Section, QStringLiteral("$KeyField"), String());
    DoUpdate = Ini.ReadBool(Section, QStringLiteral("$Update"), true);
    DoAdd = Ini.ReadBool(Section, QStringLiteral("$AddNew"), true);
    IgnoreNullValues = Ini.ReadBool(Section, QStringLiteral("$IgnoreNull"), false);
    FieldNamesInFirstRecord = Ini.ReadBool(Section, QStringLiteral("$FieldNamesRecord"), false);
    // A code page other than the current one reopens an open text file, which puts it back at its
    // start.
    SetCodePage(Ini.ReadInteger(Section, QStringLiteral("$Codepage"), fCodePage));
    // The present values serve as defaults here, so a section without revision keys leaves the
    // revision settings untouched.
    AddRevField = Ini.ReadString(Section, QStringLiteral("$AddRev"), AddRevField);
    UpdateRevField = Ini.ReadString(Section, QStringLiteral("$UpdRev"), UpdateRevField);
    TimeStampField = Ini.ReadString(Section, QStringLiteral("$TimeStamp"), TimeStampField);
    RevisionControl = Ini.ReadBool(Section, QStringLiteral("$RevControl"), RevisionControl);
    TStringList indexes;
    // Failing to list the indexes is not fatal: the list stays empty and SearchIsIndex stays
    // false.
    try {
        Target->GetIndexNames(&indexes);
    } catch (const std::exception&) {
    }
    for (int i = 0; i < Target->FieldCount(); ++i) {
        const String name = Target->Fields(i)->FieldName();
        TimpFieldno& e = rec->MapList[size_t(i)];
        // The standard type stores the number of the source field, the others its name. A name is
        // looked up in the layout; one that the layout lacks gives -1, yet the entry still counts
        // as imported because its FieldName is filled.
        if (FimportFilterType == ftStandard)
            e.impFromfield = Ini.ReadInteger(Section, name, -1);
        else {
            e.FieldName = Ini.ReadString(Section, name, String());
            if (!e.FieldName.isEmpty())
                e.impFromfield = rec->IndexOf(e.FieldName);
        }
        const bool imported =
            FimportFilterType == ftStandard ? e.impFromfield >= 0 : !e.FieldName.isEmpty();
        if (rec->SearchField < 0 && name == key && imported) {
            rec->SearchField = i;
            rec->SearchIndex = FimportFilterType == ftStandard ? e.impFromfield : e.impFromfield;
            rec->SearchIsIndex = indexes.IndexOf(name) >= 0;
        }
    }
    const String upper = Section.toUpper();
    // A section without $InUse counts as switched on. The prefix of the section's name decides
    // which of the three switches is set, and import sections set none of them.
    const bool inUse = Ini.ReadBool(Section, QStringLiteral("$InUse"), true);
    if (upper.startsWith(QStringLiteral("CHANGE_")))
        DoChange = inUse;
    else if (upper.startsWith(QStringLiteral("UPDATE_")))
        DoUpdateAdd = inUse;
    else if (upper.startsWith(QStringLiteral("DELETE_")))
        DoDelete = inUse;
    return !key.isEmpty() && !rec->MapList.empty();
}

bool TDBImpRecord::LoadSetup(TmrlTable* Target, const String& ImportFile)
{
    const String file = DefinitionFile(Target);
    if (file.isEmpty() || !fimpRecord)
        return false;
    TMemIniFile ini(file);
    // The section names are those that SaveSetup and SaveTableSetup write: by file name for files,
    // by the source table's own section name for table imports.
    const String section = FimportFilterType == ftTable && fSourceTable
                               ? QStringLiteral("import_") + fSourceTable->IDBSectionName()
                               : QStringLiteral("import_") + FilePart(ImportFile);
    return ReadMappingSection(ini, section, Target);
}

// Builds a mapping without a definition file by matching field names in any letter case; of equal
// source names the first is taken. KeyField, in contrast, must match the target's spelling
// exactly. The result tells whether the key was found and has a source.
bool TDBImpRecord::MergeSetup(TmrlTable* Target, const String& KeyField)
{
    if (!fimpRecord || !Target)
        return false;
    if (!Target->Active())
        Target->Open();
    QStringList source;
    GetSourceFieldNames(source);
    fimpRecord->ClearMapList();
    fimpRecord->SearchField = -1;
    bool keyed = false;
    for (int i = 0; i < Target->FieldCount(); ++i) {
        TimpFieldno e;
        const String name = Target->Fields(i)->FieldName();
        for (int s = 0; s < source.size(); ++s)
            if (source[s].compare(name, Qt::CaseInsensitive) == 0) {
                e.impFromfield = s;
                break;
            }
        fimpRecord->MapList.push_back(e);
        if (!keyed && name == KeyField && e.impFromfield >= 0) {
            // SetSearchField checks the entry in MapList, so it has to come after the push_back
            // above.
            SetSearchField(i);
            keyed = true;
        }
    }
    return keyed;
}

namespace {

// Writes the revision keys, or removes them when no revision field is set.
void WriteRevisionKeys(TCustomIniFile& Ini, const String& Section, const TDBImpRecord& Rec)
{
    const std::pair<const char*, const String*> keys[] = {{"$AddRev", &Rec.AddRevField},
                                                          {"$UpdRev", &Rec.UpdateRevField},
                                                          {"$TimeStamp", &Rec.TimeStampField}};
    bool any = false;
    for (const auto& [key, value] : keys) {
        if (value->isEmpty())
            Ini.DeleteKey(Section, String::fromLatin1(key));
        else {
            Ini.WriteString(Section, String::fromLatin1(key), *value);
            any = true;
        }
    }
    // $RevControl is stored along with at least one of the three fields; without them it is
    // removed, so that no switch is left behind for fields that are gone.
    if (any)
        Ini.WriteBool(Section, QStringLiteral("$RevControl"), Rec.RevisionControl);
    else
        Ini.DeleteKey(Section, QStringLiteral("$RevControl"));
}

// Definition files are kept in UTF-16; an older file is converted once, keeping a ".bak".
std::unique_ptr<TMemIniFile> OpenDefinitionForWrite(const String& File)
{
    if (QFileInfo::exists(File))
        ConvertSettingsFileToUnicode(File);
    return std::make_unique<TMemIniFile>(File, TIniEncoding::Utf16LE);
}

} // namespace

// Stores the mapping as numbers of source fields, the form that ReadMappingSection expects for the
// standard type. Target has to be open, since its field names become the keys.
bool TDBImpRecord::SaveSetup(TmrlTable* Target)
{
    const String file = DefinitionFile(Target);
    if (file.isEmpty() || !fimpRecord || !Target)
        return false;
    auto ini = OpenDefinitionForWrite(file);
    const String section = QStringLiteral("import_") + SourceFileSectionName();
    // The section is built anew, since fields that are no longer mapped would otherwise keep their
    // old entries.
    ini->EraseSection(section);
    ini->WriteString(section, QStringLiteral("$Delimit"), DelimiterToText(fDelimit));
    // Written empty first and replaced in the loop when the key field is mapped. Without such a
    // field the empty entry makes ReadMappingSection answer false.
    ini->WriteString(section, QStringLiteral("$KeyField"), String());
    ini->WriteInteger(section, QStringLiteral("$Codepage"), fCodePage);
    ini->WriteBool(section, QStringLiteral("$Update"), DoUpdate);
    ini->WriteBool(section, QStringLiteral("$AddNew"), DoAdd);
    ini->WriteBool(section, QStringLiteral("$IgnoreNull"), IgnoreNullValues);
    ini->WriteBool(section, QStringLiteral("$FieldNamesRecord"), FieldNamesInFirstRecord);
    WriteRevisionKeys(*ini, section, *this);
    for (size_t i = 0; i < fimpRecord->MapList.size() && int(i) < Target->FieldCount(); ++i) {
        if (fimpRecord->MapList[i].impFromfield < 0)
            continue;
        const String name = Target->Fields(int(i))->FieldName();
        ini->WriteInteger(section, name, fimpRecord->MapList[i].impFromfield);
        if (int(i) == fimpRecord->SearchField)
            ini->WriteString(section, QStringLiteral("$KeyField"), name);
    }
    ini->UpdateFile();
    return true;
}

// Stores names of source fields instead of numbers, so a mapping does not depend on the order of
// the columns in the source table. Delimiter and code page are left out, as they concern text
// files.
bool TDBImpRecord::SaveTableSetup(TmrlTable* Target)
{
    const String file = DefinitionFile(Target);
    if (file.isEmpty() || !fimpRecord || !Target || !fSourceTable)
        return false;
    auto ini = OpenDefinitionForWrite(file);
    const String section = QStringLiteral("import_") + fSourceTable->IDBSectionName();
    ini->EraseSection(section);
    ini->WriteString(section, QStringLiteral("$KeyField"), String());
    ini->WriteBool(section, QStringLiteral("$Update"), DoUpdate);
    ini->WriteBool(section, QStringLiteral("$IgnoreNull"), IgnoreNullValues);
    ini->WriteBool(section, QStringLiteral("$AddNew"), DoAdd);
    WriteRevisionKeys(*ini, section, *this);
    QStringList source;
    GetSourceFieldNames(source);
    for (size_t i = 0; i < fimpRecord->MapList.size() && int(i) < Target->FieldCount(); ++i) {
        const TimpFieldno& e = fimpRecord->MapList[i];
        if (e.impFromfield < 0)
            continue;
        const String name = Target->Fields(int(i))->FieldName();
        // A name kept in the mapping goes first, then the source's name at that position; a number
        // beyond the source's fields gives an empty text.
        const String from = !e.FieldName.isEmpty()           ? e.FieldName
                            : e.impFromfield < source.size() ? source[e.impFromfield]
                                                             : String();
        ini->WriteString(section, name, from);
        if (int(i) == fimpRecord->SearchField)
            ini->WriteString(section, QStringLiteral("$KeyField"), name);
    }
    ini->UpdateFile();
    return true;
}

// Writes a section for each of the delete, change and update records, named by its prefix and the
// source file, such as Change_DATA.TXT. Header records carry no mapping and are passed over.
bool TDBImpRecord::SaveFilterSetup(TmrlTable* Target)
{
    const String file = DefinitionFile(Target);
    if (file.isEmpty() || !Target)
        return false;
    auto ini = OpenDefinitionForWrite(file);
    const String src = SourceFileSectionName();
    for (auto& r : fImpRecords) {
        String prefix;
        bool on = false;
        switch (r->Cmd) {
        case DeleteCmd:
            prefix = QStringLiteral("Delete_");
            on = DoDelete;
            break;
        case ChangeCmd:
            prefix = QStringLiteral("Change_");
            on = DoChange;
            break;
        case UpdateCmd:
            prefix = QStringLiteral("Update_");
            on = DoUpdateAdd;
            break;
        default:
            continue;
        }
        const String section = prefix + src;
        // A kind that is switched off keeps its stored mapping and gets $InUse off, so the mapping
        // is there again when the kind is switched back on.
        if (!on) {
            ini->WriteBool(section, QStringLiteral("$InUse"), false);
            continue;
        }
        ini->EraseSection(section);
        ini->WriteString(section, QStringLiteral("$KeyField"), String());
        ini->WriteBool(section, QStringLiteral("$InUse"), true);
        for (size_t i = 0; i < r->MapList.size() && int(i) < Target->FieldCount(); ++i) {
            const int from = r->MapList[i].impFromfield;
            // The layout's field name is stored instead of its number; numbers outside the layout
            // are left out. ReadMappingSection finds the number again through IndexOf.
            if (from >= 0 && from < int(r->impFields.size()))
                ini->WriteString(section, Target->Fields(int(i))->FieldName(),
                                 r->impFields[size_t(from)].name);
        }
        if (r->SearchField >= 0 && r->SearchField < Target->FieldCount())
            ini->WriteString(section, QStringLiteral("$KeyField"),
                             Target->Fields(r->SearchField)->FieldName());
    }
    ini->UpdateFile();
    return true;
}

// Each line adds one field, and the order of the lines is the order of the fields in the record,
// on which the fixed-width reader relies for its positions. $TYPEID gives the text that marks
// records of this type and adds no field.
void TDBImpRecord::ReadLayoutSection(TCustomIniFile& Layout, const String& Section, TImpRecord& Rec)
{
    TStringList lines;
    Layout.ReadSectionValues(Section, &lines);
    for (int i = 0; i < lines.Count(); ++i) {
        const String line = lines.Strings(i);
        const qsizetype eq = line.indexOf(u'=');
        const String key = (eq >= 0 ? line.left(eq) : line).trimmed();
        const String value = eq >= 0 ? line.mid(eq + 1).trimmed() : String();
        if (key.compare(QStringLiteral("$TYPEID"), Qt::CaseInsensitive) == 0)
            Rec.Typeid = value;
        else if (!key.isEmpty())
            Rec.impFields.push_back(ParseLayoutField(key, value));
    }
}

// Prepares the object for a described format, after import type, file name and connection are set.
// The result is 0 for tables, 1 for a format with one layout, and otherwise the number of delete,
// change and update layouts found.
int TDBImpRecord::LoadFilterSetup(TmrlTable* Target, const TImpFilterRec& Format)
{
    fMultiRecordReaders = IsTextImport(fImportType);
    fDelimit = Format.delimit;
    fImpRecords.clear();
    FimportFilterType = Format.filtertype;
    fIDField = Format.idfield;
    fIDLength = Format.idlength;
    if (Format.filtertype == ftTable)
        return 0;
    TMemIniFile layout(Format.FileName);
    const String def = DefinitionFile(Target);
    std::unique_ptr<TMemIniFile> defIni;
    if (!def.isEmpty() && QFileInfo::exists(def))
        defIni = std::make_unique<TMemIniFile>(def);
    const String src = SourceFileSectionName();
    if (Format.filtertype != ftMultiRecord) {
        if (!fOwnRecord)
            fOwnRecord = std::make_unique<TImpRecord>();
        fimpRecord = fOwnRecord.get();
        *fimpRecord = TImpRecord();
        fimpRecord->Cmd = ImportCmd;
        ReadLayoutSection(layout, QStringLiteral("IMPORT"), *fimpRecord);
        if (defIni)
            ReadMappingSection(*defIni, QStringLiteral("Import_") + src, Target);
        // ReadMappingSection has replaced the delimiter with the one of its section; the format's
        // own has to win, so it is set again.
        fDelimit = Format.delimit;
        return 1;
    }
    const std::pair<const char*, TimpCmd> kinds[] = {
        {"DELETE", DeleteCmd}, {"CHANGE", ChangeCmd}, {"UPDATE", UpdateCmd}, {"HEADER", HeaderCmd}};
    int made = 0;
    for (const auto& [name, cmd] : kinds) {
        auto rec = std::make_unique<TImpRecord>();
        rec->Cmd = cmd;
        const String section = String::fromLatin1(name);
        ReadLayoutSection(layout, section, *rec);
        // A kind with neither fields nor a type text does not occur in this format and gets no
        // record.
        if (rec->impFields.empty() && rec->Typeid.isEmpty())
            continue;
        // ReadMappingSection fills the record that fimpRecord points at, so the pointer moves to
        // the new one first.
        fimpRecord = rec.get();
        if (defIni) {
            // "DELETE" gives "Delete_", the prefix that SaveFilterSetup writes.
            const String prefix = section.left(1) + section.mid(1).toLower() + u'_';
            ReadMappingSection(*defIni, prefix + src, Target);
        } else if (Target && Target->Active())
            rec->MapList.resize(size_t(Target->FieldCount()));
        // Header records are kept so that the readers recognise their lines, but they change no
        // data and are not counted.
        if (cmd != HeaderCmd)
            ++made;
        fImpRecords.push_back(std::move(rec));
    }
    fDelimit = Format.delimit;
    if (!fImpRecords.empty())
        fOwnRecord.reset();
    // No layout is chosen yet: the readers set the pointer for each line by its type, and
    // SelectImpRecord can set it by hand.
    fimpRecord = nullptr;
    return made;
}

// When the format has no record of this kind, the present choice stays.
void TDBImpRecord::SelectImpRecord(TimpCmd Cmd)
{
    if (TImpRecord* r = GetImpRecord(Cmd))
        fimpRecord = r;
}

// The record remains owned by fImpRecords, so the pointer is good until LoadFilterSetup fills that
// list anew. Null means that the kind does not occur.
TImpRecord* TDBImpRecord::GetImpRecord(TimpCmd Cmd) const
{
    for (const auto& r : fImpRecords)
        if (r->Cmd == Cmd)
            return r.get();
    return nullptr;
}

// The switch alone is not enough: the open target table must also have the field for added or for
// updated records. The time stamp field does not count.
bool TDBImpRecord::doRevisionControl() const
{
    if (!RevisionControl || !fTargetTable || !fTargetTable->Active())
        return false;
    for (int i = 0; i < fTargetTable->FieldCount(); ++i) {
        const String n = fTargetTable->Fields(i)->FieldName();
        if ((!AddRevField.isEmpty() && n.compare(AddRevField, Qt::CaseInsensitive) == 0) ||
            (!UpdateRevField.isEmpty() && n.compare(UpdateRevField, Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

namespace {

// The declared size of a text field of the dataset, 0 when there is none.
int DeclaredSize(TmrlDataset* Set, const String& Field)
{
    if (!Set || !Set->Active())
        return 0;
    for (int i = 0; i < Set->FieldCount(); ++i)
        if (Set->Fields(i)->FieldName().compare(Field, Qt::CaseInsensitive) == 0)
            return IsTextField(Set->Fields(i)->DataType()) ? Set->Fields(i)->Size() : 0;
    return 0;
}

} // namespace

// True when the source field is declared longer than the target field, for example 50 against 30.
// Size returns the target's length and MinSize the length it would need. Fields that are not text
// report 0, so they do not count as too short, and workbook connections are left out.
bool TDBImpRecord::FieldLengtViolatedTable(TmrlTable* Target, const String& ToField,
                                           const String& FromField, int& Size, int& MinSize) const
{
    Size = 0;
    MinSize = 0;
    try {
        if (!fDBConnection || !fSourceTable)
            return false;
        switch (fDBConnection->ConnectionType()) {
        case ctExcel:
        case ctExcelImp:
        case ctExcel2007:
        case ctExcel2007imp:
            return false;
        default:
            break;
        }
        Size = DeclaredSize(Target, ToField);
        MinSize = DeclaredSize(fSourceTable.get(), FromField);
        return Size > 0 && MinSize > Size;
    } catch (const std::exception&) {
        return false;
    }
}

// The same comparison for a described format, where the needed length is that given in the layout.
// An unknown source field gives false with both sizes at 0.
bool TDBImpRecord::FieldLengtViolatedMultiRec(TmrlTable* Target, const TImpRecord* Rec,
                                              const String& ToField, const String& FromField,
                                              int& Size, int& MinSize) const
{
    Size = 0;
    MinSize = 0;
    try {
        const int at = Rec ? Rec->IndexOf(FromField) : -1;
        if (at < 0)
            return false;
        Size = DeclaredSize(Target, ToField);
        MinSize = Rec->impFields[size_t(at)].Length;
        return Size > 0 && MinSize > Size;
    } catch (const std::exception&) {
        return false;
    }
}

// --- writers (SQL route) -----------------------------------------------------------------------

void TDBImpRecord::SetTargetTable(TmrlTable* Value)
{
    // The statements belong to one table and one session, so they are dropped when either changes.
    // The driver is compared too, because the same table object may have been connected anew.
    if (fTargetTable != Value ||
        (fFindQuery && Value &&
         fFindQuery->Query().driver() != Value->DBConnection()->Database().driver())) {
        fFindQuery.reset();
        fAddQuery.reset();
        fDeleteQuery.reset();
        fUpdateQueries.clear();
        fFindText.clear();
    }
    fTargetTable = Value;
    if (!Value)
        return;
    if (!Value->Active())
        Value->Open();
    // Without a key no find statement is built. Adding works without one; updating and deleting
    // refuse to run. The mapping must therefore be loaded before this call.
    if (!fimpRecord || fimpRecord->SearchField < 0 ||
        fimpRecord->SearchField >= Value->FieldCount())
        return;
    TmrlDBConnection* c = Value->DBConnection();
    const String text =
        QStringLiteral("Select * from %1 where %2 = ?")
            .arg(QuoteName(c, c->DatabaseTableName(Value->TableName()), true),
                 QuoteName(c, Value->Fields(fimpRecord->SearchField)->FieldName(), false));
    if (text != fFindText) {
        fFindQuery.reset();
        fFindText = text;
        // The delete statement names the key too.
        fDeleteQuery.reset();
    }
}

// Gives the statement in Slot if its text still fits, else prepares a new one. A refusal throws
// EDatabaseError, which the writers turn into a call of the error handler.
TImportStatement& TDBImpRecord::Prepared(std::unique_ptr<TImportStatement>& Slot,
                                         const String& Text)
{
    if (Slot && Slot->Text() != Text)
        Slot.reset();
    if (!Slot) {
        Slot = std::make_unique<TImportStatement>(fTargetTable->DBConnection()->Database(), Text);
        ++fCounters.Prepares;
        const bool guarded = Guarded();
        // A refused PREPARE aborts a server transaction just as a refused EXECUTE does, so it
        // needs the savepoint as well.
        if (const String guard = GuardFor(); !guard.isEmpty()) {
            Savepoint(guard);
            // While fRecordScope is on, one savepoint serves the rest of the record. When it is
            // off, the flag stays false and the next statement sets its own.
            fRecordGuarded = fRecordScope;
        }
        if (!Slot->Prepare(fCounters)) {
            // The text is copied first, because the query that holds the error goes with the slot.
            const String msg = Slot->Query().lastError().text();
            Slot.reset();
            if (guarded)
                Savepoint(QStringLiteral("ROLLBACK TO SAVEPOINT kvnimp"));
            throw EDatabaseError(msg);
        }
    }
    return *Slot;
}

bool TDBImpRecord::Guarded() const
{
    // A server aborts the whole transaction at a refused statement; SQLite keeps it. There each
    // statement gets a savepoint, so that only the refused record is undone.
    TmrlDBConnection* c = fTargetTable->DBConnection();
    return c->InTransaction() && c->Driver() != TDBDriver::SQLite;
}

// Empty means that no savepoint has to be set: there is no transaction, the database is SQLite, or
// the current record already has one.
String TDBImpRecord::GuardFor()
{
    if (!Guarded() || fRecordGuarded)
        return String();
    return QStringLiteral("SAVEPOINT kvnimp");
}

void TDBImpRecord::Savepoint(const String& Command)
{
    // A query of its own leaves the result and the error of the prepared statement readable for
    // the caller.
    QSqlQuery q(fTargetTable->DBConnection()->Database());
    ++fCounters.Statements;
    ++fCounters.RoundTrips;
    q.exec(Command);
}

bool TDBImpRecord::Exec(TImportStatement& Statement, const QVariantList& Values)
{
    const bool guarded = Guarded();
    const String guard = GuardFor();
    if (!guard.isEmpty())
        ++fCounters.Statements;
    bool guardDone = false;
    const bool ok = Statement.Run(Values, guard, fCounters, guardDone);
    if (guardDone)
        fRecordGuarded = fRecordScope;
    if (ok)
        return true;
    if (guarded) {
        // The error is taken before the rollback and given to the connection after it, so that the
        // rollback, a statement on the same connection, does not hide the cause.
        const QSqlError error = Statement.Query().lastError();
        Savepoint(QStringLiteral("ROLLBACK TO SAVEPOINT kvnimp"));
        fTargetTable->DBConnection()->SetLastError(error);
    }
    return false;
}

// An answer of impStatementFailed lets the failure stand; any other answer turns it into impSkip,
// which gives up this record alone.
int TDBImpRecord::StatementFailed(const String& Message)
{
    const int answer = ReportError(impStatementFailed, Message, ESQLimp);
    return answer == impStatementFailed ? impStatementFailed : impSkip;
}

// Fetches the row with the current key into fFoundRow; of several rows with that key the first is
// taken. A statement that fails also gives false, so to SQLUpdateTable it looks like a key that is
// not there.
bool TDBImpRecord::FindRecord()
{
    fFound = false;
    fFoundRow.clear();
    if (!fTargetTable || fFindText.isEmpty())
        return false;
    try {
        TImportStatement& s = Prepared(fFindQuery, fFindText);
        ++fCounters.Statements;
        if (!Exec(s, {SearchStr()}))
            return false;
        QSqlQuery& q = s.Query();
        if (q.next()) {
            const QSqlRecord rec = q.record();
            // The row is stored by target field number, looked up by name, so that SQLUpdateTable
            // can compare fFoundRow at the same index as MapList.
            for (int i = 0; i < fTargetTable->FieldCount(); ++i)
                fFoundRow.append(q.value(rec.indexOf(fTargetTable->Fields(i)->FieldName())));
            fFound = true;
        }
        // Releases the result, so the prepared statement is free for the next record.
        q.finish();
    } catch (const std::exception&) {
        return false;
    }
    return fFound;
}

// False means that the mapping points outside the record, not that the value is empty. IsNull is
// also true for a text of blanks, while Value keeps the blanks.
bool TDBImpRecord::SourceValue(const TimpFieldno& Entry, QVariant& Value, bool& IsNull) const
{
    const int at = Entry.impFromfield;
    if (IsTextImport(fImportType)) {
        if (at < 0 || at >= fValues.size())
            return false;
        Value = fValues[at];
        IsNull = fValues[at].trimmed().isEmpty();
        return true;
    }
    if (!fSourceTable || at < 0 || at >= fSourceTable->FieldCount())
        return false;
    TmrlField* f = fSourceTable->Fields(at);
    IsNull = f->IsNull();
    Value = IsNull ? QVariant() : f->Value();
    if (!IsNull && f->DataType() == ftFloat)
        Value = QVariant(f->Value().toDouble());
    if (!IsNull && IsTextField(f->DataType()))
        IsNull = f->AsString().trimmed().isEmpty();
    return true;
}

bool TDBImpRecord::UsesRevision(const String& Field, const String& RevField) const
{
    // An empty Revision switches both revision fields off; they are then treated like ordinary
    // fields and follow the mapping.
    return !Revision.isEmpty() && !RevField.isEmpty() &&
           Field.compare(RevField, Qt::CaseInsensitive) == 0;
}

// Converts Value to suit the target field. 0 means that the value can be used; another result is
// the handler's answer to a text that is too long, which the writers return at once.
int TDBImpRecord::PrepareValue(int Field, QVariant& Value)
{
    TmrlField* target = fTargetTable->Fields(Field);
    const TFieldType type = target->DataType();
    if (IsTextField(type)) {
        String text = Value.isNull() ? String() : Value.toString();
        if (target->Size() > 0 && text.size() > target->Size()) {
            const int answer = ReportError(impValueTooLong,
                                           QStringLiteral("%1;%2;%3")
                                               .arg(target->FieldName())
                                               .arg(target->Size())
                                               .arg(text.size()),
                                           EimpRec);
            // impSkip here means to cut the text to the field's size and go on with the record.
            // Another answer goes back to the caller with Value unchanged.
            if (answer != impSkip)
                return answer;
            text.truncate(target->Size());
        }
        // A null from a source table stays null, while a text import passes its text on even when
        // it is empty.
        Value = Value.isNull() && !IsTextImport(fImportType) ? QVariant() : QVariant(text);
        return 0;
    }
    if (type == ftBoolean) {
        if (Value.isNull())
            return 0;
        if (Value.typeId() == QMetaType::Double)
            Value = Value.toDouble() > 0;
        else if (Value.typeId() == QMetaType::QString)
            Value = TextToBoolean(Value.toString());
        else
            Value = Value.toBool();
        return 0;
    }
    if (Value.typeId() == QMetaType::QString) {
        const String text = Value.toString().trimmed();
        // Blank text has no meaning as a number or a date, so it is stored as NULL.
        if (text.isEmpty()) {
            Value = QVariant();
            return 0;
        }
        if (IsNumberField(type)) {
            bool ok = false;
            // The locale's notation is tried first, then the plain one with a point. Whole-number
            // fields drop the decimals, so 7.9 becomes 7. Text that fits neither is left as it is
            // for the database to judge.
            double d = QLocale().toDouble(text, &ok);
            if (!ok)
                d = text.toDouble(&ok);
            if (ok)
                Value = (type == ftFloat || type == ftCurrency || type == ftBCD)
                            ? QVariant(d)
                            : QVariant(qlonglong(d));
        }
    }
    return 0;
}

namespace {

// Equal as the user sees them: texts as texts, numbers and booleans by value.
bool SameValue(const QVariant& Source, const QVariant& Found, bool TextField)
{
    // For text fields null and the empty text count as equal, so they cause no update. In other
    // fields null is compared as an empty text, which makes it differ from 0.
    if (TextField || Source.isNull() || Found.isNull())
        return (Source.isNull() ? String() : Source.toString()) ==
               (Found.isNull() ? String() : Found.toString());
    if (Source.typeId() == QMetaType::Bool)
        return Source.toBool() == Found.toBool();
    bool a = false, b = false;
    const double x = Source.toDouble(&a), y = Found.toDouble(&b);
    if (a && b)
        return x == y;
    return Source.toString() == Found.toString();
}

} // namespace

// Inserts the current record and returns the number of rows, or impSkip, impStatementFailed or the
// handler's answer. Revision and time stamp go before the mapping, so a source value mapped to
// such a field is not used. Blank source values are inserted too; IgnoreNullValues plays no part
// here.
int TDBImpRecord::SQLAddToTable()
{
    if (!fTargetTable || !fimpRecord)
        return impStatementFailed;
    TmrlDBConnection* c = fTargetTable->DBConnection();
    QVariantList values;
    QStringList columns;
    // The clock and its local time are read only for a time stamp field.
    const String now =
        TimeStampField.isEmpty() ? String() : QDateTime::currentDateTime().toString(Qt::ISODate);
    for (int i = 0; i < fTargetTable->FieldCount(); ++i) {
        const String name = fTargetTable->Fields(i)->FieldName();
        QVariant v;
        if (UsesRevision(name, AddRevField))
            v = Revision;
        else if (!TimeStampField.isEmpty() &&
                 name.compare(TimeStampField, Qt::CaseInsensitive) == 0)
            v = now;
        else {
            if (size_t(i) >= fimpRecord->MapList.size() ||
                fimpRecord->MapList[size_t(i)].impFromfield < 0)
                continue;
            bool isNull = false;
            if (!SourceValue(fimpRecord->MapList[size_t(i)], v, isNull))
                return StatementFailed(
                    QStringLiteral("%1").arg(fimpRecord->MapList[size_t(i)].impFromfield));
            const int rc = PrepareValue(i, v);
            if (rc != 0)
                return rc;
        }
        // Both lists grow together, so the value at a position belongs to the column at that
        // position.
        columns.append(QuoteName(c, name, false));
        values.append(v);
    }
    if (columns.isEmpty())
        return impSkip;
    const String text =
        QStringLiteral("INSERT INTO %1\n(%2)\nValues(%3)")
            .arg(QuoteName(c, c->DatabaseTableName(fTargetTable->TableName()), true),
                 columns.join(QStringLiteral(", ")),
                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    // The columns are the same for every record of an import: one statement serves.
    try {
        TImportStatement& s = Prepared(fAddQuery, text);
        ++fCounters.Statements;
        if (!Exec(s, values))
            return StatementFailed(s.Query().lastError().text());
        // Qt gives -1 when the number of rows cannot be determined. The statement succeeded, so at
        // least one row is reported.
        return std::max(1, s.Query().numRowsAffected());
    } catch (const std::exception& E) {
        return StatementFailed(String::fromUtf8(E.what()));
    }
}

// Reads the stored row first and writes only the fields that differ. The result is the number of
// rows, impNotFound without such a row, impSkip when nothing differs, or the code of a failure.
int TDBImpRecord::SQLUpdateTable()
{
    if (!fTargetTable || !fimpRecord || fimpRecord->SearchField < 0)
        return impStatementFailed;
    if (!FindRecord())
        return impNotFound;
    TmrlDBConnection* c = fTargetTable->DBConnection();
    QStringList lines;
    QVariantList values;
    // The clock and its local time are read only for a time stamp field.
    const String now =
        TimeStampField.isEmpty() ? String() : QDateTime::currentDateTime().toString(Qt::ISODate);
    int changed = 0;
    QStringList revLines;
    QVariantList revValues;
    for (int i = 0; i < fTargetTable->FieldCount(); ++i) {
        const String name = fTargetTable->Fields(i)->FieldName();
        const String line = QuoteName(c, name, false) + QStringLiteral("= ?");
        // Kept apart from the other fields and not counted as changes: a new revision or time
        // alone must not cause an update.
        if (UsesRevision(name, UpdateRevField)) {
            revLines.append(line);
            revValues.append(Revision);
            continue;
        }
        if (!TimeStampField.isEmpty() && name.compare(TimeStampField, Qt::CaseInsensitive) == 0) {
            revLines.append(line);
            revValues.append(now);
            continue;
        }
        if (size_t(i) >= fimpRecord->MapList.size() ||
            fimpRecord->MapList[size_t(i)].impFromfield < 0)
            continue;
        QVariant v;
        bool isNull = false;
        if (!SourceValue(fimpRecord->MapList[size_t(i)], v, isNull))
            return StatementFailed(
                QStringLiteral("%1").arg(fimpRecord->MapList[size_t(i)].impFromfield));
        // With IgnoreNullValues a blank source value leaves the stored one alone; without it the
        // stored value is overwritten.
        if (IgnoreNullValues && isNull)
            continue;
        const int rc = PrepareValue(i, v);
        if (rc != 0)
            return rc;
        // The comparison comes after PrepareValue, so both sides have the target's type and a text
        // already cut to size does not look changed at each import.
        if (SameValue(v, fFoundRow.value(i), IsTextField(fTargetTable->Fields(i)->DataType())))
            continue;
        ++changed;
        lines.append(line);
        values.append(v);
    }
    if (changed == 0)
        return impSkip;
    // Revision and time stamp lead, as the field order gives them.
    lines = revLines + lines;
    // Must be joined in the same order as the lines above, since the values are bound by position.
    values = revValues + values;
    const String text =
        QStringLiteral("UPDATE %1\nSET\n%2\nWHERE %3= ?")
            .arg(QuoteName(c, c->DatabaseTableName(fTargetTable->TableName()), true),
                 lines.join(QStringLiteral("\n,")),
                 QuoteName(c, fTargetTable->Fields(fimpRecord->SearchField)->FieldName(), false));
    try {
        // The text depends on which fields changed, so the map keeps one prepared statement for
        // each combination, and records that change the same fields share it.
        TImportStatement& s = Prepared(fUpdateQueries[text], text);
        // The key belongs to the last question mark, the one in WHERE, so it is added after the
        // field values.
        values.append(SearchStr());
        ++fCounters.Statements;
        if (!Exec(s, values))
            return StatementFailed(s.Query().lastError().text());
        const int n = s.Query().numRowsAffected();
        return n > 0 ? n : impNotFound;
    } catch (const std::exception& E) {
        return StatementFailed(String::fromUtf8(E.what()));
    }
}

// Removes the rows with the current key and returns how many there were; 0 means that the key was
// not found. The row is not looked up first, so fFound and fFoundRow keep what the last FindRecord
// left.
int TDBImpRecord::SQLDeleteFromTable()
{
    if (!fTargetTable || !fimpRecord || fimpRecord->SearchField < 0)
        return impStatementFailed;
    TmrlDBConnection* c = fTargetTable->DBConnection();
    const String text =
        QStringLiteral("DELETE FROM %1\nWhere %2=?")
            .arg(QuoteName(c, c->DatabaseTableName(fTargetTable->TableName()), true),
                 QuoteName(c, fTargetTable->Fields(fimpRecord->SearchField)->FieldName(), false));
    try {
        TImportStatement& s = Prepared(fDeleteQuery, text);
        ++fCounters.Statements;
        if (!Exec(s, {SearchStr()}))
            return StatementFailed(s.Query().lastError().text());
        return s.Query().numRowsAffected();
    } catch (const std::exception& E) {
        return StatementFailed(String::fromUtf8(E.what()));
    }
}

} // namespace kvndb
