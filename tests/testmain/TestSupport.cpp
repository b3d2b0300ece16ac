#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace mrltest {

QString SourceDir()
{
    return qEnvironmentVariable("MRL_SOURCE_DIR");
}

bool WaitUntil(const std::function<bool()>& ADone)
{
    QElapsedTimer clock;
    clock.start();
    while (!ADone()) {
        if (clock.elapsed() > WaitLimitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::yieldCurrentThread();
    }
    return true;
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

} // namespace mrltest
