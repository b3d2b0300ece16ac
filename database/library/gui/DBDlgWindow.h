#pragma once

// The lookup dialog's window: the menu and manufacturer trees, the grid of records with its
// preview, and the control area with the search pages. The lookup state (TDBDlg) is the model;
// the window mirrors its controls record both ways, runs its timers and the modal loop, and
// adds layout, painting and keys.

#include "database/library/core/DBLookup.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TDBGridModel;
class TDBTreeViewMenu;

class TDBDlgWindow : public QDialog, public IDBDlgObserver {
    Q_OBJECT
public:
    explicit TDBDlgWindow(TDBDlg* ADlg, QWidget* AParent = nullptr);
    ~TDBDlgWindow() override;

    // GetdataBasedata: shows the dialog modally; true when the user chose a record.
    bool Execute(bool AFindOpen);

    TDBDlg* Dlg() const { return FDlg; }
    // The menu tree control (null without a menu).
    TDBTreeViewMenu* TreeMenu() const { return FTree; }
    // The record editor on the shown dataset: editing when the mapping can modify (or with
    // AEditing, the EditRecord export), else viewing. The tree reloads when a link changed.
    void EditBtnClick();
    void RunRecordEditor(bool AViewOnly, bool AWithTree);
    // The find dialog over the shown dataset, with its whole-table box.
    void DBFindBtnClick();
    // Find next with a field and text set, else the find dialog.
    void FindNextKey();
    // The current record changed: the link menu and the preview follow it.
    void DataSource2DataChange();
    // Opens the default link (else the first).
    void ToolLinkBtnClick();
    void UpdatePreview();
    // Flat look of the navigator, the speed buttons and the tool bars.
    void SetFlat(bool AValue);
    // The width in characters of the field's grid column, which also becomes the column's
    // display width; -1 when no column shows the field.
    int ColumnWidthToFieldDisplayWidth(const String& AFieldName);
    // After the user resized a column: with a current record, every display field takes the
    // width of its column (fields the grid does not show keep theirs).
    void DatabaseGridColumnResized();
    // After the user moved a column: its display field moves along in the display list.
    void DatabaseGridColumnMoved(int AFromIndex, int AToIndex);
    // The read-only switch of a key press in the grid, passed on to the grid.
    void ApplyGridReadOnly();
    TDBGridModel* GridModel() const { return FModel; }
    QTableView* Grid() const { return FGrid; }
    // The tree panel's share of the space above the control area, in percent.
    double TreeMenuShowProcent = 0;
    // Choosing: OK with a current record copies its values; else the dialog cancels.
    void OKbtnClick();
    // The record count into the count box (when checked and showing).
    void UpdateCountCaption();
    void LoadPanelSizes();
    // The window's texts in the current language (also after the library read its language
    // again); the function lists keep their choices while in range.
    void LoadResourceStrings();
    // The splitter under the tree panel moved: the panel's share follows.
    void Splitter1Moved();
    void SavePanelSizes();
    // The controls record into the widgets and back.
    void PushControls();
    void PullControls();
    QTimer* Timer(TDBDlgTimer ATimer) const { return FTimers[ATimer]; }
    // What the timer does when it runs out; it is stopped first.
    void FireTimer(TDBDlgTimer ATimer);

    // IDBDlgObserver
    void ShownDatasetChanged() override;
    void ControlsChanged() override;
    void RecordCountChanged() override;
    void TimerChanged(TDBDlgTimer ATimer, bool ARunning) override;
    void FocusRequested(TDBDlgFocus AControl) override;
    void RepaintRequested() override;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void done(int AResult) override;

private:
    void BuildWidgets();
    void OpenTreeMenu();
    void WireControls();
    void FillSearchLists();
    // Resizing keeps the tree panel's share of the space above the control area.
    void FitTreePanel();
    int SplitterSpace() const;
    // The control area at its design height (less the filter row when that is hidden), raised
    // to what its controls need in the font in use.
    void FitCtrlPanel();
    // Display widths into column widths after the grid's columns were built.
    void ApplyColumnWidths();
    int CharWidth() const;
    void TitleClicked(int ASection);
    void GridCurrentChanged();
    void SyncGridToDataset();
    void FormClose();
    // Runs a handler of the lookup with the widgets' state pulled first.
    void Handle(const std::function<void()>& AHandler);

    TDBDlg* FDlg;
    TDBGridModel* FModel = nullptr;
    bool FSyncing = false;
    bool FApplyingWidths = false;
    // The database can search without letter case, so the case button shows.
    bool FCaseSensitiveShown = false;
    // A column was resized by the mouse since the title row was pressed.
    bool FColumnResized = false;
    bool FFirstTime = true;
    QTimer* FTimers[3] = {};
    class TLookupMenu;
    std::unique_ptr<TLookupMenu> FMenu;
    TDBTreeViewMenu* FTree = nullptr;

public:
    // The named parts of the form.
    QWidget* TreeMenuPanel = nullptr;
    QWidget* MenuPanel = nullptr;
    QSplitter* MenuSplitter = nullptr;
    QTreeWidget* FabFilter = nullptr;
    QSplitter* Splitter1 = nullptr;
    QSplitter* Splitter2 = nullptr;
    QWidget* DatabasePanel = nullptr;
    QTableView* FGrid = nullptr;
    QLabel* LargePreviewPanel = nullptr;
    QWidget* CtrlPanel = nullptr;
    QWidget* ComponentFilterPanel = nullptr;
    QWidget* DataBaseCtrlPanel = nullptr;
    QCheckBox* chkApproved = nullptr;
    QCheckBox* chkObsolete = nullptr;
    QCheckBox* chkPreview = nullptr;
    QCheckBox* chkCount = nullptr;
    QToolBar* DatabaseNavigator = nullptr;
    QToolButton* RefreshBtn = nullptr;
    QToolButton* EditBtn = nullptr;
    QToolButton* DBFindBtn = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolLinkBtn = nullptr;
    QMenu* LinkMenu = nullptr;
    QTabWidget* SearchPages = nullptr;
    QLabel* ArticleLbl = nullptr;
    QLabel* Typelbl = nullptr;
    QLabel* DescLbl = nullptr;
    QLineEdit* ArticleEdit = nullptr;
    QLineEdit* TypeEdit = nullptr;
    QLineEdit* DescEdit = nullptr;
    QCheckBox* chkArtTypUseMenu = nullptr;
    QComboBox* SearchFieldbox = nullptr;
    QComboBox* FilterFunction = nullptr;
    QLineEdit* SearchEdit = nullptr;
    QCheckBox* chkUse2searchkey = nullptr;
    QCheckBox* chkUseMenu = nullptr;
    QComboBox* SearchFieldBox2 = nullptr;
    QComboBox* FilterFunction2 = nullptr;
    QLineEdit* SearchEdit2 = nullptr;
    QCheckBox* chkUse1searchkey = nullptr;
    QCheckBox* chkUseMenu2 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    QToolButton* CaseSensitive = nullptr;
    QToolButton* RunQueryToolBtn = nullptr;
    QToolButton* AutoQuery = nullptr;
    QToolButton* OkBtn = nullptr;
    QToolButton* CancelBtn = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    QProgressBar* ProgressBar = nullptr;
};

// The lookup's window, made at its first showing and kept with the lookup.
TDBDlgWindow* DBDlgWindow(TDBDlg* ADlg);
// GetdataBasedata on the library's lookup: database off, text 18 and false.
bool GetdataBasedata(TDBDlg* ADlg, bool AFindOpen);
