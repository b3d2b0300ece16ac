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

// The main program a tool program drives: settings folder from the command line, its main
// settings file's server file name (or "mrlcad"), the server folder from "/SERVERPATH" or the
// client's own folder.
bus::TKvnBusObject ConnectKvnComServer(const QStringList& AArguments, const String& AClientFolder,
                                       TConnection AConnection = TConnection::Bus);

} // namespace kvn::client
