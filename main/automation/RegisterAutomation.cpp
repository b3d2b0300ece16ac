#include "automation/RegisterAutomation.h"

#include "automation/Application.h"
#include "automation/AutomationServices.h"
#include "automation/BusServer.h"
#include "automation/ComServer.h"
#include "automation/PluginModule.h"
#include "automation/Receivers.h"
#include "automation/RegisterServices.h"
#include "filetypes/FileAssociation.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "mainwindow/AutomationStartup.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ToolsMenu.h"
#include "platform/automation/OleErrors.h"
#include "platform/rtl/Classes.h"
#include "platform/system/InstanceTable.h"
#include "uicore/Dialogs.h"

#include <QCoreApplication>
#include <QTimer>

namespace kvn {

namespace {

// The Tools list as the settings keep it ([Tools]); the main window's menu is rebuilt from there
// when the Tools menu exists.
TToolsListService SettingsToolsList()
{
    struct TState {
        static TTools Read()
        {
            TTools Tools;
            if (Defs())
                Defs()->ReadToolsSection(Tools);
            if (!Tools.MenuNames)
                throw Exception(QStringLiteral("The Tools list is not available in viewer mode"));
            return Tools;
        }
        static void Check(const TTools& ATools, int AIndex)
        {
            if (AIndex < 0 || AIndex >= ATools.MenuNames->Count())
                throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
        }
        static void Write(const TTools& ATools) { Defs()->WriteToolsSection(ATools); }
    };
    TToolsListService S;
    S.Count = [] { return TState::Read().MenuNames->Count(); };
    S.MenuName = [](int I) {
        const TTools T = TState::Read();
        TState::Check(T, I);
        return T.MenuNames->Strings(I);
    };
    S.CmdLine = [](int I) {
        const TTools T = TState::Read();
        TState::Check(T, I);
        return T.ProgNames->Strings(I);
    };
    S.SetMenuName = [](int I, const String& V) {
        TTools T = TState::Read();
        TState::Check(T, I);
        T.MenuNames->SetStrings(I, V);
        TState::Write(T);
    };
    S.SetCmdLine = [](int I, const String& V) {
        TTools T = TState::Read();
        TState::Check(T, I);
        T.ProgNames->SetStrings(I, V);
        TState::Write(T);
    };
    S.Delete = [](int I) {
        TTools T = TState::Read();
        TState::Check(T, I);
        T.MenuNames->Delete(I);
        T.ProgNames->Delete(I);
        TState::Write(T);
    };
    S.Add = [](const String& AName, const String& ACmd) {
        TTools T = TState::Read();
        const int Index = T.MenuNames->Add(AName);
        T.ProgNames->Add(ACmd);
        TState::Write(T);
        return Index;
    };
    return S;
}

TKvnSharedData& InstanceTable()
{
    static TKvnSharedData Table;
    return Table;
}

// After the main window: the instance record, the Application object, the bus.
void StartServer(TMainForm*)
{
    try {
        InstanceTable().RegisterInstance(QCoreApplication::applicationFilePath(), TypeLibMajor,
                                         TypeLibMinor);
    } catch (const std::exception& E) {
        LogMessage(QString::fromUtf8(E.what()));
    }
    try {
        AutomationApplication();
    } catch (const std::exception& E) {
        LogMessage(QString::fromUtf8(E.what()));
        MessageDlgOk(QStringLiteral("Initialization"),
                     QStringLiteral("Cannot create COM Application object"), 1);
    }
    // OLESERVERINFO: the report once the window runs.
    if (HasServerSwitch(QCoreApplication::arguments(), "OLESERVERINFO"))
        QTimer::singleShot(0, [] {
            if (const TTypeLibInfo* Lib = ProgramTypeLibrary())
                ShowServerInfo(*Lib, QCoreApplication::applicationFilePath());
        });
    auto* Server = new TBusServer;
    QString Error;
    if (Server->Start(Error)) {
        SetBusServer(Server);
    } else {
        LogMessage(QStringLiteral("Automation over the bus is not available: ") + Error);
        delete Server;
    }
}

// Before the main window goes: the quit event (sent out), the bus, the instance record.
void StopServer()
{
    ReleaseAutomationApplication();
    if (TBusServer* Server = BusServer()) {
        SetBusServer(nullptr);
        Server->Stop();
        delete Server;
    }
    InstanceTable().UnregisterInstance();
}

} // namespace

} // namespace kvn

void RegisterAutomation()
{
    kvn::InstallErrorInfoReader();
    SetCmdMsgTransport(kvn::ReceiverTransport());
    SetPluginWindowTest(kvn::IsPluginObject);
    kvn::SetPluginRunner([](const String& AModule, const String& AMif, const String& AParams) {
        return kvn::RunPluginModule(AModule, AMif, AParams, kvn::AutomationApplication());
    });
    kvn::SetQuitEventListener([](kvn::TApplication* AApplication) {
        if (kvn::TBusServer* Server = kvn::BusServer())
            Server->EmitQuitEvent(AApplication->DefaultInterface());
    });
    // The Tools menu's and module entries' plug-ins, and the scripts' Application object.
    SetPluginLibraryRunner([](const String& AFile, const String& AParams) -> std::shared_ptr<void> {
        return kvn::ExecutePluginModule(AFile, AParams, kvn::AutomationApplication());
    });
    SetScriptApplication([]() -> void* { return kvn::AutomationApplication().Get(); });
    if (!kvn::AutomationServices().Tools)
        kvn::AutomationServices().Tools = kvn::SettingsToolsList();
    RegisterAutomationServices();
    // The server's self-registration also registers the document types on the desktop.
    kvn::AutomationServices().ShellIntegration = [](bool ARegister) {
        ARegister ? RegisterShellIntegration(false) : UnregisterShellIntegration(false);
    };
    TAutomationStartup Startup;
    Startup.Switches = &kvn::HandleServerSwitches;
    Startup.Start = &kvn::StartServer;
    Startup.Stop = &kvn::StopServer;
    Startup.RunPlugin = [](const String& AModule, const String& AParams) {
        return kvn::RunPluginModule(AModule, String(), AParams, kvn::AutomationApplication());
    };
    SetAutomationStartup(std::move(Startup));
}

THookList AutomationHooks()
{
    return {};
}
