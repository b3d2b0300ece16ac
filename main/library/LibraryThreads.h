#pragma once

// The two small workers of the library browser: the folder load thread, which lists one folder's
// symbol files into a queue, and the change watcher, which runs an action in the main thread
// when a folder or a file changes. Results reach the main thread only by queued calls, so a
// worker never waits for the main thread and stopping one never dead-locks.

#include "platform/rtl/Types.h"

#include <QByteArray>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QFileInfo;
class QFileSystemWatcher;

// The packed date-time of the file's local modification time (0 before 1980 or after 2107).
Integer DosFileTime(const QFileInfo& AInfo);
Integer DosFileTime(const String& AFileName);

// One item of the load queue: a file found, or the completion item of a pass.
struct TTransferesClass {
    String StrPath;
    String StrName;
    Int64 StrSize = 0;
    Integer ATime = 0;
    Integer AIndex = -1;   // -1 first pass (ordinary extension), -2 second pass
    Integer ItemIndex = 0; // position in its pass; the completion item: files of the pass

    bool IsCompletion() const;
};

inline constexpr const char16_t* CompletionItemName = u"PleaseDoSortNow";

// The queue between the load thread and the browser, with a lock of its own.
class TLibTypeQueue {
public:
    void Clear();
    void Append(TTransferesClass AItem);
    // The front item; false when the queue is empty.
    bool TakeFirst(TTransferesClass& AItem);
    int Count() const;

private:
    mutable std::mutex FLock;
    std::deque<TTransferesClass> FItems;
};

class TLibTypeDirLoadThread {
public:
    // AOnItem is called in AReceiver's thread once per queued item (the completion item
    // included, after the files before it); AOnFinished there once the scan has ended. Neither
    // runs after the receiver is gone.
    TLibTypeDirLoadThread(QObject* AReceiver, TLibTypeQueue* AQueue, const String& ADefsSymExt,
                          const String& ADefsSymFilter, const String& AFileExt,
                          const String& AFDir);
    ~TLibTypeDirLoadThread();
    TLibTypeDirLoadThread(const TLibTypeDirLoadThread&) = delete;
    TLibTypeDirLoadThread& operator=(const TLibTypeDirLoadThread&) = delete;

    std::function<void()> OnItem;
    std::function<void()> OnFinished;

    void Start();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated.load(); }
    // Waits for the scan's end; never blocks on the receiver.
    void WaitFor();
    bool Finished() const { return FFinished.load(); }
    // "1" stopped by termination, "2" completed, empty when the thread did not scan.
    String ClosureForm() const;
    const String& ThreadFDir() const { return FThreadFDir; }
    // True while some load thread of the process scans.
    static bool AnyRunning();

private:
    void Execute();
    void Scan(const String& AExt, Integer ATag);
    void Post(const std::function<void()>& ACall);

    QObject* FReceiver;
    TLibTypeQueue* FQueue;
    String FLocalDefsSymExt;
    String FLocalDefsSymFilter;
    String FLocalFileExt;
    String FThreadFDir;
    Int64 FFilesFound = 0;
    mutable std::mutex FClosureLock;
    String FClosureForm;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    std::thread FThread;
};

enum TChangeType {
    ct_Dir = 0,
    ct_File = 1
};

// Watches a folder (its own entries) or one file and runs the action in the main thread when it
// changes. The folder's entries are compared at every wait interval, so folders whose changes
// the system does not notify (network folders) are watched as well; the system's notification
// only wakes the wait early.
class TEventThread : public QObject {
    Q_OBJECT
public:
    using TEventAction = std::function<void()>;

    static std::unique_ptr<TEventThread> CreateDirChange(const String& APath, int AInterval,
                                                         TEventAction AOnAction);
    // Not started when the file does not exist.
    static std::unique_ptr<TEventThread> CreateFileChange(const String& AFile, int AInterval,
                                                          TEventAction AOnAction);
    ~TEventThread() override;

    // Requests the end, waits for it (at most about one interval) and stops watching.
    void StopThread();
    bool Running() const { return FThread.joinable(); }
    // The DOS time of the watched file at the last reported change.
    Integer FileTime() const { return FFileTime.load(); }
    // Rounds of comparison done so far (tests).
    int Cycles() const { return FCycles.load(); }
    // Wakes the wait at once, as a system notification does (tests).
    void Wake();

private:
    TEventThread(const String& APath, int AInterval, TChangeType AType, TEventAction AOnAction);
    void Start();
    void Execute();
    // Waits up to AMs; false when termination was requested.
    bool WaitInterval(int AMs);
    // Sleeps AMs whatever wakes; false when termination was requested.
    bool SleepFor(int AMs);
    QByteArray Snapshot() const;

    String FPath;
    TEventAction FOnAction;
    int FInterval;
    TChangeType FChangeType;
    std::atomic<Integer> FFileTime{0};
    std::atomic<int> FCycles{0};
    QByteArray FLast;
    std::mutex FLock;
    std::condition_variable FWake;
    bool FWoken = false;
    bool FTerminated = false;
    std::thread FThread;
    QFileSystemWatcher* FWatcher = nullptr;
};
