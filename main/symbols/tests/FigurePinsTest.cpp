/*
 * Checks how a figure treats the pins inserted into it: electrical state, reduction to one pin for
 * some symbol types, stretching, moving, turning, mirroring and comparing. The tests build a
 * TFigurObject, hand it pins from NamedPin and, for stretching, lines from NewLine, change the
 * figure and read the result back through its lists. Inserted objects belong to the figure from
 * then on, so no test deletes them. A change of type can drop pins or the whole list, so the lists
 * are asked for again afterwards.
 */
#include "PinTestSupport.h"

#include "model/FigurObject.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modeltest;
using namespace pintest;

namespace {

// Points keep the order of the list, so Point(1) in a test is the second one written. The caller
// owns the raw line until InsertLine takes it.
TGdrLine* NewLine(std::initializer_list<T3DLongPoint> APoints)
{
    auto* L = new TGdrLine(int(APoints.size()), ls_Solid, 100, 0, 0);
    for (const T3DLongPoint& P : APoints)
        L->AddLinePoint(P);
    return L;
}

TConnection* NamedPin(T3DLongPoint APos, const QString& AName)
{
    auto* C = new TConnection(APos, 0);
    C->InitPinTexts(&TTestSymbol::Defaults());
    C->PinTexts()->SetPinName(AName);
    // The name sits 100 right of and 100 above its pin, so a test can tell a moved name from a
    // moved pin: a pin at (1000, 0) has its name at (1100, 100).
    C->PinTexts()->PinNameText()->SetPosition(Offset3DPointCopy(APos, true, {100, 100, 0}));
    return C;
}

} // namespace

TEST(FigurePins, InsertedPinsAreElectricalByType)
{
    TFigurObject F;
    F.InsertConnection(NamedPin({0, 0, 0}, "1"));
    ASSERT_TRUE(F.HasConnections());
    EXPECT_TRUE(F.Connections()->First()->Electrical());
    EXPECT_EQ(F.Connections()->First()->Symbol(), &F);
    // The change must reach the pin already in the figure, and a pin inserted later must follow
    // the type too.
    F.SetSymbolType1(st_NoneElectric);
    EXPECT_FALSE(F.Connections()->First()->Electrical());
    F.InsertConnection(NamedPin({0, 0, 0}, "2"));
    EXPECT_FALSE(F.Connections()->Last()->Electrical());

    auto* Ref = new TReference(nullptr);
    F.SetReference(Ref);
    EXPECT_EQ(Ref->Owner(), &F);
    // Freeing the figure frees its pins and reference (the sanitizer sees leaks otherwise).
}

TEST(FigurePins, OneConnectionTypes)
{
    TFigurObject F;
    auto* Texts = new TSymbolTexts;
    Texts->SetNameText(new TGdrText("SIG", 0, 25, 0, to_LB, 0, {}));
    Texts->SetTypeText(new TGdrText("T", 0, 25, 0, to_LB, 0, {}));
    F.SetSymbolTexts(Texts);
    F.InsertConnection(NamedPin({500, 0, 0}, "1"));
    F.InsertConnection(NamedPin({900, 0, 0}, "2"));

    F.SetSymbolType1(st_Signal);
    ASSERT_EQ(F.Connections()->Count(), 1);
    // Fetched after the type change, which turned the pins at X 500 and 900 into one at the
    // origin; a pointer taken earlier could be to a dropped pin.
    TConnection* Pin = F.Connections()->First();
    EXPECT_EQ(Pin->Position(), (T3DLongPoint{0, 0, 0}));
    EXPECT_TRUE(Pin->Electrical());
    EXPECT_TRUE(Pin->NoDotCount());
    ASSERT_EQ(F.SymbolTexts()->Count(), 1); // the name text alone
    EXPECT_EQ(F.SymbolTexts()->Name(), "SIG");

    F.SetSymbolType1(st_WireNumber); // one pin again; the texts stay
    EXPECT_EQ(F.Connections()->Count(), 1);
    EXPECT_EQ(F.SymbolTexts()->Count(), 1);

    // Leaving the one-pin types drops the pin, and the list then reads as null, not as an empty
    // list.
    F.SetSymbolType1(st_Normal);
    EXPECT_EQ(F.Connections(), nullptr);
}

TEST(FigurePins, StretchOfSignalsAndCables)
{
    TFigurObject Signal;
    Signal.InsertLine(NewLine({{0, 0, 0}, {3000, 0, 0}, {3000, 500, 0}}));
    Signal.InsertLine(NewLine({{5000, 0, 0}, {6000, 0, 0}}));
    Signal.InsertLine(NewLine({{-100, 0, 0}, {2500, 2000, 0}}));
    Signal.SetSymbolType1(st_Signal);
    Signal.SetMoveablePoint({100, 0, 0});
    const TLines& L = *Signal.Lines();
    // The greatest X at the point's Y to its right is 6000: only points there or beyond move.
    EXPECT_FALSE(L.Line(0)->Points()->Point(1)->Offsetable());
    // X 5000 lies right of the moveable point but short of 6000, so this end stays and the line
    // stretches.
    EXPECT_FALSE(L.Line(1)->Points()->Point(0)->Offsetable());
    EXPECT_TRUE(L.Line(1)->Points()->Point(1)->Offsetable());
    EXPECT_FALSE(L.Line(2)->Points()->Point(1)->Offsetable());

    TFigurObject Cable;
    Cable.InsertLine(NewLine({{0, 0, 0}, {1000, 0, 0}}));
    Cable.SetSymbolType1(st_Cable);
    // The pin with the larger X goes in first, so the order checked below cannot come from the
    // order of insertion.
    Cable.InsertConnection(NamedPin({800, 0, 0}, "S"));
    Cable.InsertConnection(NamedPin({200, 0, 0}, "C"));
    Cable.SetMoveablePoint({0, 0, 0});
    EXPECT_EQ(Cable.Connections()->First()->PinName(), "C"); // the smaller X first
    EXPECT_TRUE(Cable.Connections()->Last()->CableScreen());
    EXPECT_FALSE(Cable.Lines()->Line(0)->Points()->Point(0)->Offsetable());
    EXPECT_TRUE(Cable.Lines()->Line(0)->Points()->Point(1)->Offsetable());
}

TEST(FigurePins, PinsMoveTurnAndMirrorWithTheFigure)
{
    TFigurObject F;
    F.InsertConnection(NamedPin({1000, 0, 0}, "1"));
    TConnection* Pin = F.Connections()->First();
    TGdrText* Name = Pin->PinTexts()->PinNameText();

    F.OffsetMove({10, 0, 0}, false); // the pin point alone
    EXPECT_EQ(Pin->Position(), (T3DLongPoint{1010, 0, 0}));
    EXPECT_EQ(Name->Position(), (T3DLongPoint{1100, 100, 0}));
    F.OffsetMove({-10, 0, 0}, true); // with its name text
    EXPECT_EQ(Pin->Position(), (T3DLongPoint{1000, 0, 0}));
    EXPECT_EQ(Name->Position(), (T3DLongPoint{1090, 100, 0}));

    // Angles count tenths of a degree: 900 takes (X, Y) to (-Y, X), so the name goes from (1090,
    // 100) to (-100, 1090).
    F.Rotate(900, {0, 0, 0}, false);
    EXPECT_EQ(Pin->Position(), (T3DLongPoint{0, 1000, 0}));
    EXPECT_EQ(Name->Position(), (T3DLongPoint{-100, 1090, 0}));
    EXPECT_EQ(Pin->Direction(), 900);

    // Y becomes 2 * 500 - Y: the pin goes from 1000 to 0 and the name from 1090 to -90.
    F.DoMirror(false, {0, 500, 0}, false); // about the horizontal line at Y 500
    EXPECT_EQ(Pin->Position(), (T3DLongPoint{0, 0, 0}));
    EXPECT_EQ(Name->Position(), (T3DLongPoint{-100, -90, 0}));

    TLongRect R = EmptyLongRect();
    F.ObjectsLongRect(R, false, false);
    // The pin's X, although its name text is placed at X -100.
    EXPECT_EQ(R.Left, 0);
    F.MoveLay(0, 2);
    EXPECT_EQ(Pin->Lay(), 2);
    F.RemoveLay(2);
    EXPECT_FALSE(F.HasConnections());
}

TEST(FigurePins, FiguresCompareTheirPins)
{
    TFigurObject A, B;
    A.InsertConnection(NamedPin({0, 0, 0}, "1"));
    B.InsertConnection(NamedPin({0, 0, 0}, "1"));
    EXPECT_TRUE(A.ObjCompare(&B));
    B.Connections()->First()->PinTexts()->SetPinName("2");
    EXPECT_FALSE(A.ObjCompare(&B));
    // A figure without pins must differ from one that has a pin.
    B.DisposeObjs();
    EXPECT_FALSE(A.ObjCompare(&B));
}
