/*
 * Builds small projects in memory, runs the component and parts list updates over them and
 * compares the cells of the list pages as strings. The page tests add the drawn pages, then a list
 * page, set up its part master and call an update, which must come last because it reads all of
 * these. Other tests skip the pages: they put rows straight into a handler's sorter, run one step
 * such as FindParts or PackTerminals and read the sorter back. Questions and errors raised on the
 * way collect in Asked and Errors, which the tests check afterwards.
 */
#include "ListPagesFixture.h"

#include "docwindow/DocCommandServices.h"
#include "foundation/ProgramState.h"
#include "lists/CompHandlers.h"
#include "lists/ListUpdates.h"
#include "model/ApplicationData.h"
#include "model/CompTexts.h"
#include "selection/SelectStatus.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QRandomGenerator>

#include <map>

namespace {

using liststest::ListPagesTest;

class CompListsTest : public ListPagesTest {
protected:
    // A component list master page of ARows rows: name (61, starts a row), article, quantity,
    // total quantity.
    TDocPage* CompListPage(int ARows, TPageFunction AKind = pf_Comp)
    {
        return AddListPage(AKind, ARows, {61, 63, 69, 89});
    }
    // Null when the page's master data is of another class, so it is used only on pages added as
    // pf_Comp or pf_Part.
    TPartMaster* MasterOf(TDocPage* P) { return dynamic_cast<TPartMaster*>(P->MasterData()); }
    QStringList Rows(const TDocPage* P)
    {
        const QStringList Names = Column(P, 61), Arts = Column(P, 63), Qty = Column(P, 69);
        QStringList R;
        for (int I = 0; I < Names.size(); ++I)
            if (!Names[I].isEmpty() || !Arts[I].isEmpty())
                R << Names[I] + u'|' + Arts[I] + u'|' + Qty.value(I);
        return R;
    }
    void Update(TPageFunction AKind, int AStart = -1)
    {
        bool Silent = true;
        // A failed ASSERT in a helper leaves only the helper: the calling test goes on and
        // compares whatever is on the page. With AStart at -1 no single list is singled out.
        ASSERT_TRUE(UpdateListsOfKind(*Window, AKind, AStart, Silent, &Errors));
    }
};

// ---------------------------------------------------------------- separation

struct TSeparationCase {
    TListSeparation Sep;
    bool DontBreak;
    Integer PerPage;
    std::vector<Integer> Groups;
    Integer Items;
    // One entry for each group: the rows left free just before it. The first is 0 because nothing
    // precedes that group.
    std::vector<Integer> SkipsAtGroupStarts;
};

TEST(ListSeparation, GroupsOfTheMajorSortAreSeparated)
{
    // Page separation with 20 rows: 5 items leave 15 free, 20 fill the second page exactly, so the
    // 25 start at 40 with no skip, end at 65 and round up to 80. Lines also count after the last
    // group: 5 + 1 + 5 + 1 = 12. With DontBreak and 10 rows, 8 + 1 leaves one row, too few for 5,
    // so the skip grows to 2 and the sum is 10 + 5 + 1 = 16.
    const std::vector<TSeparationCase> Cases = {
        {ls_Page, false, 20, {5, 20, 25}, 80, {0, 15, 0}},
        {ls_Page, false, 20, {5, 20, 25, 1}, 100, {0, 15, 0, 15}},
        {ls_Lines, false, 20, {5, 5}, 12, {0, 1}},
        {ls_Lines, true, 10, {8, 5}, 16, {0, 2}},
        {ls_None, true, 10, {8, 5}, 15, {0, 2}},
        {ls_None, false, 10, {8, 5}, 13, {0, 0}},
    };
    for (const TSeparationCase& C : Cases) {
        std::vector<Integer> Skips;
        EXPECT_EQ(SeparatedListItems(C.Groups, C.PerPage, C.Sep, 1, C.DontBreak, Skips), C.Items)
            << "groups " << C.Groups.size() << " sep " << C.Sep;
        EXPECT_EQ(Skips, C.SkipsAtGroupStarts) << "groups " << C.Groups.size() << " sep " << C.Sep;
    }
}

TEST_F(CompListsTest, SeparationCountsReachTheSorterRows)
{
    TDocPage* Comp = CompListPage(10);
    TCompListHandler H(*Window, IsPartListField);
    std::vector<std::unique_ptr<TCompTexts>> Made;
    for (int K = 0; K < 3; ++K) {
        Made.push_back(std::make_unique<TCompTexts>(QStringLiteral("-K%1").arg(K), "A"));
        H.Sorter()->InsertCompData(Pages().Page(0), false, Made.back().get(), 0, 1, true);
    }
    // The rows went straight into the sorter, so the item count and the rows per page that
    // GetListItems works with are set by hand.
    H.SetItemCount(3);
    H.SetPageNextCount(10);
    TPartMaster* M = MasterOf(Comp);
    M->SetListSeparation(ls_Lines);
    // Three rows of one article form a single group, and its separation counts although no group
    // follows: 3 + 2 = 5.
    M->SetSeparationLines(2);
    H.GetListItems(M);
    EXPECT_EQ(H.ListItems(), 5) << "one group and its separation";
    M->SetDontBreak(true);
    // The negative count must not shrink the list: it gives 3 + 1 = 4. DontBreak adds nothing, as
    // the three rows fit on a page of ten.
    M->SetSeparationLines(-3);
    H.GetListItems(M);
    EXPECT_EQ(H.ListItems(), 4) << "a damaged count is read as one line";
    M->SetListSeparation(ls_None);
    H.GetListItems(M);
    EXPECT_EQ(H.ListItems(), 3);
    // Made is declared after H and so is destroyed first; the rows are disposed while the texts
    // they were made from still exist.
    H.Sorter()->DisposeComps();
}

TEST_F(CompListsTest, ThePartListParameterString)
{
    auto M = CreatePartMasterFromString(pf_Part, "PR=Article;SE=T;FR=3;TO=12;LA=1,2");
    ASSERT_TRUE(M);
    EXPECT_EQ(M->SortField1(), tt_SymbolArticle);
    EXPECT_EQ(M->SortField2(), tt_SymbolType);
    EXPECT_EQ(M->StartPage(), "3");
    EXPECT_EQ(M->EndPage(), "12");
    EXPECT_EQ(M->GroupLayers()->CommaText(), "1,2");
    EXPECT_FALSE(M->IncludeLines());
    // Keys and yes/no values are accepted in lower case too, while the major sort comes back in
    // upper case.
    auto Lines = CreatePartMasterFromString(pf_Part, "li=yes;AD=n;LA=x,2;MA=grp;PR=q");
    EXPECT_TRUE(Lines->IncludeLines());
    EXPECT_FALSE(Lines->IncludeAdditionals());
    EXPECT_EQ(Lines->GroupLayers()->CommaText(), "0") << "a layer that is no number";
    EXPECT_EQ(Lines->MajorSort(), "GRP");
    EXPECT_EQ(Lines->SortField1(), tt_SymbolArticle) << "an unknown letter leaves it";
    // A key with nothing after the equals sign leaves lines off, and a string of blanks gives no
    // master at all instead of one with defaults.
    EXPECT_FALSE(CreatePartMasterFromString(pf_Part, "LI=")->IncludeLines());
    EXPECT_FALSE(CreatePartMasterFromString(pf_Part, "  "));
}

// ---------------------------------------------------------------- component and parts lists

TEST_F(CompListsTest, AComponentListShowsTotalsAndAPartsListOneRowPerArticle)
{
    // Article A is on both drawn pages, so its total of 3 shows that the count runs across pages:
    // two on the first and one on the second.
    AddPartsPage({"-K1", "-K2", "-K3"}, {"A", "A", "B"});
    AddPartsPage({"-K4"}, {"A"});
    TDocPage* Comp = CompListPage(10);
    Update(pf_Comp);
    EXPECT_EQ(Rows(Comp), (QStringList{"-K1|A|1", "-K2|A|1", "-K3|B|1", "-K4|A|1"}));
    EXPECT_EQ(Column(Comp, 89).mid(0, 4), (QStringList{"3", "3", "1", "3"})) << "per article";
    TDocPage* Parts = AddListPage(pf_Part, 10, {63, 69});
    SetProgramType(2);
    Update(pf_Part);
    // Set back right after the update, so that the program type affects nothing but the parts
    // list.
    SetProgramType(0);
    EXPECT_EQ(Column(Parts, 63).mid(0, 3), (QStringList{"A", "B", ""}));
    EXPECT_EQ(Column(Parts, 69).mid(0, 2), (QStringList{"3", "1"}));
    EXPECT_TRUE(Errors.Empty());
}

// A blank article names no part. The simple parts list and the full one both give a device
// without an article a row of its own, and the contactor whose coil carries no article counts
// once, in its contacts' article row.
TEST_F(CompListsTest, PartsListsKeepDevicesWithoutAnArticleApart)
{
    // A typed article gives its symbol group 1; the coil, first or last, keeps group 0.
    TDocPage* Drawn = AddPartsPage({"-Q1", "-K1", "-K1", "-S1", "-K2", "-K3", "-K3"},
                                   {"", "", "CTR-9A", "", "", "CTR-12A", ""});
    // Symbols 2 and 5 are the ones of -K1 and -K3 that carry an article. The coil comes before its
    // contacts in -K1 and after them in -K3, so the result may not depend on drawing order.
    for (int I : {2, 5})
        Drawn->Symbols()->Symbol(I)->SetMainGroupIndex(1);
    TDocPage* Parts = AddListPage(pf_Part, 10, {61, 63, 69});
    // Both program types fill the same page in turn, so the second run must also replace the rows
    // of the first.
    for (const int Type : {0, 2}) {
        SCOPED_TRACE(Type);
        SetProgramType(Type);
        Update(pf_Part);
        SetProgramType(0);
        QStringList Shown = Rows(Parts);
        // Sorted because the test is about which rows appear and their quantities, not about their
        // order.
        Shown.sort();
        EXPECT_EQ(Shown,
                  (QStringList{"-K1|CTR-9A|1", "-K2||1", "-K3|CTR-12A|1", "-Q1||1", "-S1||1"}));
    }
    EXPECT_TRUE(Errors.Empty());
}

TEST_F(CompListsTest, TotalsAndPartsByArticleMatchTheRowByRowRules)
{
    // The old rules compared every row with every later one; the grouping must give the same.
    TCompListHandler H(*Window, IsPartListField);
    // The fixed seed gives the same rows on each run. With 300 rows over 40 articles there are
    // plenty of duplicates, and about one row in ten is marked as not listed.
    QRandomGenerator Random(7);
    std::vector<std::unique_ptr<TCompTexts>> Made;
    for (int I = 0; I < 300; ++I) {
        Made.push_back(std::make_unique<TCompTexts>(
            QStringLiteral("-K%1").arg(I), QStringLiteral("ART%1").arg(Random.bounded(40))));
        TCompData* R = H.Sorter()->InsertCompData(Pages().Page(0), false, Made.back().get(), 0,
                                                  1 + Random.bounded(5), true);
        if (Random.bounded(10) == 0)
            R->SetStatusBit(cd_NotListed, true);
    }
    std::vector<double> Total(size_t(H.Sorter()->Count()));
    std::vector<bool> Marked(Total.size(), false);
    // The first row of an article adds up all later ones and hands the sum to each of them:
    // quantities 2 and 3 both end up with a total of 5. Rows marked cd_NotListed count here as
    // well.
    for (int I = 0; I < H.Sorter()->Count(); ++I) {
        if (Marked[size_t(I)])
            continue;
        const TCompData* R = H.Sorter()->Items(I);
        double T = R->Quantity();
        for (int K = I + 1; K < H.Sorter()->Count(); ++K)
            if (!Marked[size_t(K)] && H.Sorter()->Items(K)->CmpArticle() == R->CmpArticle()) {
                T += H.Sorter()->Items(K)->Quantity();
                Marked[size_t(K)] = true;
            }
        Total[size_t(I)] = T;
        for (int K = I + 1; K < H.Sorter()->Count(); ++K)
            if (H.Sorter()->Items(K)->CmpArticle() == R->CmpArticle())
                Total[size_t(K)] = T;
    }
    std::vector<double> Parts(Total.size());
    std::vector<bool> Dropped(Total.size());
    for (int I = 0; I < H.Sorter()->Count(); ++I) {
        Parts[size_t(I)] = H.Sorter()->Items(I)->Quantity();
        Dropped[size_t(I)] = (H.Sorter()->Items(I)->Status() & cd_NotListed) != 0;
    }
    // Here rows that are not listed neither collect nor contribute. Quantities 2, 3 (not listed)
    // and 4 of one article give 6 on the first row; the third row is then dropped and the second
    // stays dropped.
    for (int I = 0; I < H.Sorter()->Count(); ++I) {
        if (Dropped[size_t(I)])
            continue;
        for (int K = I + 1; K < H.Sorter()->Count(); ++K)
            if (!Dropped[size_t(K)] &&
                H.Sorter()->Items(K)->CmpArticle() == H.Sorter()->Items(I)->CmpArticle()) {
                Parts[size_t(I)] += Parts[size_t(K)];
                Dropped[size_t(K)] = true;
            }
    }
    H.CountTotalQuantity();
    // The quantities are whole numbers from 1 to 5, so the sums are exact and the doubles can be
    // compared for equality.
    for (int I = 0; I < H.Sorter()->Count(); ++I)
        ASSERT_EQ(H.Sorter()->Items(I)->TotalQuantity(), Total[size_t(I)]) << "row " << I;
    TPartListHandler P(*Window, IsPartListField);
    // P gets the same rows in the same order, with quantity and status read from H. That is why H
    // may dispose of its rows only after this loop.
    for (int I = 0; I < H.Sorter()->Count(); ++I) {
        TCompData* R = P.Sorter()->InsertCompData(Pages().Page(0), false, Made[size_t(I)].get(), 0,
                                                  H.Sorter()->Items(I)->Quantity(), true);
        R->SetStatusBit(cd_NotListed, (H.Sorter()->Items(I)->Status() & cd_NotListed) != 0);
    }
    H.Sorter()->DisposeComps();
    P.FindParts();
    // Compared index by index, so FindParts has to mark the merged rows and leave them in place;
    // removing or sorting them would shift the expected values.
    for (int I = 0; I < P.Sorter()->Count(); ++I) {
        ASSERT_EQ((P.Sorter()->Items(I)->Status() & cd_NotListed) != 0, bool(Dropped[size_t(I)]));
        if (!Dropped[size_t(I)]) {
            ASSERT_EQ(P.Sorter()->Items(I)->Quantity(), Parts[size_t(I)]) << "row " << I;
        }
    }
    P.Sorter()->DisposeComps();
}

TEST_F(CompListsTest, PagesKindsAndTheSelection)
{
    TDocPage* Electric = AddPartsPage({"-K1", "-K2"}, {"A", "B"});
    AddPartsPage({"-M1"}, {"MEC"}, pf_Normal, pt_GroundPlane);
    TDocPage* Comp = CompListPage(10);
    {
        TCompListHandler H(*Window, IsPartListField);
        // Restricts the run to mechanical pages, so -K1 and -K2 stay out and only the ground plane
        // page supplies a row.
        H.SetLHPageTypes(lh_Mechanic);
        H.UpdateCompList(PageOf(Comp), 943, false);
    }
    EXPECT_EQ(Rows(Comp), (QStringList{"-M1|MEC|1"}));
    // PageOf counts from 0 and ChangePage from 1, hence the added one.
    Window->ChangePage(PageOf(Electric) + 1, false, false);
    TSelectStatus Selection(Window.get(), &D());
    Selection.CurSymbol = Electric->Symbols()->Symbol(1);
    {
        // The window's current symbol alone chooses nothing: the list runs over the project.
        TCompListHandler Whole(*Window, IsPartListField);
        Whole.LoadCompList(nullptr, &Selection);
        EXPECT_GT(Whole.Sorter()->Count(), 1);
    }
    // Only this flag turns the current symbol into a selection. The same CurSymbol as before now
    // cuts the list down to -K2 with article B.
    Selection.HiLiSymbol = true;
    TCompListHandler H(*Window, IsPartListField);
    H.LoadCompList(nullptr, &Selection);
    ASSERT_EQ(H.Sorter()->Count(), 1) << "only the selected symbol";
    EXPECT_EQ(H.Sorter()->Items(0)->CmpArticle(), "B");
}

TEST_F(CompListsTest, TerminalsOfAStripArePacked)
{
    TDocPage* P = AddPartsPage({"-X1", "-X1", "-X1", "-X2", "-X1"}, {"T", "T", "T", "T", "U"});
    TCompListHandler H(*Window, IsPartListField);
    for (int I = 0; I < 5; ++I) {
        TGdrSymbol* S = P->Symbols()->Symbol(I);
        S->SetSymbolType(st_Terminal, st_None);
        TCompData* R = H.Sorter()->InsertCompData(P, false, S, cd_Terminal, 1, true);
        // Symbols 0, 1 and 2 agree in name, article and group, so they become one row of quantity
        // 3. -X2 differs in name and group, and the last -X1 in its article, so both keep a row of
        // their own.
        R->SetCmpGroupIndex(I == 3 ? 0 : 1);
    }
    H.PackTerminals();
    H.Sorter()->RemoveNotListed();
    QStringList Left;
    for (int I = 0; I < H.Sorter()->Count(); ++I)
        Left << H.Sorter()->Items(I)->StringCmpName() + u'|' + H.Sorter()->Items(I)->CmpArticle() +
                    u'|' + QString::number(H.Sorter()->Items(I)->Quantity());
    EXPECT_EQ(Left, (QStringList{"-X1|T|3", "-X2|T|1", "-X1|U|1"}));
}

TEST_F(CompListsTest, CableAddOnOfASingleList)
{
    TDocPage* P = AddPartsPage({"-W1", "-W2"}, {"CAB", "CAB"});
    for (int I = 0; I < 2; ++I) {
        TGdrSymbol* S = P->Symbols()->Symbol(I);
        S->SetSymbolType(st_Cable, st_None);
        S->SetQuantity(I == 0 ? 12 : 0);
    }
    TDocPage* Comp = CompListPage(10);
    // The add-on of 500000 appears as 0.50 in the list: 12 becomes 12.50. The cable without a
    // quantity shows a dash and gets no add-on.
    Comp->ApplicationData()->WriteInteger("[ListSetup]", "CableAddOnLength", 500000);
    bool Silent = true;
    UpdateCompLists(*Window, PageOf(Comp), Silent, &Errors);
    EXPECT_EQ(Column(Comp, 69).mid(0, 2), (QStringList{"12.50", "-"}));
    // The same page and setting, but started with -1 for all lists, gives the plain 12 again.
    UpdateCompLists(*Window, -1, Silent, &Errors);
    EXPECT_EQ(Column(Comp, 69).mid(0, 2), (QStringList{"12", "-"})) << "no add-on for all lists";
}

TEST_F(CompListsTest, CriteriaOnComponentRows)
{
    ProjectTable("ARTNO;COLOUR", {"A;red", "B;blue"});
    AddPartsPage({"-K1", "-K2", "-K3"}, {"A", "B", "C"});
    TDocPage* Comp = CompListPage(10);
    TPartMaster* M = MasterOf(Comp);
    M->CreateCriterias();
    auto* C = new TCriteria;
    C->SetDataNo(63);
    C->SetOpp(op_NotEqual);
    C->SetCritText("B");
    // C is changed through this pointer after Add and the next update follows the changes, so the
    // list has to hold the object itself and not a copy.
    M->Criterias->Add(C);
    Update(pf_Comp);
    EXPECT_EQ(Rows(Comp), (QStringList{"-K1|A|1", "-K3|C|1"}));
    C->SetDataNo(60);
    C->SetName("SIZE");
    C->SetOpp(op_Equal);
    // Even a star finds nothing when the project table has no SIZE column. The update also clears
    // the criterion's name but reports no error.
    C->SetCritText("*");
    Update(pf_Comp);
    EXPECT_EQ(Rows(Comp), QStringList()) << "a database field the table lacks selects nothing";
    EXPECT_EQ(C->Name(), "");
    EXPECT_TRUE(Errors.Empty());
}

TEST_F(CompListsTest, AUnitArticleIsReplacedByTheUnitsComponents)
{
    TDocPage* Unit = AddPartsPage({"-Q1", "-Q2"}, {"QA", "QB"}, pf_Unit);
    // Gives the unit page the article UNIT. A symbol with that article, here -U1, stands for the
    // components drawn on the page.
    Unit->SetPageCompTexts("U", "UNIT", "", "");
    AddPartsPage({"-U1", "-K9"}, {"UNIT", "K"});
    TDocPage* Comp = CompListPage(10);
    MasterOf(Comp)->SetIncludeUnit(true);
    Update(pf_Comp);
    const QStringList R = Rows(Comp);
    EXPECT_FALSE(R.join(' ').contains("UNIT")) << R.join(' ').toStdString();
    EXPECT_TRUE(R.join(' ').contains("QA")) << R.join(' ').toStdString();
    EXPECT_TRUE(R.join(' ').contains("-U1")) << "named as its sub-components";
}

TEST_F(CompListsTest, AUnitPlacedThreeTimesCountsThreeTimes)
{
    TDocPage* Unit = AddPartsPage({"-Q1"}, {"QA"}, pf_Unit);
    Unit->SetPageCompTexts("U", "UNIT", "", "");
    AddPartsPage({"-U1", "-U2", "-U3"}, {"UNIT", "UNIT", "UNIT"});
    TDocPage* Parts = AddListPage(pf_Part, 10, {63, 69});
    MasterOf(Parts)->SetIncludeUnit(true);
    {
        TUnitHandler H(*Window, IsPartListField);
        H.LoadUnit(PageOf(Unit));
        // Three symbols carry the unit's article, so each component on the unit page counts three
        // times: one QA becomes 3 in the parts list.
        EXPECT_EQ(H.Sorter()->PageQuantity(), 3);
    }
    Update(pf_Part);
    const QStringList Arts = Column(Parts, 63), Qty = Column(Parts, 69);
    const int QA = int(Arts.indexOf("QA"));
    // indexOf gives -1 for a missing article; stopping here keeps that from being used as an index
    // into Qty.
    ASSERT_GE(QA, 0) << Arts.join(',').toStdString();
    EXPECT_EQ(Qty[QA], "3");
}

TEST_F(CompListsTest, AUnitPageWithMoreComponentsThanRowsWarnsOnce)
{
    TDocPage* Unit = AddPartsPage({"-Q1", "-Q2", "-Q3"}, {"QA", "QB", "QC"}, pf_Unit);
    TGdrSymbol* Head = new TGdrSymbol(new TGdrLibType(QStringLiteral("UNITHEAD")), true, true);
    Head->SetSymbolType(st_Head, st_None);
    // Two rows for three components, so one component finds no place. Field 61 starts each row, as
    // on the list pages.
    for (int R = 0; R < 2; ++R) {
        AddField(*Head, 61, 0, 1000 - R * 100, true);
        AddField(*Head, 63, 3000, 1000 - R * 100, false);
    }
    Unit->InsertSymbol(Head);
    Unit->SetMasterPage(true);
    Unit->CreateMasterData();
    Link().LinkPageDataFields(Unit);
    UpdateUnitPage(*Window, PageOf(Unit));
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_TRUE(Asked[0].contains("room for 2 rows but needs 3")) << Asked[0].toStdString();
    EXPECT_TRUE(Asked[0].contains(Unit->PageNumber()));
    QStringList Names;
    for (int I = 0; I < Head->DataFields()->Count(); ++I)
        if (Head->DataFields()->GetItem(I)->DataNo() == 61)
            Names << Head->DataFields()->GetItem(I)->DataStr();
    EXPECT_EQ(Names.size(), 2);
    // Both rows are filled although the third component did not fit: the warning does not stop the
    // update.
    EXPECT_FALSE(Names.contains(String())) << Names.join(',').toStdString();
    EXPECT_EQ(Pages().Count(), 2) << "a unit page never grows";
}

TEST_F(CompListsTest, AReplaceLongerThanTheFieldKeepsItsLineBreaks)
{
    AddPartsPage({"-K1", "-K2"}, {"A^B", "LONG^ARTICLE"});
    TDocPage* Comp = AddListPage(pf_Comp, 4, {61, 62});
    for (int I = 0; I < Comp->DataFields()->Count(); ++I)
        if (Comp->DataFields()->GetItem(I)->DataNo() == 62)
            Comp->DataFields()->GetItem(I)->SetFieldWidth(5);
    // The replace makes field 62 show the article from 63. With a width of 5, "A^B" fits and its
    // line break turns into a space, while the longer "LONG^ARTICLE" keeps the break.
    TPartMaster* M = MasterOf(Comp);
    M->CreateReplaces();
    auto* R = new TReplace;
    R->SetDataNo(62);
    R->SetDataNo2(63);
    M->Replaces->Add(R);
    Update(pf_Comp);
    EXPECT_EQ(Column(Comp, 62).mid(0, 2), (QStringList{"A B", "LONG^ARTICLE"}));
}

TEST_F(CompListsTest, UpdatingAllListsCarriesYesToAllToTheNextList)
{
    AddPartsPage({"-K1", "-K2", "-K3", "-K4", "-K5", "-K6"}, {"A", "B", "C", "D", "E", "F"});
    AddListPage(pf_Part, 2, {63});
    TDocPage* Second = AddListPage(pf_Part, 2, {63});
    // The service is a hook that has to be installed; this stops the test before an empty one is
    // called.
    ASSERT_TRUE(ListServices().UpdateAllListPages);
    // Answer 2 is Yes to all. It is the only one supplied, since the second list must not ask
    // again.
    Answers = {2};
    EXPECT_EQ(ListServices().UpdateAllListPages(*Window, false), nullptr) << "no errors to show";
    ASSERT_EQ(Asked.size(), 1u) << "the second list grows without a question";
    // Six articles at two rows need three pages per list. The project starts with four pages,
    // counting the fixture's own first page, and two more for each list make 8.
    EXPECT_EQ(Pages().Count(), 8) << "each list grows to three pages";
    EXPECT_EQ(Column(Second, 63), (QStringList{"A", "B"}));
    EXPECT_EQ(Column(Pages().Page(Pages().Count() - 1), 63), (QStringList{"E", "F"}));
}

} // namespace
