#include "mainwindow/RegisterMainWindow.h"

#include "cadfile/CadFileServices.h"
#include "cadfile/ProjectFileIo.h"
#include "commandcontrol/CmdCtrl.h"
#include "connectivity/gui/DesignCheckWindow.h"
#include "database/library/client/KvnDBDlg.h"
#include "datadialogs/CableWireDialog.h"
#include "datadialogs/SelectWindow.h"
#include "designations/ProjectCallbacks.h"
#include "dialogs/FileNewDialog.h"
#include "dialogs/InsertCharDialog.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DrawingExtObjs.h"
#include "docwindow/commands/OpenProDialog.h"
#include "docwindow/commands/ProjectSearchLibrary.h"
#include "filetypes/FileAssociation.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/SingleInstance.h"
#include "foundation/Units.h"
#include "foundation/gui/UiHelpers.h"
#include "handlers/HandlerServices.h"
#include "handlers/LineHandler.h"
#include "library/gui/SymbolLibraryMenu.h"
#include "lists/gui/ListFileDialog.h"
#include "mainwindow/AutomationStartup.h"
#include "mainwindow/AvailWiring.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/FileCommandHooks.h"
#include "mainwindow/FileDialogs.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/OptionsWiring.h"
#include "mainwindow/RouterOutputCommand.h"
#include "mainwindow/ToolApplications.h"
#include "mainwindow/ToolWindows.h"
#include "mainwindow/bars/Hints.h"
#include "mainwindow/bars/SpeedBars.h"
#include "mainwindow/bars/StatusLine.h"
#include "mainwindow/dialogs/ShortCutDialogs.h"
#include "mainwindow/views/DrawViewWindow.h"
#include "mainwindow/views/ViewWindow.h"
#include "mainwindow/workstation/Workstation.h"
#include "model/DrawServices.h"
#include "objectlists/ListImport.h"
#include "platform/print/PrinterUtils.h"
#include "platform/rtl/Classes.h"
#include "symbols/ExtObj.h"

#include <QFileInfo>

namespace {

// A later start's files: queued on the main window, which comes to the front.
void ReceiveInstanceParams(std::unique_ptr<TStringList> AParams)
{
    TMainForm* Form = TheMainForm();
    if (!Form) {
        LogMessage(QStringLiteral("Parameters of another start dropped: no main window"));
        return;
    }
    if (Form->isMinimized())
        Form->showNormal();
    Form->raise();
    Form->activateWindow();
    if (!AParams)
        return;
    // Only switches and existing absolute files are taken; anything else is named and dropped.
    auto Checked = std::make_unique<TStringList>();
    for (int I = 0; I < AParams->Count(); ++I) {
        const String Arg = AParams->Strings(I);
        if (IsSwitchArgument(Arg) || (QFileInfo(Arg).isAbsolute() && QFileInfo(Arg).isFile()))
            Checked->Add(Arg);
        else
            LogMessage(QStringLiteral("Handed-over file dropped, it is no file: %1").arg(Arg));
    }
    if (Checked->Count() > 0)
        Form->QueueCmdLine(std::move(Checked));
}

} // namespace

void RegisterMainWindow()
{
    RegisterAvailWiring();
    // The registration switches reach the desktop integration.
    TFileTypeRegistration Registration;
    Registration.RegisterProjectFileType = [](const String& ATopic) {
        return RegisterProjectFileType(ATopic, as_PRO, true, false);
    };
    Registration.RegisterSymbolFileType = [](const String& ATopic) {
        return RegisterSymbolFileType(ATopic, as_SYM, false);
    };
    Registration.UnregisterFileType = [](bool ASymbols) {
        return ASymbols ? UnregisterFileType(as_SYM, false, false)
                        : UnregisterFileType(as_PRO, true, false);
    };
    SetFileTypeRegistration(std::move(Registration));
    SetUserWorkstationFolderQuery(&InWorkstationFolder);
    listimport::SetListImportFolderHook([](const String& AName, const String& AFolder) {
        if (TMainForm* Form = TheMainForm())
            (AName == QLatin1String("PDF") ? Form->PDFDirectory : Form->OverRidePrjDir) = AFolder;
    });
    SetListFileToolsMenu(
        {[]() -> TTools* { return TheMainForm() ? &TheMainForm()->Tools() : nullptr; },
         [] {
             if (TMainForm* Form = TheMainForm())
                 Form->InitToolsMenu(false);
         }});
    RegisterMainPickMenu();
    // The height box and the line-type box of the bars.
    TMainFormLink Link;
    const auto Bars = []() -> TSpeedBars* {
        return TheMainForm() ? TheMainForm()->Bars() : nullptr;
    };
    Link.HeightToolBarOn = [Bars] { return Bars() && Bars()->HeightToolBarOn(); };
    Link.HeightCoor = [Bars] { return Bars() ? Bars()->HeightCoor() : Integer(0); };
    Link.LineTypeItems = [Bars] {
        std::vector<String> Items;
        if (TSpeedBars* B = Bars())
            for (int I = 0; I < B->LineStyleSelect().Index; ++I)
                Items.push_back(String(LineStyleItemChar(B->LineStyleSelect().Styles[I])));
        return Items;
    };
    Link.SelectedLineStyle = [Bars]() -> std::optional<Integer> {
        if (TSpeedBars* B = Bars())
            return Integer(B->GetLineStyle());
        return std::nullopt;
    };
    Link.LineStyleFills = [Bars] {
        std::vector<Integer> Fills;
        if (TSpeedBars* B = Bars())
            for (int I = 0; I < B->LineStyleSelect().Index; ++I)
                Fills.push_back(Integer(B->LineStyleSelect().Fills[I]));
        return Fills;
    };
    Link.AwakeBool = [] { return TheMainForm() && TheMainForm()->AwakeBool(); };
    // The measuring unit of the settings; the other values the property links read keep their
    // defaults until the speed bars come.
    Link.MeasureUnitIndex = &SettingsMeasureUnitIndex;
    SetMainFormLink(std::move(Link));
    SetInstanceParamsHandler(&ReceiveInstanceParams);
    RegisterViewWindowFactory();
    RegisterTreePreviewFactory();
    SetPressShortCutDialog(&ExecutePressShortCutDialog);
    SetProjectFileBusyQuery(&ProjectFileBusy);
    TFileCommandServices Services = FileCommandServices();
    Services.UpdateAutomaticLinks = [](TDocWindow& AWindow) {
        const TDrawingExtObjs Document(*AWindow.Drawing());
        bool Updated = false;
        UpdateAutomaticLinks(&Document, Updated);
        return Updated;
    };
    Services.CurrentPrinterName = [] { return GetCurrentPrinterName(); };
    // The balloon of the file commands' notices.
    Services.ShowMessageHint = [](const QPoint& AAt, const String& AText) {
        if (TMainForm* Form = TheMainForm())
            Form->Hints()->ShowMsgHintWnd(false, AAt, {}, AText);
    };
    Services.ReleaseMessageHint = [] {
        if (TMainForm* Form = TheMainForm())
            Form->Hints()->ReleaseMsgHintWnd(true);
    };
    Services.StartOnlineDesignCheck = [](TDocWindow& AWindow) {
        AWindow.ActivateOnlineDesignCheck();
    };
    Services.OldStyleOpenDialog = [](TFileDialogSetup& ADialog, int& AViewMode, bool APictures) {
        return RunOpenProDialog(ADialog.Title, ADialog.InitialDir, ADialog.Filter, ADialog.FileName,
                                ADialog.MultiSelect, AViewMode, APictures, ADialog.Files);
    };
    Services.FileNewDialog = [](bool AProject, const QList<TPageFunction>& AFunctions,
                                bool ACreateAllowed, TFileNewChoice& AChoice) {
        bool Create = ACreateAllowed;
        TFileNewResult Result;
        if (!ShowFileNewDialog(AProject, AFunctions, Create, Result))
            return false;
        AChoice.TemplateFile = Result.FileName;
        AChoice.TemplateFolder = Result.Folder;
        AChoice.PageFunction = Result.PageFunction;
        AChoice.Drawing = Result.PageTemplate;
        AChoice.Create = Create;
        return true;
    };
    Services.InsertCharDialog = [](TInsertCharArgs& AArgs, QChar& AChar) {
        TInsertSymbolDialog::EnableShortcuts(QKeySequence(AArgs.ShortCutPrefix),
                                             AArgs.ShortCutFile);
        AChar =
            QChar(ShowInsertSymbolDialog(nullptr, &AArgs.Fonts, AArgs.FontName, AArgs.LastChars));
        return !AChar.isNull();
    };
    Services.ProjectSearch = [](const String& AStartFolder, String& AFound) {
        AFound = FindProjectText(AStartFolder);
        return !AFound.isEmpty();
    };
    // The library lies in the program folder: looked for once, not at every menu update.
    Services.ProjectSearchPresent = [] {
        static const bool Present = ProjectSearchLibraryPresent();
        return Present;
    };
    RegisterRouterOutputCommand();
    Services.ShowWebUpdateNotice = [](TmrlWebUpdate& AUpdate) {
        if (TMainForm* Form = TheMainForm())
            Form->ShowWebUpdateNoticeDialog(AUpdate);
    };
    // The project tree's nodes follow the document windows.
    const auto ToTree = [](void (TMainForm::*AStep)(TDocWindow&)) {
        return [AStep](TDocWindow& AWindow) {
            if (TMainForm* Form = TheMainForm())
                (Form->*AStep)(AWindow);
        };
    };
    Services.TreeAddProject = ToTree(&TMainForm::ProjectTreeAdd);
    Services.TreeRenameProject = ToTree(&TMainForm::ProjectTreeRename);
    Services.TreeRemoveProject = ToTree(&TMainForm::ProjectTreeRemove);
    SetFileCommandServices(std::move(Services));
    RegisterOptionsWiring();
    TDesignCheckHost DesignCheck;
    DesignCheck.Progress = [](Integer APosition, bool& AAbort, const String& AText) {
        if (TMainForm* Form = TheMainForm(); Form && Form->StatusLine())
            Form->StatusLine()->ProgressHandlerWithStop(APosition, AAbort, AText);
    };
    DesignCheck.ListDirectory = [] {
        TMainForm* Form = TheMainForm();
        return Form ? Form->ListDirectory : String();
    };
    DesignCheck.DrawingNeedsRepaint = [] {
        if (TMainForm* Form = TheMainForm())
            if (auto* Window = dynamic_cast<TDocWindow*>(Form->ActiveDocWindow()))
                Window->SetDrawingNeedToBeRePainted(true);
    };
    SetDesignCheckHost(std::move(DesignCheck));
    // The reader-writer's gauge: the active window's own or the status bar's.
    TCadFileServices Cad = CadFileServices();
    Cad.StartGauge = [](int AMax, bool AWindowGauge, bool) {
        TMainForm* Form = TheMainForm();
        if (!Form)
            return;
        if (TDocWindow* Doc = Form->ActiveTDocWindow(); AWindowGauge && Doc)
            Doc->StartGauge(AMax);
        else
            Form->StatusLine()->StartGauge(AMax);
    };
    Cad.UpdateGauge = [](int AStep, bool AWindowGauge) {
        TMainForm* Form = TheMainForm();
        if (!Form)
            return;
        if (TDocWindow* Doc = Form->ActiveTDocWindow(); AWindowGauge && Doc)
            Doc->UpdateGauge(AStep);
        else
            Form->StatusLine()->UpdateGauge(AStep);
    };
    Cad.EndGauge = [](bool AWindowGauge, bool) {
        TMainForm* Form = TheMainForm();
        if (!Form)
            return;
        if (TDocWindow* Doc = Form->ActiveTDocWindow(); AWindowGauge && Doc)
            Doc->EndGauge();
        else
            Form->StatusLine()->EndGauge();
    };
    SetCadFileServices(Cad);
    SetBusyCursorProc([](bool ABusy) {
        if (ABusy)
            ShowHourglassCursor();
        else
            RestoreScreenCursor();
    });
    // The symbol and arc tools read and fill the bars through these.
    TSymbolToolServices Tool = SymbolToolServices();
    Tool.GetSymbolSpeedBarData = [Bars](TSymbolLink& ALink, double AScale) {
        if (TSpeedBars* B = Bars())
            B->GetSymbolSpeedBarData(ALink, AScale);
    };
    Tool.GetArcSpeedBarData = [Bars](TArcLink& ALink) {
        if (TSpeedBars* B = Bars())
            B->GetArcSpeedBarData(ALink);
    };
    Tool.SetArcSpeedBarData = [Bars](TArcLink& ALink, bool ALastValid) {
        if (TSpeedBars* B = Bars())
            B->SetArcSpeedBarData(ALink, ALastValid);
    };
    // A new core of a cable picks its wire.
    Tool.ShowCableWireDialog = [](TDocWindow& AWindow, const String& ACable, TStringList* AWires,
                                  String& AWire, bool& AAllUsed) {
        return AWindow.Drawing() &&
               ShowCableWireDialog(ACable, *AWindow.Drawing(), AWires, AWire, AAllUsed);
    };
    // The selection window of multi-page selections, a tool window of the main window.
    const auto Parent = [] { return static_cast<QWidget*>(TheMainForm()); };
    RegisterSelectWindow(Parent);
    Tool.SelectWindowVisible = [](TDocWindow& AWindow) {
        const TSelectWindow* W = SelectWindow();
        return W && W->isVisible() && W->IsDocWindow(&AWindow);
    };
    Tool.SelectWindowShowSymbols = [Parent](TDocWindow& AWindow, int ATitle, TSymbols* ASymbols,
                                            TGdrSymbol* AItem) {
        TSelectWindow& W = GetSelectWindow(Parent());
        W.ShowSymbols(GetLanguageTextNoHotkey(Word(ATitle)), ASymbols, AWindow.CurPage(), &AWindow);
        W.SetItemIndex(AItem);
    };
    Tool.SelectWindowUpdateSymbols = [](TDocWindow& AWindow, TSymbols* ASymbols) {
        if (TSelectWindow* W = SelectWindow(); W && W->isVisible())
            W->UpdateSymbols(ASymbols, &AWindow, AWindow.CurPage());
    };
    // Pick by name, article or type falls back on the browser (0) or its database view (1).
    Tool.OpenSymbolMenu = [](TDocWindow& AWindow, int AView) {
        OpenSymbolMenuFor(AWindow, AView != 0);
    };
    // Pick by article and by type: the component database's silent finds and the record found.
    // The type is searched as the lookup's type page does (begins with): one record is the
    // pick, several stay the lookup's list for the database view.
    Tool.FindDBArticle = [](TDocWindow&, const String& AArticle) {
        return kvndbdlg::FindDBArticle(AArticle);
    };
    Tool.FindDBType = [](TDocWindow&, const String& AType) {
        return kvndbdlg::FindDBTypeEx(AType, false);
    };
    Tool.RecordSymbolValue = [](TDocWindow&) { return kvndbdlg::GetSymbolValExpanded(); };
    Tool.SearchArticleInLookup = [](TDocWindow&, const String& AArticle) {
        kvndbdlg::SetDBArticleFound(AArticle);
    };
    SetSymbolToolServices(std::move(Tool));
    TLineToolServices Line = LineToolServices();
    Line.SelectWindowShowLines = [Parent](TDocWindow& AWindow, int ATitle, TLines* ALines,
                                          TGdrLine* AItem) {
        TSelectWindow& W = GetSelectWindow(Parent());
        W.ShowLines(GetLanguageTextNoHotkey(Word(ATitle)), ALines, AWindow.CurPage(), &AWindow);
        W.SetItemIndex(AItem);
    };
    Line.SelectWindowUpdateLines = [](TDocWindow& AWindow, TLines* ALines) {
        if (TSelectWindow* W = SelectWindow(); W && W->isVisible() && W->IsDocWindow(&AWindow))
            W->UpdateLines(ALines, &AWindow, AWindow.CurPage());
    };
    SetLineToolServices(std::move(Line));
    // The tools' click selections reach an outside program only when it asked for them.
    SetExtSelectMessage([](int AKind, std::uint32_t AHandle) {
        if (TCmdCtrl* Ctrl = CmdCtrl(); Ctrl && Ctrl->ExtSelectMsg())
            Ctrl->SendExtSelectCmd(AKind, intptr_t(AHandle));
    });
    RegisterToolApplications();
}

THookList MainWindowHooks()
{
    return {
        {"file commands: the busy test of the project file reader", "mainwindow",
         [] { return IsProjectFileBusyQuerySet(); }},
        {"file commands: the automatic links of an opened project", "mainwindow",
         [] { return bool(FileCommandServices().UpdateAutomaticLinks); }},
        {"overview window: made for the main window", "mainwindow", &HasViewWindowFactory},
        {"tree preview: made for the project tree's hosts", "mainwindow",
         &HasSubDrawPreviewFactory},
        {"tree preview: single pages read as selection areas", "dialogs (later)",
         &HasPreviewAreaMaker},
        {"automation: the server's start and end steps", "automation", &HasAutomationStartup},
        {"the tools' selection messages to an outside program", "mainwindow", &HasExtSelectMessage},
        {"registration switches: the desktop integration", "mainwindow",
         [] { return bool(FileTypeRegistration().RegisterProjectFileType); }},
    };
}
