#include "connectivity/gui/RegisterConnectivityGui.h"

#include "connectivity/NetFileIO.h"
#include "connectivity/NetgenList.h"
#include "connectivity/WireNumberRun.h"
#include "connectivity/gui/DesignCheckOptionsDialog.h"
#include "connectivity/gui/DesignCheckWindow.h"
#include "connectivity/gui/MechanicalPlacement.h"
#include "connectivity/gui/NetDialogs.h"
#include "connectivity/gui/OnlineDesignCheck.h"
#include "connectivity/gui/PlcAddressDialog.h"
#include "connectivity/gui/StatusTypeDialog.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolLibraryFile.h"
#include "model/DrawServices.h"
#include "symbols/Symbol.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace {

constexpr Word txDesignCheck = 1157;

// The online options of the settings: their kinds, both limits 2 and the symbol classes of the
// check on demand.
TDesignCheckOptions SettingsOnlineOptions()
{
    TDesignCheckOptions options;
    if (Defs()) {
        options.Load(*Defs());
        options.CheckKinds = LoadOnlineCheckKinds(*Defs());
    }
    options.MaxConns = 2;
    options.MaxJumpers = 2;
    return options;
}

void ShowWindow(TDocWindow& AWindow, bool ADoUpdate)
{
    if (!Defs())
        return;
    TDesignCheckOptions options = SettingsCheckOptions(*Defs());
    if (Defs()->OptimizeDesign())
        options.CheckKinds.Include(co_OptimizeDesign);
    TDocWindow* window = &AWindow;
    ShowDesignCheckWindow(window, AWindow.Drawing(), options, nullptr, 0, dc_DesignCheck, ADoUpdate,
                          txDesignCheck, [window] { window->OnlineDesignCheckUpdateAll(nullptr); });
    // The switch, not the saved kinds, decides the next time.
    options.CheckKinds.Exclude(co_OptimizeDesign);
    options.Save(*Defs());
}

TServicePtr<TOnlineDesignCheck> CreateOnlineCheck(TDocWindow& AWindow)
{
    auto* check = new TOnlineDesignCheck(&AWindow);
    check->SetOnCheckProgress(DesignCheckProgress());
    return TServicePtr<TOnlineDesignCheck>(check, [](TOnlineDesignCheck* P) { delete P; });
}

bool SetOptions(TOnlineDesignCheck& ACheck, const TDesignCheckOptions* AOptions)
{
    return ACheck.SetOptions(AOptions ? *AOptions : SettingsOnlineOptions());
}

void ExcludeOnlineKind(TDesignCheckKind AKind)
{
    if (!Defs())
        return;
    TDesignCheckKinds kinds = LoadOnlineCheckKinds(*Defs());
    kinds.Exclude(AKind);
    SaveOnlineCheckKinds(*Defs(), kinds);
}

void WindowClosing(TDocWindow& AWindow)
{
    TDesignCheckWindow* window = DesignCheckWindow();
    if (window && window->Owner() == &AWindow)
        delete window;
}

// The settings name a library symbol ("WIRENO"): without a folder it is one of the symbol
// library's, without an extension a symbol file.
String WireSymbolFile(const String& AName)
{
    String file = AName;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".SYM");
    return SymbolLibraryFile(file);
}

// The window's part of a wire-number run: its symbol loader, undo list, cursor and reports.
TWireNumberRunHost WindowRunHost(TDocWindow& AWindow)
{
    TWireNumberRunHost host;
    TDocWindow* window = &AWindow;
    host.LoadSymbol = [window](const String& AName) {
        return std::unique_ptr<TGdrSymbol>(window->LoadSymbol(WireSymbolFile(AName), false));
    };
    host.UndoList = AWindow.MainUndoList();
    host.ClearUndo = [window] {
        if (window->MainUndoList() && HasUndoServices() && UndoServices().Clear)
            UndoServices().Clear(*window->MainUndoList());
    };
    host.Busy = [](bool ABusy) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        if (ABusy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
    host.Changed = [window] {
        if (HasObjectListWindowNotify())
            ObjectListWindowNotify(*window, 0, 8, nullptr);
        window->FileHasChanged();
    };
    return host;
}

// The net-list format dialog over the net definitions of the program folder (read each time:
// a definition added meanwhile is offered), the net options and the PCB placement.
void RegisterNetDialogs()
{
    TListFileServices files = ListFileServices();
    files.ShowNetDialog = [](TDocWindow&, int AMode, String& AFileName, String& AFormatName,
                             Byte& AFlags) {
        TStringList none;
        TStringList* formats = &none;
        if (TDefsObject* settings = Defs()) {
            settings->ReadAllIoFileFormats();
            formats = settings->NetFileFormats();
        }
        return ShowNetDialog(AMode == 1, AFileName, AFormatName, AFlags, *formats);
    };
    files.ShowNetOptionsDialog = [](TDocWindow& AWindow) {
        if (AWindow.Drawing())
            ShowNetOptionsDialog(*AWindow.Drawing(), NetDisplayLimits().RbMin,
                                 NetDisplayLimits().RbMax);
    };
    SetListFileServices(std::move(files));
    TNetListServices nets = NetListServices();
    // The net list of the project to and from a file in the chosen format, and its reset.
    nets.ExportProjectNetList = [](TDocWindow& AWindow, const String& AFileName,
                                   const String& AFormat, TStringList& AErrors) {
        int count = 0;
        if (AWindow.Drawing())
            Netgen::WriteNetList(AWindow.Drawing(), AFileName, AFormat, count, false, &AErrors);
    };
    nets.ImportProjectNetList = [](TDocWindow& AWindow, const String& AFileName,
                                   const String& AFormat, Byte AFlags, TStringList& AErrors) {
        int count = 0;
        if (AWindow.Drawing())
            Netgen::ReadNetList(AWindow.Drawing(), AFileName, AFormat, count, &AErrors, false,
                                AFlags & nd_UpdateSignals, AFlags & nd_UpdateTypes,
                                AFlags & nd_UpdateArticles);
    };
    nets.ConfirmResetNetList = [](TDocWindow& AWindow) {
        if (AWindow.Drawing())
            Netgen::ResetDrawingNetList(AWindow.Drawing());
    };
    nets.ApplyMechanicalPlacement = [](TDocWindow& AWindow, const String& AFormat,
                                       const String& AFileName, TStringList& AErrors) {
        int count = 0;
        if (AWindow.CurPage())
            ApplyMechanicalPlacement(AWindow, *AWindow.CurPage(), count, AErrors, AFormat,
                                     AFileName);
    };
    SetNetListServices(std::move(nets));
    SetNetFileOptionsHook(&ShowNetFileOptionsDialog);
}

} // namespace

void RegisterConnectivityGui()
{
    RegisterNetDialogs();
    TDesignCheckServices services;
    services.ShowWindow = ShowWindow;
    services.CreateOnlineCheck = CreateOnlineCheck;
    services.SetOptions = SetOptions;
    services.UpdateAll = [](TOnlineDesignCheck& ACheck) { ACheck.UpdateAll(); };
    services.ResetAll = [](TOnlineDesignCheck& ACheck) { ACheck.ResetAll(); };
    services.ExcludeOnlineKind = ExcludeOnlineKind;
    services.WindowClosing = WindowClosing;
    // The net-list commands' results: mode 1 check, 2 create, 3 a list of errors.
    services.ShowResult = [](TDocWindow& AWindow, Word ATitle, int AMode, TStringList* AErrors) {
        const TDcCheckType Type = AMode == 1   ? dc_NetListCheck
                                  : AMode == 2 ? dc_NetListCreate
                                               : dc_ErrorList;
        ShowDesignCheckWindow(&AWindow, AWindow.Drawing(), TDesignCheckOptions(), AErrors,
                              AErrors ? AErrors->Count() : 0, Type, AMode != 3, ATitle, {});
    };
    SetDesignCheckServices(std::move(services));
    TWireNumberPlcServices wireNumbers;
    wireNumbers.GenerateWireNumbers = [](TDocWindow& AWindow,
                                         const std::vector<TDocPage*>* APages) {
        return AWindow.Drawing() &&
               GenerateWireNumbers(*AWindow.Drawing(), APages, WindowRunHost(AWindow));
    };
    wireNumbers.ShowPlcAddressDialog = [](TDocWindow& AWindow, bool ATransfer) {
        return AWindow.Drawing() &&
               ShowPlcAddressDialog(*AWindow.Drawing(), ATransfer, AWindow.MainUndoList());
    };
    wireNumbers.ShowStatusTypeDialog = [](TDocWindow& AWindow) {
        if (AWindow.Drawing())
            ShowStatusTypeDialog(*AWindow.Drawing());
    };
    SetWireNumberPlcServices(std::move(wireNumbers));
    // Wire numbers that came with copied or inserted pages take fresh numbers. The page
    // operation's own undo step takes the pages back, so the renumbering is not recorded apart.
    TPageOperationServices pageOperations = PageOperationServices();
    pageOperations.RenumberWireNumbers = [](TDocWindow& AWindow, TDocPage& APage,
                                            const std::vector<TGdrSymbol*>& AWireNumbers) {
        if (!AWindow.Drawing())
            return;
        TWireNumberRunHost host = WindowRunHost(AWindow);
        host.UndoList = nullptr;
        RenumberWireNumbersOnPage(*AWindow.Drawing(), APage, AWireNumbers, host);
    };
    SetPageOperationServices(std::move(pageOperations));
    // The picture's text needs the fonts of a GUI application (headless tools run without one).
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        SetWarningPicture(std::function<QImage()>(&MakeWarningPicture));
}
