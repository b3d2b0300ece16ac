// The project database kept in step with the component database, the columns a project file
// stores and the database the copy was made with ("[LastDB]").

#include "document/DocDatabase.h"

#include "designations/ProjectCallbacks.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/TextUtils.h"
#include "model/ApplicationData.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <cstdint>

namespace {

// The position in this table is the field kind, so the order has to match the df constants. The
// names are also the keys written to the LastDB section; renaming one makes mappings stored
// earlier unreadable.
const char* const KindNames[DBFieldKindCount] = {
    "dfArt",          "dfAltArt",        "dfType",
    "dfFunction",     "dfSymbol",        "dfSymbolRef",
    "dfPinName",      "dfMecSymbol",     "dfAdditionals",
    "dfPrice1",       "dfPrice2",        "dfDiscount1",
    "dfDiscount2",    "dfSearch",        "dfSearch2",
    "dfReadonly",     "dfMark",          "dfPowerSymbol",
    "dfPowerPins",    "dfFabrikat",      "dfApproved",
    "dfObsolete",     "dfDescription",   "dfPackUnit",
    "dfSLDSymbol",    "dfSubDrawing",    "dfTsrCurrent",
    "dfTsrPhases",    "dfTsrModules",    "dfTsrCompFunc",
    "dfTsrCalcData",  "dfTsrMechSymbol", "dfLineType",
    "dfLineFunction", "dfPreview",       "dfDefaultLink",
    "dfPinLabel",     "dfSymbolFields",  "dfOptionalAccessory",
    "dfCWcode",       "dfCWFields",      "dfAddOn"};

const String LastDB = QStringLiteral("LastDB");

// The binding exactly as registered, gaps included. HasComponentDatabaseBinding needs it, since
// the completed one always has every member set.
TComponentDatabaseBinding& Registered()
{
    static TComponentDatabaseBinding B;
    return B;
}

// The registered members, every missing one answering as a library that is not loaded.
TComponentDatabaseBinding& Effective()
{
    static TComponentDatabaseBinding B;
    return B;
}

// Works on a copy, so the registered binding keeps its gaps. Callers of the completed one can then
// use any member without testing it first.
void Complete()
{
    TComponentDatabaseBinding B = Registered();
    if (!B.IsDatabaseOn)
        B.IsDatabaseOn = [] { return false; };
    for (auto* F : {&B.DatabaseFileName, &B.AliasName, &B.TableName})
        if (!*F)
            *F = [] { return String(); };
    if (!B.ColumnNames)
        B.ColumnNames = [] { return QStringList(); };
    if (!B.AssignedFieldName)
        B.AssignedFieldName = [](int) { return String(); };
    if (!B.FindArticle)
        B.FindArticle = [](const String&) { return 0; };
    if (!B.GatherValues)
        B.GatherValues = [] {};
    if (!B.FieldValue)
        B.FieldValue = [](const String&) { return String(); };
    if (!B.ExpandFileReferences)
        B.ExpandFileReferences = [](const String& V) { return V; };
    if (!B.InMultipleLookup)
        B.InMultipleLookup = [] { return false; };
    for (auto* F : {&B.Cached, &B.KnownNotFound})
        if (!*F)
            *F = [](const String&) { return false; };
    if (!B.RecordCached)
        B.RecordCached = [](const String&) {};
    Effective() = std::move(B);
}

// A blank name is never found, so an unassigned field cannot match a column with an empty name.
bool ColumnIn(const QStringList& AColumns, const String& AColumn)
{
    return !IsBlank(AColumn) && AColumns.contains(AColumn, Qt::CaseInsensitive);
}

// A field kind whose mapping is neither copied into the project database nor compared.
bool SearchOrState(int AKind, bool WithFabrikat)
{
    // WithFabrikat differs by caller: the choice of columns to save leaves dfFabrikat out, while
    // copying the assignments keeps it.
    return AKind == dfSearch || AKind == dfSearch2 || AKind == dfReadonly || AKind == dfMark ||
           AKind == dfApproved || AKind == dfObsolete || (WithFabrikat && AKind == dfFabrikat);
}

String DatabaseFolder()
{
    return Defs() ? Defs()->GetLibraries(lt_Database) : String();
}

// Every article of the pages in page order (symbols before part lines), each passed to AVisit
// with the page index.
template <class F> void ForEachArticle(const TDocPages& APages, F AVisit)
{
    for (int P = 0; P < APages.Count(); ++P) {
        const TDocPage* Page = APages.Page(P);
        if (!Page)
            continue;
        for (int I = 0; Page->Symbols() && I < Page->Symbols()->Count(); ++I) {
            const TGdrSymbol* S = Page->Symbols()->Symbol(I);
            const TObjectType T = S ? S->SymbolObjectType() : ot_Symbol;
            if (S && S->SymbolTexts() && (T == ot_Symbol || T == ot_Cable || T == ot_BusBar))
                AVisit(P, S->SymbolTexts()->Article());
        }
        for (int I = 0; Page->Lines() && I < Page->Lines()->Count(); ++I) {
            const TGdrLine* L = Page->Lines()->Line(I);
            if (L && L->PartLine() && L->LineTexts())
                AVisit(P, L->LineTexts()->Article());
        }
    }
}

// Blank items are dropped and the rest trimmed, so "A1; ;B2" gives A1 and B2.
QStringList SplitItems(const String& AValue)
{
    QStringList R;
    for (const String& Item : AValue.split(u';'))
        if (!IsBlank(Item))
            R << Item.trimmed();
    return R;
}

} // namespace

String GetDBFieldKindName(int AKind)
{
    // A kind outside the table gives an empty string instead of reading past its end.
    return AKind >= 0 && AKind < DBFieldKindCount ? QLatin1String(KindNames[AKind]) : String();
}

void SetComponentDatabaseBinding(TComponentDatabaseBinding ABinding)
{
    Registered() = std::move(ABinding);
    // Completed again at each registration, so the answers of an earlier binding do not linger.
    Complete();
}

bool HasComponentDatabaseBinding()
{
    return bool(Registered().FindArticle);
}

const TComponentDatabaseBinding& ComponentDatabaseBinding()
{
    // An unset FindArticle shows that Complete has not run yet, because Complete always fills it.
    // The reference returned points to a static object that a later registration changes.
    if (!Effective().FindArticle)
        Complete();
    return Effective();
}

String BoolToYesNo(bool AValue)
{
    return AValue ? QStringLiteral("Yes") : QStringLiteral("No");
}

// Any text other than yes or no, including the empty text of a missing key, gives ADefault.
bool YesNoToBool(const String& AText, bool ADefault)
{
    const String T = AText.trimmed();
    if (T.compare(u"Yes", Qt::CaseInsensitive) == 0)
        return true;
    if (T.compare(u"No", Qt::CaseInsensitive) == 0)
        return false;
    return ADefault;
}

IProjectDatabase* TDrawing::ProjectDatabase() const
{
    return dynamic_cast<IProjectDatabase*>(FDatabaseData.get());
}

bool TDrawing::HasDatabaseData() const
{
    const IProjectDatabase* Db = ProjectDatabase();
    return Db && Db->ColumnCount() > 0;
}

// Mode decides what is taken: 1 takes the used columns, 2 adds those mapped to a field kind, 3
// takes all, and other values take none. Internal and excluded columns are dropped first in every
// mode.
void TDrawing::GetDBColumnsToSaveToFile(TStrings* AColumnNames) const
{
    IProjectDatabase* Db = ProjectDatabase();
    if (!AColumnNames || !Db)
        return;
    const int Mode = Defs() ? Defs()->DBFieldsInPro() : 1;
    QStringList Used;
    const auto Use = [&](const String& AColumn) {
        if (!IsBlank(AColumn) && !Used.contains(AColumn, Qt::CaseInsensitive))
            Used << AColumn;
    };
    // These three count as used even if no page names them.
    Use(Db->FieldAssignment(dfArt));
    Use(Db->FieldAssignment(dfAltArt));
    Use(Db->FieldAssignment(dfAdditionals));
    TStringList Named;
    for (int P = 0; P < FPages->Count(); ++P)
        if (FPages->Page(P))
            FPages->Page(P)->GetUsedDBFieldNames(&Named);
    for (int I = 0; I < Named.Count(); ++I) {
        // The object slot of each name holds a number, not a pointer. Codes 71, 72 and 88 stand
        // for a mapped field, so the column comes from the assignment; for other codes the text
        // itself is the column.
        const auto Code = Integer(reinterpret_cast<std::intptr_t>(Named.Objects(I)));
        switch (Code) {
        case 71:
            Use(Db->FieldAssignment(dfPrice1));
            break;
        case 72:
            Use(Db->FieldAssignment(dfPrice2));
            break;
        case 88:
            Use(Db->FieldAssignment(dfDescription));
            break;
        default:
            Use(Named.Strings(I));
            break;
        }
    }
    QStringList Excluded;
    if (Defs())
        if (const TStringList* X = Defs()->DBFieldsExclPro())
            for (int I = 0; I < X->Count(); ++I)
                Excluded << X->Strings(I);
    QSet<int> MappedKinds;
    for (const String& Column : Db->ColumnNames()) {
        if (Db->IsInternalColumn(Column) || ColumnIn(Excluded, Column))
            continue;
        bool Take = false;
        // Search and state fields and dfFabrikat do not bring in their columns, though such a
        // column can still be taken as a used one.
        if (Mode == 2 || Mode == 3)
            for (int K = 0; K < DBFieldKindCount && !Take; ++K)
                Take = !SearchOrState(K, true) &&
                       Db->FieldAssignment(K).compare(Column, Qt::CaseInsensitive) == 0;
        if (!Take && Mode >= 1 && Mode <= 3)
            Take = ColumnIn(Used, Column) || Mode == 3;
        if (Take)
            AColumnNames->Add(Column);
    }
}

// Copies one column and returns the row, or -1 with AVal untouched. Both lookups must answer 1, so
// a match by the alternative number is not enough.
Integer TDrawing::UpdateDataBaseField(const String& AArt, const String& AField, String& AVal)
{
    IProjectDatabase* Db = ProjectDatabase();
    const TComponentDatabaseBinding& C = ComponentDatabaseBinding();
    if (!Db || Db->LocalFindArticle(AArt) != 1 || C.FindArticle(AArt) != 1 ||
        !ColumnIn(C.ColumnNames(), AField))
        return -1;
    // LocalFindArticle has just placed the current row, so it is read before anything else can
    // move it.
    const int Row = Db->CurrentRow();
    // GatherValues goes between FindArticle and FieldValue, which then answers for the article
    // found.
    C.GatherValues();
    AVal = C.ExpandFileReferences(C.FieldValue(AField));
    Db->SetFieldValue(Row, AField, AVal);
    return Row;
}

Integer TDrawing::UpdateDataBaseRow(const String& AArt)
{
    IProjectDatabase* Db = ProjectDatabase();
    const TComponentDatabaseBinding& C = ComponentDatabaseBinding();
    if (!Db)
        return -1;
    const int Local = Db->LocalFindArticle(AArt);
    const int Found = C.FindArticle(AArt);
    // The article must be found in the same way on both sides: 1 by its own number, another
    // positive value by the alternative one. A mixed match is refused.
    if (Local == 0 || Local != Found)
        return -1;
    const int Row = Db->CurrentRow();
    // The column the article was found by is left out of the copying, so the row keeps the key it
    // was looked up with. If that column is unknown, nothing is copied, yet the row is still
    // returned.
    const String Key = C.AssignedFieldName(Found == 1 ? dfArt : dfAltArt);
    const QStringList Columns = C.ColumnNames();
    if (!IsBlank(Key) && ColumnIn(Columns, Key)) {
        C.GatherValues();
        for (const String& Column : Columns)
            if (Column.compare(Key, Qt::CaseInsensitive) != 0)
                Db->SetFieldValue(Row, Column, C.ExpandFileReferences(C.FieldValue(Column)));
    }
    return Row;
}

void TDrawing::UpdateDataBaseRowComplete(const String& AArt, bool ACheckFields)
{
    IProjectDatabase* Db = ProjectDatabase();
    const TComponentDatabaseBinding& C = ComponentDatabaseBinding();
    // During a multiple lookup an article already recorded as cached is not fetched again.
    if (!Db || (C.InMultipleLookup() && C.Cached(AArt)))
        return;
    int Found = C.FindArticle(AArt);
    if (Found <= 0)
        return;
    if (ACheckFields) {
        CheckAndFullUpdateProjectDB();
        // The update above may have looked up many other articles, so this one is looked up again
        // to make it the library's current article.
        Found = C.FindArticle(AArt);
        if (Found <= 0)
            return;
    }
    if (Db->LocalFindArticle(AArt) != Found) {
        C.GatherValues();
        // AArt goes to the side it was found on, and the library supplies the other number.
        // UpdateDataBaseRow then fills the remaining columns and relies on the row existing.
        if (Found == 1)
            Db->AddRow(AArt, C.FieldValue(C.AssignedFieldName(dfAltArt)));
        else
            Db->AddRow(C.FieldValue(C.AssignedFieldName(dfArt)), AArt);
    }
    UpdateDataBaseRow(AArt);
    AddAdditionalArticles(AArt);
}

void TDrawing::AddAdditionalArticles(const String& AArt)
{
    IProjectDatabase* Db = ProjectDatabase();
    const TComponentDatabaseBinding& C = ComponentDatabaseBinding();
    // The lookup stands last in the test on purpose: it places the current row that GetAdditionals
    // reads next.
    if (!Db || IsBlank(Db->FieldAssignment(dfAdditionals)) || Db->LocalFindArticle(AArt) == 0)
        return;
    // The items are split before the loop starts, so the lookups inside may move the current row.
    // Only one level is followed; additional articles of an additional article are not added.
    for (const String& Item : SplitItems(Db->GetAdditionals())) {
        if (Db->LocalFindArticle(Item) == 0) {
            const int Found = C.FindArticle(Item);
            if (Found > 0) {
                C.GatherValues();
                const String Alt = C.FieldValue(C.AssignedFieldName(dfAltArt));
                if (Found == 1)
                    Db->AddRow(Item, Alt);
                else
                    Db->AddRow(C.FieldValue(C.AssignedFieldName(dfArt)), Alt);
            }
        }
        // Also runs for items that were already present, which refreshes their values.
        UpdateDataBaseRow(Item);
    }
}

bool TDrawing::ProjectDbNeedsUpdate()
{
    if (FMustCheckIfProjectDbNeedsUpdate) {
        // The flag is used up by the first call. That call compares the stored settings with the
        // present ones; later calls only look for missing mapped fields until DBSettingsChanged
        // sets the flag again.
        FMustCheckIfProjectDbNeedsUpdate = false;
        bool Canceled = false;
        return CheckDBSettingsHasChanged(nullptr, Canceled);
    }
    const IProjectDatabase* Db = ProjectDatabase();
    return Db &&
           (Db->CheckAreMappedFieldsMissing() || Db->CheckAreMappedFieldsUsedInListsMissing());
}

void TDrawing::SaveLastDBSettings()
{
    TApplicationData* A = FApplicationData.get();
    const TComponentDatabaseBinding& C = ComponentDatabaseBinding();
    // The section may occur more than once, so it is erased until none is left. The limit ends the
    // loop even if an erase has no effect.
    for (int I = 0; I < 100 && A->SectionExists(LastDB); ++I)
        A->EraseSection(LastDB);
    String File = C.DatabaseFileName();
    const String Folder = DatabaseFolder();
    // A file directly in the database folder is stored by name only, so it can be found again
    // where that folder lies elsewhere: /data/db/parts.db becomes parts.db. The slash added to the
    // folder matters, as absolutePath would otherwise return the parent folder.
    if (!IsBlank(Folder) && !IsBlank(File) &&
        QDir::cleanPath(QFileInfo(File).absolutePath())
                .compare(QDir::cleanPath(QFileInfo(Folder + u'/').absolutePath()),
                         Qt::CaseInsensitive) == 0)
        File = QFileInfo(File).fileName();
    A->WriteString(LastDB, QStringLiteral("DatabaseOn"), BoolToYesNo(C.IsDatabaseOn()));
    A->WriteString(LastDB, QStringLiteral("DatabaseFile"), File);
    A->WriteString(LastDB, QStringLiteral("DbAlias"), C.AliasName());
    A->WriteString(LastDB, QStringLiteral("DBTable"), C.TableName());
    for (int K = 0; K < DBFieldKindCount; ++K) {
        const String Column = C.AssignedFieldName(K);
        if (IsBlank(Column))
            A->EraseKey(LastDB, GetDBFieldKindName(K));
        else
            A->WriteString(LastDB, GetDBFieldKindName(K), Column);
    }
    FLastSavedDBSettingsAreValid = true;
}

// Reports whether the stored settings differ from the present ones. True is returned even when the
// callback sets ACanceled, so a caller that passes a callback has to read both.
bool TDrawing::CheckDBSettingsHasChanged(const TOnDbSettingsChanged& AOnDbSettingsChanged,
                                         bool& ACanceled) const
{
    ACanceled = false;
    const TApplicationData* A = FApplicationData.get();
    if (!A)
        return false;
    // Without stored settings there is nothing to compare: this counts as changed, and the
    // callback is not called.
    if (!A->SectionExists(LastDB))
        return true;
    const TComponentDatabaseBinding& C = ComponentDatabaseBinding();
    const bool StoredOn =
        YesNoToBool(A->ReadString(LastDB, QStringLiteral("DatabaseOn"), String()), false);
    String File, Alias, Table;
    if (StoredOn) {
        File = A->ReadString(LastDB, QStringLiteral("DatabaseFile"), String());
        // The counterpart of the shortening in SaveLastDBSettings: a bare file name gets the
        // present database folder in front.
        if (!IsBlank(File) && QFileInfo(File).fileName() == File && !IsBlank(DatabaseFolder()))
            File = QDir(DatabaseFolder()).filePath(File);
        Alias = A->ReadString(LastDB, QStringLiteral("DbAlias"), String());
        Table = A->ReadString(LastDB, QStringLiteral("DBTable"), String());
    }
    const bool On = C.IsDatabaseOn();
    // The stored file is compared as a name; it is never opened.
    const auto SameFile = [](const String& X, const String& Y) {
        return QDir::cleanPath(X).compare(QDir::cleanPath(Y), Qt::CaseInsensitive) == 0;
    };
    // A switch between on and off is a change by itself. File, alias and table are compared only
    // when the database was on then and is on now.
    const bool Identity =
        StoredOn != On || (StoredOn && On &&
                           (!SameFile(File, C.DatabaseFileName()) ||
                            Alias.compare(C.AliasName(), Qt::CaseInsensitive) != 0 ||
                            Table.compare(C.TableName(), Qt::CaseInsensitive) != 0));
    QStringList Log;
    // Once the database itself differs, the single mappings are no longer compared, and the
    // callback gets an empty log.
    if (!Identity)
        for (int K = 0; K < DBFieldKindCount; ++K) {
            if (K == dfSearch || K == dfSearch2)
                continue;
            const String Old = A->ReadString(LastDB, GetDBFieldKindName(K), String());
            const String New = C.AssignedFieldName(K);
            // Only a field mapped on both sides counts, so mapping a new field or dropping one is
            // no change. A move from Type to Kind is logged as "dfType:Type->Kind".
            if (!IsBlank(Old) && !IsBlank(New) && Old != New)
                Log << GetDBFieldKindName(K) + u':' + Old + QStringLiteral("->") + New;
        }
    const bool Mapping = !Log.isEmpty();
    if (!Identity && !Mapping)
        return false;
    if (AOnDbSettingsChanged)
        AOnDbSettingsChanged(Identity, Mapping, File, Table, Log.join(u';'), ACanceled);
    return true;
}

// Only sets marks. The next CheckAndFullUpdateProjectDB acts on them: one has the settings written
// again, the other has them compared when ProjectDbNeedsUpdate is asked.
void TDrawing::DBSettingsChanged()
{
    FLastSavedDBSettingsAreValid = false;
    FMustCheckIfProjectDbNeedsUpdate = true;
}

bool TDrawing::CheckAndFullUpdateProjectDB()
{
    if (LockProjectDb())
        return false;
    IProjectDatabase* Db = ProjectDatabase();
    if (!Db)
        return false;
    const TProjectBusyCursor Busy;
    bool Result = false;
    // An empty project database gets its structure only; there are no rows to refresh, and the
    // result stays false.
    if (Db->RowCount() == 0) {
        Db->UpdateDBStructure();
    } else if (ProjectDbNeedsUpdate()) {
        UpdateDataBasedata(true, true);
        Result = true;
    }
    // Saving has to come after ProjectDbNeedsUpdate, which compares with the stored settings.
    // Saved earlier, they would equal the present ones and hide the change.
    if (!FLastSavedDBSettingsAreValid)
        SaveLastDBSettings();
    return Result;
}

// Meant to run between CheckUsedStart and CheckUsedEnd, as both callers do.
void TDrawing::MarkUsedArticles(IProjectDatabase& ADb)
{
    const String Additionals = ADb.FieldAssignment(dfAdditionals);
    String Last;
    ForEachArticle(*FPages, [&](int, const String& AArt) {
        // Skips direct repeats only, to save lookups. An article that returns after another one is
        // simply marked again.
        if (IsBlank(AArt) || AArt == Last)
            return;
        Last = AArt;
        ADb.SetUsed(AArt);
        // The lookup also places the current row, from which the additional articles are read.
        // These are marked as well, since no page needs to name them.
        if (IsBlank(Additionals) || ADb.LocalFindArticle(AArt) == 0)
            return;
        for (const String& Item : SplitItems(ADb.FieldValue(ADb.CurrentRow(), Additionals)))
            ADb.SetUsed(Item);
    });
}

// Brings the project database in line with the articles on the pages. With AllData every article
// is fetched, otherwise only those not yet present. Reload empties the database first, so the
// marking of used rows is then skipped.
void TDrawing::UpdateDataBasedata(bool AllData, bool Reload)
{
    IProjectDatabase* Db = ProjectDatabase();
    if (!Db)
        return;
    const TComponentDatabaseBinding& C = ComponentDatabaseBinding();
    if (Reload)
        Db->ClearAll();
    if (Db->RowCount() > 0) {
        Db->CheckUsedStart();
        MarkUsedArticles(*Db);
        Db->CheckUsedEnd();
    }
    const QStringList Columns = C.ColumnNames();
    const String ArtColumn = C.AssignedFieldName(dfArt);
    const String AltColumn = C.AssignedFieldName(dfAltArt);
    bool Abort = false;
    const auto Progress = [&](Integer AValue) {
        if (AllData && OnProjectDbUpdateProgress)
            OnProjectDbUpdateProgress(AValue, Abort, String());
    };
    // Without a mapped article column and at least one of the two number columns in the library,
    // no article is fetched and no assignment is copied.
    if (!Columns.isEmpty() && !IsBlank(ArtColumn) &&
        (ColumnIn(Columns, ArtColumn) || ColumnIn(Columns, AltColumn))) {
        const String AddColumn = C.AssignedFieldName(dfAdditionals);
        const bool HasAdditionals = ColumnIn(Columns, AddColumn);
        QSet<String> Fetched;
        String Previous;
        bool FieldsAdded = false;
        // Fetches one article; the additional-article value it found, or empty.
        const auto Fetch = [&](const String& AArt) -> String {
            // Each article is fetched once per run, and a repeat returns no additional articles.
            // Lists that name each other therefore cannot go round in circles.
            if (IsBlank(AArt) || AArt == Previous || Fetched.contains(AArt))
                return String();
            if (C.InMultipleLookup() && (C.Cached(AArt) || C.KnownNotFound(AArt)))
                return String();
            Previous = AArt;
            Fetched.insert(AArt);
            String Result;
            if (AllData || Db->LocalFindArticle(AArt) == 0) {
                const int Found = C.FindArticle(AArt);
                if (Found > 0) {
                    C.GatherValues();
                    const int Row =
                        Found == 1 ? Db->AddRow(AArt, C.FieldValue(AltColumn))
                                   : Db->AddRow(C.FieldValue(ArtColumn), C.FieldValue(AltColumn));
                    // No row was made, so there is nothing to fill, and the article is not
                    // recorded as cached either.
                    if (Row < 0)
                        return String();
                    // The columns are added once, with the first article found, before any value
                    // is written to them.
                    if (!FieldsAdded) {
                        Db->AddFields(Columns);
                        FieldsAdded = true;
                    }
                    // The article column is skipped because AddRow has already set it.
                    for (const String& Column : Columns)
                        if (Column.compare(ArtColumn, Qt::CaseInsensitive) != 0)
                            Db->SetFieldValue(Row, Column,
                                              C.ExpandFileReferences(C.FieldValue(Column)));
                    if (HasAdditionals)
                        Result = C.FieldValue(AddColumn);
                }
            }
            if (C.InMultipleLookup())
                C.RecordCached(AArt);
            return Result;
        };
        const int Count = FPages->Count();
        int LastPage = -1;
        ForEachArticle(*FPages, [&](int APage, const String& AArt) {
            // Catches up over pages without articles, so the value rises page by page. With 4
            // pages, page 1 reports 25000 of 100000. The product is taken in 64 bits because 32
            // bits would overflow from page 21475 on.
            while (LastPage < APage) {
                ++LastPage;
                Progress(Integer(qint64(LastPage) * 100 * 1000 / std::max(Count, 1)));
            }
            // The inner calls drop their result, so additional articles are fetched one level
            // deep.
            for (const String& Item : SplitItems(Fetch(AArt)))
                Fetch(Item);
        });
        Progress(99000);
        // A kind without an assignment in the library keeps the one the project has. Search and
        // state kinds are never copied.
        for (int K = 0; K < DBFieldKindCount; ++K)
            if (!SearchOrState(K, false) && !IsBlank(C.AssignedFieldName(K)))
                Db->SetFieldAssignment(K, C.AssignedFieldName(K));
    }
    Progress(100000);
}

void TDrawing::RemoveNotUsedDataBasedata()
{
    IProjectDatabase* Db = ProjectDatabase();
    if (!Db || Db->RowCount() == 0)
        return;
    Db->CheckUsedStart();
    MarkUsedArticles(*Db);
    Db->CheckUsedEnd();
}

bool TDrawing::DeleteDataBaseRow(const String& AArt)
{
    IProjectDatabase* Db = ProjectDatabase();
    // Only a match by the article's own number is deleted. The lookup also places the current row
    // that is handed to DeleteRow.
    if (!Db || Db->LocalFindArticle(AArt) != 1)
        return false;
    return Db->DeleteRow(Db->CurrentRow());
}

String TDrawing::GetSymbolsFromProjectDatabase()
{
    IProjectDatabase* Db = ProjectDatabase();
    // FPageIndex counts from 1, so 1 is page 0 of the list, and 0 means that there is no current
    // page.
    const TDocPage* Page =
        FPageIndex > 0 && FPageIndex <= FPages->Count() ? FPages->Page(FPageIndex - 1) : nullptr;
    if (!Db || !Page)
        return String();
    const String Field = Page->MechLoadDBField();
    if (IsBlank(Field))
        return String();
    Db->SetFieldAssignment(dfSymbol, Field);
    // GetSymbols runs with the page's field in place of the usual one. The guard then sets the
    // component database's assignment, after the result has been made and also if GetSymbols
    // throws.
    const auto Back = qScopeGuard([&] {
        Db->SetFieldAssignment(dfSymbol, ComponentDatabaseBinding().AssignedFieldName(dfSymbol));
    });
    return Db->GetSymbols();
}

String TDrawing::GetPinNamesFromProjectDatabase() const
{
    IProjectDatabase* Db = ProjectDatabase();
    const TDocPage* Page =
        FPageIndex > 0 && FPageIndex <= FPages->Count() ? FPages->Page(FPageIndex - 1) : nullptr;
    if (!Db)
        return String();
    const String Field = Page ? Page->MechLoadDBField() : String();
    // Pin names are given only while the page names no field of its own. Having no current page
    // counts as naming none.
    return IsBlank(Field) ? Db->GetPinNames() : String();
}
