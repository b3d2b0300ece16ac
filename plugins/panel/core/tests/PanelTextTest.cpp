/*
 * Pins the exact results of the panel core's helpers for number and field texts, phase setups,
 * panel sizes, sorting, geometry and pictures. The tests share no state, but within a test many
 * calls reuse one variable, so the order of the lines matters wherever a helper changes its
 * argument. Much of the value lies in the refused and malformed inputs, whose fallback results
 * differ from helper to helper.
 */
#include "plugins/panel/core/PanelText.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

using namespace panel;

TEST(PanelText, NumberTests)
{
    // NotNegative is passed to the helpers, while the three flags after it are expected results.
    // "-5" passes only when NotNegative is false.
    struct {
        const char* Text;
        bool NotNegative;
        bool Integer;
        bool Decimal;
        // The check looks at the text, not the value: "2.5" and "3.0" pass, but "2.50" fails for
        // its second decimal.
        bool HalfUnit;
    } cases[] = {
        {"-5", true, false, false, false},    {"-5", false, true, true, true},
        {"5-", false, false, false, false},   {"", false, false, false, false},
        {"2.5", true, false, true, true},     {"3.0", true, false, true, true},
        {"2.25", true, false, true, false},   {"2.50", true, false, true, false},
        {"2", true, true, true, true},        {"1,5", true, false, true, true},
        {"1.2.3", true, false, false, false}, {"-", false, false, false, false},
        {".", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(IsIntegerText(c.Text, c.NotNegative), c.Integer);
        EXPECT_EQ(IsDecimalText(c.Text, c.NotNegative), c.Decimal);
        EXPECT_EQ(IsHalfUnitText(c.Text, c.NotNegative), c.HalfUnit);
    }
    EXPECT_TRUE(IsSizeText("600x800X250"));
    EXPECT_FALSE(IsSizeText("600x800"));
    EXPECT_FALSE(IsSizeText("600x800x2x5"));
    EXPECT_TRUE(IsAmpsText("6-25"));
    EXPECT_TRUE(IsAmpsText("16"));
    EXPECT_FALSE(IsAmpsText("-25"));
    EXPECT_FALSE(IsAmpsText("1-2-3"));
    EXPECT_FALSE(IsAmpsText("0-25"));
}

TEST(PanelText, Conversions)
{
    EXPECT_EQ(FloatToTrimmedStr(2.5, 3), "2.5");
    EXPECT_EQ(FloatToTrimmedStr(4, 2), "4");
    EXPECT_EQ(FloatToTrimmedStr(12.5, 3), "12.5");
    EXPECT_EQ(AmpsPart("16/x", 1), "0");
    EXPECT_EQ(AmpsPart("16,5/10", 0), "16.5");
    EXPECT_EQ(CeilToInt(2.5), 3);
    EXPECT_EQ(CeilToInt(2.0), 2);
    // Negative input gives 0 here, not the -1 of a plain ceiling.
    EXPECT_EQ(CeilToInt(-1.5), 0);
    double lo = 0, hi = 0;
    ParseRange("6-25", lo, hi);
    EXPECT_EQ(lo, 6);
    EXPECT_EQ(hi, 25);
    // A range that cannot be read overwrites both bounds with -999, so the 6 and 25 from the call
    // above do not survive.
    ParseRange("0-x", lo, hi);
    EXPECT_EQ(lo, -999);
    EXPECT_EQ(hi, -999);
    EXPECT_EQ(TextUpToSubstring("type, description", ", "), "type");
    EXPECT_EQ(TextUpToSubstring("type", ", "), NoValueMarker);
    EXPECT_EQ(TextAfterDash("6-25"), "25");
    // With nothing behind the dash the whole text comes back.
    EXPECT_EQ(TextAfterDash("6-"), "6-");
    EXPECT_EQ(ApplyVariableComponentPrefix("--Q1", "-"), "-Q1");
    EXPECT_EQ(ApplyVariableComponentPrefix("Q1", "-"), "-Q1");
    EXPECT_EQ(ApplyVariableComponentPrefix("Q", "-"), "Q");
    // The name has to match in full, so DIVX is not taken for DIV. A name without an entry is
    // returned itself.
    EXPECT_EQ(LookupListValue({"DIV=Misc", "DIVX=Other"}, "DIV"), "Misc");
    EXPECT_EQ(LookupListValue({"A=1"}, "B"), "B");
    String inner;
    EXPECT_TRUE(TextBetween("a(b)c", '(', ')', inner));
    EXPECT_EQ(inner, "b");
    EXPECT_FALSE(TextBetween("a)b(c", '(', ')', inner));
    // 61234 ms is 60000 + 1000 + 234.
    EXPECT_EQ(ElapsedTimeText(61234), "1 min. 1 sec. 234 ms.");
}

TEST(PanelText, FieldLists)
{
    String t = "a###b###c";
    EXPECT_EQ(GetField(t, 2), "c");
    EXPECT_EQ(GetField(t, 3), NoValueMarker);
    // Passing true also cuts the field and its separator out of t, so the two reads of the full
    // text have to come first.
    EXPECT_EQ(GetField(t, 0, true), "a");
    EXPECT_EQ(t, "b###c");
    String lone = "x";
    EXPECT_EQ(GetField(lone, 0, true), "x");
    EXPECT_EQ(lone, "");
    String s = "a###b";
    EXPECT_TRUE(InsertField(s, 1, "X"));
    EXPECT_EQ(s, "a###X###b");
    String s2 = "a###b";
    // The index must name an existing field. Position 2 of a two-field text is refused and the
    // text stays as it was.
    EXPECT_FALSE(InsertField(s2, 2, "X"));
    EXPECT_EQ(s2, "a###b");
    EXPECT_EQ(FieldsToLines("a###b"), "a\r\nb");
}

TEST(PanelText, PhaseSetups)
{
    struct {
        const char* In;
        // The form is key*first**second. A missing second part copies the first, a key such as "Q"
        // gets empty parts, and a complete setup is left alone.
        const char* Out;
    } cases[] = {{"all", "all*123N**123N"},
                 {"1+N", "1+N*1N**1N"},
                 {"Q", "Q***"},
                 {"2*12", "2*12**12"},
                 {"3*123**12", "3*123**12"}};
    for (const auto& c : cases) {
        String t = c.In;
        CompletePhaseSetup(t);
        EXPECT_EQ(t, c.Out);
    }
    EXPECT_EQ(PhaseSetupKey("ALL*123N**12"), "ALL");
    EXPECT_EQ(PhaseSetupFirstPart("ALL*123n**12"), "123N");
    EXPECT_EQ(PhaseSetupSecondPart("ALL*123N**12n", true), "12");
    String r;
    // The doubled N collapses to one. In the next call the third argument is empty, and the N of
    // "12N" is dropped.
    BuildPhaseSetup("3+N*123N**123N", "12NN", "N", r, "N", true);
    EXPECT_EQ(r, "3+N*123N**12N");
    BuildPhaseSetup("3+N*123N**123N", "12N", "", r, "N", true);
    EXPECT_EQ(r, "3+N*123N**12");
    // An earth that cannot be switched stays, unless the key part still names it.
    BuildPhaseSetup("3*123**123N", "12", "", r, "N", false);
    EXPECT_EQ(r, "3*123**12N");
    BuildPhaseSetup("3+N*123N**123N", "12", "", r, "N", false);
    EXPECT_EQ(r, "3+N*123N**12");
    String chars = "3N12";
    SortChars(chars);
    EXPECT_EQ(chars, "123N");
    EXPECT_EQ(CountDigits1To9("1N203"), 3);
}

TEST(PanelText, PanelDimensionsAndSize)
{
    String err;
    EXPECT_EQ(GetPanelDimension("600x800x250", 2, err), 800);
    // Asking for part 3 of a two-part text yields its last part, whereas part 2 yields -1.
    EXPECT_EQ(GetPanelDimension("600x800", 3, err), 800);
    EXPECT_EQ(GetPanelDimension("600x800", 2, err), -1);
    EXPECT_EQ(GetPanelDimension("600", 1, err), -1);
    EXPECT_EQ(err, " = 600");
    // A part that is present but not a number gives 0 instead of -1, and err is replaced, not
    // extended.
    EXPECT_EQ(GetPanelDimension("ax800x1", 1, err), 0);
    EXPECT_EQ(err, " = A");

    // 24 modules over 2 rows make 12 * 18000 = 216000 per row, and the width is 10000 more. The
    // height is 2 * 115000 + 10000.
    TPanelSize s = GetPanelSize("200x200x100", "2", "24", {});
    EXPECT_EQ(s.RowWidth, 216000);
    EXPECT_EQ(s.Width, 226000);
    EXPECT_EQ(s.Height, 240000);
    EXPECT_EQ(s.Rows, 2);
    EXPECT_EQ(s.Columns, 1);
    s = GetPanelSize("200x200x100", "2:2", "24", {});
    EXPECT_EQ(s.Rows, 1);
    EXPECT_EQ(s.Columns, 2);
    EXPECT_EQ(s.Width, 514000);
    EXPECT_EQ(s.Height, 200000);
    s = GetPanelSize("0x0x0", "0", "x", {});
    EXPECT_EQ(s.Width, 36000);
    EXPECT_EQ(s.Height, 115000);
}

TEST(PanelText, NaturalSort)
{
    QStringList l{"a9", "a10", "a010", "abc", "ab", "abc1", "C", "b", "B", "a"};
    SortStringListNatural(l);
    // Digit runs compare by value, so a9 precedes a10, and capitals come before small letters.
    EXPECT_EQ(l, (QStringList{"B", "C", "a", "a9", "a10", "a010", "ab", "abc", "abc1", "b"}));
    // Equal texts keep their order (the order of neighbour swaps).
    QStringList same{"x1", "x01", "x1"};
    SortStringListNatural(same);
    // x01 started between the two x1 and ends behind both, just as a010 follows a10 above.
    EXPECT_EQ(same, (QStringList{"x1", "x1", "x01"}));
}

TEST(PanelText, Geometry)
{
    TPoint3D p{14, 15, 0};
    SnapPointToGrid(10, p);
    // Halves round up: 14 goes to 10 and 15 to 20.
    EXPECT_EQ(p, (TPoint3D{10, 20, 0}));
    // The remainder keeps the coordinate's sign, so negative values move towards zero.
    TPoint3D n{-14, -16, 0};
    SnapPointToGrid(10, n);
    EXPECT_EQ(n, (TPoint3D{-10, -10, 0}));
    int shorter = 0;
    EXPECT_TRUE(LinesOverlap({{0, 0, 0}, {0, 10, 0}}, {{0, 5, 0}, {0, 30, 0}}, shorter));
    // The result 1 names the first line, 10 long against 25.
    EXPECT_EQ(shorter, 1);
    // Lines that only touch at an end point do not overlap.
    EXPECT_FALSE(LinesOverlap({{0, 0, 0}, {0, 10, 0}}, {{0, 10, 0}, {0, 30, 0}}, shorter));
    EXPECT_FALSE(LinesOverlap({{0, 0, 0}, {0, 10, 0}}, {{1, 0, 0}, {1, 10, 0}}, shorter));
    EXPECT_TRUE(SameLine3D({{1, 2, 3}, {4, 5, 6}}, {{4, 5, 6}, {1, 2, 3}}));
    // The gap of 2 lies within the margin of 3; with margin 0, touching edges do not count.
    EXPECT_TRUE(RectsIntersectWithMargin({0, 0, 10, 10}, {12, 0, 20, 10}, 3));
    EXPECT_FALSE(RectsIntersectWithMargin({0, 0, 10, 10}, {10, 0, 20, 10}, 0));
    EXPECT_TRUE(PointInRect(10, 10, {0, 0, 10, 10}));
    EXPECT_FALSE(PointStrictlyInRect({10, 5, 0}, {0, 10, 10, 0}));
}

TEST(PanelText, Pictures)
{
    QImage img(2, 1, QImage::Format_RGB888);
    img.setPixel(0, 0, qRgb(100, 200, 255));
    img.setPixel(1, 0, qRgb(1, 3, 0));
    BrightenBitmap(img, 50);
    // Adding 50 percent takes 100 to 150, while 200 would reach 300 and is capped at 255.
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(150, 255, 255));
    // 1 + 0.5 rounds up, 3 + 1.5 rounds up too.
    EXPECT_EQ(QColor(img.pixel(1, 0)), QColor(2, 5, 0));
    BrightenBitmap(img, -100);
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(0, 0, 0));

    QImage src(2, 2, QImage::Format_RGB888);
    src.fill(Qt::black);
    src.setPixel(1, 0, qRgb(255, 255, 255));
    src.setPixel(1, 1, qRgb(255, 255, 255));
    QImage dst(4, 2, QImage::Format_RGB888);
    // The size of dst sets the target size, so it must be allocated beforehand.
    ResizeBitmapBilinear(src, dst);
    ASSERT_EQ(dst.size(), QSize(4, 2));
    EXPECT_EQ(qRed(dst.pixel(0, 0)), 0);
    // A quarter of the way to the white column.
    EXPECT_NEAR(qRed(dst.pixel(1, 0)), 64, 1);
    EXPECT_LT(qRed(dst.pixel(1, 0)), qRed(dst.pixel(2, 0)));
    QImage same(2, 2, QImage::Format_RGB888);
    ResizeBitmapBilinear(src, same);
    EXPECT_EQ(same, src);
}
