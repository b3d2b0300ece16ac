/*
 * Turns page size strings such as "A3v|ISO" into width, height and margins, and checks what a page
 * makes of them. Behind the bar stands either a norm, read from a .PDT file, or the six numbers
 * themselves. PageDimensionsTables() is shared by the whole program, so TNormFolder empties it
 * before and after a test, and Write puts the norm file in place before the first lookup.
 */
#include "foundation/ProgramState.h"
#include "main/model/tests/ModelTestSettings.h"
#include "platform/rtl/Exceptions.h"

#include "document/DocPage.h"
#include "document/PageMetrics.h"
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A norm file in the program folder of the test; the tables forget what they loaded.
struct TNormFolder {
    // As a member it is set up before the first Clear and torn down after the last one.
    modeltest::TTestSettings Settings;
    TNormFolder() { PageDimensionsTables().Clear(); }
    ~TNormFolder() { PageDimensionsTables().Clear(); }
    void Write(const QString& AName, const QByteArray& AText)
    {
        Settings.Folder.Write(QFileInfo(ProgramFolder() + AName).fileName(), AText);
    }
};

// After the name come width, height and the left, bottom, right and top margins. Size3 is left out
// so that A5 lies behind a gap.
const QByteArray Iso = "[PaperSizes]\n"
                       "Size0=A2,594000,420000,-25000,-10000,-10000,-10000\n"
                       "Size1=A3,420000,297000,-25000,-10000,-10000,-10000\n"
                       "Size2=A4,297000,210000,-5000,-5000,-5000,-20000\n"
                       "Size4=A5,210000,148000,-5000,-5000,-5000,-5000\n";

struct TMetrics {
    bool Vertical = false;
    // The -1 values show later which results a lookup left untouched.
    Integer Width = -1;
    Integer Height = -1;
    TLongRect Margins{-1, -1, -1, -1};
};

TMetrics Metrics(const QString& AName)
{
    TMetrics M;
    PageDimensionsTables().GetMetricsFromName(AName, M.Vertical, M.Width, M.Height, M.Margins);
    return M;
}

} // namespace

TEST(PageMetrics, SizesFromTheNormFile)
{
    TNormFolder F;
    F.Write("ISO.PDT", Iso);
    const TMetrics M = Metrics("A3v|ISO");
    EXPECT_TRUE(M.Vertical);
    EXPECT_EQ(M.Width, 420000);
    EXPECT_EQ(M.Height, 297000);
    EXPECT_EQ(M.Margins.Left, -25000);
    EXPECT_EQ(M.Margins.Bottom, -10000);
    // The table ends at the first missing key.
    EXPECT_EQ(PageDimensionsTables().GetIndex("A4|ISO"), 2);
    EXPECT_EQ(PageDimensionsTables().GetIndex("A5|ISO"), -1);
    EXPECT_EQ(Metrics("A9|ISO").Width, -1);
    EXPECT_EQ(Metrics("A4|NONE").Width, -1);
}

TEST(PageMetrics, ExplicitSizes)
{
    TNormFolder F;
    const TMetrics M = Metrics("Custom|100000,50000,1,2,3,4");
    EXPECT_EQ(M.Width, 100000);
    EXPECT_EQ(M.Height, 50000);
    EXPECT_EQ(M.Margins.Left, 1);
    EXPECT_EQ(M.Margins.Bottom, 2);
    EXPECT_EQ(M.Margins.Right, 3);
    EXPECT_EQ(M.Margins.Top, 4);
    // Reading stops at the bad number: the height becomes 0 and the left margin keeps its -1.
    const TMetrics Bad = Metrics("Custom|100000,x,1,2,3,4");
    EXPECT_EQ(Bad.Width, 100000);
    EXPECT_EQ(Bad.Height, 0);
    EXPECT_EQ(Bad.Margins.Left, -1);
}

TEST(PageMetrics, BadLinesAreSkipped)
{
    TNormFolder F;
    // Size4 is well formed, yet only B counts, so nothing behind the $$ entry gets into the table.
    F.Write("N.PDT", "[PaperSizes]\nSize0=A,1,2,3,4,5\nSize1=B,10,20,1,1,1,1\nSize2=C,1,x,1,1,1,1\n"
                     "Size3=$$\nSize4=D,1,1,1,1,1,1\n");
    TPageDimensionsTable* T = PageDimensionsTables().FindNorm("n");
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->Count(), 1);
    EXPECT_EQ(T->GetName(0), "B");
    EXPECT_EQ(T->GetName(1), "");
}

TEST(PageMetrics, FitToPage)
{
    TNormFolder F;
    F.Write("ISO.PDT", Iso);
    const auto Rect = [](Integer W, Integer H) {
        TLongRect R;
        R.Left = 0;
        R.Bottom = 0;
        R.Right = W;
        R.Top = H;
        return R;
    };
    EXPECT_EQ(PageDimensionsTables().FitToPage("A2|ISO", Rect(200000, 100000), false), "A4|ISO");
    // The rectangle fits A3 only upright, as 297000 x 420000; hence the v.
    EXPECT_EQ(PageDimensionsTables().FitToPage("A2|ISO", Rect(250000, 400000), false), "A3v|ISO");
    EXPECT_EQ(PageDimensionsTables().FitToPage("A2|ISO", Rect(10000, 10000), true), "");
    EXPECT_EQ(PageDimensionsTables().FitToPage("A2|ISO", Rect(700000, 10000), false), "");
}

TEST(PageMetrics, ANormNamedByAPathStaysInTheProgramFolder)
{
    TNormFolder F;
    F.Write("ISO.PDT", Iso);
    mrltest::TempDir Elsewhere;
    Elsewhere.Write("OTHER.PDT", "[PaperSizes]\nSize0=A3,1,1,1,1,1,1\n");
    // Only the last part of a path counts: OTHER is sought in the program folder and not found,
    // while the next path comes down to ISO.PDT.
    EXPECT_EQ(Metrics("A3|" + Elsewhere.File("OTHER")).Width, -1);
    EXPECT_EQ(Metrics("A3|..\\..\\x\\ISO.PDT").Width, 420000);
}

TEST(PageMetrics, PageSheetAndMargins)
{
    TNormFolder F;
    F.Write("ISO.PDT", Iso);
    TDocPage P("1", "A4v|ISO", pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr);
    EXPECT_TRUE(P.Vertical());
    EXPECT_EQ(P.DisplayWidth(), 210000);
    EXPECT_EQ(P.DisplayHeight(), 297000);
    EXPECT_EQ(P.ISOorigo().X, 105000);
    // Negative margins are distances inward from the edges. Turning the sheet makes the top margin
    // of 20000 the left one, and the right edge becomes 210000 - 5000 = 205000.
    const TLongRect M = P.GetMarginRect();
    EXPECT_EQ(M.Left, 20000);
    EXPECT_EQ(M.Bottom, 5000);
    EXPECT_EQ(M.Right, 205000);
    EXPECT_EQ(M.Top, 292000);
    TLongRect Absolute{100, 10, 1, 90};
    P.SetMargins(Absolute);
    EXPECT_EQ(P.GetMarginRect().Left, 10);
    P.SetSize("Big|2147483647,10,-1,-1,-1,-100");
    P.SetVertical(false);
    // The width is the largest signed 32-bit value, so the sum must throw instead of wrapping
    // round.
    P.SetMargins(TLongRect{-100, -1, -1, 100});
    EXPECT_THROW(P.GetMarginRect(), EIntOverflow);
}
