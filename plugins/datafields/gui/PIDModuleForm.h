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

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTableWidget;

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
    static void SetBoxes(TTell tell, TAsk ask, TFileAsk file);
    // The component database's value of a field for an article; the program's interface has no
    // such call yet, so without one registered an article looks nothing up.
    static void SetDbLookUp(TDbLookUp lookUp);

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
    // The order tab: a folder's symbol files with several data fields, the common field list of
    // the selected ones, moved up or down and applied to every selected file.
    void FillSymbolFiles(const String& folder);
    void SelectSymbolFiles();
    void MoveField(int step);
    void ButtonDFSequenceApplyClick();
    QListWidget* SymbolFileList() const { return FFileList; }
    QListWidget* FieldList() const { return FFieldList; }
    QLabel* SelectedLabel() const { return FSelected; }

private:
    String Text(int id) const;
    void BuildFirstTab(QWidget* tab);
    void BuildRenameTab(QWidget* tab);
    void BuildOrderTab(QWidget* tab);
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
};

} // namespace datafields
