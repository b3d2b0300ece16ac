// The lookup's search pages: the state machine that follows the user between the article page,
// the two search-key pages and the menu tree, the search-key query, the manufacturer list, the
// menu conditions and the sort order of the grid. The window calls these handlers from its
// controls and timers; they work on the controls record alone.

#include "database/library/core/DBLanguage.h"
#include "database/library/core/DBLookup.h"
#include "database/library/core/ErrorCapture.h"

namespace {

// Turns a value into a begins-with pattern. The value's own wildcards are escaped first, so "A_1"
// gives "A\_1%" and does not find "AB1"; a statement using the pattern has to name the backslash
// as its escape character, as LoadFabricateTree does.
String LikePrefix(const String& Value)
{
    return LikeLiteral(Value) + u'%';
}

bool IsKeyState(TSearchStates State)
{
    return State == sFirstKey || State == sSecondKey;
}

// The three edits share one page, so ArticleTypeState has to remember which of them was searched
// last.
bool IsArticlePageState(TSearchStates State)
{
    return State == sArticle || State == sType || State == sDecription;
}

// A grayed box counts as set here, unlike in the query code, which compares with cbChecked.
bool Used(TCheckBoxState Box)
{
    return Box != cbUnchecked;
}

} // namespace

// Lets handlers run from controls and timers without an Exception leaving them. The steps after
// the failing one inside the handler are skipped, while the code after the Guarded call still
// runs.
void TDBDlg::Guarded(const std::function<void()>& Handler)
{
    try {
        Handler();
    } catch (const Exception& e) {
        ReportError(e);
    }
}

void TDBDlg::StartTimer(TDBDlgTimer Timer)
{
    // The observer is told even when the timer already runs, so that the wait can begin again.
    // With the 500 ms query delay, keys typed at 0 ms and 300 ms lead to one query at 800 ms, not
    // to two.
    fTimers[Timer] = true;
    if (fObserver)
        fObserver->TimerChanged(Timer, true);
}

void TDBDlg::StopTimer(TDBDlgTimer Timer)
{
    if (!fTimers[Timer])
        return;
    fTimers[Timer] = false;
    if (fObserver)
        fObserver->TimerChanged(Timer, false);
}

void TDBDlg::RequestFocus(TDBDlgFocus Control)
{
    if (fObserver)
        fObserver->FocusRequested(Control);
}

void TDBDlg::UpdateRecordCount()
{
    if (fObserver)
        fObserver->RecordCountChanged();
}

QStringList TDBDlg::FilterFunctionNames() const
{
    TStringList names;
    fFilterQuery->GetFunctionNames(&names);
    QStringList result;
    for (int i = 0; i < names.Count(); ++i)
        result << names[i];
    return result;
}

void TDBDlg::ReloadFilterFunctionNames()
{
    // CreateSimpleFunctions makes the functions anew, so both settings are taken before the call
    // and put back after it.
    const bool ignoreCase = fFilterQuery->IgnoreCase;
    const bool readOnly = fFilterQuery->ReadOnly;
    fFilterQuery->CreateSimpleFunctions();
    fFilterQuery->IgnoreCase = ignoreCase;
    fFilterQuery->ReadOnly = readOnly;
}

String TDBDlg::SearchFieldEntry(int Index) const
{
    // A key list without a selection has index -1 and yields an empty entry.
    if (Index < 0 || Index >= SearchFieldNames.Count())
        return String();
    const String name = SearchFieldNames[Index];
    const String label = fSetup->GetDisplayName(name);
    return label.trimmed().isEmpty() ? name : label;
}

// ---- Conditions of the menu tree and the manufacturer list ----

TDBCondition TDBDlg::ManufacturerCondition(bool Quoted) const
{
    TDBCondition c;
    const String field = fSetup->Text(QStringLiteral("FabrikatField"));
    if (field.isEmpty() || !Controls.FabFilterChildSelected)
        return c;
    // Quoted either way: a column name with a blank or a keyword must not break the statement.
    (void)Quoted;
    const String q = QField(field);
    c.Sql = q + QStringLiteral(" = :mrl_fab");
    c.Params.emplace_back(QStringLiteral("mrl_fab"), Controls.FabFilterSelected);
    c.Display = q + QStringLiteral(" = ") + QuotedDisplayValue(Controls.FabFilterSelected);
    return c;
}

// Joins the conditions that limit the tree's range query. A box counts when it is visible and
// fully checked; a grayed one adds nothing here.
TDBCondition TDBDlg::BuildMenuSQLFilter() const
{
    TDBCondition c;
    const String and_ = QStringLiteral(" AND ");
    if (Controls.chkApprovedVisible && Controls.chkApproved == cbChecked)
        c.Append(fApprovedSQLFilter, and_);
    if (Controls.chkObsoleteVisible && Controls.chkObsolete == cbChecked)
        c.Append(fObsoleteSQLFilter, and_);
    c.Append(ManufacturerCondition(true), and_);
    return c;
}

// Decides which points the tree shows, not which records a point lists. Each filter needs its
// switch in the mapping besides the state of its control, so with all three switches off the
// result is empty whatever the user has checked.
TDBCondition TDBDlg::BuildTreeMenuFilter() const
{
    TDBCondition c;
    const String and_ = QStringLiteral(" AND ");
    if (fSetup->Flag(QStringLiteral("TreeMenuShowApproved")) && Controls.chkApprovedVisible &&
        Controls.chkApproved == cbChecked)
        c.Append(fApprovedSQLFilter, and_);
    if (fSetup->Flag(QStringLiteral("TreeMenuHideObsolete")) && Controls.chkObsoleteVisible &&
        Controls.chkObsolete == cbChecked)
        c.Append(fObsoleteSQLFilter, and_);
    if (fSetup->Flag(QStringLiteral("TreeMenuShowFabricate")) && Controls.FabFilterVisible)
        c.Append(ManufacturerCondition(false), and_);
    return c;
}

// Passes the filters to the tree when the text, the SQL or a parameter value differs. The
// parameters must be compared too: changing from one manufacturer to another leaves the SQL at "=
// :mrl_fab" and alters the bound value alone.
void TDBDlg::UpdateMenuFilters()
{
    if (!fMenuTree)
        return;
    const String filter = BuildRecordFilter().Text;
    const TDBCondition sql = BuildMenuSQLFilter();
    // This is a reference into the tree, so the comparison has to be finished before
    // SetMenuFilters replaces the condition.
    const TDBCondition& had = fMenuTree->MenuSQLFilter();
    const bool changed =
        filter != fMenuTree->MenuFilter() || sql.Sql != had.Sql || sql.Params != had.Params;
    if (!changed)
        return;
    fMenuTree->SetMenuFilters(filter, sql);
    // In the other states the tree's range is not what is being searched, so the new filters wait
    // there until a range is set.
    if (fSearchState == sMenu)
        fMenuTree->SetRange();
}

// Runs the change handler of the current search, as if its control had changed. In the menu,
// all-records and filter states nothing happens, because those have no search text to repeat.
void TDBDlg::RepeatSearch()
{
    switch (fSearchState) {
    case sFirstKey:
    case sSecondKey:
        SearchEditChange(false);
        break;
    case sType:
        TypeEditChange();
        break;
    case sArticle:
        ArticleEditChange();
        break;
    case sDecription:
        DescEditChange();
        break;
    default:
        break;
    }
}

void TDBDlg::ReloadTreeMenu()
{
    if (!fMenuTree)
        return;
    const TDBCondition filter = BuildTreeMenuFilter();
    // With a filter the tree must leave out points without matching components, so Showall is
    // false; without one the mapping's switch decides.
    if (!filter.IsEmpty())
        fMenuTree->LoadMenu(false, filter);
    else
        fMenuTree->LoadMenu(fSetup->Flag(QStringLiteral("TreeMenuShowAll")), TDBCondition());
    // The rebuilt tree may have another point selected, so captions and stored links are refreshed
    // before the search that may depend on that point.
    UpdateMenuCaptions();
    if (Controls.Showing)
        RepeatSearch();
}

// Reads the distinct manufacturers and selects one again. WithMenuRange narrows the list to the
// selected menu point if the mapping's switch allows it, and restores the remembered name where
// the new list contains it.
void TDBDlg::LoadFabricateTree(bool WithMenuRange)
{
    TDBDlgControls& c = Controls;
    // The name is not overwritten on menu-range calls. Say M1 was chosen and the next point has no
    // M1: the root becomes selected, but selectedFabName stays M1, and a later point that has M1
    // selects it again. Selecting the root by hand stores the root text instead, which ends this.
    if (!c.FabFilterSelected.isEmpty() && !WithMenuRange)
        selectedFabName = c.FabFilterSelected;
    c.FabFilterItems.clear();
    c.FabFilterSelected.clear();
    c.FabFilterChildSelected = false;
    const String field = fSetup->Text(QStringLiteral("FabrikatField"));
    TmrlDBConnection* conn = fSetup->DBConnection();
    // Without a mapped field or a connection there is nothing to list, so the tree is hidden and
    // its state left empty.
    if (field.isEmpty() || !conn) {
        c.FabFilterVisible = false;
        c.FabFilterRoot.clear();
        Changed();
        return;
    }
    c.FabFilterVisible = true;
    const String q = QField(field);
    TmrlQuery query(conn);
    try {
        query.SQLAdd(QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(q, QTable()));
        if (WithMenuRange && fMenuTree && fSetup->Flag(QStringLiteral("TreeMenuShowFabricate"))) {
            c.FabFilterRoot = DBLanguageFormat(213, {field});
            const String link = QField(fMenuTree->DBLinkName());
            const String start = fMenuTree->StartRange();
            // Link codes are matched by prefix, so a point includes the points below it: "12"
            // becomes "12%" and finds "12" as well as "1203". The root has an empty code and
            // stands for components without a link, hence the test for empty or null in the other
            // branch.
            if (!start.isEmpty()) {
                query.SQLAdd(QStringLiteral("WHERE %1 LIKE :range ESCAPE '\\'").arg(link));
                query.SetParam(0, LikePrefix(start));
            } else
                query.SQLAdd(QStringLiteral("WHERE %1 = '' OR %1 IS NULL").arg(link));
        } else
            c.FabFilterRoot = field;
        // Sorts by the first selected column, the manufacturer, without repeating its quoted name.
        query.SQLAdd(QStringLiteral("ORDER BY 1"));
        query.Open();
        for (; !query.Eof(); query.Next()) {
            const String name = query.Fields(0)->AsString();
            // Null and blank manufacturers would show as empty nodes, so they are left out.
            if (!name.trimmed().isEmpty())
                c.FabFilterItems << name;
        }
        query.Close();
    } catch (const Exception& e) {
        // The list keeps what was read.
        ReportError(e);
    }
    // The root is the default selection, also after a failed read. Its text is set while
    // FabFilterChildSelected stays false, and it is that flag, not the text, that makes
    // ManufacturerCondition filter.
    c.FabFilterSelected = c.FabFilterRoot;
    if (WithMenuRange && !selectedFabName.isEmpty() && c.FabFilterItems.contains(selectedFabName)) {
        c.FabFilterSelected = selectedFabName;
        c.FabFilterChildSelected = true;
    }
    Changed();
}

// Takes over the selection first, since the filters, the tree reload and the repeated search all
// read it. An index outside the list, such as -1, means the root and loads the manufacturers of
// the whole table again.
void TDBDlg::FabFilterChange(int Index)
{
    TDBDlgControls& c = Controls;
    if (Index < 0 || Index >= c.FabFilterItems.size()) {
        c.FabFilterSelected = c.FabFilterRoot;
        c.FabFilterChildSelected = false;
        LoadFabricateTree(false);
    } else {
        c.FabFilterSelected = c.FabFilterItems[Index];
        c.FabFilterChildSelected = true;
        selectedFabName = c.FabFilterSelected;
    }
    UpdateMenuFilters();
    // Rebuilding the tree is left to the timer, so several quick selections cause one reload.
    if (fSetup->Flag(QStringLiteral("TreeMenuShowFabricate")) && VisibleTree())
        StartTimer(tmTreeMenuReload);
    if (c.Showing)
        RepeatSearch();
    UpdateRecordCount();
    Changed();
}

// Entering the manufacturer tree leads into the menu search, because its selection filters the
// records of the menu point. The list is loaded again only while the root is selected; a chosen
// manufacturer would otherwise lose its selection.
void TDBDlg::FabFilterEnter()
{
    if (!Controls.FabFilterChildSelected)
        LoadFabricateTree(false);
    UpdateMenuFilters();
    if (fSearchState != sMenu)
        TreeMenuEnter();
    if (fSetup->Flag(QStringLiteral("TreeMenuShowFabricate")))
        StartTimer(tmTreeMenuReload);
}

// ---- Sort order ----

void TDBDlg::ReopenSorted(TmrlQuery* Query)
{
    // Attached controls stay quiet while the text is exchanged and the query opened. The exception
    // is caught in between, so the matching EnableControls is reached after a failed opening too.
    Query->DisableControls();
    try {
        const int last = Query->SQLCount() - 1;
        QStringList lines;
        for (int i = 0; i < Query->SQLCount(); ++i)
            lines << Query->SQLLine(i);
        if (last >= 0 && lines[last].contains(QStringLiteral("order by "), Qt::CaseInsensitive))
            lines[last] = GetSortClause();
        else
            lines << GetSortClause();
        // Parameter values are kept by name.
        Query->SetSQLText(lines.join(u'\n'));
        Query->Open();
    } catch (const Exception& e) {
        ReportError(e);
    }
    Query->EnableControls();
}

void TDBDlg::DatabaseGridTitleClick(const String& Field)
{
    isTitleClick = true;
    // Field names are compared without case: a first click on "Type" sorts ascending, and a second
    // one reported as "TYPE" flips to descending instead of starting over.
    if (Field.compare(fSortField, Qt::CaseInsensitive) != 0) {
        fSortField = Field;
        fSortDescending = false;
    } else
        fSortDescending = !fSortDescending;
    // The new order is kept even when nothing is open, so GetSortClause already returns it for a
    // later query.
    if (!fShown || !fShown->Active())
        return;
    // A query is sorted by the database through its statement; another kind of dataset, such as
    // the cache, has no statement to change and sorts itself.
    if (auto* query = dynamic_cast<TmrlQuery*>(fShown))
        ReopenSorted(query);
    else
        Guarded([&] {
            fShown->SetSort(Field +
                            (fSortDescending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
        });
}

// ---- The search-key query ----

void TDBDlg::ApplySearchKeys()
{
    SaveSearchSettings();
    TDBDlgControls& c = Controls;
    std::vector<TFilterFunction>& conditions = fFilterQuery->MultiFilter;
    conditions.clear();
    bool menuRange = false;
    // The case button is disabled on the article page, so searches started there never ask to
    // ignore case here.
    const bool ignoreCase = c.btnCaseSensitiveEnabled && !c.btnCaseSensitiveDown;
    const auto add = [&](const TSQLFunction* Function, const String& Field, const String& Value,
                         bool OrderBy, bool NoCase) {
        // A function that cannot be found or an unmapped field drops this one condition and leaves
        // the others in force.
        if (!Function || Field.isEmpty())
            return;
        TFilterFunction f;
        f.SQLFunction = Function;
        f.Field = Field;
        f.Value1 = Value;
        f.IgnoreCase = NoCase;
        f.OrderBy = OrderBy;
        conditions.push_back(f);
        if (OrderBy)
            SetSortField(Field);
    };
    const auto addKey = [&](int FieldIndex, int Func, const String& Text, bool Enabled,
                            TCheckBoxState MenuBox, bool OrderBy) {
        // Noted before the early return, so a key without text still limits the result to the menu
        // point.
        if (MenuBox == cbChecked)
            menuRange = true;
        // An empty text normally means that the key is not used. A disabled edit is different: its
        // function takes no value, so the condition is complete without text.
        if (FieldIndex < 0 || FieldIndex >= SearchFieldNames.Count() || (Text.isEmpty() && Enabled))
            return;
        add(fFilterQuery->Function(Func), SearchFieldNames[FieldIndex], Text, OrderBy, ignoreCase);
    };
    // The key of the current page is always tried, the other one when its use box is checked. On
    // page 1 with both keys used, key 1 and key 2 both filter, but the sort field comes from key 1
    // because OrderBy is true for the current page's key alone.
    if (fSearchState == sFirstKey ||
        (c.chkUseSearchKey1 == cbChecked && fSearchState == sSecondKey))
        addKey(c.cbSearchKey1Field, c.cbSearchKey1Func, c.edSearchKey1, c.edSearchKey1Enabled,
               c.chkKey1UseMenu, fSearchState == sFirstKey);
    if (fSearchState == sSecondKey ||
        (c.chkUseSearchKey2 == cbChecked && fSearchState == sFirstKey))
        addKey(c.cbSearchKey2Field, c.cbSearchKey2Func, c.edSearchKey2, c.edSearchKey2Enabled,
               c.chkKey2UseMenu, fSearchState == sSecondKey);
    const auto addEdit = [&](const String& Field, TSQLFunctionID Id, const String& Text,
                             bool Enabled) {
        if (c.chkArtTypUseMenu == cbChecked)
            menuRange = true;
        if (!Text.isEmpty() || !Enabled)
            add(fFilterQuery->FunctionByID(Id), Field, Text, true, ignoreCase);
    };
    if (fSearchState == sArticle)
        addEdit(fSetup->ArticleField(), fidBeginWith, c.edArticle, c.edArticleEnabled);
    else if (fSearchState == sType)
        addEdit(fSetup->TypeField(), fidContains, c.edType, c.edTypeEnabled);
    else if (fSearchState == sDecription)
        addEdit(fSetup->Text(QStringLiteral("DescriptionField")), fidContains, c.edDesc,
                c.edDescEnabled);
    // VisibleTree returns null for a hidden tree, so a box left checked has no effect without a
    // visible menu. With an empty article and the point "12" selected, the link prefix is the one
    // search condition and every component below that point is listed, unless a manufacturer
    // narrows it further.
    if (IDBLookupMenu* tree = menuRange ? VisibleTree() : nullptr) {
        const String start = tree->StartRange();
        add(fFilterQuery->FunctionByID(start.isEmpty() ? fidIsNull : fidBeginWith),
            tree->DBLinkName(), start, false, false);
        if (c.FabFilterVisible && c.FabFilterChildSelected)
            add(fFilterQuery->FunctionByID(fidEqual), fSetup->Text(QStringLiteral("FabrikatField")),
                c.FabFilterSelected, false, false);
    }
    // Errors are reported inside, so the filter query becomes the shown dataset even when its
    // statement failed. The record filter follows because it works on the dataset that is shown at
    // that moment.
    Guarded([&] { fFilterQuery->ApplyMultiFilter(false); });
    SetShownDataset(fFilterQuery.get());
    ApplyRecordFilter();
    UpdateRecordCount();
}

// ---- Settings of the search pages ----

void TDBDlg::SaveSearchSettings()
{
    TDBDlgControls& c = Controls;
    TDataBaseSetup* s = fSetup;
    SavedSearchState = fSearchState;
    s->SetNumber(QStringLiteral("SavedSearchState"), int(fSearchState));
    const auto fieldName = [this](int Index) {
        return Index >= 0 && Index < SearchFieldNames.Count() ? SearchFieldNames[Index] : String();
    };
    s->SetText(QStringLiteral("SearchField"), fieldName(c.cbSearchKey1Field));
    s->SetText(QStringLiteral("SearchValue"), c.edSearchKey1);
    s->SetNumber(QStringLiteral("SearchFuncIndex"), c.cbSearchKey1Func);
    s->SetFlag(QStringLiteral("SearchUseSecond"), Used(c.chkUseSearchKey2));
    s->SetText(QStringLiteral("SearchField2"), fieldName(c.cbSearchKey2Field));
    s->SetText(QStringLiteral("SearchValue2"), c.edSearchKey2);
    s->SetNumber(QStringLiteral("SearchFuncIndex2"), c.cbSearchKey2Func);
    s->SetFlag(QStringLiteral("SearchUseFirst"), Used(c.chkUseSearchKey1));
    if (IDBLookupMenu* tree = VisibleTree()) {
        const auto save = [&](TCheckBoxState Box, const char* UseMenu, const char* Link) {
            s->SetFlag(QLatin1String(UseMenu), Used(Box));
            // A checked box ties the page to its stored point, so that link must not be replaced
            // by whatever the tree shows now; UpdateMenuCaptions maintains it instead.
            if (Box != cbChecked)
                s->SetText(QLatin1String(Link), tree->StartRange());
        };
        if (IsArticlePageState(fSearchState))
            save(c.chkArtTypUseMenu, "SearchArtTypUseMenu", "SearchArtTypMenuLink");
        else if (fSearchState == sFirstKey)
            save(c.chkKey1UseMenu, "SearchUseMenu", "SearchMenuLink");
        else if (fSearchState == sSecondKey)
            save(c.chkKey2UseMenu, "SearchUseMenu2", "SearchMenuLink2");
    } else {
        s->SetFlag(QStringLiteral("SearchUseMenu"), false);
        s->SetFlag(QStringLiteral("SearchUseMenu2"), false);
        s->SetText(QStringLiteral("SearchMenuLink"), String());
        s->SetText(QStringLiteral("SearchMenuLink2"), String());
    }
    s->SetFlag(QStringLiteral("ApprovedFilter"), Used(c.chkApproved));
    s->SetFlag(QStringLiteral("ObsoleteFilter"), Used(c.chkObsolete));
}

// ---- The article page ----

void TDBDlg::EditChanged(TSearchStates Edit, bool AnyUser)
{
    if (!AnyUser && (SettingParms || !InteractiveUser))
        return;
    Guarded([&] {
        TDBDlgControls& c = Controls;
        // The pending query belongs to the earlier text or edit and must not run after the state
        // has changed.
        StopTimer(tmAutoQuery);
        // All three states move together: the current search, the one to return to, and the edit
        // that the article page reopens with.
        fSearchState = SavedSearchState = ArticleTypeState = Edit;
        // An active tree would keep its range query following the selection and compete with the
        // edit's search.
        if (fMenuTree && fMenuTree->Active())
            fMenuTree->SetActive(false);
        const String& text = Edit == sArticle ? c.edArticle : Edit == sType ? c.edType : c.edDesc;
        if (c.AutoQueryDown) {
            // An empty article still searches within the selected menu point.
            if (text.isEmpty() && (Edit != sArticle || c.chkArtTypUseMenu != cbChecked))
                c.RunQueryEnabled = true;
            else {
                // The timer handler picks the query by this value; tsSelectRange makes it follow
                // the edit in fSearchState.
                TimerState = tsSelectRange;
                StartTimer(tmAutoQuery);
                c.RunQueryEnabled = false;
            }
        } else
            c.RunQueryEnabled = true;
        Changed();
    });
}

void TDBDlg::ArticleEditChange()
{
    EditChanged(sArticle, false);
}

void TDBDlg::TypeEditChange()
{
    EditChanged(sType, true);
}

void TDBDlg::DescEditChange()
{
    EditChanged(sDecription, true);
}

void TDBDlg::EditClick(TSearchStates Edit)
{
    // A click in the edit already being searched changes nothing while its result has rows. After
    // an empty or closed result the same click searches again.
    const bool current = !fShown || (fShown->Active() && !fShown->ISEmpty());
    if (fSearchState == Edit && current)
        return;
    EditChanged(Edit, Edit != sArticle);
}

// Compares with the saved state, not the current one: entering the menu tree changes fSearchState
// and leaves SavedSearchState, so coming back into the same edit starts no search here.
void TDBDlg::EditEnter(TSearchStates Edit)
{
    const TSearchStates s = SavedSearchState;
    if (!IsArticlePageState(s) || s == Edit)
        return;
    // Must precede EditChanged, which would otherwise ignore the article edit as long as no user
    // action was seen.
    if (Edit == sArticle)
        InteractiveUser = true;
    EditChanged(Edit, Edit != sArticle);
}

void TDBDlg::chkArtTypUseMenuClick()
{
    if (IsArticlePageState(fSearchState))
        EditChanged(fSearchState, fSearchState != sArticle);
}

// ---- The search-key pages ----

void TDBDlg::SearchEditChange(bool FromEdit)
{
    // The focus timer would call this method again with FromEdit false, so a pending one is
    // dropped before anything else.
    StopTimer(tmFocus);
    // Texts the program presets start no search.
    if (SettingParms)
        return;
    Guarded([&] {
        TDBDlgControls& c = Controls;
        StopTimer(tmAutoQuery);
        if (fMenuTree && fMenuTree->Active())
            fMenuTree->SetActive(false);
        const auto key = [&](int Field, TStringList& Values, String& Edit, bool Enabled,
                             TDBDlgFocus Focus) {
            // Without a valid field there is nowhere to keep the text; the key counts as not
            // applied and no search is prepared.
            if (Field < 0 || Field >= Values.Count())
                return false;
            // What the user types is the field's remembered text.
            if (FromEdit)
                Values.SetStrings(Field, Edit);
            else {
                Edit = Values[Field];
                if (Enabled)
                    RequestFocus(Focus);
            }
            return true;
        };
        bool applied = false;
        const String* text = nullptr;
        bool enabled = true;
        if (fSearchState == sFirstKey) {
            applied = key(c.cbSearchKey1Field, SearchValues, c.edSearchKey1, c.edSearchKey1Enabled,
                          dfSearchEdit1);
            text = &c.edSearchKey1;
            enabled = c.edSearchKey1Enabled;
        } else if (fSearchState == sSecondKey) {
            applied = key(c.cbSearchKey2Field, SearchValues2, c.edSearchKey2, c.edSearchKey2Enabled,
                          dfSearchEdit2);
            text = &c.edSearchKey2;
            enabled = c.edSearchKey2Enabled;
        }
        // A true result means one of the two key states was met, so text is not null here. In
        // other states nothing is searched.
        if (applied) {
            SetShownDataset(fFilterQuery.get());
            if (c.AutoQueryDown) {
                TimerState = tsApplyFilter;
                // Empty text in an enabled edit gives no condition and waits for the run button. A
                // disabled edit belongs to a function without a value and is searched even when
                // empty.
                if (text->isEmpty() && enabled)
                    c.RunQueryEnabled = true;
                else {
                    c.RunQueryEnabled = false;
                    if (FromEdit)
                        StartTimer(tmAutoQuery);
                    else
                        ApplySearchKeys();
                }
            } else
                c.RunQueryEnabled = true;
        }
        Changed();
    });
}

// Shows the text remembered for the newly chosen field. The search itself comes through the focus
// timer, which is not started while the list is dropped down, so moving through the open list runs
// no queries.
void TDBDlg::SearchFieldboxChange(bool DroppedDown)
{
    StopTimer(tmFocus);
    TDBDlgControls& c = Controls;
    const bool was = SettingParms;
    SettingParms = true;
    if (c.ActivePage == spSearchKey1 && c.cbSearchKey1Field >= 0 &&
        c.cbSearchKey1Field < SearchValues.Count())
        c.edSearchKey1 = SearchValues[c.cbSearchKey1Field];
    else if (c.ActivePage == spSearchKey2 && c.cbSearchKey2Field >= 0 &&
             c.cbSearchKey2Field < SearchValues2.Count())
        c.edSearchKey2 = SearchValues2[c.cbSearchKey2Field];
    SettingParms = was;
    Changed();
    if (!DroppedDown)
        StartTimer(tmFocus);
}

void TDBDlg::FilterFunctionChange(bool DroppedDown)
{
    StopTimer(tmFocus);
    TDBDlgControls& c = Controls;
    // A function that takes no value disables its edit; SearchEditChange and ApplySearchKeys read
    // the disabled state as permission to search with empty text.
    if (fSearchState == sFirstKey)
        c.edSearchKey1Enabled = fFilterQuery->GetFunctionValuesCount(c.cbSearchKey1Func) > 0;
    else if (fSearchState == sSecondKey)
        c.edSearchKey2Enabled = fFilterQuery->GetFunctionValuesCount(c.cbSearchKey2Func) > 0;
    Changed();
    if (fObserver)
        fObserver->RepaintRequested();
    if (!DroppedDown)
        StartTimer(tmFocus);
}

// Copies from the page that is being searched to its twin. A call for the other page returns at
// once, so the handler of the box just changed cannot copy back or start a second search.
void TDBDlg::MirrorBoxes(int Page, TCheckBoxState& Page1Box, TCheckBoxState& Page2Box)
{
    if (Page == 1 && fSearchState == sFirstKey)
        Page2Box = Page1Box;
    else if (Page == 2 && fSearchState == sSecondKey)
        Page1Box = Page2Box;
    else
        return;
    SearchEditChange(false);
}

void TDBDlg::UseKeyBoxClick(int Page)
{
    // Page 1's box uses key 2 too, page 2's key 1.
    MirrorBoxes(Page, Controls.chkUseSearchKey2, Controls.chkUseSearchKey1);
}

void TDBDlg::UseMenuBoxClick(int Page)
{
    MirrorBoxes(Page, Controls.chkKey1UseMenu, Controls.chkKey2UseMenu);
}

void TDBDlg::UpdateUseKeyCaptions()
{
    TDBDlgControls& c = Controls;
    const QStringList functions = FilterFunctionNames();
    const auto caption = [&](int Field, int Func, const String& Text, bool Enabled) {
        // Describes the other key in words: field "Type", a function named "contains" and text
        // "relay" give the language text followed by: Type contains "relay". An invalid function
        // index yields an empty name, and the quoted text is left out for functions without a
        // value.
        String s =
            GetDBLanguageText(112) + u' ' + SearchFieldEntry(Field) + u' ' + functions.value(Func);
        if (Enabled)
            s += QStringLiteral(" \"") + Text + u'"';
        return s;
    };
    c.chkUseSearchKey2Caption =
        caption(c.cbSearchKey2Field, c.cbSearchKey2Func, c.edSearchKey2, c.edSearchKey2Enabled);
    c.chkUseSearchKey1Caption =
        caption(c.cbSearchKey1Field, c.cbSearchKey1Func, c.edSearchKey1, c.edSearchKey1Enabled);
    Changed();
}

// ---- Page changes ----

void TDBDlg::SearchPagesChanging()
{
    FullBindSearch = IsKeyState(fSearchState) && Controls.chkUseSearchKey1 == cbChecked &&
                     Controls.chkUseSearchKey2 == cbChecked;
}

// Brings search state, menu point and focus in line with ActivePage. The article page searches
// through EditChanged; a key page leaves the search to the focus timer, unless both keys were
// already bound.
void TDBDlg::PageChanged()
{
    TDBDlgControls& c = Controls;
    IDBLookupMenu* tree = VisibleTree();
    const auto selectLink = [&](const char* Link) {
        const bool was = SettingParms;
        // Held during the selection so that a change reported by the tree starts no key or article
        // search; the earlier value is restored because the caller may be presetting as well.
        SettingParms = true;
        tree->SelectMenuByLink(fSetup->Text(QLatin1String(Link)));
        SettingParms = was;
    };
    if (c.ActivePage == spArticleType) {
        // Until the user has acted, opening the article page neither changes the search state nor
        // takes the focus.
        if (InteractiveUser) {
            fSearchState = ArticleTypeState;
            c.btnCaseSensitiveEnabled = false;
            if (c.chkArtTypUseMenu == cbChecked && tree)
                selectLink("SearchArtTypMenuLink");
            const bool enabled = fSearchState == sArticle ? c.edArticleEnabled
                                 : fSearchState == sType  ? c.edTypeEnabled
                                                          : c.edDescEnabled;
            if (enabled)
                RequestFocus(fSearchState == sArticle ? dfArticleEdit
                             : fSearchState == sType  ? dfTypeEdit
                                                      : dfDescEdit);
            if (fObserver)
                fObserver->RepaintRequested();
            EditChanged(fSearchState, fSearchState != sArticle);
        }
    } else {
        const bool first = c.ActivePage == spSearchKey1;
        fSearchState = first ? sFirstKey : sSecondKey;
        c.btnCaseSensitiveEnabled = fQuerySupportUpperFunc;
        UpdateUseKeyCaptions();
        if ((first ? c.chkKey1UseMenu : c.chkKey2UseMenu) == cbChecked && tree)
            selectLink(first ? "SearchMenuLink" : "SearchMenuLink2");
        if (FullBindSearch) {
            if (first ? c.edSearchKey1Enabled : c.edSearchKey2Enabled)
                RequestFocus(first ? dfSearchEdit1 : dfSearchEdit2);
        } else {
            if (fObserver)
                fObserver->RepaintRequested();
            StopTimer(tmFocus);
            StartTimer(tmFocus);
        }
    }
    SavedSearchState = fSearchState;
    Changed();
}

void TDBDlg::SearchPagesChange()
{
    PageChanged();
}

// Coming back from the menu or from the list of all records resumes the page's own search; in
// other states the current result stays as it is.
void TDBDlg::SearchPagesEnter()
{
    if (fSearchState == sMenu)
        PageChanged();
    else if (fSearchState == sAll) {
        fSearchState = PriorSearchState;
        PageChanged();
    }
}

void TDBDlg::SearchKeyPageEnter(int Page)
{
    const TSearchStates key = Page == 1 ? sFirstKey : sSecondKey;
    if (fSearchState == sMenu) {
        // SearchEditChange chooses the edit by fSearchState, so the state must be set before the
        // call.
        fSearchState = key;
        SearchEditChange(false);
    } else if (fSearchState != key)
        fSearchState = key;
}

void TDBDlg::ArticleTypePageEnter()
{
    if (IsArticlePageState(fSearchState))
        return;
    if (fSearchState == sMenu)
        EditChanged(ArticleTypeState, ArticleTypeState != sArticle);
    // Also covers an EditChanged that returned early, which would have left the state in the menu.
    // A special filter is kept as it is.
    if (fSearchState != sSpecialFilter)
        fSearchState = ArticleTypeState;
}

// ---- The menu tree ----

TCheckBoxState TDBDlg::CurrentMenuBox() const
{
    switch (Controls.ActivePage) {
    case spSearchKey1:
        return Controls.chkKey1UseMenu;
    case spSearchKey2:
        return Controls.chkKey2UseMenu;
    default:
        return Controls.chkArtTypUseMenu;
    }
}

void TDBDlg::TreeMenuMouseDown()
{
    // With the current page's menu box checked, the tree merely limits that page's search, so its
    // own dataset must not replace the result.
    if (CurrentMenuBox() == cbChecked || !fMenuTree || fMenuTree->Active())
        return;
    fMenuTree->SetActive(true);
    SetShownDataset(fMenuTree->dataset());
}

void TDBDlg::TreeMenuEnter()
{
    if (!fMenuTree || CurrentMenuBox() == cbChecked || fSearchState == sMenu)
        return;
    try {
        UpdateMenuCaptions();
        // While the manufacturer tree has the focus, the user is choosing there; reloading would
        // rebuild the list under that choice.
        if (!Controls.FabFilterFocused)
            LoadFabricateTree(true);
        fSearchState = sMenu;
        fMenuTree->SetActive(true);
        SetShownDataset(fMenuTree->dataset());
        UpdateRecordCount();
    } catch (const Exception&) {
        // Entering the tree is never refused.
    }
}

void TDBDlg::TreeMenuChange()
{
    // A rebuilding tree changes its selection by itself, and those changes must not run searches
    // or overwrite stored links.
    if (!fMenuTree || fMenuTree->Updating())
        return;
    UpdateMenuCaptions();
    if (Controls.Showing) {
        if (fSearchState == sMenu) {
            if (!fMenuTree->StartRange().isEmpty())
                LoadFabricateTree(true);
        } else if (fSearchState != sDecription)
            // The key, type and article searches follow the chosen point.
            RepeatSearch();
    }
    UpdateRecordCount();
}

// Gives each page the caption and stored link of the selected point if that page is being searched
// or its menu box is not checked. A page in the background with a checked box keeps its own point,
// which PageChanged selects again on return.
void TDBDlg::UpdateMenuCaptions()
{
    if (!fMenuTree)
        return;
    TDBDlgControls& c = Controls;
    const String caption = GetDBLanguageText(113) + u' ' + fMenuTree->MenuText();
    const String link = fMenuTree->StartRange();
    const auto follow = [&](bool Follows, String& Caption, const char* Link) {
        if (!Follows)
            return;
        Caption = caption;
        fSetup->SetText(QLatin1String(Link), link);
    };
    follow(fSearchState == sFirstKey || c.chkKey1UseMenu != cbChecked, c.chkKey1UseMenuCaption,
           "SearchMenuLink");
    follow(fSearchState == sSecondKey || c.chkKey2UseMenu != cbChecked, c.chkKey2UseMenuCaption,
           "SearchMenuLink2");
    follow(IsArticlePageState(fSearchState) || c.chkArtTypUseMenu != cbChecked,
           c.chkArtTypUseMenuCaption, "SearchArtTypMenuLink");
    Changed();
}

// ---- Timers, buttons and keys ----

void TDBDlg::AutoQueryTimerTimer()
{
    // The timer has already fired, so the flag is cleared directly and the window needs no stop
    // message.
    fTimers[tmAutoQuery] = false;
    // Automatic queries may have been switched off during the wait; the pending one is then
    // dropped.
    if (!Controls.AutoQueryDown)
        return;
    Guarded([&] {
        // RunArticleSearch and RunSimpleQuery are given no menu point, so a checked box sends the
        // search through ApplySearchKeys, which adds the link condition.
        const bool inMenu = Controls.chkArtTypUseMenu == cbChecked;
        if (TimerState == tsApplyFilter)
            ApplySearchKeys();
        else if (fSearchState == sArticle)
            inMenu ? ApplySearchKeys() : RunArticleSearch();
        else if (fSearchState == sType)
            inMenu ? ApplySearchKeys()
                   : void(RunSimpleQuery(fSetup->TypeField(), Controls.edType, false, true));
        else if (fSearchState == sDecription)
            inMenu ? ApplySearchKeys()
                   : void(RunSimpleQuery(fSetup->Text(QStringLiteral("DescriptionField")),
                                         Controls.edDesc, false, true));
    });
}

void TDBDlg::FocusTimerTimer()
{
    fTimers[tmFocus] = false;
    // Calling with FromEdit false fetches the remembered text, asks for the focus and runs the
    // query without a further delay.
    SearchEditChange(false);
}

void TDBDlg::TreeMenuReloadTimerTimer()
{
    fTimers[tmTreeMenuReload] = false;
    Guarded([&] { ReloadTreeMenu(); });
}

void TDBDlg::RunQueryClick()
{
    Guarded([&] {
        const bool inMenu = Controls.chkArtTypUseMenu == cbChecked;
        switch (fSearchState) {
        case sFirstKey:
        case sSecondKey:
            ApplySearchKeys();
            break;
        case sType:
            inMenu ? ApplySearchKeys()
                   : void(RunSimpleQuery(fSetup->TypeField(), Controls.edType, true, false));
            break;
        case sDecription:
            inMenu ? ApplySearchKeys()
                   : void(RunSimpleQuery(fSetup->Text(QStringLiteral("DescriptionField")),
                                         Controls.edDesc, true, false));
            break;
        case sArticle:
            inMenu ? ApplySearchKeys() : RunArticleSearch();
            break;
        case sAll:
            ApplyRecordFilter();
            UpdateRecordCount();
            break;
        default:
            break;
        }
    });
    // Placed after the guarded part, so the button is disabled after a failed query too, until
    // another change enables it.
    Controls.RunQueryEnabled = false;
    Changed();
}

void TDBDlg::AutoQueryClick()
{
    fSetup->SetFlag(QStringLiteral("AutoQuery"), Controls.AutoQueryDown);
    if (!Controls.AutoQueryDown)
        return;
    // Cleared before the handlers run, because they enable the button again when the text is
    // empty.
    Controls.RunQueryEnabled = false;
    if (IsKeyState(fSearchState))
        SearchEditChange(false);
    else if (fSearchState == sType)
        TypeEditChange();
    else if (fSearchState == sArticle)
        ArticleEditChange();
    Changed();
}

void TDBDlg::CaseSensitiveClick()
{
    // The setting is the reverse of the button: pressed means case matters, so false is stored.
    fSetup->SetFlag(QStringLiteral("SearchIgnoreCase"), !Controls.btnCaseSensitiveDown);
    if (Controls.AutoQueryDown) {
        if (fSearchState == sType)
            TypeEditChange();
        else if (IsKeyState(fSearchState))
            SearchEditChange(false);
    } else
        Controls.RunQueryEnabled = true;
    Changed();
}

TDBDlgKeyAction TDBDlg::KeyDown(int Key, Qt::KeyboardModifiers Modifiers, bool InEdit,
                                bool GridFocused)
{
    // Any key seen by the dialog marks the user as active, which lets the article edit and the
    // article page start searches from now on.
    InteractiveUser = true;
    TDBDlgControls& c = Controls;
    if (Key == Qt::Key_F5) {
        if (fMenuTree)
            Guarded([&] { fMenuTree->LoadMenu(false, TDBCondition()); });
        return kaSwallow;
    }
    // Digits of the keypad carry an extra modifier; without it Ctrl+1 works from both parts of the
    // keyboard.
    const Qt::KeyboardModifiers mods = Modifiers & ~Qt::KeypadModifier;
    if (Key == Qt::Key_F3 && mods == Qt::NoModifier)
        return kaFindNext;
    if (mods == Qt::ControlModifier) {
        const auto toPage = [&](TDBSearchPage Page, TSearchStates State) {
            // Needed before fSearchState changes, since SearchPagesChanging reads the state of the
            // page being left.
            if (Page != spArticleType)
                SearchPagesChanging();
            fSearchState = State;
            // PageChanged takes the state of the article page from ArticleTypeState; without this
            // line Ctrl+T would return to the edit used last.
            if (Page == spArticleType)
                ArticleTypeState = State;
            c.ActivePage = Page;
            PageChanged();
            return kaSwallow;
        };
        switch (Key) {
        case Qt::Key_F:
            return kaFindDialog;
        case Qt::Key_1:
            return toPage(spSearchKey1, sFirstKey);
        case Qt::Key_2:
            return toPage(spSearchKey2, sSecondKey);
        case Qt::Key_A:
            // A disabled edit cannot be searched, so the key is left unconsumed.
            return c.edArticleEnabled ? toPage(spArticleType, sArticle) : kaNone;
        case Qt::Key_T:
            return c.edTypeEnabled ? toPage(spArticleType, sType) : kaNone;
        case Qt::Key_D:
            return c.edDescEnabled ? toPage(spArticleType, sDecription) : kaNone;
        default:
            return kaNone;
        }
    }
    // Moves through the result while the focus stays in the edit, so the user can go on typing.
    if (InEdit && (Key == Qt::Key_Down || Key == Qt::Key_Up)) {
        if (fShown && fShown->Active())
            Guarded([&] { Key == Qt::Key_Down ? fShown->Next() : fShown->Prior(); });
        return kaSwallow;
    }
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        // Enter in an edit is consumed even when no query is waiting, so it never acts as OK
        // there. In the grid it chooses the record, and elsewhere it is passed on.
        if (InEdit) {
            if (c.RunQueryEnabled)
                RunQueryClick();
            return kaSwallow;
        }
        if (GridFocused)
            return kaOk;
    }
    return kaNone;
}
