#pragma once

// The panel designer's main form: it owns the panel project, the options, the module database
// and the settings for as long as it is open, builds every page's controls by name, and runs
// the start-up, the close question and the project commands. Pages that later parts fill keep
// their named, empty tab sheets here.

#include "plugins/panel/core/ModuleDatabase.h"
#include "plugins/panel/core/PanelModel.h"
#include "plugins/panel/core/PanelSettings.h"
#include "plugins/panel/core/PickerQueries.h"
#include "plugins/panel/core/ProjectFile.h"

#include "platform/rtl/Types.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QDialog>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class QAction;
class TCustomIniFile;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QTabWidget;
class QTableWidget;
class QFrame;
class QProgressBar;

namespace panel {

// What the form needs of the program; the plug-in answers through the automation interfaces.
class ITessaroHost {
public:
    virtual ~ITessaroHost() = default;
    // Folders with a trailing separator: the program's, the settings', the projects' (folder 0
    // of the preferences) and the lists' (folder 5).
    virtual String SystemFolder() = 0;
    virtual String WorkFolder() = 0;
    virtual String ProjectFolder() = 0;
    virtual String ListFolder() = 0;
    // The value of the symbol folder alias TSRM; empty when the program has none.
    virtual String SymbolFolderAlias() = 0;
    // 1 location, 2 function, 3 component; empty when the program does not answer.
    virtual String NamePrefix(int kind) = 0;
    virtual THostDatabaseSetup DatabaseSetup() = 0;
    // The program's own failures are its business: the form goes on either way.
    virtual void LockUserInterface(QWidget* form, bool lock) = 0;
    virtual void BindOldInterfaceToActiveProject() = 0;
    // Every page of the active document gets the largest of their times.
    virtual void AlignPageTimes() = 0;
    // The main window's frame; empty without one.
    virtual QRect MainWindowRect() = 0;
    // The program's database folder (folder 3 of the preferences), with a trailing separator.
    virtual String DatabaseFolder() { return {}; }
    // The program's object model in this process; empty where there is none.
    virtual kvn::KvnPtr<kvn::IKvnApplication> Application() { return {}; }
};

struct TFormTessaroArgs {
    ITessaroHost* Host = nullptr;
    std::function<String(int)> Text;
    // A text in every installed language (the current one first).
    std::function<QStringList(int)> TextsOfEveryLanguage;
    // "UK_", "DK_", ...
    String LanguageStr;
    // The plug-in library (its version data beside it); empty: no version.
    String LibraryFile;
};

// Where a form of the module starts and what later parts hook in at start-up.
struct TFormTessaroSeams {
    // The module pickers, with the group texts (a later part).
    std::function<void(class TFormTessaro&)> InitPickers;
    // The settings dialog; true when the module must restart.
    std::function<bool(class TFormTessaro&)> RunSettings;
    // The export buttons that depend on the tree (a later part), after every preview rebuild.
    std::function<void(class TFormTessaro&)> UpdateOtherExportButtons;
};

class THeatPage;
class TPanelLayoutPage;
class TExportPage;
class TPreviewPage;
class TPanelViewPage;
class TListButtons;
class TCompFuncListPage;

class TFormTessaro : public QDialog {
public:
    explicit TFormTessaro(const TFormTessaroArgs& args, QWidget* parent = nullptr);
    ~TFormTessaro() override;

    static TFormTessaroSeams& Seams();

    // State the pages and tests read.
    bool QuitModule() const { return FQuitModule; }
    bool IsStartingUp() const { return FIsStartingUp; }
    bool ProjectModified() const { return FModified; }
    void SetProjectModified(bool value = true) { FModified = value; }
    bool IsNewProject() const { return FIsNewProject; }
    bool OldFormatFound() const { return FOldFormatFound; }
    bool HostLocked() const { return FHostLocked; }
    const String& EntireProjectFileName() const { return FEntireProjectFileName; }
    const String& ProjectTSRPName() const { return FProjectTSRPName; }
    const String& ModuleVersion() const { return FModuleVersion; }
    const String& SymbolFolder() const { return FSymbolFolder; }
    // The single-line library the settings reader checked, and its symbol for modules without
    // a diagram symbol.
    const String& PathOfSLD() const { return FPathOfSLD; }
    const String& TheSLDDummyName() const { return FTheSLDDummyName; }
    const String& SettingsFile() const { return FSettingsFile; }
    TPanelProject& Project() { return FProject; }
    TConfigOption* Options() { return FOptions.get(); }
    TGlobalAccess* GlobalAccess() { return FGlobalAccess.get(); }
    TDataModule1* DM() { return FDM.get(); }
    QStringList& HistoryList() { return FHistory; }
    QStringList& TranslationStringList() { return FTranslations; }
    QStringList& HelpStrListComp() { return FHelpComp; }
    QStringList& HelpStrListXtra() { return FHelpXtra; }
    String GetLanguageText(int id) const { return FArgs.Text ? FArgs.Text(id) : String(); }

    // Commands of the menus.
    void NewProject();
    void LoadPanelFile(const String& fileName);
    void SaveProject();
    void SaveProjectAs();
    bool WriteProjectFile(const String& fileName);
    void HistoryClick(QAction* item);
    void MenuItemSetupClick();
    void MenuLoadDefaultTechDataClick();
    void MenuItemExitClick();

    // Helpers every page uses.
    void ShowMessageReady(const String& text);
    void RememberFormRect();
    void SetBusy(bool value);
    void ShowWorking(const String& text, int step);
    void ShowHintText(const String& text);
    void SetProjectFileName(const String& name);
    String GetStatusFileName() const;
    bool GetModuleFieldValue(const String& key, const String& fieldName, String& value,
                             const String& def);
    static void SelectComboItem(QComboBox* combo, const String& text);
    String TranslateDBText(const String& text) const;
    String GetCompFunctionKey(const String& text, int index) const;
    bool IsTopLevelModule(int handle) const;
    String FavoriteDisplayText(const String& line);
    void RefreshFavoritesTexts();
    void ResetModuleTree();
    bool LoadTechDataTemplate(String& error);
    void UpdateHistoryMenu();
    void AlignPageTimes();
    void BindOldInterfaceToActiveProject();
    // The power-dissipation page and the form's side of the phase and heat calculations.
    THeatPage* HeatPage() const { return FHeatPage.get(); }
    // The layout page with the panels' pictures.
    TPanelLayoutPage* LayoutPage() const { return FLayoutPage; }
    // The distribution tree's preview and its module-view buttons.
    TPreviewPage* PreviewPage() const { return FPreviewPage; }
    // The Panel page's view of the selected panel.
    TPanelViewPage* PanelView() const { return FPanelView; }
    // The favourites' and extras' list buttons.
    TListButtons* ListButtons() const { return FListButtons; }
    // The tree page's component-function list.
    TCompFuncListPage* CompFuncListPage() const { return FCompFuncPage; }
    void UpdateCompFuncList(int mode, bool reset);
    // The list's name and function columns share the tree pages' width, 40 and 60 per cent.
    void ResizeCompFuncColumns();
    // The module's component-function text of the database, translated.
    String GetCompFuncText(const String& article) const;
    // The amps selection over the module database, out of the busy state while it is open;
    // false when nothing was chosen.
    bool RunSelectAmps(const String& ean, const String& s1, const String& s2, const String& s3,
                       const String& allReadySelected, String& selectedEan, String& newAmp,
                       String& newType);
    // Rebuilds the preview (see TPreviewPage::UpdatePreviewImage).
    bool UpdatePreviewImage(bool loadingState = false);
    // The export page and "Generate project".
    TExportPage* ExportPage() const { return FExportPage; }
    const QRect& RememberedRect() const { return FRememberedRect; }
    // How many times ShowWorking changed the text; for the tests of its pacing.
    int WorkingUpdates() const { return FWorkingUpdates; }

    // What the pickers and the settings dialog take from the form.
    ITessaroHost* Host() const { return FHost; }
    const String& LanguageStr() const { return FArgs.LanguageStr; }
    const String& ProgramFolder() const { return FSystemFolder; }
    const String& PositionsFile() const { return FPositionsFile; }
    // The marking program's label and CE plate files in the list folder.
    const String& MarkingExportL() const { return FMarkingExportL; }
    const String& MarkingExportC() const { return FMarkingExportC; }
    bool GroupsInUse() const { return FGroupsInUse; }
    // "function;;;;;prefix" lines of the group tables.
    const QStringList& GroupRefIDs() const { return FGroupRefIDs; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    void BuildControls();
    void BuildMenus();
    void BuildTechDataPage(QWidget* page);
    void BuildExportPage(QWidget* page);
    void BuildSLDPage(QWidget* page);
    void FormCreate();
    bool StartUp();
    void StopStart();
    void FormShow();
    // False: the close is refused (the form stays, the program stays locked).
    bool FormClose();
    void InitOptions();
    void ReadModuleVersion();
    bool PrepareModuleFiles();
    void ApplyPrintAndDeveloperOptions();
    // The developer's dump of the model.
    void SaveData();
    void ApplyLanguageTexts();
    void ShowSplash();
    void FreeSplash();
    void LockHostUserInterface(bool lock);
    // Writes through the settings file unless the start failed; a failed write is told.
    void WriteSettings(const std::function<void(TCustomIniFile&)>& write);
    void SaveFormSize();
    void SaveSLDOptions();
    void WriteLastUsed();
    void FreeModuleObjects();
    bool NothingToSave();
    TProjectFileContext FileContext();
    void ReadProjectEdits();
    void ShowProjectEdits();
    void ResetExportOptions();

    TFormTessaroArgs FArgs;
    ITessaroHost* FHost = nullptr;
    String FSystemFolder, FWorkFolder, FProjectFolder, FListFolder;
    String FSettingsFile, FTemplateFile, FPositionsFile;
    String FSymbolFolder;
    String FPathOfSLD;
    String FTheSLDDummyName = QStringLiteral("SLDDummy");
    String FMarkingExportC, FMarkingExportL;
    String FModuleVersion;
    std::unique_ptr<TConfigOption> FOptions;
    std::unique_ptr<TGlobalAccess> FGlobalAccess;
    std::unique_ptr<TDataModule1> FDM;
    TSettingsExtras FExtras;
    TPanelProject FProject;
    QStringList FHistory, FTranslations, FGroupRefIDs, FHelpComp, FHelpXtra;
    String FEntireProjectFileName, FProjectTSRPName;
    bool FQuitModule = false, FIsStartingUp = false, FModified = false, FIsNewProject = true,
         FOldFormatFound = false, FClosing = false, FCloseAccepted = false, FIsBusy = false,
         FInProjectGenerating = false, FIsLoadingProject = false, FHostLocked = false,
         FShown = false, FGroupsInUse = false;
    double FPISF = 1;
    int FWorkingUpdates = 0;
    QRect FRememberedRect;
    QPointer<QWidget> FSplash;
    bool FCursorSet = false;

    // Controls the code reaches by name.
    QMenuBar* FMenu = nullptr;
    QMenu* FFilesMenu = nullptr;
    QAction* FHistoryStart = nullptr;
    QTabWidget* FPageControl = nullptr;
    QTabWidget* FPageControlTree = nullptr;
    QTabWidget* FPageControlOtherExports = nullptr;
    QTableWidget* FCompFuncList = nullptr;
    QListWidget* FFavorites = nullptr;
    QListWidget* FExtras2 = nullptr;
    QFrame* FPanelBusy = nullptr;
    QLabel* FLabelWorking = nullptr;
    QProgressBar* FProgress = nullptr;
    class TStatusPanels* FStatusDebug = nullptr;
    class TStatusPanels* FStatusHint = nullptr;
    std::unique_ptr<THeatPage> FHeatPage;
    TPanelLayoutPage* FLayoutPage = nullptr;
    TExportPage* FExportPage = nullptr;
    TPreviewPage* FPreviewPage = nullptr;
    TPanelViewPage* FPanelView = nullptr;
    TListButtons* FListButtons = nullptr;
    TCompFuncListPage* FCompFuncPage = nullptr;
};

} // namespace panel
