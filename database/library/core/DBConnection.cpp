#include "database/library/core/DBConnection.h"

#include "database/library/core/AccessImport.h"
#include "database/library/core/EngineRoutines.h"
#include "database/library/core/PathRoutines.h"
#include "database/library/core/WorkbookImport.h"
#include "foundation/FileNames.h"
#include "foundation/Paths.h"
#include "platform/rtl/LazyModule.h"
#include "platform/rtl/TextEncoding.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct TConnPair {
    String Key;
    String Value;
};

String NormalKey(const String& Key)
{
    String k = Key.trimmed();
    if (k.endsWith(u'='))
        k.chop(1);
    return k.trimmed().toUpper();
}

// Key=Value pairs separated by ";"; a value may be quoted with " or ' (the quote doubled inside).
std::vector<TConnPair> ParseConnectionString(const String& S)
{
    std::vector<TConnPair> pairs;
    qsizetype i = 0;
    const qsizetype n = S.size();
    while (i < n) {
        while (i < n && (S[i] == u';' || S[i].isSpace()))
            ++i;
        if (i >= n)
            break;
        const qsizetype keyStart = i;
        while (i < n && S[i] != u'=' && S[i] != u';')
            ++i;
        TConnPair pair{S.mid(keyStart, i - keyStart).trimmed(), String()};
        if (i < n && S[i] == u'=') {
            ++i;
            while (i < n && S[i] == u' ')
                ++i;
            if (i < n && (S[i] == u'"' || S[i] == u'\'')) {
                const QChar quote = S[i++];
                while (i < n) {
                    if (S[i] == quote) {
                        if (i + 1 < n && S[i + 1] == quote) {
                            pair.Value += quote;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    pair.Value += S[i++];
                }
                while (i < n && S[i] != u';')
                    ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < n && S[i] != u';')
                    ++i;
                pair.Value = S.mid(valueStart, i - valueStart).trimmed();
            }
        }
        pairs.push_back(pair);
    }
    return pairs;
}

String QuoteConnValue(const String& Value)
{
    const bool needs = Value.contains(u';') || Value.contains(u'"') || Value.contains(u'\'') ||
                       Value != Value.trimmed();
    if (!needs)
        return Value;
    String doubled = Value;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

String JoinConnectionString(const std::vector<TConnPair>& Pairs)
{
    QStringList parts;
    for (const TConnPair& p : Pairs)
        parts << p.Key + u'=' + QuoteConnValue(p.Value);
    return parts.join(u';');
}

const TConnPair* FindPair(const std::vector<TConnPair>& Pairs, const String& Key)
{
    const String k = NormalKey(Key);
    for (const TConnPair& p : Pairs)
        if (p.Key.toUpper() == k)
            return &p;
    return nullptr;
}

bool StartsWithFileName(const String& S)
{
    return S.left(10).toUpper() == u"FILE NAME=";
}

std::unique_ptr<dblib::TNameStringList> GProviders;
QAtomicInt GConnectionCounter;

String ChooseProvider(const String& Wanted)
{
    dblib::TNameStringList* list = LoadProviderNames();
    String chosen;
    for (int i = 0; i < list->Count(); ++i)
        if (list->Strings(i).toUpper().contains(Wanted))
            chosen = list->Strings(i);
    return chosen;
}

String QuoteParts(const String& Name, QChar Start, QChar End)
{
    const String doubledEnd = String(End) + End;
    const auto quote = [&](const String& part) {
        return Start + String(part).replace(End, doubledEnd) + End;
    };
    if (!Name.contains(u'.'))
        return quote(Name);
    QStringList parts = Name.split(u'.');
    for (String& part : parts)
        part = quote(part);
    return parts.join(u'.');
}

String NativeDatabaseFile(const String& Name)
{
    return ResolveFileName(Name);
}

} // namespace

String GetConnectionStringValue(const String& Text, const String& Key)
{
    String source = Text;
    if (StartsWithFileName(Text)) {
        try {
            source = ReadDataLinkFile(Text.mid(10, 260));
        } catch (const Exception&) {
            return String();
        }
    }
    const std::vector<TConnPair> pairs = ParseConnectionString(source);
    const TConnPair* p = FindPair(pairs, Key);
    return p ? p->Value : String();
}

void SetConnectionStringValue(String& Text, const String& Key, const String& Value)
{
    std::vector<TConnPair> pairs = ParseConnectionString(Text);
    const String k = NormalKey(Key);
    for (TConnPair& p : pairs)
        if (p.Key.toUpper() == k) {
            p.Value = Value;
            Text = JoinConnectionString(pairs);
            return;
        }
    String key = Key.trimmed();
    if (key.endsWith(u'='))
        key.chop(1);
    pairs.push_back({key, Value});
    Text = JoinConnectionString(pairs);
}

String ReadDataLinkFile(const String& FileName)
{
    QFile file(ResolveFileName(FileName));
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot read the data-link file \"%1\": %2")
                              .arg(FileName, file.errorString()));
    TTextEncoding encoding = TTextEncoding::Utf8;
    const String text = DecodeText(file.readAll(), encoding);
    for (const String& line :
         text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        const String trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'['))
            continue;
        return trimmed;
    }
    return String();
}

String MaskConnectionString(const String& Text)
{
    static const QRegularExpression secret(
        QStringLiteral("((?:^|;)\\s*(?:[^;=]*\\b)?(?:password|pwd)\\s*=\\s*)(\"(?:[^\"]|\"\")*\"|'("
                       "?:[^']|'')*'|[^;]*)"),
        QRegularExpression::CaseInsensitiveOption);
    String masked = Text;
    masked.replace(secret, QStringLiteral("\\1***"));
    return masked;
}

String StripConnectionSecrets(const String& Text)
{
    std::vector<TConnPair> kept;
    for (const TConnPair& p : ParseConnectionString(Text)) {
        const String k = NormalKey(p.Key);
        if (!k.endsWith(u"PASSWORD") && !k.endsWith(u"PWD"))
            kept.push_back(p);
    }
    return JoinConnectionString(kept);
}

dblib::TNameStringList* LoadProviderNames(bool Refill)
{
    if (GProviders && !Refill)
        return GProviders.get();
    if (!GProviders)
        GProviders = std::make_unique<dblib::TNameStringList>();
    GProviders->Clear();
    if (QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        GProviders->Add(QStringLiteral("SQLite"));
    if (QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        GProviders->Add(QStringLiteral("PostgreSQL"));
    if (QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        GProviders->Add(QStringLiteral("MSDASQL"));
    GProviders->Sort();
    return GProviders.get();
}

EDBNotADatabase::EDBNotADatabase(const String& FileName, const String& Reason)
    : EDBNotADatabase(FileName, Reason,
                      QStringLiteral("The file \"%1\" is not a database: %2").arg(FileName, Reason))
{}

EDBNotADatabase::EDBNotADatabase(const String& FileName, const String& Reason,
                                 const String& Message)
    : EDatabaseError(Message), fFileName(FileName), fReason(Reason)
{}

namespace {

quint32 BigEndian(const QByteArray& Bytes, int At, int Size)
{
    quint32 value = 0;
    for (int i = 0; i < Size; ++i)
        value = (value << 8) | uchar(Bytes[At + i]);
    return value;
}

// Why an SQLite file is shorter than its header says, or empty when it is whole. Such a file
// opens and lists its tables; its rows fail later, one statement at a time. A journal or
// write-ahead log beside it may still make it whole.
String CutShortSQLiteFile(const String& FileName)
{
    if (QFileInfo::exists(FileName + QStringLiteral("-journal")) ||
        QFileInfo::exists(FileName + QStringLiteral("-wal")))
        return String();
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return String();
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return String();
    const quint32 pageSize = BigEndian(header, 16, 2) == 1 ? 65536 : BigEndian(header, 16, 2);
    const quint32 pages = BigEndian(header, 28, 4);
    // The page count holds only while its version stamp is the change counter.
    if (pages == 0 || BigEndian(header, 92, 4) != BigEndian(header, 24, 4))
        return String();
    const qint64 size = qint64(pageSize) * pages;
    if (file.size() >= size)
        return String();
    return QStringLiteral("it is cut short (%1 of its %2 bytes)").arg(file.size()).arg(size);
}

} // namespace

bool IsSQLiteFile(const String& FileName)
{
    QFile file(ResolveFileName(FileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

TmrlDBConnection::TmrlDBConnection(const String& ConnectString, TmrlDBConnectionType Kind,
                                   bool ReadOnly)
    : fConnectionType(Kind), fConnectString(ConnectString)
{
    // QtSql's connection names are process-wide: the counter's address keeps a host's names and
    // the shared library's apart.
    fQtName = QStringLiteral("mrldb_%1_%2")
                  .arg(quintptr(&GConnectionCounter), 0, 16)
                  .arg(GConnectionCounter.fetchAndAddRelaxed(1) + 1);
    ResolveKind();
    BuildEngineString();
    if (ReadOnly && fDBEngine == engADO)
        fReadOnly = true;
}

TmrlDBConnection* TmrlDBConnection::Attach(const String& QtConnectionName)
{
    if (!QSqlDatabase::contains(QtConnectionName))
        throw EDatabaseError(
            QStringLiteral("No database connection named \"%1\"").arg(QtConnectionName));
    auto* conn = new TmrlDBConnection();
    conn->fQtName = QtConnectionName;
    conn->fOwnsConnection = false;
    conn->fConnectionType = ctADOConnectString;
    conn->fDBEngine = engADO;
    const QSqlDatabase db = QSqlDatabase::database(QtConnectionName, false);
    if (db.driverName() == u"QSQLITE") {
        conn->fDriverName = QStringLiteral("SQLite");
        conn->SetBracketQuotes();
    } else {
        conn->fDriverName =
            db.driverName() == u"QPSQL" ? QStringLiteral("PostgreSQL") : QStringLiteral("MSDASQL");
        conn->SetDoubleQuotes();
    }
    conn->fEngineString = QStringLiteral("Provider=") + conn->fDriverName;
    return conn;
}

TmrlDBConnection::~TmrlDBConnection()
{
    if (!fOwnsConnection || !QSqlDatabase::contains(fQtName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(fQtName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(fQtName);
}

void TmrlDBConnection::ResolveKind()
{
    if (fConnectionType != ctUnknown)
        return;
    const String ext = ExtractFileNamePart(1, fConnectString).toLower();
    if (ext == u".udl")
        fConnectionType = ctUDL;
    else if (ext == u".mdb" || ext == u".mde")
        fConnectionType = ctAccess;
    else if (ext == u".accdb")
        fConnectionType = ctAccess2007;
    else if (ext == u".xls")
        fConnectionType = ctExcel;
    else if (ext == u".xlsx")
        fConnectionType = ctExcel2007;
    else if (ext == u".sqlite" || ext == u".sqlite3" || ext == u".db3" ||
             IsSQLiteFile(fConnectString))
        fConnectionType = ctSQLite;
    else if (ext == u".dbf")
        fConnectionType = ctdBase;
    else if (ext == u".db")
        fConnectionType = ctParadox;
}

void TmrlDBConnection::BuildEngineString()
{
    const auto fileString = [this](const String& providerWanted, const char16_t* dataSourceKey) {
        fDriverName = ChooseProvider(providerWanted);
        String s = fDriverName.isEmpty() ? String() : QStringLiteral("Provider=") + fDriverName;
        return s + u';' + String::fromUtf16(dataSourceKey) + u'=' + fConnectString;
    };
    switch (fConnectionType) {
    case ctAccess:
        fEngineString = fileString(QStringLiteral("MICROSOFT.JET.OLEDB"), u"DATA SOURCE");
        SetBracketQuotes();
        break;
    case ctAccess2007:
        fEngineString = fileString(QStringLiteral("MICROSOFT.ACE.OLEDB"), u"DATA SOURCE");
        SetBracketQuotes();
        break;
    case ctSQLite:
        fDriverName = QStringLiteral("SQLite");
        fEngineString = QStringLiteral("Provider=SQLite;Data Source=") + fConnectString;
        SetBracketQuotes();
        break;
    case ctUDL:
        fEngineString = ReadDataLinkFile(fConnectString);
        fLoginPrompt = fEngineString.contains(u"User ID=");
        fDriverName = GetConnectionStringValue(fEngineString, QStringLiteral("PROVIDER="));
        if (isSQLOLEDB())
            SetSQLTrueFalse(1, 0);
        break;
    case ctADOConnectString:
        fEngineString = fConnectString;
        fDriverName = GetConnectionStringValue(fEngineString, QStringLiteral("PROVIDER="));
        break;
    case ctExcel:
    case ctExcelImp:
    case ctExcel2007:
    case ctExcel2007imp: {
        const bool is2007 = fConnectionType == ctExcel2007 || fConnectionType == ctExcel2007imp;
        const bool import = fConnectionType == ctExcelImp || fConnectionType == ctExcel2007imp;
        const String version =
            is2007 ? QStringLiteral("Excel 12.0;") : QStringLiteral("Excel 8.0;");
        fEngineString = fileString(is2007 ? QStringLiteral("MICROSOFT.ACE.OLEDB")
                                          : QStringLiteral("MICROSOFT.JET.OLEDB"),
                                   u"Data Source") +
                        QStringLiteral(";Extended Properties=\"") + version +
                        (import ? QStringLiteral(" IMEX=1; HDR=No;") : String()) + u'"';
        SetBracketQuotes();
        break;
    }
    default:
        return;
    }
    fDBEngine = engADO;
    if (fConnectionType == ctUDL || fConnectionType == ctADOConnectString) {
        if (Driver() == TDBDriver::SQLite)
            SetBracketQuotes();
        else
            SetDoubleQuotes();
    }
}

void TmrlDBConnection::SetBracketQuotes()
{
    fStartQuote = fStartFieldQuote = u'[';
    fEndQuote = fEndFieldQuote = u']';
}

void TmrlDBConnection::SetDoubleQuotes()
{
    fStartQuote = fStartFieldQuote = fEndQuote = fEndFieldQuote = u'"';
}

void TmrlDBConnection::SetSQLTrueFalse(const QVariant& TrueValue, const QVariant& FalseValue)
{
    FSQLTrueValue = TrueValue;
    FSQLFalseValue = FalseValue;
}

TDBDriver TmrlDBConnection::Driver() const
{
    if (fDBEngine != engADO)
        return TDBDriver::None;
    if (!fOwnsConnection) {
        const String d = QSqlDatabase::database(fQtName, false).driverName();
        return d == u"QSQLITE" ? TDBDriver::SQLite
               : d == u"QPSQL" ? TDBDriver::PostgreSQL
                               : TDBDriver::ODBC;
    }
    switch (fConnectionType) {
    case ctSQLite:
        return TDBDriver::SQLite;
    case ctAccess:
    case ctAccess2007:
        // Our own Access databases are SQLite files; Jet files are read through an SQLite copy.
        return TDBDriver::SQLite;
    case ctExcel:
    case ctExcelImp:
    case ctExcel2007:
    case ctExcel2007imp:
        // Workbooks are read through an SQLite copy.
        return TDBDriver::SQLite;
    case ctUDL:
    case ctADOConnectString: {
        const String provider = fDriverName.toUpper();
        if (provider == u"SQLITE")
            return TDBDriver::SQLite;
        if (provider == u"POSTGRESQL")
            return TDBDriver::PostgreSQL;
        const std::vector<TConnPair> pairs = ParseConnectionString(fEngineString);
        if (provider.startsWith(u"MSDASQL") ||
            (provider.isEmpty() &&
             (FindPair(pairs, QStringLiteral("DSN")) || FindPair(pairs, QStringLiteral("DRIVER")))))
            return TDBDriver::ODBC;
        if (provider.contains(u"MICROSOFT.JET.OLEDB") ||
            provider.contains(u"MICROSOFT.ACE.OLEDB")) {
            const TConnPair* source = FindPair(pairs, QStringLiteral("DATA SOURCE"));
            if (source && (IsSQLiteFile(source->Value) || IsAccessDatabaseFile(source->Value)))
                return TDBDriver::SQLite;
        }
        return TDBDriver::None;
    }
    default:
        return TDBDriver::None;
    }
}

QSqlDatabase TmrlDBConnection::Database() const
{
    return QSqlDatabase::database(fQtName, false);
}

bool TmrlDBConnection::Connected() const
{
    return fDBEngine == engADO && QSqlDatabase::contains(fQtName) && Database().isOpen();
}

bool TmrlDBConnection::ProviderContains(const String& Text) const
{
    if (fDBEngine != engADO)
        return false;
    if (fDriverName.contains(Text) || fEngineString.contains(Text))
        return true;
    if (fEngineString.contains(u"File Name")) {
        try {
            return ReadDataLinkFile(fConnectString).contains(Text);
        } catch (const Exception&) {
            return false;
        }
    }
    return false;
}

bool TmrlDBConnection::isXLSX() const
{
    return isAceOLEDB() && fDBEngine == engADO && fEngineString.toUpper().contains(u".XLSX");
}

int TmrlDBConnection::JetEngineType() const
{
    if (fDBEngine != engADO)
        return 0;
    const String upper = fEngineString.toUpper();
    const qsizetype at = upper.indexOf(u"JET OLEDB:ENGINE TYPE");
    if (at < 0)
        return 0;
    const qsizetype eq = upper.indexOf(u'=', at);
    if (eq < 0)
        return 0;
    qsizetype end = upper.indexOf(u';', eq);
    if (end < 0)
        end = upper.size();
    bool ok = false;
    const int value = fEngineString.mid(eq + 1, end - eq - 1).trimmed().toInt(&ok);
    return ok ? value : 0;
}

String TmrlDBConnection::CredentialValue(const String& Key) const
{
    String source;
    if (fConnectionType == ctUDL) {
        source = StartsWithFileName(fConnectString) ? fConnectString
                                                    : QStringLiteral("FILE NAME=") + fConnectString;
    } else if (fConnectionType == ctADOConnectString)
        source = fConnectString;
    else
        return String();
    return GetConnectionStringValue(source, Key);
}

void TmrlDBConnection::ConfigureDatabase(QSqlDatabase& Db, const String& User, const String& Pass)
{
    const std::vector<TConnPair> pairs = ParseConnectionString(fEngineString);
    const auto value = [&pairs](const char* key) {
        const TConnPair* p = FindPair(pairs, QString::fromLatin1(key));
        return p ? p->Value : String();
    };
    const String user = User.isEmpty() ? value("USER ID") : User;
    const String pass = Pass.isEmpty() ? value("PASSWORD") : Pass;
    switch (Driver()) {
    case TDBDriver::SQLite: {
        String file = fConnectString;
        if (fConnectionType == ctUDL || fConnectionType == ctADOConnectString)
            file = value("DATA SOURCE");
        const bool workbook = fConnectionType == ctExcel || fConnectionType == ctExcelImp ||
                              fConnectionType == ctExcel2007 || fConnectionType == ctExcel2007imp;
        const String native = NativeDatabaseFile(file);
        fDatabaseFile = native;
        // SQLite would take an empty file for an empty database, and the Access reader has no
        // first page to look at: either way it is no database anybody chose.
        if (const QFileInfo info(native); info.isFile() && info.size() == 0)
            throw EDBNotADatabase(native, QStringLiteral("it is empty"));
        // A file that is not an SQLite database is an Access file on these kinds.
        const bool access = !workbook && !IsSQLiteFile(native) &&
                            (fConnectionType == ctAccess || fConnectionType == ctAccess2007 ||
                             IsAccessDatabaseFile(native));
        Db.setDatabaseName(
            workbook ? ImportedWorkbook(native)
            : access ? ImportedAccessDatabase(
                           native, Pass.isEmpty() ? value("JET OLEDB:DATABASE PASSWORD") : Pass)
                     : native);
        fImportCopy = workbook || access;
        if (fReadOnly || fImportCopy)
            Db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        break;
    }
    case TDBDriver::PostgreSQL: {
        Db.setHostName(value("DATA SOURCE"));
        const String port = value("PORT");
        if (!port.isEmpty())
            Db.setPort(port.toInt());
        Db.setDatabaseName(value("INITIAL CATALOG"));
        Db.setUserName(user);
        Db.setPassword(pass);
        // Read-only holds in the session itself, so no statement typed by the user can write.
        Db.setConnectOptions(
            fReadOnly ? QStringLiteral("options='-c default_transaction_read_only=on'") : String());
        break;
    }
    case TDBDriver::ODBC: {
        std::vector<TConnPair> odbc;
        for (const TConnPair& p : pairs) {
            const String k = p.Key.toUpper();
            if (k != u"PROVIDER" && k != u"USER ID" && k != u"PASSWORD" &&
                k != u"PERSIST SECURITY INFO")
                odbc.push_back(p);
        }
        Db.setDatabaseName(JoinConnectionString(odbc));
        Db.setUserName(user);
        Db.setPassword(pass);
        Db.setConnectOptions(fReadOnly ? QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY")
                                       : String());
        break;
    }
    case TDBDriver::None:
        break;
    }
}

namespace {

// Text columns of imported Access databases compare without regard to case, as there.
} // namespace

void TmrlDBConnection::SetDatabasePassword(const String& Password)
{
    SetConnectionStringValue(fEngineString, QStringLiteral("Jet OLEDB:Database Password"),
                             Password);
}

void TmrlDBConnection::PrepareSQLite(QSqlDatabase& Db)
{
    PrepareSQLiteConnection(Db);
}

const TEngineRoutines& EngineRoutines()
{
    static TLazyModule Module(EngineModuleFile, EngineEntry, EngineVersion);
    try {
        return Module.Routines<TEngineRoutines>();
    } catch (const Exception& E) {
        throw EDatabaseError(E.Message());
    }
}

void PrepareSQLiteConnection(QSqlDatabase& Db)
{
    const QVariant handle = Db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        if (void* raw = *static_cast<void* const*>(handle.constData()))
            EngineRoutines().PrepareSqlite(raw);
    }
    // As on the servers, LIKE keeps letter case.
    QSqlQuery(QStringLiteral("PRAGMA case_sensitive_like = ON"), Db);
}

void TmrlDBConnection::OpenWith(const String& User, const String& Pass)
{
    if (fDBEngine != engADO || Connected())
        return;
    const TDBDriver driver = Driver();
    if (driver == TDBDriver::None) {
        const String what = fConnectionType == ctUDL || fConnectionType == ctADOConnectString
                                ? QStringLiteral("the provider \"%1\"").arg(fDriverName)
                                : QStringLiteral("the file \"%1\"").arg(fConnectString);
        throw EDatabaseError(
            QStringLiteral("Cannot open %1: this kind of database is not supported (%2)")
                .arg(what, MaskConnectionString(fEngineString)));
    }
    if (!QSqlDatabase::contains(fQtName)) {
        const char* name = driver == TDBDriver::SQLite       ? "QSQLITE"
                           : driver == TDBDriver::PostgreSQL ? "QPSQL"
                                                             : "QODBC";
        QSqlDatabase::addDatabase(QString::fromLatin1(name), fQtName);
    }
    QSqlDatabase db = Database();
    if (driver == TDBDriver::SQLite) {
        const String file = db.databaseName();
        ConfigureDatabase(db, User, Pass);
        if (!QFileInfo(db.databaseName()).isFile())
            throw EDatabaseError(
                QStringLiteral("The database file \"%1\" does not exist").arg(fConnectString));
        (void)file;
    } else
        ConfigureDatabase(db, User, Pass);
    if (!db.open()) {
        const String message = db.lastError().text();
        db.setPassword(String());
        throw EDatabaseError(
            QStringLiteral("Cannot open the database %1: %2")
                .arg(MaskConnectionString(fEngineString), MaskConnectionString(message)));
    }
    if (driver == TDBDriver::SQLite) {
        // SQLite opens any file and reads it only when asked: a file that is no database would
        // show as one without tables.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const String message = probe.lastError().databaseText();
            probe = QSqlQuery();
            db.close();
            throw EDBNotADatabase(fDatabaseFile, message);
        }
        if (const String cut = fImportCopy ? String() : CutShortSQLiteFile(fDatabaseFile);
            !cut.isEmpty()) {
            probe = QSqlQuery();
            db.close();
            throw EDBNotADatabase(fDatabaseFile, cut);
        }
    }
    SchemaChanged();
    if (driver == TDBDriver::SQLite)
        PrepareSQLite(db);
    else if (driver == TDBDriver::ODBC &&
             fEngineString.contains(QStringLiteral("SQLite"), Qt::CaseInsensitive))
        // SQLite behind ODBC: LIKE keeps letter case here too.
        QSqlQuery(QStringLiteral("PRAGMA case_sensitive_like = ON"), db);
}

void TmrlDBConnection::Open(const String& User, const String& Pass)
{
    if (fDBEngine != engADO)
        return;
    FUserName = User;
    FPassword = Pass;
    OpenWith(User, Pass);
}

void TmrlDBConnection::Open()
{
    OpenWith(String(), String());
}

void TmrlDBConnection::Close()
{
    if (!Connected())
        return;
    Database().close();
    fTransLevel = 0;
    SchemaChanged();
}

bool TmrlDBConnection::RequireUserID() const
{
    switch (fConnectionType) {
    case ctUDL:
    case ctADOConnectString: {
        if (GetConnectionStringValue(fEngineString, QStringLiteral("PERSIST SECURITY INFO="))
                    .toUpper() == u"TRUE" ||
            !GetConnectionStringValue(fEngineString, QStringLiteral("INTEGRATED SECURITY="))
                 .isEmpty())
            return false;
        if (fDriverName.contains(u"MSDAOSP") || fDriverName.contains(u"Microsoft.Jet.OLEDB") ||
            fDriverName.contains(u"Microsoft.ACE.OLEDB") || Driver() == TDBDriver::SQLite)
            return false;
        return true;
    }
    case ctBDEAlias: {
        const String p = fDriverName.toUpper();
        for (const char16_t* word : {u"STANDARD", u"DBASE", u"PARADOX", u"FOXPRO", u"ACCESS"})
            if (p.contains(String::fromUtf16(word)))
                return false;
        return true;
    }
    case ctBDEFile:
    case ctUnknown:
        return true;
    default:
        return false;
    }
}

bool TmrlDBConnection::CheckConnection(bool& Reconnected, const QSqlError* Error)
{
    const bool wasOpen = Connected();
    Reconnected = false;
    const TDBDriver driver = Driver();
    if (driver != TDBDriver::PostgreSQL && driver != TDBDriver::ODBC)
        return wasOpen;
    bool lost = false;
    if (Error && Error->isValid()) {
        // The driver may close the connection itself when its backend went away.
        lost = Error->type() == QSqlError::ConnectionError || !wasOpen;
        if (!lost) {
            QSqlQuery probe(Database());
            lost = !probe.exec(QStringLiteral("SELECT 1"));
        }
    }
    if (!lost)
        return wasOpen;
    if (FOnLostConnection) {
        FOnLostConnection(this, Reconnected);
        return Connected();
    }
    Close();
    try {
        if (RequireUserID())
            OpenWith(FUserName, FPassword);
        else
            OpenWith(String(), String());
    } catch (const Exception&) {
        return false;
    }
    Reconnected = true;
    return Connected();
}

void TmrlDBConnection::GetTableNamesEx(TStrings* List, bool IncludeSystemTables)
{
    if (!Connected())
        return;
    List->Clear();
    QSqlDatabase db = Database();
    QStringList names = db.tables(QSql::Tables);
    names += db.tables(QSql::Views);
    if (IncludeSystemTables)
        names += db.tables(QSql::SystemTables);
    for (const String& n : names)
        List->Add(n);
}

int TmrlDBConnection::GetTableNames(TStrings* List)
{
    List->Clear();
    GetTableNamesEx(List, false);
    return List->Count();
}

bool TmrlDBConnection::TableExists(const String& TableName)
{
    TStringList names;
    GetTableNames(&names);
    const String wanted = TableName.toUpper();
    for (int i = 0; i < names.Count(); ++i)
        if (names.Strings(i).toUpper() == wanted)
            return true;
    return false;
}

String TmrlDBConnection::DatabaseTableName(const String& TableName)
{
    if (!Connected())
        return TableName;
    if (fTableNamesGeneration != fSchemaGeneration) {
        fTableNames = Database().tables(QSql::AllTables);
        fTableNamesGeneration = fSchemaGeneration;
    }
    const QStringList& names = fTableNames;
    if (names.contains(TableName))
        return TableName;
    for (const String& n : names)
        if (n.compare(TableName, Qt::CaseInsensitive) == 0)
            return n;
    return TableName;
}

String TmrlDBConnection::DriverTableName(const String& TableName)
{
    const String name = DatabaseTableName(TableName);
    return Driver() == TDBDriver::ODBC ? QuoteTableName(name) : name;
}

int TmrlDBConnection::GetFieldNames(const String& TableName, TStrings* List)
{
    List->Clear();
    if (!Connected() || !TableExists(TableName))
        return 0;
    const QSqlRecord record = Database().record(DriverTableName(TableName));
    for (int i = 0; i < record.count(); ++i)
        if (!isReplicationField(record.fieldName(i)))
            List->Add(record.fieldName(i));
    return List->Count();
}

String TmrlDBConnection::QuoteTableName(const String& Name) const
{
    if (fStartQuote.isNull() || fEndQuote.isNull())
        return Name;
    return QuoteParts(Name, fStartQuote, fEndQuote);
}

String TmrlDBConnection::UnQuoteTableName(const String& Name) const
{
    if (fStartQuote.isNull() || fEndQuote.isNull() || !fUseQuotes || Name.isEmpty() ||
        !Name.startsWith(fStartQuote))
        return Name;
    const String doubledEnd = String(fEndQuote) + fEndQuote;
    QStringList parts;
    // Each quoted part loses its quotes; a doubled closing quote inside stands for one.
    qsizetype i = 0;
    String current;
    bool inQuote = false;
    while (i < Name.size()) {
        const QChar c = Name[i];
        if (!inQuote && c == fStartQuote) {
            inQuote = true;
        } else if (inQuote && c == fEndQuote) {
            if (Name.mid(i, 2) == doubledEnd) {
                current += c;
                ++i;
            } else
                inQuote = false;
        } else if (!inQuote && c == u'.') {
            parts << current;
            current.clear();
        } else
            current += c;
        ++i;
    }
    parts << current;
    return parts.join(u'.');
}

String TmrlDBConnection::QuoteFieldName(const String& Name) const
{
    if (fStartFieldQuote.isNull() || fEndFieldQuote.isNull())
        return Name;
    const String doubledEnd = String(fEndFieldQuote) + fEndFieldQuote;
    return fStartFieldQuote + String(Name).replace(fEndFieldQuote, doubledEnd) + fEndFieldQuote;
}

static bool HasDatabaseFile(TmrlDBConnectionType Kind)
{
    return Kind == ctAccess || Kind == ctAccess2007 || Kind == ctUDL || Kind == ctSQLite;
}

String TmrlDBConnection::GetDBName() const
{
    return HasDatabaseFile(fConnectionType) ? fConnectString : String();
}

String TmrlDBConnection::GetDBAndTableName(const String& TableName) const
{
    return HasDatabaseFile(fConnectionType) ? fConnectString + u';' + TableName : String();
}

String TmrlDBConnection::GetIDBSectionName(const String& TableName) const
{
    if (!HasDatabaseFile(fConnectionType))
        return String();
    return ExtractFileNamePart(2, fConnectString) + u'_' + ExtractFileNamePart(2, TableName);
}

String TmrlDBConnection::GetIDBFileName(const String& SysDir, const String& HomeDir,
                                        const String& TableName) const
{
    if (!HasDatabaseFile(fConnectionType))
        return String();
    const String base = ExtractFileNamePart(0, fConnectString) + u'_' +
                        String(TableName).replace(u'.', u'_') + QStringLiteral(".IDB");
    const String besideDatabase = JoinPath(ExtractFileNamePart(4, fConnectString), base);
    if (HomeDir.isEmpty() || HomeDir == SysDir)
        return besideDatabase;
    const String answer = JoinPath(HomeDir, base);
    // The first use in a separate home folder starts from the copy beside the database.
    if (!DBFileExists(answer) && DBFileExists(besideDatabase))
        CopyFileWithAttributes(besideDatabase, answer, 0);
    return answer;
}

void TmrlDBConnection::CreateSQLiteDatabase(const String& FileName, TmrlDBConnectionType NewKind,
                                            const String& Provider, int EngineType)
{
    if (fDBEngine != engADO)
        throw EDatabaseError(QStringLiteral("Error Connection is NOT an ADO connection!!"));
    if (Connected())
        throw EDatabaseError(
            QStringLiteral("Can't create a new database when ADOconnection is connected!!"));
    const String native = NativeDatabaseFile(FileName);
    if (QFileInfo(native).exists() && QFileInfo(native).size() > 0)
        throw EDatabaseError(QStringLiteral("The database \"%1\" exists already").arg(FileName));
    const String tempName = fQtName + QStringLiteral("_create");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), tempName);
        db.setDatabaseName(native);
        bool ok = db.open();
        String error = db.lastError().text();
        if (ok) {
            // Writing the header makes the file an SQLite database right away.
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("PRAGMA user_version = 1"));
            if (!ok)
                error = q.lastError().text();
        }
        db.close();
        if (!ok) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(tempName);
            throw EDatabaseError(
                QStringLiteral("Cannot create the database \"%1\": %2").arg(FileName, error));
        }
    }
    QSqlDatabase::removeDatabase(tempName);
    if (QSqlDatabase::contains(fQtName))
        QSqlDatabase::removeDatabase(fQtName);
    fConnectionType = NewKind;
    fConnectString = FileName;
    fDriverName = Provider;
    fEngineString = EngineType == 0
                        ? QStringLiteral("Provider=%1;DATA SOURCE=%2").arg(Provider, FileName)
                        : QStringLiteral("Provider=%1;DATA SOURCE=%2;Jet OLEDB:Engine Type=%3")
                              .arg(Provider, FileName)
                              .arg(EngineType);
    fLoginPrompt = false;
    fUseQuotes = true;
    SetBracketQuotes();
}

void TmrlDBConnection::CreateAccessDatabase(const String& FileName, int EngineType)
{
    CreateSQLiteDatabase(FileName, ctAccess, QStringLiteral("SQLite"), EngineType);
}

void TmrlDBConnection::CreateAccess2007Database(const String& FileName, int EngineType)
{
    CreateSQLiteDatabase(FileName, ctAccess2007, QStringLiteral("SQLite"), EngineType);
}

bool TmrlDBConnection::isReplicationField(const String& FieldName) const
{
    if (!isJetOLEDB())
        return false;
    const String f = FieldName.toUpper();
    return f == u"S_GUID" || f == u"S_COLLINEAGE" || f == u"S_GENERATION" || f == u"S_LINEAGE";
}

int TmrlDBConnection::BeginTrans()
{
    if (!Connected())
        return -1;
    // QtSql has no nested transactions: the outermost one is the database's.
    if (fTransLevel == 0 && !Database().transaction())
        throw EDatabaseError(
            QStringLiteral("Cannot start a transaction: %1").arg(Database().lastError().text()));
    return ++fTransLevel;
}

void TmrlDBConnection::CommitTrans()
{
    if (fTransLevel <= 0)
        return;
    if (--fTransLevel == 0 && !Database().commit())
        throw EDatabaseError(
            QStringLiteral("Cannot commit: %1").arg(Database().lastError().text()));
}

void TmrlDBConnection::RollBackTrans()
{
    if (fTransLevel <= 0)
        return;
    fTransLevel = 0;
    Database().rollback();
}
