/*
 * Loads the engine module at run time and calls two of its routines through the table of functions
 * it hands out. The first is checked on an SQLite database in memory, the second in a forked child
 * whose answer comes back through a pipe.
 */
#include "database/library/core/EngineRoutines.h"

#include "platform/rtl/LazyModule.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>

#include <cstdint>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The program reaches the engines' own libraries through the module file beside it: its SQLite
// functions fold letters outside ASCII and its Access reader reports a file it cannot read
// through the pipe, as the import expects.
TEST(EngineModule, TheModuleFilePreparesSqliteAndReadsAccessInTheChild)
{
    TLazyModule Module(EngineModuleFile, EngineEntry, EngineVersion,
                       qEnvironmentVariable("MRL_PROGRAM_DIR"));
    const TEngineRoutines& Engines = Module.Routines<TEngineRoutines>();
    {
        QSqlDatabase Db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("engine-module"));
        Db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(Db.open());
        // The driver's handle is a variant holding the native pointer, so constData gives the
        // address of that pointer.
        Engines.PrepareSqlite(*static_cast<void* const*>(Db.driver()->handle().constData()));
        QSqlQuery Q(QStringLiteral("SELECT upper('straße äb'), lower('ÄÖ'), "
                                   "'ä' = 'Ä' COLLATE JETTEXT"),
                    Db);
        ASSERT_TRUE(Q.next());
        EXPECT_EQ(Q.value(0).toString(), QStringLiteral("STRASSE ÄB"));
        EXPECT_EQ(Q.value(1).toString(), QStringLiteral("äö"));
        EXPECT_EQ(Q.value(2).toInt(), 1);
    }
    // Comes after the block because Qt wants the database object and its query gone before a
    // connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("engine-module"));

    int Fds[2];
    ASSERT_EQ(::pipe(Fds), 0);
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        ::close(Fds[0]);
        // Has to end the child itself; on return the child would run the rest of the test too.
        Engines.AccessReadInChild(Fds[1], "/nonexistent/parts.mdb");
    }
    ::close(Fds[1]);
    std::string Stream;
    char Buffer[256];
    // Ends when no write end is left open, hence the parent closed its own first. Reading before
    // waitpid keeps a full pipe from blocking the child.
    for (ssize_t N; (N = ::read(Fds[0], Buffer, sizeof Buffer)) > 0;)
        Stream.append(Buffer, std::size_t(N));
    ::close(Fds[0]);
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
    const std::string Message = "the file cannot be read";
    // The message is framed as "X", a four-byte length in host order, here 23, and the text.
    const auto Length = std::int32_t(Message.size());
    std::string Expected = "X";
    Expected.append(reinterpret_cast<const char*>(&Length), sizeof Length);
    EXPECT_EQ(Stream, Expected + Message);
}
