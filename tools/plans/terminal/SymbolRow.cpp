/*
 * Works out the geometry of a column of symbol boxes: which lines leave a box straight, which run
 * in a band above or under it, and how far down each pin's line lies. TCSymBoxList::Add drives
 * this, running line styles, band offsets, band spaces and top spaces in that order because each
 * step reads what an earlier one stored, and sorting the pins last. Boxes and pins carry a normal
 * and a special form, and SetSpecialSymbol switches size data and pins together. The list caches
 * its two widths, with -1 for unset, and its methods that add, replace or switch boxes clear them.
 */
#include "tools/plans/terminal/SymbolRow.h"

#include "tools/toolkit/PlanHelpers.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace termplan {

namespace {

// Takes 64-bit operands so that two 32-bit lengths cannot wrap before the range check; a sum out
// of range raises instead of giving a wrong length. Callers subtract by widening first, as in
// -int64_t(d), so the negation cannot overflow either.
int32_t Add32(int64_t a, int64_t b)
{
    const int64_t r = a + b;
    if (r > INT32_MAX || r < INT32_MIN)
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return int32_t(r);
}

// The product of two 32-bit values fits in 64 bits, so adding 0 is enough to borrow the range
// check of Add32.
int32_t Mul32(int64_t a, int64_t b)
{
    return Add32(a * b, 0);
}

// Stable insertion by a three-way comparison that need not be a strict order.
template <class T, class Cmp> void InsertionSort(std::vector<T>& items, Cmp cmp)
{
    // Ends for whatever answers cmp gives, since j only falls; std::sort would have undefined
    // behaviour with a comparison that is not a strict weak order.
    for (std::size_t i = 1; i < items.size(); ++i) {
        std::size_t j = i;
        while (j > 0 && cmp(items[j], items[j - 1]) < 0) {
            std::swap(items[j], items[j - 1]);
            --j;
        }
    }
}

// Ranks two pins of one band; the lower rank gets the line nearer the symbol. Under the symbol the
// lower connection order index comes first, above it the higher one. With equal indexes the larger
// RelativeXPos comes first under the symbol and the smaller one above. Pins at the same position
// compare equal whatever their indexes, so this is no strict order and relies on InsertionSort.
int CompareBandPins(const TCConn& a, const TCConn& b)
{
    const bool aroundA = a.LineDirection == rdAround;
    const bool aroundB = b.LineDirection == rdAround;
    // Lines that run around the symbol rank after the others, which puts them outermost in the
    // band.
    if (aroundA != aroundB)
        return aroundA ? 1 : -1;
    const int orderA = a.FConnectionOrderIndex;
    const int orderB = b.FConnectionOrderIndex;
    // Among these the lower order index comes first, and the smaller top space decides between
    // equal indexes. With indexes 1 and 3 and top spaces 5000 and 2000, the first pin wins
    // although it lies lower.
    if (aroundA) {
        if (a.ActualTopSpace() < b.ActualTopSpace())
            return orderA > orderB ? 1 : -1;
        if (a.ActualTopSpace() > b.ActualTopSpace())
            return orderA < orderB ? -1 : 1;
        return 0;
    }
    const TNonDirectLineStyle style = a.Calc.FNonDirectLineStyle;
    if (style != b.Calc.FNonDirectLineStyle)
        return 0;
    if (style == lsUnderSymbol) {
        if (a.RelativeXPos > b.RelativeXPos)
            return orderA > orderB ? 1 : -1;
        if (a.RelativeXPos < b.RelativeXPos)
            return orderA < orderB ? -1 : 1;
    } else if (style == lsAboveSymbol) {
        if (a.RelativeXPos > b.RelativeXPos)
            return orderA > orderB ? -1 : 1;
        if (a.RelativeXPos < b.RelativeXPos)
            return orderA < orderB ? 1 : -1;
    }
    return 0;
}

// The height a band of ALines lines takes on one side of a box. Three lines at a spacing of 1000,
// 2000 to the symbol and 2500 to the neighbour need 2 * 1000 + 2000 + 2500 = 6500. Without lines
// the two margins are dropped as well.
int32_t BandSpace(int ALines, const TSymbolRowConfig& AConfig)
{
    if (ALines < 1)
        return 0;
    return Add32(Add32(Mul32(ALines - 1, AConfig.SpaceBtwSymbolLines), AConfig.SpaceLineToSymbol),
                 AConfig.SpaceLineToOtherSymbol);
}

} // namespace

// Both ends belong to the range, so a default TIntSet (0 to -1) contains nothing.
bool IntInRange(int AValue, const TIntSet& ARange)
{
    return AValue >= ARange.First && AValue <= ARange.Last;
}

TSymbolPin SetSymbolPin(int ASymbolIndex, int APinIndex)
{
    return {ASymbolIndex, APinIndex};
}

bool SameSymbolPin(const TSymbolPin& A, const TSymbolPin& B)
{
    return A.SymbolIndex == B.SymbolIndex && A.PinIndex == B.PinIndex;
}

// Rank 0 lies ASpaceSymbolToLine from the symbol and each further rank one line spacing more: rank
// 2 with 1000 and 2000 gives 2 * 1000 + 2000 = 4000.
int32_t TCConnCalc::CalcOffset(int32_t ASpaceBtwLines, int32_t ASpaceSymbolToLine) const
{
    if (NonDirectOffset == -1)
        return 0;
    return Add32(Mul32(NonDirectOffset, ASpaceBtwLines), ASpaceSymbolToLine);
}

TCConn::TCConn(const String& AID, int AOrigPinNo, int32_t AActualTopSpaceNormal,
               int32_t AActualTopSpaceSpecial, int32_t ARelativeXPos, int AConnectionOrderIndex,
               TCRelativeLineDirection ALineDirection)
    : ID(AID), OrigPinNo(AOrigPinNo), FActualTopSpaceNormal(AActualTopSpaceNormal),
      FActualTopSpaceSpecial(AActualTopSpaceSpecial), RelativeXPos(ARelativeXPos),
      FConnectionOrderIndex(AConnectionOrderIndex), LineDirection(ALineDirection)
{}

// Picks the value of the form the pin is switched to. Both values start at -1, which is how a pin
// that has not been through CalcTopSpaces is noticed.
int32_t TCConn::TopSpace() const
{
    const int32_t value = FSpecialSymbol ? Calc.FTopSpaceSpecial : Calc.FTopSpaceNormal;
    if (value == -1)
        throw Exception(QStringLiteral("TopSpace has not been calculated"));
    return value;
}

// Takes ownership and returns the pin's index, which holds until SortByTopSpace moves the pins.
int TCConnList::Add(std::unique_ptr<TCConn> AConn)
{
    FItems.push_back(std::move(AConn));
    return Count() - 1;
}

// Needs the top spaces of the pins, so it must follow CalcTopSpaces. Afterwards an index may name
// another pin; OrigPinNo still finds the right one.
void TCConnList::SortByTopSpace()
{
    InsertionSort(FItems, [](const std::unique_ptr<TCConn>& a, const std::unique_ptr<TCConn>& b) {
        if (a->Front() != b->Front())
            return a->Front() ? -1 : 1;
        const int32_t ta = a->TopSpace();
        const int32_t tb = b->TopSpace();
        return ta < tb ? -1 : (ta > tb ? 1 : 0);
    });
}

// The first match wins, null entries are skipped, and -1 means no such pin.
int TCConnList::FindByOrigPinNo(int AOrigPinNo) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FItems[std::size_t(i)] && FItems[std::size_t(i)]->OrigPinNo == AOrigPinNo)
            return i;
    }
    return -1;
}

void TCConnList::SetSpecialSymbol(bool ASpecial)
{
    for (auto& conn : FItems) {
        if (conn)
            conn->FSpecialSymbol = ASpecial;
    }
}

// Rotation counts 3600 to the full turn, so 900 and 2700 leave a remainder of 900 and exchange the
// sides, while 0 and 1800 leave none.
int32_t TCSymBoxCalc::Width() const
{
    const TCSymBoxSizeData& size = FSymBox.UsedSizeData();
    return FRotation % 1800 != 0 ? size.Height : size.Width;
}

int32_t TCSymBoxCalc::Height() const
{
    const TCSymBoxSizeData& size = FSymBox.UsedSizeData();
    return FRotation % 1800 != 0 ? size.Width : size.Height;
}

// A band not yet calculated holds -1 and counts as 0 here, so that it does not shorten the sum.
int32_t TCSymBoxCalc::LinesSpace() const
{
    return Add32(std::max(0, FLinesSpaceAbove), std::max(0, FLinesSpaceUnder));
}

int32_t TCSymBoxCalc::FullHeight() const
{
    return Add32(Height(), LinesSpace());
}

// The width of the narrowest strip around the centre line that still covers the whole symbol when
// its centre is offset to one side. A width of 10000 with an offset of 1500 or -1500 gives (5000 +
// 1500) * 2 = 13000.
double TCSymBoxCalc::SymmetricWidth() const
{
    return (Width() / 2.0 + std::fabs(FSymBox.UsedSizeData().CenterOfRawBoxOffset)) * 2;
}

double TCSymBoxCalc::FullWidth() const
{
    return LinesSpace() + SymmetricWidth();
}

// Missing normal size data becomes an all-zero record, so UsedSizeData has something to refer to.
// Special size data and either pin list may be null, and the other methods test for that.
TCSymBox::TCSymBox(std::unique_ptr<TCSymBoxSizeData> ANormal,
                   std::unique_ptr<TCSymBoxSizeData> ASpecial, std::unique_ptr<TCConnList> ALeft,
                   std::unique_ptr<TCConnList> ARight)
    : FNormalSizeData(ANormal ? std::move(ANormal) : std::make_unique<TCSymBoxSizeData>()),
      FSpecialSizeData(std::move(ASpecial)), FConnListLeft(std::move(ALeft)),
      FConnListRight(std::move(ARight))
{
    FUsedSizeData = FNormalSizeData.get();
}

// Without special size data the box keeps its normal measures, yet it and its pins still count as
// special and use their special top spaces.
void TCSymBox::SetSpecialSymbol(bool AValue)
{
    FSpecial = AValue;
    FUsedSizeData = AValue && FSpecialSizeData ? FSpecialSizeData.get() : FNormalSizeData.get();
    for (TCConnList* list : {FConnListLeft.get(), FConnListRight.get()}) {
        if (list)
            list->SetSpecialSymbol(AValue);
    }
}

// A missing list, an empty one and one holding just null entries all count as no connections.
bool TCSymBox::HasNoConnections(bool ALeft) const
{
    const TCConnList* list = ConnList(ALeft);
    if (!list)
        return true;
    for (int i = 0; i < list->Count(); ++i) {
        if ((*list)[i])
            return false;
    }
    return true;
}

// Decides for each pin whether its line runs straight, above or under the box. The entries are
// used unchecked, so a list must hold no null pins.
void TCSymBox::CalcLineStyles()
{
    for (const bool left : {false, true}) {
        TCConnList* list = ConnList(left);
        for (int i = 0; list && i < list->Count(); ++i) {
            TCConn& conn = *(*list)[i];
            // Front pins keep lsUninitialized, which leaves them out of both bands in the
            // following steps.
            conn.Calc.FNonDirectLineStyle = lsUninitialized;
            if (conn.Front())
                continue;
            // A line goes above when it has to cross to the far side: from the left list to the
            // right of the symbol, or from the right list to the left. The remaining ones, those
            // running around included, go under.
            const bool above = (left && conn.LineDirection == rdRightOfSymbol) ||
                               (!left && conn.LineDirection == rdLeftOfSymbol);
            conn.Calc.FNonDirectLineStyle = above ? lsAboveSymbol : lsUnderSymbol;
        }
    }
}

// Gives each pin its rank within its band, counted separately for each side and style. Needs the
// styles from CalcLineStyles; front pins are not touched.
void TCSymBox::CalcBandOffsets()
{
    for (const bool left : {false, true}) {
        TCConnList* list = ConnList(left);
        if (!list)
            continue;
        for (const TNonDirectLineStyle style : {lsUnderSymbol, lsAboveSymbol}) {
            std::vector<TCConn*> group;
            // Collected from last to first, and the sort is stable, so pins that compare equal get
            // their ranks in reverse list order.
            for (int i = list->Count() - 1; i >= 0; --i) {
                if ((*list)[i]->Calc.FNonDirectLineStyle == style)
                    group.push_back((*list)[i]);
            }
            InsertionSort(group,
                          [](const TCConn* a, const TCConn* b) { return CompareBandPins(*a, *b); });
            for (std::size_t rank = 0; rank < group.size(); ++rank)
                group[rank]->Calc.NonDirectOffset = int(rank);
        }
    }
}

// Reserves for each band the larger need of the two sides, since left and right lines share the
// same height beside the box. With the spacings 1000, 2000 and 2500, two lines above on the left
// (5500) and one on the right (4500) reserve 5500.
void TCSymBox::CalcBandSpaces(const TSymbolRowConfig& AConfig)
{
    int32_t above = 0;
    int32_t under = 0;
    for (const bool left : {false, true}) {
        const TCConnList* list = ConnList(left);
        int nAbove = 0;
        int nUnder = 0;
        for (int i = 0; list && i < list->Count(); ++i) {
            const TNonDirectLineStyle style = (*list)[i]->Calc.FNonDirectLineStyle;
            nAbove += style == lsAboveSymbol;
            nUnder += style == lsUnderSymbol;
        }
        above = std::max(above, BandSpace(nAbove, AConfig));
        under = std::max(under, BandSpace(nUnder, AConfig));
    }
    FCalcValues.FLinesSpaceAbove = above;
    FCalcValues.FLinesSpaceUnder = under;
}

// Stores each pin's line position, measured from the top of the space reserved for the box, band
// included. Both forms are filled in at once, so SetSpecialSymbol can switch later without a new
// calculation.
void TCSymBox::CalcTopSpaces(const TSymbolRowConfig& AConfig)
{
    const int32_t aboveBand = FCalcValues.FLinesSpaceAbove;
    for (const bool left : {false, true}) {
        TCConnList* list = ConnList(left);
        for (int i = 0; list && i < list->Count(); ++i) {
            TCConn& conn = *(*list)[i];
            auto topSpace = [&](int32_t actual) -> int32_t {
                // A straight line moves down by the band above and is then snapped; without such a
                // band the pin keeps its own position unchanged.
                if (conn.Front())
                    return aboveBand == 0 ? actual : CeilToSnap(Add32(aboveBand, actual));
                const int32_t o =
                    conn.Calc.CalcOffset(AConfig.SpaceBtwSymbolLines, AConfig.SpaceLineToSymbol);
                switch (conn.Calc.FNonDirectLineStyle) {
                case lsUnderSymbol: {
                    // The line's place before snapping: below the upper band, the symbol itself
                    // and the lines of lower rank.
                    const int32_t base = Add32(
                        Add32(FCalcValues.TopOffsetToActualSymBox(), FCalcValues.Height()), o);
                    const int32_t d = std::abs(Add32(actual, -int64_t(base)));
                    // Pushes the line further down by what snapping adds to its distance from the
                    // pin. With base 12300 and actual 5000, d is 7300; if CeilToSnap makes that
                    // 7500, the result is 12500.
                    return Add32(base, Add32(CeilToSnap(d), -int64_t(d)));
                }
                case lsAboveSymbol:
                    // Counts upwards from the symbol's top edge. In a band of 5500 for two lines,
                    // rank 0 lies at 5500 - 2000 = 3500 and rank 1 at 5500 - 3000 = 2500, which
                    // leaves exactly SpaceLineToOtherSymbol over the outer line.
                    return Add32(aboveBand, -int64_t(o));
                default:
                    throw Exception(QStringLiteral("FNonDirectLineStyle not initialized"));
                }
            };
            conn.Calc.FTopSpaceNormal = topSpace(conn.FActualTopSpaceNormal);
            conn.Calc.FTopSpaceSpecial = topSpace(conn.FActualTopSpaceSpecial);
        }
    }
}

int32_t TCSymBox::GetBlankSpaceBtwSymbols(const TCSymBox& ANext,
                                          const TSymbolRowConfig& AConfig) const
{
    int32_t space;
    if (SymbolType == bstTerminal && ANext.SymbolType == bstTerminal) {
        // Terminals of one group touch each other; a new group opens the gap between terminal
        // rows.
        space = PrimGroupID != ANext.PrimGroupID ? std::max(0, AConfig.SpaceBtwTermRows) : 0;
    } else {
        const bool rails = SymbolType == bstPowerrail && ANext.SymbolType == bstPowerrail;
        space = rails ? 0 : AConfig.SpaceBtwSymbols;
    }
    // Applies when both boxes have a cable and the cables differ. It can widen the gap chosen
    // above but not narrow it.
    if (SubGroups.IDCable != -1 && ANext.SubGroups.IDCable != -1 &&
        SubGroups.IDCable != ANext.SubGroups.IDCable)
        space = std::max(space, AConfig.SpaceBtwCables);
    if (space == 0 && FCalcValues.LinesSpace() > 0)
        space = 2500;
    return space;
}

// Either switch is enough for a break. A box without a cable (-1) beside one with a cable counts
// as a change here, whereas the cable gap in GetBlankSpaceBtwSymbols ignores that case.
bool TCSymBox::PageBreakBetween(const TCSymBox& ANext, const TSymbolRowConfig& AConfig) const
{
    return (AConfig.NewPageOnNewTermRow && PrimGroupID != ANext.PrimGroupID) ||
           (AConfig.NewPageOnNewCable && SubGroups.IDCable != ANext.SubGroups.IDCable);
}

// EqualTermSpace applies between two terminals and also to a terminal with nothing above it; a
// symbol of another type on either side brings in SpaceBtwSymbols. Negative settings count as 0.
int32_t GetMinSpaceBtwSymBoxes(const TCSymBox& ABox, const TCSymBox* APrevBox,
                               const TSymbolRowConfig& AConfig)
{
    const bool other =
        ABox.SymbolType != bstTerminal || (APrevBox && APrevBox->SymbolType != bstTerminal);
    return std::max(0, other ? AConfig.SpaceBtwSymbols : AConfig.EqualTermSpace);
}

TCSymBoxList::TCSymBoxList(const String& AName, const String& AHeadline, int AOptions,
                           bool AOwnsObjects)
    : Name(AName), Headline(AHeadline), Options(AOptions), FOwnsObjects(AOwnsObjects)
{}

// An owning list deletes every box it holds, also those that came in through AddRef or InsertRef,
// so a list that merely views another's boxes must be created with AOwnsObjects false.
TCSymBoxList::~TCSymBoxList()
{
    if (FOwnsObjects) {
        for (TCSymBox* box : FItems)
            delete box;
    }
}

int TCSymBoxList::Add(const String& AID, const String& ASymbolName, TCSymbolType ASymbolType,
                      int APrimGroupID, const TCSymBoxSubGroups& ASubGroups,
                      bool ANeverAloneInGroup, std::unique_ptr<TCSymBoxSizeData> ANormalSizeData,
                      std::unique_ptr<TCSymBoxSizeData> ASpecialSizeData,
                      std::unique_ptr<TCConnList> AConnListLeft,
                      std::unique_ptr<TCConnList> AConnListRight, const TSymbolRowConfig& AConfig)
{
    // Held by a unique_ptr until the end, so a box whose calculation raises is freed and does not
    // reach the list.
    auto box = std::make_unique<TCSymBox>(std::move(ANormalSizeData), std::move(ASpecialSizeData),
                                          std::move(AConnListLeft), std::move(AConnListRight));
    box->ID = AID;
    box->PrimGroupID = APrimGroupID;
    box->SubGroups = ASubGroups;
    box->CalcLineStyles();
    box->CalcBandOffsets();
    box->CalcBandSpaces(AConfig);
    box->CalcTopSpaces(AConfig);
    for (const bool left : {false, true}) {
        if (TCConnList* list = box->ConnList(left))
            list->SortByTopSpace();
    }
    box->SymbolType = ASymbolType;
    box->SymbolName = ASymbolName;
    box->FNeverAloneInGroup = ANeverAloneInGroup;
    return AddRef(box.release());
}

int TCSymBoxList::AddRef(TCSymBox* ABox)
{
    FItems.push_back(ABox);
    // Both caches: a full width cached before would miss the new box.
    FWidth = -1.0;
    FFullWidth = -1.0;
    return Count() - 1;
}

// An index equal to Count appends; anything beyond raises before the list is touched.
void TCSymBoxList::InsertRef(int AIndex, TCSymBox* ABox)
{
    if (AIndex < 0 || AIndex > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    FItems.insert(FItems.begin() + AIndex, ABox);
    FWidth = -1.0;
    FFullWidth = -1.0;
}

// Names A, A, B, B give special, normal, special, normal. A box with NameShowsNumber is special
// wherever it stands. Depends on the order of the boxes, so it has to run again after they are
// rearranged.
void TCSymBoxList::SetSpecialSymbols()
{
    for (int i = 0; i < Count(); ++i)
        FItems[std::size_t(i)]->SetSpecialSymbol(
            i == 0 || FItems[std::size_t(i)]->NameShowsNumber ||
            FItems[std::size_t(i)]->SymbolName != FItems[std::size_t(i - 1)]->SymbolName);
    // The two forms may differ in size, so widths cached before the switch no longer hold.
    FWidth = -1.0;
    FFullWidth = -1.0;
}

// The result is kept until a method of the list clears it, so rotation and form of the boxes
// should be settled before the first call. An empty list gives 0.
double TCSymBoxList::GetWidth()
{
    if (FWidth < 0) {
        FWidth = 0;
        for (TCSymBox* box : FItems)
            FWidth = std::max(FWidth, box->CalcValues().SymmetricWidth());
    }
    return FWidth;
}

double TCSymBoxList::GetFullWidth()
{
    if (FFullWidth < 0) {
        FFullWidth = 0;
        for (TCSymBox* box : FItems)
            FFullWidth = std::max(FFullWidth, box->CalcValues().FullWidth());
    }
    return FFullWidth;
}

// The first of several equally long names wins. An empty list also gives 0, so the count must be
// checked before the result is used as an index.
int TCSymBoxList::FindLongestSymbolName() const
{
    int best = 0;
    for (int i = 1; i < Count(); ++i) {
        if (FItems[std::size_t(i)]->SymbolName.length() >
            FItems[std::size_t(best)]->SymbolName.length())
            best = i;
    }
    return best;
}

// Boxes A, B, C with the order 2, 0, 1 become C, A, B. Equal counts and no index used twice
// together prove that every box is named. The new order is built aside, so an error leaves the
// column as it was.
void TCSymBoxList::SortByOrderList(const TIntList& AOrderList)
{
    if (AOrderList.Count() != Count())
        throw EListError(
            QStringLiteral("The number of elements in SortList and OrderList are not equal"));
    std::vector<TCSymBox*> sorted;
    std::vector<bool> used(FItems.size(), false);
    for (int i = 0; i < AOrderList.Count(); ++i) {
        const int from = AOrderList[i];
        if (from < 0 || from >= Count() || used[std::size_t(from)])
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(from));
        used[std::size_t(from)] = true;
        sorted.push_back(FItems[std::size_t(from)]);
    }
    // The same boxes in another order have the same widths, so the caches stay valid.
    FItems = std::move(sorted);
}

void TCSymBoxList::SetItem(int AIndex, TCSymBox* ABox)
{
    TCSymBox*& slot = FItems.at(std::size_t(AIndex));
    // An owning list frees the box it replaces; putting the same box back must not delete it.
    if (FOwnsObjects && slot != ABox)
        delete slot;
    slot = ABox;
    FWidth = -1.0;
    FFullWidth = -1.0;
}

} // namespace termplan
