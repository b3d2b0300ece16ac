// A program the process tests start. It writes its arguments to the file MRL_ARGV_FILE names
// (UTF-8, each followed by a NUL), prints MRL_HELPER_STDOUT, waits until the file
// MRL_HELPER_WAIT_FILE names exists (at most five minutes), sleeps MRL_HELPER_SLEEP_MS and ends
// with the exit code MRL_HELPER_EXIT.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QtGlobal>

#include <cstdio>

int main(int argc, char** argv)
{
    const QString file = qEnvironmentVariable("MRL_ARGV_FILE");
    if (!file.isEmpty()) {
        QByteArray data;
        for (int i = 1; i < argc; ++i)
            data += QByteArray(argv[i]) + '\0';
        QFile out(file + QStringLiteral(".part"));
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
            return 90;
        out.close();
        // Complete or not there at all, for a reader that polls.
        if (!QFile::rename(file + QStringLiteral(".part"), file))
            return 91;
    }
    const QByteArray text = qgetenv("MRL_HELPER_STDOUT");
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
    // The test's signal that it has done what it does while this program runs.
    const QString waitFile = qEnvironmentVariable("MRL_HELPER_WAIT_FILE");
    const QDeadlineTimer limit(5 * 60 * 1000);
    while (!waitFile.isEmpty() && !QFile::exists(waitFile) && !limit.hasExpired())
        QThread::msleep(10);
    QThread::msleep(qEnvironmentVariableIntValue("MRL_HELPER_SLEEP_MS"));
    return qEnvironmentVariableIntValue("MRL_HELPER_EXIT");
}
