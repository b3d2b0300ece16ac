#pragma once

// The lookup state: the datasets through which every component lookup runs and the current
// record (the current row of the shown dataset), found without showing a window. The lookup
// window (a later library) shows this object; the controls the lookups touch live here as plain
// state, and changes are reported to one observer that the window implements.

#include "database/library/core/DBDataset.h"
#include "database/library/core/DBFilter.h"
#include "database/library/core/DBSearch.h"
#include "database/library/core/DataBaseSetup.h"

#include <QObject>

#include <functional>
#include <memory>

// LIKE pattern of a value whose own "%", "_" and "\" match literally.
String LikeLiteral(const String& Value);

enum TSearchStates {
    sFirstKey,
    sSecondKey,
    sType,
    sArticle,
    sMenu,
    sAll,
    sSpecialFilter,
    sFabrikatFilter,
    sUserFilter,
    sDecription
};

enum TCheckBoxState {
    cbUnchecked,
    cbChecked,
    cbGrayed
};

enum TTimerStates {
    tsApplyFilter,
    tsSelectRange
};

// The lookup's one-shot timers; the window runs them and calls the matching handler.
enum TDBDlgTimer {
    tmAutoQuery,
    tmFocus,
    tmTreeMenuReload
};
constexpr int DBDlgAutoQueryMs = 500;
constexpr int DBDlgFocusMs = 100;
constexpr int DBDlgTreeMenuReloadMs = 100;

// The controls that can be asked to take the focus.
enum TDBDlgFocus {
    dfNone,
    dfArticleEdit,
    dfTypeEdit,
    dfDescEdit,
    dfSearchEdit1,
    dfSearchEdit2,
    dfTreeMenu,
    dfGrid
};

// The pages of the search page control.
enum TDBSearchPage {
    spArticleType,
    spSearchKey1,
    spSearchKey2
};

// What the window does after a key the lookup handled.
enum TDBDlgKeyAction {
    kaNone,
    // The key is consumed.
    kaSwallow,
    kaFindDialog,
    kaFindNext,
    kaOk
};

// The component menu tree as the lookup sees it; the window's tree control implements it.
class IDBLookupMenu {
public:
    virtual ~IDBLookupMenu() = default;
    virtual bool Active() const = 0;
    // Active: the range query follows the selection.
    virtual void SetActive(bool Value) = 0;
    virtual TmrlDataset* dataset() const = 0;
    // The selected point's link code; empty for the root.
    virtual String StartRange() const = 0;
    virtual String MenuText() const = 0;
    // The link column of the component table.
    virtual const String& DBLinkName() const = 0;
    virtual void SelectMenuByLink(const String& LinkCode) = 0;
    // True while the tree rebuilds; its selection changes are then not searches.
    virtual bool Updating() const = 0;
    virtual String MenuFilter() const = 0;
    virtual const TDBCondition& MenuSQLFilter() const = 0;
    virtual void SetMenuFilters(const String& Filter, const TDBCondition& SQLFilter) = 0;
    virtual void SetRange() = 0;
    // Rebuilds the tree; with Showall false only points with components under the filter.
    virtual void LoadMenu(bool Showall, const TDBCondition& MenuFilter) = 0;
};

// What the window side is told.
class IDBDlgObserver {
public:
    virtual ~IDBDlgObserver() = default;
    virtual void ShownDatasetChanged() = 0;
    virtual void ControlsChanged() = 0;
    virtual void RecordCountChanged() = 0;
    // A timer is started (again) or stopped.
    virtual void TimerChanged(TDBDlgTimer, bool /*Running*/) {}
    virtual void FocusRequested(TDBDlgFocus) {}
    // The lookup runs its whole-dialog repaint after a control changed its enabled state.
    virtual void RepaintRequested() {}
};

// The controls the lookups read and write, by their names in the window.
struct TDBDlgControls {
    TCheckBoxState chkApproved = cbUnchecked;
    TCheckBoxState chkObsolete = cbUnchecked;
    TCheckBoxState chkArtTypUseMenu = cbUnchecked;
    TCheckBoxState chkUseSearchKey2 = cbUnchecked;
    TCheckBoxState chkKey1UseMenu = cbUnchecked;
    // Page 2's twins: use key 1 too, only in the selected menu point.
    TCheckBoxState chkUseSearchKey1 = cbUnchecked;
    TCheckBoxState chkKey2UseMenu = cbUnchecked;
    String chkUseSearchKey1Caption;
    String chkUseSearchKey2Caption;
    String chkArtTypUseMenuCaption;
    String chkKey1UseMenuCaption;
    String chkKey2UseMenuCaption;
    String edArticle;
    String edType;
    String edDesc;
    bool edArticleEnabled = true;
    bool edTypeEnabled = true;
    bool edDescEnabled = true;
    String edSearchKey1;
    bool edSearchKey1Enabled = true;
    String edSearchKey2;
    bool edSearchKey2Enabled = true;
    String lblArticleCaption;
    int cbSearchKey1Field = -1;
    int cbSearchKey1Func = 0;
    int cbSearchKey2Field = -1;
    int cbSearchKey2Func = 0;
    bool btnCaseSensitiveEnabled = false;
    bool btnCaseSensitiveDown = false;
    bool RunQueryEnabled = false;
    bool AutoQueryDown = true;
    int ActivePage = spArticleType;
    // The window is showing (searches repeat on changes only then).
    bool Showing = false;
    // The menu tree exists with its panel visible.
    bool TreeMenuVisible = false;
    // The approved and obsolete boxes beyond their state.
    bool chkApprovedVisible = false;
    bool chkApprovedEnabled = true;
    bool chkApprovedAllowGrayed = false;
    String chkApprovedHint;
    bool chkObsoleteVisible = false;
    bool chkObsoleteEnabled = true;
    bool chkObsoleteAllowGrayed = false;
    String chkObsoleteHint;
    // The manufacturer tree's selected node: its text, and whether it lies below the root.
    String FabFilterSelected;
    bool FabFilterChildSelected = false;
    // The manufacturer tree: root text and the manufacturers under it.
    bool FabFilterVisible = false;
    bool FabFilterFocused = false;
    String FabFilterRoot;
    QStringList FabFilterItems;
};

// The filter-function ids the lookups choose.
enum TFilterFuncId {
    fnEqual = 0,
    fnBeginsWith = 1,
    fnContains = 2,
    fnIsNull = 3
};

class TDBDlg {
public:
    // Opens the table to learn its fields (read-only unless the mapping can modify), closes it
    // again, probes UPPER and creates the cache when the mapping allows one. TableOpen tells
    // whether the table could be opened.
    explicit TDBDlg(TDataBaseSetup* Setup);
    ~TDBDlg();
    TDBDlg(const TDBDlg&) = delete;
    TDBDlg& operator=(const TDBDlg&) = delete;

    bool TableOpen() const { return fTableOpen; }
    TmrlDataset* ShownDataset() const { return fShown; }
    void SetShownDataset(TmrlDataset* Value);
    TmrlTable* DBTable() const { return fDBTable.get(); }
    TmrlQuery* DBquery() const { return fDBquery.get(); }
    TDataBaseSetup* Setup() const { return fSetup; }
    void SetObserver(IDBDlgObserver* Value) { fObserver = Value; }
    IDBLookupMenu* MenuTree() const { return fMenuTree; }
    void SetMenuTree(IDBLookupMenu* Value) { fMenuTree = Value; }

    // A record whose field equals the value exactly becomes current.
    bool FindRecord(const String& Value, const String& Field);
    // 0 none, 1 by article, 2 by alternative article.
    int FindArticleRecord(const String& Value);
    // Begins-with (or contains) search on one field; "%" and "_" in the value match literally.
    bool RunSimpleQuery(const String& Field, const String& Value, bool ApplyFilter, bool Contains);
    void RunArticleSearch();
    void ShowAllRecords();
    int FindDBTypeEx(const String& Type, bool Exact);
    bool FindDBSymbolsEx(const String& Field, const String& Value);
    void SetDBArticleFound(const String& Article);
    // Presets the remembered key-1 texts of the article, type and symbol fields and the article
    // edit.
    void SetDataBaseData(const String& Article, const String& Type, const String& Symbol);
    // The records matching any "field=value" entry (an empty value: the field is null), every
    // value bound. False, and no shown dataset, for an empty list.
    bool SelectOrQuery(const QStringList& Entries);
    TFilterDB* FilterQuery() const { return fFilterQuery.get(); }
    bool QuerySupportsUpper();
    // The field's text in the current record; an unknown field is reported (text 16).
    String GetFieldText(const String& Field);
    // Minus the field's size when the text is longer; 0 otherwise (also for size 0: unbounded).
    int ValueExceedsField(const String& Text, const String& Field);
    int FieldSizeOf(const String& Field);
    TFieldType FieldTypeOf(const String& Field);
    bool UseCache() const { return fSetup->Flag(QStringLiteral("CanCache")) && fUseCache; }
    void SetUseCache(bool Value);
    TmrlMemDataset* CacheDataset() const { return fCache.get(); }
    // The host's run of many article lookups: the records of these articles (and, for those
    // without one, of these alternative articles) are read in a few statements, and an exact
    // find of one of these values answers from them as the database would have. An empty list
    // ends it. Only the engines whose answers were shown equal take part.
    void PrefetchArticles(const QStringList& Articles);

    // The approved, obsolete and manufacturer filters: terms and SQL conditions from the mapping,
    // the two boxes set up. Run once when the lookup is shown first.
    void InitComponentFilters();
    // 0 none, 1 approved, 2 obsolete, 3 manufacturer, 4 approved and obsolete, 5 all three,
    // 6 approved and manufacturer, 7 obsolete and manufacturer.
    int FilterCase() const;
    // The client filter of the current filter case.
    TRecordFilter BuildRecordFilter();
    // Puts BuildRecordFilter on the shown dataset, filtering only when it is not empty.
    void ApplyRecordFilter();
    // The handling of a click on the approved or obsolete box (also when a lookup suspends it).
    void chkApprovedClick();
    void chkObsoleteClick();
    const TDBCondition& ApprovedSQLFilter() const { return fApprovedSQLFilter; }
    const TDBCondition& ObsoleteSQLFilter() const { return fObsoleteSQLFilter; }
    String selectedFabName;
    // False: the next showing is a plain chooser without search controls.
    bool SearchEditControlsVisible = true;
    void HideDBSearchEditControls() { SearchEditControlsVisible = false; }

    String SortField() const { return fSortField; }
    bool SortDescending() const { return fSortDescending; }
    // The field becomes the sort field, ascending unless it already is.
    void SetSortField(const String& Field);
    // "ORDER BY <field> ASC|DESC", empty without sort field.
    String GetSortClause() const;
    // A click on a grid title: a new field sorts ascending, the same one flips the order; the
    // shown query is opened again in that order.
    void DatabaseGridTitleClick(const String& Field);
    void DatabaseGridCellClick() { isTitleClick = false; }
    // The double-click of a title click chooses no record.
    bool isTitleClick = false;

    // Column of the mapped read-only field in the table (the last of that name); -1 when none.
    int ReadOnlyCheckIndex = -1;
    // The grid starts read-only. With a read-only field and value mapped, a key press in the grid
    // makes it read-only when the current record holds the value and editable otherwise; editable
    // also needs a mapping that can modify and a record the mapping's read-only rules leave free.
    bool GridReadOnly = true;
    void DatabaseGridKeyPress();

    // The condition of the menu tree's range query: approved, obsolete and manufacturer.
    TDBCondition BuildMenuSQLFilter() const;
    // The condition limiting the points the tree shows, by the tree-menu switches.
    TDBCondition BuildTreeMenuFilter() const;
    void UpdateMenuFilters();
    void ReloadTreeMenu();
    // The manufacturers of the table, or of the selected menu point with menu range.
    void LoadFabricateTree(bool WithMenuRange);
    // A manufacturer (Index into FabFilterItems) or, with -1, the root selected in the tree.
    void FabFilterChange(int Index);
    void FabFilterEnter();
    // The search-key query: the key pages' conditions, or the edit of the article page limited to
    // the selected menu point.
    void ApplySearchKeys();

    // The search pages: their handlers, run by the window's controls and timers.
    TSearchStates SearchState() const { return fSearchState; }
    void SaveSearchSettings();
    void ArticleEditChange();
    void TypeEditChange();
    void DescEditChange();
    void EditClick(TSearchStates Edit);
    void EditEnter(TSearchStates Edit);
    void chkArtTypUseMenuClick();
    // FromEdit: typed in a key edit (the search waits for the timer); else another control.
    void SearchEditChange(bool FromEdit);
    void SearchFieldboxChange(bool DroppedDown);
    void FilterFunctionChange(bool DroppedDown);
    // A click on the use-key or the menu box of key page 1 or 2.
    void UseKeyBoxClick(int Page);
    void UseMenuBoxClick(int Page);
    // The box of the page's own state is copied to its twin, then the search runs again.
    void MirrorBoxes(int Page, TCheckBoxState& Page1Box, TCheckBoxState& Page2Box);
    void SearchPagesChanging();
    void SearchPagesChange();
    void SearchPagesEnter();
    void SearchKeyPageEnter(int Page);
    void ArticleTypePageEnter();
    void TreeMenuMouseDown();
    void TreeMenuEnter();
    void TreeMenuChange();
    void UpdateMenuCaptions();
    void UpdateUseKeyCaptions();
    void AutoQueryTimerTimer();
    void FocusTimerTimer();
    void TreeMenuReloadTimerTimer();
    void RunQueryClick();
    void AutoQueryClick();
    void CaseSensitiveClick();
    // A key seen by the dialog first. InEdit: one of the five search edits has the focus.
    TDBDlgKeyAction KeyDown(int Key, Qt::KeyboardModifiers Modifiers, bool InEdit,
                            bool GridFocused);
    bool TimerRunning(TDBDlgTimer Timer) const { return fTimers[Timer]; }
    void StartTimer(TDBDlgTimer Timer);
    void StopTimer(TDBDlgTimer Timer);
    TTimerStates TimerState = tsSelectRange;
    bool FullBindSearch = false;
    TSearchStates ArticleTypeState = sArticle;
    // The texts the filter-function lists show.
    QStringList FilterFunctionNames() const;
    // The filter functions made again in the current language, their settings kept.
    void ReloadFilterFunctionNames();
    // The entry of a field in the key field lists: its display label, else its name.
    String SearchFieldEntry(int Index) const;

    // The component values copied from the current record, in the order of TRecordValue.
    enum TRecordValue {
        rvArticle,
        rvAltArticle,
        rvType,
        rvFunction,
        rvLineType,
        rvLineFunction,
        rvDescription,
        rvPackUnit,
        rvSymbol,
        rvSLDSymbol,
        rvSubDrawing,
        rvSymbolRef,
        rvPinName,
        rvPinLabel,
        rvCount
    };
    // Copies the fourteen values (unmapped roles give empty ones) and sets DataValid.
    void GetFieldValues();
    String RecordValue(TRecordValue Which) const { return fValues[Which]; }
    bool DataValid() const { return fDataValid; }
    // The field's text in the current record; empty, without a report, when there is none.
    String FindFieldValue(const String& Field);

    // Editing the current record. Records found in the cache are edited in the database: the
    // database's record becomes the shown one first.
    bool UpdateRecord(const String& Article, bool AddIfMissing);
    bool AddNewArticle(const String& Article);
    bool UpdateField(int Kind, const String& Value);
    bool UpdateFieldByName(const String& Field, const String& Value);
    bool PostRecord();
    bool ApproveComponent(const String& Article);
    // "true" for a Boolean approved field, else the first approved value.
    String ApprovedValue();
    // Re-runs the shown query, keeping the current record.
    void RefreshData();

    // The current record's links: field name, "=", the value in double quotes (inner ones
    // doubled), joined by ";"; empty without links.
    String GetActiveUrlLinks();
    // The preview field's text with its macros expanded, trimmed; empty when none is mapped.
    String GetPreViewFileName();

    TDBDlgControls Controls;
    // The find state of the records shown; it searches the shown dataset.
    TDBSearchReplaceRec DBSearchRec;
    // The window that shows this lookup, made at its first showing and freed first.
    std::unique_ptr<QObject> Window;
    // No record chosen (yet) in this showing.
    void ClearChoice() { fDataValid = false; }
    // Asks the window to show the record count again (the count box).
    void UpdateRecordCount();
    int LastFindRecord = 0;
    TSearchStates fSearchState = sArticle;
    TSearchStates SavedSearchState = sArticle;
    TSearchStates PriorSearchState = sArticle;
    bool SettingParms = false;
    bool InteractiveUser = false;
    String WhereSQL = QStringLiteral("-1");
    // Every field of the table, sorted; parallel to the remembered search texts.
    TStringList SearchFieldNames;
    TStringList SearchValues;
    TStringList SearchValues2;
    String LastAddedRecord;

private:
    // The column name as the table spells it.
    String ColumnName(const String& Field) const;
    String QField(const String& Field) const;
    String QTable() const;
    void SuspendCheckedBoxes();
    void FilterBoxClicked(bool& AllowGrayed, const String& TreeSwitch);
    bool IsTextColumn(const String& Field) const;
    struct TFilterTerm {
        TRecordFilterTerm Term;
        String Text;
    };
    std::vector<TFilterTerm> fApprovedFilters;
    std::vector<TFilterTerm> fObsoleteFilters;
    TDBCondition fApprovedSQLFilter;
    TDBCondition fObsoleteSQLFilter;
    void Changed();
    void AddToCache();
    // Values of Field already read by PrefetchArticles: 1 the record is current, 0 the database
    // has none (an empty dataset is shown, as after a query without rows), -1 not read.
    int FindPrefetched(const String& Value, const String& Field);
    // Values of Field without a record among AValues; the others' records into fPrefetch.
    QStringList PrefetchField(const String& Field, const QStringList& AValues);
    // Forgets what was read; a record shown from it stays readable until the next find.
    void DropPrefetch();
    // The shown dataset is a copy of records (cache or prefetch), not the database's.
    bool ShownIsCopy() const
    {
        return fShown && (fShown == fCache.get() || fShown == fPrefetchShown.get());
    }
    // The exact find in the database, whatever the cache holds.
    bool FindInDatabase(const String& Value, const String& Field);
    void EditMessage(const String& Text);
    void RequestFocus(TDBDlgFocus Control);
    // Runs the handler, errors to ReportError.
    void Guarded(const std::function<void()>& Handler);
    void EditChanged(TSearchStates Edit, bool AnyUser);
    void RepeatSearch();
    void PageChanged();
    void EnterMenuState();
    // The menu box of the current page.
    TCheckBoxState CurrentMenuBox() const;
    TDBCondition ManufacturerCondition(bool Quoted) const;
    void ReopenSorted(TmrlQuery* Query);
    IDBLookupMenu* VisibleTree() const
    {
        return fMenuTree && Controls.TreeMenuVisible ? fMenuTree : nullptr;
    }

    TDataBaseSetup* fSetup;
    std::unique_ptr<TmrlTable> fDBTable;
    std::unique_ptr<TmrlQuery> fDBquery;
    std::unique_ptr<TFilterDB> fFilterQuery;
    std::unique_ptr<TmrlMemDataset> fCache;
    // The records read ahead for a run; the one a find answered from them (none for a value
    // known missing), shown as the single find's query would be.
    std::unique_ptr<TmrlMemDataset> fPrefetch, fPrefetchShown;
    // Per upper-cased field name: value (exact text) -> row of fPrefetch, or -1 for none.
    QHash<String, QHash<String, qsizetype>> fPrefetched;
    // PostgreSQL: per upper-cased field name the end of the cast to the column's type.
    QHash<String, String> fPrefetchCasts;
    TmrlDataset* fShown = nullptr;
    IDBDlgObserver* fObserver = nullptr;
    QStringList fColumns;
    // Sizes and types of the table's columns by upper-cased name, read when the lookup is made:
    // every find asks for the size.
    QHash<String, TDBColumnInfo> fColumnInfo;
    const TDBColumnInfo* Column(const String& Field) const;
    bool fTableOpen = false;
    bool fUseCache = false;
    bool fQuerySupportUpperFunc = false;
    String fSortField;
    bool fSortDescending = false;
    IDBLookupMenu* fMenuTree = nullptr;
    bool fTimers[3] = {false, false, false};
    String fValues[rvCount];
    bool fDataValid = false;
};
