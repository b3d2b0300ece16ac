// The cable plan's wire records, their ends and lists.

#include "tools/plans/cable/CablePlanClasses.h"

#include "tools/plans/core/tests/PlainRefDes.h"

#include <gtest/gtest.h>

namespace {

using namespace plan;

// Checks the records that describe a cable wire, its two ends and their pin lists. Pins and Wire
// build the test data: each wire gets two pins on its from side and three on its to side, so that
// a pin index can be valid, unset or past the end. The wires are created with new, and the tests
// follow who has to free them: an owning list, or the caller once a wire is extracted.
std::unique_ptr<TKvnSymConnList> Pins(const QStringList& ANames)
{
    auto L = std::make_unique<TKvnSymConnList>();
    for (const String& N : ANames) {
        TKvnSymConn C;
        C.NameText = N;
        L->Add(C);
    }
    return L;
}

// The caller owns the returned wire until it is added to an owning list.
TKvnCablewire* Wire(const String& AFrom, int AFromPin, const String& ACable, const String& AWire,
                    const String& ATo, int AToPin)
{
    auto* W = new TKvnCablewire;
    W->FromSide.RefDes.CName = AFrom;
    W->FromSide.SymbolPinIndex = AFromPin;
    W->FromSide.KvnSymConns = Pins({"1", "2"});
    W->CableRefDes.CName = ACable;
    W->CableWireName = AWire;
    W->ToSide.RefDes.CName = ATo;
    W->ToSide.SymbolPinIndex = AToPin;
    W->ToSide.KvnSymConns = Pins({"U", "V", "W"});
    return W;
}

TEST(CablePlanClasses, NewRecordsHaveTheirInitialValues)
{
    const TKvnCablewire W;
    for (const TKvnCableEnd* E : {&W.FromSide, &W.ToSide}) {
        EXPECT_EQ(E->SymbolHandle, 0);
        EXPECT_EQ(E->SymbolPinIndex, -1);
        EXPECT_EQ(E->UniqueSymbolIndex, -1);
        EXPECT_EQ(E->KvnSymConns, nullptr);
        EXPECT_TRUE(E->SymbolIsTermAndPinIsOutput);
        EXPECT_FALSE(E->HasPinName());
        // With no pin list at all the name is an empty string, so callers need not test
        // KvnSymConns first.
        EXPECT_EQ(E->PinName(), String());
    }
    EXPECT_EQ(W.OneLineWireIndex, -1);
    EXPECT_FALSE(W.AddedToPage);
    EXPECT_EQ(&W.CableEnd(true), &W.FromSide);
    EXPECT_EQ(&W.CableEnd(false), &W.ToSide);
}

TEST(CablePlanClasses, PinListsCloneAndJoin)
{
    EXPECT_EQ(TKvnSymConnList().CommaText(), String());
    auto L = Pins({"1", "2", "PE"});
    L->GetItem(2).IOStatus = 16;
    auto C = L->Clone();
    // Changed after cloning, so the clone shows "1" only if it has pin records of its own.
    L->GetItem(0).NameText = "X";
    EXPECT_EQ(C->CommaText(), "1, 2, PE");
    EXPECT_EQ(C->GetItem(2).IOStatus, 16);
}

TEST(CablePlanClasses, WireListCommaText)
{
    plantest::TPlainRefDes Plain;
    TKvnCablewireList L(true);
    EXPECT_EQ(L.CommaText(), String());
    // Pin indexes count from zero: 1 picks "2" from the from side's pins and 0 picks "U" from the
    // to side's.
    L.Add(Wire("X1", 1, "W1", "BN", "M1", 0));
    L.Add(Wire("X1", -1, "W1", "BK", "M1", 5)); // out of the pin list: a colon, no name
    // Index -1 means no pin, and the text then leaves out the colon as well.
    L.Add(Wire("X2", 0, "W2", "1", "K1", -1));
    EXPECT_EQ(L.CommaText(), "-X1:2 >> -W1:BN >> -M1:U, -X1 >> -W1:BK >> -M1:, "
                             "-X2:1 >> -W2:1 >> -K1");
}

TEST(CablePlanClasses, OnlyAnOwningListFreesItsWires)
{
    auto Owner = std::make_unique<TKvnCablewireList>(true);
    {
        TKvnCablewireList Page(false);
        for (int i = 0; i < 3; ++i) {
            Owner->Add(Wire("X1", i, "W1", QString::number(i), "M1", i));
            Page.Add(Owner->GetItem(i));
        }
        // The list goes from wires 0, 1, 2 to 2, 1, 2, and after the move to 1, 2, 2. Replacing
        // wire 0 here must not free it, since Owner still holds it.
        Page.SetItem(0, Owner->GetItem(2));
        Page.Move(0, 2);
        EXPECT_EQ(Page.GetItem(2), Owner->GetItem(2));
    }
    // Freed wires would be caught here under the address checker.
    EXPECT_EQ(Owner->GetItem(0)->CableWireName, "0");
    Owner->SetItem(0, Wire("X9", 0, "W9", "9", "M9", 0)); // frees the replaced wire
    EXPECT_EQ(Owner->GetItem(0)->CableWireName, "9");
    // Extract takes the wire out without freeing it, so the pointer must be owned here or the wire
    // would leak.
    std::unique_ptr<TKvnCablewire> Taken(Owner->Extract(1));
    EXPECT_EQ(Owner->Count(), 2);
    EXPECT_EQ(Taken->CableWireName, "1");
}

} // namespace
