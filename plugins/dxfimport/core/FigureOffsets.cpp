/*
 * Moves the objects of a page or library type by reading each position, adding the offset and
 * writing it back to the host. Shift does this for texts, arcs, pins, symbols and single points,
 * and a line is moved point by point. The page path passes over objects that raise, while the
 * library type path lets the error through to its caller. MoveLibTypeToOrigin derives the offset
 * from the rectangle and hands its negative to OffsetLibTypeContents. Nothing is kept here between
 * calls; the positions live in the host objects alone.
 */
#include "FigureOffsets.h"

#include "KvnUnits.h"

#include "libraries/automation/abi/AllSafe.h"

#include <limits>

namespace dxfimport {

using namespace kvn;

namespace {

// 2.5 mm in program units. It is both the snap step of MoveLibTypeToOrigin and the step by which
// pins are moved apart.
constexpr int32_t Grid = 2500;

// The sums are formed in 64 bits and only then narrowed: 2147483000 + 2500 is beyond int32 and
// would overflow before CheckedInt32 could see it. Z is passed on unchanged.
TKvnPoint3DEx Moved(const TKvnPoint3D& APosition, int32_t ADx, int32_t ADy)
{
    const TKvnPoint3DEx P = TKvnPoint3DEx::FromKvn(APosition);
    return {CheckedInt32(int64_t(P.X) + ADx), CheckedInt32(int64_t(P.Y) + ADy), P.Z};
}

// Relative to the position the object has now, so a second call moves it a second time.
template <class TSafe> void Shift(const TSafe& AObject, int32_t ADx, int32_t ADy)
{
    AObject.Set_Position(Moved(AObject.Get_Position(), ADx, ADy).ToKvn());
}

// Every text of the connection that exists.
template <class F> void ForEachConnectionText(const KvnPtr<IKvnConnection>& AConnection, F AVisit)
{
    const KvnPtr<IKvnConnectionTexts> Texts = safe::IKvnConnection(AConnection).Get_Texts();
    if (!Texts)
        return;
    const safe::IKvnConnectionTexts T(Texts);
    for (const KvnPtr<IKvnText>& Text : {T.Get_PinNameText(), T.Get_PinFunctionText(),
                                         T.Get_PinLabelText(), T.Get_PinDescriptionText()})
        if (Text)
            AVisit(safe::IKvnText(Text));
}

// Each object of a collection, an object that refuses skipped.
template <class TItems, class F> void ForEachItem(const TItems& AItems, F AVisit)
{
    // The try stands inside the loop, so a failing item costs only itself and the rest are still
    // moved.
    for (int I = 0; I < AItems.Get_Count(); ++I) {
        try {
            AVisit(I);
        } catch (const std::exception&) {
        }
    }
}

// Has no handler of its own: OffsetFigureObjects catches a failure per line, OffsetLibTypeContents
// does not.
void OffsetLinePoints(const KvnPtr<IKvnLine>& ALine, int32_t ADx, int32_t ADy)
{
    const safe::IKvnPoints Points(safe::IKvnLine(ALine).Get_Points());
    for (int J = 0; J < Points.Get_Count(); ++J)
        Shift(safe::IKvnStatusPoint(Points.Get_Item(J)), ADx, ADy);
}

// ASkipErrors covers the moving of each text only. Fetching the texts lies outside the try, so an
// error there reaches the caller with either setting.
void OffsetSymbolTexts(const KvnPtr<IKvnSymbolTexts>& ATexts, int32_t ADx, int32_t ADy,
                       bool ASkipErrors)
{
    if (!ATexts)
        return;
    const safe::IKvnSymbolTexts T(ATexts);
    const KvnPtr<IKvnNameText> Name = T.Get_NameText();
    // The name text comes with an interface of its own and is queried as a plain text, so that one
    // loop can treat all four alike.
    for (const KvnPtr<IKvnText>& Text :
         {Name ? Name.Query<IKvnText>() : KvnPtr<IKvnText>(), T.Get_TypeText(), T.Get_ArticleText(),
          T.Get_FunctionText()}) {
        if (!Text)
            continue;
        try {
            Shift(safe::IKvnText(Text), ADx, ADy);
        } catch (const std::exception&) {
            if (!ASkipErrors)
                throw;
        }
    }
}

} // namespace

void OffsetStatusPoint(const KvnPtr<IKvnStatusPoint>& APoint, int32_t ADx, int32_t ADy)
{
    // Through the connection's own interface the host takes its texts along.
    if (const KvnPtr<IKvnConnection> C = APoint.Query<IKvnConnection>())
        Shift(safe::IKvnConnection(C), ADx, ADy);
    else
        Shift(safe::IKvnStatusPoint(APoint), ADx, ADy);
}

// A collection the figure does not have is passed over. Pins are shifted through their connection
// interface, which takes their texts along, so those texts must not be moved again here.
void OffsetFigureObjects(const KvnPtr<IKvnFigure>& AFigure, int32_t ADx, int32_t ADy)
{
    const safe::IKvnFigure F(AFigure);
    if (const KvnPtr<IKvnLines> L = F.Get_Lines()) {
        const safe::IKvnLines Lines(L);
        ForEachItem(Lines, [&](int I) { OffsetLinePoints(Lines.Get_Item(I), ADx, ADy); });
    }
    if (const KvnPtr<IKvnLibTypeConnections> C = F.Get_Connections()) {
        const safe::IKvnConnections Pins(C);
        ForEachItem(Pins, [&](int I) { Shift(safe::IKvnConnection(Pins.Get_Item(I)), ADx, ADy); });
    }
    if (const KvnPtr<IKvnArcs> A = F.Get_Arcs()) {
        const safe::IKvnArcs Arcs(A);
        ForEachItem(Arcs, [&](int I) { Shift(safe::IKvnArc(Arcs.Item(I)), ADx, ADy); });
    }
    if (const KvnPtr<IKvnTexts> T = F.Get_Texts()) {
        const safe::IKvnTexts Texts(T);
        ForEachItem(Texts, [&](int I) { Shift(safe::IKvnText(Texts.Get_Item(I)), ADx, ADy); });
    }
    OffsetSymbolTexts(F.Get_SymbolTexts(), ADx, ADy, true);
    if (const KvnPtr<IKvnDatafields> D = F.Get_Datafields()) {
        const safe::IKvnDatafields Fields(D);
        ForEachItem(Fields, [&](int I) {
            Shift(safe::IKvnText(Fields.Get_Item(I).Query<IKvnText>()), ADx, ADy);
        });
    }
}

// Symbols belong to the page and not to its figure interface, hence the second pass. Each is moved
// by its own position; its library type is not touched.
void OffsetFigure(const KvnPtr<IKvnPage>& APage, int32_t ADx, int32_t ADy)
{
    OffsetFigureObjects(APage.Query<IKvnFigure>(), ADx, ADy);
    const safe::IKvnSymbols Symbols(safe::IKvnPage(APage).Get_Symbols());
    ForEachItem(Symbols, [&](int I) { Shift(safe::IKvnSymbol(Symbols.Get_Item(I)), ADx, ADy); });
}

// Stricter than OffsetFigureObjects: the first error ends the move, and what was shifted before it
// stays shifted.
void OffsetLibTypeContents(const KvnPtr<IKvnLibType>& ALibType, int32_t ADx, int32_t ADy)
{
    const safe::IKvnFigure F(ALibType.Query<IKvnFigure>());
    const safe::IKvnLines Lines(F.Get_Lines());
    for (int I = 0; I < Lines.Get_Count(); ++I)
        OffsetLinePoints(Lines.Get_Item(I), ADx, ADy);
    const safe::IKvnTexts Texts(F.Get_Texts());
    for (int I = 0; I < Texts.Get_Count(); ++I)
        Shift(safe::IKvnText(Texts.Get_Item(I)), ADx, ADy);
    OffsetSymbolTexts(F.Get_SymbolTexts(), ADx, ADy, false);
    const safe::IKvnConnections Pins(F.Get_Connections());
    for (int I = 0; I < Pins.Get_Count(); ++I)
        Shift(safe::IKvnConnection(Pins.Get_Item(I)), ADx, ADy);
    const safe::IKvnArcs Arcs(F.Get_Arcs());
    for (int I = 0; I < Arcs.Get_Count(); ++I)
        Shift(safe::IKvnArc(Arcs.Item(I)), ADx, ADy);
    const safe::IKvnDatafields Fields(F.Get_Datafields());
    for (int I = 0; I < Fields.Get_Count(); ++I)
        Shift(safe::IKvnText(Fields.Get_Item(I).Query<IKvnText>()), ADx, ADy);
    // The rectangle itself is not used; the call is made for the recomputation after the move.
    TKvnRect R{};
    safe::IKvnLibType(ALibType).GetRect(0, R);
}

// AOffset receives the amount that was subtracted, so adding it to a new position leads back to
// the old one. It is zero whenever the result is false.
bool MoveLibTypeToOrigin(const KvnPtr<IKvnLibType>& ALibType, TKvnPoint3DEx& AOffset)
{
    TKvnRect K{};
    safe::IKvnLibType(ALibType).GetRect(0, K);
    AOffset = {};
    // A left edge at the int32 maximum means there is no extent to work with.
    if (K.Left == std::numeric_limits<int32_t>::max())
        return false;
    TKvnLongRect R{K.Left, K.Top, K.Right, K.Bottom};
    NormalizeLongRect(R);
    bool Moves = false;
    // Each axis is decided alone, taking the edge nearest to zero. Edges at 6200 and 9000 give
    // 6200, edges at -9000 and -6200 give -6200, and a rectangle that touches or spans the axis
    // leaves that coordinate at zero.
    if (R.Left >= 1 && R.Right >= 1) {
        AOffset.X = R.Left;
        Moves = true;
    } else if (R.Left < 0 && R.Right < 0) {
        AOffset.X = R.Right;
        Moves = true;
    }
    if (R.Bottom > 0 && R.Top > 0) {
        AOffset.Y = R.Bottom;
        Moves = true;
    } else if (R.Bottom < 0 && R.Top < 0) {
        AOffset.Y = R.Top;
        Moves = true;
    }
    if (!Moves)
        return false;
    SnapPoint2DToGrid(AOffset, Grid);
    OffsetLibTypeContents(ALibType, -AOffset.X, -AOffset.Y);
    return true;
}

// Unlike Shift this moves Z as well. With factor -1 and an offset of 2500 in X, a text at 4000
// goes to 1500.
void OffsetConnectionTexts(const KvnPtr<IKvnConnection>& AConnection, const TKvnPoint3DEx& AOffset,
                           int AFactor)
{
    ForEachConnectionText(AConnection, [&](const safe::IKvnText& T) {
        const TKvnPoint3DEx P = TKvnPoint3DEx::FromKvn(T.Get_Position());
        T.Set_Position({CheckedInt32(P.X + int64_t(AFactor) * AOffset.X),
                        CheckedInt32(P.Y + int64_t(AFactor) * AOffset.Y),
                        CheckedInt32(P.Z + int64_t(AFactor) * AOffset.Z)});
    });
}

// Only X and Y are compared, so pins that differ in Z alone count as coincident. Of three pins at
// X = 0 the first moves to 2500, the second passes the first and ends at 5000, and the third finds
// its place free and stays.
void SeparateCoincidentConnections(const KvnPtr<IKvnConnections>& AConnections)
{
    const safe::IKvnConnections C(AConnections);
    const int N = C.Get_Count();
    const auto PositionOf = [&](int I) {
        return TKvnPoint3DEx::FromKvn(safe::IKvnConnection(C.Get_Item(I)).Get_Position());
    };
    for (int I = 0; I < N; ++I) {
        for (;;) {
            // Positions are read again on every round, because this pin and those before it may
            // have moved.
            const TKvnPoint3DEx P = PositionOf(I);
            bool Taken = false;
            for (int J = 0; J < N && !Taken; ++J)
                if (J != I) {
                    const TKvnPoint3DEx Q = PositionOf(J);
                    Taken = Q.X == P.X && Q.Y == P.Y;
                }
            if (!Taken)
                break;
            const KvnPtr<IKvnConnection> Pin = C.Get_Item(I);
            Shift(safe::IKvnConnection(Pin), Grid, 0);
            // The host has just moved the texts along with the pin; factor -1 brings them back to
            // where they were.
            OffsetConnectionTexts(Pin, {Grid, 0, 0}, -1);
        }
    }
}

} // namespace dxfimport
