#include "ListPagesFixture.h"

#include "lists/ListUpdates.h"

namespace {

using liststest::ListPagesTest;

class IndexListTest : public ListPagesTest {
protected:
    // Index pages at the front: the shown page numbers.
    QStringList Listed(TDocPage* AIndex)
    {
        bool Silent = true;
        EXPECT_TRUE(UpdateListsOfKind(*Window, pf_Index, -1, Silent, &Errors));
        QStringList R = Column(AIndex, 42);
        R.removeAll(String());
        return R;
    }
    TIndexMaster* MasterOf(TDocPage* APage)
    {
        return dynamic_cast<TIndexMaster*>(APage->MasterData());
    }
    TDocPage* Divider(const QString& ANumber)
    {
        TDocPage* Page = doctest::NewPage(ANumber, pf_Divider);
        D().AddPage(Page);
        return Page;
    }
};

TEST_F(IndexListTest, WhichPagesTheIndexLists)
{
    TDocPage* Index = AddListPage(pf_Index, 12, {42, 43}, true, 0);
    Index->SetPageNumber("I");
    Pages().Page(1)->SetPageNumber("E");
    AddPartsPage({"-K1"}, {"A"})->SetPageNumber("2");
    TDocPage* Excluded = AddPartsPage({"-K2"}, {"A"});
    Excluded->SetPageNumber("3");
    Excluded->SetExcludeIndexList(true);
    Divider("4");
    AddPartsPage({"-K3"}, {"A"})->SetPageNumber("5");
    TDocPage* Last = AddPartsPage({"-K4"}, {"A"});
    Last->SetPageNumber("6");
    AddPartsPage({"-K5"}, {"A"})->SetPageNumber("7");
    EXPECT_EQ(Listed(Index).join(','), "2,4,5,6,7") << "empty and excluded pages are left out";
    Last->SetMarkedAsLastUsedPage(true);
    EXPECT_EQ(Listed(Index).join(','), "2,4,5,6") << "the last used page ends the listing";
    MasterOf(Index)->SetAllPages(true);
    MasterOf(Index)->SetChapterOnly(true);
    EXPECT_EQ(Listed(Index).join(','), "I,2") << "from the index itself to the next divider";
    MasterOf(Index)->SetChapterOnly(false);
    MasterOf(Index)->SetDividersOnly(true);
    EXPECT_EQ(Listed(Index).join(','), "4");
    EXPECT_TRUE(Errors.Empty());
}

TEST_F(IndexListTest, DividerTitlesAndTabbedPages)
{
    TDocPage* Index = AddListPage(pf_Index, 4, {42, 43}, true, 0);
    TDocPage* Div = Divider("D");
    Div->SetTitle("Chapter");
    TDocPage* Motors = AddPartsPage({"-K1"}, {"A"});
    Motors->SetTitle("Motors");
    Motors->SetPageNumber("3");
    MasterOf(Index)->SetDividersTitle(true);
    MasterOf(Index)->SetTabNormalPage(true);
    Listed(Index);
    EXPECT_EQ(Column(Index, 42).mid(0, 2), (QStringList{"", "\t3"}));
    EXPECT_EQ(Column(Index, 43).mid(0, 2), (QStringList{"Chapter", "\tMotors"}));
}

} // namespace
