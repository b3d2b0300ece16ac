/*
 * Drains a dot iterator over one generated page and checks each dot's colour, position and
 * suppression. The fixture builds a page with one symbol and two wires and installs a factory that
 * feeds the iterator from a junction list. A test fills that list first, then calls Dots, which
 * collects the results in order. The factory and the two dot switches live outside the fixture, so
 * its destructor puts them back for later tests.
 */
#include "DocumentTestHelpers.h"

#include "document/DotIterator.h"
#include "document/ProjectGenerator.h"
#include "foundation/DefsObject.h"
#include "model/Line.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

#include <vector>

using namespace doctest;

namespace {

// Hands out the junctions a test lists, as the nets subsystem would from the point table.
class TListedJunctions : public IPageJunctions {
public:
    explicit TListedJunctions(std::vector<TJunction> AJunctions) : FJunctions(std::move(AJunctions))
    {}
    // At the end of the list AJunction stays untouched and false ends the iteration.
    bool GetNextJunction(TJunction& AJunction) override
    {
        if (FNext >= FJunctions.size())
            return false;
        AJunction = FJunctions[FNext++];
        return true;
    }

private:
    std::vector<TJunction> FJunctions;
    size_t FNext = 0;
};

struct DotIteratorTest : ::testing::Test {
    DotIteratorTest()
    {
        TGeneratedProjectShape One;
        One.Pages = 1;
        One.SymbolsPerPage = 1;
        One.WiresPerPage = 2;
        One.TextsPerPage = 0;
        D = MakeGeneratedProject(One);
        P = D->Pages()->Page(0);
        S = P->Symbols()->Symbol(0);
        Wire = P->Lines()->Line(0);
        // A colour unlike the greys and black expected below, so a match proves it came from the
        // wire.
        Wire->SetPenIndex(TColor(0x112233));
        // The lambda copies Junctions at each call, so a list filled after construction still
        // counts and every run starts at its first entry.
        SetPageJunctionsFactory([this](TDocPage&, int AFlags) {
            Flags = AFlags;
            return std::make_unique<TListedJunctions>(Junctions);
        });
    }
    // The installed factory captures this fixture; left in place it would point to a destroyed
    // object.
    ~DotIteratorTest() override
    {
        SetPageJunctionsFactory({});
        ShowPinDots = ShowLineDots = true;
    }

    // The -1 values stand for "not written", which lets a test see that the iterator left colour
    // and position alone.
    struct TDot {
        bool Suppressed = false;
        Integer Color = -1;
        T3DLongPoint Point{-1, -1, -1};
    };
    std::vector<TDot> Dots(Integer AActiveLayer)
    {
        TDotIterator It(P, AActiveLayer, false);
        std::vector<TDot> R;
        TDot Dot;
        bool Inner = false;
        while (It.GetNextDot(Dot.Point, Dot.Color, Dot.Suppressed, Inner)) {
            R.push_back(Dot);
            // Without this reset a suppressed dot would show the values of the dot before it.
            Dot = TDot{};
        }
        return R;
    }

    modeltest::TTestSettings Settings;
    std::unique_ptr<TDrawing> D;
    TDocPage* P = nullptr;
    TGdrSymbol* S = nullptr;
    TGdrLine* Wire = nullptr;
    std::vector<TJunction> Junctions;
    int Flags = 0;
};

} // namespace

TEST_F(DotIteratorTest, ColoursByLayerAndVisibility)
{
    Junctions = {{{1000, 1000, 0}, true, -1, nullptr, Wire, false},
                 {{2000, 1000, 0}, false, -1, nullptr, Wire, false},
                 {{3000, 1000, 0}, true, -1, nullptr, nullptr, false}};
    const auto Active = Dots(Wire->Lay());
    ASSERT_EQ(Active.size(), 3u);
    EXPECT_EQ(Flags, 7);
    EXPECT_EQ(Active[0].Color, 0x112233);
    EXPECT_EQ(Active[0].Point, (T3DLongPoint{1000, 1000, 0}));
    EXPECT_EQ(Active[1].Color, 0xDFDFDF);
    EXPECT_EQ(Active[2].Color, 0x000000);
    // Layer -1 gives the wire its own colour, as its own layer does; a different active layer
    // turns the dot grey.
    EXPECT_EQ(Dots(-1)[0].Color, 0x112233);
    EXPECT_EQ(Dots(Wire->Lay() + 1)[0].Color, 0xBFBFBF);
}

TEST_F(DotIteratorTest, SuppressedDotsCarryNoPositionOrColour)
{
    // Only connection 0 is excluded, so the first junction loses its dot while the second, at
    // connection 1 of the same symbol, keeps it.
    S->Connections()->GetItem(0)->SetNoDotCount(true);
    Junctions = {{{1000, 1000, 0}, true, 0, S, Wire, false},
                 {{2000, 1000, 0}, true, 1, S, Wire, false},
                 {{3000, 1000, 0}, true, -1, nullptr, Wire, true}};
    auto R = Dots(-1);
    ASSERT_EQ(R.size(), 3u);
    EXPECT_TRUE(R[0].Suppressed);
    EXPECT_EQ(R[0].Color, -1);
    EXPECT_EQ(R[0].Point, (T3DLongPoint{-1, -1, -1}));
    EXPECT_FALSE(R[1].Suppressed);
    EXPECT_FALSE(R[2].Suppressed);

    // Line dots switched off: pins keep theirs.
    ShowLineDots = false;
    R = Dots(-1);
    EXPECT_FALSE(R[1].Suppressed);
    EXPECT_TRUE(R[2].Suppressed);
}

TEST_F(DotIteratorTest, DotsOffWithoutSizeOrTable)
{
    Junctions = {{{1000, 1000, 0}, true, -1, nullptr, Wire, false}};
    Settings->SetDotSize(0);
    EXPECT_TRUE(Dots(-1).empty());
    // With the size back at 1000, the second empty result can only come from the missing factory.
    Settings->SetDotSize(1000);
    SetPageJunctionsFactory({});
    EXPECT_TRUE(Dots(-1).empty());
}
