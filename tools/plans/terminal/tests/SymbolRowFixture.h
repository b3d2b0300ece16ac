/*
 * Builds symbol boxes from short pin descriptions and gives the tests a fixed snap and fixed
 * distances to calculate with. AddBox turns the descriptions into pin lists and a size and hands
 * them to a column, which works out bands and pin depths at once from Config and the global snap.
 * Both must therefore be set before a box is added. The snap is shared by the whole program, so
 * the fixture puts the old value back after each test.
 */
#pragma once
// Boxes and pins for the symbol-row tests, at a plan snap of 1000.

#include "tools/plans/terminal/SymbolRow.h"

#include "plugins/base/PlanGlobals.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace termplan::testing {

// Every field has a default, so {1000} alone describes a front pin at depth 1000.
struct PinSpec {
    int32_t Top = 0; // the pin's depth in the plain box
    TCRelativeLineDirection Dir = rdFront;
    int32_t X = 0;
    int Order = 0;
};

// A side without pins becomes a null list, not an empty one. The position in APins serves as both
// the pin's name and its number, which lets a test recognise a pin after sorting.
inline std::unique_ptr<TCConnList> Pins(const std::vector<PinSpec>& APins)
{
    if (APins.empty())
        return nullptr;
    auto list = std::make_unique<TCConnList>();
    for (int no = 0; no < int(APins.size()); ++no) {
        const PinSpec& pin = APins[std::size_t(no)];
        list->Add(std::make_unique<TCConn>(QString::number(no), no, pin.Top, pin.Top, pin.X,
                                           pin.Order, pin.Dir));
    }
    return list;
}

inline std::unique_ptr<TCSymBoxSizeData> Size(int32_t AWidth, int32_t AHeight)
{
    auto size = std::make_unique<TCSymBoxSizeData>();
    size->Width = AWidth;
    size->Height = AHeight;
    return size;
}

class SymbolRowTest : public ::testing::Test {
protected:
    // A derived fixture with its own SetUp must call this one first, or its boxes are calculated
    // with another snap and other distances.
    void SetUp() override
    {
        FOldSnap = PlanGlobals().Snap();
        PlanGlobals().SetSnap(1000);
        // The six distances all differ, so an expected result points to the setting it came from.
        Config.SpaceLineToSymbol = 1500;
        Config.SpaceBtwSymbolLines = 5000;
        Config.SpaceBtwSymbols = 4000;
        Config.SpaceBtwTermRows = 7000;
        Config.SpaceBtwCables = 9000;
        Config.EqualTermSpace = 1000;
    }
    void TearDown() override { PlanGlobals().SetSnap(FOldSnap); }

    // Returns the index of the new box. The width is always 8000, and there is no size for a
    // special form.
    int AddBox(TCSymBoxList& AList, const std::vector<PinSpec>& ALeft,
               const std::vector<PinSpec>& ARight, int32_t AHeight = 10000,
               TCSymbolType AType = bstOther, int APrimGroup = -1, int ACable = -1,
               const String& AName = QStringLiteral("S"))
    {
        TCSymBoxSubGroups groups;
        groups.IDCable = ACable;
        return AList.Add(AName, AName, AType, APrimGroup, groups, false, Size(8000, AHeight),
                         nullptr, Pins(ALeft), Pins(ARight), Config);
    }

    TSymbolRowConfig Config;
    int FOldSnap = -1;
};

// A terminal column and the external column beside it.
class TwoColumnsTest : public SymbolRowTest {
protected:
    // Only the terminals carry the flag against repetition; the external column lacks it, so its
    // symbols can appear on more than one page.
    TCSymBoxList Terms{QStringLiteral("Klemrække"), QString(),
                       sbIsTerminalRow | sbDisallowRepeationOfSymbolOnDifferendPages, true};
    TCSymBoxList Ext{QStringLiteral("EXTERNAL"), QString(), 0, true};
};

} // namespace termplan::testing
