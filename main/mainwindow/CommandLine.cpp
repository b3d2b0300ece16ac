#include "mainwindow/CommandLine.h"
#include "mainwindow/DdeItems.h"

#include "commandcontrol/DocumentWindow.h"
#include "docwindow/DocWindow.h"
#include "foundation/DdeCommands.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/SingleInstance.h"
#include "mainwindow/MainForm.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

TFileTypeRegistration& Registration()
{
    static TFileTypeRegistration Value;
    return Value;
}

TAutomationMessageHooks& MessageHooks()
{
    static TAutomationMessageHooks Value;
    return Value;
}

const char AnswerMagic[] = "MRLA";

// "-word" or "/word", any case.
bool HasSwitch(const QStringList& AArgs, const char* AWord)
{
    for (const String& Arg : AArgs)
        if ((Arg.startsWith(u'-') || Arg.startsWith(u'/')) &&
            Arg.mid(1).compare(QLatin1String(AWord), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

void SetFileTypeRegistration(TFileTypeRegistration ARegistration)
{
    Registration() = std::move(ARegistration);
}

const TFileTypeRegistration& FileTypeRegistration()
{
    return Registration();
}

void SetAutomationMessageHooks(TAutomationMessageHooks AHooks)
{
    MessageHooks() = std::move(AHooks);
}

bool HasDdeSwitch(const QStringList& AArgs)
{
    return HasSwitch(AArgs, "dde");
}

bool HasStartArguments(const QStringList& AArgs)
{
    return HasDdeSwitch(AArgs) || HasSwitch(AArgs, "e") || HasFileArgument(AArgs);
}

QEvent::Type TWindowMessageEvent::EventType()
{
    static const auto Type = QEvent::Type(QEvent::registerEventType());
    return Type;
}

void PostWindowMessage(QObject* ATarget, int AMsg, qintptr AWParam, qintptr ALParam)
{
    QCoreApplication::postEvent(ATarget, new TWindowMessageEvent(AMsg, AWParam, ALParam));
}

String CommandLineMacro(const QStringList& AArgs)
{
    for (int I = 0; I + 1 < AArgs.size(); ++I)
        if (AArgs.at(I).compare(QLatin1String("/macro"), Qt::CaseInsensitive) == 0 ||
            AArgs.at(I).compare(QLatin1String("-macro"), Qt::CaseInsensitive) == 0)
            return AArgs.at(I + 1);
    return {};
}

// The macro socket

String MacroSocketFile(const String& AName)
{
    String Name = AName;
    if (Name.isEmpty()) {
        const String Screen = InstanceDisplay();
        Name = Screen.isEmpty() ? InstanceName() : InstanceName() + u'@' + Screen;
    }
    return InstanceRuntimeFolder() + u'/' + Name + QStringLiteral(".dde");
}

class TMacroServer::TImpl {
public:
    QLocalServer Server;
    THandler Handler;
    TItemHandler Items;
};

namespace {

// The first word of an item request's frame; a macro's frame has one text only.
const String ItemRequest = QStringLiteral("REQUEST");

} // namespace

TMacroServer::TMacroServer(THandler AHandler, const String& AName) : FImpl(new TImpl)
{
    FImpl->Handler = std::move(AHandler);
    try {
        FSocketFile = MacroSocketFile(AName);
    } catch (const Exception& E) {
        LogMessage(QStringLiteral("No macro socket: ") + E.Message());
        return;
    }
    QLocalServer::removeServer(FSocketFile);
    FImpl->Server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!FImpl->Server.listen(FSocketFile)) {
        LogMessage(QStringLiteral("No macro socket: %1 (%2)")
                       .arg(FImpl->Server.errorString(), FSocketFile));
        return;
    }
    QObject::connect(&FImpl->Server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* Socket = FImpl->Server.nextPendingConnection()) {
            // Another user's process is never served.
            if (!LocalPeerIsSameUser(*Socket)) {
                LogMessage(QStringLiteral("A macro of another user refused"));
                Socket->abort();
                Socket->deleteLater();
                continue;
            }
            auto* Data = new QByteArray;
            QObject::connect(Socket, &QObject::destroyed, [Data] { delete Data; });
            QObject::connect(Socket, &QLocalSocket::disconnected, Socket, &QObject::deleteLater);
            auto Read = [this, Socket, Data] {
                *Data += Socket->readAll();
                QStringList Params;
                switch (DecodeInstanceFrame(*Data, Params)) {
                case TInstanceFrameState::NeedMore:
                    return;
                case TInstanceFrameState::Invalid:
                    LogMessage(QStringLiteral("Invalid macro message ignored"));
                    Socket->abort();
                    return;
                case TInstanceFrameState::Complete:
                    break;
                }
                Data->clear();
                if (Params.size() == 3 && Params[0] == ItemRequest) {
                    String Value;
                    const bool Found = FImpl->Items && FImpl->Items(Params[1], Params[2], Value);
                    Socket->write(EncodeInstanceFrame(
                        {Found ? QStringLiteral("1") : QStringLiteral("0"), Value}));
                    Socket->flush();
                    Socket->disconnectFromServer();
                    return;
                }
                Socket->write(AnswerMagic, 4);
                Socket->flush();
                Socket->disconnectFromServer();
                // The macro runs from the event loop, not inside the socket's signal.
                QMetaObject::invokeMethod(
                    this, [this, Params] { FImpl->Handler(Params); }, Qt::QueuedConnection);
            };
            QObject::connect(Socket, &QLocalSocket::readyRead, Socket, Read);
            Read();
        }
    });
}

TMacroServer::~TMacroServer()
{
    FImpl->Server.close();
    delete FImpl;
}

bool TMacroServer::Listening() const
{
    return FImpl->Server.isListening();
}

void TMacroServer::SetItemHandler(TItemHandler AHandler)
{
    FImpl->Items = std::move(AHandler);
}

namespace {

// A frame written to the running program's macro socket (a peer of this user only); false when
// none listens or the frame could not be written.
bool SendFrame(QLocalSocket& ASocket, const QStringList& AFrame, const String& AName)
{
    String File;
    try {
        File = MacroSocketFile(AName);
    } catch (const Exception&) {
        return false;
    }
    ASocket.connectToServer(File);
    if (!ASocket.waitForConnected(2000) || !LocalPeerIsSameUser(ASocket))
        return false;
    ASocket.write(EncodeInstanceFrame(AFrame));
    while (ASocket.bytesToWrite() > 0)
        if (!ASocket.waitForBytesWritten(-1))
            return false;
    return true;
}

// More of the answer; false when the program closed without it.
bool ReadMore(QLocalSocket& ASocket, QByteArray& AAnswer, qint64 AMax = -1)
{
    if (ASocket.bytesAvailable() == 0 && !ASocket.waitForReadyRead(-1))
        return false;
    AAnswer += AMax < 0 ? ASocket.readAll() : ASocket.read(AMax);
    return true;
}

} // namespace

bool RequestDdeItem(const String& ATopic, const String& AItem, String& AValue, const String& AName)
{
    QLocalSocket Socket;
    if (!SendFrame(Socket, {ItemRequest, ATopic, AItem}, AName))
        return false;
    QByteArray Answer;
    QStringList Params;
    for (;;) {
        switch (DecodeInstanceFrame(Answer, Params)) {
        case TInstanceFrameState::Complete:
            if (Params.size() != 2 || Params[0] != u"1")
                return false;
            AValue = Params[1];
            return true;
        case TInstanceFrameState::Invalid:
            return false;
        case TInstanceFrameState::NeedMore:
            break;
        }
        if (!ReadMore(Socket, Answer))
            return false;
    }
}

bool SendMacro(const String& AMacro, const String& AName)
{
    QLocalSocket Socket;
    if (!SendFrame(Socket, {AMacro}, AName))
        return false;
    QByteArray Answer;
    while (Answer.size() < 4)
        if (!ReadMore(Socket, Answer, 4 - Answer.size()))
            return false;
    return Answer == QByteArray(AnswerMagic, 4);
}

// The main window's side

void TMainForm::DDESystemCommandSwitch(const String& ASwitch)
{
    if (GetLanguageText(1761).isEmpty() || GetLanguageText(1760).isEmpty() ||
        GetLanguageText(1762).isEmpty())
        return;
    const TFileTypeRegistration& R = Registration();
    const auto Registered = [](bool AOk) {
        if (AOk)
            MessageDlgOk(ProgramTitle(), GetLanguageText(1763), 2);
        else
            ErrorMessageBox(GetLanguageText(1972));
    };
    const auto Removed = [](int ACode) {
        if (ACode == -1)
            ErrorMessageBox(GetLanguageText(1972));
        else if (ACode == 0)
            MessageDlgOk(ProgramTitle(), GetLanguageText(1764), 2);
    };
    if (ASwitch == u"register")
        Registered(R.RegisterProjectFileType &&
                   R.RegisterProjectFileType(QStringLiteral("ShellExecute")));
    else if (ASwitch == u"registersym")
        Registered(R.RegisterSymbolFileType &&
                   R.RegisterSymbolFileType(QStringLiteral("ShellExecute")));
    else if (ASwitch == u"unregister")
        Removed(R.UnregisterFileType ? R.UnregisterFileType(false) : -1);
    else if (ASwitch == u"unregistersym")
        Removed(R.UnregisterFileType ? R.UnregisterFileType(true) : -1);
    else if (ASwitch == u"dde")
        FCreateDDEItems = true;
}

void TMainForm::DDESystemExecuteMacro(const QStringList& AMsg)
{
    // Only the open dialog may be in the way.
    if (QApplication::activeModalWidget() && !FOpenFileDialog)
        return;
    if (ws_Result != ws_Ok)
        return;
    const String Macro = AMsg.join(QString());
    if (FDestroyed || FirstActivate) {
        FDDEString = Macro;
        return;
    }
    ExecuteDdeMacro(Macro);
}

void TMainForm::ExecuteDdeMacro(const String& AText)
{
    String Text = AText;
    TDdeCommandKind Kind;
    String Argument;
    while (ParseDdeCommand(Text, Kind, Argument)) {
        TDocWindow* Doc = ActiveTDocWindow();
        switch (Kind) {
        case dc_None:
            break;
        case dc_New:
            NewFile(false, false);
            break;
        case dc_Open: {
            // The argument of a macro names a file, nothing else.
            const String Name = ResolveFileName(Argument);
            if (Name.isEmpty() || IsSwitchArgument(Name)) {
                LogMessage(QStringLiteral("Macro OPEN: no file %1").arg(Argument));
                break;
            }
            if (FInDesignSymbolMode)
                OpenFile(Name, ls_Symbol, false, true, false);
            else
                OpenFile(Name, ls_Project, false, true, true);
            break;
        }
        case dc_Print:
            if (Doc)
                Doc->PrintAllClick();
            break;
        case dc_Close:
            if (Doc)
                if (QMdiSubWindow* Sub = FMdiArea->currentSubWindow())
                    Sub->close();
            break;
        case dc_Exit:
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return;
        case dc_SymbolEdit:
            EnterSymbolDesign(false);
            break;
        case dc_GetSymbol:
            if (Doc && !FInDesignSymbolMode) {
                Doc->ChangeCommand(c_Symbol, false);
                const String Name = ResolveFileName(Argument);
                if (!Name.isEmpty() && !IsSwitchArgument(Name))
                    Doc->FileNameGetSymbol(Name);
            }
            break;
        }
    }
}

void TMainForm::StartMacroServer()
{
    if (!FMacroServer) {
        FMacroServer = std::make_unique<TMacroServer>(
            [this](const QStringList& AMacro) { DDESystemExecuteMacro(AMacro); });
        // The items exist only while the switch "dde" asked for them.
        FMacroServer->SetItemHandler(
            [this](const String& ATopic, const String& AItem, String& AValue) {
                return FCreateDDEItems && FDdeItems && FDdeItems->Value(ATopic, AItem, AValue);
            });
    }
}

bool TMainForm::event(QEvent* AEvent)
{
    if (AEvent->type() != TWindowMessageEvent::EventType())
        return QMainWindow::event(AEvent);
    const auto* M = static_cast<TWindowMessageEvent*>(AEvent);
    switch (M->Msg) {
    case MsgRunCommandFile:
        if (!FCmdFile.isEmpty()) {
            QCoreApplication::processEvents();
            const String File = std::exchange(FCmdFile, String());
            ExecuteCommandFile(File);
        }
        break;
    case MsgSetBackColor:
        SetBackColor(TColor(M->LParam));
        break;
    case MsgSetUseShortCut:
        if (M->WParam >= 0 && M->WParam <= 292 && CmdCtrl())
            CmdCtrl()->SetGetUseShortCut(int(M->WParam), M->LParam != 0);
        break;
    case MsgCommandProgramEnded:
        CommandProgramEnded();
        break;
    case MsgShowClientMessage:
        if (MessageHooks().ShowPendingClientMessage)
            MessageHooks().ShowPendingClientMessage();
        break;
    case MsgAutomationObjectRequest:
        if (MessageHooks().AnswerObjectRequest)
            MessageHooks().AnswerObjectRequest(M->WParam, M->LParam);
        break;
    default:
        break;
    }
    return true;
}
