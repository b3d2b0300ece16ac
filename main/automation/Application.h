#pragma once
// The Application object: the root of the automation model that clients create or find and
// that every plug-in gets; its quit event; the by-name calls of the program.

#include "automation/AutoObject.h"
#include "libraries/automation/abi/OleApplicationServer.h"

#include <QPointer>
#include <QStatusBar>

#include <functional>

namespace kvn {

class TApplication final : public TKvnWrapper<srv::IKvnApplication3, srv::IKvnEventSource> {
public:
    TApplication();
    ~TApplication() override;

    String ClassName() const override { return QStringLiteral("TApplication"); }
    std::uint32_t Handle() const override { return 0; }
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;
    bool IsSameObject(const KvnPtr<IDispatchK>& AOther) override;
    bool Deleted() override { return false; }
    void SetDeleted(bool) override {}
    KvnPtr<IKvnApplication2> Application2() override { return {}; }

    // IKvnApplication
    KvnPtr<kvn::IKvnDocuments> S_Get_Documents() override;
    QVariant S_Get_AvailableFonts() override;
    std::uint32_t S_Get_PenColors(std::int32_t PenColor) override;
    KvnPtr<kvn::IKvnApplicationPreferences> S_Get_Preferences() override;
    KvnPtr<kvn::IKvnSymbolMenu> S_Get_SymbolLibraryMenu() override;
    QString S_Get_StatusBar() override;
    void S_Set_StatusBar(const QString& Value) override;
    bool S_Get_Visible() override;
    void S_Set_Visible(bool Value) override;
    void S_Quit() override;
    void S_DontShutDownOnLastRelease() override { FLastReleaseDontShutDown = true; }
    KvnPtr<kvn::IKvnPage> S_CreateVirtualPage() override;
    KvnPtr<kvn::IKvnComponentDatabase> S_Get_ActiveComponentDatabase() override;
    bool S_ExecuteModule(const QString& Filename, const QString& ParameterString) override;
    void S_Redraw() override;
    KvnPtr<kvn::IKvnDocument> S_Get_ActiveDocument() override;
    void S_Set_ActiveDocument(const KvnPtr<kvn::IKvnDocument>& Value) override;
    void S_ZoomAll() override;
    QString S_LoadString(std::int32_t Identifier) override;
    std::uint32_t S_SetOleStatusbarText(std::int32_t PanelIndex, const QString& Text,
                                        std::int32_t Width, std::int16_t Alignment) override;
    KvnPtr<kvn::IKvnDialog> S_Get_Dialogs(std::int32_t Kind) override;
    void S_Activate() override;
    KvnPtr<kvn::IKvnExplorerWindow> S_Get_ExplorerWindow() override;
    KvnPtr<kvn::IKvnLibType> S_CreateNewLibType() override;
    // IKvnApplication2
    KvnPtr<kvn::IKvnDocument> S_DocumentByHandle(std::int32_t AHandle) override;
    KvnPtr<IUnknownK> S_Reserved1(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                  std::int32_t) override
    {
        return {};
    }
    // IKvnApplication3
    std::int32_t S_Get_SystemCodePage() override;
    void S_LockUserInterface(std::int32_t Happ, bool Lock) override;
    KvnPtr<IUnknownK> S_Get_WaitCursor() override;
    // IKvnEventSource: one sink at a time.
    std::uint32_t S_Advise(const KvnPtr<IDispatchK>& Sink) override;
    void S_Unadvise(std::uint32_t Cookie) override;

    bool LastReleaseDontShutDown() const { return FLastReleaseDontShutDown; }
    // QuitEvent (DISPID 201) to the connected sink; a failing sink is ignored.
    void FireQuitEvent();
    // The extra status bar of SetOleStatusbarText, while it exists.
    QStatusBar* OleStatusBar() const { return FOleStatusBar.data(); }

protected:
    void* FindInterface(const KvnGuid& AIid) override;

private:
    QPointer<QStatusBar> FOleStatusBar;
    bool FLastReleaseDontShutDown = false;
    KvnPtr<IDispatchK> FEvents;
    std::uint32_t FCookie = 0;
    KvnPtr<IUnknownK> FOldApp; // the aggregated old App object's own IUnknown
};

// The live Application objects, oldest first.
const std::vector<TApplication*>& LiveApplications();

// Called for every QuitEvent fired (the bus sends its signal from here).
void SetQuitEventListener(std::function<void(TApplication*)> AListener);

// The old interface IApp of an Application object: the factory makes the old App object the
// Application aggregates (its own IUnknown), once per Application; without a factory an
// Application answers no IApp.
using TOldAppFactory = std::function<KvnPtr<IUnknownK>(TApplication* AController)>;
void SetOldAppFactory(TOldAppFactory AFactory);

// Runs module AFilename (Part of ExecuteModule after the wait): plug-ins through the plug-in
// runner, MIF files by their Cmd key, other files through the desktop.
bool ExecuteModule(const String& AFilename, const String& AParameterString);

// The plug-in runner ExecuteModule uses for a ".DLL" (the library of that base name): the
// plug-in loader registers it.
using TPluginRunner =
    std::function<bool(const String& AModule, const String& AMifFile, const String& AParams)>;
void SetPluginRunner(TPluginRunner ARunner);

} // namespace kvn
