#include "database/library/core/DBEditorRoutines.h"

#include "foundation/Paths.h"
#include "platform/rtl/TextEncoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

TmrlDBConnectionType ConnectionTypeOfFile(const String& FileName)
{
    const String ext = QFileInfo(FileName).suffix().toLower();
    if (ext == u"mdb" || ext == u"mde")
        return ctAccess;
    if (ext == u"accdb")
        return ctAccess2007;
    if (ext == u"udl")
        return ctUDL;
    if (ext == u"dbf")
        return ctdBase;
    if (ext == u"db")
        return ctParadox;
    if (ext == u"xls")
        return ctExcel;
    if (ext == u"xlsx")
        return ctExcel2007;
    if (ext == u"sqlite" || ext == u"sqlite3" || ext == u"db3" || IsSQLiteFile(FileName))
        return ctSQLite;
    return ctUnknown;
}

String DatabaseOfLocation(const String& Location, QChar Separator)
{
    const qsizetype at = Location.indexOf(Separator);
    return at <= 0 ? Location : Location.left(at);
}

String TableOfLocation(const String& Location, QChar Separator)
{
    const qsizetype at = Location.indexOf(Separator);
    if (at < 0 || Location.size() - at - 1 < 2)
        return String();
    return Location.mid(at + 1);
}

namespace {

TPackRenameStep GPackRename = &::rename;

void SyncFile(const String& Path)
{
    const int fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

String VacuumInto(const String& Source, const String& Target)
{
    const String name = QStringLiteral("mrl_vacuum_%1").arg(quintptr(&Target), 0, 16);
    String error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Source);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("VACUUM INTO ?"));
            q.addBindValue(Target);
            if (!q.exec())
                error = q.lastError().text();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

void CompactDatabase(const String& FileName)
{
    const String file = ResolveFileName(FileName);
    if (!QFileInfo(file).isFile())
        throw EDatabaseError(QStringLiteral("ERROR: \"%1\" doesn't exists").arg(FileName));
    if (!IsSQLiteFile(file))
        throw EDatabaseError(
            QStringLiteral("The database \"%1\" cannot be packed: it is not an SQLite database")
                .arg(FileName));
    const QFileInfo info(file);
    const String temp = info.absoluteDir().filePath(
        QStringLiteral(".%1.pack-%2").arg(info.fileName()).arg(QCoreApplication::applicationPid()));
    QFile::remove(temp);
    String error = VacuumInto(file, temp);
    if (error.isEmpty()) {
        SyncFile(temp);
        // rename() replaces the original in one step: there is always a whole database.
        if (GPackRename(QFile::encodeName(temp).constData(), QFile::encodeName(file).constData()) !=
            0)
            error = String::fromLocal8Bit(strerror(errno));
        else
            SyncFile(info.absolutePath());
    }
    if (!error.isEmpty()) {
        QFile::remove(temp);
        throw EDatabaseError(
            QStringLiteral("The database \"%1\" cannot be packed: %2").arg(FileName, error));
    }
}

void SetPackRenameStep(TPackRenameStep Step)
{
    GPackRename = Step ? Step : &::rename;
}

void WriteUDLFile(const String& FileName, const String& ConnectString)
{
    const String text = QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB "
                                       "initstring\r\n") +
                        StripConnectionSecrets(ConnectString) + QStringLiteral("\r\n");
    QSaveFile out(ResolveFileName(FileName));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(EncodeText(text, TTextEncoding::Utf16LE)) < 0 || !out.commit())
        throw EInOutError(QStringLiteral("Cannot write the data-link file \"%1\": %2")
                              .arg(FileName, out.errorString()));
}

String FieldTypeName(int FieldType)
{
    static constexpr std::array<const char*, 35> names{
        "String",  "SmallInt",  "Integer",    "Word",     "Boolean",    "Float",     "Currency",
        "BCD",     "Date",      "Time",       "DateTime", "Bytes",      "VarBytes",  "AutoInc",
        "Blob",    "Memo",      "Graphic",    "FmtMemo",  "ParadoxOLE", "DBaseOLE",  "TypedBinary",
        "Cursor",  "FixedChar", "WideString", "LargeInt", "ADT",        "Array",     "Reference",
        "DataSet", "OraBlob",   "OraClob",    "Variant",  "Interface",  "IDispatch", "Guid"};
    if (FieldType >= ftString && FieldType < ftString + int(names.size()))
        return String::fromLatin1(names[size_t(FieldType - ftString)]);
    return QStringLiteral("Unknown");
}
