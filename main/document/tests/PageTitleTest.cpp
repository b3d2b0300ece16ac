/*
 * Tests the page settings kept in application data sections, namely title formats, first and last
 * items and the mechanical load field, and how FullTitle builds its text from them. Further cases
 * cover the symbol read from the current database record, the printed time and the row of data
 * fields that serves as a list page's template. The database callbacks and the printed-time flag
 * are shared by the whole process, so the tests put them back after use.
 */
#include "DocumentTestHelpers.h"

#include "document/DocPageTitle.h"
#include "model/ApplicationData.h"
#include "symbols/DataFields.h"
#include "symbols/RegisterSymbols.h"

#include <gtest/gtest.h>

using namespace doctest;

namespace {

const QString TitleSec = QStringLiteral("[PageTitle]");
const QString MechSec = QStringLiteral("[MechLoad]");

TDataField* AddField(TDocPage& APage, Integer ANumber, Integer AX, Integer AY,
                     bool ANextData = false)
{
    // The container is created for the first field and reused by later calls. The returned pointer
    // lets a test check identity and order.
    if (!APage.DataFields())
        APage.SetDataFields(new TDataFields);
    auto* F = new TDataField(QStringLiteral("F%1").arg(ANumber), 0, 250, 0, to_LB, 0, {AX, AY, 0});
    F->SetDataNo(ANumber);
    F->SetNextData(ANextData);
    APage.InsertText(F);
    return F;
}

// A stand-in component database whose current record holds AValue in every field.
struct ScopedDatabase {
    explicit ScopedDatabase(const QString& AValue)
    {
        // The callbacks map a kind to a field name, read a field and convert a value. Only the
        // mechanical symbol kind is mapped, to "MEC", and only that field yields AValue; other
        // names read as blank.
        SetPageComponentDatabase(
            {[](Integer AKind) {
                 return AKind == DBFieldKindMecSymbol ? QStringLiteral("MEC") : QString();
             },
             [AValue](const String& AField) { return AField == "MEC" ? AValue : QString(); },
             [](const String& V) { return V; }});
    }
    // Removes the callbacks at the end of the scope, also when a fatal assertion leaves the test
    // early.
    ~ScopedDatabase() { SetPageComponentDatabase({}); }
};

} // namespace

TEST(PageTitle, FormatsReadTheirDefaultsAndOnlyTheSecondIsWritten)
{
    std::unique_ptr<TDocPage> P(NewPage("1"));
    TApplicationData& A = *P->ApplicationData();
    // Reading the first format leaves the section untouched, while reading the second stores its
    // default.
    EXPECT_EQ(P->TitleFormat1(), "%s %s");
    EXPECT_FALSE(A.KeyExists(TitleSec, "Format1"));
    EXPECT_EQ(P->TitleFormat2(), "%s %s..%s");
    EXPECT_EQ(A.ReadString(TitleSec, "Format2", ""), "%s %s..%s");

    std::unique_ptr<TDocPage> Q(NewPage("2"));
    // A stored "$$" reads as the default, and that read also replaces the stored text.
    Q->ApplicationData()->WriteString(TitleSec, "Format1", "$$");
    EXPECT_EQ(Q->TitleFormat1(), "%s %s");
    EXPECT_EQ(Q->ApplicationData()->ReadString(TitleSec, "Format1", ""), "%s %s");
}

TEST(PageTitle, ItemsWrittenBlankAreWrittenOnce)
{
    std::unique_ptr<TDocPage> P(NewPage("1"));
    TApplicationData& A = *P->ApplicationData();
    // On a new page even a blank item creates its key. Once the key is erased behind the page's
    // back, setting two blanks writes nothing, since they equal the blank value already cached.
    P->SetFirstItem("");
    EXPECT_TRUE(A.KeyExists(TitleSec, "FirstItem"));
    EXPECT_EQ(P->FirstItem(), "");
    A.EraseKey(TitleSec, "FirstItem");
    P->SetFirstItem("  ");
    EXPECT_FALSE(A.KeyExists(TitleSec, "FirstItem")) << "the cache knows it is empty";
    P->SetLastItem("X9");
    EXPECT_EQ(P->LastItem(), "X9");
    EXPECT_EQ(A.ReadString(TitleSec, "LastItem", ""), "X9");
    // A copy reads the copied section again.
    std::unique_ptr<TDocPage> C(P->CreateCompatibleCopy());
    EXPECT_EQ(C->LastItem(), "X9");
}

TEST(PageTitle, FullTitle)
{
    struct TRow {
        const char* Case;
        bool ItemsInTitle;
        const char* First;
        const char* Last;
        const char* Format1; // nullptr: not stored
        const char* Format2;
        const char* Expected;
    };
    // The first item decides: without it the title stands alone, even if a last item exists. One
    // item uses Format1, both use Format2. A format that doesn't suit its string arguments gives
    // an empty result: "%s %s %s" wants three where two are supplied, "%d" wants a number, and
    // "%*s" would take its width from the arguments.
    const TRow Rows[] = {
        {"items not in the title", false, "A", "B", nullptr, nullptr, "T"},
        {"no first item", true, "", "B", nullptr, nullptr, "T"},
        {"first item only", true, "A", "", nullptr, nullptr, "T A"},
        {"first and last", true, "A", "B", nullptr, nullptr, "T A..B"},
        {"own format", true, "A", "B", nullptr, "%s (%s-%s)", "T (A-B)"},
        {"too many placeholders", true, "A", "", "%s %s %s", nullptr, ""},
        {"a number placeholder", true, "A", "B", nullptr, "%s %d %s", ""},
        {"a width from the arguments", true, "A", "B", nullptr, "%*s", ""},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Case);
        std::unique_ptr<TDocPage> P(NewPage("1"));
        P->SetTitle("T");
        P->SetItemsInTitle(R.ItemsInTitle);
        if (R.Format1)
            P->ApplicationData()->WriteString(TitleSec, "Format1", R.Format1);
        if (R.Format2)
            P->ApplicationData()->WriteString(TitleSec, "Format2", R.Format2);
        P->SetFirstItem(R.First);
        P->SetLastItem(R.Last);
        EXPECT_EQ(P->FullTitle(), R.Expected);
    }
}

TEST(PageTitle, MechanicalLoadSettings)
{
    std::unique_ptr<TDocPage> P(NewPage("1"));
    P->SetMechLoadDBField("SYM");
    P->SetMechLoadSearchStr("S*");
    EXPECT_EQ(P->MechLoadDBField(), "SYM");
    EXPECT_EQ(P->MechLoadSearchStr(), "S*");
    // Blanking the field drops the whole section, and the search string goes with it.
    P->SetMechLoadDBField("");
    EXPECT_FALSE(P->ApplicationData()->SectionExists(MechSec));
    EXPECT_EQ(P->MechLoadSearchStr(), "");

    // Without its own field a mounting-plane page takes the database's mapped field.
    EXPECT_EQ(P->MechLoadDBField(), "");
    P->SetPageType(pt_GroundPlane);
    EXPECT_EQ(P->MechLoadDBField(), "") << "database library not loaded";
    // The record's value "x" plays no part here: the fallback returns the name of the mapped
    // field.
    const ScopedDatabase Db("x");
    EXPECT_EQ(P->MechLoadDBField(), "MEC");
    // The callbacks are still installed, so the blank result comes from the page type alone.
    P->SetPageType(pt_Schematic);
    EXPECT_EQ(P->MechLoadDBField(), "");
}

TEST(PageTitle, MechanicalSymbolOfTheCurrentRecord)
{
    std::unique_ptr<TDocPage> P(NewPage("1", pf_Normal));
    P->SetPageType(pt_GroundPlane);
    EXPECT_EQ(P->GetDBMecSymbol(), "") << "database library not loaded";
    // Values are trimmed. A leading "#" keeps the case, other text is raised to capitals, and
    // "(ignore)" in either case yields nothing, even with text after it.
    const struct {
        const char* Value;
        const char* Expected;
    } Rows[] = {
        {"#x", "#x"},     {"  #lower ", "#lower"},  {"(ignore) rail", ""},
        {"(IGNORE)", ""}, {" rail-35 ", "RAIL-35"}, {"", ""},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Value);
        const ScopedDatabase Db(R.Value);
        EXPECT_EQ(P->GetDBMecSymbol(), R.Expected);
    }
}

TEST(PageTitle, PrintedTimeOnlyForPagesThatShowIt)
{
    RegisterSymbols();
    std::unique_ptr<TDocPage> P(NewPage("1"));
    P->SetPrintedTime(5);
    // Cleared after the initial time is set, so that a raised flag below can come only from
    // SetPrintedTimeIfUsed.
    SetPrintedTimeChanged(false);
    P->SetPrintedTimeIfUsed(77);
    EXPECT_EQ(P->PrintedTime(), 5);
    EXPECT_FALSE(PrintedTimeChanged());

    // Field 310 makes the page show the time; before it was added, 77 was ignored and 5 stayed.
    AddField(*P, 310, 0, 0);
    EXPECT_TRUE(P->DataFieldInUse(310, ""));
    EXPECT_FALSE(P->DataFieldInUse(311, ""));
    P->SetPrintedTimeIfUsed(77);
    EXPECT_EQ(P->PrintedTime(), 77);
    EXPECT_TRUE(PrintedTimeChanged());
    SetPrintedTimeChanged(false);
}

TEST(PageTitle, RowTemplateOfAListPage)
{
    RegisterSymbols();
    std::unique_ptr<TDocPage> P(NewPage("1", pf_Term));
    // Inserted out of order on purpose: the result must run by X, 1000, 5000, 9000, along the row
    // at Y 20000. Field 103 is marked as next data and starts the following row, so it is left
    // out.
    TDataField* Right = AddField(*P, 102, 5000, 20000);
    AddField(*P, 103, 0, 15000, true);
    TDataField* Left = AddField(*P, 101, 1000, 20000);
    AddField(*P, 12, 0, 30000); // not a terminal list field
    TDataField* Sym = AddField(*P, 305, 9000, 20000);
    const std::vector<TDataField*> Expected{Left, Right, Sym};
    EXPECT_EQ(P->GetDataFieldLine(), Expected);

    std::unique_ptr<TDocPage> Diagram(NewPage("2"));
    AddField(*Diagram, 101, 1000, 20000);
    // The same field on a page without a list function gives no row.
    EXPECT_TRUE(Diagram->GetDataFieldLine().empty());

    // A first field that starts a row still opens the result.
    std::unique_ptr<TDocPage> Q(NewPage("3", pf_Cable));
    // Both fields carry the next-data mark. The upper one, at Y 100, opens the row, and the one at
    // 50 ends it.
    TDataField* First = AddField(*Q, 150, 0, 100, true);
    AddField(*Q, 151, 0, 50, true);
    EXPECT_EQ(Q->GetDataFieldLine(), std::vector<TDataField*>{First});

    TStringList Names;
    P->GetSymbolDataFieldNames(&Names);
    // Of the five fields on the page only 305 counts as symbol data.
    EXPECT_EQ(Names.Text().trimmed(), "F305");
}
