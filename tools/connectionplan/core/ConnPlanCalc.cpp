/*
 * Works out the measurements and texts a connection plan is laid out from, with no call to the
 * host. CalcPlaceRect gives the page area and the coordinate system. MakeConnectionText builds the
 * string at a line end; its width, measured by the caller, comes back in TBlockConnection, and
 * MeasureBlock turns it into the room a symbol needs, which SetRects stores in a TSymbolBlock.
 * AssignBlockGroups numbers the groups that CalcSpaceBetween and CheckPageBreak later compare.
 * Coordinate sums are formed in 64 bits and go through CheckedCoordinate before they become 32-bit
 * values again.
 */
#include "ConnPlanCalc.h"

#include "main/foundation/Geometry.h"
#include "plugins/base/IntList.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace connplan {

namespace {

// The 64-bit parameters let two 32-bit coordinates be summed without wrapping before the range is
// checked.
int32_t Add(int64_t A, int64_t B)
{
    return CheckedCoordinate(Int64(A + B));
}

// Y grows upwards, so Top takes the larger Y. A turned coordinate system can make the left top
// corner come out as any other corner, which is why the sides are chosen anew.
TRect Ordered(TPoint A, TPoint B)
{
    return TRect{std::min(A.X, B.X), std::max(A.Y, B.Y), std::max(A.X, B.X), std::min(A.Y, B.Y)};
}

// The smallest rectangle holding both, over all their corners.
TRect Union(const TRect& A, const TRect& B)
{
    // Reading both sides of each rectangle lets an input with swapped sides count correctly.
    // Union(X, X) therefore just puts the sides of X in order, which MeasureBlock uses.
    return TRect{
        std::min({A.Left, A.Right, B.Left, B.Right}), std::max({A.Top, A.Bottom, B.Top, B.Bottom}),
        std::max({A.Left, A.Right, B.Left, B.Right}), std::min({A.Top, A.Bottom, B.Top, B.Bottom})};
}

// The side nearer the box's centre line moves out to the other side's distance.
TRect WidenSymmetric(TRect R, const TRect& ABox, bool ATopToBottom)
{
    if (ATopToBottom) {
        // Sum is twice the centre, so the distances are doubled too and no half unit is lost. For
        // a box from -2000 to 4000 Sum is 2000; with R from -10000 to 5000, ToLeft is 22000 and
        // ToRight 8000, so Right moves to 2000 + 10000 = 12000, and both sides lie 11000 from the
        // centre 1000.
        const int64_t Sum = int64_t(ABox.Left) + ABox.Right;
        const int64_t ToLeft = Sum - 2 * int64_t(R.Left);
        const int64_t ToRight = 2 * int64_t(R.Right) - Sum;
        if (ToLeft < ToRight)
            R.Left = CheckedCoordinate(Int64(Sum - R.Right));
        else if (ToRight < ToLeft)
            R.Right = CheckedCoordinate(Int64(Sum - R.Left));
    } else {
        // With turned columns the column's width lies along the page's Y axis, so top and bottom
        // are balanced instead.
        const int64_t Sum = int64_t(ABox.Top) + ABox.Bottom;
        const int64_t ToBottom = Sum - 2 * int64_t(R.Bottom);
        const int64_t ToTop = 2 * int64_t(R.Top) - Sum;
        if (ToBottom < ToTop)
            R.Bottom = CheckedCoordinate(Int64(Sum - R.Top));
        else if (ToTop < ToBottom)
            R.Top = CheckedCoordinate(Int64(Sum - R.Bottom));
    }
    return R;
}

TRect SnapOutward(const TRect& R, int32_t ASnap)
{
    // Lower sides round down and upper sides round up, so the room measured is never cut. With a
    // snap of 2500 a Left of 6100 becomes 5000 and a Right of 6100 becomes 7500.
    return TRect{FloorToMultiple(R.Left, ASnap), CeilToMultiple(R.Top, ASnap),
                 CeilToMultiple(R.Right, ASnap), FloorToMultiple(R.Bottom, ASnap)};
}

int32_t AbsDiff(int32_t A, int32_t B)
{
    // The difference of two 32-bit values may need 33 bits, so it is taken in 64.
    const int64_t D = int64_t(A) - B;
    return CheckedCoordinate(Int64(D < 0 ? -D : D));
}

String Mirrored(const String& AText)
{
    String Result;
    // Reverses the characters and turns the angle brackets round, so an arrow still points the
    // right way: "    ->" becomes "<-    ".
    for (auto It = AText.crbegin(); It != AText.crend(); ++It)
        Result += *It == u'<' ? QChar(u'>') : *It == u'>' ? QChar(u'<') : *It;
    return Result;
}

const String UnknownPin = QStringLiteral("??????????????");

} // namespace

String ConnTextSeparator()
{
    // Marks segment borders inside one string. BuildSymbolBlocks strips it before measuring the
    // joined text, so it adds no width.
    return QStringLiteral("\u00a4\u00a4");
}

TPoint UcsToWcs(TPoint APoint, const TCoordSystem& ACoordSys)
{
    return plan::TransformPoint(APoint.X, APoint.Y, ACoordSys);
}

TPoint WcsToUcs(TPoint APoint, const TCoordSystem& ACoordSys)
{
    return plan::InverseTransformPoint(APoint.X, APoint.Y, ACoordSys);
}

TRect UcsToWcs(const TRect& ARect, const TCoordSystem& ACoordSys)
{
    // Two opposite corners are enough as long as the axes stay parallel to the page's, as in both
    // systems CalcPlaceRect sets up.
    return Ordered(UcsToWcs(TPoint{ARect.Left, ARect.Top}, ACoordSys),
                   UcsToWcs(TPoint{ARect.Right, ARect.Bottom}, ACoordSys));
}

TRect WcsToUcs(const TRect& ARect, const TCoordSystem& ACoordSys)
{
    return Ordered(WcsToUcs(TPoint{ARect.Left, ARect.Top}, ACoordSys),
                   WcsToUcs(TPoint{ARect.Right, ARect.Bottom}, ACoordSys));
}

TPlacePlan CalcPlaceRect(const TRect& AAbsPagebox, const TConfigPirrow& AConfig)
{
    TPlacePlan Result;
    TRect& R = Result.PlaceRectWCS;
    R = AAbsPagebox;
    // The strip beyond the column ends also takes the jumper stubs and numbers, which DrawJumpers
    // places up to 2500 outside a column.
    const int64_t Top = int64_t(AConfig.TopMargin) + 10000;
    const int64_t Bottom = int64_t(AConfig.BottomMargin) + 10000;
    if (AConfig.TopToBottom) {
        R.Left = Add(R.Left, AConfig.HorMargin);
        R.Right = Add(R.Right, -int64_t(AConfig.HorMargin));
        R.Top = Add(R.Top, -Top);
        R.Bottom = Add(R.Bottom, Bottom);
        Result.CoordSys.XDir = {1, 0};
        Result.CoordSys.YDir = {0, 1};
        Result.CoordSys.OriginOffset = TPoint{R.Left, R.Bottom};
    } else {
        R.Bottom = Add(R.Bottom, AConfig.HorMargin);
        R.Top = Add(R.Top, -int64_t(AConfig.HorMargin));
        // The column's top lies at the page's left edge here, so the top margin is taken from Left
        // and the bottom margin from Right.
        R.Left = Add(R.Left, Top);
        R.Right = Add(R.Right, -Bottom);
        // Plan X runs down the page and plan Y to the left, from the right top corner: the plan
        // point (3000, 1000) lies at (Right - 1000, Top - 3000).
        Result.CoordSys.XDir = {0, -1};
        Result.CoordSys.YDir = {-1, 0};
        Result.CoordSys.OriginOffset = TPoint{R.Right, R.Top};
    }
    Result.PlaceRectUCS = WcsToUcs(R, Result.CoordSys);
    return Result;
}

int32_t ConnLineLengthTotal(const TConfigPirrow& AConfig)
{
    // The limit applies to the sum: a configured length of -3000 gives 2000 with wire numbers and
    // 0 without.
    const int64_t L = int64_t(AConfig.ConnLineLength) + (AConfig.ShowWireNo ? 5000 : 0);
    return L < 0 ? 0 : CheckedCoordinate(Int64(L));
}

String MakeConnectionText(const TConnTextInput& AInput, const TConfigPirrow& AConfig)
{
    const String Sep = ConnTextSeparator();
    // Text right of or above a line is read away from it, other text towards it, so the order of
    // the pieces is reversed. With the far pin "-K1:2", own pin "5" and separator "->", the one
    // gives "5<-    ", then the far name, the other the far name, then "    ->5".
    const bool Right = AInput.LineDir == plan::dirRight || AInput.LineDir == plan::dirUp;
    String Text = AInput.OtherName;
    if (AInput.OtherPinIndex != -1)
        Text += AInput.OtherPinName ? QStringLiteral(":") + *AInput.OtherPinName
                                    : QStringLiteral(": ") + UnknownPin;
    if (AConfig.ShowPageRef && !AInput.PageText.isEmpty())
        Text += QStringLiteral(" (") + AInput.PageText + QStringLiteral(")");
    // Added before the line texts, so the star stays at the outer end next to the far name.
    if (AConfig.MarkRepeatedConn && AInput.Repeated)
        Text = Right ? Text + QStringLiteral(" *") : QStringLiteral("* ") + Text;
    if (const plan::TPartLineTexts* T = AInput.LineTexts) {
        const std::pair<bool, const String*> Parts[] = {
            {AConfig.ShowLADName, &T->NameText},
            {AConfig.ShowLADType, &T->TypeText},
            {AConfig.ShowLADArticle, &T->Articletext},
            {AConfig.ShowLADFunction, &T->FunctionText}};
        // Each text is put on the side of the line, so a later entry ends up nearer to it: with
        // name and type shown, a right-hand text reads type, name, far end.
        for (const auto& [On, Value] : Parts) {
            if (!On || Value->isEmpty())
                continue;
            Text = Right ? *Value + QStringLiteral(" ") + Sep + Text
                         : Text + Sep + QStringLiteral(" ") + *Value;
        }
    }
    if (AConfig.ShowOwnPinName) {
        const String Pin = AInput.OwnPinName.value_or(UnknownPin);
        const String S = QStringLiteral("    ") + AConfig.OwnPinNameSep;
        Text = Right ? Pin + Mirrored(S) + Sep + Text : Text + Sep + S + Pin;
    }
    return Text;
}

TBlockRects MeasureBlock(const TRect& ABoxNormal, const TRect& ABoxSpecial,
                         const std::vector<TBlockConnection>& AConnections, int32_t ALineLength,
                         bool ATopToBottom, int32_t ASnap, const String& AID)
{
    if (ABoxNormal == TRect())
        throw Exception(QStringLiteral("Unable to calculate symbolbox, ") + AID);
    const TRect& B = ABoxNormal;
    std::optional<TRect> C;
    for (const TBlockConnection& Conn : AConnections) {
        if (!Conn.HasPin)
            continue;
        // A line of 10000 with a text 6000 wide needs 10000 + 6000 + 2500 = 18500.
        const int64_t Len = int64_t(ALineLength) + Conn.TextWidth + ConnTextOffset;
        const TPoint P = Conn.PinPos;
        TRect R;
        switch (Conn.LineDir) {
        case plan::dirLeft:
            R = {Add(B.Left, -Len - 2500), Add(P.Y, -2500), Add(P.X, -2500), P.Y};
            break;
        case plan::dirRight:
            R = {Add(B.Right, 2500), Add(P.Y, -2500), Add(B.Right, Len + 2500), P.Y};
            break;
        case plan::dirUp:
            R = {P.X, Add(B.Top, Len + 2500), Add(P.X, 2500), Add(P.Y, 2500)};
            break;
        default:
            R = {P.X, Add(P.Y, 2500), Add(P.X, 2500), Add(B.Bottom, -Len - 2500)};
            break;
        }
        // The rectangles above may have Top below Bottom; Union orders them, and a single one is
        // ordered in Finish.
        C = C ? Union(*C, R) : R;
    }
    // The connections' room is worked out once, from the normal box, and joined to either box.
    const auto Finish = [&](const TRect& ABox) {
        const TRect R = C ? Union(ABox, *C) : Union(ABox, ABox);
        return SnapOutward(WidenSymmetric(R, ABox, ATopToBottom), ASnap);
    };
    TBlockRects Result;
    Result.RectNormal = Finish(ABoxNormal);
    Result.RectSpecial = Finish(ABoxSpecial);
    const auto Size = [&](const TRect& R, int32_t& AWidth, int32_t& AHeight) {
        AWidth = AbsDiff(R.Right, R.Left);
        AHeight = AbsDiff(R.Top, R.Bottom);
        // Relative width is measured across the columns and relative height along them, so turned
        // columns swap the two.
        if (!ATopToBottom)
            std::swap(AWidth, AHeight);
    };
    Size(Result.RectNormal, Result.RelWidthNormal, Result.RelHeightNormal);
    Size(Result.RectSpecial, Result.RelWidthSpecial, Result.RelHeightSpecial);
    return Result;
}

std::vector<TBlockGroup> AssignBlockGroups(const std::vector<TBlockKey>& AKeys)
{
    std::vector<TBlockGroup> Result;
    const TBlockKey* Prev = nullptr;
    int32_t Group = -1;
    int32_t PageGroup = 0;
    for (const TBlockKey& Key : AKeys) {
        if (Key.IsCable)
            continue;
        // Comparison is with the last key that was not a cable, so a cable in between does not
        // split a group. Terminals 1 and 2 of one strip match by designation with differing sub
        // names.
        const bool SameGroup =
            Prev && ((Key.RefDesNoSub == Prev->RefDesNoSub && Key.SubName != Prev->SubName) ||
                     (Key.Name == Prev->Name && Key.IsTerminal == Prev->IsTerminal));
        if (!SameGroup)
            ++Group;
        // Terminals at the very start open no new page group, nor does a change back from
        // terminals: relay, terminal, terminal, relay gives 0, 1, 1, 1.
        if (Prev && Key.IsTerminal && !Prev->IsTerminal)
            ++PageGroup;
        Result.push_back({Group, PageGroup});
        Prev = &Key;
    }
    return Result;
}

void TSymbolBlock::SetRects(const TBlockRects& ARects)
{
    FRectNormal = ARects.RectNormal;
    FRectSpecial = ARects.RectSpecial;
    FRelWidthNormal = ARects.RelWidthNormal;
    FRelWidthSpecial = ARects.RelWidthSpecial;
    FRelHeightNormal = ARects.RelHeightNormal;
    FRelHeightSpecial = ARects.RelHeightSpecial;
}

TSymbolBlock& TSymbolBlocks::Add(std::unique_ptr<TSymbolBlock> ABlock)
{
    FItems.push_back(std::move(ABlock));
    // The blocks live on the heap, so this reference stays valid when the vector grows.
    return *FItems.back();
}

int32_t TSymbolBlocks::CalcSpaceBetween(int AIndexA, int AIndexB) const
{
    return Items(AIndexA).FPrimGroupID == Items(AIndexB).FPrimGroupID ? 0 : GroupGap;
}

bool TSymbolBlocks::CheckPageBreak(int AIndexA, int AIndexB, int /*APctSpaceLeft*/) const
{
    return Items(AIndexA).FPageGroupID != Items(AIndexB).FPageGroupID;
}

} // namespace connplan
