#pragma once

// One running instance per user, program and display. The first start holds a lock on the file
// "<NAME>.lock" and listens on the local socket "<NAME>.socket", both in the user's runtime
// folder, NAME being the upper-cased program file name followed by "@" and the display
// (InstanceDisplay) when there is one. A later start on the same display hands its parameters
// over that socket and ends; a start on another display runs an instance of its own. The kernel
// drops the lock when its holder ends in any way, so a crashed first instance never blocks the next
// start.
//
// The hand-over is one frame: "MRLI", version 1, the payload length, the number of parameters
// and each parameter as UTF-8 with its length (all numbers 32-bit big-endian). The first instance
// answers "MRLA" from its idle handler (ReleaseInstanceSemaphore) and only then passes the
// parameters on. Only processes of the same user may connect; a connection that does not send
// one valid frame is closed and its data dropped, never used.

#include "platform/rtl/Types.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>

#include <memory>
#include <sys/types.h>

class TStringList;
class QLocalSocket;

// True when another instance of this program runs: this start's parameters (relative names of
// existing files made absolute) were handed to it and the caller ends the program. False for the
// first instance, which then receives later starts' parameters.
bool CheckSingleInstance();
// The same with the instance name and parameters given.
bool CheckSingleInstance(const String& name, const QStringList& params);
// From the idle handler: acknowledges every complete hand-over that waits (so that the handing
// instance ends) and passes each one's parameters to the handler, in the order they came.
void ReleaseInstanceSemaphore();
// Stops receiving and gives up the instance lock (at the end of the program).
void CloseInstanceSemaphore();

// Receives the parameters of later starts, in the main thread; the receiver owns the list.
using TInstanceParamsHandler = std::function<void(std::unique_ptr<TStringList> params)>;
void SetInstanceParamsHandler(TInstanceParamsHandler handler);
bool HasInstanceParamsHandler();

// The user id of a connected peer (the socket's descriptor); none when it cannot be read. The
// kernel's peer credential unless a test fakes another user.
using TPeerUidReader = std::function<std::optional<uid_t>(int socketDescriptor)>;
void SetPeerUidReader(TPeerUidReader reader);
// Whether the process at the other end of a connected local socket is of this user.
bool LocalPeerIsSameUser(QLocalSocket& socket);

// The upper-cased file name of the running program.
String InstanceName();
// The display the program's windows go to: WAYLAND_DISPLAY under a Wayland platform, else DISPLAY,
// else WAYLAND_DISPLAY; "/" becomes "_". Empty without either.
String InstanceDisplay();
// The user's private runtime folder: XDG_RUNTIME_DIR when it is a folder of this user that no
// one else may enter, else "mrlcad-<uid>" in the temporary folder, created so; raises
// EInOutError naming the folder when neither can be used safely.
String InstanceRuntimeFolder();
// Parameters as handed over: a relative name of an existing file becomes absolute, everything
// else stays as given.
QStringList AbsoluteInstanceParams(const QStringList& params);

// The frame of a hand-over, and its reading: Complete with the parameters and the number of bytes
// read, NeedMore while the data may still become a frame, Invalid when it cannot.
QByteArray EncodeInstanceFrame(const QStringList& params);
enum class TInstanceFrameState {
    NeedMore,
    Complete,
    Invalid
};
TInstanceFrameState DecodeInstanceFrame(const QByteArray& data, QStringList& params);
