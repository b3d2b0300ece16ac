/*
 * Runs TListHandler through a small subclass whose items are plain strings, and checks what lands
 * in the data fields. Most tests build pages with the fixture, call Handler to find pages and
 * fields and collect the items, then call UpdateDataFields to fill the pages there are, or
 * UpdateListPages to fit their number as well. Fields have to be found before Collect, which hooks
 * a data function onto the entries found. Questions take their answers from the Answers queue and
 * are kept in Asked; messages go to Errors where a test attaches it.
 */
#include "ListPagesFixture.h"

#include "lists/ListHandler.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

namespace {

using liststest::ListPagesTest;

// Accepts whatever number it is asked about, so the codes used in these tests all pass.
bool AnyField(Integer)
{
    return true;
}

// A handler over a plain list of item texts, the fields showing the item of their row.
class TItemsHandler : public TListHandler {
public:
    TItemsHandler(TDocWindow& AWindow, TPageFunction AKind, QStringList AItems)
        : TListHandler(AWindow, AnyField), Items(std::move(AItems))
    {
        // Set on construction, since several tests call FindListPages directly afterwards without
        // going through Handler.
        SetListPageType(AKind);
    }
    // Searches again for pages and fields after the base reload and hooks them up anew. Collect
    // has to come last, as it works on the entries the search has just made.
    void ReLoad() override
    {
        TListHandler::ReLoad();
        FindListPages();
        FindFields(GetMasterData());
        Collect();
    }
    void Collect()
    {
        // An entry can come without a field, so the pointer is tested before it is hooked.
        for (const TListEntry& E : Entries())
            if (E.Field)
                E.Field->DataFunction = [this](const String&, Integer I, Byte, TDfOptions*,
                                               TDataField*) {
                    // The function holds the handler's pointer and not a copy of the texts: it
                    // reads Items as they are when the field asks, and the handler must still
                    // exist then. An index outside the list gives an empty text, so with five
                    // items both -1 and 5 leave the field blank.
                    return I >= 0 && I < Items.size() ? Items[I] : String();
                };
        SetItemCount(Integer(Items.size()));
        // An empty list starts at -1, an index for which the data function returns an empty text.
        SetFirstItem(Items.isEmpty() ? -1 : 0);
        GetListItems(nullptr);
    }
    // An item without an entry in Skips gets 0, so rows follow each other closely unless a test
    // asks for a gap.
    Integer GetSkipCount(Integer ANext) override { return Skips.value(ANext); }

    QStringList Items;
    // Blank rows to leave before an item, by the item's index from 0.
    QHash<Integer, Integer> Skips;
};

// Consecutive characters from A: Letters(3) gives A, B, C.
QStringList Letters(int ACount)
{
    QStringList R;
    for (int I = 0; I < ACount; ++I)
        R << QString(QChar(u'A' + I));
    return R;
}

class ListHandlerTest : public ListPagesTest {
protected:
    // Returns a handler with its items collected if the search worked. The outcome is in Found and
    // not in the return value, so a test has to check Found before it relies on the entries.
    std::unique_ptr<TItemsHandler> Handler(TPageFunction AKind, const QStringList& AItems,
                                           int AStart = 0)
    {
        auto H = std::make_unique<TItemsHandler>(*Window, AKind, AItems);
        // Attached before the search, so that the messages of a failed search are caught too.
        H->SetErrors(&Errors);
        Found = H->FindPagesAndFields(AStart);
        if (Found)
            H->Collect();
        return H;
    }
    bool Found = false;
};

TEST_F(ListHandlerTest, FindingTheListPages)
{
    // 1 normal, 2 parts master, 3 continuation, 4 second parts master, 5 component list.
    AddListPage(pf_Part, 2, {63});
    AddListPage(pf_Part, 2, {63}, false);
    TDocPage* Second = AddListPage(pf_Part, 2, {63});
    AddListPage(pf_Comp, 2, {61});
    {
        // Nothing of this kind exists, so the search fails and there is no page from which to look
        // for a further list.
        TItemsHandler H(*Window, pf_Index, {});
        EXPECT_FALSE(H.FindListPages()) << "no index pages";
        EXPECT_EQ(H.NextStartPage(), -1);
    }
    TItemsHandler H(*Window, pf_Part, {});
    ASSERT_TRUE(H.FindListPages());
    // Indexes count from 0 and a new window already has one page, so the first list page added has
    // index 1.
    EXPECT_EQ(H.FirstListPage(), 1);
    EXPECT_EQ(H.Number(), 2);
    EXPECT_EQ(H.NextStartPage(), PageOf(Second)) << "the second list's master";
    TItemsHandler Next(*Window, pf_Part, {});
    // Lists of one kind are walked by starting the next handler where the last one stopped. The
    // second list is the single page at index 3, so its next start is 4, although that page
    // belongs to another kind of list.
    Next.SetStartPage(H.NextStartPage());
    ASSERT_TRUE(Next.FindListPages());
    EXPECT_EQ(Next.Number(), 1);
    EXPECT_EQ(Next.NextStartPage(), 4);
    // A start beyond either end of the document finds nothing; it is not moved to the nearest
    // page.
    for (int Start : {99, -5}) {
        TItemsHandler Out(*Window, pf_Part, {});
        Out.SetStartPage(Start);
        EXPECT_FALSE(Out.FindListPages()) << "start " << Start;
    }
    EXPECT_TRUE(Errors.Empty());
}

TEST_F(ListHandlerTest, AListFilledFromAFileIsLeftToTheExternalHandler)
{
    TDocPage* FromFile = AddListPage(pf_Part, 2, {63});
    FromFile->MasterData()->SetExternalUpdated(true);
    AddListPage(pf_Part, 2, {63}, false);
    TDocPage* Next = AddListPage(pf_Part, 2, {63});
    TItemsHandler H(*Window, pf_Part, {});
    // The file list covers indexes 1 and 2, its continuation page included, so the plain handler
    // has to pass over both and begin at 3.
    ASSERT_TRUE(H.FindListPages()) << "the master after the file list starts a list";
    EXPECT_EQ(H.FirstListPage(), PageOf(Next));
    EXPECT_EQ(H.Number(), 1);
    TExtListHandler Ext(*Window, AnyField);
    Ext.SetListPageType(pf_Part);
    ASSERT_TRUE(Ext.FindListPages());
    EXPECT_EQ(Ext.FirstListPage(), PageOf(FromFile));
    // The external handler takes the marked master with its continuation and stops before the next
    // master.
    EXPECT_EQ(Ext.Number(), 2);
    // With both masters marked, nothing is left for the plain handler.
    Next->MasterData()->SetExternalUpdated(true);
    TItemsHandler None(*Window, pf_Part, {});
    EXPECT_FALSE(None.FindListPages());
    EXPECT_EQ(None.NextStartPage(), -1);
}

TEST_F(ListHandlerTest, AOnePageListOnAnOrdinaryPageTakesOnlyHeadSymbols)
{
    // The page keeps its normal function and only its list page type makes it a list. Three fields
    // start a row: one on the page, one in an ordinary symbol and one in the head symbol. The
    // ordinary symbol's is not counted, which leaves 2.
    TDocPage* P = AddPartsPage({"-K1", "-K2"}, {"A1", "A2"});
    P->SetListPageType(pf_Part);
    AddField(*P, 63, 0, 1000, true);
    AddField(*P->Symbols()->Symbol(0), 63, 0, 0, true);
    TGdrSymbol* Head = P->Symbols()->Symbol(1);
    Head->SetSymbolType(st_Head, st_None);
    AddField(*Head, 63, 0, 500, true);
    AddPartsPage({"-K3"}, {"A3"});
    auto H = Handler(pf_Part, {"x"});
    ASSERT_TRUE(Found);
    EXPECT_TRUE(H->SinglePageList());
    EXPECT_EQ(H->Number(), 1);
    // The list ends with its page, so the search goes on at the very next one, whatever that page
    // is.
    EXPECT_EQ(H->NextStartPage(), PageOf(P) + 1);
    EXPECT_EQ(H->NextCount(), 2) << "the page's own field and the head symbol's";
    TDocPage* End = AddPartsPage({"-K4"}, {"A4"});
    End->SetListPageType(pf_Part);
    AddField(*End, 63, 0, 1000, true);
    // Started at the last page of the document, where no following page is left to name.
    auto Last = Handler(pf_Part, {"x"}, PageOf(End));
    EXPECT_EQ(Last->FirstListPage(), PageOf(End));
    EXPECT_EQ(Last->NextStartPage(), -1) << "the last page";
}

// A page of a list without fields (one made from an empty template) is passed over with a word
// and the list's other pages are filled; the list grows from its last page with rows.
TEST_F(ListHandlerTest, PagesWithoutFieldsArePassedOver)
{
    for (const bool BareFirst : {true, false}) {
        SCOPED_TRACE(BareFirst);
        // The pages of the first round stay in the document, so the messages are cleared here and
        // the search below gets its start page explicitly.
        Errors.Clear();
        TDocPage* Bare = BareFirst ? AddListPage(pf_Part, 0, {}) : nullptr;
        // Whichever page comes first is the master, so the page with rows is a continuation when
        // the bare one leads.
        TDocPage* Rows = AddListPage(pf_Part, 2, {63}, !BareFirst);
        if (!BareFirst)
            Bare = AddListPage(pf_Part, 0, {}, false);
        const int Before = Pages().Count();
        auto H = Handler(pf_Part, Letters(3), PageOf(BareFirst ? Bare : Rows));
        ASSERT_TRUE(Found);
        ASSERT_EQ(Errors.Count(), 1);
        EXPECT_TRUE(Errors.Lines()[0].Text.contains(Bare->PageNumber()))
            << Errors.Lines()[0].Text.toStdString();
        EXPECT_EQ(H->PageNextCount(), 2);
        H->SetSilent(true);
        H->UpdateListPages(942, false, false);
        EXPECT_EQ(Pages().Count(), Before + 1) << "one page more for the third row";
        EXPECT_EQ(Column(Rows, 63).join(','), "A,B");
        // Three items on two rows leave C for the new page, whose second row stays blank. It
        // stands directly after the page with rows, even when a bare page used to follow there.
        EXPECT_EQ(Column(Pages().Page(PageOf(Rows) + 1), 63).join(','), "C,")
            << "a copy of the page with rows";
    }
}

TEST_F(ListHandlerTest, AListWithoutFieldsOrRows)
{
    TDocPage* Bare = AddListPage(pf_Part, 0, {});
    Handler(pf_Part, {"x"});
    EXPECT_FALSE(Found);
    ASSERT_EQ(Errors.Count(), 1);
    EXPECT_TRUE(Errors.Lines()[0].Text.contains(Bare->PageNumber()));
    // Takes the bare page out of the search, so that the second half meets only the new list.
    Bare->SetPageFunction(pf_Normal);
    Errors.Clear();
    TDocPage* First = AddListPage(pf_Part, 2, {63});
    // The fields stay but none of them begins a row any more, which fails just as having no fields
    // does.
    for (int I = 0; I < First->DataFields()->Count(); ++I)
        First->DataFields()->GetItem(I)->SetNextData(false);
    Handler(pf_Part, {"x"});
    EXPECT_FALSE(Found);
    ASSERT_EQ(Errors.Count(), 1) << "no field starts a row";
    EXPECT_TRUE(Errors.Lines()[0].Text.contains(First->PageNumber()));
    EXPECT_EQ(Errors.Lines()[0].PageIndex, PageOf(First));
}

TEST_F(ListHandlerTest, AContinuationPageWithoutFieldsGetsTheHeadersOfTheFirst)
{
    // Neither page has fields of its own. The first gets three rows through a symbol in header
    // slot 1, and the continuation has to take them over.
    TDocPage* First = AddListPage(pf_Part, 0, {});
    auto* Type = new TGdrLibType(QStringLiteral("LISTHEAD"));
    auto* Header = new TGdrSymbol(Type, true, true);
    for (int R = 0; R < 3; ++R)
        AddField(*Header, 63, 0, 1000 - R * 100, true);
    (void)First->SetPageHeaders(1, Header);
    TDocPage* Bare = AddListPage(pf_Part, 0, {}, false);
    auto H = Handler(pf_Part, Letters(5));
    ASSERT_TRUE(Found) << (Errors.Empty() ? String() : Errors.Lines()[0].Text).toStdString();
    ASSERT_NE(Bare->GetPageHeaders(1), nullptr);
    // The two pages must not share one symbol, as the fields of each show different rows: with
    // five letters, three on the first page and two on the second.
    EXPECT_NE(Bare->GetPageHeaders(1), Header) << "a copy";
    // Slot 2 was not set on the first page, so there is nothing to copy into it.
    EXPECT_EQ(Bare->GetPageHeaders(2), nullptr);
    EXPECT_EQ(H->NextCount(), 6);
    EXPECT_EQ(H->PagesNextCount(), (std::vector<Integer>{3, 3}));
}

TEST_F(ListHandlerTest, ReadingOrderAndColumns)
{
    TDocPage* P = AddListPage(pf_Part, 0, {});
    // Two columns of two rows; each row: a next field and a second field to its right.
    for (Integer X : {10000, 0})
        for (Integer Y : {500, 1000}) {
            AddField(*P, 63, X, Y, true, QStringLiteral("%1/%2").arg(X).arg(Y));
            AddField(*P, 64, X + 2000, Y, false, QStringLiteral("%1/%2+").arg(X).arg(Y));
        }
    // Sets the direction before the handler searches, then lists the fields' own texts, which are
    // their coordinates. Without columns the reading goes across a row and then down; with columns
    // it goes down a column and then right. A larger Y is higher on the page, and the field marked
    // + stays behind the one that starts its row.
    const auto Order = [&](bool AColumns) {
        P->MasterData()->SetInColumns(AColumns);
        auto H = Handler(pf_Part, {});
        QStringList R;
        for (const TListEntry& E : H->Entries())
            if (E.Field)
                R << E.Field->TheText();
        return R;
    };
    EXPECT_EQ(Order(false).join(' '), "0/1000 0/1000+ 10000/1000 10000/1000+ 0/500 0/500+ "
                                      "10000/500 10000/500+");
    EXPECT_EQ(Order(true).join(' '), "0/1000 0/1000+ 0/500 0/500+ 10000/1000 10000/1000+ "
                                     "10000/500 10000/500+");
}

TEST_F(ListHandlerTest, PageRangeOfTheMaster)
{
    AddListPage(pf_Part, 1, {63});
    TItemsHandler H(*Window, pf_Part, {});
    H.SetErrors(&Errors);
    // Page numbers come in as text and go out as indexes from 0. An empty last page gives -1.
    H.GetFirstANDLastPage("0", "");
    EXPECT_EQ(H.FirstPage(), 0);
    EXPECT_EQ(H.LastPage(), -1);
    EXPECT_TRUE(Errors.Empty()) << "page 0 means the first page";
    H.GetFirstANDLastPage("2", "77");
    EXPECT_EQ(H.FirstPage(), 1);
    // No page 77 exists, so the last page falls back to -1 and one message names the number; the
    // valid first page is kept.
    EXPECT_EQ(H.LastPage(), -1);
    ASSERT_EQ(Errors.Count(), 1);
    EXPECT_TRUE(Errors.Lines()[0].Text.contains("77"));
    H.SetSilent(true);
    H.GetFirstANDLastPage("55", "");
    EXPECT_EQ(Errors.Count(), 1) << "a silent run reports nothing";
}

// ---------------------------------------------------------------- filling

TEST_F(ListHandlerTest, BlankRowsBeforeAnItemAndNoItems)
{
    TDocPage* P = AddListPage(pf_Normal, 14, {63});
    P->SetPageFunction(pf_Ignore);
    auto H = Handler(pf_Ignore, Letters(10));
    ASSERT_TRUE(Found);
    // Two blanks before index 4, the letter E. Four letters, two blanks and six letters take 12 of
    // the 14 rows, and the last two stay empty.
    H->Skips[4] = 2;
    H->UpdateDataFields(false, false);
    EXPECT_EQ(Column(P, 63).join(','), "A,B,C,D,,,E,F,G,H,I,J,,");
    H->Items.clear();
    // Changing Items is not enough: Collect has to run again to renew the count and the first
    // item.
    H->Collect();
    H->UpdateDataFields(true, false);
    EXPECT_EQ(Column(P, 63).join(""), "");
    EXPECT_EQ(P->FirstItem(), "");
}

TEST_F(ListHandlerTest, FirstAndLastItemInThePageTitles)
{
    TDocPage* P1 = AddListPage(pf_Part, 6, {63});
    TDocPage* P2 = AddListPage(pf_Part, 6, {63}, false);
    auto H = Handler(pf_Part, Letters(7));
    ASSERT_TRUE(Found);
    H->UpdateDataFields(true, false);
    EXPECT_TRUE(P1->ItemsInTitle());
    EXPECT_EQ(P1->FirstItem(), "A");
    EXPECT_EQ(P1->LastItem(), "F");
    EXPECT_EQ(P2->FirstItem(), "G");
    // G is alone on the second page, so only the first item is named and the last stays empty.
    EXPECT_EQ(P2->LastItem(), "");
    EXPECT_EQ(P1->TitleFormat2(), "%s %s..%s");
    // The title takes the text before the colon, so K1:2 gives K1. Cutting :X in the same way
    // would leave nothing, which is why it is kept whole further down.
    H->Items = {"K1:2", ":X", "K3"};
    H->Collect();
    H->UpdateDataFields(true, true);
    EXPECT_EQ(P1->FirstItem(), "K1");
    EXPECT_EQ(P1->LastItem(), "K3");
    H->Items = {":X"};
    H->Collect();
    H->UpdateDataFields(true, true);
    EXPECT_EQ(P1->FirstItem(), ":X") << "a leading colon stays";
}

TEST_F(ListHandlerTest, RepeatsStartAfreshOnEveryPage)
{
    TDocPage* P1 = AddListPage(pf_Part, 3, {63});
    TDocPage* P2 = AddListPage(pf_Part, 2, {63}, false);
    // Declared before the handler, which is given its address, so that it is destroyed after it.
    TRepeats Repeats;
    auto* Rep = new TRepeat;
    Rep->SetDataNo(63);
    Rep->SetRepeatText("\"");
    Repeats.Add(Rep);
    auto H = Handler(pf_Part, {"A", "A", "B", "B", "B"});
    ASSERT_TRUE(Found);
    H->SetRepeats(&Repeats);
    H->UpdateDataFields(false, false);
    // The third B is the first row of page 2 and is written out, although the row before it on
    // page 1 has the same value.
    EXPECT_EQ(Column(P1, 63).join(','), "A,\",B");
    EXPECT_EQ(Column(P2, 63).join(','), "B,\"") << "a new page shows the value again";
}

TEST_F(ListHandlerTest, JumperLinksAcrossPages)
{
    TDocPage* P1 = AddListPage(pf_Term, 4, {132});
    TDocPage* P2 = AddListPage(pf_Term, 4, {132}, false);
    auto H = Handler(pf_Term, {"15", "25", "17", "37", "35"});
    ASSERT_TRUE(Found);
    // Page 1: 15, 25, 17, 37; page 2: 35.
    H->UpdateDataFields(false, false);
    // The first digit is kept and the second becomes a number in order of first appearance: 5
    // turns into P1 and 7 into P2. Unlike repeats, this numbering carries over the page break, so
    // 35 on page 2 is still 3P1.
    EXPECT_EQ(Column(P1, 132).join(','), "1P1,2P1,1P2,3P2");
    EXPECT_EQ(Column(P2, 132).join(','), "3P1,,,");
}

// ---------------------------------------------------------------- fitting the page count

TEST_F(ListHandlerTest, MissingPagesAreAddedAfterTheQuestion)
{
    TDocPage* Master = AddListPage(pf_Part, 20, {63});
    AddPartsPage({"-K1"}, {"A"});
    Window->ChangePage(3, false, false);
    const TDocPage* Shown = Window->CurPage();
    auto H = Handler(pf_Part, QStringList(45, QStringLiteral("x")));
    ASSERT_TRUE(Found);
    Answers = {1};
    // 45 items at 20 a page need three pages. The two new ones go in at indexes 2 and 3, directly
    // after the master, and push the parts page to 4. The last list page then holds 5 items and 15
    // blank rows.
    H->UpdateListPages(942, false, false);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_TRUE(Asked[0].contains("1 page(s) and needs 3")) << Asked[0].toStdString();
    EXPECT_EQ(Pages().Count(), 5);
    EXPECT_EQ(H->Number(), 3);
    EXPECT_EQ(H->NextCount(), 60);
    EXPECT_EQ(Column(Pages().Page(3), 63).count("x"), 5);
    EXPECT_EQ(Column(Pages().Page(3), 63).count(""), 15);
    EXPECT_FALSE(Pages().Page(2)->MasterPage());
    EXPECT_TRUE(Pages().Page(2)->ExcludeIndexList());
    EXPECT_EQ(D().PageIndex(), Pages().IndexOf(Shown)) << "the page shown moves on";
    EXPECT_FALSE(D().Saved());
    (void)Master;
}

TEST_F(ListHandlerTest, SilentRunsAddAndRemoveWithoutAsking)
{
    AddListPage(pf_Part, 20, {63});
    {
        auto H = Handler(pf_Part, QStringList(45, QStringLiteral("x")));
        H->SetSilent(true);
        H->UpdateListPages(942, false, false);
    }
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(Pages().Count(), 4);
    {
        auto H = Handler(pf_Part, QStringList(15, QStringLiteral("y")));
        // The second answer to this question means yes to all: the two surplus pages go and the
        // handler turns silent for what follows.
        Answers = {2};
        H->UpdateListPages(942, false, false);
        EXPECT_TRUE(H->Silent()) << "yes to all";
        EXPECT_EQ(H->Number(), 1);
    }
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Pages().Count(), 2) << "15 items need one of the three pages";
    EXPECT_EQ(Column(Pages().Page(1), 63).count("y"), 15);
}

TEST_F(ListHandlerTest, NoAndCancelKeepThePages)
{
    TDocPage* P = AddListPage(pf_Part, 2, {63});
    auto H = Handler(pf_Part, Letters(3));
    // For a single list the second answer means no, not yes to all as in the test before.
    H->SetSingleList(true);
    Answers = {2};
    H->UpdateListPages(942, false, false);
    EXPECT_EQ(Pages().Count(), 2);
    EXPECT_EQ(Column(P, 63).join(','), "A,B") << "no: the rows that fit";
    // C, D and E would overflow again. Had the cancelled run filled anything, the column would
    // read C,D and not A,B.
    H->Items = Letters(5).mid(2);
    H->Collect();
    Answers = {3};
    H->UpdateListPages(942, false, false);
    EXPECT_EQ(Column(P, 63).join(','), "A,B") << "cancel: nothing is filled";
}

TEST_F(ListHandlerTest, AOnePageListThatOverflowsWarnsOnce)
{
    TDocPage* P = AddPartsPage({"-K1"}, {"A"});
    P->SetListPageType(pf_Part);
    for (int R = 0; R < 3; ++R)
        AddField(*P, 63, 0, 1000 - R * 100, true);
    // The fields were added after the page, and AddPartsPage, unlike AddListPage, does not link
    // them itself.
    Link().LinkPageDataFields(P);
    auto H = Handler(pf_Part, Letters(5));
    ASSERT_TRUE(Found);
    Answers = {1};
    H->UpdateListPages(942, false, false);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_TRUE(Asked[0].contains("room for 3 rows but needs 5")) << Asked[0].toStdString();
    // Such a list cannot grow: the question only warns, the first three letters are filled in, and
    // D and E find no place.
    EXPECT_EQ(Pages().Count(), 2);
    EXPECT_EQ(Column(P, 63).join(','), "A,B,C");
}

} // namespace
