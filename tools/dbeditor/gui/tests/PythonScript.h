#pragma once

// Runs a python3 script with its arguments and answers its output; the tests read back through
// it what the editor wrote. WriteFile writes a test's input file.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace dbeditor_test {

inline QString Python(const QString& Script, const QStringList& Args)
{
    QProcess p;
    p.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), Script} + Args);
    EXPECT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

inline void WriteFile(const QString& Name, const QByteArray& Bytes)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

} // namespace dbeditor_test
