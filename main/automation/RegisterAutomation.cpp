#include "automation/RegisterAutomation.h"

#include "automation/Application.h"
#include "automation/AutomationServices.h"
#include "automation/Receivers.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "mainwindow/AutomationStartup.h"
#include "platform/automation/OleErrors.h"
#include "platform/rtl/Classes.h"
#include "uikit/core/Dialogs.h"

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

void StartServer(TMainForm*)
{
    try {
        AutomationApplication();
    } catch (const std::exception& E) {
        LogMessage(QString::fromUtf8(E.what()));
        MessageDlgOk(QStringLiteral("Initialization"),
                     QStringLiteral("Cannot create COM Application object"), 1);
    }
}

} // namespace

} // namespace kvn

void RegisterAutomation()
{
    kvn::InstallErrorInfoReader();
    SetCmdMsgTransport(kvn::ReceiverTransport());
    if (!kvn::AutomationServices().Tools)
        kvn::AutomationServices().Tools = kvn::SettingsToolsList();
    TAutomationStartup Startup;
    Startup.Start = &kvn::StartServer;
    Startup.Stop = [] { kvn::ReleaseAutomationApplication(); };
    SetAutomationStartup(std::move(Startup));
}

THookList AutomationHooks()
{
    return {};
}
