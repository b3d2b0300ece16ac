/*
 * Checks lists of accessories: merging two lists in a given direction, comparing, copying,
 * searching, appending and clearing. The tests build short lists from article names and compare
 * the articles in order, since order counts for equality.
 */
#include "symbols/Accessory.h"

#include "platform/rtl/Exceptions.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each entry gets quantity 1 and texts derived from its article, so entries built from the same
// article are equal. The caller owns the list.
TAccessoryList* ListOf(const QStringList& Articles)
{
    auto* L = new TAccessoryList;
    for (const QString& A : Articles)
        L->AddAccessory(1, A, "f" + A, "t" + A);
    return L;
}

QStringList Articles(const TAccessoryList& L)
{
    QStringList R;
    for (int I = 0; I < L.Count(); ++I)
        R << L.Items(I)->Article();
    return R;
}

} // namespace

TEST(Accessory, MergeByDirection)
{
    struct TCase {
        QStringList Mine, Theirs;
        TMergeDirection Dir;
        QStringList MineAfter, TheirsAfter;
    };
    // The receiving side gets the other's entries behind its own: A,B merged with C both ways
    // gives A,B,C here and C,A,B there. Adopting one side leaves that side's list unchanged.
    const TCase Cases[] = {
        {{"A", "B"}, {"C"}, mdBothWays, {"A", "B", "C"}, {"C", "A", "B"}},
        {{"A", "B"}, {"C"}, mdAdoptMine, {"A", "B"}, {"C", "A", "B"}},
        {{"A", "B"}, {"C"}, mdAdoptTheir, {"A", "B", "C"}, {"C"}},
        {{}, {"C"}, mdAdoptMine, {}, {"C"}},
        {{}, {"C"}, mdAdoptTheir, {"C"}, {"C"}},
        {{}, {"C"}, mdBothWays, {"C"}, {"C"}},
        {{"A"}, {}, mdAdoptTheir, {"A"}, {}},
        {{"A"}, {}, mdAdoptMine, {"A"}, {"A"}},
        {{"A"}, {}, mdBothWays, {"A"}, {"A"}},
        {{"A"}, {"A"}, mdBothWays, {"A", "A"}, {"A", "A"}}, // never combined
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(
            (C.Mine.join(",") + " / " + C.Theirs.join(",") + " dir " + QString::number(C.Dir))
                .toStdString());
        std::unique_ptr<TAccessoryList> Mine(ListOf(C.Mine)), Theirs(ListOf(C.Theirs));
        Mine->Merge(Theirs.get(), C.Dir);
        EXPECT_EQ(Articles(*Mine), C.MineAfter);
        EXPECT_EQ(Articles(*Theirs), C.TheirsAfter);
    }

    // Merging a list with itself ends: the counts are taken before appending.
    std::unique_ptr<TAccessoryList> Self(ListOf({"A", "B"}));
    Self->Merge(Self.get(), mdBothWays);
    // The two entries are appended once for each direction: 2 + 2 + 2 = 6.
    EXPECT_EQ(Articles(*Self), (QStringList{"A", "B", "A", "B", "A", "B"}));
}

TEST(Accessory, EqualityCopiesAndSearch)
{
    std::unique_ptr<TAccessoryList> L(ListOf({"A", "B"})), Other(ListOf({"B", "A"}));
    std::unique_ptr<TAccessoryList> C(L->Copy());
    EXPECT_TRUE(L->Equals(C.get()));
    EXPECT_FALSE(L->Equals(Other.get())); // same entries in another order
    C->Items(0)->SetQuantity(2);
    EXPECT_FALSE(L->Equals(C.get()));
    // Back to the first quantity, so that the type text is the one difference left.
    C->Items(0)->SetQuantity(1);
    C->Items(0)->SetTypeText("ta");
    EXPECT_FALSE(L->Equals(C.get())); // case-sensitive
    EXPECT_THROW(L->Equals(L->Items(0)), EInvalidCast);
    EXPECT_THROW(L->Items(0)->Equals(L.get()), EInvalidCast);

    L->AddAccessory(3, "AB-12", "", "");
    L->AddAccessory(1, "", "", "");
    // The search ignores case, unlike the comparison, and a blank article finds the blank entry.
    EXPECT_EQ(L->IndexOf(String("ab-12")), 2);
    EXPECT_EQ(L->IndexOf(String("")), 3);
    EXPECT_EQ(L->IndexOf(String("x")), -1);

    TAccessoryList Part;
    // The number limits how many entries are taken from the front: 1 takes A, 99 takes the four
    // there are.
    Part.AddItems(L.get(), 1);
    Part.AddItems(L.get(), 99);
    EXPECT_EQ(Articles(Part), (QStringList{"A", "A", "B", "AB-12", ""}));
    Part.Assign(nullptr);
    EXPECT_EQ(Part.Count(), 0);

    TAccessoryQuantity* Kept = L->Items(0);
    Kept->Clear();
    EXPECT_EQ(Kept->Article(), "");
    EXPECT_EQ(Kept->Quantity(), 0);
    DoClear(L.get());
    EXPECT_EQ(L->Count(), 0);
    DoClear(nullptr);
}
