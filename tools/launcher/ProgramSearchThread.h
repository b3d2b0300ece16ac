#pragma once

// The background search of the search window: a TFileSearch in a thread of its own that hands
// its matches and its end to the window's thread by queued signals.

#include "tools/launcher/FileSearch.h"

#include <QThread>

#include <atomic>

class TProgramSearchThread : public QThread {
    Q_OBJECT

public:
    // Searches the start folders (none: every local disk file system) for the filter.
    TProgramSearchThread(const String& filter, const QStringList& roots, TSearchLimits limits,
                         QObject* parent = nullptr);
    // Stops and waits for the thread.
    ~TProgramSearchThread() override;

    // Asks the search to end; it does at the next folder.
    void Stop() { FStop.store(true); }
    // Stops and waits until the thread has ended.
    void StopAndWait();

signals:
    // Matches found since the last report; the first comes at once, later ones gathered for at
    // most a tenth of a second.
    void MatchesFound(const QStringList& paths);
    // The end of the search, after the last MatchesFound.
    void SearchEnded(TSearchEnd end, qint64 entries);

protected:
    void run() override;

private:
    String FFilter;
    QStringList FRoots;
    TSearchLimits FLimits;
    std::atomic<bool> FStop{false};
};
