/*
 * Checks a list of numbered groups that stays sorted by number, accepts duplicates and hands out
 * new numbers by itself. Assigning a list must keep numbers, order and contents, even at the top
 * of the integer range. Renaming goes through a globally registered hook, so the last test sets
 * and clears it around its calls.
 */
#include "symbols/ObjectGroups.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Reads the numbers in list order, so one comparison checks both contents and sorting.
std::vector<Integer> Numbers(const TObjGrps& L)
{
    std::vector<Integer> R;
    for (const auto& G : L)
        R.push_back(G->ObjGrpID());
    return R;
}

} // namespace

TEST(ObjectGroups, NumbersAndOrder)
{
    TObjGrps L;
    TObjGrp* First = L.AddObjGrp();
    EXPECT_EQ(First->ObjGrpID(), 1);
    EXPECT_EQ(First->ObjGrpName(), "ObjGrp1");
    L.Clear();
    L.AddObjGrp(2);
    L.AddObjGrp(7);
    // The next number is the highest plus one, 7 + 1 = 8; the gap from 3 to 6 is not filled.
    EXPECT_EQ(L.AddObjGrp()->ObjGrpID(), 8);
    L.AddObjGrp(3, "Three");
    L.AddObjGrp(1, "One");
    EXPECT_EQ(Numbers(L), (std::vector<Integer>{1, 2, 3, 7, 8}));
    // Of two groups with the same number the newer one is found by number. The older one can still
    // be reached by its name, in any case.
    TObjGrp* Second3 = L.AddObjGrp(3, "Other");
    EXPECT_EQ(L.FindObjGrp(3), Second3);
    EXPECT_EQ(L.FindObjGrp(5), nullptr);
    EXPECT_EQ(L.FindObjGrp("three")->ObjGrpID(), 3);
    EXPECT_EQ(L.GetObjGrpName(6), "");
    // Deleting a number that does not exist is no error.
    L.DeleteObjGrp(6);
    L.DeleteObjGrp(Second3);
    EXPECT_EQ(Numbers(L), (std::vector<Integer>{1, 2, 3, 7, 8}));
}

TEST(ObjectGroups, AssignKeepsNumbers)
{
    TObjGrps Src;
    TObjGrp* Four = Src.AddObjGrp(4, "Four");
    Four->SetStatus(5);
    Four->SetInsertPoint2({1, 2, 3});
    Src.AddObjGrp(9, "Nine");
    TObjGrps Copy;
    Copy.AddObjGrp(1);
    // Replaces what the target held: its group 1 is gone afterwards.
    Copy.Assign(Src);
    EXPECT_EQ(Numbers(Copy), (std::vector<Integer>{4, 9}));
    EXPECT_EQ(Copy.GetItem(0)->ObjGrpName(), "Four");
    EXPECT_EQ(Copy.GetItem(0)->Status(), 5);
    EXPECT_EQ(Copy.GetItem(0)->InsertPoint2(), (T3DLongPoint{1, 2, 3}));
}

TEST(ObjectGroups, TheTopNumberNeitherOverflowsNorDisordersTheList)
{
    const Integer Top = std::numeric_limits<Integer>::max();
    TObjGrps Src;
    Src.AddObjGrp(1, "One");
    Src.AppendObjGrp(Top, "A");
    Src.AppendObjGrp(Top, "B");
    TObjGrps Copy;
    Copy.Assign(Src);
    // Equal numbers keep their order, A before B; inserting each copy ahead of its equals would
    // swap them.
    EXPECT_EQ(Numbers(Copy), (std::vector<Integer>{1, Top, Top}));
    EXPECT_EQ(Copy.GetItem(1)->ObjGrpName(), "A");
    EXPECT_EQ(Copy.GetItem(2)->ObjGrpName(), "B");
    // Nothing lies above the top: a new group takes the lowest free number.
    EXPECT_EQ(Copy.AddObjGrp()->ObjGrpID(), 2);
    EXPECT_EQ(Numbers(Copy), (std::vector<Integer>{1, 2, Top, Top}));
}

TEST(ObjectGroups, RenameRunsOneSessionOrNone)
{
    TObjGrps L;
    L.AddObjGrp(2, "Motor");
    // The manager only travels through to the hook here; its class lives in a higher library.
    int ManagerStandIn = 0;
    // Only passed along, never dereferenced: it points to an int.
    auto* Manager = reinterpret_cast<TCommandManager*>(&ManagerStandIn);
    // Without the editing layer's hook (the start-up registers it) the rename raises and
    // changes nothing.
    SetObjGrpRenameHook({});
    EXPECT_THROW(L.RenameObjGrp(Manager, "motor", "Pump"), EInvalidOperation);
    EXPECT_EQ(L.GetObjGrpName(2), "Motor");
    int Calls = 0;
    String Title;
    SetObjGrpRenameHook(
        [&](TCommandManager&, TObjGrps&, TObjGrp& G, const String& ANew, const String& T) {
            ++Calls;
            Title = T;
            G.SetObjGrpName(ANew);
        });
    L.RenameObjGrp(Manager, "Unknown", "Pump");
    EXPECT_EQ(Calls, 0);
    L.RenameObjGrp(Manager, "MOTOR", "Pump");
    EXPECT_EQ(Calls, 1);
    // The title shows the old name as the caller typed it, not the stored "Motor".
    EXPECT_EQ(Title, "MOTOR->Pump");
    EXPECT_EQ(L.GetObjGrpName(2), "Pump");
    // The hook is global and its lambda refers to locals of this test, so it may not stay
    // registered.
    SetObjGrpRenameHook({});
}
