#pragma once

// The CPU time of another process, all its threads, from /proc: what of a remote call's time the
// server spends working rather than waiting.

#include <QFile>
#include <QList>

#include <unistd.h>

// Microseconds of user and system time; 0 when the process cannot be read.
inline double ProcessCpuMicroseconds(qint64 APid)
{
    QFile Stat(QStringLiteral("/proc/%1/stat").arg(APid));
    if (APid <= 0 || !Stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray Text = Stat.readAll();
    // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
    const QList<QByteArray> Fields = Text.mid(Text.lastIndexOf(')') + 2).split(' ');
    if (Fields.size() < 13)
        return 0;
    return 1e6 * double(Fields[11].toLongLong() + Fields[12].toLongLong()) /
           double(sysconf(_SC_CLK_TCK));
}
