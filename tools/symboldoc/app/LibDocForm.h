#pragma once
// The program's main window: what to document (the project's symbols or a library), the
// project title and symbol texts, the page headers and the layout; OK runs the documentation.
// Every host call goes through the window thread's facade (GlobalKvn).

#include "tools/symboldoc/core/GlimmarConfig.h"
#include "tools/symboldoc/core/SymbolCollection.h"
#include "tools/toolkit/UICBase.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class TEditValid;
class TKvn;

namespace symboldoc {

class TLibDocForm;

// The configuration kind of the program: the settings file of the home folder, the section
// "Glimmar" (also on a page), the exchange with the main window.
class TUIC_Glimmar : public TUICBase {
public:
    // AConfig is not owned; AForm may be null (a run's copy saved onto a page).
    TUIC_Glimmar(TConfigGlimmar& AConfig, const String& AHomeDir, TLibDocForm* AForm = nullptr);

    void Reserved() override {}
    String GetInifileSectionName() const override;
    String GetInifileName() const override;
    void ResetConfig(bool ASystemDefault) override;
    void ReadConfig() override;
    void SaveNonConfig() override {}
    void SaveConfig(bool AProjectInternal, TCustomIniFile* AInifile) override;
    void LoadConfig(const TUICConfig* ADefaultConfig, TCustomIniFile* AInifile) override;
    using TUICBase::UpdateUIFromConfig;
    void UpdateUIFromConfig() override;
    TUICConfig* GetConfig() override;

    void SetForm(TLibDocForm* AForm) { FForm = AForm; }
    // The program's symbol folder the defaults take (the host's "SymbolDir").
    void SetProgramSymbolDir(const String& ADir) { FSymbolDir = ADir; }

private:
    TConfigGlimmar& FConfig;
    String FHomeDir, FSymbolDir;
    TLibDocForm* FForm;
    TUICConfig FState;
};

// What the window asks of its caller besides the host: the run and the folder dialog.
struct TLibDocHooks {
    // The documentation of the files; rcOk, rcAborted or rcError as an int.
    std::function<int(const QStringList&, const TConfigGlimmar&)> Run;
    // A folder picked with that title from that start folder; empty when cancelled.
    std::function<String(const String&, const String&)> PickFolder;
    // A symbol file picked in the program's symbol menu from that folder; empty when cancelled.
    std::function<String(const String&)> PickSymbol;
};

class TLibDocForm : public QDialog {
    Q_OBJECT
public:
    TLibDocForm(TUIC_Glimmar& AUIC, TConfigGlimmar& AConfig, const String& AAppIniPath,
                TLibDocHooks AHooks, QWidget* AParent = nullptr);
    ~TLibDocForm() override;

    // Controls, by their names.
    QStatusBar* StatusBar;
    QTabWidget* TabbedNotebook;
    QRadioButton *BtnDocOfProject, *BtnDocOfSymLib;
    QStackedWidget* PageControlDocType;
    QWidget *TabProject, *TabSymbolLib;
    QCheckBox *ChkOnlyDiaPages, *ChkIncludePageHeaders, *ChkUseSymbolPathMask;
    QLabel* LabelSymbolPathMask;
    QComboBox* CmbSymbolPathMask;
    QPushButton* BtnBrowseSymbolPathMask;
    QLabel* LabelLibrary;
    QLineEdit* EditLibrary;
    QPushButton* BtnLibraryBrowse;
    QCheckBox* ChkLastModified;
    QDateEdit* DateLastModified;
    QGroupBox* GroupBoxProjTitle;
    QLineEdit* EditProjectTitle;
    QListWidget* ListBoxDatafield;
    QCheckBox *CheckBoxIncludePath, *CheckBoxHyphen, *CheckBoxForceSymbolTextsVisible,
        *CheckBoxForceConnTextsVisible;
    QLineEdit *EditFillSymbolName, *EditFillSymbolType, *EditFillSymbolFunction,
        *EditFillSymbolArticle, *EditFillConnName;
    QComboBox* ComboBoxPageheader;
    QPushButton* BtnBrowsePageHeader;
    QCheckBox* CheckBoxMakeList;
    QLabel* LabelPageheaderCompList;
    QComboBox* ComboBoxPageheaderCompList;
    TEditValid *EditSpaceSymHor, *EditSpaceSymVer, *EditMargHor, *EditMargVer, *EditTextWidth,
        *EditSymPerPage;
    QCheckBox *ChkScaleToFit, *ChkScaleToAvg, *ChkTextsOnTop;
    QPushButton *BtnOk, *BtnCancel;
    QMenu* PopupMenuTest;
    QMenu* PopupMenuListpageheader;

    // The host's project and headers into the window (what showing it does).
    void FormShow();
    void UpdateControlStates();
    void UpdateStatusbar();
    void UpdateHints();
    void UpdateMaskHint();
    void BtnOkClick();
    void BtnLibraryBrowseClick();
    void BtnBrowseSymbolPathMaskClick();
    void BtnBrowsePageHeaderClick();
    void PopupListAddHeaderClick();
    void PopupListRemoveHeaderClick();
    void ShowPageConfig();
    // The mask combo's text taken into its list (what leaving it does).
    void MaskComboLeft();
    // The project's symbol folders in the mask's list, once.
    void FillMaskListFromProject();
    void InsertDatafieldCode(int AItem);
    // Where a code dragged to that x of the title edit goes in.
    int CaretForDrop(int AX) const;
    // The count the status bar shows last; nullopt while counting.
    std::optional<int> LastCount() const { return FLastCount; }
    // The files the window's choice names; none when the count gave up.
    std::optional<QStringList> CollectSymbolFilesFromForm(bool ACounting);
    bool CountSymbolsOnShow() const { return FAppCountSymbols; }

signals:
    // The status bar shows a finished count.
    void Counted(int ACount);

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void BuildControls();
    void ReadCaptions();
    void ReadApplicationConfigurations();
    void ShowCount(int ACount);
    void UpdateProjectTitleHint();
    String PickHeader(const String& AFolder);
    String SymbolDir();

    TUIC_Glimmar& FUIC;
    TConfigGlimmar& FConfig;
    String FAppIniPath;
    TLibDocHooks FHooks;
    bool FCmbSymbolPathListUpdated = false;
    bool FAppCountSymbols = false;
    int ChosenDatafield = -1;
    std::optional<int> FLastCount;
    std::unique_ptr<TSymbolCounter> FCounter;
    std::optional<String> FSymbolDir;
};

// The files of the active project, as the window and the batch run collect them.
std::optional<QStringList> CollectProjectSymbolFiles(TKvn& AKvn, const String& AMask, bool AUseMask,
                                                     bool AOnlyDiagramPages, bool AIncludeHeaders,
                                                     bool AMake);

} // namespace symboldoc
