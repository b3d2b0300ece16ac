/*
 * Checks the name list in its uses: compact text for runs of names, natural sorting, exact and
 * wildcard search, and ordering by the attached objects. Fill puts the names in through Add and
 * Names reads them back by index, so a test can compare whole orders at once. Most lists live on
 * the stack and borrow their objects; the last test hands both list and objects to
 * FreeWithObjects.
 */
#include "model/ObjectLists.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

void Fill(TNameStringList& AList, const QStringList& ANames)
{
    for (const String& name : ANames)
        AList.Add(name);
}

QStringList Names(const TNameStringList& AList)
{
    QStringList result;
    for (int i = 0; i < AList.Count(); ++i)
        result << AList[i];
    return result;
}

// A positioned object on a page.
class TPagePoint : public TStatusPoint {
public:
    // The page comes from the overridden PageIndex, which lets the comparisons put points on
    // different pages without a real page.
    TPagePoint(int APage, Integer AX, Integer AY) : TStatusPoint({AX, AY, 0}, 0), FPage(APage) {}
    int PageIndex() const override { return FPage; }

private:
    int FPage;
};

} // namespace

TEST(NameStringList, CompactNameLists)
{
    // Three or more names in sequence shrink to first..last, while two stay separate. Repeats
    // count once, so K1, K1, K2, K3 gives K1..K3, and unsorted input is put in order first.
    const struct {
        QStringList Names;
        const char* Expected;
    } cases[] = {
        {{"K1", "K2", "K3", "K5", "M1"}, "K1..K3,K5,M1"},
        {{"K1", "K2"}, "K1,K2"},
        {{"K1", "K1", "K2", "K3"}, "K1..K3"},
        {{"X9", "X10"}, "X9,X10"},
        {{"A1"}, "A1"},
        {{"M1", "K3", "K1", "K2"}, "K1..K3,M1"},
        {{"XA", "XB", "XC", "XE"}, "XA..XC,XE"},
        {{"K1a", "K2a", "K3a"}, "K1a,K2a,K3a"}, // the alphabet comes from the last letter
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        TNameStringList list;
        Fill(list, c.Names);
        EXPECT_EQ(list.GetNameListString(), c.Expected);
        // Asking for the text leaves the list itself in sorted mode, except when it is empty.
        EXPECT_EQ(list.Sorted(), !c.Names.isEmpty());
    }
}

TEST(NameStringList, NaturalOrderSortAndFind)
{
    TNameStringList list;
    int changes = 0;
    list.SetOnChange(
        TNotifyEvent(&changes, [](void* ACount, TObject*) { ++*static_cast<int*>(ACount); }));
    Fill(list, {"K10", "K9", "K100", "A2"});
    // Forgets what filling the list reported, so that only the sort is counted.
    changes = 0;
    list.Sort();
    // Digits compare as a number: plain text order would put K10 and K100 before K9.
    EXPECT_EQ(Names(list), QStringList({"A2", "K9", "K10", "K100"}));
    EXPECT_EQ(changes, 1); // one notification for the whole sort

    list.SetSorted(true);
    int index = -1;
    EXPECT_TRUE(list.Find("K10", index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(list.Find("k10", index)); // exact text only
    // A failed search still gives the place for the name: K11 belongs between K10 at 2 and K100 at
    // 3.
    EXPECT_FALSE(list.Find("K11", index));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(list.Add("K50"), 3); // a sorted list inserts in natural order
    list.SetDuplicates(dupAccept);
    list.Add("K9");
    // K9 now stands at 1 and 2, and the search must give the first of them.
    EXPECT_TRUE(list.Find("K9", index));
    EXPECT_EQ(index, 1);
}

TEST(NameStringList, WildCardFind)
{
    TNameStringList list;
    Fill(list, {"M1", "K2", "K3"});
    // The result is the first match in the order of insertion; K2 at 1 comes before K3. Spaces
    // around a pattern are ignored, as the next check shows.
    EXPECT_EQ(list.WildCardFind("K*"), 1);
    EXPECT_EQ(list.WildCardFind(" ?3 "), 2);
    EXPECT_EQ(list.WildCardFind("X*"), -1);
}

TEST(NameStringList, ObjectSortByPageAndPosition)
{
    // a and c differ only in Y, d lies further left on their page, and b is alone on page 0, so
    // page, X and Y each decide some pair.
    TPagePoint a(1, 10, 5);
    TPagePoint b(0, 20, 5);
    TPagePoint c(1, 10, 7);
    TPagePoint d(1, 5, 0);
    // The page always goes upwards, so b leads even in the Right orders. Left and Right then set
    // the direction of X, Lo and Hi that of Y: SortRightHi puts X 10 before 5 and, between a and
    // c, Y 7 before 5.
    const struct {
        const char* Name;
        int (*Compare)(TMainObject*, TMainObject*);
        const char* Expected;
    } cases[] = {
        {"SortLeftLo", &TNameStringList::SortLeftLo, "b,d,a,c"},
        {"SortLeftHi", &TNameStringList::SortLeftHi, "b,d,c,a"},
        {"SortRightLo", &TNameStringList::SortRightLo, "b,a,c,d"},
        {"SortRightHi", &TNameStringList::SortRightHi, "b,c,a,d"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.Name);
        TNameStringList list;
        list.AddObject("a", &a);
        list.AddObject("b", &b);
        list.AddObject("c", &c);
        list.AddObject("d", &d);
        list.ObjectSort(t.Compare);
        EXPECT_EQ(Names(list).join(','), t.Expected);
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.Objects(i)->ClassName(), "TPagePoint") << "object " << i;
        EXPECT_EQ(static_cast<TPagePoint*>(list.Objects(0)), &b);
    }
    // An object without a position compares as equal to a placed one.
    TStatusObject plain;
    EXPECT_EQ(TNameStringList::SortLeftLo(&a, &plain), 0);
}

TEST(NameStringList, FreeWithObjectsFreesTheAttachedObjects)
{
    // Made with new because FreeWithObjects frees the list as well as its objects. The entry
    // without an object must not disturb it.
    auto* list = new TNameStringList;
    list->AddObject("P1", new TPagePoint(0, 1, 1));
    list->Add("empty");
    list->AddObject("P2", new TPagePoint(0, 2, 2));
    EXPECT_FALSE(list->BasicRefNameFormat());
    list->FreeWithObjects(); // the sanitizer sees a leak otherwise
}
