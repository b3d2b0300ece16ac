#pragma once
// Finding or starting the running program for a tool program: the host-start list, the start of
// an executable of the server folder with the tool's settings folder, the wait for its record in
// the instance table and its bus name, and the clean-up switch "killservers".

#include "libraries/automation/dbus/BusObject.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>

class TKvnSharedData;

namespace kvn::client {

// The programs a tool starts when none runs, tried in that order.
inline constexpr const char* HostStartList = "MRLCAD;KVNELCAD;KVNECAD;KVNVCAD";

struct THostStart {
    // The tool's command line: its "/N" argument is passed on to a started program.
    QStringList Arguments;
    // Seconds to wait for a started program to register; 0 reads the setting (default 60).
    int TimeoutSeconds = 0;
    // Asked while waiting; true stops the wait.
    std::function<bool()> Cancelled;
    // The instance table (tests give a private one).
    TKvnSharedData* Table = nullptr;
};

// The Application of the first program of ANames (";"-separated, any case) that runs in AFolder;
// else the first whose executable is in AFolder is started and waited for: the program under
// that path, or the one the started process is or began (a wrapper or launcher script of that
// name in AFolder that runs the real program from elsewhere). Null when none runs
// or exists, or the wait was cancelled; EKvnComClient when a started program never registered.
bus::TKvnBusObject FindAndStartHost(const String& ANames, const String& AFolder,
                                    const THostStart& AStart = {});
// FindAndStartHost with the host-start list in the folder of "/SERVERPATH", else AClientFolder.
bus::TKvnBusObject StartHostIfNeeded(const QStringList& AArguments, const String& AClientFolder,
                                     const THostStart& AStart = {});
// The Application of the first program of ANames that runs in the client's server folder; null
// when none does. Nothing is started.
bus::TKvnBusObject ConnectToRunningHost(const String& ANames, const QStringList& AArguments,
                                        const String& AClientFolder,
                                        TKvnSharedData* ATable = nullptr);
// The seconds a tool waits for a program it started: "HostStartTimeout" of [SystemData] in the
// settings folder's "KvnCad.INI", 60 when unset.
int HostStartTimeout(const QStringList& AArguments, const String& AClientFolder);
// With the switch "killservers" ("-" or "/", any case): opens the instance table, which drops
// the records of programs that no longer run, and answers true (the tool then ends with 0).
bool RunKillServers(const QStringList& AArguments, TKvnSharedData* ATable = nullptr);

} // namespace kvn::client
