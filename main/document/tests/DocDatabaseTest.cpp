// The project database kept in step with the component database, the saved columns and the
// remembered database settings, over a small in-memory table and component database.

#include "DocumentTestHelpers.h"

#include "document/DocDatabase.h"
#include "model/ApplicationData.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "symbols/Symbol.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace doctest;

namespace {

// A project database of rows keyed by article and alternative article.
class TMemoryProjectDb : public TObject, public IProjectDatabase {
public:
    // Used is meaningful only between CheckUsedStart and CheckUsedEnd.
    struct TRow {
        QMap<QString, QString> Values;
        bool Used = false;
    };
    QStringList Columns;
    QStringList Internal{"ID"};
    std::vector<TRow> Rows;
    // Field kind to column name; a kind without an entry reads as an empty name.
    QMap<int, QString> Mapping;
    int Current = -1;
    bool MissingFields = false;

    int ColumnCount() const override { return int(Columns.size()); }
    int RowCount() const override { return int(Rows.size()); }
    QStringList ColumnNames() const override { return Columns; }
    bool IsInternalColumn(const String& C) const override { return Internal.contains(C); }
    // Searches the whole table by article before trying alternative numbers, so an article match
    // in a later row beats an alternative match in an earlier one. With a row A2/X2, "A2" gives 1
    // and "X2" gives 2. A miss, or an empty number, gives 0 and leaves Current where it was.
    int LocalFindArticle(const String& A) override
    {
        for (const int Kind : {dfArt, dfAltArt})
            for (int I = 0; I < RowCount(); ++I)
                if (!A.isEmpty() && Rows[size_t(I)].Values.value(Mapping.value(Kind)) == A) {
                    Current = I;
                    return Kind == dfArt ? 1 : 2;
                }
        return 0;
    }
    int CurrentRow() const override { return Current; }
    // Does not look for an existing row, so adding the same article twice gives two rows. The new
    // row becomes the current one.
    int AddRow(const String& A, const String& Alt) override
    {
        TRow R;
        R.Values[Mapping.value(dfArt)] = A;
        R.Values[Mapping.value(dfAltArt)] = Alt;
        Rows.push_back(R);
        return Current = RowCount() - 1;
    }
    bool DeleteRow(int ARow) override
    {
        if (ARow < 0 || ARow >= RowCount())
            return false;
        Rows.erase(Rows.begin() + ARow);
        return true;
    }
    // A row out of range or a column without a value gives an empty string, so callers need no
    // check first.
    String FieldValue(int ARow, const String& C) const override
    {
        return ARow >= 0 && ARow < RowCount() ? Rows[size_t(ARow)].Values.value(C) : String();
    }
    // ARow must be an existing row, as it is not checked here. The value is stored even when
    // Columns does not list C.
    void SetFieldValue(int ARow, const String& C, const String& V) override
    {
        Rows[size_t(ARow)].Values[C] = V;
    }
    void AddFields(const QStringList& ACols) override
    {
        for (const QString& C : ACols)
            if (!Columns.contains(C))
                Columns << C;
    }
    String FieldAssignment(int K) const override { return Mapping.value(K); }
    void SetFieldAssignment(int K, const String& C) override { Mapping[K] = C; }
    // First of three steps: clear the marks, call SetUsed for each article in use, then let
    // CheckUsedEnd drop the unmarked rows. Without any SetUsed in between, the table ends up
    // empty.
    void CheckUsedStart() override
    {
        for (TRow& R : Rows)
            R.Used = false;
    }
    // Either number of a row marks it. The lookup also moves Current to that row.
    void SetUsed(const String& A) override
    {
        if (LocalFindArticle(A) > 0)
            Rows[size_t(Current)].Used = true;
    }
    void CheckUsedEnd() override
    {
        std::erase_if(Rows, [](const TRow& R) { return !R.Used; });
    }
    void ClearAll() override { Rows.clear(); }
    void UpdateDBStructure() override { ++StructureUpdates; }
    // This and the next two getters read the current row, so a find or an add has to come first.
    String GetAdditionals() const override
    {
        return FieldValue(Current, Mapping.value(dfAdditionals));
    }
    String GetSymbols() const override { return FieldValue(Current, Mapping.value(dfSymbol)); }
    String GetPinNames() const override { return FieldValue(Current, Mapping.value(dfPinName)); }
    bool CheckAreMappedFieldsMissing() const override { return MissingFields; }
    bool CheckAreMappedFieldsUsedInListsMissing() const override { return false; }
    int StructureUpdates = 0;
};

// A component table: article, alternative article, price and two more columns.
struct TComponents {
    QStringList Columns{"ART", "ALT", "PRICE", "DESC", "SEARCH"};
    std::vector<QMap<QString, QString>> Records{
        {{"ART", "A1"}, {"ALT", "X1"}, {"PRICE", "10"}, {"DESC", "Relay"}},
        {{"ART", "A2"}, {"ALT", "X2"}, {"PRICE", "20"}, {"DESC", "Fuse"}}};
    QMap<int, QString> Mapping{{dfArt, "ART"},
                               {dfAltArt, "ALT"},
                               {dfPrice1, "PRICE"},
                               {dfDescription, "DESC"},
                               {dfSearch, "SEARCH"}};
    int Current = -1;
    // Counts the FindArticle calls, so a test can prove that the component database was not
    // consulted.
    int Lookups = 0;
    QString File = "/db/components.db";

    // The functions capture this and read the members at call time: a test may change Records,
    // Mapping or File after binding, but this object must outlive the binding.
    TComponentDatabaseBinding Binding()
    {
        TComponentDatabaseBinding B;
        B.IsDatabaseOn = [] { return true; };
        B.DatabaseFileName = [this] { return File; };
        B.TableName = [] { return QStringLiteral("Parts"); };
        B.ColumnNames = [this] { return Columns; };
        B.AssignedFieldName = [this](int K) { return Mapping.value(K); };
        // Same order and results as the project table's search: 1 for an article, 2 for an
        // alternative number, 0 for none. FieldValue reads the record of the last hit, since a
        // miss does not reset Current.
        B.FindArticle = [this](const String& A) {
            ++Lookups;
            for (const int Kind : {dfArt, dfAltArt})
                for (int I = 0; I < int(Records.size()); ++I)
                    if (Records[size_t(I)].value(Mapping.value(Kind)) == A) {
                        Current = I;
                        return Kind == dfArt ? 1 : 2;
                    }
            return 0;
        };
        B.FieldValue = [this](const String& C) {
            return Current >= 0 ? Records[size_t(Current)].value(C) : String();
        };
        return B;
    }
};

} // namespace

class ProjectDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered before the drawing is made, so the factory is there when the drawing asks for
        // its table. Table only borrows the pointer; ownership goes out with the return value. The
        // description column exists but is left unmapped, which later tests build on.
        SetDatabaseDataFactory([this](TObject*) {
            auto Db = std::make_unique<TMemoryProjectDb>();
            Db->Columns = {"ID", "ART", "ALT", "PRICE", "DESC"};
            Db->Mapping = {{dfArt, "ART"}, {dfAltArt, "ALT"}, {dfPrice1, "PRICE"}};
            Table = Db.get();
            return Db;
        });
        D = NewDrawing();
        SetComponentDatabaseBinding(Components.Binding());
        P = AddNamedPage(*D, {"K1", "K2"});
    }
    // Both hooks are global and hold pointers into this fixture, so they must be cleared before it
    // is destroyed.
    void TearDown() override
    {
        SetDatabaseDataFactory(nullptr);
        SetComponentDatabaseBinding({});
    }
    void Place(int I, const QString& AArticle)
    {
        P->Symbols()->Symbol(I)->SymbolTexts()->SetArticle(AArticle);
    }
    QStringList Saved() const
    {
        TStringList L;
        D->GetDBColumnsToSaveToFile(&L);
        QStringList R;
        for (int I = 0; I < L.Count(); ++I)
            R << L.Strings(I);
        return R;
    }
    modeltest::TTestSettings Settings;
    TComponents Components;
    TMemoryProjectDb* Table = nullptr;
    // Declared after Settings and Components, so it is destroyed before them.
    std::unique_ptr<TDrawing> D;
    TDocPage* P = nullptr;
};

TEST_F(ProjectDb, PlacedArticlesGetRowsAlsoByTheirAlternativeNumber)
{
    ASSERT_TRUE(D->HasDatabaseData());
    D->UpdateDataBaseRowComplete("A1", false);
    ASSERT_EQ(Table->RowCount(), 1);
    EXPECT_EQ(Table->Rows[0].Values["PRICE"], "10");
    // Found under its alternative number: the row holds the component's article.
    D->UpdateDataBaseRowComplete("X2", false);
    // The second row comes from a search for X2, yet its ART must be A2, the component's own
    // number.
    ASSERT_EQ(Table->RowCount(), 2);
    EXPECT_EQ(Table->Rows[1].Values["ART"], "A2");
    EXPECT_EQ(Table->Rows[1].Values["ALT"], "X2");
    EXPECT_EQ(Table->Rows[1].Values["DESC"], "Fuse");

    // Changed only in the component table, so the 11 read below cannot come from the row copied
    // earlier with 10.
    Components.Records[0]["PRICE"] = "11";
    String Value;
    EXPECT_EQ(D->UpdateDataBaseField("A1", "PRICE", Value), 0);
    EXPECT_EQ(Value, "11");
    // An unknown column and an unknown article give the same -1.
    EXPECT_EQ(D->UpdateDataBaseField("A1", "NOSUCH", Value), -1);
    EXPECT_EQ(D->UpdateDataBaseField("A9", "PRICE", Value), -1);
    EXPECT_TRUE(D->DeleteDataBaseRow("A1"));
    // Refused although the row of A2 is still there with X2 as its alternative number: deletion
    // goes by the article.
    EXPECT_FALSE(D->DeleteDataBaseRow("X2"));
}

TEST_F(ProjectDb, TheCompleteUpdateFetchesWhatThePagesUse)
{
    Place(0, "A1");
    Place(1, "A2");
    // No symbol places OLD, so the complete update must drop this row while adding A1 and A2.
    Table->AddRow("OLD", "");
    std::vector<Integer> Progress;
    D->OnProjectDbUpdateProgress = [&](Integer A, bool&, const String&) { Progress.push_back(A); };
    D->UpdateDataBasedata(true, false);
    ASSERT_EQ(Table->RowCount(), 2);
    EXPECT_EQ(Table->Rows[0].Values["ART"], "A1");
    EXPECT_EQ(Table->Mapping.value(dfDescription), "DESC");
    // Search columns are not mapped in the copy.
    EXPECT_FALSE(Table->Mapping.contains(dfSearch));
    // The whole sequence is compared, so an additional report would fail too.
    EXPECT_EQ(Progress, (std::vector<Integer>{0, 99000, 100000}));

    // With its only symbol emptied, A2 is no longer used and the two rows become one.
    Place(1, "");
    D->RemoveNotUsedDataBasedata();
    EXPECT_EQ(Table->RowCount(), 1);
}

TEST_F(ProjectDb, SavedColumnsByMode)
{
    // The fixture maps neither the search nor the description column. ID is never expected below,
    // not even in mode 3, because it is an internal column.
    Table->Columns << "SEARCH";
    Table->Mapping[dfSearch] = "SEARCH";
    Table->Mapping[dfDescription] = "DESC";
    const std::vector<std::pair<int, QStringList>> Cases{
        {0, {}},
        {1, {"ART", "ALT"}},
        {2, {"ART", "ALT", "PRICE", "DESC"}},
        {3, {"ART", "ALT", "PRICE", "DESC", "SEARCH"}}};
    for (const auto& [Mode, Columns] : Cases) {
        SCOPED_TRACE(Mode);
        Settings->SetDBFieldsInPro(Mode);
        EXPECT_EQ(Saved(), Columns);
    }
}

TEST_F(ProjectDb, ExcludedColumnsAreNeverSaved)
{
    Settings->SetDBFieldsInPro(3);
    Settings->DBFieldsExclPro()->Add("price");
    // The exclusion "price" removes PRICE, so case does not count. DESC has no mapping here and is
    // still saved in mode 3.
    EXPECT_EQ(Saved(), (QStringList{"ART", "ALT", "DESC"}));
}

TEST_F(ProjectDb, AdditionalArticlesComeAlong)
{
    Components.Columns << "ADD";
    Components.Mapping[dfAdditionals] = "ADD";
    // Two additional articles, separated by a semicolon and a space; only the first has a record.
    Components.Records[0]["ADD"] = "A2; NOSUCH";
    Table->Columns << "ADD";
    Table->Mapping[dfAdditionals] = "ADD";
    D->UpdateDataBaseRowComplete("A1", false);
    // A1 and its additional A2; an additional article the database does not know adds nothing.
    ASSERT_EQ(Table->RowCount(), 2);
    EXPECT_EQ(Table->Rows[1].Values["ART"], "A2");
    EXPECT_EQ(Table->Rows[1].Values["DESC"], "Fuse");
    // Both are marked used while a page places A1.
    Place(0, "A1");
    // Three rows now. A1 is placed, A2 stays as its additional article, and STALE goes, which
    // leaves two.
    Table->AddRow("STALE", "");
    D->RemoveNotUsedDataBasedata();
    EXPECT_EQ(Table->RowCount(), 2);
}

TEST_F(ProjectDb, RememberedSettingsNoticeChangedMappings)
{
    bool Canceled = true;
    int Calls = 0;
    const TOnDbSettingsChanged Count = [&](bool, bool, const String&, const String&, const String&,
                                           bool&) { ++Calls; };
    // Nothing remembered: a change, the callback is not asked.
    EXPECT_TRUE(D->CheckDBSettingsHasChanged(Count, Canceled));
    // Canceled started as true, so this shows that the check itself resets it.
    EXPECT_FALSE(Canceled);
    EXPECT_EQ(Calls, 0);
    D->SaveLastDBSettings();
    EXPECT_EQ(D->ApplicationData()->ReadString("LastDB", "DatabaseOn", ""), "Yes");
    EXPECT_EQ(D->ApplicationData()->ReadString("LastDB", "dfPrice1", ""), "PRICE");
    // A kind without a mapped column leaves no key behind.
    EXPECT_FALSE(D->ApplicationData()->KeyExists("LastDB", "dfType"));
    EXPECT_FALSE(D->CheckDBSettingsHasChanged(Count, Canceled));

    // A changed search mapping alone does not count as a change, in line with search columns
    // staying out of the project copy.
    Components.Mapping[dfSearch] = "DESC";
    EXPECT_FALSE(D->CheckDBSettingsHasChanged(Count, Canceled));
    Components.Mapping[dfPrice1] = "DESC";
    String Log;
    // Both start opposite to the expected values, so the test fails if the callback is not called.
    bool Db = true, Mapping = false;
    EXPECT_TRUE(D->CheckDBSettingsHasChanged(
        [&](bool ADb, bool AMap, const String&, const String&, const String& ALog, bool&) {
            Db = ADb;
            Mapping = AMap;
            Log = ALog;
        },
        Canceled));
    EXPECT_FALSE(Db);
    EXPECT_TRUE(Mapping);
    // Only the price is logged, although the search mapping differs from the remembered one as
    // well.
    EXPECT_EQ(Log, "dfPrice1:PRICE->DESC");

    // Another file is another database; its name is compared, never opened.
    Components.File = "/db/other.db";
    EXPECT_TRUE(D->CheckDBSettingsHasChanged(
        [&](bool ADb, bool, const String&, const String&, const String&, bool&) { Db = ADb; },
        Canceled));
    EXPECT_TRUE(Db);
}

TEST_F(ProjectDb, ALockedProjectDatabaseIsNeverUpdated)
{
    Place(0, "A1");
    Table->MissingFields = true;
    // A row and missing fields together call for an update, so only the lock can hold it back.
    Table->AddRow("A1", "");
    D->SetLockProjectDb(true);
    EXPECT_FALSE(D->CheckAndFullUpdateProjectDB());
    // The lock has to be tested before any lookup, not just before writing.
    EXPECT_EQ(Components.Lookups, 0);
    D->SetLockProjectDb(false);
    EXPECT_TRUE(D->CheckAndFullUpdateProjectDB());
    EXPECT_GT(Components.Lookups, 0);
    // Without rows only the structure is brought up to date.
    Table->Rows.clear();
    EXPECT_FALSE(D->CheckAndFullUpdateProjectDB());
    // Counted over the whole test, so the full update above must not have touched the structure
    // this way.
    EXPECT_EQ(Table->StructureUpdates, 1);
}

TEST(ProjectDbValues, YesAndNo)
{
    EXPECT_EQ(BoolToYesNo(true), "Yes");
    // Each default is the opposite of the expected answer, so the text must have been understood,
    // whatever its case or outer blanks. An unknown word such as "maybe" gives the default.
    EXPECT_TRUE(YesNoToBool(" yes ", false));
    EXPECT_FALSE(YesNoToBool("NO", true));
    EXPECT_TRUE(YesNoToBool("maybe", true));
    EXPECT_EQ(GetDBFieldKindName(dfAddOn), "dfAddOn");
    EXPECT_EQ(GetDBFieldKindName(dfPrice1), "dfPrice1");
    // Unloaded library: nothing is found, nothing changes.
    SetComponentDatabaseBinding({});
    // A cleared binding must still be callable and answer 0, so callers need not ask first whether
    // one is set.
    EXPECT_EQ(ComponentDatabaseBinding().FindArticle("A1"), 0);
    EXPECT_FALSE(HasComponentDatabaseBinding());
}
