// The page, symbol, symbol text and pin members of IApp on the sample symbol library.

#include "OldAppFixture.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPageTitle.h"
#include "document/PageReference.h"
#include "model/ApplicationData.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/tests/LineTestSupport.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <tuple>

using namespace oldapptest;

namespace {

// Runs the automation calls of App against a four-page project that SetUp makes anew for each
// test, then checks the outcome through App's own getters and on the document objects behind them.
// Tests hold symbols as integer handles; Symbol() turns a handle back into the object, searching
// with page -1 so that a moved symbol is still found. App works on one current project: NewProject
// makes the new one current, so a test with two projects picks the right one with SetOleProject
// before it goes on. Page and pin indexes count from 0, and 1000 coordinate units are 1 mm.
struct OldAppSymbols : OldAppFixture {
    // Id of the fixture's own project, 0 until SetUp has run. DrawingOf and Window take it, as do
    // the App calls that name a project.
    std::int32_t Project = 0;
    void SetUp() override
    {
        OldAppFixture::SetUp();
        // Four pages make 0 to 3 the valid indexes and 4 the first one past the end; tests use
        // both edges.
        Project = NewProject("Plan.PRO", 4);
    }
    // Goes by Project, whatever project App works on at the moment. In a test with two projects,
    // Page() and an App call can therefore mean different drawings.
    TDocPage* Page(int AIndex) const { return DrawingOf(Project)->Pages()->Page(AIndex); }
    TGdrSymbol* Symbol(std::int32_t AHandle) const
    {
        return kvn::oldapp::FindSymbol(-1, AHandle).Symbol;
    }
    // A make contact (pins 5 mm above and below its origin) at (X, Y) of page APage.
    std::int32_t Contact(int APage, Integer X = 50000, Integer Y = 50000,
                         const char* AFile = "IEC_NO.SYM")
    {
        const std::int32_t H = App.PlaceSymbol(ShippedSymbolFile(AFile), APage, X, Y, 0, 0);
        // A non-fatal check, because the ASSERT forms need a function that returns void. After a
        // failure the caller goes on with handle 0.
        EXPECT_NE(H, 0) << AFile;
        return H;
    }
    // A line from the contact's upper pin upwards, joined.
    TGdrLine* LineToUpperPin(int APage, Integer X = 50000, Integer Y = 55000)
    {
        // The defaults match those of Contact(): its origin at Y 50000 puts the upper pin at
        // 55000, so the line runs from (50000, 55000) to (50000, 75000). A contact placed
        // elsewhere needs matching coordinates here, or the line end misses the pin.
        TGdrLine* L = linetest::MakeLine({{X, Y}, {X, Y + 20000}});
        L->SetElectrical(true);
        Page(APage)->InsertLine(L);
        // Joins are made for a page index, so the line has to be on the page first. The index
        // counts in App's current project while Page() uses the fixture's, so the two must be the
        // same when this runs.
        App.CreateJoins(APage);
        return L;
    }
};

} // namespace

// NewPage goes to a page that exists and otherwise appends a single one, however far off the index
// is: with 4 pages, 4 makes the page at index 4, and 100 then makes the one at index 5.
TEST_F(OldAppSymbols, PagesAreAddedCopiedAndRead)
{
    EXPECT_EQ(App.GetPageCount(), 4);
    // Set by hand, so that the checks below tell which of the two NewPage calls clears it.
    DrawingOf(Project)->SetSaved(true);
    App.NewPage(2);
    EXPECT_TRUE(DrawingOf(Project)->Saved()) << "going to a page changes nothing";
    App.NewPage(4);
    EXPECT_EQ(App.GetPageCount(), 5);
    EXPECT_EQ(App.GetCurrentPageIndex(), 4);
    EXPECT_FALSE(DrawingOf(Project)->Saved()) << "an appended page is a change";
    App.NewPage(100);
    EXPECT_EQ(App.GetPageCount(), 6);
    EXPECT_EQ(App.GetCurrentPageIndex(), 5);
    App.NewPage(1);
    EXPECT_EQ(App.GetPageCount(), 6);
    EXPECT_EQ(App.GetCurrentPageIndex(), 1);

    const std::int32_t Other = NewProject("Other.PRO", 2);
    // Lands in Other, which NewProject has just made current; the count of 1 at the end of this
    // block relies on that.
    Contact(0);
    EXPECT_TRUE(App.SetOleProject(Other));
    // Project has 6 pages, so target 6 is the place right after the last and is accepted. That
    // makes 7, and target 8 would leave a gap. Source 2 fails because Other has pages 0 and 1. The
    // copy within Project brings the total to 8.
    EXPECT_TRUE(App.CopyPage(Other, Project, 0, 6));
    EXPECT_FALSE(App.CopyPage(Other, Project, 0, 8));
    EXPECT_FALSE(App.CopyPage(Other, Project, 2, 0));
    EXPECT_TRUE(App.CopyPage(Project, Project, 0, 0));
    EXPECT_EQ(DrawingOf(Project)->Pages()->Count(), 8);
    // The new page 2 of Other comes without the contact of its source, while page 0 keeps it.
    EXPECT_TRUE(App.CopyEmptyPage(Other, Other, 0, 2));
    EXPECT_EQ(App.GetPageCount(), 3);
    EXPECT_EQ(App.GetSymbolCount(2), 0);
    EXPECT_EQ(App.GetSymbolCount(0), 1);

    std::int32_t Size = 7, Type = 7, Function = 7;
    // Starts at 0, so the 1.0 expected below must have been written by the call.
    double Scale = 0;
    App.GetPageParms(-1, Size, Type, Function, Scale);
    EXPECT_EQ(Scale, 1.0);
    EXPECT_TRUE(App.SetPageNumber(1, QStringLiteral("12a")));
    QString Number;
    EXPECT_TRUE(App.GetPageNumber(1, Number));
    EXPECT_EQ(Number, QStringLiteral("12a"));
    // Other has pages 0 to 2. The failed call must also empty Number, which still holds "12a" from
    // the call before; otherwise a caller could take the old number for this page's.
    EXPECT_FALSE(App.GetPageNumber(3, Number));
    EXPECT_TRUE(Number.isEmpty());
}

// A plan is built in a project of its own and its pages copied into the user's, which is then
// closed: the title block of a copied page shows the user's project and the title set on the page.
TEST_F(OldAppSymbols, CopiedPageTitleBlockShowsItsProjectAndTitle)
{
    // Finds a field of the page's header symbol by its data number and returns the text it
    // displays. A missing header or field gives a marker text instead of a null access, so the
    // comparison fails with a readable message. It also changes the drawing's current page, where
    // the index counts from 1: page 0 is passed as 1.
    const auto Shown = [this](std::int32_t AProject, int APage, Integer ADataNo) {
        TDrawing* D = DrawingOf(AProject);
        // Drawn as the project's current page.
        D->SetPageIndex(APage + 1);
        TGdrSymbol* Header = D->Pages()->Page(APage)->GetPageHeaders(1);
        TDataFields* Fields = Header ? Header->DataFields() : nullptr;
        for (int I = 0; Fields && I < Fields->Count(); ++I)
            if (Fields->GetItem(I)->DataNo() == ADataNo)
                return Fields->GetItem(I)->GetPASDisplayText().trimmed();
        return QStringLiteral("(no field %1)").arg(ADataNo);
    };
    // The two projects get different titles, so the text of field 11 tells which project a title
    // block reads from.
    DrawingOf(Project)->SetTitle(QStringLiteral("Conveyor drive"));
    const std::int32_t Plan = NewProject("Generated.PRO", 1);
    DrawingOf(Plan)->SetTitle(QStringLiteral("Generated"));
    ASSERT_TRUE(App.PlaceHeader(0, ShippedSymbolFile("TITLE_A3.SYM")));
    App.SetPageTitle(0, QStringLiteral("Cable -W1"));
    EXPECT_EQ(Shown(Plan, 0, 23), QStringLiteral("Cable -W1"));
    EXPECT_EQ(Shown(Plan, 0, 11), QStringLiteral("Generated"));

    ASSERT_TRUE(App.CopyPage(Plan, Project, 0, 4));
    // The source is closed before the checks, so nothing the copied page shows can still come from
    // it. App then needs a current project again, hence the SetOleProject that follows.
    App.CloseProject(Plan, false);
    ASSERT_TRUE(App.SetOleProject(Project));
    EXPECT_EQ(Shown(Project, 4, 11), QStringLiteral("Conveyor drive"));
    EXPECT_EQ(Shown(Project, 4, 23), QStringLiteral("Cable -W1"));
    EXPECT_EQ(Shown(Project, 4, 22), Page(4)->PageNumber());
    // A page of a stored project may hold its title in format 1, where the page object reads it
    // first: a new title replaces it there too.
    Page(4)->SetTitleFormat1(QStringLiteral("Stored title"));
    App.SetPageTitle(4, QStringLiteral("Cable -W2"));
    EXPECT_EQ(TitleKeptInFormat1(*Page(4)), QStringLiteral("Cable -W2"));
    EXPECT_EQ(Shown(Project, 4, 23), QStringLiteral("Cable -W2"));
}

TEST_F(OldAppSymbols, PagePropertiesAndData)
{
    TDocPage* P = Page(1);
    // A page may have no reference object, and the lines below dereference it. The new one is
    // handed over as a unique_ptr, so the page owns it.
    if (!P->PageReference())
        (void)P->SetPageReference(std::make_unique<TPageReference>());
    P->PageReference()->SetActive(true);
    P->PageReference()->SetMainRef(mr_Horizontal);
    // Switching on a reference that is already active keeps its main direction; switching it off
    // also resets that to mr_None.
    App.SetPageReference(1, 1);
    EXPECT_TRUE(P->PageReference()->Active());
    EXPECT_EQ(P->PageReference()->MainRef(), mr_Horizontal);
    App.SetPageReference(1, 0);
    EXPECT_FALSE(P->PageReference()->Active());
    EXPECT_EQ(P->PageReference()->MainRef(), mr_None);
    App.SetPageExclIndexList(1, true);
    EXPECT_TRUE(P->ExcludeIndexList());

    QVariant Fields = 1;
    EXPECT_FALSE(App.GetPageUsedDataFields(1, 1, Fields));
    EXPECT_TRUE(Texts(Fields).isEmpty());
    EXPECT_TRUE(App.GetPageUsedDataFields(2, 1, Fields));

    TDrawing* D = DrawingOf(Project);
    // Takes the first entry until none is left, so that "Drawn by" becomes the sole field, at
    // index 0.
    while (D->LocalAskData()->Count() > 0)
        D->RemoveLocalData(0);
    D->InsertLocalData(0, QStringLiteral("Drawn by"));
    // Two values for one field: the first is stored, the second dropped, and False reports the
    // surplus.
    EXPECT_FALSE(App.SetPageData(1, Array({QStringLiteral("me"), QStringLiteral("beyond")})));
    QVariant Defs, Data;
    EXPECT_TRUE(App.GetPageData(1, Defs, Data));
    EXPECT_EQ(Texts(Defs), QStringList{QStringLiteral("Drawn by")});
    EXPECT_EQ(Texts(Data), QStringList{QStringLiteral("me")});
    EXPECT_FALSE(App.GetPageData(9, Defs, Data));

    // A header name in both the program's and the project's lists comes once.
    D->PageHeaders1()->Clear();
    D->PageHeaders1()->Add(QStringLiteral("OWN_HEAD"));
    D->PageHeaders2()->Add(QStringLiteral("own_head"));
    QVariant Headers;
    App.GetPageHeaders(Headers);
    // The two entries differ in case, so the merged list has to compare names without regard to
    // it.
    EXPECT_EQ(Texts(Headers).filter(QStringLiteral("OWN_HEAD"), Qt::CaseInsensitive).size(), 1);
}

// A page argument limits the search to that page, while -1 looks on whichever page holds the
// symbol. PlaceSymbol answers a page past the end or a missing file with handle 0 and raises
// nothing.
TEST_F(OldAppSymbols, LookupsFollowThePageRule)
{
    EXPECT_EQ(App.PlaceSymbol(ShippedSymbolFile("IEC_NO.SYM"), 4, 0, 0, 0, 0), 0);
    EXPECT_EQ(App.PlaceSymbol(ShippedSymbolFile("MISSING.SYM"), 0, 0, 0, 0, 0), 0);
    const std::int32_t H = Contact(3);
    EXPECT_EQ(App.GetSymbolCount(3), 1);
    EXPECT_EQ(App.GetSymbolHandle(3, 0), H);
    EXPECT_EQ(App.GetSymbolHandle(3, 1), 0);
    // The -7 shows whether a failed lookup writes its results: X must come back as 0, not be left
    // as it was.
    std::int32_t X = -7, Y = -7, Z = -7, Lay = -7;
    App.GetSymbolPos(2, H, X, Y, Z, Lay);
    EXPECT_EQ(X, 0);
    App.GetSymbolPos(-1, H, X, Y, Z, Lay);
    EXPECT_EQ(X, 50000);
    // FoundPage() reports where the last lookup found its symbol. That is shared state, so it is
    // read straight after the call it belongs to.
    EXPECT_EQ(kvn::oldapp::FoundPage(), Page(3));
    // Moved by other means: found again on its new page.
    TGdrSymbol* S = Symbol(H);
    // Takes the symbol out of the page's list without destroying it: the same object goes into
    // page 1 next and keeps its handle.
    Page(3)->Symbols()->DeleteSymbol(S);
    Page(1)->InsertSymbol(S);
    App.GetSymbolPos(-1, H, X, Y, Z, Lay);
    EXPECT_EQ(kvn::oldapp::FoundPage(), Page(1));
    // Ids of other kinds and of removed objects find nothing.
    EXPECT_EQ(App.GetSymbolConnectionCount(-1, Project), 0);
    EXPECT_EQ(App.GetSymbolConnectionCount(-1, H), 2);
    App.RemoveSymbol(-1, H);
    EXPECT_EQ(App.GetSymbolCount(1), 0);
    EXPECT_EQ(App.GetSymbolConnectionCount(-1, H), 0);
    EXPECT_EQ(App.GetSymbolConnectionCount(-1, 0), 0);
}

TEST_F(OldAppSymbols, LayerArgumentCarriesTheDirection)
{
    // The last argument packs two values: the direction above the low 16 bits, the layer in them.
    // 900 * 65536 + 3 is 58982403; divided by 65536 it gives 900, remainder 3. A plain 3 therefore
    // means layer 3 and direction 0.
    const std::int32_t Turned =
        App.PlaceSymbol(ShippedSymbolFile("IEC_NO.SYM"), 0, 0, 0, 0, 900 * 65536 + 3);
    EXPECT_EQ(Symbol(Turned)->Lay(), 3);
    EXPECT_EQ(Symbol(Turned)->Direction(), 900);
    const std::int32_t Plain = App.PlaceSymbol(ShippedSymbolFile("IEC_NO.SYM"), 0, 0, 0, 0, 3);
    EXPECT_EQ(Symbol(Plain)->Lay(), 3);
    EXPECT_EQ(Symbol(Plain)->Direction(), 0);
    std::int32_t Type = -1;
    EXPECT_TRUE(App.GetSymbolType(0, Plain, Type));
    App.SetSymbolType(0, Plain, st_Terminal);
    EXPECT_TRUE(App.GetSymbolType(0, Plain, Type));
    EXPECT_EQ(Type, st_Terminal);
    EXPECT_EQ(Symbol(Plain)->SymbolType2(), st_None);
    QString Name;
    App.GetSymbolFileName(0, Plain, Name);
    EXPECT_TRUE(Name.endsWith(QStringLiteral("IEC_NO.SYM"), Qt::CaseInsensitive));
    QVariant Names;
    App.GetSymbolFileNames(Names);
    // Both symbols come from the same file, which is listed once.
    EXPECT_EQ(Texts(Names).size(), 1);
    // Answers False although the quantity is taken over, as the next check shows, so the result
    // can't be read as success or failure.
    EXPECT_FALSE(App.SetSymbolQuantity(0, Plain, 2.0));
    EXPECT_EQ(Symbol(Plain)->Quantity(), 2.0);
}

// While a line is joined to a pin, turning, mirroring and moving to another page are refused
// without an exception, and the symbol stays as it was. A move within the page is allowed and
// takes the line end along. Once the line is gone, the same calls go through.
TEST_F(OldAppSymbols, SymbolsWithLinesStayWhereTheLinesHoldThem)
{
    const std::int32_t H = Contact(0);
    TGdrLine* L = LineToUpperPin(0);
    // Which index the upper pin has is left open; the joined one is looked up and used from here
    // on.
    ASSERT_TRUE(App.GetSymbolConnectionJoined(0, H, 0) || App.GetSymbolConnectionJoined(0, H, 1));
    const int Pin = App.GetSymbolConnectionJoined(0, H, 0) ? 0 : 1;
    EXPECT_GE(App.GetSymbolConnectionJoinIndex(0, H, Pin), 0);

    App.RotateSymbol(0, H, 900);
    EXPECT_EQ(Symbol(H)->Direction(), 0);
    EXPECT_FALSE(App.MirrorSymbol(0, H, true, false));
    App.MoveSymbol(0, H, 1, 60000, 50000, 0, 0);
    EXPECT_EQ(App.GetSymbolCount(0), 1);
    EXPECT_EQ(Symbol(H)->X, 50000);
    // Within the page the joined line end follows the pin.
    App.MoveSymbol(0, H, 0, 60000, 50000, 0, 0);
    EXPECT_EQ(Symbol(H)->X, 60000);
    EXPECT_EQ(L->Point(0)->X, 60000);

    // The page's joins are passed along with the line, and its join goes too: the pin then reports
    // join index -1.
    Page(0)->Lines()->RemoveLine(nullptr, false, L, Page(0)->Joins());
    EXPECT_EQ(App.GetSymbolConnectionJoinIndex(0, H, Pin), -1);
    EXPECT_FALSE(App.GetSymbolConnectionJoined(0, H, Pin));
    App.RotateSymbol(0, H, 900);
    EXPECT_EQ(Symbol(H)->Direction(), 900);
    // Free now: to another page, with its layer.
    App.MoveSymbol(0, H, 2, 1000, 2000, 0, 5);
    EXPECT_EQ(App.GetSymbolCount(0), 0);
    EXPECT_EQ(App.GetSymbolCount(2), 1);
    std::int32_t X = 0, Y = 0, Z = 0, Lay = 0;
    App.GetSymbolPos(2, H, X, Y, Z, Lay);
    EXPECT_EQ(std::make_tuple(X, Y, Lay), std::make_tuple(1000, 2000, 5));
}

TEST_F(OldAppSymbols, CablesWiresAndDynamicCables)
{
    // A cable file placed loses its connections.
    TGdrLibType* Type = Window(Project)->LoadLibType(ShippedSymbolFile("IEC_X.SYM"));
    ASSERT_NE(Type, nullptr);
    // The type becomes a cable under a name of its own before it enters the drawing's library, so
    // PlaceSymbol can find it there by the plain name "CABLE_TEST" instead of by a file.
    Type->SetSymbolType1(st_Cable);
    Type->SetLibName(QStringLiteral("CABLE_TEST"));
    DrawingOf(Project)->LibTypes()->InsertLibType(Type, false);
    const std::int32_t Cable = App.PlaceSymbol(QStringLiteral("CABLE_TEST"), 0, 10000, 10000, 0, 0);
    ASSERT_NE(Cable, 0);
    EXPECT_EQ(App.GetSymbolConnectionCount(0, Cable), 0);
    // Adding 1000 gives a handle that no object in the test has. Failure is -1 here, since 0 is a
    // valid result.
    EXPECT_EQ(App.PlaceCableWire(0, Cable + 1000, true, 0, 0, 0), -1);
    // The cable stands at (10000, 10000). The point (10000, 30000) lies straight above it and sets
    // the direction; (30000, 10000) lies to its side and is refused below.
    EXPECT_GE(App.PlaceCableWire(0, Cable, true, 10000, 30000, 0), 0);
    EXPECT_EQ(App.GetSymbolConnectionCount(0, Cable), 1);
    // Another direction than the cable's: refused.
    EXPECT_EQ(App.PlaceCableWire(0, Cable, true, 30000, 10000, 0), -1);
    EXPECT_EQ(App.GetSymbolConnectionCount(0, Cable), 1);

    // Seven elements: one wire of four, three ignored.
    const std::int32_t Dyn =
        App.PlaceDynamicCable(1, 0, 0, Array({1, 20000, 20000, 0, 2, 30000, 20000}));
    ASSERT_NE(Dyn, 0);
    EXPECT_EQ(App.GetSymbolConnectionCount(1, Dyn), 1);
    // Three elements don't fill one group of four, so no cable is placed and the handle is 0.
    EXPECT_EQ(App.PlaceDynamicCable(1, 0, 0, Array({1, 2, 3})), 0);
}

TEST_F(OldAppSymbols, CopySymbolChecksThePageFirst)
{
    const std::int32_t H = Contact(0);
    const std::int32_t Other = NewProject("Copy.PRO", 1);
    // The destination has one page, so page 3 is wrong. Unlike PlaceSymbol, this call raises an
    // exception, and it must do so before anything is inserted, as the count of 0 shows.
    EXPECT_THROW(App.CopySymbol(Project, Other, 0, 3, H, 0, 0, 0, 0), kvn::EOleException);
    EXPECT_EQ(DrawingOf(Other)->Pages()->Page(0)->SymbolCount(), 0);
    const std::int32_t Copy = App.CopySymbol(Project, Other, 0, 0, H, 1000, 1000, 0, 2);
    ASSERT_NE(Copy, 0);
    EXPECT_NE(Copy, H);
    // The copy's library type is the destination's own.
    App.SetOleProject(Project);
    TGdrLibType* Mine = Symbol(H)->LibType();
    App.SetOleProject(Other);
    TGdrLibType* Theirs = Symbol(Copy)->LibType();
    EXPECT_NE(Mine, Theirs);
    // If the copy shared the source's type, it would depend on a project that can be closed on its
    // own.
    EXPECT_EQ(Theirs->Owner(), DrawingOf(Other)->LibTypes());
    EXPECT_EQ(Symbol(Copy)->Lay(), 2);
}

TEST_F(OldAppSymbols, BoxesStatesAndVisibility)
{
    const std::int32_t H = Contact(0);
    // Box types: 2 is the symbol's own box, 0 the drawn one, 1 the one with every text. Elements 0
    // and 1 are the lower bounds, 2 and 3 the upper.
    std::int32_t Own[4] = {}, Drawn[4] = {}, WithTexts[4] = {};
    App.GetSymbolBox(0, H, 2, Own[0], Own[1], Own[2], Own[3]);
    App.GetSymbolBox(0, H, 0, Drawn[0], Drawn[1], Drawn[2], Drawn[3]);
    App.GetSymbolBox(0, H, 1, WithTexts[0], WithTexts[1], WithTexts[2], WithTexts[3]);
    EXPECT_LT(Own[0], Own[2]);
    EXPECT_LT(Own[1], Own[3]);
    EXPECT_LE(WithTexts[0], Drawn[0]);
    EXPECT_GE(WithTexts[2], Drawn[2]);
    // Both boxes are relative to the insertion point: the drawn one holds the own one, and far
    // from the origin neither moves.
    EXPECT_LE(Drawn[0], Own[0]);
    EXPECT_LE(Drawn[1], Own[1]);
    EXPECT_GE(Drawn[2], Own[2]);
    EXPECT_GE(Drawn[3], Own[3]);
    App.MoveSymbol(0, H, 0, -5000000, -5000000, 0, 1);
    std::int32_t FarOwn[4] = {}, FarDrawn[4] = {};
    App.GetSymbolBox(0, H, 2, FarOwn[0], FarOwn[1], FarOwn[2], FarOwn[3]);
    App.GetSymbolBox(0, H, 0, FarDrawn[0], FarDrawn[1], FarDrawn[2], FarDrawn[3]);
    EXPECT_TRUE(std::equal(FarOwn, FarOwn + 4, Own));
    EXPECT_TRUE(std::equal(FarDrawn, FarDrawn + 4, Drawn));
    // A text far to the right widens the box with every text (type 1) always, the drawn box
    // (type 0) only when it is shown and not blank.
    const auto Right = [&](int AType) {
        std::int32_t B[4] = {};
        App.GetSymbolBox(0, H, AType, B[0], B[1], B[2], B[3]);
        return B[2];
    };
    // The text position is absolute, unlike the boxes. With the symbol at X -5000000, the text
    // starts 100000 to the right of its insertion point, which is the limit the checks compare
    // with.
    App.SetSymbolArticlePos(0, H, -5000000 + 100000, -5000000, 0);
    for (const auto& [Text, Shown, Drawn0] :
         {std::tuple{"A-VERY-LONG-ARTICLE", 0, false}, std::tuple{"   ", 1, false},
          std::tuple{"A-VERY-LONG-ARTICLE", 1, true}}) {
        App.SetSymbolText(0, H, QString(), QString(), QString::fromLatin1(Text), QString());
        App.SetSymbolArticleData(0, H, -1, -1, -1, -1, -1, -1, Shown, -1);
        EXPECT_EQ(Right(0) >= 100000, Drawn0) << Text << " shown " << Shown;
        EXPECT_GE(Right(1), 100000) << Text << " shown " << Shown;
    }
    EXPECT_TRUE(App.SetObjectVisible(0, 0, H, false));
    EXPECT_FALSE(Symbol(H)->Visible());
    EXPECT_FALSE(App.SetObjectVisible(0, 2, H, true));
    EXPECT_TRUE(App.HighLightSymbol(0, H, 3));
    // True for an unknown handle as well, so the result doesn't tell whether a symbol was found.
    EXPECT_TRUE(App.HighLightSymbol(0, H + 1000, 3));
    // Both start at 5, so the 0 checked after the failed call must come from that call.
    std::int32_t Group = 5, Pos = 5;
    EXPECT_FALSE(App.GetSymbolCompGroup(0, H + 1000, Group, Pos));
    EXPECT_EQ(Group, 0);
    EXPECT_TRUE(App.GetSymbolCompGroup(0, H, Group, Pos));
}

TEST_F(OldAppSymbols, SymbolTextsAndTextData)
{
    const std::int32_t H = Contact(0);
    // The full name is split at its signs into function "=G1", location "+A1" and name "-K1". The
    // first two are also entered in the drawing's lists of reference ids.
    App.SetSymbolText(0, H, QStringLiteral("=G1+A1-K1"), QStringLiteral("T"), QStringLiteral("A"),
                      QStringLiteral("F"));
    TReferenceIDs* Ids = DrawingOf(Project)->ReferenceIDs();
    ASSERT_NE(Ids->List(asFunction), nullptr);
    EXPECT_NE(Ids->List(asFunction)->TextFindReferenceID(QStringLiteral("=G1")), nullptr);
    EXPECT_NE(Ids->List(asLocation)->TextFindReferenceID(QStringLiteral("+A1")), nullptr);
    QString Function, Location, Name, Sub;
    EXPECT_TRUE(App.GetReferenceID(0, H, Function, Location, Name, Sub));
    EXPECT_EQ(Function, QStringLiteral("=G1"));
    EXPECT_EQ(Location, QStringLiteral("+A1"));
    EXPECT_EQ(Name, QStringLiteral("-K1"));
    // The parts are replaced as a set: the empty location clears "+A1", and "K7" is kept as given,
    // with no sign added.
    EXPECT_TRUE(App.SetReferenceID(0, H, QStringLiteral("=G2"), QString(), QStringLiteral("K7"),
                                   QString()));
    EXPECT_TRUE(App.GetReferenceID(0, H, Function, Location, Name, Sub));
    EXPECT_EQ(std::make_tuple(Function, Location, Name),
              std::make_tuple(QStringLiteral("=G2"), QString(), QStringLiteral("K7")));
    EXPECT_FALSE(App.GetReferenceID(0, H + 1000, Function, Location, Name, Sub));
    EXPECT_TRUE(App.SetReferenceID(1, 0, QStringLiteral("=P"), QStringLiteral("+L"), {}, {}));
    EXPECT_TRUE(App.GetReferenceID(1, 0, Function, Location, Name, Sub));
    EXPECT_EQ(std::make_tuple(Function, Location),
              std::make_tuple(QStringLiteral("=P"), QStringLiteral("+L")));

    TGdrText* NameText = Symbol(H)->SymbolTexts()->NameText();
    const Integer Width = NameText->StoredWidth();
    const TColor Pen = NameText->PenIndex();
    // A value of -1 leaves its property alone, which the width and pen noted beforehand prove.
    // Heights are passed a hundred times larger than they are stored: 3500 becomes 35.
    App.SetSymbolNameData(0, H, -1, 3500, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(NameText->Height(), 35);
    EXPECT_EQ(NameText->StoredWidth(), Width);
    EXPECT_EQ(NameText->PenIndex(), Pen);
    // The seventh value after the handle is a state rather than a flag: 2 forces the text visible,
    // 0 makes it invisible. The sixth switches bold and the eighth is the direction.
    App.SetSymbolNameData(0, H, -1, -1, -1, -1, 4, 1, 2, 900);
    EXPECT_TRUE(NameText->Bold());
    EXPECT_TRUE(NameText->ForceVisible());
    EXPECT_EQ(NameText->Direction(), 900);
    App.SetSymbolNameData(0, H, -1, -1, -1, -1, -1, 0, 0, -1);
    EXPECT_TRUE(NameText->Invisible());
    EXPECT_FALSE(NameText->ForceVisible());
    EXPECT_FALSE(NameText->Bold());
    App.SetSymbolNamePos(0, H, 1, 2, 3);
    EXPECT_EQ(NameText->X, 1);
    // Missing texts change nothing and raise nothing.
    Symbol(H)->SymbolTexts()->SetSymbText(tt_SymbolType, nullptr);
    App.SetSymbolTypeTextData(0, H, 100, 100, 0, 0, 0, 0, 0, 0);
    App.SetSymbolTypeTextPos(0, H, 1, 1, 1);
}

TEST_F(OldAppSymbols, DataFieldsAndApplicationData)
{
    const std::int32_t H = Contact(0);
    auto* Fields = new TDataFields;
    for (const char* N : {"F0", "F1", "F2", "F3"})
        Fields->Add(new TDataField(QString::fromLatin1(N), 0, 30, 0, to_LB, 0, {}));
    Symbol(H)->SetDataFields(Fields);
    EXPECT_EQ(App.GetSymbolDataFieldCount(0, H), 4);
    // Six values for four fields: the surplus is ignored and the answer is still True, whereas
    // SetPageData reports a surplus with False.
    EXPECT_TRUE(App.SetSymbolDataFields(0, H, Array({"a", "b", "c", "d", "e", "f"})));
    // This array starts at index 2, and values go to the fields of the same index: "x" to F2, "y"
    // to F3, while "z" at 4 has no field. F0 and F1 keep "a" and "b".
    EXPECT_TRUE(App.SetSymbolDataFields(0, H, Array({"x", "y", "z"}, 2)));
    QVariant Names, Data;
    EXPECT_TRUE(App.GetSymbolDataFields(0, H, Names, Data));
    EXPECT_EQ(Texts(Names), (QStringList{"F0", "F1", "F2", "F3"}));
    EXPECT_EQ(Texts(Data), (QStringList{"a", "b", "x", "y"}));
    App.SetSymbolDataField(0, H, 1, QStringLiteral("B"));
    QString Name = QStringLiteral("stale"), Text = QStringLiteral("stale");
    App.GetSymbolDataField(0, H, 1, Name, Text);
    EXPECT_EQ(std::make_pair(Name, Text),
              std::make_pair(QStringLiteral("F1"), QStringLiteral("B")));
    App.GetSymbolDataField(0, H, 4, Name, Text);
    EXPECT_TRUE(Name.isEmpty() && Text.isEmpty());
    // Writing to an unknown symbol answers True, reading from it False with the names emptied.
    EXPECT_TRUE(App.SetSymbolDataFields(0, H + 1000, Array({"q"})));
    EXPECT_FALSE(App.GetSymbolDataFields(0, H + 1000, Names, Data));
    EXPECT_TRUE(Texts(Names).isEmpty());

    QString Value = QStringLiteral("stale");
    // Nothing is stored yet: the call fails and empties Value, so the default "d" is not
    // delivered.
    EXPECT_FALSE(App.SymbolApplicationDataReadString(
        0, H, QStringLiteral("Gen"), QStringLiteral("k"), QStringLiteral("d"), Value));
    EXPECT_TRUE(Value.isEmpty());
    EXPECT_FALSE(App.SymbolApplicationDataWriteString(0, H, QStringLiteral("  "),
                                                      QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_TRUE(App.SymbolApplicationDataWriteString(0, H, QStringLiteral("Gen"),
                                                     QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_TRUE(App.SymbolApplicationDataReadString(
        0, H, QStringLiteral("Gen"), QStringLiteral("k"), QStringLiteral("d"), Value));
    EXPECT_EQ(Value, QStringLiteral("v"));
}

TEST_F(OldAppSymbols, PinsTextsSwapsAndPolygons)
{
    const std::int32_t H = Contact(0);
    std::int32_t X = 0, Y = 0, Z = 0;
    App.GetSymbolConnectionPosRel(0, H, 0, X, Y, Z);
    // Which of the two pins has index 0 is left open, so the sign is dropped.
    EXPECT_EQ(std::abs(Y), 5000);
    App.GetSymbolConnectionPosRel(0, H, 2, X, Y, Z);
    EXPECT_EQ(std::make_tuple(X, Y, Z), std::make_tuple(0, 0, 0));

    TConnections* Pins = Symbol(H)->Connections();
    // A pin may lack its text object, and the checks below dereference it.
    for (int I = 0; I < Pins->Count(); ++I)
        if (!Pins->GetItem(I)->PinTexts())
            Pins->GetItem(I)->InitPinTexts(nullptr);
    App.SetSymbolConnectionText(0, H, 0, QStringLiteral("13"), QStringLiteral("f"),
                                QStringLiteral("l"), QStringLiteral("d"));
    QString N, F, L, D;
    App.GetSymbolConnectionText(0, H, 0, N, F, L, D);
    EXPECT_EQ((QStringList{N, F, L, D}), (QStringList{"13", "f", "l", "d"}));
    App.SetSymbolConnTextsVisible(0, H, 3, 1);
    for (int I = 0; I < Pins->Count(); ++I) {
        TPinTexts* T = Pins->GetItem(I)->PinTexts();
        // The second pin was given no name, so visibility is checked where a name text exists.
        if (T->GetPinText(tt_PinName)) {
            EXPECT_TRUE(T->PinTextVisible(tt_PinName)) << I;
        }
        EXPECT_FALSE(T->PinTextVisible(tt_PinFunction)) << I;
    }
    // Text indexes run from 0 to 3, so 4 is refused; 0 is the pin name.
    EXPECT_FALSE(App.SetSymbolConnTextData(0, H, 0, 4, 100, 100, 0, 0, 0, 0, 1, 0));
    EXPECT_TRUE(App.SetSymbolConnTextData(0, H, 0, 0, -1, 2500, -1, -1, -1, -1, -1, -1));
    EXPECT_EQ(Pins->GetItem(0)->PinTexts()->GetPinText(tt_PinName)->Height(), 25);

    // Two pins: -1 swaps them; equal indexes do not.
    EXPECT_TRUE(App.PinSwop(0, H, -1, 0));
    EXPECT_FALSE(App.PinSwop(0, H, 1, 1));
    EXPECT_FALSE(App.PinSwop(0, H, 0, 2));
    const std::int32_t ChangeOver = Contact(1, 50000, 50000, "IEC_CO.SYM");
    ASSERT_EQ(App.GetSymbolConnectionCount(1, ChangeOver), 3);
    // With three pins, -1 doesn't say which two to swap, so both indexes must be given.
    EXPECT_FALSE(App.PinSwop(1, ChangeOver, -1, 0));
    EXPECT_TRUE(App.PinSwop(1, ChangeOver, 0, 2));

    struct TCase {
        int Shape;
        QVariantList Coors;
        bool Result;
    };
    // Shapes 1 and 2 pass with four numbers, a fifth makes shape 1 fail, and shape 3 is refused.
    // Shape 0 reads points of three numbers: ten give (0, 0, 0), (100, 0, 0) and (100, 100, 0)
    // with the 7 left over, while eight give two whole points, too few. The order matters, as the
    // check after the loop expects the 3 points of the last case.
    const TCase Cases[] = {
        {1, {0, 0, 100, 100}, true},
        {1, {0, 0, 100, 100, 5}, false},
        {2, {0, 0, 0, 50}, true},
        {3, {0, 0, 0, 50}, false},
        {0, {0, 0, 0, 100, 0, 0, 100, 100}, false},
        {0, {0, 0, 0, 100, 0, 0, 100, 100, 0, 7}, true},
    };
    for (const TCase& C : Cases) {
        // Kept to show that a refused call leaves the same polygon object in place.
        const TConnectionPolygon* Before = Pins->GetItem(0)->Polygon();
        EXPECT_EQ(App.SetSymbolConnectionpolygon(0, H, 0, C.Shape, 1, 2, Array(C.Coors), 0),
                  C.Result)
            << C.Shape << " " << C.Coors.size();
        if (!C.Result) {
            EXPECT_EQ(Pins->GetItem(0)->Polygon(), Before);
        }
    }
    EXPECT_EQ(Pins->GetItem(0)->Polygon()->Points().Count(), 3);
    // Shape -1 removes the polygon and needs no coordinates.
    EXPECT_TRUE(App.SetSymbolConnectionpolygon(0, H, 0, -1, 0, 0, QVariant(), 0));
    EXPECT_EQ(Pins->GetItem(0)->Polygon(), nullptr);
    EXPECT_FALSE(App.SetSymbolConnectionpolygon(0, H, 5, -1, 0, 0, QVariant(), 0));
}

// Counts the paint events of the window it is installed on. It returns false so that the event
// still reaches the window; true would swallow the paint.
struct TPaintCounter : QObject {
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        Paints += AEvent->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(OldAppSymbols, ManyChangesOnTheShownPagePaintOnce)
{
    TPaintCounter Counter;
    TDocWindow* W = Window(Project);
    W->installEventFilter(&Counter);
    // Lets the paints still pending from opening the project happen before the count starts.
    QCoreApplication::processEvents();
    Counter.Paints = 0;
    const int Page = App.GetCurrentPageIndex();
    for (int K = 0; K < 50; ++K) {
        const std::int32_t H = Contact(Page, 20000 + 5000 * K, 100000);
        App.SetSymbolText(Page, H, QStringLiteral("-K%1").arg(K), {}, {}, {});
        App.RotateSymbol(Page, H, 1800);
    }
    // The loop never lets events run, so 0 means that none of its 150 calls painted directly; they
    // left a request that the next line carries out.
    EXPECT_EQ(Counter.Paints, 0);
    QCoreApplication::processEvents();
    // One paint for all of them: the window shows the changes, once.
    EXPECT_EQ(Counter.Paints, 1);
    W->removeEventFilter(&Counter);
}

// Symbols parked far beside the view (as the plans park their temporary symbols) are placed,
// copied, named, turned and moved without a paint; one placed in view is painted.
TEST_F(OldAppSymbols, ChangesBesideTheViewPaintNothing)
{
    TPaintCounter Counter;
    TDocWindow* W = Window(Project);
    W->installEventFilter(&Counter);
    const int Page = App.GetCurrentPageIndex();
    // Within the 32-bit limit of 2147483647. Park subtracts from it, so no position overflows.
    constexpr Integer Far = 2000000000;
    // Parks a contact and a copy of it at an X of their own for each K: -100000 for 0, -850000 for
    // 5.
    const auto Park = [&](int K) {
        const Integer X = -100000 - 150000 * K;
        const std::int32_t H = Contact(Page, X, Far);
        App.SetSymbolText(Page, H, QStringLiteral("-K%1").arg(K), {}, {}, {});
        App.RotateSymbol(Page, H, 900);
        const std::int32_t Copy =
            App.CopySymbol(Project, Project, Page, Page, H, X, Far - 400000, 0, 0);
        EXPECT_NE(Copy, 0);
        App.MoveSymbol(Page, Copy, Page, X, Far - 800000, 0, -1);
    };
    Park(0);
    // The window settles (the paints the first changes bring) before the count.
    for (int Before = -1; Before != Counter.Paints;) {
        // Starting from -1 guarantees a first round; the loop ends after a round that brought no
        // further paint.
        Before = Counter.Paints;
        QCoreApplication::processEvents();
    }
    Counter.Paints = 0;
    for (int K = 1; K < 6; ++K)
        Park(K);
    QCoreApplication::processEvents();
    EXPECT_EQ(Counter.Paints, 0);
    // The counter-check: without a symbol in view that does paint, the 0 above could also come
    // from a counter that sees nothing.
    Contact(Page, 20000, 100000);
    QCoreApplication::processEvents();
    EXPECT_EQ(Counter.Paints, 1) << "a symbol in view is shown";
    W->removeEventFilter(&Counter);
}
