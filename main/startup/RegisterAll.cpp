#include "startup/RegisterAll.h"

#include "automation/AutomationServices.h"
#include "automation/RegisterAutomation.h"
#include "automation/model/RegisterAutomationModel.h"
#include "automation/oldapp/OldAppState.h"
#include "automation/oldapp/RegisterOldApp.h"
#include "cadfile/RegisterCadFile.h"
#include "commandcontrol/CmdCtrl.h"
#include "connectivity/NetBuilder.h"
#include "connectivity/RegisterConnectivity.h"
#include "connectivity/gui/DesignCheckWindow.h"
#include "connectivity/gui/RegisterConnectivityGui.h"
#include "connectivity/netfiles/NetFiles.h"
#include "database/library/core/RegisterDBLibCore.h"
#include "database/library/gui/RegisterDBLibGui.h"
#include "datadialogs/AccessoryDialog.h"
#include "datadialogs/DataDialog.h"
#include "datadialogs/MeasureDialog.h"
#include "datadialogs/PotentialSetupDialog.h"
#include "datadialogs/RegisterDataDialogs.h"
#include "datadialogs/ShowDataDialog.h"
#include "datadialogs/SignalDialog.h"
#include "designationdialogs/RegisterProjectGui.h"
#include "designations/ReferenceIDs.h"
#include "designations/RegisterProject.h"
#include "dialogs/EditSymbolDialog.h"
#include "dialogs/RegisterDialogs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/RegisterDocument.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/RegisterDocWindow.h"
#include "docwindow/commands/RegisterDocWindowCommands.h"
#include "dwg/RegisterDwg.h"
#include "dwg/gui/RegisterDwgGui.h"
#include "dwg/import/DwgImport.h"
#include "dxf/RegisterDwgDxf.h"
#include "editing/RegisterEditing.h"
#include "files/RegisterFiles.h"
#include "filetypes/OptionsShellHooks.h"
#include "foundation/Language.h"
#include "foundation/ProcessServices.h"
#include "foundation/RegisterFoundation.h"
#include "handlers/ConnectionHandler.h"
#include "handlers/HandlerServices.h"
#include "handlers/LineHandler.h"
#include "handlers/MeasureHandler.h"
#include "handlers/RegisterHandlers.h"
#include "handlers/TextHandler.h"
#include "library/DBUpdate.h"
#include "library/RegisterLibrary.h"
#include "library/gui/RegisterLibraryGui.h"
#include "library/gui/SymbolLibraryMenu.h"
#include "links/LinkSettings.h"
#include "links/TextLink.h"
#include "lists/DataLink.h"
#include "lists/RegisterLists.h"
#include "lists/gui/DataFieldDialog.h"
#include "lists/gui/RegisterListsGui.h"
#include "lists/gui/WireNoDialog.h"
#include "lists/gui/XPrinter.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/RegisterMainWindow.h"
#include "mainwindow/bars/SpeedBars.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/RegisterModel.h"
#include "objectlists/RegisterObjectLists.h"
#include "objectlists/gui/RadioSelectDialog.h"
#include "objectlists/gui/RegisterObjectListsGui.h"
#include "options/RegisterOptions.h"
#include "options/SymbolStandardLists.h"
#include "options/TextStandardsPage.h"
#include "platform/graphics/Metafiles.h"
#include "previews/RegisterPreviews.h"
#include "printing/RegisterPrinting.h"
#include "routing/RegisterRouting.h"
#include "selection/RegisterSelection.h"
#include "selection/SelectStatus.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Connection.h"
#include "symbols/RegisterSymbols.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "uicore/RegisterUikitCore.h"
#include "wizard/RegisterWizard.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

TSpeedBars* Bars()
{
    TMainForm* Form = TheMainForm();
    return Form ? Form->Bars() : nullptr;
}

// The text tool reads the main window's text bar.
void RegisterTextTool()
{
    TTextToolServices Text = TextToolServices();
    const auto Box = [] {
        TMainForm* Form = TheMainForm();
        return Form ? Form->findChild<QComboBox*>(QStringLiteral("LastTextBox")) : nullptr;
    };
    Text.TextBox = [Box] {
        QComboBox* B = Box();
        return B ? B->currentText() : String();
    };
    Text.SetTextBox = [](const String& AText, bool AUpper, TMainTextType AType) {
        if (TSpeedBars* B = Bars())
            B->SetLastTextBoxText(AText, AUpper, AType);
    };
    Text.AddCompletion = [Box](const String& AText) {
        if (QComboBox* B = Box(); B && B->findText(AText) < 0)
            B->addItem(AText);
    };
    Text.FocusTextBox = [Box] {
        if (QComboBox* B = Box(); B && !TheMainForm()->InFullView())
            B->setFocus();
    };
    Text.CurTextType = [] {
        TSpeedBars* B = Bars();
        return B ? B->CurTextType() : tt_None;
    };
    Text.CountRec = []() -> TTextCountRec* {
        TSpeedBars* B = Bars();
        return B ? &B->TextCountRec() : nullptr;
    };
    Text.UpdateCountGroup = [] {
        if (TSpeedBars* B = Bars())
            B->UpdateTextCountGrp();
    };
    Text.GetSpeedBarData = [](TTextLink& ALink, double AScale) {
        if (TSpeedBars* B = Bars())
            B->GetTextSpeedBarData(ALink, AScale);
    };
    Text.SetSpeedBarData = [](TTextLink& ALink, bool ALastValid, double AScale) {
        if (TSpeedBars* B = Bars())
            B->SetTextSpeedBarData(ALink, ALastValid, AScale);
    };
    Text.SetSpeedBarTextType = [](TMainTextType AType) {
        if (TSpeedBars* B = Bars())
            B->SetSpeedBarTextType(AType);
    };
    // Placing shows the last values where the link holds none.
    Text.DataFieldDialog = [](TDocWindow& AWindow, bool APlacing) {
        TDataFieldLink* Link = AWindow.DataFieldLink();
        if (!Link)
            return false;
        const bool OldLastValid = Link->LastValidMode();
        if (APlacing)
            Link->SetLastValidMode(true);
        const bool Ok = ShowDataFieldDialog(&AWindow, APlacing, AWindow.Drawing(), Link,
                                            dynamic_cast<TDataLink*>(AWindow.DataLink()),
                                            links::IsInInchMode());
        Link->SetLastValidMode(OldLastValid);
        return Ok;
    };
    SetTextToolServices(std::move(Text));
}

// The library browser as the symbol-file chooser of the dialogs: it starts at the folder of the
// given file; true with the chosen file.
bool ChooseSymbolFile(TDocWindow* AWindow, String& AFileName, int AOptions)
{
    String Folder = AFileName;
    String Chosen;
    if (RunSymbolChooser(AWindow, Folder, Chosen, AOptions) != 1 || Chosen.trimmed().isEmpty())
        return false;
    AFileName = Chosen;
    return true;
}

// The symbol-file buttons of the wire-number, edit-symbol and potential dialogs.
void RegisterSymbolChoosers()
{
    SetWireNoSymbolBrowser([](TDocWindow& AWindow, String& AFileName, TSymbolType& AType) {
        if (!ChooseSymbolFile(&AWindow, AFileName, 0))
            return false;
        AType = TSymbolLibraryMenu::Instance()->FSymbolType1;
        return true;
    });
    SetEditSymbolBrowser([](String& AFileName, int AOptions) {
        return ChooseSymbolFile(LastActivatedDocWindow(), AFileName, AOptions);
    });
    SetSymbolFileBrowser(
        [](String& AFile) { return ChooseSymbolFile(LastActivatedDocWindow(), AFile, 0); });
    // The standard lists of the options dialog check the type of the chosen symbol.
    SetListSymbolBrowser([](String& AFile, TSymbolType& AType) {
        if (!ChooseSymbolFile(LastActivatedDocWindow(), AFile, 14))
            return false;
        AType = TSymbolLibraryMenu::Instance()->FSymbolType1;
        return true;
    });
}

// What a drawing text names: a web address to the desktop's web browser, anything else to the
// desktop's opener as one address (a local file must exist).
void RegisterOpenTargets()
{
    TOpenTargetServices Open;
    Open.OpenWebPage = [](const String& AUrl) { OpenWebPage(AUrl); };
    Open.OpenWithDesktop = [](const String& AFileName) {
        const QUrl Url = QUrl::fromUserInput(AFileName);
        if (!Url.isValid() || (Url.isLocalFile() && !QFileInfo::exists(Url.toLocalFile())))
            return false;
        return QDesktopServices::openUrl(Url);
    };
    SetOpenTargetServices(std::move(Open));
}

// The objects whose name texts take the symbol-name standard, chosen in the radio dialog of
// the object lists; its check box means the current page only.
void RegisterNameObjectsChooser()
{
    SetNameObjectsChooser([](const String& ACaption, int& AChoice, bool& ACurrentPageOnly) {
        bool CurrentPage = false;
        const int Choice = ExecuteRadioSelectDialog(
            ACaption, GetLanguageText(2637), GetLanguageText(2638),
            {GetLanguageText(2640), GetLanguageText(1044), GetLanguageText(1770)},
            GetLanguageText(1646), CurrentPage);
        if (Choice < 0)
            return false;
        AChoice = Choice;
        ACurrentPageOnly = CurrentPage;
        return true;
    });
}

// The window's step and number system, as the main window counts names; one in tens without it.
TTextCountRec WindowCount()
{
    const auto& Rec = SymbolToolServices().TextCountRec;
    return Rec ? Rec() : TTextCountRec{1, ns10, gs_Same};
}

bool GroundPlanePage(const TDocPage* APage)
{
    return APage && APage->PageType() == pt_GroundPlane;
}

// The data dialog of the symbol, line and pin tools, on the window's loaded links.
void RegisterToolDataDialogs()
{
    TSymbolToolServices Symbol = SymbolToolServices();
    Symbol.ShowDataDialog = [](TDocWindow& AWindow, TSymbolDataRequest& ARequest) {
        TDocPage* Page = ARequest.Page ? ARequest.Page : AWindow.CurPage();
        const TWindowSignalData& Window = AWindow.SignalData();
        const TSignalPlaceData Signal{Window.WithRef, Window.ShowAllRef, Window.InColumn,
                                      Window.RefText, Window.Copied};
        // A new symbol is placed (or assigned by the data command); the data command changes.
        TDataDlgMode Mode = TDataDlgMode(ARequest.DataMode);
        TObjectType Type = ARequest.ObjectType;
        if (ARequest.DataMode == 0) {
            Mode = ARequest.FromDataCommand ? dm_Assign : dm_Place;
            if (ARequest.Symbol)
                Type = ARequest.Symbol->SymbolObjectType();
        }
        const TTextCountRec Count = WindowCount();
        bool FromDatabase = false;
        const bool Ok =
            ShowDataDialog(AWindow.InDesignSymbol(), GroundPlanePage(Page), false,
                           ARequest.SingleMode, false, Mode, Count.TextNoSys, Count.TextCountInc,
                           AWindow.Drawing(), Page, AWindow.SymbTextLink(), AWindow.SymbolLink(),
                           nullptr, nullptr, &Signal, Type, FromDatabase);
        ARequest.OutFlag = FromDatabase;
        return Ok;
    };
    // A new core of a cable asks its pin data.
    Symbol.ShowConnectionDataDialog = [](TDocWindow& AWindow, TConnection* AConnection) {
        return AConnection &&
               AskNewConnectionData(AWindow, dm_Place, *AConnection, AWindow.CurPage(),
                                    dynamic_cast<TGdrSymbol*>(AConnection->Symbol()));
    };
    // The symbol command's accessory window on the component of the symbol; it hands the list
    // back, the command applies it in its undo step.
    Symbol.ShowAccessoryWindow = [](TDocWindow& AWindow, TGdrSymbol* ASymbol,
                                    const TAccessoryColumns& AColumns,
                                    std::unique_ptr<TAccessoryList>& AResult) {
        if (!ASymbol)
            return false;
        const TReferenceIDs* Ids = AWindow.Drawing() ? AWindow.Drawing()->ReferenceIDs() : nullptr;
        const TRefIDSyntax Syntax = Ids ? Ids->Syntax() : DefaultRefIDSyntax();
        const TElComponent* C = ASymbol->Component();
        const String Caption = C ? C->GetFullName(Syntax, QStringLiteral("FLN")) : String();
        const TAccessoryLabels Labels{AColumns.Name, AColumns.Type, AColumns.Article,
                                      AColumns.Description, AColumns.Function};
        ShowAccessoryWindowForSymbol(nullptr, Labels, *ASymbol, Caption, AccessoryDBPath(),
                                     AResult);
        return true;
    };
    SetSymbolToolServices(std::move(Symbol));

    TLineToolServices Line = LineToolServices();
    Line.LineDataDialog = [](TDocWindow& AWindow, bool ASingleObject) {
        // The object kind of the area's first line, or of the current line.
        const TSelectStatus* S = AWindow.SelectStatus();
        const TGdrLine* First = S ? S->CurLine : nullptr;
        const TLines* Area = S && S->MultiSelect && S->CurArea ? S->CurArea->Lines() : nullptr;
        for (int I = 0; Area && I < Area->Count(); ++I)
            if (const TGdrLine* L = Area->Line(I)) {
                First = L;
                break;
            }
        const TTextCountRec Count = WindowCount();
        bool FromDatabase = false;
        return ShowDataDialog(AWindow.InDesignSymbol(), GroundPlanePage(AWindow.CurPage()), false,
                              ASingleObject, false, dm_Change, Count.TextNoSys, Count.TextCountInc,
                              AWindow.Drawing(), AWindow.CurPage(), AWindow.SymbTextLink(), nullptr,
                              nullptr, AWindow.LineLink(), nullptr,
                              First ? First->LineObjectType() : ot_Line, FromDatabase);
    };
    SetLineToolServices(std::move(Line));

    TConnectionToolServices Pin = ConnectionToolServices();
    Pin.ShowDataDialog = [](TDocWindow& AWindow, TDataDlgMode AMode) {
        const TSelectStatus* S = AWindow.SelectStatus();
        const TTextCountRec Count = WindowCount();
        bool FromDatabase = false;
        return ShowDataDialog(AWindow.InDesignSymbol(), GroundPlanePage(AWindow.CurPage()), false,
                              !(S && S->MultiSelect), false, AMode, Count.TextNoSys,
                              Count.TextCountInc, AWindow.Drawing(), AWindow.CurPage(),
                              AWindow.SymbTextLink(), nullptr, AWindow.ConnectionLink(), nullptr,
                              nullptr, ot_Connection, FromDatabase);
    };
    SetConnectionToolServices(std::move(Pin));
}

} // namespace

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
    RegisterNetFiles();
    RegisterLibrary();
    RegisterUikitCore();
    RegisterDocWindow();
    RegisterEditing();
    RegisterObjectLists();
    RegisterSelection();
    RegisterPreviews();
    RegisterHandlers();
    RegisterDataDialogs();
    // The line tool asks at open ends and joins with the signal dialog.
    {
        TLineToolServices Line = LineToolServices();
        Line.SignalDialog = [](TDocWindow& AWindow, bool AJoin, bool ASeveral,
                               TWindowSignalData& ASignal) {
            const auto& Rec = SymbolToolServices().TextCountRec;
            const TTextCountRec Count = Rec ? Rec() : TTextCountRec{1, ns10, gs_Same};
            return ShowSignalDialog(AWindow.Drawing(), Count.TextNoSys, Count.TextCountInc, AJoin,
                                    ASeveral, ASignal);
        };
        Line.CheckNetAtPoint = [](TDocWindow& AWindow, TGdrSymbol* ASymbol, TJoinPoint* AAt,
                                  int& AResult) {
            return CheckNetAtPoint(&AWindow, AWindow.Drawing(), AWindow.CurPage(), ASymbol, AAt,
                                   AResult);
        };
        SetLineToolServices(std::move(Line));
    }
    RegisterToolDataDialogs();
    RegisterTextTool();
    SetMeasureToolServices({[](TDocWindow&, bool AEdit, Integer ASize, TMeasureData& AData) {
        IDocWindowHost* Host = DocWindowHost();
        return ShowMeasureDialog(AEdit, ASize, AData, Host ? Host->MeasureUnitIndex() : 2);
    }});
    RegisterDocWindowCommands();
    RegisterDialogs();
    RegisterPrinting();
    RegisterConnectivityGui();
    RegisterListsGui();
    RegisterObjectListsGui();
    SetResultListPrinter([](QWidget* AParent, const TStringList& ALines) {
        PrintWithDialog(AParent, [&](TXPrinter& APrinter) { APrinter.Print(ALines, poPrintAll); });
    });
    RegisterLibraryGui();
    RegisterSymbolChoosers();
    RegisterOpenTargets();
    RegisterNameObjectsChooser();
    RegisterOptions();
    RegisterProjectGui();
    RegisterWizard();
    RegisterMainWindow();
    RegisterAutomation();
    RegisterAutomationModel();
    RegisterOldApp();
    // The old application interface updates from the component database without undo or
    // results: the whole project (mode 18), one page or one symbol.
    kvn::oldapp::SetOldAppDatabaseUpdate(
        [](TDocWindow& AWindow, TDocPage* APage, TGdrSymbol* ASymbol) {
            TDrawing* Drawing = AWindow.Drawing();
            if (!Drawing)
                return false;
            Word Mode = Word(dbu_PinNames | dbu_TypeReplace);
            TObject* Object = Drawing;
            if (ASymbol) {
                Mode |= dbu_Objects;
                Object = ASymbol;
            } else if (APage) {
                Mode |= dbu_ThisPage;
                Object = APage;
            }
            UpdateSymbolsFromDatabase(AWindow.DrawControl(), Mode, Drawing, Object,
                                      AWindow.CurPage(), nullptr, nullptr);
            return true;
        });
    RegisterDBLibGui();
    RegisterDwg();
    RegisterDwgImport();
    RegisterDwgGui();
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
                                &DataDialogsHooks,
                                &OptionsShellHooks,
                                &ObjectListsHooks})
        for (const THookInfo& Hook : List())
            All.push_back(Hook);
    for (const THookInfo& Hook : ConnectivityHooks())
        All.push_back(Hook);
    for (const THookInfo& Hook : LibraryHooks())
        All.push_back(Hook);
    for (const THookInfo& Hook : LibraryGuiHooks())
        All.push_back(Hook);
    // Filled here, where the options and the object lists' dialog meet.
    All.push_back({"the objects chooser of the symbol-name standard", "objectlists_gui",
                   [] { return bool(NameObjectsChooser()); }});
    // One chooser, the library browser, serves every symbol-file button and the automation.
    All.push_back({"the symbol browser of the options' standard lists", "library_gui",
                   &HasListSymbolBrowser});
    All.push_back(
        {"the symbol browser of the wire-number dialog", "library_gui", &HasWireNoSymbolBrowser});
    All.push_back(
        {"the symbol browser of the edit-symbol dialog", "library_gui", &HasEditSymbolBrowser});
    All.push_back(
        {"the symbol browser of the potential dialog", "library_gui", &HasSymbolFileBrowser});
    All.push_back({"the symbol browser of the automation", "library_gui",
                   [] { return bool(kvn::AutomationServices().SymbolBrowser); }});
    // The tools' data dialog, filled here, where the tools and the data dialog meet.
    All.push_back({"the data dialog of the symbol tool", "datadialogs",
                   [] { return bool(SymbolToolServices().ShowDataDialog); }});
    All.push_back({"the data dialog of the line tool", "datadialogs",
                   [] { return bool(LineToolServices().LineDataDialog); }});
    All.push_back({"the data dialog of the pin tool", "datadialogs",
                   [] { return bool(ConnectionToolServices().ShowDataDialog); }});
    All.push_back({"the pin data of a new cable core", "datadialogs",
                   [] { return bool(SymbolToolServices().ShowConnectionDataDialog); }});
    All.push_back({"the accessory window of the symbol tool", "datadialogs",
                   [] { return bool(SymbolToolServices().ShowAccessoryWindow); }});
    return All;
}

QStringList LinkedLibraries()
{
    return QString::fromLatin1(MRL_LINKED_LIBRARIES).split(u',', Qt::SkipEmptyParts);
}
