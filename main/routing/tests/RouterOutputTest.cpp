/*
 * Checks the router's length, fill and warning tables against a page built in memory, with a small
 * article database and settings files in a temporary folder. A test draws lines and symbols,
 * writes settings if it needs them, and mostly lets PrepareOutput read both and fill the tables it
 * inspects. Page coordinates are thousandths of a millimetre while the tables show whole
 * millimetres; cells are addressed column first, and row 0 is the heading. The last test compares
 * the tray count with a plain reference loop over random scenes.
 */
#include "routing/RouterOutput.h"
#include "routing/TestRoutePage.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr Cardinal Wire = RoutedLineMark;
constexpr Cardinal Core = RoutedLineMark | RoutedCableCoreBit;
constexpr Cardinal Jumper = RoutedLineMark | RoutedJumperBit;

class RouterOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A database that knows a few articles.
        TRouterDatabase Db;
        // The database is asked in two steps: naming the article stores it in capitals in
        // FCurrent, and the later callbacks answer for that article. An unknown article yields an
        // empty text, since QHash::value returns a default for a missing key.
        Db.SetDBArticleFound = [this](const String& A) { FCurrent = A.toUpper(); };
        Db.GetMecSymbolField = [this]() { return FMec.value(FCurrent); };
        Db.IsDataBaseField = [](const String& F) { return F == QStringLiteral("HEIGHT"); };
        Db.GetDBFieldValue = [this](const String&) { return FHeight.value(FCurrent); };
        SetRouterDatabase(Db);
        FMec[QStringLiteral("T100")] = QStringLiteral("#X100MMY60MM");
        FMec[QStringLiteral("W15")] = QStringLiteral("#R0.75MM");
        FMec[QStringLiteral("ART")] = QStringLiteral("#X5MM");
        FHeight[QStringLiteral("ART")] = QStringLiteral("80");
    }
    // The callbacks hold a pointer to this fixture, so an empty database must replace them before
    // the fixture is destroyed.
    void TearDown() override { SetRouterDatabase({}); }

    // Settings without heights or add-on lengths, so that lengths are the drawn ones.
    void PlainSettings()
    {
        FDir.Write(QStringLiteral("QuillanOutput.ini"),
                   "[System]\nDefaultComponentHeight=0\nDefaultWireAddOnLength=0\n"
                   "DefaultCableAddOnLength=0\nMaxCableWireDifference=10\n");
    }
    int AddRouted(Cardinal AId, std::vector<TKvnPoint3D> APoints, const String& AName,
                  const String& AArticle)
    {
        const int L = FPage.AddLine(std::move(APoints));
        FPage.Lines[size_t(L)].InternalId = AId;
        FPage.Lines[size_t(L)].HasTexts = true;
        FPage.Lines[size_t(L)].Name = AName;
        FPage.Lines[size_t(L)].Article = AArticle;
        return L;
    }

    mrltest::TempDir FDir;
    TTestRoutePage FPage;
    String FCurrent;
    QHash<String, String> FMec, FHeight;
};

} // namespace

TEST_F(RouterOutputTest, TraySegmentBinsAndFill)
{
    TRouterOutputTables T(FPage, 2, true);
    ASSERT_TRUE(T.PrepareOutput(FDir.Path()));
    const int Tray =
        FPage.AddLine({{0, 0, 0}, {20000, 0, 0}, {20000, 9000, 0}}, ls_EmptyBox, true, 60000);
    AddRouted(Wire, {{0, 0, 0}, {20000, 0, 0}}, {}, {});
    auto F = T.LinesInTraySegment({0, 0, 0}, {20000, 0, 0}, Tray);
    // Count positions 5, 10 and 15 mm: bins 9-14 and 14-19 mm hold one each.
    EXPECT_EQ(F.Max, 1);
    EXPECT_EQ(F.Count, 1);
    // This piece of the tray runs along Y while the wire runs along X, and a wire counts only
    // where it is parallel to the tray.
    F = T.LinesInTraySegment({20000, 0, 0}, {20000, 9000, 0}, Tray);
    EXPECT_EQ(F.Max, 0); // 9 mm: no bin
    EXPECT_EQ(F.Percent, 0);

    // Two default 3 mm wires and one of 1.5 mm in a 100 x 60 tray: 20.25 mm2, 1 %.
    FPage.Lines[size_t(Tray)].HasTexts = true;
    FPage.Lines[size_t(Tray)].Article = QStringLiteral("T100");
    // The tray then holds the first wire, this one and the 1.5 mm one. The jumper is left out by
    // its id and the last wire because it crosses the tray, hence 3 and not 5.
    AddRouted(Wire, {{0, 0, 0}, {20000, 0, 0}}, {}, {});
    AddRouted(Wire, {{0, 0, 0}, {20000, 0, 0}}, {}, QStringLiteral("W15"));
    AddRouted(Jumper, {{0, 0, 0}, {20000, 0, 0}}, {}, {});
    AddRouted(Wire, {{5000, -5000, 0}, {5000, 5000, 0}}, {}, {});
    F = T.LinesInTraySegment({0, 0, 0}, {20000, 0, 0}, Tray);
    EXPECT_EQ(F.Max, 3);
    EXPECT_EQ(F.Count, 3);
    // Wires are reckoned as squares: 9 + 9 + 2.25 = 20.25 of 6000 mm2, which is 0.34 %. The
    // expected 1 shows that a small fill is not rounded down to 0.
    EXPECT_EQ(F.Percent, 1);
    // A slanted segment is shown as nothing in it.
    EXPECT_FALSE(T.LinesInTraySegment({0, 0, 0}, {5000, 5000, 0}, Tray).Measured);
}

TEST_F(RouterOutputTest, MechanicalTypeTextsAndUnits)
{
    TRouterOutputTables T(FPage, 2, true);
    struct Row {
        const char* Text;
        Integer W, H;
    };
    // Width and height are read as a pair: where the text lacks the #, the MM after the width, or
    // a width above zero, both fall back to 30 x 50. The call returns true even then, so its
    // result does not tell whether the text was read.
    for (const Row& R :
         {Row{"#X100MMY60MM", 100, 60}, Row{"#x100mmY60", 100, 60}, Row{"#X100MMY60", 100, 60},
          Row{"#X100Y60MM", 30, 50}, Row{"X100MMY60MM", 30, 50}, Row{"#X0MMY60MM", 30, 50}}) {
        SCOPED_TRACE(R.Text);
        Integer W = 0, H = 0;
        EXPECT_TRUE(T.GetTrayCapasity(W, H, QString::fromLatin1(R.Text)));
        EXPECT_EQ(W, R.W);
        EXPECT_EQ(H, R.H);
    }
    // R gives a radius, so 1.5 becomes a diameter of 3, with point or comma as decimal sign and
    // with or without the unit.
    for (const char* Text : {"#R1.5MM", "#R1,5"}) {
        double D = 0;
        EXPECT_TRUE(T.GetLineDiameter(D, QString::fromLatin1(Text)));
        EXPECT_DOUBLE_EQ(D, 3.0) << Text;
    }
    T.dfWireDiameter = 2.5;
    double D = 0;
    EXPECT_TRUE(T.GetLineDiameter(D, QStringLiteral("#D3MM")));
    EXPECT_DOUBLE_EQ(D, 2.5);
    EXPECT_EQ(T.GetJumperSpacing(QStringLiteral("#X7MM")), 7);

    TRouterOutputTables Inch(FPage, 6, true);
    // With 6 as second argument the numbers are taken as inches: 0.5 x 25.4 = 12.7, rounded to 13.
    // A text that is no number gives 0, while with 2 the text comes back unchanged.
    EXPECT_EQ(Inch.TextInMM(QStringLiteral("0.5")), QStringLiteral("13"));
    EXPECT_EQ(Inch.TextInMM(QStringLiteral("x")), QStringLiteral("0"));
    EXPECT_EQ(T.TextInMM(QStringLiteral("0.5")), QStringLiteral("0.5"));
    EXPECT_EQ(TRouterOutputTables::MarkingText(QStringLiteral("=A+B-K1:14,-X2"), false),
              QStringLiteral("-K1:14,-X2"));
    EXPECT_EQ(TRouterOutputTables::MarkingText(QStringLiteral("=A+B-K1:14"), true),
              QStringLiteral("=A+B-K1:14"));
}

TEST_F(RouterOutputTest, HeightsAreCachedPerArticleAndField)
{
    FDir.Write(QStringLiteral("QuillanOutput.ini"), "[System]\nUseDbHeight=1\n");
    // The part lies inside the outline of the base, which makes the base its mounting surface. No
    // default height is set here, so both count with 50 mm: 50 + 50 = 100 for the part.
    const int Base = FPage.AddSymbol({0, 100000, 100000, 0});
    const int Part = FPage.AddSymbol({10000, 20000, 20000, 10000});
    FPage.Symbols[size_t(Part)].Position = {10000, 10000, 0};
    FPage.Symbols[size_t(Part)].Article = QStringLiteral("ART");
    TRouterOutputTables T(FPage, 2, true);
    ASSERT_TRUE(T.PrepareOutput(FDir.Path()));
    // Mounted on the base: both heights.
    EXPECT_EQ(T.GetEndHeight({TRouterObject::Symbol, Part, -1}), 100);
    EXPECT_EQ(T.GetEndHeight({TRouterObject::Symbol, Base, -1}), 50);
    // Looked up for its type first, the article still shows its height once a field is chosen.
    EXPECT_EQ(T.LookupMecType(QStringLiteral("art")), QStringLiteral("#X5MM"));
    // With the field chosen, 80 from the database replaces the part's 50, while the base keeps its
    // default as it has no article: 50 + 80 = 130.
    T.DBHeightFieldChanged(QStringLiteral("HEIGHT"));
    EXPECT_EQ(T.GetEndHeight({TRouterObject::Symbol, Part, -1}), 130);
    EXPECT_EQ(T.Table(rl_Components).Text(4, 2), QStringLiteral("(DB) 80"));
}

TEST_F(RouterOutputTest, WireAndCableWarnings)
{
    PlainSettings();
    const int K1 = FPage.AddSymbol({0, 1000, 1000, 0});
    FPage.Symbols[size_t(K1)].FullName = QStringLiteral("-K1");
    for (Integer X : {0, 5000, 5001}) {
        TTestRoutePin Pin;
        Pin.Name = QString::number(X);
        Pin.Position = {X, 0, 0};
        FPage.Symbols[size_t(K1)].Pins.push_back(Pin);
    }
    // The detour makes the drawn length 3 + 5 + 3 = 11 mm, while the ends are 5 mm apart; the
    // length column shows the first and the colour goes by the second.
    AddRouted(Wire, {{0, 0, 0}, {0, 3000, 0}, {5000, 3000, 0}, {5000, 0, 0}},
              QStringLiteral("W1 (wire) -K1:0 (to) -K1:5000"), QStringLiteral("A"));
    AddRouted(Wire, {{0, 0, 0}, {5001, 0, 0}}, QStringLiteral("W2 (wire)"), QStringLiteral("A"));
    // Cable W5: 100 and 111 mm; cable W6: 100 and 110 mm; a core of W6 in other capitals.
    AddRouted(Core, {{0, 50000, 0}, {100000, 50000, 0}}, QStringLiteral("(cable W5:1) a (to) b"),
              QStringLiteral("CAB"));
    AddRouted(Core, {{0, 60000, 0}, {111000, 60000, 0}}, QStringLiteral("(cable W5:2) a (to) b"),
              QStringLiteral("CAB"));
    AddRouted(Core, {{0, 70000, 0}, {100000, 70000, 0}}, QStringLiteral("(cable W6:1) a (to) b"),
              QStringLiteral("CAB"));
    AddRouted(Core, {{0, 80000, 0}, {110000, 80000, 0}}, QStringLiteral("(cable W6:2) a (to) b"),
              QStringLiteral("cab"));
    // The first cable is drawn on the page, the second is not, so one diagram symbol can be given
    // a length and the other cannot.
    FPage.DiagramCables.push_back({2, 7, QStringLiteral("W5")});
    FPage.DiagramCables.push_back({2, 8, QStringLiteral("-W9")});

    TRouterOutputTables T(FPage, 2, true);
    ASSERT_TRUE(T.PrepareOutput(FDir.Path()));
    const TRouterTable& W = T.Table(rl_Wires);
    ASSERT_EQ(W.RowCount(), 3);
    EXPECT_EQ(W.Text(0, 1), QStringLiteral("W1"));
    EXPECT_EQ(W.Text(2, 1), QStringLiteral("-K1:0"));
    EXPECT_EQ(W.Text(3, 1), QStringLiteral("-K1:5000"));
    EXPECT_EQ(W.Cell(4, 1).Color, RouterJumperLinkColor); // 5 mm apart
    EXPECT_EQ(W.Cell(4, 2).Color, RouterPlainColor);      // 5.001 mm
    EXPECT_EQ(W.Text(4, 1), QStringLiteral("11"));

    const TRouterTable& C = T.Table(rl_CableCores);
    ASSERT_EQ(C.RowCount(), 5); // the differently written core is listed
    // Rows 1 and 2 are W5, whose cores differ by 111 - 100 = 11 mm, over the allowed 10; W6
    // differs by exactly 10 and stays plain.
    for (int R = 1; R <= 2; ++R)
        EXPECT_EQ(C.Cell(4, R).Color, RouterWarningColor) << R;
    for (int R = 3; R <= 4; ++R)
        EXPECT_EQ(C.Cell(4, R).Color, RouterPlainColor) << R;
    EXPECT_EQ(FPage.Lines[2].Pen, T.RoutedCableCoreColor);
    // Ticking the cable warnings gives the uneven cable's cores the error pen, and back.
    T.Fields().DisplayCableWarnings = true;
    T.DisplayCableWarningsChanged();
    EXPECT_EQ(FPage.Lines[2].Pen, T.ErrorColor);
    EXPECT_EQ(FPage.Lines[4].Pen, T.RoutedCableCoreColor);
    T.Fields().DisplayCableWarnings = false;
    T.DisplayCableWarningsChanged();
    EXPECT_EQ(FPage.Lines[2].Pen, T.RoutedCableCoreColor);
    EXPECT_FALSE(T.WireReferenceDesignationsEnabled); // "-K1:0": the "-" stands first
    const TRouterTable& Cables = T.Table(rl_Cables);
    ASSERT_EQ(Cables.RowCount(), 3);
    EXPECT_EQ(Cables.Text(4, 1), QStringLiteral("111"));

    // The longest core stands for the cable, 111 mm or 0.111 m. The symbol without a matching
    // cable is still written, with -1, but is not counted in the result.
    EXPECT_EQ(T.UpdateCableLengthInDiagrams(), 1);
    ASSERT_EQ(FPage.CableQuantities.size(), 2u);
    EXPECT_DOUBLE_EQ(FPage.CableQuantities[0], 0.111);
    EXPECT_EQ(FPage.CableQuantities[1], -1);
    EXPECT_GT(FPage.ChangedMarks, 0);
}

TEST_F(RouterOutputTest, TotalsGroupByTypeAndTraysGetNames)
{
    PlainSettings();
    AddRouted(Jumper, {{0, 0, 0}, {3000, 0, 0}}, QStringLiteral("J1 (jumper)"),
              QStringLiteral("A"));
    AddRouted(Jumper, {{0, 0, 0}, {3000, 0, 0}}, QStringLiteral("J2 (jumper)"),
              QStringLiteral("B"));
    AddRouted(Jumper, {{0, 0, 0}, {9000, 0, 0}}, QStringLiteral("J3 (jumper)"),
              QStringLiteral("A"));
    const int Tray = FPage.AddLine({{0, 0, 0}, {1234000, 0, 0}}, ls_EmptyBox, true, 60000);
    AddRouted(Core, {{0, 900000, 0}, {1234000, 900000, 0}},
              QStringLiteral("(cable -W7:1) a (to) b"), QStringLiteral("CAB"));
    FPage.DiagramCables.push_back({3, 1, QStringLiteral("-W7")});
    TRouterOutputTables T(FPage, 2, true);
    ASSERT_TRUE(T.PrepareOutput(FDir.Path()));
    const TRouterTable& J = T.Table(rl_JumperTotals);
    ASSERT_EQ(J.RowCount(), 3);
    EXPECT_EQ(J.Text(0, 1), QStringLiteral("A"));
    EXPECT_EQ(J.Text(1, 1), QStringLiteral("2"));
    EXPECT_EQ(J.Text(0, 2), QStringLiteral("B"));
    EXPECT_EQ(J.Text(1, 2), QStringLiteral("1"));
    // 9 mm is over the 5 mm limit.
    EXPECT_EQ(T.Table(rl_Jumpers).Cell(4, 3).Color, RouterWarningColor);
    EXPECT_EQ(T.Table(rl_Jumpers).Cell(4, 1).Color, RouterPlainColor);
    // The unnamed tray got texts and a name, and the project knows it changed.
    EXPECT_TRUE(FPage.Lines[size_t(Tray)].HasTexts);
    EXPECT_GT(FPage.ChangedMarks, 0);
    EXPECT_EQ(T.Table(rl_Trays).Text(2, 1), QStringLiteral("1234"));
    // A cable of 1234 mm gives its diagram symbol 1.234 (metres).
    EXPECT_EQ(T.UpdateCableLengthInDiagrams(), 1);
    EXPECT_DOUBLE_EQ(FPage.CableQuantities.at(0), 1.234);

    FPage.Type = pt_Schematic;
    TRouterOutputTables Diagram(FPage, 2, true);
    EXPECT_FALSE(Diagram.PrepareOutput(FDir.Path()));
    EXPECT_EQ(Diagram.Table(rl_Wires).RowCount(), 1);
}

TEST_F(RouterOutputTest, SettingsRoundTrip)
{
    // A $ marks a hexadecimal colour, so $10 is 16. The x cannot be read, and the jumper colour
    // keeps its default of 9.
    FDir.Write(QStringLiteral("Quillan.ini"), "[RouterIO]\nWireColor=$10\nJumperColor=x\n");
    TRouterOutputTables T(FPage, 2, true);
    ASSERT_TRUE(T.PrepareOutput(FDir.Path()));
    EXPECT_EQ(T.RoutedWireColor, 16);
    EXPECT_EQ(T.RoutedJumperColor, 9);
    T.Fields().MaxTrayCapasity = QStringLiteral("70");
    T.CableColor = 0x123456;
    // No folder is passed: the settings go to the one given to PrepareOutput, so that call must
    // come first. A second object then reads them back from disk.
    T.SaveSettings();
    TRouterOutputTables Again(FPage, 2, true);
    ASSERT_TRUE(Again.PrepareOutput(FDir.Path()));
    EXPECT_EQ(Again.Fields().MaxTrayCapasity, QStringLiteral("70"));
    EXPECT_EQ(Again.CableColor, 0x123456);
    EXPECT_TRUE(FDir.Read(QStringLiteral("Quillan.ini")).contains("CableColor=$123456"));
}

namespace {

// The tray count's loops as written: probes and count positions every 5 mm, bins scanned whole.
std::pair<int, int> PlainSegmentCount(TKvnPoint3D PA, TKvnPoint3D PB, Integer ADistance,
                                      const std::vector<std::vector<TKvnPoint3D>>& ALines)
{
    // Puts the lower coordinate first so that the bins and the box below run upwards. A
    // zero-length segment is later treated as vertical, because Horizontal also asks for different
    // X values.
    if (PA.Y == PB.Y && PA.X > PB.X)
        std::swap(PA.X, PB.X);
    if (PA.X == PB.X && PA.Y > PB.Y)
        std::swap(PA.Y, PB.Y);
    const bool Horizontal = PA.Y == PB.Y && PA.X != PB.X;
    const Int64 Half = ADistance / 2;
    const Int64 BX0 = Horizontal ? PA.X : PA.X - Half, BX1 = Horizontal ? PB.X : PA.X + Half;
    const Int64 BY0 = Horizontal ? PA.Y - Half : PA.Y, BY1 = Horizontal ? PA.Y + Half : PB.Y;
    auto Along = [Horizontal](const TKvnPoint3D& P) { return Int64(Horizontal ? P.X : P.Y); };
    const Int64 Start = Along(PA), End = Along(PB);
    std::vector<std::pair<Int64, int>> Bins;
    // Bins are 5 mm wide and begin 9 mm into the segment: one of 30 mm gets bins at 9, 14 and 19
    // mm. Below 9 mm none is made, and the loop still ends because its condition fails too.
    Int64 Cur = Start + 9000;
    do {
        if (End >= Cur) {
            Bins.push_back({Cur, 0});
            Cur += 5000;
        }
    } while (End - 9000 > Cur);
    int Count = 0;
    for (const auto& P : ALines)
        for (size_t J = 0; J + 1 < P.size(); ++J) {
            TKvnPoint3D Q1 = P[J], Q2 = P[J + 1];
            if (Q1.Y == Q2.Y && Q1.X > Q2.X)
                std::swap(Q1.X, Q2.X);
            if (Q1.X == Q2.X && Q1.Y > Q2.Y)
                std::swap(Q1.Y, Q2.Y);
            if (Horizontal ? Q1.Y != Q2.Y : Q1.X != Q2.X)
                continue;
            bool Hit = false;
            // The probe is tested before the length is, so a wire segment of 2 mm is still tested
            // once, 5 mm from its start and thus beyond its own end. The box edges count as
            // inside.
            for (Int64 Probe = Along(Q1) + 5000;;) {
                const Int64 X = Horizontal ? Probe : Q1.X, Y = Horizontal ? Q1.Y : Probe;
                if (BX0 <= X && X <= BX1 && BY0 <= Y && Y <= BY1 && Q1.Z == 0) {
                    Hit = true;
                    break;
                }
                Probe += 5000;
                if (!(Along(Q2) - 5000 > Probe))
                    break;
            }
            if (!Hit)
                continue;
            ++Count;
            Int64 Pos = Along(Q1) + 5000;
            do {
                // Both comparisons are strict, so a position on an edge falls in no bin. With a
                // tray from 0 and a wire from 4 mm, the positions 9, 14 and 19 hit edges, which
                // gives a count of 1 with a maximum of 0.
                for (auto& Bin : Bins)
                    if (Bin.first < Pos && Pos < Bin.first + 5000)
                        ++Bin.second;
                Pos += 5000;
            } while (Along(Q2) - 5000 > Pos);
        }
    int Max = 0;
    for (const auto& Bin : Bins)
        Max = std::max(Max, Bin.second);
    return {Max, Count};
}

} // namespace

TEST_F(RouterOutputTest, TrayCountMatchesTheLoopsAsWritten)
{
    // The fixed seed repeats the same scenes within one standard library. Distributions may differ
    // between libraries, so the totals at the end are checked against low limits.
    std::mt19937 Rng(99);
    int Counted = 0, Filled = 0;
    auto C = [&Rng](int Lo, int Hi) {
        return std::uniform_int_distribution<int>(Lo, Hi)(Rng) * 500;
    };
    for (int Scene = 0; Scene < 300; ++Scene) {
        SCOPED_TRACE(testing::Message() << "scene " << Scene);
        FPage.Lines.clear();
        const bool Horizontal = Scene % 2 == 0;
        const TKvnPoint3D A{C(0, 20), C(0, 20), 0};
        const TKvnPoint3D B = Horizontal ? TKvnPoint3D{A.X + C(-10, 100), A.Y, 0}
                                         : TKvnPoint3D{A.X, A.Y + C(-10, 100), 0};
        const Integer Distance = C(0, 20);
        const int Tray = FPage.AddLine({A, B}, ls_EmptyBox, true, Distance);
        std::vector<std::vector<TKvnPoint3D>> Lines;
        for (int L = 0; L < 6; ++L) {
            // About one wire in five lies at height 500 and must not be counted; the points after
            // the first copy its height.
            std::vector<TKvnPoint3D> P{{C(-10, 40), C(-10, 40), C(0, 4) == 0 ? 500 : 0}};
            for (int K = 0; K < 3; ++K) {
                TKvnPoint3D N = P.back();
                (K % 2 == (Horizontal ? 0 : 1) ? N.X : N.Y) = C(-10, 120);
                P.push_back(N);
            }
            AddRouted(Wire, P, {}, {});
            Lines.push_back(P);
        }
        TRouterOutputTables T(FPage, 2, true);
        const auto F = T.LinesInTraySegment(A, B, Tray);
        const auto [Max, Count] = PlainSegmentCount(A, B, Distance, Lines);
        EXPECT_EQ(F.Max, Max);
        EXPECT_EQ(F.Count, Count);
        Counted += Count;
        Filled += Max > 0;
    }
    // Without these limits the test would also pass if both sides found nothing in all scenes.
    EXPECT_GT(Counted, 100);
    EXPECT_GT(Filled, 30);
}
