/*
 * Draws symbols into small bitmaps and judges them by the pixels left behind. Most tests build a
 * symbol from a library type, give it a place and a layer, draw it through the device context of a
 * fixture and read the image back. Images are searched for ink, compared with a second drawing of
 * the same scene made another way, or compared with a stored golden image. The marker set and the
 * switch for skipping symbols are set through free functions and outlast a drawing, so the code
 * that changes them puts them back before the test ends.
 */
#include "SymbolTestHelpers.h"

#include "foundation/PenColors.h"
#include "foundation/Snap.h"
#include "model/Arcs.h"
#include "model/DrawSwitches.h"
#include "model/Line.h"
#include "model/Markers.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

using namespace symtest;
using namespace modeltest;

namespace {

// A drawing of 20 x 20 mm into 200 x 200 pixels, every layer visible and layer 1 active.
struct TDraw {
    // One pixel stands for 20000 / 200 = 100 units, so a symbol at (10000, 10000) lies about the
    // middle of the bitmap and its 4 mm figure is some 40 pixels wide.
    TDraw() : Fix(200, 200, TLongPoint{20000, 20000})
    {
        StrokeFont();
        Fix.DC->SetAllLaysVisible(1);
        Fix.DC->SetMarkerX2(4);
        Fix.DC->SetMarkerY2(4);
    }
    QImage Image() const { return Fix.Bitmap.Image(); }
    TDrawFixture Fix;
};

// Installs a marker set for the length of a scope and takes it away again, so tests that run later
// do not inherit it. The tests declare it before their drawing, and it is therefore destroyed
// after it.
struct TMarkersOn {
    TMarkersOn() { SetMarkers(std::make_unique<TMarkers>()); }
    ~TMarkersOn() { SetMarkers(nullptr); }
};

// A symbol with the figure of a 4 mm square, two named pins, a name and a type text.
std::unique_ptr<TGdrSymbol> Relay(TSymbolType AType = st_Normal)
{
    // Texts and pin names are set on the library type before the symbol is made from it, because
    // the symbol takes its initial texts from the type.
    TGdrLibType* L = MakeLibType("R", AType, {{{-2000, 0, 0}, "A1"}, {{2000, 0, 0}, "A2"}});
    TSymbolTexts* T = L->SymbolTexts();
    T->SetName("K1");
    T->NameText()->SetPosition({-2500, 2500, 0});
    // With this origin the name reaches to the left of its point, while the type text on the other
    // side reaches to the right. The tests on skipped symbols depend on both directions.
    T->NameText()->SetOrigin(to_RB);
    T->NameText()->SetHeight(25);
    T->SetSymbType("3RT");
    T->TypeText()->SetPosition({2500, 2500, 0});
    T->TypeText()->SetHeight(25);
    for (int I = 0; I < 2; ++I) {
        TGdrText* Pin = L->Connections()->GetItem(I)->PinTexts()->PinNameText();
        // Each pin name sits 200 units right of its pin and 300 above it: the pins at -2000 and
        // 2000 give -1800 and 2200.
        Pin->SetPosition({I == 0 ? -1800 : 2200, 300, 0});
        Pin->SetHeight(15);
    }
    return std::make_unique<TGdrSymbol>(L, true, true);
}

// Counts the pixels that are not white in a square of 2 * AHalf + 1 pixels a side, so AHalf = 6
// looks at 13 x 13 pixels. Positions outside the image are left out of the count, which lets a
// centre lie near the border.
int InkIn(const QImage& AImage, const TPoint& ACentre, int AHalf)
{
    int N = 0;
    for (int Y = ACentre.Y - AHalf; Y <= ACentre.Y + AHalf; ++Y)
        for (int X = ACentre.X - AHalf; X <= ACentre.X + AHalf; ++X)
            if (AImage.rect().contains(X, Y) && AImage.pixel(X, Y) != qRgb(255, 255, 255))
                ++N;
    return N;
}

} // namespace

// The exception has to come out of the middle of a drawing, after the symbol has begun to change
// the context. The checks then ask for every setting as it was before the call.
TEST(SymbolDraw, ContextIsRestoredWhenDrawingRaises)
{
    TDraw D;
    // A signal joined to a point far away: its stretch offset leaves the coordinate range.
    TGdrLibType* L = MakeLibType("S", st_Signal, {});
    auto S = std::make_unique<TGdrSymbol>(L, true, true);
    // Each coordinate fits into 32 bits on its own, but the distance to the line's point is
    // 2100000000 + 2100000000 = 4200000000, above the limit of 2147483647.
    S->SetPosition({-2100000000, 0, 0});
    TGdrLine Line(2, ls_Solid, 250, 0, 0);
    Line.AddLinePoint({2100000000, 0, 0});
    Line.AddLinePoint({2100000001, 0, 0});
    S->JoinSignal(&Line, Line.Point(0));
    // Mark mode and the layer mode get values of their own before the drawing, so that code which
    // merely cleared them afterwards would fail the checks.
    D.Fix.DC->SetMarkLines(true);
    D.Fix.DC->LayControl.LaysModes[0] = 2;
    EXPECT_THROW(S->Draw(D.Fix.DC.get()), EIntOverflow);
    EXPECT_FALSE(D.Fix.DC->UseSymbParms());
    EXPECT_TRUE(D.Fix.DC->MarkLines());
    // The bit 0x80 is masked out because drawing sets it to note that the layer holds objects;
    // only the mode below it has to be unchanged.
    EXPECT_EQ(D.Fix.DC->LayControl.LaysModes[0] & 0x7F, 2);
    EXPECT_TRUE(TextMarkersEnabled);
    EXPECT_TRUE(D.Fix.DC->Visible());
    EXPECT_EQ(D.Fix.DC->AltPenWidth(), 0);
    // Line is declared after S and is destroyed first, so the join must be undone while both still
    // exist.
    S->UnJoinSignal();
}

TEST(SymbolDraw, StarMarkerByType)
{
    TMarkersOn On;
    struct TRow {
        TSymbolType Type;
        bool Star;
    };
    for (const TRow& R : {TRow{st_Normal, true}, TRow{st_Measure, false}, TRow{st_Branch, false}}) {
        SCOPED_TRACE(R.Type);
        // Each row draws on a new page, so the star of the first row cannot count as ink for the
        // later ones.
        TDraw D;
        // This type has no pins and brings no ink of its own, as the rows expecting an empty page
        // show. Whatever appears for st_Normal is therefore the star.
        auto S = std::make_unique<TGdrSymbol>(MakeLibType("E", R.Type, {}, false), true, true);
        S->SetPosition({10000, 10000, 0});
        S->Draw(D.Fix.DC.get());
        EXPECT_EQ(InkCount(D.Image()) > 0, R.Star);
    }
}

TEST(SymbolDraw, BusBarMarksOnlyOpenInnerTaps)
{
    TMarkersOn On;
    TDraw D;
    // With the symbol at x = 5000 the three taps land at 5000, 10000 and 15000, which are pixels
    // 50, 100 and 150. Only the middle one is an inner tap.
    TGdrLibType* L = MakeLibType("B", st_BusBar,
                                 {{{0, 0, 0}, ""}, {{5000, 0, 0}, ""}, {{10000, 0, 0}, ""}}, false);
    auto S = std::make_unique<TGdrSymbol>(L, true, true);
    S->SetPosition({5000, 10000, 0});
    S->Draw(D.Fix.DC.get());
    const QImage I = D.Image();
    const auto At = [&](Integer X) { return D.Fix.DC->ScrXY(X, 10000, 0); };
    // The taps are 50 pixels apart, so a square reaching 6 pixels to each side of the middle tap
    // does not touch the places of its neighbours.
    EXPECT_GT(InkIn(I, At(10000), 6), 0);
    // The left end carries the insertion-point star; the right end has nothing.
    EXPECT_EQ(InkIn(I, At(15000), 3), 0);
    // Erasing leaves a white page.
    S->UnDraw(D.Fix.DC.get());
    EXPECT_EQ(InkIn(D.Image(), At(10000), 6), 0);
}

TEST(SymbolDraw, InactiveLayerIsDimmedAndInvisibleIsNotPrinted)
{
    TDraw D;
    auto S = Relay();
    S->SetPosition({10000, 10000, 0});
    S->SetLay(5); // visible, not active
    S->Draw(D.Fix.DC.get());
    const QImage I = D.Image();
    // Without this check an empty page would pass the search for black pixels below.
    ASSERT_GT(InkCount(I), 0);
    const QRgb Black = qRgb(0, 0, 0);
    bool AnyBlack = false;
    for (int Y = 0; Y < I.height(); ++Y)
        for (int X = 0; X < I.width(); ++X)
            AnyBlack |= I.pixel(X, Y) == Black;
    EXPECT_FALSE(AnyBlack);

    TDraw P;
    P.Fix.DC->SetPrinting(true);
    // The symbol goes back to the active layer, so that nothing but its invisibility can keep it
    // off the printed page.
    S->SetLay(1);
    S->SetVisible(false);
    S->Draw(P.Fix.DC.get());
    EXPECT_EQ(InkCount(P.Image()), 0);
}

TEST(SymbolDraw, PartsOnOtherLayersStillDrawInTheOtherPass)
{
    // The symbol lies on the active layer 1; its figure on layer 5 (visible, not active) is drawn
    // dimmed in the pass of the visible layers, the rest in the active layer's pass only.
    const auto Draw = [](bool FigureOn5) {
        // Both images come from new symbols on new pages that differ in nothing but the layer of
        // the figure's first line.
        TDraw D;
        auto S = Relay();
        S->SetPosition({10000, 10000, 0});
        S->SetLay(1);
        if (FigureOn5)
            S->LibType()->Lines()->Line(0)->SetLay(5);
        S->Draw(D.Fix.DC.get());
        return D.Image();
    };
    const QImage Plain = Draw(false), Mixed = Draw(true);
    // PenColor gives a Windows colour with red in the lowest byte, while QRgb holds red above
    // green and blue. The channels are taken apart and packed again so that the value can be
    // compared with image pixels.
    const QRgb Dim =
        qRgb(GetRValue(PenColor(Co_Dim)), GetGValue(PenColor(Co_Dim)), GetBValue(PenColor(Co_Dim)));
    // A pixel counts only if it is dim in the mixed drawing and not in the plain one, so dim
    // pixels that appear in both do not help the test to pass.
    int DimPixels = 0;
    for (int Y = 0; Y < Mixed.height(); ++Y)
        for (int X = 0; X < Mixed.width(); ++X)
            DimPixels += Mixed.pixel(X, Y) == Dim && Plain.pixel(X, Y) != Dim;
    // The outline of a 40 pixel square has about 160 pixels, so the limit of 20 leaves room for
    // parts drawn over it.
    EXPECT_GT(DimPixels, 20) << "the figure on layer 5 is drawn, dimmed";
}

// The pass of the visible layers skips a symbol on the active layer whose parts all lie on
// layer 0, and keeps that answer between drawings: every change that puts a part on another layer
// or puts another list in place must show in the next drawing as in a symbol drawn for the first
// time. Prepare runs before the first drawing (what it builds is no change of the symbol yet);
// the change it gives back runs after it.
TEST(SymbolDraw, PartPutOnAnotherLayerAfterADrawingIsDrawnInTheOtherPass)
{
    TMarkersOn On;
    using TChange = std::function<void(TGdrSymbol&)>;
    // Lists and types taken out of a symbol, freed once it is drawn again.
    std::vector<std::function<void()>> Bin;
    // Deleting is put off until the row has been drawn again. The pointer is captured by value and
    // keeps its static type, so the right destructor runs later.
    const auto Keep = [&Bin](auto* AObject) { Bin.push_back([AObject] { delete AObject; }); };
    const auto Arc = [](Byte ALay) {
        auto* A = new TArc({0, 0, 0}, 1000, 0, 1800, Co_Black, 250);
        A->SetLay(ALay);
        return A;
    };
    const auto TextOn5 = [](const T3DLongPoint& AAt) {
        auto* T = new TGdrText("X9", 0, 25, 0, to_LB, Co_Black, AAt);
        T->SetLay(5);
        T->SetTextType(tt_FreeText);
        return T;
    };
    // Prepare works on one symbol and hands back the change for that same symbol. Objects the
    // change needs are made in Prepare and travel in its captures.
    struct TRow {
        const char* What;
        std::function<TChange(TGdrSymbol&)> Prepare;
    };
    const TRow Rows[] = {
        {"pin layer set",
         [](TGdrSymbol&) {
             return TChange([](TGdrSymbol& Sym) { Sym.Connections()->GetItem(0)->SetLay(5); });
         }},
        {"pin layer moved",
         [](TGdrSymbol&) {
             return TChange([](TGdrSymbol& Sym) { Sym.Connections()->GetItem(1)->MoveLay(0, 5); });
         }},
        {"pin parameters copied",
         [](TGdrSymbol& S) {
             // The model is held by a shared_ptr because the target of a std::function must be
             // copyable; a captured unique_ptr would not compile.
             auto Model = std::make_shared<TConnection>(S.Connections()->GetItem(1)->Position(), 5);
             return TChange([Model](TGdrSymbol& Sym) {
                 Sym.Connections()->GetItem(1)->CopyParms(Model.get());
             });
         }},
        {"pin added",
         [](TGdrSymbol&) {
             return TChange([](TGdrSymbol& Sym) {
                 // The point is in drawing coordinates, 2 mm below the symbol at (10000, 10000).
                 // Parts put into the library type, such as the text at (0, -4000), use the type's
                 // own coordinates instead.
                 Sym.Connections()->Add(new TConnection(T3DLongPoint{10000, 8000, 0}, 5));
             });
         }},
        {"name text layer set",
         [](TGdrSymbol&) {
             return TChange([](TGdrSymbol& Sym) { Sym.SymbolTexts()->NameText()->SetLay(5); });
         }},
        {"type text parameters copied",
         [&](TGdrSymbol&) {
             auto Model = std::shared_ptr<TGdrText>(TextOn5({10000, 6000, 0}));
             return TChange(
                 [Model](TGdrSymbol& S) { S.SymbolTexts()->TypeText()->CopyParms(Model.get()); });
         }},
        {"figure line layer set",
         [](TGdrSymbol&) {
             return TChange([](TGdrSymbol& Sym) { Sym.LibType()->Lines()->Line(0)->SetLay(5); });
         }},
        {"figure line parameters copied",
         [](TGdrSymbol&) {
             auto Model = std::shared_ptr<TGdrLine>(RectLine(0, 0, 1, 1));
             Model->SetLay(5);
             return TChange(
                 [Model](TGdrSymbol& S) { S.LibType()->Lines()->Line(0)->CopyParms(Model.get()); });
         }},
        {"figure arc added",
         [&](TGdrSymbol&) {
             return TChange([&](TGdrSymbol& Sym) { Sym.LibType()->InsertArc(Arc(5)); });
         }},
        {"figure arc layer set",
         [&](TGdrSymbol& S) {
             // The arc goes in on layer 0 before the first drawing, so the later change touches
             // its layer alone and not the list of arcs.
             S.LibType()->InsertArc(Arc(0));
             return TChange([](TGdrSymbol& Sym) { Sym.LibType()->Arcs()->Arc(0)->SetLay(5); });
         }},
        {"figure text added",
         [&](TGdrSymbol&) {
             return TChange([&](TGdrSymbol& Sym) {
                 Sym.LibType()->InsertText(TextOn5({0, -4000, 0}));
             });
         }},
        {"pin list put in place",
         [&](TGdrSymbol& S) {
             // The pin is put on layer 5 while the list is still a separate copy. Swapping the
             // list in is then the only event from which the symbol can learn of it.
             TConnections* Pins = S.Connections()->Copy();
             Pins->GetItem(0)->SetLay(5);
             return TChange([&, Pins](TGdrSymbol& Sym) {
                 // The old list has to be fetched before the swap, since afterwards Connections()
                 // gives the new one.
                 Keep(Sym.Connections());
                 Sym.SetConnections(Pins);
             });
         }},
        {"symbol texts put in place",
         [&](TGdrSymbol& S) {
             TSymbolTexts* Texts = S.SymbolTexts()->Copy();
             Texts->NameText()->SetLay(5);
             return TChange([&, Texts](TGdrSymbol& Sym) { Sym.SetSymbolTexts(Texts); });
         }},
        {"library type put in place",
         [&](TGdrSymbol& S) {
             // The figure of the new type is on layer 5 before the symbol sees the type, so only
             // the exchange of types can show the change.
             TGdrLibType* Type =
                 MakeLibType("R5", st_Normal, {{{-2000, 0, 0}, "A1"}, {{2000, 0, 0}, "A2"}});
             Type->Lines()->Line(0)->SetLay(5);
             // The old type stays held, so letting it go frees nothing meanwhile.
             TGdrLibType* Old = S.LibType();
             Old->AddRefCount();
             Bin.push_back([Old] { Old->ReleaseRefCount(true); });
             return TChange([Type](TGdrSymbol& Sym) { Sym.SetLibType(Type); });
         }},
    };
    const auto Make = [] {
        auto S = Relay();
        S->SetPosition({10000, 10000, 0});
        S->SetLay(1);
        return S;
    };
    const auto Drawn = [](TGdrSymbol& S) {
        TDraw D;
        S.Draw(D.Fix.DC.get());
        return D.Image();
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.What);
        auto Fresh = Make();
        // Prepare returns the change, which is applied at once. Fresh has not been drawn yet and
        // can hold no answer from an earlier drawing, so its image is the correct one to expect.
        R.Prepare (*Fresh)(*Fresh);
        const QImage Expected = Drawn(*Fresh);

        auto S = Make();
        const TChange Change = R.Prepare(*S);
        // This drawing lets the symbol store its answer about the layers while all parts are still
        // on layer 0; the change that follows must make that answer invalid.
        const QImage Before = Drawn(*S);
        Change(*S);
        const QImage After = Drawn(*S);
        // If the change had no visible effect, the comparison with the expected image would prove
        // nothing.
        EXPECT_NE(After, Before) << "the change shows";
        EXPECT_EQ(After, Expected);
        // The bin holds what was taken out of both Fresh and S. It is emptied afterwards because
        // running it again in the next row would free the same objects twice.
        for (const auto& Free : Bin)
            Free();
        Bin.clear();
    }
}

TEST(SymbolDraw, AlternativePens)
{
    TTestSettings Settings;
    auto S = Relay();
    TDraw D;
    EXPECT_FALSE(S->SetAltPen(D.Fix.DC.get(), 500, 3, -1));
    // A figure without alternative-pen lines has nothing to change.
    EXPECT_FALSE(S->SetAltPen(D.Fix.DC.get(), 500, 3, 1));
    // Both the type and the line are marked before the call that is expected to succeed.
    S->LibType()->SetUseAltPen(true);
    S->LibType()->Lines()->Line(0)->SetUseAltPen(true);
    EXPECT_TRUE(S->SetAltPen(D.Fix.DC.get(), 500, 3, 1));
    EXPECT_EQ(S->AltPenWidth(), 500);
    // The result tells whether anything changed: the same width, colour and number given a second
    // time yield false.
    EXPECT_FALSE(S->SetAltPen(D.Fix.DC.get(), 500, 3, 1));

    auto B = std::make_unique<TGdrSymbol>(MakeLibType("Br", st_Branch, {}), true, true);
    struct TRow {
        Integer State, Conn, Alt;
    };
    // The answer depends on state and connection together: in state 3 connection 1 gives -1 and
    // connection 2 gives 2, while in state 6 connection 2 gives 1.
    for (const TRow& R : {TRow{3, 1, -1}, TRow{3, 2, 2}, TRow{5, 0, 1}, TRow{6, 0, -1},
                          TRow{6, 2, 1}, TRow{0, 1, 1}}) {
        // State and connection are joined into one number for the trace, so state 6 with
        // connection 2 is reported as 62.
        SCOPED_TRACE(R.State * 10 + R.Conn);
        B->SetState(R.State);
        Integer W = 0, Alt = 0;
        TColor Pen = 0;
        B->GetAltPenData(R.Conn, W, Pen, Alt);
        EXPECT_EQ(Alt, R.Alt);
    }
}

// One symbol turned by 0, 90, 180 and 270 degrees and mirrored both ways, with pins, texts and a
// single reference.
TEST(SymbolGolden, TurnedAndMirrored)
{
    TDrawFixture Fix{360, 240, TLongPoint{36000, 24000}};
    StrokeFont();
    Fix.DC->SetAllLaysVisible(1);
    const struct {
        T3DLongPoint Pos;
        Integer Dir;
        bool V, H;
    } Places[] = {{{6000, 17000, 0}, 0, false, false},     {{18000, 17000, 0}, 900, false, false},
                  {{30000, 17000, 0}, 1800, false, false}, {{6000, 6000, 0}, 2700, false, false},
                  {{18000, 6000, 0}, 0, true, false},      {{30000, 6000, 0}, 0, false, true}};
    for (const auto& P : Places) {
        auto S = Relay();
        // The reference checked in the next line comes with this type; the helper gives the symbol
        // none explicitly.
        S->SetSymbolType(st_Open, st_None);
        ASSERT_NE(S->Reference(), nullptr);
        S->Reference()->SetRefText("4.2");
        S->SetLay(1);
        S->SetPosition(P.Pos);
        // Directions are in tenths of a degree, so 900 is a quarter turn.
        S->SetDirection(P.Dir, true);
        if (P.V)
            S->Mirror(nullptr, true, nullptr, true);
        if (P.H)
            S->Mirror(nullptr, false, nullptr, true);
        S->Draw(Fix.DC.get());
    }
    ExpectGolden(Fix.Bitmap.Image(), "symbol_turned", "main/symbols/tests/golden");
}

// A bus bar with two taps, and a title block on layer 0.
TEST(SymbolGolden, BusBarAndTitleBlock)
{
    TMarkersOn On;
    TDrawFixture Fix{300, 200, TLongPoint{30000, 20000}};
    StrokeFont();
    Fix.DC->SetAllLaysVisible(1);
    Fix.DC->SetMarkerX2(3);
    Fix.DC->SetMarkerY2(3);
    TGdrLibType* Bar =
        MakeLibType("BB", st_BusBar, {{{0, 0, 0}, "L1"}, {{8000, 0, 0}, "L1"}}, false);
    auto* Rail = new TGdrLine(2, ls_Solid, 500, 0, 0);
    Rail->AddLinePoint({0, 0, 0});
    Rail->AddLinePoint({8000, 0, 0});
    Rail->Point(1)->SetOffsetable(true);
    Bar->InsertLine(Rail);
    // The rectangle is worked out after the rail has gone in, since an earlier result could not
    // include it.
    Bar->CalculateSymbolRect();
    auto B = std::make_unique<TGdrSymbol>(Bar, true, true);
    B->SetLay(1);
    B->SetPosition({3000, 15000, 0});
    // The last connection is active while the rail position is set and is released before the taps
    // are placed. The position 27000 lies 24000 from the symbol's point, against 8000 in the
    // library type.
    B->SetActiveConn(B->Connections()->Last());
    B->SetRailPosition({27000, 15000, 0});
    B->SetActiveConn(nullptr);
    // Both taps lie on the rail's height, between its ends at 3000 and 27000, and on multiples of
    // the snap of 1000.
    B->PlaceRailConnection({9000, 15000, 0}, InitSnap(1000, d_XY));
    B->PlaceRailConnection({18000, 15000, 0}, InitSnap(1000, d_XY));
    B->UpdateSymbolBox();
    B->Draw(Fix.DC.get());

    TGdrLibType* Head = new TGdrLibType("HEAD");
    Head->InsertLine(RectLine(0, 0, 26000, 6000));
    Head->InsertLine(RectLine(18000, 0, 26000, 3000));
    Head->AddText("TITLE", 0, 0, {1000, 2500, 0}, to_LB, 0, 0, 30);
    Head->SetSymbolType1(st_Head);
    Head->CalculateSymbolRect();
    auto H = std::make_unique<TGdrSymbol>(Head, true, true);
    H->SetLay(0);
    Fix.DC->LayControl.LaysModes[0] = 1; // the title block's layer is active too
    // The block spans 2000 to 28000 across and 2000 to 8000 upwards, which keeps it clear of the
    // bus bar at y = 15000.
    H->SetPosition({2000, 2000, 0});
    H->Draw(Fix.DC.get());
    ExpectGolden(Fix.Bitmap.Image(), "symbol_busbar_head", "main/symbols/tests/golden");
}

// Zoomed into part of a page, skipping the symbols outside the window changes no pixel.
TEST(SymbolDraw, SkippingSymbolsOutsideTheWindowChangesNothing)
{
    StrokeFont();
    std::vector<std::unique_ptr<TGdrSymbol>> Page;
    // The symbols fill ten columns and six rows, each turned a quarter further than the one
    // before. Number 37 is in column 7 and row 3, at (51000, 21000).
    for (int I = 0; I < 60; ++I) {
        auto S = Relay();
        S->SetLay(1);
        S->SymbolTexts()->SetName(QStringLiteral("-K%1").arg(I));
        S->SetPosition({2000 + (I % 10) * 7000, 3000 + (I / 10) * 6000, 0});
        S->SetDirection((I % 4) * 900, true);
        Page.push_back(std::move(S));
    }
    const auto Draw = [&](bool Culling) {
        auto Fix = std::make_unique<TDrawFixture>(200, 150, TLongPoint{70000, 36000});
        Fix->DC->SetAllLaysVisible(1);
        // The values are top, left, bottom and right: the window shows x from 21000 to 41000 and y
        // from 7000 to 22000, again 100 units to a pixel. Symbols lie inside it, outside it and
        // across its edges.
        Fix->DC->CurZoom = TLongRect{22000, 21000, 7000, 41000};
        Fix->DC->SetParms(TRect{0, 0, 199, 149}, TLongPoint{70000, 36000}, false, false);
        SetSymbolDrawCulling(Culling);
        for (const auto& S : Page)
            S->Draw(Fix->DC.get());
        // Skipping is switched on again whichever way the page was drawn, so later drawings do not
        // depend on this one.
        SetSymbolDrawCulling(true);
        return Fix->Bitmap.Image();
    };
    const QImage With = Draw(true);
    const QImage Without = Draw(false);
    // Two empty pages would be equal as well, so the window must show something.
    ASSERT_GT(InkCount(With), 0);
    EXPECT_EQ(With, Without);
    // A skipped symbol still marks its layer as holding objects.
    TDraw D;
    D.Fix.DC->CurZoom = TLongRect{2000, 0, 0, 2000};
    D.Fix.DC->SetParms(TRect{0, 0, 199, 199}, TLongPoint{20000, 20000}, false, false);
    auto Far = Relay();
    Far->SetLay(7);
    Far->SetPosition({15000, 15000, 0});
    Far->Draw(D.Fix.DC.get());
    EXPECT_EQ(InkCount(D.Image()), 0);
    // The symbol at 15 mm is far outside the 2 mm window and leaves no ink, yet bit 0x80 of its
    // layer has to be set.
    EXPECT_TRUE(D.Fix.DC->LayControl.LaysModes[7] & 0x80);
}

// A symbol left of a zoomed window is skipped by its kept extent; each change that makes it reach
// into the window must show, as it does on a drawing without skipping.
TEST(SymbolDraw, SkippedSymbolsShowEveryChangeThatBringsThemIntoTheWindow)
{
    StrokeFont();
    // The page is new for each call but the symbol is the caller's, so an extent it kept from one
    // drawing is carried into the next.
    const auto Image = [](TGdrSymbol& S, bool Culling) {
        TDrawFixture Fix(200, 150, TLongPoint{70000, 36000});
        Fix.DC->SetAllLaysVisible(1);
        Fix.DC->CurZoom = TLongRect{22000, 21000, 7000, 41000};
        Fix.DC->SetParms(TRect{0, 0, 199, 149}, TLongPoint{70000, 36000}, false, false);
        SetSymbolDrawCulling(Culling);
        S.Draw(Fix.DC.get());
        SetSymbolDrawCulling(true);
        return Fix.Bitmap.Image();
    };
    // The name, 16 characters reaching left of its point, stays 20 mm left of the window.
    const auto Make = [] {
        auto S = Relay();
        S->SetLay(1);
        S->SetPosition({3000, 14000, 0});
        S->SymbolTexts()->SetName(QStringLiteral("-K1-ABCDEFGHIJKL"));
        return S;
    };
    const auto Name = [](TGdrSymbol& S) { return S.SymbolTexts()->NameText(); };
    struct TCase {
        const char* Change;
        std::function<void(TGdrSymbol&)> Apply;
    };
    const std::vector<TCase> Cases = {
        {"the type text's string",
         [](TGdrSymbol& S) {
             S.SymbolTexts()->TypeText()->SetTheText(QStringLiteral("3RT-ABCDEFGHIJKLMNOP"));
         }},
        {"a text moved",
         [&](TGdrSymbol& S) {
             Name(S)->SetPosition({26000, 14000, 0});
         }},
        {"a text's height", [](TGdrSymbol& S) { S.SymbolTexts()->TypeText()->SetHeight(300); }},
        {"a text's origin", [&](TGdrSymbol& S) { Name(S)->SetOrigin(to_LB); }},
        {"a text's direction", [&](TGdrSymbol& S) { Name(S)->SetDirection(1800); }},
        {"a text's place written directly",
         [&](TGdrSymbol& S) {
             // Writing X bypasses the setter, so NoteGeometryChanged has to be called by hand;
             // without it nothing would tell that the kept extent is out of date.
             Name(S)->X = 26000;
             NoteGeometryChanged();
         }},
        {"the symbol moved",
         [](TGdrSymbol& S) {
             S.SetPosition({30000, 14000, 0});
         }},
    };
    for (const TCase& C : Cases) {
        auto S = Make();
        // This drawing also has a second task: it makes the symbol keep an extent outside the
        // window, which the change must then overturn.
        ASSERT_EQ(InkCount(Image(*S, true)), 0) << C.Change;
        C.Apply(*S);
        // The drawing without skipping is the reference. It must contain ink, or the case would
        // not bring the symbol into view at all.
        const QImage Without = Image(*S, false);
        ASSERT_GT(InkCount(Without), 0) << C.Change;
        EXPECT_EQ(Image(*S, true), Without) << C.Change;
    }
    // A pin joining the list (with its name in the window) moves no place or text.
    {
        auto S = Make();
        // The pin itself stays left of the window at x = 3000; only its name, at 26000, lies
        // inside.
        TConnection* Pin = S->Connections()->GetItem(0)->Copy();
        Pin->SetPosition({3000, 10000, 0});
        Pin->PinTexts()->PinNameText()->SetPosition({26000, 10000, 0});
        ASSERT_EQ(InkCount(Image(*S, true)), 0);
        S->Connections()->InsertConnection(S.get(), Pin);
        const QImage Without = Image(*S, false);
        ASSERT_GT(InkCount(Without), 0);
        EXPECT_EQ(Image(*S, true), Without);
    }
    // A drawing made while layout notes are muted (a keeper changes texts and puts them back)
    // leaves nothing that holds afterwards.
    {
        auto S = Make();
        TGdrText* Type = S->SymbolTexts()->TypeText();
        // Twenty characters starting at x = 5500 reach past the window's left edge at 21000, so
        // the symbol must be drawn.
        Type->SetTheText(QStringLiteral("3RT-ABCDEFGHIJKLMNOP"));
        const QImage Without = Image(*S, false);
        ASSERT_GT(InkCount(Without), 0);
        {
            const TTextLayoutNotesMuted Muted;
            // At this height the text no longer reaches the window, and the drawing made here
            // finds the symbol outside it.
            Type->SetHeight(1);
            EXPECT_EQ(InkCount(Image(*S, true)), 0);
            // The height is put back to the 25 that Relay gave it while notes are still muted, so
            // no note announces the return.
            Type->SetHeight(25);
        }
        // Had the small extent from the muted drawing been kept, the symbol would be skipped here
        // and the page left empty.
        EXPECT_EQ(Image(*S, true), Without);
    }
}
