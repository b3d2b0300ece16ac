/*
 * Searches the component table and keeps one dataset as the shown one, which the read, edit and
 * filter methods work on. Exact finds go through FindRecord, which tries the current record, the
 * cache and the records read ahead before it queries the database; typed searches go through
 * RunSimpleQuery and may be narrowed by the approved, obsolete and manufacturer filters. WhereSQL
 * remembers which statement fDBquery holds, so every method that changes that statement has to
 * change WhereSQL too. Edits run in the order UpdateRecord, UpdateField, PostRecord, and a
 * successful post drops the copies held in memory.
 */
#include "database/library/core/DBLookup.h"

#include "database/library/core/DBLanguage.h"
#include "database/library/core/DBLinks.h"
#include "database/library/core/ErrorCapture.h"
#include "database/library/core/PathRoutines.h"

#include <QSet>

// Makes a value match itself in a LIKE that declares the backslash as its escape character. The
// backslash has to be doubled first, or those added for "%" and "_" would be doubled as well:
// 5%_a\b becomes 5\%\_a\\b.
String LikeLiteral(const String& Value)
{
    String escaped = Value;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'%', QStringLiteral("\\%"));
    escaped.replace(u'_', QStringLiteral("\\_"));
    return escaped;
}

// Setup is not owned, must not be null and has to outlive this object. The table is opened once to
// learn its columns and closed again, so fTableOpen means that it could be opened, not that it is
// open now. If opening fails, the error is reported and the object still exists, but without
// columns.
TDBDlg::TDBDlg(TDataBaseSetup* Setup) : fSetup(Setup)
{
    TmrlDBConnection* conn = Setup->DBConnection();
    fDBTable = std::make_unique<TmrlTable>(conn);
    fDBquery = std::make_unique<TmrlQuery>(conn);
    fFilterQuery = std::make_unique<TFilterDB>(conn);
    fFilterQuery->TableName = Setup->TableName();
    fFilterQuery->CreateSimpleFunctions();
    SetLinkContext(Setup->LinkEnviroment(), Setup->Hollinrary(),
                   Setup->ReadOnly() || !Setup->CanModify());
    fDBTable->SetTableName(Setup->TableName());
    fDBTable->SetReadOnly(!Setup->CanModify());
    try {
        fDBTable->Open();
        fTableOpen = true;
        for (int i = 0; i < fDBTable->FieldCount(); ++i) {
            const TmrlField* field = fDBTable->Fields(i);
            fColumns << field->FieldName();
            fColumnInfo.insert(
                field->FieldName().toUpper(),
                TDBColumnInfo{field->DataType(), field->Size(), false, field->Required()});
        }
        // Done while the table is still open, because the cache takes its structure from it.
        if (fSetup->Flag(QStringLiteral("CanCache"))) {
            fCache = std::make_unique<TmrlMemDataset>();
            fCache->CreateLike(*fDBTable);
        }
    } catch (const Exception& e) {
        ReportError(e);
    }
    const String readOnlyField = Setup->Text(QStringLiteral("ReadOnlyField"));
    for (int i = 0; i < fColumns.size(); ++i)
        if (!readOnlyField.isEmpty() &&
            fColumns[i].compare(readOnlyField, Qt::CaseInsensitive) == 0)
            ReadOnlyCheckIndex = i;
    for (const String& c : fColumns)
        SearchFieldNames.Add(c);
    // Sorted, so an index into SearchFieldNames is not an index into fColumns. SearchValues and
    // SearchValues2 get one entry per name and share the index of the sorted list.
    SearchFieldNames.Sort();
    for (int i = 0; i < SearchFieldNames.Count(); ++i) {
        SearchValues.Add(String());
        SearchValues2.Add(String());
    }
    // Has to follow the reading of the columns: the filters look up the type of the approved and
    // obsolete fields there, and a field without a column gets no filter.
    InitComponentFilters();
    fDBTable->Close();
    if (fTableOpen)
        fQuerySupportUpperFunc = QuerySupportsUpper();
}

TDBDlg::~TDBDlg()
{
    // Released first, while the datasets and controls of this object still exist.
    Window.reset();
    fShown = nullptr;
}

// Decides whether the grid may edit the current record. GridReadOnly stays as it is when no
// read-only column and value are configured; without a current record or the right to modify it
// becomes true. Otherwise the record is tested against the mapped rules plus one of the form
// "column=value".
void TDBDlg::DatabaseGridKeyPress()
{
    const String value = fSetup->Text(QStringLiteral("ReadOnlyValue"));
    if (ReadOnlyCheckIndex < 0 || value.isEmpty())
        return;
    if (!fShown || !fShown->Active() || fShown->RecNo() < 1 || !fSetup->CanModify()) {
        GridReadOnly = true;
        return;
    }
    // Collected in a local list, so that the extra rule does not end up in the mapping's own list.
    TStringList rules;
    const TStrings* mapped = fSetup->ReadOnlyFieldsAndValues();
    for (int i = 0; i < mapped->Count(); ++i)
        rules.Add(mapped->Strings(i));
    rules.Add(fColumns[ReadOnlyCheckIndex] + u'=' + value);
    GridReadOnly = RecordMatchesReadOnlyRules(&rules, fShown);
}

void TDBDlg::Changed()
{
    if (fObserver)
        fObserver->ControlsChanged();
}

// The single place where the shown dataset changes. The old dataset loses its scroll hook, or its
// moves would still reset LastFindRecord. Setting the same dataset again does nothing and so keeps
// the search record. A dataset that is about to be destroyed must be replaced here first, because
// fShown does not own it.
void TDBDlg::SetShownDataset(TmrlDataset* Value)
{
    if (fShown == Value)
        return;
    if (fShown)
        fShown->AfterScroll = nullptr;
    fShown = Value;
    DBSearchRec.Datasource = Value;
    DBSearchRec.Found = false;
    LastFindRecord = 0;
    // A move of the current record forgets how the last article was found.
    if (fShown)
        fShown->AfterScroll = [this](TmrlDataset*) { LastFindRecord = 0; };
    if (fObserver)
        fObserver->ShownDatasetChanged();
}

// Answers the table's own spelling of a name given in any case. An unknown name comes back
// unchanged, so the statement built with it fails in the database and not here.
String TDBDlg::ColumnName(const String& Field) const
{
    for (const String& c : fColumns)
        if (c.compare(Field, Qt::CaseInsensitive) == 0)
            return c;
    return Field;
}

String TDBDlg::QField(const String& Field) const
{
    TmrlDBConnection* conn = fSetup->DBConnection();
    return conn ? conn->QuoteFieldName(ColumnName(Field)) : Field;
}

String TDBDlg::QTable() const
{
    return fDBTable->QTableName();
}

// Turns the checked boxes to grey, so that an exact find is not hidden by a filter while the box
// still shows that one had been set. FilterCase counts only checked boxes, which makes grey equal
// to off.
void TDBDlg::SuspendCheckedBoxes()
{
    // Has to be read before the loop, which leaves no box checked.
    const bool filtered = Controls.chkApproved == cbChecked || Controls.chkObsolete == cbChecked;
    for (TCheckBoxState* box :
         {&Controls.chkApproved, &Controls.chkObsolete, &Controls.chkArtTypUseMenu})
        if (*box == cbChecked)
            *box = cbGrayed;
    // A suspended filter leaves every dataset of the lookup, not only the shown one.
    if (filtered)
        for (TmrlDataset* dataset : std::initializer_list<TmrlDataset*>{
                 fDBTable.get(), fDBquery.get(), fFilterQuery.get(), fCache.get()})
            if (dataset && dataset->Filtered()) {
                try {
                    dataset->SetFiltered(false);
                } catch (const Exception& e) {
                    ReportError(e);
                }
            }
    Changed();
}

bool TDBDlg::IsTextColumn(const String& Field) const
{
    const TDBColumnInfo* c = Column(Field);
    return c && (c->Type == ftString || c->Type == ftWideString || c->Type == ftMemo ||
                 c->Type == ftWideMemo);
}

// Builds each filter in two forms that must mean the same: terms for filtering the records of an
// open dataset, and an SQL condition with bound parameters. Everything is cleared first, so it can
// be called again after the mapping changed. A boolean column is compared with true or false, any
// other with the listed values.
void TDBDlg::InitComponentFilters()
{
    fApprovedSQLFilter = TDBCondition();
    fObsoleteSQLFilter = TDBCondition();
    fApprovedFilters.clear();
    fObsoleteFilters.clear();
    const String approved = fSetup->ApprovedField();
    const String obsolete = fSetup->ObsoleteField();
    Controls.chkApproved = !approved.isEmpty() && fSetup->Flag(QStringLiteral("ApprovedFilter"))
                               ? cbChecked
                               : cbUnchecked;
    Controls.chkApprovedVisible = !approved.isEmpty();
    Controls.chkApprovedEnabled = !fSetup->Flag(QStringLiteral("LockApprovedFilter"));
    Controls.chkObsolete = !obsolete.isEmpty() && fSetup->Flag(QStringLiteral("ObsoleteFilter"))
                               ? cbChecked
                               : cbUnchecked;
    Controls.chkObsoleteVisible = !obsolete.isEmpty();
    Controls.chkObsoleteEnabled = !fSetup->Flag(QStringLiteral("LockObsoleteFilter"));
    Controls.chkApprovedHint.clear();
    Controls.chkObsoleteHint.clear();
    TmrlDBConnection* conn = fSetup->DBConnection();
    const auto bind = [](TDBCondition& C, const String& Name, const QVariant& Value) {
        // The number of parameters bound so far becomes part of the name, which keeps the names
        // unique within a condition: mrl_ApprovedValues0, mrl_ApprovedValues1 and so on. It
        // answers the placeholder with its colon.
        C.Params.emplace_back(Name + String::number(C.Params.size()), Value);
        return u':' + C.Params.back().first;
    };
    // One term and one comparison per value of the list (the approved values are alternatives,
    // every obsolete value is excluded); answers the comparisons joined by Joiner.
    const auto valueTerms = [&](const String& Field, const String& Values,
                                TRecordFilterTerm::TOp Op, std::vector<TFilterTerm>& Terms,
                                TDBCondition& C, const String& Joiner) {
        const String q = conn->QuoteFieldName(ColumnName(Field));
        const bool fold = IsTextColumn(Field);
        const String op =
            Op == TRecordFilterTerm::opEqual ? QStringLiteral(" = ") : QStringLiteral(" <> ");
        QStringList sql, display;
        for (const String& v : SplitValueList(fSetup->Text(Values))) {
            Terms.push_back({{ColumnName(Field), Op, v, fold},
                             u'[' + Field + u']' + op + QuotedDisplayValue(v)});
            // Text columns compare without regard to case, with both sides in upper case. Two
            // approved values give UPPER(f) = :mrl_ApprovedValues0 OR UPPER(f) =
            // :mrl_ApprovedValues1. Other columns are compared bare, since UPPER is meant for
            // text.
            sql << (fold ? QStringLiteral("UPPER(%1)").arg(q) : q) + op +
                       bind(C, QStringLiteral("mrl_") + Values, fold ? v.toUpper() : v);
            display << q + op + QuotedDisplayValue(v);
        }
        C.Sql = sql.join(Joiner);
        C.Display = display.join(Joiner);
    };
    if (!approved.isEmpty() && Column(approved) && conn) {
        TDBCondition& c = fApprovedSQLFilter;
        if (FieldTypeOf(approved) == ftBoolean) {
            const String q = conn->QuoteFieldName(ColumnName(approved));
            fApprovedFilters.push_back({{ColumnName(approved), TRecordFilterTerm::opEqual, true},
                                        u'[' + approved + QStringLiteral("] = TRUE")});
            // The statement compares with the setup's own value for true, while the record term
            // above compares with a plain boolean.
            const QVariant truth = fSetup->SQLTrueValue();
            c.Sql = q + QStringLiteral(" = ") + bind(c, QStringLiteral("mrl_approved"), truth);
            c.Display = QStringLiteral(" %1 = %2 ").arg(q, truth.toString());
        } else
            valueTerms(approved, QStringLiteral("ApprovedValues"), TRecordFilterTerm::opEqual,
                       fApprovedFilters, c, QStringLiteral(" OR "));
        Controls.chkApprovedHint = DBLanguageFormat(215, {c.Display});
    }
    if (!obsolete.isEmpty() && Column(obsolete) && conn) {
        const String q = conn->QuoteFieldName(ColumnName(obsolete));
        TDBCondition& c = fObsoleteSQLFilter;
        if (FieldTypeOf(obsolete) == ftBoolean) {
            fObsoleteFilters.push_back({{ColumnName(obsolete), TRecordFilterTerm::opEqual, false},
                                        u'[' + obsolete + QStringLiteral("] = false")});
            const QVariant falsity = fSetup->SQLFalseValue();
            c.Sql = QStringLiteral("(%1 = %2 OR %1 IS NULL)")
                        .arg(q, bind(c, QStringLiteral("mrl_obsolete"), falsity));
            c.Display = QStringLiteral("(%1 = %2 or %1 is NUll)").arg(q, falsity.toString());
        } else {
            valueTerms(obsolete, QStringLiteral("ObsoleteValues"), TRecordFilterTerm::opNotEqual,
                       fObsoleteFilters, c, QStringLiteral(" AND "));
            // Records without a value are never obsolete.
            if (!c.IsEmpty()) {
                // In SQL a comparison of NULL with <> is neither true nor false, so rows without a
                // value would vanish without the second half. The inner brackets keep the AND
                // chain together in front of the OR.
                c.Sql = QStringLiteral("((%1) OR %2 IS NULL)").arg(c.Sql, q);
                c.Display = QStringLiteral("((%1) OR %2 is Null)").arg(c.Display, q);
            }
        }
        Controls.chkObsoleteHint = DBLanguageFormat(216, {c.Display});
    }
    Changed();
}

// Answers 0 for no filter, 1 approved, 2 obsolete, 3 manufacturer, 4 approved and obsolete, 5 all
// three, 6 approved and manufacturer, 7 obsolete and manufacturer. The manufacturer counts only in
// the menu state. BuildRecordFilter relies on these numbers.
int TDBDlg::FilterCase() const
{
    const bool a = Controls.chkApprovedVisible && Controls.chkApproved == cbChecked;
    const bool o = Controls.chkObsoleteVisible && Controls.chkObsolete == cbChecked;
    const bool m = Controls.FabFilterChildSelected && fSearchState == sMenu;
    if (a && o)
        return m ? 5 : 4;
    if (a)
        return m ? 6 : 1;
    if (o)
        return m ? 7 : 2;
    return m ? 3 : 0;
}

// The result is a list of alternatives joined by OR, each a list of terms joined by AND. Brackets
// cannot be nested in that form, so the condition is multiplied out: approved values A1 and A2
// with the obsolete filter give (A1 AND O) OR (A1 AND N) OR (A2 AND O) OR (A2 AND N), where N lets
// through records without an obsolete value.
TRecordFilter TDBDlg::BuildRecordFilter()
{
    // A group of terms joined by AND: one approved term, the obsolete terms, the null term or
    // the manufacturer term.
    struct TGroup {
        std::vector<TRecordFilterTerm> Terms;
        String Text;
    };
    const int filterCase = FilterCase();
    std::vector<TGroup> approved;
    for (const TFilterTerm& t : fApprovedFilters)
        approved.push_back({{t.Term}, t.Text});
    TGroup o, n, f;
    QStringList obsoleteTexts;
    for (const TFilterTerm& t : fObsoleteFilters) {
        o.Terms.push_back(t.Term);
        obsoleteTexts << t.Text;
    }
    o.Text = obsoleteTexts.join(QStringLiteral(" AND "));
    const String obsolete = fSetup->ObsoleteField();
    // Filled even when no obsolete field is mapped. That does no harm, because the cases below use
    // this group only when there are obsolete terms.
    n.Terms.push_back({ColumnName(obsolete), TRecordFilterTerm::opIsNull, QVariant(), false});
    n.Text = u'[' + obsolete + QStringLiteral("] = NULL");
    // The cases with a manufacturer term. Besides building the term this records the manufacturer
    // in selectedFabName.
    if (filterCase == 3 || filterCase >= 5) {
        const String fab = fSetup->Text(QStringLiteral("FabrikatField"));
        const String value = Controls.FabFilterSelected;
        f.Terms.push_back({ColumnName(fab), TRecordFilterTerm::opEqual, value, IsTextColumn(fab)});
        f.Text = u'[' + fab + QStringLiteral("]=") + QuotedDisplayValue(value);
        selectedFabName = value;
    }

    TRecordFilter result;
    QStringList texts;
    // Spaced: "( O ) OR ( N )"; else "(A1 AND O) OR ...".
    const auto add = [&](std::initializer_list<const TGroup*> Groups, bool Spaced) {
        std::vector<TRecordFilterTerm> terms;
        QStringList parts;
        for (const TGroup* g : Groups) {
            terms.insert(terms.end(), g->Terms.begin(), g->Terms.end());
            parts << g->Text;
        }
        result.Alternatives.push_back(std::move(terms));
        const String inner = parts.join(QStringLiteral(" AND "));
        texts << (Spaced ? QStringLiteral("( %1 )").arg(inner) : QStringLiteral("(%1)").arg(inner));
    };
    const auto single = [&](const TGroup& G) {
        result.Alternatives.push_back(G.Terms);
        texts << G.Text;
    };
    const bool hasO = !o.Terms.empty();
    const bool hasA = !approved.empty();
    const auto approvedOnly = [&] {
        for (const TGroup& a : approved)
            single(a);
    };
    // A filter that is switched on but has no terms, for instance because its column does not
    // exist, drops out and the remaining ones still apply. If nothing remains the result is empty,
    // which ApplyRecordFilter takes as no filtering.
    switch (filterCase) {
    case 1:
        approvedOnly();
        break;
    case 2:
        if (hasO) {
            add({&o}, true);
            add({&n}, true);
        }
        break;
    case 3:
        single(f);
        break;
    case 4:
        if (hasO && hasA)
            for (const TGroup& a : approved) {
                add({&a, &o}, false);
                add({&a, &n}, false);
            }
        else if (hasO) {
            add({&o}, true);
            add({&n}, true);
        } else
            approvedOnly();
        break;
    case 5:
        if (hasO && hasA)
            for (const TGroup& a : approved) {
                add({&a, &o, &f}, false);
                add({&a, &n, &f}, false);
            }
        else if (hasO) {
            add({&o, &f}, true);
            add({&n, &f}, true);
        } else if (hasA)
            for (const TGroup& a : approved)
                add({&a, &f}, false);
        else
            single(f);
        break;
    case 6:
        if (hasA)
            for (const TGroup& a : approved)
                add({&a, &f}, false);
        else
            single(f);
        break;
    case 7:
        if (hasO) {
            add({&o, &f}, true);
            add({&f, &n}, true);
        } else
            single(f);
        break;
    default:
        break;
    }
    result.Text = texts.join(QStringLiteral(" OR "));
    return result;
}

void TDBDlg::ApplyRecordFilter()
{
    if (!fShown || !fShown->Active())
        return;
    try {
        const TRecordFilter filter = BuildRecordFilter();
        // An empty filter is set only after filtering has been switched off, and a new one before
        // it is switched on, so the dataset is not left filtering by an empty or outdated
        // condition.
        if (filter.IsEmpty()) {
            fShown->SetFiltered(false);
            fShown->SetFilter(filter);
        } else {
            fShown->SetFilter(filter);
            fShown->SetFiltered(true);
        }
    } catch (const Exception& e) {
        ReportError(e);
    }
}

// Common to both boxes. TreeSwitch names the setting that says whether the menu tree depends on
// this box; only then is its reload started, through a timer. In the menu state the record filter
// is not set here.
void TDBDlg::FilterBoxClicked(bool& AllowGrayed, const String& TreeSwitch)
{
    // The user can only check or uncheck.
    AllowGrayed = false;
    UpdateMenuFilters();
    if (fSearchState != sMenu)
        ApplyRecordFilter();
    if (fSetup->Flag(TreeSwitch))
        StartTimer(tmTreeMenuReload);
    Changed();
    UpdateRecordCount();
}

void TDBDlg::chkApprovedClick()
{
    FilterBoxClicked(Controls.chkApprovedAllowGrayed, QStringLiteral("TreeMenuShowApproved"));
}

void TDBDlg::chkObsoleteClick()
{
    FilterBoxClicked(Controls.chkObsoleteAllowGrayed, QStringLiteral("TreeMenuHideObsolete"));
}

// An unmapped field, given as an empty name, is silently empty, but a name that the shown dataset
// lacks is reported to the user. Use FindFieldValue where a missing field is no error.
String TDBDlg::GetFieldText(const String& Field)
{
    if (Field.isEmpty())
        return String();
    TmrlField* field = fShown && fShown->Active() ? fShown->FindField(Field) : nullptr;
    if (!field) {
        ReportMessage(String(), DBLanguageFormat(16, {Field}), mtDBError);
        return String();
    }
    try {
        return field->AsString();
    } catch (const Exception& e) {
        ReportError(e);
        return String();
    }
}

const TDBColumnInfo* TDBDlg::Column(const String& Field) const
{
    const auto it = fColumnInfo.constFind(Field.toUpper());
    return it == fColumnInfo.constEnd() ? nullptr : &*it;
}

// Answers -1 both for an empty name, silently, and for an unknown column, with a message. A size
// of 0 stands for a column without a limit.
int TDBDlg::FieldSizeOf(const String& Field)
{
    if (Field.isEmpty())
        return -1;
    const TDBColumnInfo* info = Column(Field);
    if (!info) {
        ReportMessage(String(), DBLanguageFormat(16, {Field}), mtDBError);
        return -1;
    }
    return info->Size;
}

TFieldType TDBDlg::FieldTypeOf(const String& Field)
{
    if (Field.isEmpty())
        return ftUnknown;
    const TDBColumnInfo* info = Column(Field);
    if (!info) {
        ReportMessage(String(), DBLanguageFormat(16, {Field}), mtDBError);
        return ftUnknown;
    }
    return info->Type;
}

// Answers 0 when the text fits and the negated size when it does not: 25 characters for a column
// of 20 give -20. An unknown column also answers 0, so callers cannot use this to test whether a
// field exists.
int TDBDlg::ValueExceedsField(const String& Text, const String& Field)
{
    const TDBColumnInfo* info = Column(Field);
    // Size 0 is an unbounded column: nothing exceeds it.
    if (info && info->Size > 0 && Text.size() > info->Size)
        return -info->Size;
    return 0;
}

// Also serves to empty the cache: calling it with true while the cache is on rebuilds it without
// records, which is how inserts and posts get rid of stale copies. If rebuilding fails, the cache
// object is gone although fUseCache stays true, so users of the cache have to test fCache as well.
void TDBDlg::SetUseCache(bool Value)
{
    fUseCache = Value;
    fSetup->SetFlag(QStringLiteral("CanCache"), Value);
    // The cache must not be on show while it is closed or replaced.
    if (fShown == fCache.get() && fCache)
        SetShownDataset(nullptr);
    if (fCache)
        fCache->Close();
    if (Value && fTableOpen) {
        if (!fCache)
            fCache = std::make_unique<TmrlMemDataset>();
        try {
            fDBTable->Open();
            fCache->CreateLike(*fDBTable);
            fDBTable->Close();
        } catch (const Exception& e) {
            ReportError(e);
            fCache.reset();
        }
    }
}

// Takes the record from the shown dataset, so a find has to make its dataset the shown one before
// it calls this.
void TDBDlg::AddToCache()
{
    if (!fCache || !fCache->Active() || !fShown)
        return;
    fCache->AppendFrom(*fShown);
}

// Goes from the cheapest source to the dearest: current record, cache, records read ahead,
// database. On success the record is current in fShown, whichever dataset that is by then, so a
// caller that wants to edit must check whether it is a copy.
bool TDBDlg::FindRecord(const String& Value, const String& Field)
{
    if (Field.isEmpty())
        return false;
    // When the current record already holds the value, nothing moves and no query runs. This
    // comparison is exact, unlike the search in the cache, which ignores case.
    if (fShown && fShown->Active() && fShown->RecNo() > 0) {
        TmrlField* field = fShown->FindField(Field);
        if (!field) {
            ReportError(DBLanguageFormat(16, {Field}));
            return false;
        }
        if (field->AsString() == Value)
            return true;
    }
    if (ValueExceedsField(Value, Field) < 0)
        return false;
    if (UseCache() && fCache && fCache->Active() &&
        fCache->LocateNoCase(ColumnName(Field), Value)) {
        SetShownDataset(fCache.get());
        return true;
    }
    // Three answers: 1 is found, 0 is known to be missing and saves the query, -1 means that the
    // value was not read ahead or not clearly enough, and only this goes on to the database.
    if (const int prefetched = FindPrefetched(Value, Field); prefetched >= 0) {
        if (prefetched == 1 && UseCache())
            AddToCache();
        return prefetched == 1;
    }
    return FindInDatabase(Value, Field);
}

// Looks up the field in upper case and then the exact value. A stored row of -1 records that the
// database had no such value, which differs from a value that has no entry at all.
int TDBDlg::FindPrefetched(const String& Value, const String& Field)
{
    const auto field = fPrefetched.constFind(Field.toUpper());
    if (field == fPrefetched.constEnd())
        return -1;
    const auto row = field->constFind(Value);
    if (row == field->constEnd())
        return -1;
    // Shown as the single find's query would be: the one record, or none.
    QVariantList record;
    if (*row >= 0) {
        if (!fPrefetch->GoToRow(size_t(*row)))
            return -1;
        for (int i = 0; i < fPrefetch->FieldCount(); ++i)
            record << fPrefetch->Fields(i)->Value();
    }
    fPrefetchShown->CreateLike(*fPrefetch);
    SetShownDataset(fPrefetchShown.get());
    // The shown set was just made anew and stays empty, so the user sees no record, as after a
    // query without a result.
    if (*row < 0)
        return 0;
    fPrefetchShown->AppendValues(record);
    return 1;
}

// Forgets what was read ahead. The one-record set is kept while it is on show, because fShown
// would otherwise point to a destroyed dataset; PrefetchArticles takes it off the screen before
// releasing it.
void TDBDlg::DropPrefetch()
{
    fPrefetched.clear();
    fPrefetch.reset();
    if (fShown != fPrefetchShown.get())
        fPrefetchShown.reset();
}

// Reads many articles at once so that later finds need no query each. Earlier results are dropped
// in any case, even when nothing new can be read. A failure is not reported, since it costs only
// speed.
void TDBDlg::PrefetchArticles(const QStringList& Articles)
{
    DropPrefetch();
    if (fShown && fShown == fPrefetchShown.get())
        SetShownDataset(nullptr);
    fPrefetchShown.reset();
    const TmrlDBConnection* conn = fSetup->DBConnection();
    const String articleField = fSetup->ArticleField();
    // SQLite and PostgreSQL only: there the tagged statement is shown to read what single
    // finds read; ODBC drivers have surprised us before.
    if (Articles.isEmpty() || !fTableOpen || !conn || articleField.isEmpty() ||
        (conn->Driver() != TDBDriver::SQLite && conn->Driver() != TDBDriver::PostgreSQL))
        return;
    try {
        fPrefetch = std::make_unique<TmrlMemDataset>();
        fPrefetchShown = std::make_unique<TmrlMemDataset>();
        QStringList values;
        // Repeated articles are asked for once and keep their first position: A1, A1, B2 becomes
        // A1, B2.
        QSet<String> seen;
        for (const String& a : Articles)
            if (!seen.contains(a)) {
                seen.insert(a);
                values << a;
            }
        // FindArticleRecord tries the alternate field only after the article field has failed, so
        // only the articles missing there are read ahead for it.
        const QStringList missing = PrefetchField(articleField, values);
        const String alt = fSetup->Text(QStringLiteral("AltArticleField"));
        if (!alt.isEmpty())
            PrefetchField(alt, missing);
    } catch (const Exception&) {
        // The single finds still answer; they report what fails for them.
        DropPrefetch();
    }
}

namespace {

// A text array in PostgreSQL's literal form, every element quoted: a value reads back as it is
// whatever it holds (commas, braces, quotes, backslashes, blanks, "NULL").
String PostgresTextArray(const QStringList& AValues)
{
    // The values a"b and c\d give {"a\"b","c\\d"}, and an empty list gives {}.
    String result(u'{');
    for (qsizetype i = 0; i < AValues.size(); ++i) {
        if (i > 0)
            result += u',';
        result += u'"';
        for (const QChar c : AValues[i]) {
            if (c == u'"' || c == u'\\')
                result += u'\\';
            result += c;
        }
        result += u'"';
    }
    return result + u'}';
}

} // namespace

// Records for each value its row, or -1 when the table has none, and answers the values without a
// record. Values that are too long are not among those answered, so the alternate field is not
// read ahead for them and a find there goes to the database.
QStringList TDBDlg::PrefetchField(const String& Field, const QStringList& AValues)
{
    // A value longer than the field is never searched (FindRecord), so it is left out here.
    QStringList values;
    for (const String& v : AValues)
        if (ValueExceedsField(v, Field) == 0)
            values << v;
    if (values.isEmpty())
        return {};
    // This extra first column carries the index of the value that a row belongs to. A real column
    // of the same name would make the result ambiguous, so the read-ahead is given up then.
    const String tag = QStringLiteral("mrl_prefetch_arm");
    if (Column(tag))
        throw EDatabaseError(QStringLiteral("The table has a column named ") + tag);
    TmrlDBConnection* conn = fSetup->DBConnection();
    // The values join the table on the exact find's own comparison, the column on the left
    // (SQLite takes its collation and affinity from there). PostgreSQL would read bare
    // parameters as text; cast to the column's own type they compare as a single find's
    // parameter does (char(n) ignores trailing blanks, text does not).
    String castOpen, castClose;
    // The type is asked for once per field and then remembered. It is read from an existing row,
    // so an empty table gives no answer and ends the read-ahead. The remembered text includes the
    // closing bracket of the CAST: for a varchar column it is AS pg_catalog.varchar) with both
    // names quoted.
    if (conn->Driver() == TDBDriver::PostgreSQL && !fPrefetchCasts.contains(Field.toUpper())) {
        TmrlQuery type(conn);
        type.SetSQLText(QStringLiteral("SELECT n.nspname, t.typname FROM pg_type t JOIN "
                                       "pg_namespace n ON n.oid = t.typnamespace WHERE t.oid = "
                                       "(SELECT pg_typeof(%1) FROM %2 LIMIT 1)")
                            .arg(QField(Field), QTable()));
        type.Open();
        if (type.Eof())
            throw EDatabaseError(QStringLiteral("No type for ") + Field);
        fPrefetchCasts.insert(Field.toUpper(),
                              QStringLiteral(" AS ") +
                                  conn->QuoteFieldName(type.Fields(0)->AsString()) + u'.' +
                                  conn->QuoteFieldName(type.Fields(1)->AsString()) + u')');
    }
    if (conn->Driver() == TDBDriver::PostgreSQL) {
        castOpen = QStringLiteral("CAST(");
        castClose = fPrefetchCasts.value(Field.toUpper());
    }
    const String select = QStringLiteral(") SELECT mrl_keys.i AS %1, %2.* FROM mrl_keys JOIN %2 ON "
                                         "%3 = mrl_keys.k")
                              .arg(tag, QTable(), QTable() + u'.' + QField(Field));
    // PostgreSQL takes all values in one statement, as one bound array unnested with each
    // value's position. Older SQLite takes at most 999 parameters in one statement: every
    // statement there has the same number of values (the last one filled up with a repeated
    // value, whose rows are left out), so one prepared statement serves them all.
    const bool asArray = conn->Driver() == TDBDriver::PostgreSQL;
    const qsizetype perStatement =
        asArray ? values.size() : std::min<qsizetype>(500, values.size());
    TmrlQuery query(conn);
    if (asArray) {
        // WITH ORDINALITY counts from 1, so one is subtracted to get the index into the values
        // that the loop below expects.
        query.SetSQLText(QStringLiteral("WITH mrl_keys(i, k) AS (SELECT u.o - 1, ") + castOpen +
                         QStringLiteral("u.v") + castClose +
                         QStringLiteral(" FROM unnest(CAST(:V0 AS text[])) WITH ORDINALITY AS "
                                        "u(v, o)") +
                         select);
    } else {
        QStringList keys;
        for (qsizetype i = 0; i < perStatement; ++i)
            keys << QStringLiteral("(%1, ").arg(i) + castOpen + QStringLiteral(":V%1").arg(i) +
                        castClose + u')';
        query.SetSQLText(QStringLiteral("WITH mrl_keys(i, k) AS (VALUES ") +
                         keys.join(QStringLiteral(", ")) + select);
    }
    // A reference into the map, created even if no value is found. If a later step throws,
    // PrefetchArticles discards the partly filled entry together with the records.
    QHash<String, qsizetype>& rows = fPrefetched[Field.toUpper()];
    QStringList missing;
    for (qsizetype first = 0; first < values.size(); first += perStatement) {
        // With 1200 values on SQLite the statements cover 500, 500 and 200. In the last one the
        // slots 200 to 499 repeat its final value, and rows with those indexes are skipped below.
        const qsizetype count = std::min(perStatement, values.size() - first);
        if (asArray)
            query.SetParam(0, PostgresTextArray(values));
        else
            for (qsizetype i = 0; i < perStatement; ++i)
                query.SetParam(int(i), values[first + std::min(i, count - 1)]);
        query.Open();
        query.First();
        // The records are kept with the columns a single find would read.
        if (!fPrefetch->Active()) {
            // The 1 leaves out the leading index column, which is why the check below expects the
            // query to have exactly one field more.
            fPrefetch->CreateLike(query, 1);
        }
        // The article and the alternate field share one record store, so every statement has to
        // deliver the same columns in the same order. Otherwise values would be copied into the
        // wrong fields.
        bool sameColumns = query.FieldCount() == fPrefetch->FieldCount() + 1;
        for (int i = 1; sameColumns && i < query.FieldCount(); ++i)
            sameColumns = query.Fields(i)->FieldName() == fPrefetch->Fields(i - 1)->FieldName();
        if (!sameColumns)
            throw EDatabaseError(QStringLiteral("The read-ahead columns differ from the table's"));
        // One counter and one row number for each value of this statement. Only a count of exactly
        // one makes the stored row usable.
        std::vector<int> hits(size_t(count), 0);
        std::vector<qsizetype> firstRow(size_t(count), -1);
        for (; !query.Eof(); query.Next()) {
            const qsizetype arm = query.Fields(0)->Value().toLongLong();
            if (arm < 0 || arm >= perStatement)
                throw EDatabaseError(QStringLiteral("The read-ahead answered an unknown value"));
            if (arm >= count)
                continue;
            QVariantList record;
            for (int i = 1; i < query.FieldCount(); ++i)
                record << query.Fields(i)->Value();
            const size_t row = fPrefetch->AppendValues(record);
            if (hits[size_t(arm)]++ == 0)
                firstRow[size_t(arm)] = qsizetype(row);
        }
        query.Close();
        for (qsizetype i = 0; i < count; ++i) {
            const String& v = values[first + i];
            // Several records: which one a single find makes current is the engine's choice,
            // so that value is left to it.
            if (hits[size_t(i)] == 1)
                rows.insert(v, firstRow[size_t(i)]);
            else if (hits[size_t(i)] == 0) {
                rows.insert(v, -1);
                missing << v;
            }
        }
    }
    return missing;
}

// Looks for an exact value with a statement that is kept between calls. While WhereSQL is
// unchanged only the parameter is replaced; a search by another field or of another kind causes
// the text to be built again. Errors are reported and answered as not found.
bool TDBDlg::FindInDatabase(const String& Value, const String& Field)
{
    bool found = false;
    fDBquery->DisableControls();
    try {
        // Comes before the query so that AddToCache below copies from this dataset. It also resets
        // LastFindRecord when another dataset was on show.
        SetShownDataset(fDBquery.get());
        const String where = QStringLiteral("WHERE %1 = :Value").arg(QField(Field));
        if (where != WhereSQL) {
            fDBquery->SQLClear();
            fDBquery->SQLAdd(QStringLiteral("SELECT *"));
            fDBquery->SQLAdd(QStringLiteral("FROM ") + QTable());
            fDBquery->SQLAdd(where);
            fDBquery->SetUpdateTable(fSetup->TableName());
            WhereSQL = where;
        }
        fDBquery->SetParam(0, Value);
        // An open query would keep the rows of the previous value, so it is closed for the new
        // parameter to take effect.
        if (fDBquery->Active())
            fDBquery->Close();
        fDBquery->Open();
        found = !fDBquery->ISEmpty();
        if (found && UseCache())
            AddToCache();
    } catch (const Exception& e) {
        ReportError(e);
        found = false;
    }
    fDBquery->EnableControls();
    return found;
}

// Answers 1 for a match in the article field, 2 for one in the alternate field and 0 for none. The
// filters are suspended first, so an article is found even if it is obsolete or not approved.
int TDBDlg::FindArticleRecord(const String& Value)
{
    SuspendCheckedBoxes();
    const String alt = fSetup->Text(QStringLiteral("AltArticleField"));
    // After a match in the alternate field, asking again for the same value would first search the
    // article field in vain. This shortcut holds only until the current record moves, because the
    // scroll hook then resets LastFindRecord.
    if (LastFindRecord == 2 && fShown && fShown->Active() && fShown->RecNo() > 0) {
        const TmrlField* field = fShown->FindField(alt);
        if (field && field->AsString() == Value)
            return 2;
    }
    int result = 0;
    if (FindRecord(Value, fSetup->ArticleField()))
        result = 1;
    else if (!alt.isEmpty() && FindRecord(Value, alt))
        result = 2;
    // Set at the very end, since changing the shown dataset or moving its record during the search
    // resets it to 0.
    LastFindRecord = result;
    return result;
}

// Naming the same field again keeps the chosen direction; another field starts ascending.
void TDBDlg::SetSortField(const String& Field)
{
    if (Field.compare(fSortField, Qt::CaseInsensitive) == 0)
        return;
    fSortField = Field;
    fSortDescending = false;
}

String TDBDlg::GetSortClause() const
{
    if (fSortField.isEmpty())
        return String();
    return QStringLiteral("ORDER BY %1 %2")
        .arg(QField(fSortField), fSortDescending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
}

// Searches by the beginning of a value, or anywhere in it with Contains. The value 10% becomes the
// pattern 10\%% or, with Contains, %10\%%. An empty value leaves out the WHERE line and lists
// every record. The field searched also becomes the sort field.
bool TDBDlg::RunSimpleQuery(const String& Field, const String& Value, bool ApplyFilter,
                            bool Contains)
{
    bool result = false;
    SetShownDataset(fDBquery.get());
    fDBquery->DisableControls();
    try {
        fDBquery->SQLClear();
        fDBquery->SQLAdd(QStringLiteral("SELECT *"));
        fDBquery->SQLAdd(QStringLiteral("FROM ") + QTable());
        // Cleared first because the old statement is gone by now. A text left here could make
        // FindInDatabase believe that its own statement is still in place.
        WhereSQL.clear();
        if (!Value.isEmpty()) {
            WhereSQL = QStringLiteral("WHERE %1 LIKE :Value ESCAPE '\\'").arg(QField(Field));
            fDBquery->SQLAdd(WhereSQL);
            fDBquery->SetParam(0, (Contains ? QStringLiteral("%") : String()) + LikeLiteral(Value) +
                                      u'%');
        }
        SetSortField(Field);
        fDBquery->SQLAdd(GetSortClause());
        fDBquery->SetUpdateTable(fSetup->TableName());
        fDBquery->Open();
        result = !fDBquery->ISEmpty();
    } catch (const Exception& e) {
        ReportError(e);
        result = false;
    }
    fDBquery->EnableControls();
    if (ApplyFilter) {
        ApplyRecordFilter();
        // Asked again, since the filter can hide every record that the query found. The query may
        // also be closed here, if opening it failed.
        result = fDBquery->Active() && !fDBquery->ISEmpty();
    }
    if (fObserver)
        fObserver->RecordCountChanged();
    return result;
}

// The alternate field is tried when the article field leaves nothing after filtering. The caption
// names the alternate field only if it gave records, otherwise the article field.
void TDBDlg::RunArticleSearch()
{
    String used = fSetup->ArticleField();
    if (!RunSimpleQuery(used, Controls.edArticle, true, false)) {
        const String alt = fSetup->Text(QStringLiteral("AltArticleField"));
        if (!alt.isEmpty() && RunSimpleQuery(alt, Controls.edArticle, true, false))
            used = alt;
    }
    Controls.lblArticleCaption = DBLanguageFormat(110, {fSetup->GetDisplayName(used)});
    Changed();
}

void TDBDlg::ShowAllRecords()
{
    // The former state is kept only on entering this one, so calling it twice does not overwrite
    // PriorSearchState with sAll.
    if (fSearchState != sAll) {
        PriorSearchState = fSearchState;
        fSearchState = sAll;
    }
    fDBquery->DisableControls();
    try {
        SetShownDataset(fDBquery.get());
        WhereSQL.clear();
        const String sql = QStringLiteral("SELECT * FROM ") + QTable();
        // With the same statement already in place an open query is only refreshed. WhereSQL was
        // cleared above, so the next exact find builds its own statement again.
        if (fDBquery->SQLText() != sql) {
            fDBquery->SetSQLText(sql);
            fDBquery->SetUpdateTable(fSetup->TableName());
        }
        if (fDBquery->Active())
            fDBquery->Refresh();
        else
            fDBquery->Open();
    } catch (const Exception& e) {
        ReportError(e);
    }
    fDBquery->EnableControls();
}

// Answers 0 for no record, 1 for exactly one and 2 for several; an exact search answers only 0 or
// 1. SettingParms is true while the controls are being set and has to be cleared again before
// returning.
int TDBDlg::FindDBTypeEx(const String& Type, bool Exact)
{
    const String typeField = fSetup->TypeField();
    if (typeField.isEmpty())
        return 0;
    SettingParms = true;
    Controls.edType = Type;
    fSearchState = SavedSearchState = sType;
    Controls.btnCaseSensitiveEnabled = false;
    if (Controls.chkArtTypUseMenu == cbChecked)
        Controls.chkArtTypUseMenu = cbGrayed;
    int result = 0;
    if (Exact)
        result = FindRecord(Type, typeField) ? 1 : 0;
    else if (RunSimpleQuery(typeField, Type, true, false)) {
        // One step forward tells a single record from several without counting them. If there are
        // more, the first is made current again.
        fDBquery->Next();
        if (fDBquery->Eof())
            result = 1;
        else {
            result = 2;
            fDBquery->First();
        }
    }
    SettingParms = false;
    Changed();
    return result;
}

// Field may be a column name or its display name, and empty stands for the mapped symbol field. An
// unknown field answers false before any control is touched. The position found serves both the
// stored search values and the field list of the first key.
bool TDBDlg::FindDBSymbolsEx(const String& Field, const String& Value)
{
    const String field = Field.isEmpty() ? fSetup->Text(QStringLiteral("SymbolField")) : Field;
    int entry = -1;
    for (int i = 0; i < SearchFieldNames.Count(); ++i) {
        const String label = fSetup->GetDisplayName(SearchFieldNames.Strings(i));
        const String shown = label.trimmed().isEmpty() ? SearchFieldNames.Strings(i) : label;
        if (shown.compare(field, Qt::CaseInsensitive) == 0 ||
            SearchFieldNames.Strings(i).compare(field, Qt::CaseInsensitive) == 0) {
            entry = i;
            break;
        }
    }
    if (field.isEmpty() || entry < 0)
        return false;
    const String bare = ExtractFileNamePart(0, Value);
    SettingParms = true;
    for (TCheckBoxState* box : {&Controls.chkUseSearchKey2, &Controls.chkKey1UseMenu})
        if (*box == cbChecked)
            *box = cbGrayed;
    SearchValues.SetStrings(entry, bare);
    Controls.edSearchKey1 = bare;
    Controls.cbSearchKey1Field = entry;
    fSearchState = SavedSearchState = sFirstKey;
    Controls.btnCaseSensitiveEnabled = fQuerySupportUpperFunc;
    Controls.btnCaseSensitiveDown = fQuerySupportUpperFunc;
    Controls.edSearchKey1Enabled = true;
    const bool contains = fSetup->Flag(QStringLiteral("FullSymbolTextSearch"));
    Controls.cbSearchKey1Func = contains ? fnContains : fnBeginsWith;
    RunSimpleQuery(SearchFieldNames.Strings(entry), bare, true, contains);
    SettingParms = false;
    Changed();
    return fShown && fShown->Active() && !fShown->ISEmpty();
}

void TDBDlg::SetDBArticleFound(const String& Article)
{
    // Has to precede the search, which applies the record filter: a box that is still checked
    // could hide the very article that was asked for.
    SuspendCheckedBoxes();
    SettingParms = true;
    fSearchState = SavedSearchState = sArticle;
    InteractiveUser = false;
    Controls.btnCaseSensitiveEnabled = false;
    Controls.edArticle = Article;
    SettingParms = false;
    RunArticleSearch();
}

// Finds out by running a small query, with failure as the answer, so nothing is reported. Access
// connections are answered without a try. A query of its own is used to leave the shown dataset
// and WhereSQL alone.
bool TDBDlg::QuerySupportsUpper()
{
    TmrlDBConnection* conn = fSetup->DBConnection();
    if (!conn || conn->ConnectionType() == ctAccess || conn->ConnectionType() == ctAccess2007)
        return false;
    TmrlQuery probe(conn);
    probe.SQLAdd(QStringLiteral("Select *"));
    probe.SQLAdd(QStringLiteral("from ") + QTable());
    probe.SQLAdd(QStringLiteral("WHERE UPPER(%1) = 'A'").arg(QField(fSetup->ArticleField())));
    try {
        probe.Open();
        probe.Close();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// Only fills in the search values and the article box; no search is started. Unmapped fields are
// skipped, and an empty value overwrites what was there before.
void TDBDlg::SetDataBaseData(const String& Article, const String& Type, const String& Symbol)
{
    SettingParms = true;
    const std::pair<String, String> presets[] = {
        {fSetup->ArticleField(), Article},
        {fSetup->TypeField(), Type},
        {fSetup->Text(QStringLiteral("SymbolField")), Symbol}};
    for (const auto& [field, value] : presets) {
        if (field.isEmpty())
            continue;
        for (int i = 0; i < SearchFieldNames.Count(); ++i)
            if (SearchFieldNames.Strings(i).compare(field, Qt::CaseInsensitive) == 0)
                SearchValues.SetStrings(i, value);
    }
    Controls.edArticle = Article;
    SettingParms = false;
    Changed();
}

// Each entry is "field=value", split at the first equals sign, so "Type=A=B" asks for the value
// "A=B". An entry without a value looks for records where the field is null. An empty list takes
// the dataset off the screen and answers false.
bool TDBDlg::SelectOrQuery(const QStringList& Entries)
{
    bool result = false;
    fSearchState = sSpecialFilter;
    if (Entries.isEmpty()) {
        SetShownDataset(nullptr);
    } else {
        fFilterQuery->MultiFilter.clear();
        for (const String& entry : Entries) {
            const qsizetype eq = entry.indexOf(u'=');
            TFilterFunction c;
            c.Field = ColumnName(eq < 0 ? entry : entry.left(eq));
            c.Value1 = eq < 0 ? String() : entry.mid(eq + 1);
            c.SQLFunction = fFilterQuery->FunctionByID(c.Value1.isEmpty() ? fidIsNull : fidEqual);
            fFilterQuery->MultiFilter.push_back(c);
        }
        try {
            fFilterQuery->ApplyMultiFilter(true);
            SetShownDataset(fFilterQuery.get());
            result = !fFilterQuery->ISEmpty();
        } catch (const Exception& e) {
            ReportError(e);
        }
    }
    if (fObserver)
        fObserver->RecordCountChanged();
    return result;
}

// The names are in the order of the rv indexes, so a new value needs its name at the matching
// place here. A property that is not mapped gives an empty text, while a mapped field that the
// dataset lacks is reported.
void TDBDlg::GetFieldValues()
{
    static const char* const properties[rvCount] = {
        "ArticleField",      "AltArticleField",  "TypeField",     "FunctionField", "LineTypeField",
        "LineFunctionField", "DescriptionField", "PackUnitField", "SymbolField",   "SLDSymbolField",
        "SubDrawingField",   "SymbolRefField",   "PinNameField",  "PinLabelField"};
    for (int i = 0; i < rvCount; ++i)
        fValues[i] = GetFieldText(fSetup->Text(QString::fromLatin1(properties[i])));
    fDataValid = true;
}

String TDBDlg::FindFieldValue(const String& Field)
{
    if (Field.isEmpty() || !fShown || !fShown->Active() || fShown->RecNo() < 1)
        return String();
    const TmrlField* field = fShown->FindField(Field);
    if (!field)
        return String();
    try {
        return field->AsString();
    } catch (const Exception&) {
        return String();
    }
}

void TDBDlg::EditMessage(const String& Text)
{
    ReportMessage(GetDBLanguageText(127), Text, mtDBError);
}

// Brings the record of an article on show ready for editing, or adds it. Only a match in the
// article field is edited; a match in the alternate field counts as missing and leads to an insert
// when AddIfMissing is set.
bool TDBDlg::UpdateRecord(const String& Article, bool AddIfMissing)
{
    const String articleField = fSetup->ArticleField();
    if (articleField.isEmpty())
        return false;
    try {
        int found = FindArticleRecord(Article);
        // A record from the cache is edited where it lives: in the database.
        if (found == 1 && ShownIsCopy())
            found = FindInDatabase(fShown->FieldByName(ColumnName(articleField))->AsString(),
                                   articleField)
                        ? 1
                        : 0;
        if (found == 1)
            return fSetup->doAllowEditRecord(fShown);
        if (!AddIfMissing || !AddNewArticle(Article))
            return false;
        RefreshData();
        // No condition ever has this text, so FindInDatabase has to build its statement anew and
        // cannot reuse the earlier one.
        WhereSQL = QStringLiteral("-1");
        if (FindInDatabase(Article, articleField)) {
            LastAddedRecord = Article;
            return true;
        }
    } catch (const Exception& e) {
        EditMessage(e.Message());
    }
    return false;
}

// Inserts a row with only the article filled in, so a table with other required columns refuses it
// and the user sees the error with the statement. Afterwards the cache is emptied and the
// read-ahead dropped, which may still say that this article does not exist.
bool TDBDlg::AddNewArticle(const String& Article)
{
    const String field = fSetup->ArticleField();
    if (ValueExceedsField(Article, field) < 0) {
        EditMessage(DBLanguageFormat(204, {Article, field, QString::number(FieldSizeOf(field))}));
        return false;
    }
    TmrlQuery insert(fSetup->DBConnection());
    insert.SetSQLText(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (:Article)").arg(QTable(), QField(field)));
    insert.SetParam(0, Article);
    try {
        insert.ExecSQL();
    } catch (const Exception& e) {
        EditMessage(e.Message() + QStringLiteral("&&") + insert.SQLText());
        return false;
    }
    if (UseCache())
        SetUseCache(true);
    DropPrefetch();
    return true;
}

// Changes the field in memory only; PostRecord writes it. Editing starts with the first field, and
// later calls join the same edit, so several fields are saved together. A copy from the cache or
// the read-ahead is refused, because a change there would never reach the table.
bool TDBDlg::UpdateFieldByName(const String& Field, const String& Value)
{
    if (ValueExceedsField(Value, Field) < 0) {
        EditMessage(DBLanguageFormat(205, {Field, Value, QString::number(FieldSizeOf(Field))}));
        return false;
    }
    try {
        if (!fShown)
            throw EDatabaseError(QStringLiteral("No record is current"));
        TmrlField* field = fShown->FieldByName(ColumnName(Field));
        if (ShownIsCopy())
            throw EDatabaseError(QStringLiteral(
                "The current record comes from the record cache and cannot be edited"));
        if (fShown->State() != dsEdit && fShown->State() != dsInsert)
            fShown->Edit();
        field->SetAsString(Value);
        return true;
    } catch (const Exception& e) {
        EditMessage(e.Message());
        return false;
    }
}

bool TDBDlg::UpdateField(int Kind, const String& Value)
{
    return UpdateFieldByName(fSetup->GetAssignedFieldName(Kind), Value);
}

// Having nothing to save counts as success, so callers may call it without checking the state
// first.
bool TDBDlg::PostRecord()
{
    if (!fShown || (fShown->State() != dsEdit && fShown->State() != dsInsert))
        return true;
    try {
        fShown->Post();
        // Cached copies would now be stale.
        if (UseCache())
            SetUseCache(true);
        DropPrefetch();
        return true;
    } catch (const Exception& e) {
        EditMessage(e.Message());
        return false;
    }
}

// The value to write for an approved record: "true" for a boolean column, else the first of the
// approved values. With no values listed it is empty.
String TDBDlg::ApprovedValue()
{
    const String field = fSetup->ApprovedField();
    if (!field.isEmpty() && FieldTypeOf(field) == ftBoolean)
        return QStringLiteral("true");
    return SplitValueList(fSetup->Text(QStringLiteral("ApprovedValues"))).value(0);
}

bool TDBDlg::ApproveComponent(const String& Article)
{
    // Each step runs only if the one before succeeded, so nothing is posted when the record or the
    // field was refused. False keeps an unknown article from being added.
    return UpdateRecord(Article, false) && UpdateField(dfApproved, ApprovedValue()) && PostRecord();
}

// Copies held in memory have nothing to reload, so only a dataset that reads the database itself
// is refreshed.
void TDBDlg::RefreshData()
{
    // Records read ahead would now be stale.
    DropPrefetch();
    if (!fShown || ShownIsCopy())
        return;
    try {
        fShown->Refresh();
    } catch (const Exception& e) {
        ReportError(e);
    }
}

// Lists the link fields of the current record as name="value", joined by semicolons. Quotes in a
// value are doubled, so a reader can tell them from the closing one: D:\a"b in the field Doc gives
// Doc="D:\a""b".
String TDBDlg::GetActiveUrlLinks()
{
    if (!fShown || !fShown->Active() || fShown->RecNo() < 1)
        return String();
    QStringList links;
    for (int i = 0; i < fShown->FieldCount(); ++i) {
        const TmrlField* field = fShown->Fields(i);
        if (IsLinkField(field))
            links << field->FieldName() + QStringLiteral("=\"") +
                         String(field->AsString()).replace(u'"', QStringLiteral("\"\"")) + u'"';
    }
    return links.join(u';');
}

// The field may hold link macros, which are expanded here. The result is empty when no preview
// field is mapped or no record is current, and the file is not checked for existence.
String TDBDlg::GetPreViewFileName()
{
    const String field = fSetup->Text(QStringLiteral("PreviewField"));
    if (field.isEmpty() || !fShown || !fShown->Active())
        return String();
    return ExpandLinkMacros(FindFieldValue(field)).trimmed();
}
