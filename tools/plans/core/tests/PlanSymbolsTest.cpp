// Plan symbols without the program: transforms, quarter turns, pin levels and line directions,
// full names and the symbol comparisons.

#include "tools/plans/core/PlanSymbols.h"

#include "PlainRefDes.h"

#include <gtest/gtest.h>

namespace {

using namespace plan;
using plantest::TPlainRefDes;

// Names the pins "1", "2" and so on in the order given. Levels and line directions are left unset,
// so a test must calculate them before reading them.
TKvnSymbolConnPointList PinsAt(const std::vector<TPoint3D>& APositions)
{
    TKvnSymbolConnPointList L;
    for (size_t I = 0; I < APositions.size(); ++I) {
        TKvnSymConnPoint P;
        P.Name = QString::number(I + 1);
        P.SetPos(APositions[I]);
        L.Items.push_back(P);
    }
    return L;
}

// Gives all symbols the same file, position number and, by default, group 5, so a comparison test
// can change one property at a time. The pins have names but no positions, and an empty name list
// still counts as pins that were read.
template <class T = TKvnSymbol>
std::unique_ptr<T> SymbolNamed(const String& AName, const std::vector<String>& APins,
                               int AGroup = 5)
{
    auto S = std::make_unique<T>();
    S->ReferenceDesignation.CName = AName;
    S->ComponentGroupNumber = AGroup;
    S->ComponentPosNumber = 1;
    S->Filename = QStringLiteral("C:\\sym\\X.SYM");
    auto Pins = std::make_unique<TKvnSymbolConnPointList>();
    for (const String& N : APins) {
        TKvnSymConnPoint P;
        P.Name = N;
        Pins->Items.push_back(P);
    }
    S->SetConnectionsPoints(std::move(Pins));
    return S;
}

TEST(PlanTransforms, InverseUndoesTurnsAndSwapsAndOverflowRaises)
{
    // A plain shift, a swap of X and Y with a shift, and a quarter turn with a shift. The first
    // takes (1234, -567) to (1334, -617), and the inverse must give the start back exactly.
    const TCoordSystem Systems[] = {
        {{100, -50}, {1, 0}, {0, 1}}, {{7, 9}, {0, 1}, {1, 0}}, {{-3, 12}, {0, -1}, {1, 0}}};
    for (const TCoordSystem& CS : Systems) {
        const TPoint P = TransformPoint(1234, -567, CS);
        EXPECT_EQ(InverseTransformPoint(P.X, P.Y, CS), (TPoint{1234, -567}));
    }
    const TCoordSystem Swap{{0, 0}, {0, 1}, {1, 0}};
    EXPECT_EQ(TransformPoint(3, 5, Swap), (TPoint{5, 3}));
    // The origin adds 1 to the largest 32-bit value, which must raise and not wrap round to a
    // negative coordinate.
    EXPECT_THROW(TransformPoint(2147483647, 0, {{1, 0}, {1, 0}, {0, 1}}), EIntOverflow);
    // The swap takes the corners (0, 0) and (10, 20) to (0, 0) and (20, 10). The result is then
    // ordered, which puts 10 in Top and 0 in Bottom.
    const TRect R = InverseTransformRect({0, 0, 10, 20}, Swap);
    EXPECT_EQ(R, (TRect{0, 10, 20, 0})) << "ordered: Top >= Bottom, Left <= Right";

    // The first value goes to the low byte as 01 and the second to the high byte, where -1 is FF.
    // A 2 is out of range and raises.
    EXPECT_EQ(PackSignedPair(1, -1).Word(), 0xFF01);
    EXPECT_THROW(PackSignedPair(2, 0), ERangeError);
}

TEST(PlanQuarterTurns, PointsDirectionsAndBadAngles)
{
    // Angles are tenths of a degree and turn counter-clockwise, and full turns drop out: 4500
    // counts as 900, which takes (X, Y) to (-Y, X), so (3, 1) becomes (-1, 3).
    EXPECT_EQ(RotateQuarter({3, 1}, 4500), (TPoint{-1, 3}));
    EXPECT_EQ(RotateQuarter({3, 1}, 3600), (TPoint{3, 1}));
    EXPECT_EQ(RotateQuarter({3, 1}, 2700), (TPoint{1, -3}));
    try {
        RotateQuarter({3, 1}, -900);
        FAIL() << "a negative angle turned";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Rotation in steps of 90 deg"));
    }
    // A half turn negates the coordinates, and the smallest 32-bit value has no positive
    // counterpart, so the call must raise.
    EXPECT_THROW(RotateQuarter({INT32_MIN, 0}, 1800), EIntOverflow);

    TDirection D = dirLeft;
    EXPECT_EQ(RotateDirection(D, 1800), dirRight);
    D = dirUp;
    EXPECT_EQ(RotateDirection(D, 2700), dirRight);
    // A direction without a value can't be turned, and the call raises where it could have passed
    // the value through.
    D = dirNoValue;
    EXPECT_THROW(RotateDirection(D, 900), Exception);

    TRect R{1, 2, 3, 4};
    // A quarter turn moves the four sides on by one place, each taking the value of the next, so
    // 1, 2, 3, 4 becomes 2, 3, 4, 1. Unlike RotateQuarter this accepts -900, which undoes it.
    RotateRectSides(R, 900);
    EXPECT_EQ(R, (TRect{2, 3, 4, 1}));
    RotateRectSides(R, -900);
    EXPECT_EQ(R, (TRect{1, 2, 3, 4}));
}

TEST(PlanPins, LevelsShareEqualCoordinatesWithoutGaps)
{
    // A level is the rank of a coordinate among the different ones. X has 0 and 10, so the first
    // two pins share level 0 and the third has 1; Y -5 ranks below 5.
    TKvnSymbolConnPointList L = PinsAt({{0, 5, 0}, {0, -5, 0}, {10, 5, 0}});
    CalcPinLevels(L, false);
    EXPECT_EQ(L[0].LevelX, 0);
    EXPECT_EQ(L[1].LevelX, 0);
    EXPECT_EQ(L[2].LevelX, 1);
    EXPECT_EQ(L.Calc->MaxLevelX, 1);
    EXPECT_EQ(L[1].LevelY, 0);
    EXPECT_EQ(L[0].LevelY, 1);
    // A pin whose position or levels were never set raises when asked, so a forgotten calculation
    // can't pass for a pin at 0, 0.
    EXPECT_THROW(TKvnSymConnPoint().Pos(), Exception);
    EXPECT_THROW(TKvnSymConnPoint().PinLevelXY(), Exception);
}

TEST(PlanPins, TwoPinSymbolsTakeTheirAxis)
{
    // The pins of the first symbol share X and those of the second share Y. That shared line gives
    // the main orientation, and each pin points away from the other.
    const TRect Box{-5, -5, 5, 5};
    TKvnSymbolConnPointList Vertical = PinsAt({{0, 5, 0}, {0, -5, 0}});
    CalcLineDirsOfPins(Vertical, Box, false, {});
    EXPECT_EQ(Vertical.Calc->MainConnOrientation, coVertical);
    EXPECT_EQ(Vertical[0].LineDir, dirUp);
    EXPECT_EQ(Vertical[1].LineDir, dirDown);

    TKvnSymbolConnPointList Horizontal = PinsAt({{-5, 0, 0}, {5, 0, 0}});
    CalcLineDirsOfPins(Horizontal, Box, false, {});
    EXPECT_EQ(Horizontal.Calc->MainConnOrientation, coHorisontal);
    EXPECT_EQ(Horizontal[0].LineDir, dirLeft);
    EXPECT_EQ(Horizontal[1].LineDir, dirRight);
}

TEST(PlanPins, LineDirectionsOfEdgesBlackBoxesAndTies)
{
    // A left-edge pin with a pin right of it on its row.
    TKvnSymbolConnPointList Row = PinsAt({{0, 5, 0}, {10, 5, 0}});
    CalcLineDirsOfPins(Row, {0, 0, 10, 10}, false, {});
    EXPECT_EQ(Row[0].LineDir, dirLeft);
    EXPECT_EQ(Row[1].LineDir, dirRight);
    // A corner pin whose row is taken leaves downwards once the symbol counts as vertical.
    TKvnSymbolConnPointList Corner = PinsAt({{0, 0, 0}, {10, 0, 0}, {5, 10, 0}});
    CalcLineDirsOfPins(Corner, {0, 0, 10, 10}, false, {});
    EXPECT_EQ(Corner[2].LineDir, dirUp);
    EXPECT_EQ(Corner.Calc->MainConnOrientation, coVertical);
    EXPECT_EQ(Corner[0].LineDir, dirDown);

    // A middle pin with both sides free: ties go right.
    TKvnSymbolConnPointList Middle = PinsAt({{5, 5, 0}});
    // EnsureCalc creates the shared pin data, which must exist before the orientation can be set
    // by hand. The levels must be there before the direction of a single pin is calculated.
    Middle.EnsureCalc().MainConnOrientation = coHorisontal;
    CalcPinLevels(Middle, false);
    CalcPinLineDir(Middle, 0, {0, 10, 10, 0}, {});
    EXPECT_EQ(Middle[0].LineDir, dirRight);

    struct TCase {
        const char* Name;
        int32_t X;
        TDirection Expected;
    };
    for (const TCase& C : {TCase{"right of centre", 7, dirRight}, TCase{"at centre", 5, dirLeft},
                           TCase{"left of centre", 2, dirLeft}}) {
        // The second pin occupies the left side of the row, yet the pins at 5 and 2 still leave to
        // the left. With the option set, the side of the centre decides, and a tie goes left where
        // it went right above.
        TKvnSymbolConnPointList Inner = PinsAt({{C.X, 5, 0}, {0, 5, 0}});
        CalcPinLevels(Inner, false);
        // Calc can be used directly here because CalcPinLevels has already created it.
        Inner.Calc->MainConnOrientation = coHorisontal;
        CalcPinLineDir(Inner, 0, {0, 10, 10, 0}, {true});
        EXPECT_EQ(Inner[0].LineDir, C.Expected) << C.Name;
    }
    // Two zeros mean two edges are touched, so no direction is clear. A single zero in the last
    // place gives down.
    EXPECT_EQ(DirFromEdgeContact(0, 3, 0, 3), dirNoValue);
    EXPECT_EQ(DirFromEdgeContact(3, 3, 3, 0), dirDown);
}

TEST(PlanPins, FindByNameIgnoresCaseAndHonoursStatus)
{
    TKvnSymbolConnPointList L = PinsAt({{0, 0, 0}, {1, 0, 0}});
    L[1].Name = QStringLiteral("A");
    L[1].OutputStatus = TKvnOutputStatus::osInput;
    // Without a status the name alone decides. With one, both must match, so a pin found by name
    // but of another status gives -1.
    EXPECT_EQ(L.FindByName(QStringLiteral("a")), 1);
    EXPECT_EQ(L.FindByName(QStringLiteral("a"), TKvnOutputStatus::osOutput), -1);
    EXPECT_EQ(L.FindByName(QStringLiteral("a"), TKvnOutputStatus::osInput), 1);
    EXPECT_EQ(OutputStatusOfIO(0x22), TKvnOutputStatus::osInput);
    EXPECT_EQ(OutputStatusOfIO(0x14), TKvnOutputStatus::osOutput);
    EXPECT_EQ(OutputStatusOfIO(0x13), TKvnOutputStatus::osNone);
    // The code has to fit in a byte, so 256 raises and is not cut down to 0.
    EXPECT_THROW(OutputStatusOfIO(256), ERangeError);
}

TEST(PlanFigures, TurnedFigureKeepsNamesAndTurnsPinsAndBox)
{
    TKvnSymbolFigureOrig Orig;
    Orig.RawSymbolBox = {-5, -10, 5, 10};
    Orig.ConnectionList = PinsAt({{0, 10, 0}, {0, -10, 0}});
    // The directions must be known before the figure takes the list, because the turned figure
    // derives its own from them.
    CalcLineDirsOfPins(Orig.ConnectionList, Orig.RawSymbolBox, false, {});
    TKvnSymbolFigure Figure(std::move(Orig));
    // The quarter turn takes the pin at (0, 10) to (-10, 0), and its direction turns along from up
    // to left.
    Figure.Reset(900, 1.0);
    const TKvnSymbolConnPointList& Turned = Figure.GetConnectionList();
    EXPECT_EQ(Turned[0].Pos(), (TPoint3D{-10, 0, 0}));
    EXPECT_EQ(Turned[0].LineDir, dirLeft);
    EXPECT_EQ(Turned.Calc->MaxLevelX, 1) << "the levels along Y land on X";
    // The corners (-5, -10) and (5, 10) are turned to (10, -5) and (-10, 5) and stored without
    // ordering, so code that needs Left <= Right must normalize the box first.
    EXPECT_EQ(Figure.GetRawSymbolBox(), (TRect{10, -5, -10, 5}));
}

TEST(PlanSymbolNames, FullNameSkipsRepeatedTerminalPinsAndShortensLongLists)
{
    TPlainRefDes Format;
    // A terminal names a repeated pin once, while an ordinary symbol lists all its pins, repeated
    // or not.
    EXPECT_EQ(SymbolNamed<TKvnTerminalSymbol>(QStringLiteral("X1"), {"1", "1", "2"})->GetFullName(),
              QStringLiteral("-X1:1,2"));
    EXPECT_EQ(SymbolNamed(QStringLiteral("X1"), {"1", "1", "2"})->GetFullName(),
              QStringLiteral("-X1:1,1,2"));
    EXPECT_EQ(SymbolNamed(QStringLiteral("X1"), {})->GetFullName(), QStringLiteral("-X1"));
    // Three pins are written in full, but five are cut to the first three with two dots after
    // them.
    EXPECT_EQ(SymbolNamed(QStringLiteral("X1"), {"1", "2", "3", "4", "5"})->GetFullName(),
              QStringLiteral("-X1:1,2,3.."));
    // No pin list at all gives an empty name, whereas the empty list above still gives "-X1".
    EXPECT_TRUE(TKvnSymbol().GetFullName().isEmpty()) << "no pins read yet";
}

TEST(PlanSymbolCompare, GroupZeroTerminalsByHandleOthersByTheirData)
{
    // In group 0 two terminals with equal data are still different symbols until their handles are
    // equal as well.
    TPlainRefDes Format;
    auto A = SymbolNamed<TKvnTerminalSymbol>(QStringLiteral("X1"), {"1"}, 0);
    auto B = SymbolNamed<TKvnTerminalSymbol>(QStringLiteral("X1"), {"1"}, 0);
    A->SetHandle(10);
    B->SetHandle(11);
    EXPECT_FALSE(A->IsSameSymbol(*B));
    EXPECT_FALSE(A->IsSameComponent(*B));
    B->SetHandle(10);
    EXPECT_TRUE(A->IsSameSymbol(*B));

    // A numbered terminal drawn again on another page is the same terminal; terminals without a
    // number are the many terminals of one strip.
    B->SetHandle(11);
    A->ReferenceDesignation.SubName = B->ReferenceDesignation.SubName = QStringLiteral("1");
    EXPECT_TRUE(A->IsSameTerm(*B));
    // The handles differ, so in group 0 these are two symbols although they are one terminal. The
    // two questions must not be mixed up.
    EXPECT_FALSE(A->IsSameSymbol(*B));
    B->ReferenceDesignation.SubName = QStringLiteral("2");
    EXPECT_FALSE(A->IsSameTerm(*B));
    A->ReferenceDesignation.SubName.clear();
    B->ReferenceDesignation.SubName.clear();
    EXPECT_FALSE(A->IsSameTerm(*B));

    auto C = SymbolNamed<TKvnTerminalSymbol>(QStringLiteral("X1"), {"1"}, 5);
    auto D = SymbolNamed<TKvnTerminalSymbol>(QStringLiteral("X1"), {"1"}, 5);
    C->SetHandle(10);
    D->SetHandle(11);
    EXPECT_TRUE(C->IsSameSymbol(*D)) << "group 5: handles do not matter";
    D->Filename = QStringLiteral("D:\\other\\X.SYM");
    EXPECT_TRUE(C->IsSameSymbol(*D)) << "only the file-name part counts";
    D->Filename = QStringLiteral("Y.SYM");
    EXPECT_FALSE(C->IsSameSymbol(*D));
    // Each property is set back before the next is changed, so a failed comparison can be put down
    // to one difference only.
    D->Filename = C->Filename;
    D->ComponentPosNumber = 2;
    EXPECT_FALSE(C->IsSameSymbol(*D));
    D->ComponentPosNumber = 1;
    D->UniqueID = 4;
    EXPECT_FALSE(C->IsSameSymbol(*D));

    // The symbol has two pins and the cable one. The comparison is not symmetrical, so it matters
    // which of the two symbols a caller puts first.
    auto S = SymbolNamed(QStringLiteral("W1"), {"1", "2"});
    auto Cable = SymbolNamed<TKvnCableSymbol>(QStringLiteral("W1"), {"1"});
    EXPECT_TRUE(S->IsSameSymbol(*Cable)) << "a cable's pins are not compared";
    EXPECT_FALSE(Cable->IsSameSymbol(*S)) << "only the second symbol's class decides";
}

TEST(PlanSymbolClasses, TypeCodesGiveTheirClassesAndCopiesKeepTheirs)
{
    struct TCase {
        int Type;
        bool Terminal, Cable, Powerrail;
    };
    for (const TCase& C : {TCase{17, false, true, false}, TCase{11, true, false, false},
                           TCase{33, false, false, true}, TCase{10, false, false, false},
                           TCase{5, false, false, false}}) {
        const std::unique_ptr<TKvnSymbol> S = NewSymbolOfType(C.Type, nullptr);
        EXPECT_EQ(S->IsTerminalSymbol(), C.Terminal) << C.Type;
        EXPECT_EQ(S->IsCableSymbol(), C.Cable) << C.Type;
        EXPECT_EQ(S->IsPowerrailSymbol(), C.Powerrail) << C.Type;
        // Set to 3 so that the -1 in the copy shows that the number was left out and not just
        // never set.
        S->ComponentGroupNumber = 3;
        // Copied through the base class, the copy must still answer as a cable where the source
        // did.
        const std::unique_ptr<TKvnSymbol> Copy = S->Copy();
        EXPECT_EQ(Copy->IsCableSymbol(), C.Cable);
        EXPECT_EQ(Copy->SymbolType, C.Type);
        EXPECT_EQ(Copy->ComponentGroupNumber, -1) << "group numbers are not copied";
    }
    EXPECT_EQ(TKvnSymbol().GetWidth(), 0);
}

} // namespace
