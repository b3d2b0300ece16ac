/*
 * Tests the array behind the character editor: drawings made of lines and arcs are stored as pairs
 * of signed bytes, loaded back onto the page, stepped through and written to a file. Positions are
 * taken relative to the character origin of Margin and divided by 10000, so one stored unit is 10
 * mm. The two lists are input of a save and output of a load, so their content carries over from
 * one step of a test to the next.
 */
#include "model/FontEdit.h"

#include "model/Arcs.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A margin rectangle whose character origin is (70000, 90000).
const TLongRect Margin{200000, 10000, 10000, 380000};

std::vector<TShortPoint> Entries(std::initializer_list<std::pair<int, int>> E)
{
    std::vector<TShortPoint> R;
    for (const auto& [X, Y] : E)
        R.push_back({std::int8_t(X), std::int8_t(Y)});
    return R;
}

} // namespace

TEST(FontEdit, CharacterToPageAndBack)
{
    TEditFontArray Font;
    TLines Lines;
    TArcs Arcs;
    // One line of 3 points and a filled circle of radius 20 mm, 30 mm right of and 10 mm above
    // the origin; a point 15 mm left of the origin stores as -1, 25 mm right as 2.
    auto* L = new TGdrLine(3, ls_Solid, 1, 0, 0);
    for (const T3DLongPoint& P :
         {T3DLongPoint{70000 - 15000, 90000, 0}, T3DLongPoint{70000 + 25000, 90000 + 10000, 0},
          T3DLongPoint{70000, 90000 - 20000, 0}})
        L->AddLinePoint(P);
    Lines.Add(L);
    auto* C = new TArc({70000 + 30000, 90000 + 10000, 0}, 20000, 0, 3600, 0, 1);
    C->SetFilled(true);
    Arcs.Add(C);
    Font.SaveEditChar(Margin, 65, &Lines, &Arcs);
    // The line starts with {1, 3}, 3 being its number of points; the filled circle starts with
    // {-2, 2}, 2 being its radius, and its centre follows. Quotients are cut towards zero, so -1.5
    // becomes -1 and 2.5 becomes 2.
    EXPECT_EQ(Font.Char(65), Entries({{1, 3}, {-1, 0}, {2, 1}, {0, -2}, {-2, 2}, {3, 1}}));
    EXPECT_EQ(Font.Size(65), 12);

    Font.LoadEditChar(Margin, 65, &Lines, &Arcs);
    ASSERT_EQ(Lines.Count(), 1);
    ASSERT_EQ(Arcs.Count(), 1);
    const auto* Shown = dynamic_cast<const TArc*>(Arcs.Items(0));
    ASSERT_NE(Shown, nullptr);
    EXPECT_TRUE(Shown->Filled());
    EXPECT_EQ(Shown->Radius(), 20000);
    EXPECT_EQ(Shown->Position(), (T3DLongPoint{100000, 100000, 0}));
    // The point was drawn at 55000 but comes back at 70000 - 10000 = 60000: what the cut to whole
    // units drops is lost.
    EXPECT_EQ(Lines.Line(0)->Points()->Point(0)->Position(), (T3DLongPoint{60000, 90000, 0}));
    EXPECT_FALSE(Lines.Line(0)->Filled());
    EXPECT_EQ(Font.CurCharNo(), 65);
}

TEST(FontEdit, LimitsKeepTheOldCharacter)
{
    TEditFontArray Font;
    TLines Lines;
    TArcs Arcs;
    const auto Circles = [&](int ACount, Integer AX, Integer ARadius) {
        // Without emptying the list, circles of earlier cases would add up and change which limit
        // is hit.
        Arcs.FreeObjects();
        for (int I = 0; I < ACount; ++I)
            Arcs.Add(new TArc({70000 + AX, 90000, 0}, ARadius, 0, 3600, 0, 1));
    };
    Circles(1, 0, 10000);
    Font.SaveEditChar(Margin, 66, &Lines, &Arcs);
    const std::vector<TShortPoint> Old = Font.Char(66);

    struct TCase {
        const char* Name;
        std::function<void()> Build;
    };
    // 128 and -129 are the first values outside a signed byte, and 51 circles at two entries each
    // make 102.
    const TCase Cases[] = {
        {"value beyond 127", [&] { Circles(1, 1280000, 10000); }},
        {"value below -128", [&] { Circles(1, -1290000, 10000); }},
        {"radius beyond 127", [&] { Circles(1, 0, 1280000); }},
        {"more than 100 entries", [&] { Circles(51, 0, 10000); }},
    };
    for (const TCase& K : Cases) {
        SCOPED_TRACE(K.Name);
        K.Build();
        try {
            Font.SaveEditChar(Margin, 66, &Lines, &Arcs);
            ADD_FAILURE() << "no error";
        } catch (const ERangeError& E) {
            EXPECT_TRUE(E.Message().contains("66")) << E.Message().toStdString();
        }
        EXPECT_EQ(Font.Char(66), Old);
    }
}

TEST(FontEdit, MovingBetweenCharactersWraps)
{
    TEditFontArray Font;
    TLines Lines;
    TArcs Arcs;
    Font.LoadNewEditChar(Margin, 0x100, &Lines, &Arcs, false); // the low 8 bits
    EXPECT_EQ(Font.CurCharNo(), 0);
    Font.LoadNextEditChar(Margin, false, &Lines, &Arcs, false);
    EXPECT_EQ(Font.CurCharNo(), 255);
    Font.LoadNextEditChar(Margin, true, &Lines, &Arcs, false);
    EXPECT_EQ(Font.CurCharNo(), 0);
    EXPECT_FALSE(Font.FontChanged());
    Arcs.Add(new TArc({70000, 90000, 0}, 10000, 0, 3600, 0, 1));
    // The last argument stores character 0 before moving on: one circle is two pairs, thus 4
    // bytes. The earlier steps passed false and so left FontChanged unset.
    Font.LoadNextEditChar(Margin, true, &Lines, &Arcs, true); // stores character 0
    EXPECT_TRUE(Font.FontChanged());
    EXPECT_EQ(Font.Size(0), 4);
    EXPECT_EQ(Arcs.Count(), 0); // character 1 is empty
}

TEST(FontEdit, WritesTheTableAndReadsBack)
{
    TEditFontArray Font;
    TLines Lines;
    TArcs Arcs;
    for (int I = 0; I < 2; ++I)
        Arcs.Add(new TArc({70000, 90000, 0}, 10000 * (I + 1), 0, 3600, 0, 1));
    Font.SaveEditChar(Margin, 65, &Lines, &Arcs); // 4 entries
    Arcs.Add(new TArc({70000, 90000, 0}, 30000, 0, 3600, 0, 1));
    Font.SaveEditChar(Margin, 66, &Lines, &Arcs); // 6 entries
    TChrPointers P{};
    Integer Size = 0;
    Font.BuildChrPointers(P, Size);
    // Start counts entries from 1, and Stop is a number of entries, not an end: 65 has 4 from 1
    // on, so 66 begins at 5. A Start of 0 marks a character without entries. Size is in bytes, 10
    // entries of 2.
    EXPECT_EQ(P[65].Start, 1);
    EXPECT_EQ(P[65].Stop, 4);
    EXPECT_EQ(P[66].Start, 5);
    EXPECT_EQ(P[66].Stop, 6);
    EXPECT_EQ(P[67].Start, 0);
    EXPECT_EQ(Size, 20);

    mrltest::TempDir Dir;
    const String File = Dir.Path() + "/test.chr";
    Font.SetFontName("Design");
    ASSERT_TRUE(Font.SaveToFile(File));
    TEditFontArray Read;
    ASSERT_TRUE(Read.LoadFromFile(File));
    EXPECT_EQ(Read.FontName(), "Design");
    EXPECT_EQ(Read.FontFile(), File);
    EXPECT_EQ(Read.Char(65), Font.Char(65));
    EXPECT_EQ(Read.Char(66), Font.Char(66));
    EXPECT_TRUE(Read.Char(67).empty());

    EXPECT_FALSE(Font.SaveToFile(Dir.Path() + "/missing/test.chr"));
}
