// Fuzzing of the Access import: the bytes of an input (after the first) are an Access database
// file, imported into its read-only SQLite copy, straight or through a connection (bit 0 of the
// first byte), named .mdb or .accdb (bit 1), with the database password of the seeds (bit 2). An
// import either fails with the database library's error or gives a copy whose every table reads
// whole; a connection that opens answers its tables. The file's reader (libmdb) runs in a child
// process that is not instrumented: a crash there must come back as an error, never end this
// process, and what the child sends (tables, columns, rows) is what this side parses.

#include "database/library/core/AccessImport.h"
#include "database/library/core/DBConnection.h"
#include "platform/rtl/Classes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <unistd.h>

namespace {

QString WorkFolder;

void Fail(const char* AWhat, const QString& AText)
{
    std::fprintf(stderr, "%s: %s\n", AWhat, AText.toUtf8().constData());
    std::abort();
}

// Every row of every table of the copy, read through QtSql as the library reads it.
void ReadCopy(const QString& ACopy)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fuzz-copy");
        db.setDatabaseName(ACopy);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            Fail("the copy does not open", ACopy);
        PrepareSQLiteConnection(db);
        const QStringList tables = db.tables();
        if (!tables.contains(QStringLiteral("mrl__source")))
            Fail("the copy has no stamp", ACopy);
        for (const QString& table : tables) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.exec(QStringLiteral("SELECT * FROM \"%1\"")
                            .arg(QString(table).replace(u'"', QStringLiteral("\"\"")))))
                Fail("a table of the copy does not read", table);
            while (q.next())
                for (int c = 0; c < q.record().count(); ++c)
                    (void)q.value(c);
        }
    }
    QSqlDatabase::removeDatabase("fuzz-copy");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv)
{
    static QCoreApplication app(*AArgc, *AArgv);
    // The reader's child is a copy of this process. A wild read of libmdb there ends the child
    // as in the program (by the signal, which the import reports), not as a find of the fuzzer;
    // what the sanitizer sees in the instrumented code of the child still counts.
    pthread_atfork(nullptr, nullptr, [] {
        std::signal(SIGSEGV, SIG_DFL);
        std::signal(SIGBUS, SIG_DFL);
    });
    WorkFolder = QDir::tempPath() + QStringLiteral("/fuzz_access_%1/").arg(getpid());
    QDir().mkpath(WorkFolder + QStringLiteral("tmp"));
    std::atexit([] { QDir(WorkFolder).removeRecursively(); });
    // The import's copies go to a temporary folder of this run alone, emptied after each input.
    qputenv("TMPDIR", QFile::encodeName(WorkFolder + QStringLiteral("tmp")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    if (ASize < 1)
        return 0;
    const uint8_t mode = AData[0];
    const QString file =
        WorkFolder + ((mode & 2) ? QStringLiteral("in.accdb") : QStringLiteral("in.mdb"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        out.write(reinterpret_cast<const char*>(AData + 1), qint64(ASize - 1));
    }
    const QString password = (mode & 4) ? QStringLiteral("Geheim-äß") : QString();
    if (mode & 1) {
        TmrlDBConnection conn(file, ctUnknown);
        if (!password.isEmpty())
            conn.SetDatabasePassword(password);
        try {
            conn.Open();
        } catch (const EDatabaseError&) {
            if (conn.Connected())
                Fail("a refused connection is open", file);
        }
        if (conn.Connected()) {
            TStringList names;
            conn.GetTableNames(&names);
            conn.Close();
        }
    } else {
        try {
            const QString copy = ImportedAccessDatabase(file, password);
            ReadCopy(copy);
        } catch (const EDatabaseError&) {
        }
    }
    // The next input has the same name and may have the same size and time: no kept copy may
    // stand for it.
    QDir(WorkFolder + QStringLiteral("tmp")).removeRecursively();
    QDir().mkpath(WorkFolder + QStringLiteral("tmp"));
    return 0;
}
