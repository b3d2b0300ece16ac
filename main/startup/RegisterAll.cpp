#include "startup/RegisterAll.h"

#include "automation/RegisterAutomation.h"
#include "connectivity/RegisterConnectivity.h"
#include "connectivity/gui/RegisterConnectivityGui.h"
#include "database/library/core/RegisterDBLibCore.h"
#include "database/library/gui/RegisterDBLibGui.h"
#include "datadialogs/RegisterDataDialogs.h"
#include "docwindow/RegisterDocWindow.h"
#include "docwindow/commands/RegisterDocWindowCommands.h"
#include "dwg/RegisterDwg.h"
#include "dwg/dxf/RegisterDwgDxf.h"
#include "editing/RegisterEditing.h"
#include "files/RegisterFiles.h"
#include "files/cadfile/RegisterCadFile.h"
#include "foundation/RegisterFoundation.h"
#include "handlers/RegisterHandlers.h"
#include "library/RegisterLibrary.h"
#include "library/gui/RegisterLibraryGui.h"
#include "lists/RegisterLists.h"
#include "mainwindow/RegisterMainWindow.h"
#include "mainwindow/control/CmdCtrl.h"
#include "model/RegisterModel.h"
#include "platform/graphics/Metafiles.h"
#include "previews/RegisterPreviews.h"
#include "printing/RegisterPrinting.h"
#include "project/RegisterProject.h"
#include "project/document/RegisterDocument.h"
#include "routing/RegisterRouting.h"
#include "selection/RegisterSelection.h"
#include "symbols/RegisterSymbols.h"
#include "uikit/core/RegisterUikitCore.h"

void RegisterAll()
{
    RegisterFoundation();
    RegisterModel();
    RegisterFiles();
    RegisterSymbols();
    RegisterDocument();
    RegisterLists();
    RegisterCadFile();
    RegisterConnectivity();
    RegisterLibrary();
    RegisterUikitCore();
    RegisterDocWindow();
    RegisterEditing();
    RegisterSelection();
    RegisterPreviews();
    RegisterHandlers();
    RegisterDataDialogs();
    RegisterDocWindowCommands();
    RegisterPrinting();
    RegisterConnectivityGui();
    RegisterLibraryGui();
    RegisterMainWindow();
    RegisterAutomation();
    RegisterDBLibGui();
    RegisterDwg();
}

THookList AllHooks()
{
    THookList All;
    for (THookList (*List)() : {&PlatformRtlHooks,
                                &FoundationCoreHooks,
                                &ModelHooks,
                                &ProjectHooks,
                                &SymbolsHooks,
                                &FilesHooks,
                                &RoutingHooks,
                                &UikitCoreHooks,
                                &PlatformGraphicsHooks,
                                &DBLibCoreHooks,
                                &MainwindowControlHooks,
                                &MainWindowHooks,
                                &DocumentHooks,
                                &CadFileHooks,
                                &DocWindowHooks,
                                &DwgDxfHooks,
                                &DwgHooks,
                                &AutomationHooks,
                                &PrintingHooks,
                                &DataDialogsHooks})
        for (const THookInfo& Hook : List())
            All.push_back(Hook);
    for (const THookInfo& Hook : ConnectivityHooks())
        All.push_back(Hook);
    for (const THookInfo& Hook : LibraryHooks())
        All.push_back(Hook);
    for (const THookInfo& Hook : LibraryGuiHooks())
        All.push_back(Hook);
    return All;
}

QStringList LinkedLibraries()
{
    return QString::fromLatin1(MRL_LINKED_LIBRARIES).split(u',', Qt::SkipEmptyParts);
}
