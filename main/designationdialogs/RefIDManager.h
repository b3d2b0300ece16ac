#pragma once

// The designation manager: one panel per aspect (tree or flat list), working directly on the
// project's designation store. Every edit changes the store at once and marks the project
// changed; Cancel undoes none of them. Opened to manage the designations, or to pick an
// object's designations (selection mode, OK returns the picks).

#include "designations/ReferenceIDs.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <optional>
#include <unordered_set>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDocWindow;
class TDrawing;

// The view that has the user's attention; the aspect follows from it.
enum TRefIDActiveView {
    av_FuncTreeView,
    av_LocTreeView,
    av_FuncListView,
    av_LocListView,
    av_ProdTreeView,
    av_ProdListView
};

// One aspect list view's last sort.
struct TSorting {
    bool Increasing = true;
    int ColumnToSort = -1; // -1 none, 0 designation, 1 description
};

// What the window holds of one aspect.
struct TAspectControls {
    TAspectKind Aspect = asFunction;
    QWidget* Panel = nullptr;
    QTreeWidget* ListView = nullptr;
    QListWidget* UsedBox = nullptr;
    QLabel* ActLabel = nullptr;
    QTreeWidget* TreeView = nullptr;
    String PreText;
    String StrAspect;
    Word IDS_AspectConst = 0;
    Word IDS_RefIdExportAspectConst = 0;
    Word IDS_RefIdExportAspectConst2 = 0;
    Word IDS_RefIdImportAspectConst2 = 0;
    // Not part of the record's given fields: the panel's own widgets.
    QLabel* Caption = nullptr;
    QWidget* Body = nullptr;
    QSplitter* Splitter = nullptr;
    bool Collapsed = false;
};
using TAspectControlsArray = std::array<TAspectControls, 3>;

class TRefIdDialog : public QDialog {
    Q_OBJECT
public:
    TRefIdDialog(TDocWindow* ADocWindow, TDrawing* ADrawing, TObjectRefID* AInRefID,
                 bool ASetupOnly, QWidget* AParent = nullptr);
    ~TRefIdDialog() override;

    // ---- views
    TAspectControls& Controls(TAspectKind AAspect) { return FControls[std::size_t(AAspect)]; }
    bool TreeMode() const;
    void RefreshAspectViews();
    void RefreshAspectViews(const TAspectArray<String>& AWanted);
    void FillInTreeView(TAspectKind AAspect, const String& AWanted);
    void FillListView(TAspectKind AAspect, const String& AWanted);
    void ListColumnClick(TAspectKind AAspect, int AColumn);
    const TSorting& Sorting(TAspectKind AAspect) const
    {
        return FListViewSorting[std::size_t(AAspect)];
    }
    void SetActiveView(TAspectKind AAspect);
    TAspectKind ActiveAspect() const;
    TRefIDActiveView ActiveView() const { return FActiveView; }
    // The view kind buttons; the selected designation of each aspect stays selected.
    void SwitchView(bool ATree);
    // The aspect drop-down: refreshes the check items (visibility, enabled while unused).
    void DropDownAspectsPopup();
    void DropDownAspectsClick(TAspectKind AAspect, bool AChecked);
    void LayoutAspectPanels();
    void SetPanelCollapsed(TAspectKind AAspect, bool ACollapsed);
    bool PanelShown(TAspectKind AAspect) const;

    // The designation of the selected node or row (nil for the root, the none row or nothing).
    TReferenceID* SelectedRefID(TAspectKind AAspect) const;
    // The picks of selection mode, one per aspect.
    TRefIDRec SelectedDesignations() const;
    // Full texts of the selection and everything below it (all for the root or the none row).
    void CollectFullNames(TAspectKind AAspect, QStringList& AList) const;
    // Selects the node or row of the designation in the active view kind.
    bool SelectRefID(TAspectKind AAspect, const TReferenceID* ARefID);
    QTreeWidgetItem* FindNode(TAspectKind AAspect, const TReferenceID* ARefID) const;
    String NodeFullText(const QTreeWidgetItem* ANode) const;

    // ---- used pages
    void ShowUsedPagesOf(TReferenceID* ARefID, TAspectKind AAspect);
    void ShowIfPagesUsed(bool AFlag);
    void UsedBoxGoto(TAspectKind AAspect);
    void UsedBoxShowList(TAspectKind AAspect);

    // ---- list files: import into every aspect, or only into AOnly
    void ImportDesignations(std::optional<TAspectKind> AOnly);

    // ---- format settings
    void ActionSettingsExecute();

    // ---- edits (RefIDManagerEdit.cpp)
    void AddDesignation(bool AAsChild);
    void EditItem();
    void DeleteItem();
    void CutItem();
    void CopyItem();
    void PasteItem();
    void DelUnused();
    void DelAllUnused();
    // The location list's drag: moves the designation of row AFrom to the place of row ATo.
    void MoveListRow(TAspectKind AAspect, int AFrom, int ATo);
    void UpdateActions();
    // Sets the context menu's items for the view of the aspect.
    void PrepareEditPopup(TAspectKind AAspect);
    QTreeWidgetItem* CopyNode() const { return FCopyNode; }
    bool CopyNodeIsCut() const { return FCopyIsCut; }

    // ---- closing
    // The form's end: settings, panel heights, the picks on OK in selection mode.
    bool Finish(bool AOk, TObjectRefID* ARefID, QStringList* AList);
    bool SetupOnly() const { return FSetupOnly; }
    // Designations freed in this window (compared by address only).
    const std::unordered_set<const TReferenceID*>& Deleted() const { return FDeleted; }
    TUsedRefIDStatus UsedTag;
    bool ShowUsedPages = false;

    // Controls named as the form names them.
    QToolBar* ToolBar1;
    QToolBar* ToolBarAspect;
    QAction* ImportData;
    QAction* ExportData;
    QAction* TreeViewToolBtn;
    QAction* ListViewToolBtn;
    QToolButton* ToolButtonAspects;
    QMenu* DropDownAspects;
    std::array<QAction*, 3> DropDownItems{};
    QAction* DeleteUnusedReferences;
    QAction* ActionSettings;
    QAction* ActionAddItem;
    QAction* ActionAddTopLevelItem;
    QAction* ActionEditItem;
    QAction* ActionDeleteItem;
    QAction* ActionImportItem;
    QAction* ActionExportItem;
    QAction* ActionEditCutItem;
    QAction* ActionEditCopyItem;
    QAction* ActionEditPasteItem;
    QAction* ActionDelUnused;
    QAction* ActionDelAllUnused;
    QAction* ActionShowItem;
    QAction* ActionExpand;
    QAction* ActionCollapse;
    QMenu* EditPopUp;
    QAction* PopupShow;
    QAction* PopupDelete;
    QAction* PopupDelUnused;
    QAction* PopupEdit;
    QAction* PopupCut;
    QAction* PopupCopy;
    QAction* PopupPaste;
    QAction* PopupExportAll;
    QAction* PopupExport;
    QAction* PopupImport;
    QMenu* UsedPopup;
    QAction* PopupGoto;
    QAction* PopupShowList;
    QCheckBox* AlwaysShowUsedPages;
    QPushButton* RefIdOk;
    QPushButton* RefIdCancel;
    QPushButton* BtnSetup;
    QWidget* RefIdPanel;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void BuildForm();
    QWidget* BuildAspectPanel(TAspectControls& C);
    void SetCaptions();
    void ApplyMode();
    void UpdateCaption();
    void RestoreGeometry();
    void SaveGeometry();
    void ViewFocused(TAspectKind AAspect);
    bool ViewKey(TAspectKind AAspect, int AKey, Qt::KeyboardModifiers AModifiers);
    // Right press selects; Ctrl with the expand button toggles the whole subtree. True when taken.
    bool TreeMouseDown(TAspectKind AAspect, QEvent* AEvent);
    void ListDragDrop(TAspectKind AAspect, QObject* AView, QEvent* AEvent);
    void NodeExpandedChanged(QTreeWidgetItem* ANode, bool AExpanded);
    void ShowPanel(TAspectKind AAspect, bool AShow);
    void FocusView(TAspectKind AAspect);
    QTreeWidget* ActiveViewWidget() const;
    // Removes a designation from the last used lists and its aspect list, freeing it; an
    // object designation passed in lets go of it first.
    void FreeDesignation(TAspectKind AAspect, TReferenceID* ARefID);
    void DeleteNodeTree(TAspectKind AAspect, QTreeWidgetItem* ANode);
    QTreeWidgetItem* FindUsedBelow(QTreeWidgetItem* ANode) const;
    void CopyNodeTo(TAspectKind AAspect, QTreeWidgetItem* ASource, QTreeWidgetItem* ATarget,
                    const String& AName, QTreeWidgetItem* ASkip);
    void ReleaseCopyNode();
    void MarkChanged();
    void AfterEdit(TAspectKind AAspect);
    String PreTextOf(TAspectKind AAspect) const;
    int ListRowOfIndex(int AListIndex) const;

    TDocWindow* FDocWindow;
    TDrawing* FDrawing;
    TReferenceIDs* FRefIDs;
    TObjectRefID* FInRefID;
    bool FSetupOnly;
    TAspectControlsArray FControls;
    TAspectArray<TSorting> FListViewSorting{};
    TRefIDActiveView FActiveView = av_FuncTreeView;
    QTreeWidgetItem* LastHintNode = nullptr;
    QTreeWidgetItem* FCopyNode = nullptr;
    bool FCopyIsCut = false;
    QSplitter* FPanelSplitter = nullptr;
    std::unordered_set<const TReferenceID*> FDeleted;
    int FDragRow = -1;
};

// The manager in management mode for the drawing (the document window may be absent).
void ShowRefIDManager(TDocWindow* ADocWindow, TDrawing* ADrawing);
// Selection mode: true on OK, when ARefID (when given) holds the picks and AList (when given)
// the full texts of the tree selections. Cancel leaves ARefID as it was, except that a
// designation deleted in the window is let go of.
bool SelectRefIDDialog(TDrawing* ADrawing, TObjectRefID* ARefID, QStringList* AList);
// The same on a record, as the data dialogs call it: on OK the picks of the enabled aspects.
bool SelectRefIDRecord(TDrawing* ADrawing, TRefIDRec& ARefID, const TAspectKindSet& AEnabled);
// The open manager, nil when none.
TRefIdDialog* CurrentRefIdDialog();
// The remembered panel height of the aspect (0: none yet).
int RememberedPanelHeight(TAspectKind AAspect);

// Fills the manager's hooks and the data dialogs' designation button.
void RegisterRefIDManager();
