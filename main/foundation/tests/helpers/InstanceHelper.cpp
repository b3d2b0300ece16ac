// A program for the single-instance tests. The first instance prints "first", then each
// hand-over it receives ("received <n>" and one "param:<text>" line each); it releases waiting
// starts when "release" comes on its standard input, on every idle turn after "release-next" until
// it has passed a hand-over on (or always with MRL_AUTO_RELEASE set) and ends on "quit". A later
// start prints "handed" and ends.

#include "foundation/SingleInstance.h"
#include "startup/RegisterAll.h"

#include "platform/rtl/Classes.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

void Print(const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterAll();
    if (CheckSingleInstance()) {
        Print(QStringLiteral("handed"));
        return 0;
    }
    const bool autoRelease = qEnvironmentVariableIsSet("MRL_AUTO_RELEASE");
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, &app, [] { ReleaseInstanceSemaphore(); });
    if (autoRelease)
        idle.start(20);
    SetInstanceParamsHandler([&](std::unique_ptr<TStringList> params) {
        Print(QStringLiteral("received %1").arg(params->Count()));
        for (int i = 0; i < params->Count(); ++i)
            Print(QStringLiteral("param:") + params->Strings(i));
        if (!autoRelease)
            idle.stop();
    });
    QByteArray input;
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            notifier.setEnabled(false);
            return;
        }
        input.append(buffer, n);
        for (qsizetype end = input.indexOf('\n'); end >= 0; end = input.indexOf('\n')) {
            const QByteArray command = input.left(end);
            input.remove(0, end + 1);
            if (command == "release") {
                ReleaseInstanceSemaphore();
                Print(QStringLiteral("released"));
            } else if (command == "release-next") {
                // However late the start's frame arrives, it is released.
                idle.start(20);
            } else if (command == "quit") {
                CloseInstanceSemaphore();
                app.quit();
            }
        }
    });
    Print(QStringLiteral("first"));
    const int result = app.exec();
    CloseInstanceSemaphore();
    return result;
}
