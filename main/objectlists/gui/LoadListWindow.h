#pragma once

// The list import window: the rows of a component or part list beside a document window, each
// marked not placed, partly placed or placed in the project, placed with a click.

#include "objectlists/ListImport.h"
#include "objectlists/ListImportMatch.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDocWindow;
class TDocPage;
class TEventThread;
class TMecComps;
class TObject;

// The document window a list import window belongs to, nil once it is gone.
class TOwnerWindowRef {
public:
    TOwnerWindowRef(TDocWindow* AWindow, QObject* AObject) : FWindow(AWindow), FGuard(AObject) {}
    TDocWindow* get() const { return FGuard ? FWindow : nullptr; }
    operator TDocWindow*() const { return get(); }
    TDocWindow* operator->() const { return get(); }

private:
    TDocWindow* FWindow;
    QPointer<QObject> FGuard;
};

class TLoadListWindow : public QWidget {
    Q_OBJECT
public:
    TLoadListWindow(TDocWindow& AOwner, bool ACompList, listimport::TLoadListWinMode AMode);
    ~TLoadListWindow() override;

    // Reads the list file by the definition file (blank: the default one), matches and shows
    // the rows, and watches the file. False when the reading stopped with an error.
    bool OpenListFile(const String& AFileName, const String& ADefinitionFile);
    // The components of the layout pages or of the electrical pages, matched and shown.
    void LoadProjectComponents();
    // The load list of the current layout page (of every layout page with AAllPages): the
    // components whose layout symbol is still missing, for the search text.
    void LoadMechanicalComponents(const String& ASearchText, bool AAllPages);

    // Shows the rows whose status is in AView.
    void ShowRows(listimport::TViewStatus AView);
    // Matches the rows against the project now and shows them again.
    void UpdateRowStatus();
    // The refresh button: the statuses again, the selected row kept.
    void Refresh();
    // A change of the project: one refresh a little later, however many changes come.
    void RequestUpdate();
    // The list file changed on disk: the reload button shows and blinks.
    void FileChanged();
    // The reload button: asks, then reads the file again.
    void ReloadClick();
    // Places the component of the selected row (or goes to it).
    void PlaceSelectedRow();
    void NumberPlacedOkClick();
    void GotoClick();

    TDocWindow* Owner() const { return FOwner.get(); }
    bool CompList() const { return FCompList; }
    const listimport::TImportRows& Rows() const { return TheList; }
    const listimport::TListRoles& Roles() const { return FRoles; }
    const String& FileName() const { return FFileName; }
    listimport::TLoadListWinMode ListMode() const { return FListMode; }
    listimport::TViewStatus LastView() const { return FLastView; }
    int VacantCount() const { return FCounts.Vacant; }
    int TakenCount() const { return FCounts.Taken; }
    QTreeWidget* ListView() const { return FListView; }
    QToolButton* VacantBtn() const { return FVacantBtn; }
    QToolButton* PartlyBtn() const { return FPartlyBtn; }
    QToolButton* AllBtn() const { return FAllBtn; }
    QToolButton* TakenBtn() const { return FTakenBtn; }
    QToolButton* RefreshBtn() const { return FRefreshBtn; }
    QToolButton* GotoBtn() const { return FGotoBtn; }
    QToolButton* ReloadBtn() const { return FReloadBtn; }
    QAction* NumberPlacedOkAction() const { return FNumberPlacedOk; }
    QAction* PlaceObjectAction() const { return FPlaceObject; }
    QLabel* StatusLabel(int APanel) const { return APanel == 0 ? FVacantLabel : FTakenLabel; }
    // The file watch, while the file is watched.
    TEventThread* FileWatch() const { return FWatch.get(); }
    // The row the list item stands for; -1 for none.
    int RowOfItem(const QTreeWidgetItem* AItem) const;

signals:
    // The rows were shown again (after reading, matching or a view change).
    void RowsShown();

protected:
    void showEvent(QShowEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void BuildControls();
    void ReadFile();
    void SetStartView();
    void ViewButton(QToolButton* AButton, listimport::TViewStatus AView, bool AUpdate);
    void UpdateStatusBar();
    void SelectionChanged();
    void ApplyRoles(const listimport::TListReadResult& AResult);
    void ShowFirstRows();
    void UseProjectRoles();
    void BuildMechanicalRows();
    void PlaceMechanicalRow(const listimport::TListRow& ARow);
    void ApplyXmlExtras(const listimport::TXmlListExtras& AExtras);
    listimport::TMatchContext MatchContext() const;
    String ColumnCaption(int ACol) const;
    void SetButtonDown(QToolButton* AButton);
    void SetToolVisible(QToolButton* AButton, bool AVisible);
    void DocActivated(TObject* ASender);
    void ShowBesideOwner();
    void DocDeactivated(TObject* ASender);
    void DocProgramStateChanged(TObject* ASender);
    void ApplyAlpha(bool AActive);

    TOwnerWindowRef FOwner;
    bool FCompList;
    listimport::TLoadListWinMode FListMode;
    listimport::TImportRows TheList;
    listimport::TListDefinition FDefinition;
    listimport::TListRoles FRoles;
    listimport::TMatchCounts FCounts;
    listimport::TViewStatus FLastView = listimport::vs_All;
    QStringList FXmlCaptions;
    String FFileName;
    String FDefinitionFile;
    listimport::TListFileKind FKind = listimport::lk_Text;
    int FColumnToSort = -1;
    bool FSortInc = true;
    bool FPartLyUpdate = false;
    // A section row's sub-drawing is in the document window's hand.
    bool FSectionInHand = false;
    bool FFirstShow = true;
    int FBlink = 0;

    QToolBar* FToolBar = nullptr;
    QHash<QToolButton*, QAction*> FToolActions;
    QToolButton *FVacantBtn = nullptr, *FPartlyBtn = nullptr, *FAllBtn = nullptr,
                *FTakenBtn = nullptr, *FRefreshBtn = nullptr, *FGotoBtn = nullptr,
                *FReloadBtn = nullptr;
    QTreeWidget* FListView = nullptr;
    QLabel *FVacantLabel = nullptr, *FTakenLabel = nullptr;
    QMenu* FUserChanges = nullptr;
    QAction *FNumberPlacedOk = nullptr, *FPlaceObject = nullptr;
    QTimer* FBlinkTimer = nullptr;
    QTimer* FUpdateTimer = nullptr;
    std::unique_ptr<TEventThread> FWatch;
    // The layout page's load list; its components belong to the rows.
    std::unique_ptr<TMecComps> FMecComps;
    TDocPage* FMechPage = nullptr;
    String FDBField;
    String FSearchStr;
    bool FAllMechPages = false;
};
