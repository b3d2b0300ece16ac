#pragma once

// The data-field editor's window: the symbol data fields of the open project or a workbook in
// one grid (read, edit, apply, export), the defined data fields with renaming across the symbol
// folder, and the order of the data fields in chosen symbol files.

#include "plugins/datafields/core/DataFieldGrid.h"
#include "plugins/datafields/core/EditorSettings.h"
#include "plugins/datafields/core/SymbolFiles.h"
#include "plugins/datafields/gui/AutomationProject.h"
#include "plugins/datafields/gui/ValueGridModel.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;

namespace datafields {

struct TFormFolders {
    // The program's settings folder (Velmora.ini, pick lists written), its program folder (pick
    // lists read) and its symbol folder.
    String Home;
    String System;
    String Symbols;
};

class TPIDModuleForm : public QWidget {
    Q_OBJECT
public:
    using TTexts = std::function<String(int)>;
    // Boxes of the form: a message, and a Yes/No question (no value: closed without either).
    using TTell = std::function<void(const String&)>;
    using TAsk = std::function<std::optional<bool>(const String&)>;
    // The file dialogs; an empty answer is a cancel.
    using TFileAsk = std::function<String(bool save)>;
    // fail: an error (a file not read or not written, a refusal), told through tell when
    // empty.
    static void SetBoxes(TTell tell, TAsk ask, TFileAsk file, TTell fail = {});
    // The component database's value of a field for an article; the program's interface has no
    // such call yet, so without one registered an article looks nothing up.
    static void SetDbLookUp(TDbLookUp lookUp);
    // Opens a file in the desktop's text editor, without waiting; tests put their own.
    using TFileOpener = std::function<void(const String&)>;
    static void SetFileOpener(TFileOpener opener);

    TPIDModuleForm(QWidget* parent, kvn::KvnPtr<kvn::IKvnApplication> application,
                   TFormFolders folders, TTexts texts);
    ~TPIDModuleForm() override;

    bool IsDRAVO() const { return FIsDRAVO; }
    const TGridOptions& Options() const { return FOptions; }
    TValueGridModel& Model() { return FModel; }
    QTabWidget* Tabs() const { return FTabs; }
    QTableWidget* RenameGrid() const { return FRenameGrid; }

    void ButtonSDFExecuteClick();
    void ButtonApplyClick();
    void ButtonExportToExcelClick();
    void ButtonCancelClick();
    void SetSource(bool workbook);
    void SetScope(bool project);
    void LoadDefinedFields();
    void ButtonRenameDataFieldApplyClick();
    // A double click on a rename row's pick-list cell opens the list (made empty when the new
    // name has none).
    void OpenPickList(int row);
    // Ctrl and a double click: the program's settings file, or the order tab's symbol file.
    void OpenSettingsFile();
    void OpenSelectedSymbolFile();
    // The order tab: a folder's symbol files with several data fields, the common field list of
    // the selected ones, moved up or down and applied to every selected file.
    void FillSymbolFiles(const String& folder);
    void SelectSymbolFiles();
    void MoveField(int step);
    // An item of the field list dragged onto another (-1: below the last).
    void DropField(int from, int to);
    void ButtonDFSequenceApplyClick();
    QListWidget* SymbolFileList() const { return FFileList; }
    QListWidget* FieldList() const { return FFieldList; }
    QLabel* SelectedLabel() const { return FSelected; }
    // The settings tab, the P&ID edition's only: the shared column-layout file, the
    // administrator settings and the symbol filter.
    QLineEdit* SharedPathEdit() const { return FSharedPath; }
    QLabel* FileMissingLabel() const { return FFileMissing; }
    QLineEdit* PasswordEdit() const { return FPassword; }
    QGroupBox* AdminGroup() const { return FAdminGroup; }
    QCheckBox* AllowColumnMoveBox() const { return FAllowColumnMove; }
    QCheckBox* FirstColumnLockedBox() const { return FFirstColumnLocked; }
    QCheckBox* OnlyPhysicalBox() const { return FOnlyPhysical; }
    QLabel* LookUpLabel() const { return FLookUp; }
    QTableView* View() const { return FView; }
    QPushButton* ColumnOrderButton() const { return FColumnOrder; }
    void SharedPathChanged(const String& path);
    void ButtonBrowseSharedIniClick();
    void ButtonPasswordCheckClick();
    void AllowColumnMove(bool on);
    void LockFirstColumn(bool on);
    // A double click on a row read from the project shows its symbol in the drawing.
    void ShowSymbolOfRow(int row);
    // The look-up label's count and hint go when its timer runs out.
    void ClearLookUp();
    bool ColumnsMovable() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    String Text(int id) const;
    void BuildFirstTab(QWidget* tab);
    void BuildRenameTab(QWidget* tab);
    void BuildOrderTab(QWidget* tab);
    void BuildSettingsTab(QWidget* tab);
    void ColumnResized();
    bool SavesColumnLayout() const;
    void ShowFieldList();
    bool AskAboutOrder();
    void ShowGrid(TValueGrid grid);
    bool AskAboutEdits();

    kvn::KvnPtr<kvn::IKvnApplication> FApplication;
    TFormFolders FFolders;
    TTexts FTexts;
    bool FIsDRAVO = false;
    String FPathIniFile;
    TEditorSettings FSettings;
    TGridOptions FOptions;
    String FGlobalPathIniFile;
    bool FContainsHandle = false;
    std::vector<TMySymbols> FMySymbols;
    TAutomationProject FProject;
    TValueGridModel FModel;

    QTabWidget* FTabs = nullptr;
    QRadioButton* FFromWorkbook = nullptr;
    QRadioButton* FFromProject = nullptr;
    QRadioButton* FScopePage = nullptr;
    QRadioButton* FScopeProject = nullptr;
    QGroupBox* FGridGroup = nullptr;
    QTableView* FView = nullptr;
    QLabel* FLookUp = nullptr;
    QTableWidget* FRenameGrid = nullptr;
    String FOrderFolder;
    TFieldOrder FOrder;
    QListWidget* FFileList = nullptr;
    QListWidget* FFieldList = nullptr;
    QLabel* FSelected = nullptr;
    QList<QWidget*> FOrderButtons;
    QLabel* FPathToIni = nullptr;
    QPushButton* FColumnOrder = nullptr;
    QCheckBox* FFirstColumnLocked = nullptr;
    // The first column kept in view over the grid while it is locked.
    QTableView* FFrozen = nullptr;
    QLineEdit* FSharedPath = nullptr;
    QLabel* FFileMissing = nullptr;
    QLineEdit* FPassword = nullptr;
    QGroupBox* FAdminGroup = nullptr;
    QCheckBox* FAllowColumnMove = nullptr;
    QCheckBox* FOnlyPhysical = nullptr;
    QTimer* FLookUpTimer = nullptr;
    // Sizing ends some time after the last step: the widths are saved then.
    QTimer* FResizeTimer = nullptr;
    // The form itself moves or sizes columns: nothing is saved for it.
    bool FSystemMovingColumns = false;
    // The field-list item under the mouse-down point, while a drag may start.
    int FDragFrom = -1;
};

} // namespace datafields
