#pragma once
// The generator's settings dialog: template folders as a grid of folder aliases, the generation
// options, what a project definition file written from the open project holds, and the two
// characters of delimited text files. TUIC fills and reads its controls.

#include "platform/rtl/Types.h"
#include "plugins/generator/core/Aliases.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class TStrings;
class TFolderDialog;

enum TConfigFormMode {
    cmShowDumpPage = 0,
    cmShowGeneratePage = 1
};

class TFormConfig : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfig(QWidget* owner = nullptr);
    ~TFormConfig() override;

    void LoadCaptions();
    // Appends alias "=" folder for every row with a folder.
    void GetTemplateFolders(TStrings* folders) const;
    void SetTemplateFolders(const TStrings* folders);
    static int GetProjectDefFormat() { return 0; }
    static void SetProjectDefFormat(int) {}

    TConfigFormMode Mode() const { return FMode; }
    void SetMode(TConfigFormMode mode);
    // Rebuilt from the grid, first row first; raises "Illegal alias name".
    const TAliases& Aliases();

    // A text of at most 35 characters unchanged, else cut before a blank with "...".
    static String ShortenCaption(const String& caption);
    // Without the characters an alias may not hold.
    static String CleanAlias(const String& alias);

    // Grid operations (rows from 0); the menu items and keys run them.
    String NewAliasName(int row) const;
    // The alias (upper case) of the first row above whose folder begins this row's folder.
    String FindRelativeAlias(int row) const;
    void SetPathRelativeTo(int row);
    void SplitPastedFolders();
    void RemoveFolderRow(int row);
    bool BrowseFolder();
    void EditAlias();
    void NewFolder();
    void ExploreFolder(int row);
    // The pop-up's items as they would be shown for a row (-1 none).
    void PreparePopup(int row);

    // Controls TUIC reads and fills.
    QTableWidget* StringGridFolders = nullptr;
    QPushButton* BtnBrowse = nullptr;
    QPushButton* BtnClose = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetCreateProject = nullptr;
    QWidget* TabSheetDump = nullptr;
    QWidget* TabSheetAdvanced = nullptr;
    QLabel* LabelOptionsForCreate = nullptr;
    QLabel* LabelTemplatePath = nullptr;
    QGroupBox* GroupBoxGeneratorOptions = nullptr;
    QCheckBox* ChkUpdateLists = nullptr;
    QCheckBox* ChkUpdatePlans = nullptr;
    QCheckBox* ChkUpdateFromDB = nullptr;
    QCheckBox* ChkAutonumSymbols = nullptr;
    QCheckBox* ChkMergeRefDes = nullptr;
    QLabel* LabelForceTemplate = nullptr;
    QLineEdit* EditForceTemplate = nullptr;
    QPushButton* ButtonForceTemplateBrowse = nullptr;
    QGroupBox* RadioGroupSyncPLCs = nullptr;
    QButtonGroup* SyncPLCButtons = nullptr;
    QRadioButton* SyncPLCItems[3] = {};
    QGroupBox* GroupMakeInvisible = nullptr;
    QCheckBox* ChkUnrefCables = nullptr;
    QCheckBox* ChkUnrefSignals = nullptr;
    QLabel* LabelOptionsForDump = nullptr;
    QCheckBox* ChkDumpProjectData = nullptr;
    QCheckBox* ChkDumpRefDes = nullptr;
    QGroupBox* GroupDumpRowHeadings = nullptr;
    QCheckBox* ChkVariableNames = nullptr;
    QCheckBox* ChkVariableTextType = nullptr;
    QGroupBox* GroupGenerator = nullptr;
    QCheckBox* ChkDumpFolders = nullptr;
    QCheckBox* ChkDumpGenerationOptions = nullptr;
    QGroupBox* GrpCSVFormat = nullptr;
    QLabel* LabelSepChar = nullptr;
    QLineEdit* EditDelimiter = nullptr;
    QLabel* LabelQuoteChar = nullptr;
    QLineEdit* EditQuote = nullptr;
    QMenu* PopupMenuFolders = nullptr;
    QAction* PopupEdit = nullptr;
    QAction* PopupNewFolder = nullptr;
    QAction* PopupRemoveFolder = nullptr;
    QAction* PopupExplore = nullptr;
    QAction* PopupRelativeToX = nullptr;

    // The radio group's item index (TPLCSync).
    int SyncPLCIndex() const;
    void SetSyncPLCIndex(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    String AliasAt(int row) const;
    String FolderAt(int row) const;
    void SetCell(int row, int column, const String& text);
    void PlaceBrowseButton(int row);
    void AskRemoveFolderRow();
    void BrowseForceTemplate();

    TAliases FAliases;
    TConfigFormMode FMode = cmShowGeneratePage;
    bool FFilling = false;
};
