#pragma once

// The symbol library browser: one dialog per process, created at first use, hidden between uses.
// The left side picks what the list shows (a folder, a library alias, the open project's library
// types or the history); the list shows the symbols as previews, as a list or as a report. A
// folder is listed at once from the preview picture cache and confirmed by the folder load
// thread; missing previews are rendered and written to the cache.

#include "foundation/SharedTypes.h"
#include "library/SymbolHistory.h"
#include "library/gui/LibraryList.h"
#include "platform/rtl/Types.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QAbstractItemView;
class QActionGroup;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolButton;
class QTreeView;
class TAlias;
class TDocPage;
class TEventThread;
class TLibTypeDirLoadThread;
class TLibTypeQueue;
class TLibTypes;
class TProjectData;
class TShellTree;

enum TLibPage {
    lp_Folder = 0,
    lp_Alias = 1,
    lp_Group = 2,
    lp_Project = 3,
    lp_History = 4
};

enum TLibViewKind {
    vk_Icon = 0,
    vk_List = 1,
    vk_Report = 2
};

// Option bits of a run.
constexpr int lo_ProjectOnly = 1;
constexpr int lo_NoProject = 2;
constexpr int lo_NoEditing = 4;

// Modal results beyond OK (1) and Cancel (2).
constexpr int lr_SymbolGenerator = 4;
constexpr int lr_EditSymbol = 6;
constexpr int lr_NewSymbol = 7;

class TSymbolLibraryMenu : public QDialog {
    Q_OBJECT
public:
    // The browser of the process, made at first use.
    static TSymbolLibraryMenu* Instance();
    static bool Exists();
    // The main window frees it when it closes and when the library aliases changed.
    static void Free();
    // The option bits of the next run.
    static void SetOptions(int AOptions);

    ~TSymbolLibraryMenu() override;

    // AFileName in: a folder or full file name to start in (blank keeps the folder); out: the
    // browser's folder. The modal result: 1 chosen, 2 cancelled, 4, 6, 7 as above.
    int ExecuteSymbolLibraryMenu(String& AFileName, TAlias* AAliasList, TLibTypes* ALibTypes,
                                 int ASpecialOptions, TDocPage* APage, bool AInSymbolDesign,
                                 bool ADatabaseAvailable);
    // The same set-up without showing the window (result 2).
    int PrepareSymbolLibraryMenu(String& AFileName, TAlias* AAliasList, TLibTypes* ALibTypes,
                                 TDocPage* APage, bool AInSymbolDesign, bool ADatabaseAvailable);
    // Positions the browser on a symbol file (after a symbol was saved).
    void GotoLibraryType(const String& AFileName);
    // Selects the first row whose caption begins with the name (wrapping).
    void SeekLibraryName(const String& AName);
    void LoadResourceStrings();

    // Results of a run.
    String FFileName;
    bool FFromDB = false;
    bool FLocalLoad = false;
    Integer FDefIndex = 0;
    TSymbolType FSymbolType1 = st_Normal;
    TSymbolType FSymbolType2 = st_None;

    // ---- state the window and its tests use
    TLibraryListModel* Model() const { return FModel; }
    TLibPage Page() const { return FPage; }
    void SelectPage(TLibPage APage, bool AForce);
    const String& Dir() const { return FDir; }
    void SetDir(const String& AFolder);
    const String& LastFDir() const { return FLastFDir; }
    void LoadFolderList();
    void ReloadList(bool AKeepPosition);
    void RefreshKeepPosition();
    void LoadProjectList();
    void LoadHistoryList();
    // True while a folder load thread scans.
    bool Loading() const;
    bool InterruptedByUser() const { return FInterruptedByUser; }
    void StopLoadThread();
    TSymbolHistory& History() { return FHistory; }
    TLibViewKind ViewKind() const { return FViewKind; }
    void SetViewKind(TLibViewKind AKind);
    int SelectedRow() const;
    void SelectRow(int ARow);
    // The row's full file name.
    String RowFileName(int ARow) const;
    // The icon-view picture of a row: from the cache, else rendered (and cached).
    QImage RowPicture(int ARow);
    void ReadItemHeader(int ARow);
    void ReadAllItemHeaders();
    // Find: the column (0 to 6), the mode, the text; the row found or -1.
    int FindCol = 0;
    bool SearchContains = false;
    int Find(const String& AText);
    int FindAgain();
    // The column searched, as the find button's drop-down chooses it.
    void SetFindColumn(int AColumn);
    String SearchCaption() const;
    // Sorting: -1 none, 0 caption, n sub-item n - 1.
    void SortByColumn(int AColumn);
    int ColumnToSort() const { return FColumnToSort; }
    bool SortInc() const { return FSortInc; }
    // The info tip of a row.
    String RowTip(int ARow);
    QString StatusText(int APanel) const;
    const String& CachedDir() const { return FCachedDir; }
    // File operations of the folder and alias pages. Rename keeps the file in the folder: a
    // name holding one of "\:?*" does nothing, one holding "/" or ".." is refused with a
    // message; ".SYM" is added when missing. Delete asks, then moves the file to the desktop's
    // trash. Both list the folder again; true when the file was renamed or moved.
    bool RenameRow(int ARow, const String& ANewName);
    bool DeleteRow(int ARow);
    // Bookmarks: descriptions of symbol files in "bookmark.ini" of the folder, read from
    // [BookMarks_<language>] (also in lower case) or else [BookMarks], written to [BookMarks].
    // Each entry shows its description and holds "file=description" (Qt::UserRole); sorted by
    // description.
    void LoadBookmarks();
    QListWidget* BookMarkBox() const { return FBookMarkBox; }
    bool BookmarksWritable() const { return FBookmarksWritable; }
    // A row that has a bookmark edits it; true when the file was written.
    bool AddBookmark(int ARow);
    bool EditBookmark(int AEntry);
    bool DeleteBookmark(int AEntry);
    // Selects the entry's symbol (the caption sort first); false with a message when not listed.
    bool GotoBookmark(int AEntry);
    // Symbol groups: ".psl" files under [LastUsed] "SymbolGroupsPath", one symbol file a line,
    // full or in alias form, UTF-16 with byte-order mark. The group page's tree shows them.
    TShellTree* GroupTree() const { return FGroupTree; }
    const String& GroupFile() const { return FGroupFile; }
    void SelectGroupFile(const String& AGroupFile);
    void LoadGroupList(const String& AGroupFile);
    // Appends the file in alias form unless it is in the group in either form; true when the
    // group file was written.
    bool AddSymbolToGroup(const String& AFileName);
    // Asks, then removes the row's file from the group.
    bool RemoveFromGroup(int ARow);
    // A new folder or empty group file in the selected folder of the group tree; the name
    // asked for. True when made.
    bool AddGroupFolder(bool AGroup);
    // "From here" roots the groups at the selected folder; "Up" at the root's parent, or at the
    // file-system root (the setting emptied) from a top-level folder. Both store the setting.
    void GroupsFromHere();
    void GroupsUp();
    // Asks, then moves the selected group or folder (not the root) to the trash.
    bool DeleteGroupNode();
    // Opens the get-symbol dialog whose chosen files go into the selected group (one dialog at
    // a time; closing it forgets it and keeps its folder for the next one).
    void OpenAddSymbolsDialog();
    class TGetSymbolDialog* AddSymbolsDialog() const { return FSymbolDialog; }
    void CloseGetSymbolDialog();
    // Ctrl + double click on the folder tree, alias list or group tree: the picture-cache
    // folder of the listed folder is named in the caption and opened on the desktop; its path,
    // or empty when it does not exist.
    String OpenCacheFolder();
    // How a folder is opened on the desktop (tests replace it).
    std::function<void(const String& AFolder)> OnOpenFolder;
    // The database button: the components using the selected row's symbol in the component
    // lookup; a chosen component with a symbol ends the run with OK from the database (true).
    bool DatabaseSearch();
    // Starts the folder watch now (what the timer does after 10 s).
    void StartFolderWatch();
    bool Watching() const { return FChangeWatchThread != nullptr; }
    QTimer* WatchTimer() const { return FTimer; }
    // Shows the result of a load in the list (tests call it when they drive the window
    // without showing it).
    bool IdleWatch = false;
    bool ChangedOnIdle = false;

signals:
    void FolderLoaded();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void done(int AResult) override;
    // Drops onto the list views.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TSymbolLibraryMenu();
    void BuildWindow();
    QList<QAction*> toolBarActions() const;
    void HandleQueueItem();
    void FolderLoadFinished();
    // The group page without a group file: no rows, no status.
    void ClearGroupList();
    void RunCachingDialog(const String& AFolder);
    void RemoveUnconfirmedRows();
    // Rows dragged from the get-symbol dialog, on the group page with a group selected.
    bool AcceptsSymbolRows(const class QMimeData* AData) const;
    void StopFolderWatch();
    void ArmFolderWatch();
    void LoadAliasList(TAlias* AAliasList);
    int FindAliasIndex(const String& AFolder) const;
    void UpdateButtons();
    void RowSelected(int ARow);
    void ShowPreviewImage(int ARow);
    void ResetSortToCaption();
    void ShowFindResult(int ARow);
    void DeleteCachedPicture(const TLibRow& ARow, const String& AOldName);
    void ShowListMenu(QAbstractItemView* AView, const QPoint& APos);
    void AfterFileChange();
    bool WriteBookmark(const String& AKey, const String& AText);
    void ShowBookmarkMenu(const QPoint& APos);
    void ShowGroupMenu(const QPoint& APos);
    void RootGroupTree();
    // Writes the group file whole and lists it again; a failure is reported.
    bool RewriteGroup(const QStringList& ALines);
    void GroupNodeSelected();
    TDrawSymbol* LoadItemPreview(int ARow);
    void ClearRows();
    int RunSteps(String& AFileName, TAlias* AAliasList, TLibTypes* ALibTypes, TDocPage* APage,
                 bool AInSymbolDesign, bool ADatabaseAvailable);

    TLibraryListModel* FModel;
    QListView* FIconView = nullptr;
    QTreeView* FReportView = nullptr;
    QStackedWidget* FViews = nullptr;
    QStackedWidget* FSelectControl = nullptr;
    QWidget* FSelectPanel = nullptr;
    TShellTree* FShellTree = nullptr;
    QListWidget* FAliasView = nullptr;
    QListWidget* FBookMarkBox = nullptr;
    TShellTree* FGroupTree = nullptr;
    String FGroupFile;
    class TGetSymbolDialog* FSymbolDialog = nullptr;
    String FSymbDialogDir;
    bool FBookmarksWritable = true;
    QAction* FPageActions[5] = {};
    QActionGroup* FPageGroup = nullptr;
    QAction* FNewSymbol = nullptr;
    QAction* FOpenSymbol = nullptr;
    QAction* FSymbolGen = nullptr;
    QAction* FDBAction = nullptr;
    QAction* FAcFind = nullptr;
    class QMenu* FFieldMenu = nullptr;
    QAction* FFindAgain = nullptr;
    QAction* FSearchMode = nullptr;
    QAction* FViewActions[3] = {};
    QLineEdit* FFindBox = nullptr;
    QLabel* FSearchPanel = nullptr;
    QLabel* FInfoStrip = nullptr;
    QPushButton* FOKBtn = nullptr;
    QPushButton* FCancelBtn = nullptr;
    QLabel* FViewImage = nullptr;
    QLabel* FLabel1 = nullptr;
    QPushButton* FButtonBuildCache = nullptr;
    QStatusBar* FStatusBar = nullptr;
    QLabel* FStatus[3] = {};
    QTimer* FTimer = nullptr;

    TLibPage FPage = lp_Alias;
    TLibViewKind FViewKind = vk_Icon;
    String FDir;
    String FLastFDir;
    String FFirstSetDir;
    String FPreselect;
    TAlias* FAliasList = nullptr;
    TLibTypes* FLibTypes = nullptr;
    int FSpecialOptions = 0;
    int FOptions = 0;
    int FFileCounter = 0;
    static constexpr int ItemToAdd = 100;
    std::unique_ptr<TLibTypeQueue> FQueue;
    std::unique_ptr<TLibTypeDirLoadThread> FLoadThread;
    std::unique_ptr<TEventThread> FChangeWatchThread;
    std::vector<String> FDeleteStrings; // the upper-cased file name of each row position
    bool FInterruptedByUser = false;
    bool FAllLoaded = false;
    int FColumnToSort = -1;
    bool FSortInc = true;
    bool FViewChanging = false;
    bool FDirViewChanged = false;
    bool FPrepareOnly = false;
    String FLastLanguageUsed;
    String FCachedDir;
    bool FCacheDirExists = false;
    bool FStopSaving = false;
    std::unique_ptr<TProjectData> FProData;
    TSymbolHistory FHistory;
    TLibPage FRememberedPage = lp_Alias;
};

// The main window's symbol command: runs the browser for the document window and places, edits
// or starts the chosen symbol. Registered as the document window's OpenSymbolMenu.
void OpenSymbolMenuFor(class TDocWindow& AWindow, bool AWithDatabase);

// The chooser of a pick-menu pane: the browser at AFileName's folder when it exists (else at
// the last folder); true with the chosen file (and whether it came from the database).
bool ExecuteSymbolMenuFor(class TDocWindow& AWindow, String& AFileName, bool& AFromDatabase);

// The browser as a file chooser of other dialogs and of the automation: AFolder in the folder or
// file to start at, out the browser's folder; AFileName the file the run ended on; AOptions the
// run's option bits (lo_...). Without a window no project types, page or aliases are offered.
// The modal result.
int RunSymbolChooser(class TDocWindow* AWindow, String& AFolder, String& AFileName, int AOptions);

// Opens a symbol file for symbol design (empty: a new symbol); the main window registers it.
// Without it the browser's edit and new-symbol results do nothing.
using TSymbolDesignStarter = std::function<void(const String& AFileName, bool ALocalLoad)>;
void SetSymbolDesignStarter(TSymbolDesignStarter AStarter);
const TSymbolDesignStarter& SymbolDesignStarter();
