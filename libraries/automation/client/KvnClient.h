#pragma once
// How a tool program finds the running main program and gets its Application object: the
// program's record in the shared instance table, its bus name, its owner on the bus, then the
// type-library version; over the bus or the program's private socket.

#include "libraries/automation/dbus/BusObject.h"
#include "platform/rtl/Exceptions.h"

#include <QStringList>

class TKvnSharedData;

namespace kvn::client {

MRL_DECLARE_EXCEPTION(EKvnComClient, Exception)

enum class TConnection {
    Bus,
    Peer
};

// The Application of the program at AServerPath: up to AAttempts looks, the client's events
// running and 200 ms between them. EKvnComClient "KORVANE COM server is not running" when the
// table never knew the program, or the version error for a type library above 2.
// ATable: the instance table to read (tests give a private one).
bus::TKvnBusObject ConnectToRunningServer(const String& AServerPath,
                                          TConnection AConnection = TConnection::Bus,
                                          int AAttempts = 25, TKvnSharedData* ATable = nullptr);

// The settings folder of a command line (HomeFolderArgument), else the program folder, ending
// in "/".
String SettingsFolderOfArguments(const QStringList& AArguments, const String& AProgramFolder);
// The value of a switch ("/SERVERPATH"): the text after the switch name or the name and ":".
String SwitchValue(const QStringList& AArguments, const String& ASwitch);

// Whether a program of that path runs: a live record in the instance table and an owner of
// its bus name.
bool ServerRunning(const String& AServerPath, TKvnSharedData* ATable = nullptr);

// The executable the program type names in AFolder (ending in "/"): "ZEVEZ" or empty the one of
// "mrlcad" and "kvnelcad" that runs, else the one that exists; "VIZI" "kvnecad"; empty for any
// other type or when none is found.
String ServerFileOfProgramType(const String& AProgramType, const String& AFolder,
                               TKvnSharedData* ATable = nullptr);

// The server folder of a command line: "/SERVERPATH", else the client's folder; ending in "/".
String ServerFolderOfArguments(const QStringList& AArguments, const String& AClientFolder);

// The main program a tool program drives: settings folder from the command line, its main
// settings file's server file name (else the one of its program type), the server folder from
// "/SERVERPATH" or the client's own folder. "Wrong KORVANE COM server" when no executable is
// found there.
bus::TKvnBusObject ConnectKvnComServer(const QStringList& AArguments, const String& AClientFolder,
                                       TConnection AConnection = TConnection::Bus,
                                       int AAttempts = 25, TKvnSharedData* ATable = nullptr);

} // namespace kvn::client
