#include "automation/RegisterServices.h"

#include "automation/AutomationServices.h"
#include "database/library/client/KvnDBDlg.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Paths.h"
#include "foundation/SharedTypes.h"
#include "foundation/SymbolLibraryFile.h"
#include "library/Alias.h"
#include "library/gui/SymbolLibraryMenu.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/bars/StatusLine.h"
#include "platform/rtl/IniFiles.h"
#include "platform/ui/ShellTree.h"
#include "uikit/ColorPicker.h"
#include "uikit/tree/SubDrawBrowser.h"
#include "uikit/tree/TreeViewWindow.h"

#include <QLabel>

#include <memory>

namespace {

// The sub-drawing tree of the explorer window; null while the window does not exist.
TShellTree* ExplorerTree()
{
    TTreeViewWindow* Window = TreeViewWindow();
    return Window && Window->SubDraw ? Window->SubDraw->ShellTree : nullptr;
}

// A panel of the main window's status line; null without the window or while the red error bar
// stands in for the panels.
QLabel* StatusPanel(int AIndex)
{
    TMainForm* Form = TheMainForm();
    TStatusLine* Line = Form ? Form->StatusLine() : nullptr;
    return Line && AIndex >= 0 && AIndex < Line->PanelCount() ? Line->Panel(AIndex) : nullptr;
}

// The program's alias list; the automation checks the indexes against Count first.
kvn::TAutomationServices::TSymbolAliases AliasService()
{
    kvn::TAutomationServices::TSymbolAliases S;
    S.Count = [] { return Aliases() ? Aliases()->Count() : 0; };
    S.Name = [](int I) { return Aliases()->GetAliasName(I); };
    S.Path = [](int I) { return Aliases()->GetAliasPath(I); };
    S.SetName = [](int I, const String& V) { Aliases()->SetAliasName(I, V); };
    S.SetPath = [](int I, const String& V) { Aliases()->SetAliasRealPath(I, V); };
    S.Add = [](const String& AName, const String& APath) {
        if (Aliases())
            Aliases()->InsertNewAlias(AName, APath);
    };
    // A name in alias form takes the alias's folder; a bare name the drawing's library types,
    // the default symbol library, an alias folder or the library shipped beside the program.
    S.FullFileName = [](const String& AFileName, void* ADrawing) {
        String Name = AFileName;
        TAlias* A = Aliases();
        if (!A)
            return Name;
        if (A->AliasExists(Name))
            A->ResolvePath(Name);
        else if (!A->FileInAliasDef(Name, false,
                                    Defs() ? Defs()->GetLibraries(lt_Symbol) : String(),
                                    static_cast<TDrawing*>(ADrawing))) {
            String Found;
            if (const String Shipped = SymbolLibraryFile(Name);
                Shipped != Name && FindFileNoCase(Shipped, Found))
                Name = Shipped;
        }
        return Name;
    };
    return S;
}

} // namespace

void RegisterAutomationServices()
{
    kvn::TAutomationServices& Services = kvn::AutomationServices();
    Services.StatusPanelText = [](int AIndex) {
        const QLabel* Panel = StatusPanel(AIndex);
        return Panel ? Panel->text() : String();
    };
    Services.SetStatusPanelText = [](int AIndex, const String& AText) {
        if (QLabel* Panel = StatusPanel(AIndex))
            Panel->setText(AText);
    };
    Services.ProductNumber = [] { return Defs() ? Defs()->GetStr(kk_WebUpdateProgId) : String(); };
    Services.SymbolBrowser = [](TDocWindow* AWindow, String& AFolder, String& AFileName,
                                int AOptions) {
        return RunSymbolChooser(AWindow, AFolder, AFileName, AOptions);
    };
    // RGB values and user colours allowed; what the user changed in the lists is kept.
    Services.ColorPicker = [](int AColor) {
        TDefsObject* D = Defs();
        const int Result = ShowColorForm(TColor(AColor), D ? &D->CustomColors() : nullptr,
                                         D ? &D->OtherColors() : nullptr, true, true, false);
        if (D) {
            D->SaveCustomColors();
            D->SaveOtherColors();
        }
        return Result;
    };
    Services.DatabaseFieldName = [](int AKind) { return kvndbdlg::GetDBAssignedFieldName(AKind); };
    kvn::TAutomationServices::TComponentDatabase Database;
    Database.DatabaseOn = [] { return IsDatabaseOn(); };
    Database.TableName = [] { return kvndbdlg::GetDBTableName(); };
    Database.AliasName = [] { return kvndbdlg::GetDBAliasName(); };
    // From the settings file when the database library is not loaded; a relative database file
    // is taken against the database library folder.
    Database.Location = [] {
        return kvndbdlg::IsDatabaseLibraryLoaded() ? kvndbdlg::GetDBAliasAndTableName()
                                                   : kvndbdlg::SettingsDBLocation();
    };
    Services.ComponentDatabase = std::move(Database);
    // The lookup dialog searches for the article first; nothing without the database library.
    Services.LookupDialog = [](const String& AArticle) -> std::optional<QStringList> {
        if (!kvndbdlg::IsDatabaseLibraryLoaded())
            return std::nullopt;
        if (!AArticle.isEmpty())
            kvndbdlg::SetDataBaseData(AArticle, String(), String());
        if (!kvndbdlg::GetdataBasedata(false))
            return std::nullopt;
        return QStringList{kvndbdlg::GetArticleVal(), kvndbdlg::GetAltArticleVal()};
    };
    Services.SymbolAliases = AliasService();
    Services.ExplorerSelectFolder = [](const String& AFolder) {
        if (TShellTree* Tree = ExplorerTree(); Tree && Tree->SetSelectedFolder(AFolder))
            Tree->expand(Tree->currentIndex());
    };
    // Without the window there is nothing to root.
    Services.ExplorerRootFolder = [](const String& AFolder) {
        TShellTree* Tree = ExplorerTree();
        return !Tree || Tree->SetRootedAtFileSystemFolder(AFolder);
    };
}
