#pragma once

// The lookup state: the datasets through which every component lookup runs and the current
// record (the current row of the shown dataset), found without showing a window. The lookup
// window (a later library) shows this object; the controls the lookups touch live here as plain
// state, and changes are reported to one observer that the window implements.

#include "database/library/core/DBDataset.h"
#include "database/library/core/DBFilter.h"
#include "database/library/core/DataBaseSetup.h"

#include <memory>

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

// The component menu tree of the window side; null until that library lands.
class TDBMenuTree;

// What the window side is told.
class IDBDlgObserver {
public:
    virtual ~IDBDlgObserver() = default;
    virtual void ShownDatasetChanged() = 0;
    virtual void ControlsChanged() = 0;
    virtual void RecordCountChanged() = 0;
};

// The controls the lookups read and write, by their names in the window.
struct TDBDlgControls {
    TCheckBoxState chkApproved = cbUnchecked;
    TCheckBoxState chkObsolete = cbUnchecked;
    TCheckBoxState chkArtTypUseMenu = cbUnchecked;
    TCheckBoxState chkUseSearchKey2 = cbUnchecked;
    TCheckBoxState chkKey1UseMenu = cbUnchecked;
    String edArticle;
    String edType;
    String edSearchKey1;
    bool edSearchKey1Enabled = true;
    String lblArticleCaption;
    int cbSearchKey1Field = -1;
    int cbSearchKey1Func = 0;
    bool btnCaseSensitiveEnabled = false;
    bool btnCaseSensitiveDown = false;
    int ActivePage = 0;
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
    TDBMenuTree* MenuTree() const { return nullptr; }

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
    void FilterBoxClicked(bool& AllowGrayed);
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
    // The exact find in the database, whatever the cache holds.
    bool FindInDatabase(const String& Value, const String& Field);
    void EditMessage(const String& Text);

    TDataBaseSetup* fSetup;
    std::unique_ptr<TmrlTable> fDBTable;
    std::unique_ptr<TmrlQuery> fDBquery;
    std::unique_ptr<TFilterDB> fFilterQuery;
    std::unique_ptr<TmrlMemDataset> fCache;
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
    String fValues[rvCount];
    bool fDataValid = false;
};
