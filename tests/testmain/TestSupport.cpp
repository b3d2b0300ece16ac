/*
 * Gives the test programs temporary files, environment changes, waits on processes and access to a
 * PostgreSQL server. Waits run through WaitUntil, which handles Qt's events while it polls a
 * condition, so process states can change during the wait. TempDir and ScopedEnv tie a folder and
 * an environment variable to a scope. PgSql and PgDataLink both read the server's socket and port
 * through PgStateFile at the time of the call, so the server must be up by then.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace mrltest {

QString SourceDir()
{
    return qEnvironmentVariable("MRL_SOURCE_DIR");
}

QString ShippedSymbolFile(const char* AName)
{
    return SourceDir() + QStringLiteral("/data/Symbols/") + QString::fromUtf8(AName);
}

bool WaitUntil(const std::function<bool()>& ADone)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is asked before the clock, so one that already holds returns true without
    // handling events, and one that comes true during the last round still counts.
    while (!ADone()) {
        if (clock.elapsed() > WaitLimitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::yieldCurrentThread();
    }
    return true;
}

void ExpectSecondStartEnds(const QString& AProgram, const QStringList& AFirst,
                           const QStringList& ASecond)
{
    // Declared before the processes, the folder outlives them; QProcess kills a child still
    // running when it is destroyed, so an early ASSERT return leaves none behind.
    TempDir Runtime;
    QFile::setPermissions(Runtime.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime.Path());
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess First;
    First.setProcessEnvironment(Env);
    First.start(AProgram, AFirst);
    ASSERT_TRUE(First.waitForStarted());
    // The first instance is up once it listens in the runtime folder.
    ASSERT_TRUE(WaitUntil([&] {
        // QDir::System is needed because a listening socket is no regular file. The process ending
        // also stops the wait, and the check below then reports it.
        return !QDir(Runtime.Path())
                    .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                    .isEmpty() ||
               First.state() == QProcess::NotRunning;
    }));
    ASSERT_EQ(First.state(), QProcess::Running) << First.readAllStandardError().constData();

    QProcess Second;
    Second.setProcessEnvironment(Env);
    Second.start(AProgram, ASecond);
    ASSERT_TRUE(Second.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] { return Second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(Second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Second.exitCode(), 0);
    EXPECT_EQ(First.state(), QProcess::Running);

    First.terminate();
    ASSERT_TRUE(WaitUntil([&] { return First.state() == QProcess::NotRunning; }));
}

TempDir::TempDir()
{
    if (!FDir.isValid())
        qFatal("cannot create a temporary folder");
}

void TempDir::Write(const QString& name, const QByteArray& bytes) const
{
    const QString path = File(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

QByteArray TempDir::Read(const QString& name) const
{
    QFile f(File(name));
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << f.fileName().toStdString();
    return f.readAll();
}

// The initialisers save the old value before the body changes it. FHadOld tells a variable that
// was set but empty from one that was unset.
ScopedEnv::ScopedEnv(const char* name, const QString& value)
    : FName(name), FOld(qgetenv(name)), FHadOld(qEnvironmentVariableIsSet(name))
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value.toUtf8());
}

ScopedEnv::~ScopedEnv()
{
    if (FHadOld)
        qputenv(FName.constData(), FOld);
    else
        qunsetenv(FName.constData());
}

QString PgStateFile(const QString& AState, const char* AName)
{
    QFile F(AState + "/" + AName);
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()).trimmed() : QString();
}

QString PgSql(const QString& AState, const QString& ASql)
{
    QProcess P;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert("PGPASSWORD", "mrl-test-pw");
    P.setProcessEnvironment(Env);
    P.start("psql", {"-h", PgStateFile(AState, "socket"), "-p", PgStateFile(AState, "port"), "-U",
                     "mrltest", "-d", "mrltest", "-v", "ON_ERROR_STOP=1", "-q", "-c", ASql});
    // A psql that could not start has no error output; errorString keeps the result from being
    // empty, which callers read as success.
    if (!P.waitForFinished(-1) || P.exitCode() != 0)
        return QString::fromUtf8(P.readAllStandardError()) + P.errorString();
    return QString();
}

QByteArray PgDataLink(const QString& AState)
{
    return ("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
            "Provider=PostgreSQL;Data Source=" +
            PgStateFile(AState, "socket") + ";Port=" + PgStateFile(AState, "port") +
            ";Initial Catalog=mrltest;User ID=mrltest;Password=mrl-test-pw;Persist Security "
            "Info=True\r\n")
        .toUtf8();
}

} // namespace mrltest
