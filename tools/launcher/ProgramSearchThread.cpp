#include "tools/launcher/ProgramSearchThread.h"

#include <QElapsedTimer>

namespace {

constexpr qint64 ReportIntervalMs = 100;

} // namespace

TProgramSearchThread::TProgramSearchThread(const String& filter, const QStringList& roots,
                                           TSearchLimits limits, QObject* parent)
    : QThread(parent), FFilter(filter), FRoots(roots), FLimits(limits)
{
    qRegisterMetaType<TSearchEnd>("TSearchEnd");
}

TProgramSearchThread::~TProgramSearchThread()
{
    StopAndWait();
}

void TProgramSearchThread::StopAndWait()
{
    Stop();
    wait();
}

void TProgramSearchThread::run()
{
    const QStringList roots = FRoots.isEmpty() ? SearchRoots(MountedFileSystems()) : FRoots;
    QStringList pending;
    bool reported = false;
    QElapsedTimer sinceReport;
    sinceReport.start();
    auto report = [&] {
        emit MatchesFound(pending);
        pending.clear();
        reported = true;
        sinceReport.restart();
    };
    TFileSearch search(FFilter, FLimits);
    const TSearchEnd end = search.Run(
        roots, FStop,
        [&](const String& path) {
            pending << path;
            if (!reported)
                report();
        },
        [&] {
            if (!pending.isEmpty() && sinceReport.elapsed() >= ReportIntervalMs)
                report();
        });
    if (!pending.isEmpty())
        emit MatchesFound(pending);
    emit SearchEnded(end, search.EntriesRead());
}
