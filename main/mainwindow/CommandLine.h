#pragma once
// Work that reaches the main window from outside: the registration switches of the command line,
// the macro socket (bracketed macros of later starts and desktop verbs) and the window messages,
// which are posted events here.

#include "platform/rtl/Types.h"

#include <QEvent>
#include <QObject>
#include <QStringList>

#include <functional>

// The desktop integration the switches "register", "registersym", "unregister" and
// "unregistersym" call; its library registers it. Register: true when done; Unregister: -1
// failure, 0 removed, 1 not ours.
struct TFileTypeRegistration {
    std::function<bool(const String& ATopic)> RegisterProjectFileType;
    std::function<bool(const String& ATopic)> RegisterSymbolFileType;
    std::function<int(bool ASymbols)> UnregisterFileType;
};
void SetFileTypeRegistration(TFileTypeRegistration ARegistration);
const TFileTypeRegistration& FileTypeRegistration();

// The switch "dde" ("-" or "/" and the word, any case) among the arguments.
bool HasDdeSwitch(const QStringList& AArgs);
// "dde", "e" or a file argument.
bool HasStartArguments(const QStringList& AArgs);

// The window messages the main window takes, posted as events (TWindowMessageEvent).
enum TWindowMessage : int {
    MsgAutomationObjectRequest = 2999,
    MsgSetUseShortCut = 0x8066,
    MsgCommandProgramEnded = 0x8068,
    MsgRunCommandFile = 0x80C9,
    MsgSetBackColor = 0x80CA,
    MsgShowClientMessage = 0x812D
};

class TWindowMessageEvent : public QEvent {
public:
    TWindowMessageEvent(int AMsg, qintptr AWParam, qintptr ALParam)
        : QEvent(EventType()), Msg(AMsg), WParam(AWParam), LParam(ALParam)
    {}
    static QEvent::Type EventType();
    const int Msg;
    const qintptr WParam;
    const qintptr LParam;
};
void PostWindowMessage(QObject* ATarget, int AMsg, qintptr AWParam = 0, qintptr ALParam = 0);

// What the automation server does for the messages 2999 and 0x812D; it registers them.
struct TAutomationMessageHooks {
    std::function<void(qintptr AWParam, qintptr ALParam)> AnswerObjectRequest;
    std::function<void()> ShowPendingClientMessage;
};
void SetAutomationMessageHooks(TAutomationMessageHooks AHooks);

// The macro socket "<instance>.dde" beside the instance socket, in the user's private runtime
// folder. Only processes of the same user are served; each connection hands one frame of the
// instance hand-over format with the macro text as its one parameter and is answered "MRLA".
class TMacroServer : public QObject {
public:
    using THandler = std::function<void(const QStringList& AMacro)>;
    // Listens at the socket of that name (InstanceName and display when empty).
    explicit TMacroServer(THandler AHandler, const String& AName = String());
    ~TMacroServer() override;
    bool Listening() const;
    // Answers item requests (RequestDdeItem) while set: the value of AItem of topic ATopic, false
    // for none.
    using TItemHandler =
        std::function<bool(const String& ATopic, const String& AItem, String& AValue)>;
    void SetItemHandler(TItemHandler AHandler);
    const String& SocketFile() const { return FSocketFile; }

private:
    class TImpl;
    TImpl* FImpl;
    String FSocketFile;
};
// The socket file of that instance name (InstanceName and display when empty).
String MacroSocketFile(const String& AName = String());
// Hands a macro to the running program; false when none listens or it refused.
bool SendMacro(const String& AMacro, const String& AName = String());
// Asks the running program for the item of a topic (a DDE item of a document window); false
// when none listens, it refused or has no such item.
bool RequestDdeItem(const String& ATopic, const String& AItem, String& AValue,
                    const String& AName = String());
// "/macro" followed by the text: the macro of a command line; empty when there is none.
String CommandLineMacro(const QStringList& AArgs);
