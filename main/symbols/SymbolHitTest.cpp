// What lies under a point among placed symbols: the single-symbol tests and the list searches.
//
// The list searches keep the results of walking the list in order, but walk only the symbols a
// grid says can be hit: every symbol is filed under the cells its extent (box with the insertion
// point, and its pins) covers, and a search asks for the symbols whose extent, grown by the catch
// distance, holds the point. The grid is rebuilt when a position, a box or the list changed.
// The flat searches of pin texts and references ask a second grid, of the points where those are
// hit (model/PointGrid.h).

#include "symbols/SymbolList.h"

#include "foundation/Angles.h"
#include "foundation/Snap.h"
#include "foundation/TextUtils.h"
#include "model/BucketGrid.h"
#include "model/DrawControl.h"
#include "symbols/Reference.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// The hook lives in a function-local static, so it is constructed at the first call. Another
// translation unit can therefore set it during its own static initialisation, whatever the order
// the units are initialised in.
TRefContactPosFindHook& ContactHook()
{
    static TRefContactPosFindHook H;
    return H;
}

} // namespace

// Replaces whatever hook was set before. Setting an empty one switches the contact branch of
// TSymbols::PosFindRefText off again, since that asks HasRefContactPosFindHook before it calls.
void SetRefContactPosFindHook(TRefContactPosFindHook AHook)
{
    ContactHook() = std::move(AHook);
}

bool HasRefContactPosFindHook()
{
    return bool(ContactHook());
}

// ---------------------------------------------------------------------------------------------
// The single symbol

namespace {

// The regions below add position, box edge and catch distance in Int64 and narrow only here.
// Adding in Integer could wrap near the end of the coordinate range and turn a box inside out.
Integer Sat(Int64 V)
{
    return SaturatedCoordinate(V);
}

} // namespace

// Tests the body first and the pins only when the body was missed. Both kinds of hit return this,
// so a caller tells them apart by AConnectionHit, which is set for a pin hit alone. A measure is
// refused before any test.
TGdrSymbol* TGdrSymbol::PosFindSymbol(const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                      const TSnap& ASnap, bool DoConnectionHit, bool AllSymbol,
                                      TConnection*& AConnectionHit, Integer& FindLay)
{
    AConnectionHit = nullptr;
    if (FSymbolType1 == st_Measure)
        return nullptr;
    // Heads and symbols whose library type is only a reference answer near their insertion point
    // instead of over the whole box. AllSymbol lifts that and makes the box count for them too.
    const bool PointLike =
        !AllSymbol && (FSymbolType1 == st_Head || (FLibType && FLibType->IsReferenceOnly()));
    const T3DLongPoint Pos = Position();
    const auto Region2D = [&](bool APointLike) {
        if (APointLike) {
            // A square of half the catch distance to each side: with Snap 100 and an insertion
            // point at X 1000, X runs from 950 to 1050. The fields go top, left, bottom, right,
            // and top is the larger Y.
            const Int64 H = ASnap.Snap / 2;
            return TLongRect{Sat(Int64(Pos.Y) + H), Sat(Int64(Pos.X) - H), Sat(Int64(Pos.Y) - H),
                             Sat(Int64(Pos.X) + H)};
        }
        // The flat box grows by the whole catch distance, while Region3D grows it by half. A reach
        // of ASnap.Snap in the grid searches covers both.
        const Int64 S = ASnap.Snap;
        return TLongRect{
            Sat(Int64(Pos.Y) + FSymbolBox.Top + S), Sat(Int64(Pos.X) + FSymbolBox.Left - S),
            Sat(Int64(Pos.Y) + FSymbolBox.Bottom - S), Sat(Int64(Pos.X) + FSymbolBox.Right + S)};
    };
    // Builds the box as if the symbol lay in the XY plane, with a thickness of half the catch
    // distance to each side in Z, and then turns it by swapping axis ranges. For d_XZ with Bottom
    // -20, Top 30 and Snap 10, the range -25 to 35 moves from Y to Z, and Y gets -5 to 5.
    const auto Region3D = [&](bool APointLike) {
        const Int64 H = ASnap.Snap / 2;
        Int64 X0 = Int64(FSymbolBox.Left) - H, X1 = Int64(FSymbolBox.Right) + H;
        Int64 Y0 = Int64(FSymbolBox.Bottom) - H, Y1 = Int64(FSymbolBox.Top) + H;
        Int64 Z0 = -H, Z1 = H;
        if (APointLike) {
            X0 = Y0 = -H;
            X1 = Y1 = H;
        }
        // The swaps have to come after the point-like case has set its ranges, and before the
        // position is added, because the box edges are relative to the insertion point.
        if (FOrientation == d_XZ) {
            std::swap(Y0, Z0);
            std::swap(Y1, Z1);
        } else if (FOrientation == d_YZ) {
            std::swap(X0, Z0);
            std::swap(X1, Z1);
        }
        return TLongBox{Sat(Pos.X + X0), Sat(Pos.X + X1), Sat(Pos.Y + Y0),
                        Sat(Pos.Y + Y1), Sat(Pos.Z + Z0), Sat(Pos.Z + Z1)};
    };
    const bool Hit = UseZ ? HitTestBoxForIndex(Region3D(PointLike), APoint, FLay, ALay, FindLay)
                          : HitTestRectForIndex(Region2D(PointLike), TLongPoint{APoint.X, APoint.Y},
                                                FLay, ALay, FindLay);
    if (Hit)
        return this;
    if (!DoConnectionHit || !HasConnections())
        return nullptr;
    // Pins are looked for only while the point is in the full box, also for a point-like symbol. A
    // head missed by its small square can thus still be hit at a pin. The layer plays no part in
    // this test.
    const bool InBox = UseZ ? PointInLongBox(Region3D(false), APoint)
                            : PointInLongRect(Region2D(false), TLongPoint{APoint.X, APoint.Y});
    if (!InBox)
        return nullptr;
    // ASnap is the caller's and const, so the 3-D case halves a copy. That gives the pins the same
    // margin as Region3D gives the box.
    TSnap PinSnap = ASnap;
    if (UseZ)
        PinSnap.Snap = ASnap.Snap / 2;
    AConnectionHit =
        FConnections->PosFindConnection(APoint, UseZ, FLay == ALay, ALay, PinSnap, FindLay);
    return AConnectionHit ? this : nullptr;
}

// Asks in a fixed order, and the first hit wins: the symbol's own texts, the pin texts, the text
// of its reference, then the reference texts of its pins. ARefObject names the symbol or the pin
// the text belongs to, and AOwner the text list that goes with it. Branches have no answer.
TGdrText* TGdrSymbol::PosFindAnySymbolText(const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                           const TSnap& ASnap, TMainObject*& ARefObject,
                                           TTexts*& AOwner)
{
    ARefObject = nullptr;
    AOwner = nullptr;
    if (FSymbolType1 == st_Branch)
        return nullptr;
    Integer FindLay = -2;
    if (FSymbolTexts)
        if (TGdrText* T =
                FSymbolTexts->PosFindText(nullptr, APoint, UseZ, ALay, FLay, ASnap, FindLay, {})) {
            ARefObject = this;
            AOwner = FSymbolTexts;
            return T;
        }
    if (HasConnections())
        if (TGdrText* T =
                FConnections->PosFindPinText(APoint, UseZ, ALay, ASnap, ARefObject, AOwner))
            return T;
    if (FReference)
        if (auto* T = dynamic_cast<TGdrText*>(FReference->RefObject())) {
            // A text on layer 0 takes the layer of its symbol. With the symbol on layer 3, a text
            // on 0 is tested as 3, and a text on 5 stays on 5.
            const Byte Lay = T->Lay() == 0 && FLay != 0 ? FLay : T->Lay();
            // FindLay goes by reference into each search, so it is set back before the next one.
            // Otherwise a missed search could influence the one after it.
            FindLay = -2;
            if (!T->NotSelectable() && T->DisplayTheText() &&
                T->HitAtPoint(nullptr, APoint, UseZ, Lay, ALay, ASnap, FindLay)) {
                ARefObject = this;
                AOwner = FSymbolTexts;
                return T;
            }
        }
    if (ConnsWithRef() && HasConnections()) {
        FindLay = -2;
        if (TGdrText* T = FConnections->PosFindRefText(APoint, false, UseZ, FLay == ALay, ALay,
                                                       ASnap, FindLay, ARefObject, {})) {
            auto* C = dynamic_cast<TConnection*>(ARefObject);
            AOwner = C ? C->PinTexts() : nullptr;
            return T;
        }
    }
    // The searches above received both outputs by reference and may have written to them, so a
    // miss clears them again.
    ARefObject = nullptr;
    AOwner = nullptr;
    return nullptr;
}

// The field texts are compared in the coordinates of the library type, so the point is carried
// back with SymbolToLibType instead of moving every text. They are searched as standing on layer
// 0, not on the layer of the symbol.
TGdrText* TGdrSymbol::PosFindDataField(const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                       const TSnap& ASnap, TMainObject*& ARefObject,
                                       TTexts*& AOwner)
{
    ARefObject = nullptr;
    AOwner = nullptr;
    TTexts* Fields = FieldTexts();
    if (FSymbolType1 == st_Branch || !Fields)
        return nullptr;
    Integer FindLay = -2;
    TGdrText* T =
        Fields->PosFindText(nullptr, SymbolToLibType(APoint), UseZ, ALay, 0, ASnap, FindLay, {});
    if (T) {
        ARefObject = this;
        AOwner = Fields;
    }
    return T;
}

// A symbol on ALay that has a reference of its own answers alone: its result is final, even when
// false, and the pins are not asked. Otherwise the references of the pins are tried in order,
// without comparing the symbol's layer. Contact is needed for the call only and is not handed on.
bool TGdrSymbol::PosFindReference(TDrawControl* ADCt, const T3DLongPoint& APoint, Byte ALay,
                                  signed char TextCorner, TObject*& RefPage, TObject*& RefObj,
                                  bool& OrInUsed)
{
    OrInUsed = false;
    TObject* Contact = nullptr;
    if (FLay == ALay && FReference)
        return FReference->PosFind(ADCt, APoint, TextCorner, Contact, RefPage, RefObj, OrInUsed);
    if (!ConnsWithRef() || !FConnections)
        return false;
    for (int I = 0; I < FConnections->Count(); ++I) {
        TConnection* C = FConnections->GetItem(I);
        if (C && C->Reference() &&
            C->Reference()->PosFind(ADCt, APoint, TextCorner, Contact, RefPage, RefObj, OrInUsed))
            return true;
    }
    return false;
}

// The order is scale, mirror, rotate, move. The first three work about the origin of the library
// type, so the offset must come last. SymbolToLibType undoes the same steps backwards, and a
// change to one needs the mirrored change in the other.
T3DLongPoint TGdrSymbol::LibTypeToSymbol(const T3DLongPoint& P) const
{
    T3DLongPoint R = P;
    if (Scale() != 1.0)
        Scale3DPoint(R, Scale());
    if (HMirrored())
        Mirror3DPoint(false, FOrientation, R);
    if (VMirrored())
        Mirror3DPoint(true, FOrientation, R);
    if (FDirection != 0)
        Rotate3DPoint(FOrientation, R, FDirection);
    return Offset3DPointCopy(R, true, Position());
}

// The exact reverse order of LibTypeToSymbol, and it needs a scale other than 0. A full turn is
// 3600, so a symbol turned by 900 is turned on by 2700 here, and the two add up to 3600. A
// mirroring is its own inverse and is simply repeated.
T3DLongPoint TGdrSymbol::SymbolToLibType(const T3DLongPoint& P) const
{
    T3DLongPoint R = Offset3DPointCopy(P, false, Position());
    if (FDirection != 0)
        Rotate3DPoint(FOrientation, R, 3600 - FDirection);
    if (VMirrored())
        Mirror3DPoint(true, FOrientation, R);
    if (HMirrored())
        Mirror3DPoint(false, FOrientation, R);
    if (Scale() != 1.0)
        Scale3DPoint(R, 1.0 / Scale());
    return R;
}

void TGdrSymbol::SymbolVisibleRect(TDrawControl* ADCt, TRect& ARect) const
{
    TLongRectPoints Area;
    GetLongRectArera(Area, true, 0);
    TRectPoints Screen;
    ADCt->RectToScrRect(Area, Screen);
    // Corners 0 and 2 are used as opposite corners. Which of them is left or upper depends on the
    // view, so the minimum and maximum put the edges in order.
    ARect.Left = std::min(Screen[0].X, Screen[2].X);
    ARect.Right = std::max(Screen[0].X, Screen[2].X);
    ARect.Top = std::min(Screen[0].Y, Screen[2].Y);
    ARect.Bottom = std::max(Screen[0].Y, Screen[2].Y);
}

// ---------------------------------------------------------------------------------------------
// The search grid

namespace {

// Lists with fewer symbols than this are walked directly by every grid-backed search: Index,
// TextCandidates and PinTextCandidates all decline below it.
constexpr int IndexThreshold = 64;
constexpr int MaxCellsPerSymbol = 64;

// Everything a point search can hit of the symbol, in XY: its box with the insertion point (the
// point-like and the turned-plane regions lie inside) and its pins.
TGridBox ExtentOf(const TGdrSymbol& S)
{
    TGridBox E;
    const T3DLongPoint P = S.Position();
    const TLongRect& B = S.SymbolBox();
    E.Add(P.X, P.Y);
    // The sums are made in double, so a large box near the end of the coordinate range cannot
    // overflow.
    E.Add(double(P.X) + B.Left, double(P.Y) + B.Bottom);
    E.Add(double(P.X) + B.Right, double(P.Y) + B.Top);
    // Pins can lie outside the box, and TSymbols::PosFindConnection tests them without asking the
    // box first. Left out here, such a pin would be missed as soon as the grid is in use.
    if (const TConnections* C = S.Connections())
        for (int I = 0; I < C->Count(); ++I)
            if (const TConnection* Pin = C->GetItem(I))
                E.Add(Pin->Position().X, Pin->Position().Y);
    // A text is hit in 2-D at its insertion point.
    if (const TSymbolTexts* T = S.SymbolTexts())
        for (int I = 0; I < T->Count(); ++I)
            if (const TGdrText* Text = T->Items(I))
                E.Add(Text->Position().X, Text->Position().Y);
    // The catch distance is not part of the extent. Each search hands it to the grid as its reach,
    // so one grid serves every snap setting.
    return E;
}

// Where a flat search hits the pins of S, their texts and references, and the reference of S;
// a reference showing a list of lines or a contact figure is hit by its layout, so S is tried
// always.
void FileTextPoints(TPointGrid& AGrid, int APosition, const TGdrSymbol& S)
{
    // A symbol is filed under its list place once for each point that can be hit, so a place may
    // occur many times. Any new kind of point the flat text searches can hit has to be added here
    // too, or the grid would hide it.
    if (const TConnections* Pins = S.Connections())
        for (int K = 0; K < Pins->Count(); ++K) {
            const TConnection* C = Pins->GetItem(K);
            if (!C)
                continue;
            AGrid.Add(APosition, &S, C->GetXYPoint());
            if (const TPinTexts* T = C->PinTexts())
                AGrid.AddTexts(APosition, &S, *T);
            if (const TReference* R = C->Reference())
                if (const TRefText* T = R->RefTextObject())
                    AGrid.Add(APosition, &S, T->GetXYPoint());
        }
    if (const TReference* R = S.Reference(); R && R->RefObject()) {
        if (const auto* T = dynamic_cast<const TGdrText*>(R->RefObject()))
            AGrid.Add(APosition, &S, T->GetXYPoint());
        else
            AGrid.AddAlways(APosition, &S);
    }
}

} // namespace

class TSymbolIndex : public TRefileGrid {
public:
    explicit TSymbolIndex(const TSymbols& AList) : TSymbolIndex(AList, Extents(AList))
    {
        // The extents were taken just now and hold every change journaled so far, so CatchUp has
        // to start from the present end of the journal.
        FJournalPos = ObjectJournalEnd();
    }
    // Takes ready-made extents, one for each list place. FJournalPos stays 0 here, so an index
    // built this way is not meant for CatchUp; TPinTextIndex, which uses it, calls only Candidates
    // and InPlace.
    TSymbolIndex(const TSymbols& AList, std::vector<TGridBox> AExtents)
        : TRefileGrid(std::move(AExtents), MaxCellsPerSymbol)
    {
        FFiled.reserve(std::size_t(AList.Count()));
        for (int I = 0; I < AList.Count(); ++I)
            FFiled.push_back(AList.GetItemAsPointer(I));
    }
    // Files the symbols AList holds behind the ones filed; false when the filed ones are not
    // its first entries any more.
    bool Extend(const TSymbols& AList)
    {
        // Everything filed so far is compared before anything is added, so a false result leaves
        // the index as it was. An insertion before the end shows up as a differing pointer, a
        // removal as a differing pointer or a shorter list.
        const int Filed = int(FFiled.size());
        if (AList.Count() < Filed)
            return false;
        for (int I = 0; I < Filed; ++I)
            if (AList.GetItemAsPointer(I) != FFiled[std::size_t(I)])
                return false;
        for (int I = Filed; I < AList.Count(); ++I) {
            const TGdrSymbol* S = AList.Symbol(I);
            FFiled.push_back(AList.GetItemAsPointer(I));
            // An empty FSlotOf has not been needed yet, and CatchUp fills it in one go later. Once
            // it exists, the new entries must join it, or their later moves would be overlooked. A
            // failed emplace means the symbol is already filed at another place.
            if (!FSlotOf.empty() && !FSlotOf.emplace(FFiled.back(), I).second)
                FExact = false;
            // A place without a symbol still gets an empty box. Skipping it would shift all later
            // grid entries against the list.
            Append(S ? ExtentOf(*S) : TGridBox{});
        }
        return true;
    }
    // AList still holds every candidate where the grid filed it (a list reordered behind the
    // grid's back is not).
    bool InPlace(const TSymbols& AList, const std::vector<int>& ACandidates) const
    {
        // Only the candidates are checked, not the whole list, so the check costs as little as the
        // search itself.
        for (int I : ACandidates)
            if (I >= AList.Count() || AList.GetItemAsPointer(I) != FFiled[std::size_t(I)])
                return false;
        return true;
    }
    // Refiles the symbols the object journal named since the last call. False when the grid
    // went stale as a whole or drifted so far that a fresh build pays.
    bool CatchUp(const TSymbols& AList)
    {
        // The journal no longer reaches back to where this grid stopped reading, so changes may
        // have been dropped unseen. Only a fresh build can be right then.
        if (FJournalPos < ObjectJournalStart())
            return false;
        const std::uint64_t End = ObjectJournalEnd();
        if (FJournalPos == End)
            return true;
        // The map from object to place is built at the first change only, so a grid over a list
        // that never changes does without it. Empty places are left out.
        if (FSlotOf.empty())
            for (int I = 0; I < int(FFiled.size()); ++I)
                if (FFiled[std::size_t(I)] && !FSlotOf.emplace(FFiled[std::size_t(I)], I).second)
                    FExact = false;
        for (; FJournalPos < End; ++FJournalPos) {
            const auto It = FSlotOf.find(ObjectJournalEntry(FJournalPos));
            // The journal names objects from anywhere, and most lookups may end here. An object
            // that is not filed in this list does not concern the grid.
            if (It == FSlotOf.end())
                continue;
            // A symbol standing twice in the list is filed once per place.
            const TGdrSymbol* S = FExact ? AList.Symbol(It->second) : nullptr;
            // The place must still hold the filed symbol before its extent is read. With a symbol
            // filed twice, FSlotOf knows only one of its places, so FExact turns a change into a
            // rebuild instead of refiling half of it.
            if (!S || AList.GetItemAsPointer(It->second) != FFiled[std::size_t(It->second)])
                return false;
            Refile(It->second, ExtentOf(*S));
        }
        // The limit is the number of filed symbols but at least 1024: a list of 500 symbols gets
        // 1024 changes, one of 5000 gets 5000.
        return Changes() <= std::max(1024, int(FFiled.size()));
    }

private:
    // The object at each list place when it was filed, with null for an empty place, so that its
    // indices are list places.
    std::vector<const TObject*> FFiled;
    // Object to list place, empty until CatchUp finds the first new journal entry.
    std::unordered_map<const TObject*, int> FSlotOf;
    // Turns false when a symbol is filed at more than one place, and stays so for the life of this
    // grid.
    bool FExact = true;
    std::uint64_t FJournalPos = 0;

    static std::vector<TGridBox> Extents(const TSymbols& AList)
    {
        // Places without a symbol keep their default box, so the vector has one entry for each
        // list place.
        std::vector<TGridBox> E(std::size_t(AList.Count()));
        for (int I = 0; I < AList.Count(); ++I)
            if (const TGdrSymbol* S = AList.Symbol(I))
                E[std::size_t(I)] = ExtentOf(*S);
        return E;
    }
};

namespace {

// Everything of S a text search hits in 3-D or while it may be stopped: its pins, and each pin
// text and reference text at its insertion point and anywhere in its rectangle, taken as if the
// text were shown. False when S is to be tried always (a pin's text list holds an entry that
// is no text, or a rectangle cannot be laid out).
bool PinTextExtentOf(const TGdrSymbol& S, TGridBox& E)
{
    // The insertion point is added besides the four corners because the flat test hits a text
    // there, and the text may be laid out away from it.
    auto AddText = [&E](TGdrText& T) {
        E.Add(T.Position().X, T.Position().Y);
        const TLongRectPoints R = T.GetTextRectPoints(T.TheText(), nullptr, false, T.Position());
        for (int K = 0; K < 4; ++K)
            E.Add(R[std::size_t(K)].X, R[std::size_t(K)].Y);
    };
    try {
        if (const TConnections* Pins = S.Connections())
            for (int K = 0; K < Pins->Count(); ++K) {
                TConnection* C = Pins->GetItem(K);
                if (!C)
                    continue;
                E.Add(C->Position().X, C->Position().Y);
                if (const TPinTexts* T = C->PinTexts())
                    for (int I = 0; I < T->Count(); ++I) {
                        TObject* O = T->GetItemAsPointer(I);
                        auto* Text = dynamic_cast<TGdrText*>(O);
                        // Only an entry that exists and is no text ends the attempt. A null entry
                        // cannot be hit and is passed over.
                        if (O && !Text)
                            return false;
                        if (Text)
                            AddText(*Text);
                    }
                if (const TReference* R = C->Reference())
                    if (TRefText* T = R->RefTextObject())
                        AddText(*T);
            }
    } catch (const std::exception&) {
        // E may be half filled at this point. The caller has to discard it, as the TPinTextIndex
        // constructor does.
        return false;
    }
    return true;
}

} // namespace

// The pin-text grid of a symbol list with the symbols tried at every search.
class TPinTextIndex {
public:
    explicit TPinTextIndex(const TSymbols& AList)
    {
        // One box for each list place, in step with the list. Indices go into FAlways in rising
        // order, which Candidates relies on when it merges.
        std::vector<TGridBox> E(std::size_t(AList.Count()));
        for (int I = 0; I < AList.Count(); ++I)
            if (const TGdrSymbol* S = AList.Symbol(I);
                S && !PinTextExtentOf(*S, E[std::size_t(I)])) {
                // The partly filled box is emptied so that the symbol is known through FAlways
                // alone. Left in the grid, it could turn up in both lists, and the merge would
                // then deliver its index twice.
                E[std::size_t(I)] = TGridBox{};
                FAlways.push_back(I);
            }
        FGrid = std::make_unique<TSymbolIndex>(AList, std::move(E));
    }
    // Ascending; false when the grid does not help.
    bool Candidates(const TSymbols& AList, const T3DLongPoint& APoint, Integer AReach,
                    std::vector<int>& AOut) const
    {
        TGridBox At;
        At.Add(APoint.X, APoint.Y);
        std::vector<int> Near;
        // A negative reach counts as 0. The places are compared with the list before AOut is
        // touched, so a false result leaves it unchanged.
        if (!FGrid->Candidates(At, std::max<double>(0, AReach), Near) ||
            !FGrid->InPlace(AList, Near))
            return false;
        AOut.clear();
        // Both inputs rise and have no index in common, so the merged list is in list order
        // without duplicates. TSearchOrder needs that order for its binary search.
        std::merge(Near.begin(), Near.end(), FAlways.begin(), FAlways.end(),
                   std::back_inserter(AOut));
        return true;
    }

private:
    std::unique_ptr<TSymbolIndex> FGrid;
    std::vector<int> FAlways;
};

// The list lives here, beside its grid.
TSymbols::TSymbols(int ALimit) : TObjectList(ALimit) {}

TSymbols::~TSymbols()
{
    // The entries are released while the members of the list still exist. The grids are destroyed
    // after this body has run.
    ReleaseEntries();
}

// Returns the grid brought up to date, or null when the caller should walk the list. It is const
// for the searches but maintains the cached grid, so even a search changes state. A later call may
// drop or replace the grid, so the pointer should not be kept.
const TSymbolIndex* TSymbols::Index() const
{
    if (Count() < IndexThreshold)
        return nullptr;
    // Symbols added at the end are filed and moved ones refiled one by one; anything else
    // builds the grid anew.
    if (FIndex && FIndexRevision != FListRevision) {
        // The filed part can be kept only if nothing but appending happened since the grid's
        // revision. With a grid of revision 7, an FAppendsSince of 5 allows Extend, while 8 means
        // another kind of change came later and the grid goes.
        if (FAppendsSince <= FIndexRevision && FIndex->Extend(*this))
            FIndexRevision = FListRevision;
        else
            FIndex.reset();
    }
    if (FIndex && !FIndex->CatchUp(*this))
        FIndex.reset();
    if (FIndex)
        return FIndex.get();
    // The count of searches starts over when the list or the start of the journal has moved on. A
    // list that changes before every search therefore never pays for a grid. If the grid was
    // dropped while both stayed the same, the count is already past 2 and it is rebuilt at once.
    if (FIndexStaleAt != ObjectJournalStart() || FIndexRevision != FListRevision) {
        FIndexStaleAt = ObjectJournalStart();
        FIndexRevision = FListRevision;
        FIndexQueries = 0;
    }
    // The first search after the grid went stale walks the list: a grid pays only when
    // searched again.
    if (++FIndexQueries < 2)
        return nullptr;
    FIndex = std::make_unique<TSymbolIndex>(*this);
    return FIndex.get();
}

// False means that the grid cannot answer and the whole list has to be walked; AOut must not be
// used then. True with an empty AOut means that nothing is near the point.
bool TSymbols::Candidates(const T3DLongPoint& APoint, Integer AReach, std::vector<int>& AOut) const
{
    const TSymbolIndex* I = Index();
    TGridBox At;
    At.Add(APoint.X, APoint.Y);
    if (!I || !I->Candidates(At, std::max<double>(0, AReach), AOut))
        return false;
    if (I->InPlace(*this, AOut))
        return true;
    // The list was reordered without a new revision, so every filed place is in doubt. The grid is
    // dropped and this search walks the list.
    FIndex.reset();
    return false;
}

bool TSymbols::TextCandidates(const T3DLongPoint& APoint, bool UseZ, const TSnap& ASnap,
                              const TAbortFunction& OnCheckAbort, Integer FindLay,
                              std::vector<int>& AOut) const
{
    // The point grid cannot stand in for a walk in these cases. A 3-D search hits more than the
    // filed points, an abort function expects to be asked along the way, and a FindLay of 0 picks
    // up a layer from symbols that are merely passed.
    if (UseZ || OnCheckAbort || FindLay == 0 || Count() < IndexThreshold)
        return false;
    const TPointGrid* Grid = FTextGrid.Get(FListRevision, [&] {
        auto G = std::make_unique<TPointGrid>();
        // The loop index is filed, not a running count of symbols, so the positions found can be
        // used directly as list places. Build comes once, after all points are in.
        for (int I = 0; I < Count(); ++I)
            if (const TGdrSymbol* S = Symbol(I))
                FileTextPoints(*G, I, *S);
        G->Build();
        return G;
    });
    return NearPositions(FTextGrid, Grid, *this, APoint, ASnap.Snap, AOut);
}

bool TSymbols::PinTextCandidates(const T3DLongPoint& APoint, const TSnap& ASnap,
                                 std::vector<int>& AOut) const
{
    if (Count() < IndexThreshold)
        return false;
    // Outside the coordinate range the hit tests raise: the walk does that as it always did.
    const Int64 Half = std::abs(Int64(ASnap.Snap) / 2);
    // The test needs room for half the catch distance on each side. With Snap 100, a point 30
    // below MaxCoordinate fails, since 50 would go beyond it, and the search falls back to the
    // walk.
    for (const Int64 V : {Int64(APoint.X), Int64(APoint.Y), Int64(APoint.Z)})
        if (V - Half < -MaxCoordinate || V + Half > MaxCoordinate)
            return false;
    const TPinTextIndex* Grid =
        FPinTextIndex.Get(FListRevision, [&] { return std::make_unique<TPinTextIndex>(*this); });
    if (!Grid)
        return false;
    if (Grid->Candidates(*this, APoint, ASnap.Snap, AOut))
        return true;
    // The candidates no longer stood at their filed places, so this grid is given up and the
    // current search walks the list.
    FPinTextIndex.Drop();
    return false;
}

namespace {

// The order of a search over indices: the candidates when there are any, else all.
struct TSearchOrder {
    // While true, every index is visited and Cand is ignored. Otherwise Cand must point to a
    // rising list that outlives the search.
    bool UseAll = true;
    const std::vector<int>* Cand = nullptr;
    int N = 0;

    // Runs AStep over the indices From to To, both included, and stops with true as soon as a step
    // returns true. An empty list gives a To of -1 and no step at all.
    template <class F> bool Each(int From, int To, F&& AStep) const
    {
        if (From > To)
            return false;
        if (UseAll) {
            for (int I = From; I <= To; ++I)
                if (AStep(I))
                    return true;
            return false;
        }
        // Jumps to the first candidate not below From. With candidates 2, 5 and 9 and a range of 3
        // to 9, the steps are 5 and 9.
        auto It = std::lower_bound(Cand->begin(), Cand->end(), From);
        for (; It != Cand->end() && *It <= To; ++It)
            if (AStep(*It))
                return true;
        return false;
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The list searches

TGdrSymbol* TSymbols::CyclicSearch(const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                   const TSnap& ASnap, bool DoConnectionHit, bool AllSymbol,
                                   bool SaveCount, TConnection*& AConnectionHit, Integer& FindLay,
                                   const TAbortFunction& OnCheckAbort)
{
    AConnectionHit = nullptr;
    const int N = Count();
    // FFoundCount is the place where the next search begins. The list may have shrunk since it was
    // stored, so a value outside the list starts again at the front.
    if (FFoundCount > N - 1 || FFoundCount < 0)
        FFoundCount = 0;
    std::vector<int> Cand;
    TSearchOrder Order;
    Order.N = N;
    Order.UseAll = !Candidates(APoint, ASnap.Snap, Cand);
    Order.Cand = &Cand;
    bool Aborted = false;
    int FoundAt = -1;
    // One step for both passes. It ends the walk for a hit as well as for an abort, and Aborted
    // tells the two apart afterwards. The abort function is asked only after a miss, so a hit is
    // never lost to it.
    const auto Try = [&](int I) {
        TGdrSymbol* S = Symbol(I);
        TConnection* C = nullptr;
        if (S &&
            S->PosFindSymbol(APoint, UseZ, ALay, ASnap, DoConnectionHit, AllSymbol, C, FindLay)) {
            AConnectionHit = C;
            FoundAt = I;
            return true;
        }
        if (OnCheckAbort && OnCheckAbort()) {
            Aborted = true;
            return true;
        }
        return false;
    };
    TGdrSymbol* Found = nullptr;
    // First the part from the remembered place to the end. This makes repeated searches at one
    // point step through symbols that lie on top of each other.
    if (FFoundCount > 0) {
        Order.Each(FFoundCount, N - 1, Try);
        if (Aborted)
            return nullptr;
        if (FoundAt >= 0) {
            // Another symbol may have its insertion point nearer to the point. The pin found
            // belongs to the first one, so it is dropped, and the place is looked up anew for the
            // count below.
            Found = SelectOtherSymbolIfCloserReference(APoint, Symbol(FoundAt));
            if (Found != Symbol(FoundAt)) {
                AConnectionHit = nullptr;
                FoundAt = IndexOf(Found);
            }
        }
    }
    if (!Found) {
        // With a start at 0 the first pass was skipped, so this one covers the whole list. With 10
        // symbols and a start at 6, the passes are 6 to 9 and then 0 to 6.
        if (FFoundCount == 0)
            FFoundCount = N - 1;
        Order.Each(0, FFoundCount, Try);
        if (Aborted)
            return nullptr;
        Found = FoundAt >= 0 ? Symbol(FoundAt) : nullptr;
    }
    // The next search starts behind the hit: a hit at place 4 stores 5. A hit at the last place or
    // no hit stores 0.
    if (SaveCount)
        FFoundCount = !Found || FoundAt >= N - 1 ? 0 : FoundAt + 1;
    return Found;
}

TGdrSymbol* TSymbols::PosFindSymbol(const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                    const TSnap& ASnap, bool DoConnectionHit, bool AllSymbol,
                                    bool SaveCount, TConnection*& AConnectionHit, Integer& FindLay,
                                    const TAbortFunction& OnCheckAbort)
{
    AConnectionHit = nullptr;
    // CyclicSearch counts on at least one symbol, as it sets the end of its second pass to Count()
    // - 1.
    if (Count() == 0)
        return nullptr;
    return CyclicSearch(APoint, UseZ, ALay, ASnap, DoConnectionHit, AllSymbol, SaveCount,
                        AConnectionHit, FindLay, OnCheckAbort);
}

// Returns S itself unless a symbol whose own box holds the point has a nearer insertion point. All
// candidates are looked at, since the nearest is wanted and not the first.
TGdrSymbol* TSymbols::SelectOtherSymbolIfCloserReference(const T3DLongPoint& APos, TGdrSymbol* S)
{
    if (!S)
        return S;
    // Horizontal plus vertical distance, without Z: from (10, 10) to an insertion point at (13,
    // 14) it is 7. The sums are made in Int64 so that far points do not overflow.
    const auto Dist = [&](const TGdrSymbol& O) {
        return std::abs(Int64(APos.X) - O.Position().X) + std::abs(Int64(APos.Y) - O.Position().Y);
    };
    Int64 Best = Dist(*S);
    TGdrSymbol* Result = S;
    std::vector<int> Cand;
    TSearchOrder Order;
    // The boxes are tested below without a catch distance, so a reach of 0 finds every symbol that
    // can qualify.
    Order.UseAll = !Candidates(APos, 0, Cand);
    Order.Cand = &Cand;
    Order.Each(0, Count() - 1, [&](int I) {
        TGdrSymbol* O = Symbol(I);
        // Only a symbol the search itself could return: on the same layer, no measure.
        if (!O || O->Lay() != S->Lay() || O->SymbolType1() == st_Measure)
            return false;
        const Int64 D = Dist(*O);
        // Only a strictly smaller distance wins. At equal distance S stays, or else the symbol met
        // first.
        if (D >= Best)
            return false;
        const TLongRect Box =
            OffsetLongRectCopy(O->SymbolBox(), true, TLongPoint{O->Position().X, O->Position().Y});
        if (!PointInLongRect(Box, TLongPoint{APos.X, APos.Y}))
            return false;
        Result = O;
        Best = D;
        FFoundCount = 0;
        return false;
    });
    return Result;
}

TGdrSymbol* TSymbols::PosFindSymbolAndConnection(const T3DLongPoint& APoint, bool UseZ,
                                                 bool AllSymbol, bool SaveCount, Byte ALay,
                                                 const TSnap& ASnap, TConnection*& AConnection,
                                                 Integer& FindLay,
                                                 const TAbortFunction& OnCheckAbort)
{
    AConnection = nullptr;
    // The first search may move the starting place. It is put back before the second one, so that
    // both begin at the same symbol and the cycle does not skip any.
    const Integer Saved = FFoundCount;
    TConnection* Unused = nullptr;
    TGdrSymbol* S = PosFindSymbol(APoint, UseZ, ALay, ASnap, false, AllSymbol, SaveCount, Unused,
                                  FindLay, OnCheckAbort);
    // A body hit on a symbol with pins settles the symbol, and AConnection may still come back
    // null when none of its pins is at the point. In all other cases the second search runs with
    // pin hits allowed.
    if (S && S->HasConnections()) {
        AConnection = S->Connections()->PosFindConnection(APoint, UseZ, true, ALay, ASnap, FindLay);
        return S;
    }
    FFoundCount = Saved;
    return PosFindSymbol(APoint, UseZ, ALay, ASnap, true, AllSymbol, SaveCount, AConnection,
                         FindLay, OnCheckAbort);
}

TConnection* TSymbols::PosFindConnection(const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                         const TSnap& ASnap, TGdrSymbol*& ASymbol) const
{
    ASymbol = nullptr;
    std::vector<int> Cand;
    TSearchOrder Order;
    Order.UseAll = !Candidates(APoint, ASnap.Snap, Cand);
    Order.Cand = &Cand;
    TConnection* Result = nullptr;
    Order.Each(0, Count() - 1, [&](int I) {
        TGdrSymbol* S = Symbol(I);
        if (!S)
            return false;
        if (TConnections* Pins = S->Connections()) {
            // Pins on layer 0 are allowed to count when the symbol stands on the searched layer,
            // or when layer 0 itself is searched.
            const bool UseLay0 = S->Lay() == ALay || ALay == 0;
            for (int K = 0; K < Pins->Count(); ++K) {
                TConnection* C = Pins->GetItem(K);
                // A fresh value for each pin, so that one test cannot influence the next.
                Integer NoProbe = -2;
                if (C && C->PosFindConnection(APoint, UseZ, UseLay0, ALay, ASnap, NoProbe)) {
                    ASymbol = S;
                    Result = C;
                    return true;
                }
            }
        }
        if (S->SymbolType1() == st_BusBar) {
            Integer NoProbe = -2;
            TConnection* C = nullptr;
            if (S->PosFindSymbol(APoint, UseZ, ALay, ASnap, true, true, C, NoProbe)) {
                // A hit on the body of a bus bar is noted, but the walk goes on, and a pin hit on
                // a later symbol replaces it. Without one, the method returns null while ASymbol
                // names the last bar hit, so callers have to look at both.
                ASymbol = S;
                if (C) {
                    Result = C;
                    return true;
                }
            }
        }
        return false;
    });
    return ASymbol ? Result : nullptr;
}

TGdrText* TSymbols::PosFindSymbolText(const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                      const TSnap& ASnap, TStatusPoint*& ARefObject,
                                      TTexts*& AOwner) const
{
    ARefObject = nullptr;
    AOwner = nullptr;
    for (int I = 0; I < Count(); ++I) {
        TGdrSymbol* S = Symbol(I);
        if (!S || !S->SymbolTexts())
            continue;
        // FindLay is set anew for each symbol, so a missed symbol leaves no trace in the next
        // test. The walk is in list order, and the first text hit wins.
        Integer FindLay = -2;
        if (TGdrText* T = S->SymbolTexts()->PosFindText(nullptr, APoint, UseZ, ALay, S->Lay(),
                                                        ASnap, FindLay, {})) {
            ARefObject = S;
            AOwner = S->SymbolTexts();
            return T;
        }
    }
    return nullptr;
}

// Works in two stages. First it looks for a text of the type at the point itself. If there is none
// and a certain type is wanted, it takes the symbol under the point and returns its text of that
// type, wherever that text stands.
TGdrText* TSymbols::PosFindSymbolTextType(TDrawControl* ADCt, TMainTextType ATextType,
                                          const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                          const TSnap& ASnap, Integer& FindLay,
                                          TStatusPoint*& ARefObject, TTexts*& AOwner,
                                          const TAbortFunction& OnCheckAbort)
{
    ARefObject = nullptr;
    AOwner = nullptr;
    if (ATextType != tt_None && (ATextType < tt_SymbolName || ATextType > tt_SymbolFunction))
        return nullptr;
    // In 2-D only symbols with a text near the point can answer.
    std::vector<int> Cand;
    TSearchOrder Order;
    Order.UseAll = UseZ || !Candidates(APoint, ASnap.Snap, Cand);
    Order.Cand = &Cand;
    TGdrText* Found = nullptr;
    bool Aborted = false;
    Order.Each(0, Count() - 1, [&](int I) {
        TGdrSymbol* S = Symbol(I);
        if (!S || S->SymbolType1() == st_Branch)
            return false;
        if (S->SymbolTexts())
            if (TGdrText* T = S->SymbolTexts()->PosFindTextType(
                    ADCt, ATextType, false, APoint, UseZ, ALay, S->Lay(), ASnap, FindLay, {})) {
                ARefObject = S;
                AOwner = S->SymbolTexts();
                Found = T;
                return true;
            }
        // Asked only after a symbol without a hit. An abort ends the walk, and the check below
        // then returns null instead of going on to the second stage.
        Aborted = OnCheckAbort && OnCheckAbort();
        return Aborted;
    });
    if (Found || Aborted)
        return Found;
    if (ATextType == tt_None)
        return nullptr;
    // Clicking the body of a symbol picks its text of the wanted type.
    FindLay = -2;
    TConnection* C = nullptr;
    TGdrSymbol* S =
        PosFindSymbol(APoint, UseZ, ALay, ASnap, false, false, false, C, FindLay, OnCheckAbort);
    if (!S || S->SymbolType1() == st_Branch || !S->SymbolTexts())
        return nullptr;
    TGdrText* T = S->SymbolTexts()->GetSymbText(ATextType);
    if (T) {
        ARefObject = S;
        AOwner = S->SymbolTexts();
    }
    return T;
}

TGdrText* TSymbols::PosFindPinText(const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                   const TSnap& ASnap, TGdrSymbol*& ASymbol,
                                   TMainObject*& AConnection, TTexts*& AOwner) const
{
    ASymbol = nullptr;
    AConnection = nullptr;
    AOwner = nullptr;
    if (!PinTextsInUse())
        return nullptr;
    std::vector<int> Cand;
    TSearchOrder Order;
    // There is no abort function here and FindLay is not 0, so only a 3-D search or a short list
    // rules the point grid out.
    Order.UseAll = !TextCandidates(APoint, UseZ, ASnap, {}, -2, Cand);
    Order.Cand = &Cand;
    TGdrText* Found = nullptr;
    Order.Each(0, Count() - 1, [&](int I) {
        TGdrSymbol* S = Symbol(I);
        if (!S || !S->HasConnections() || S->SymbolType1() == st_Branch)
            return false;
        Found = S->Connections()->PosFindPinText(APoint, UseZ, ALay, ASnap, AConnection, AOwner);
        if (Found)
            ASymbol = S;
        return Found != nullptr;
    });
    return Found;
}

TGdrText* TSymbols::PosFindPinTextType(TMainTextType ATextType, const T3DLongPoint& APoint,
                                       bool UseZ, Byte ALay, const TSnap& ASnap, Integer& FindLay,
                                       TGdrSymbol*& ASymbol, TMainObject*& AConnection,
                                       TTexts*& AOwner, const TAbortFunction& OnCheckAbort) const
{
    ASymbol = nullptr;
    AConnection = nullptr;
    AOwner = nullptr;
    // Accepted are the pin text types, tt_SingleRef for the reference texts of pins, and tt_None
    // for both. Anything else returns null without a walk.
    const bool PinType = ATextType >= tt_PinName && ATextType <= tt_PinDescription;
    if (!PinTextsInUse() || !(ATextType == tt_None || PinType || ATextType == tt_SingleRef))
        return nullptr;
    const bool PinTexts = ATextType == tt_None || PinType;
    const bool RefTexts = ATextType == tt_None || ATextType == tt_SingleRef;
    std::vector<int> Cand;
    TSearchOrder Order;
    // Two grids are tried in turn. The point grid serves plain flat searches; when it declines,
    // the pin-text grid, which also covers the text rectangles, may still narrow a 3-D or
    // stoppable search. Only if both decline is every symbol visited.
    Order.UseAll = !TextCandidates(APoint, UseZ, ASnap, OnCheckAbort, FindLay, Cand) &&
                   !PinTextCandidates(APoint, ASnap, Cand);
    Order.Cand = &Cand;
    // A walk over all symbols gives FindLay 0 the layer of the first pin or symbol it passes
    // that has one; the symbols left out are passed without a hit, which sets nothing else.
    int Passed = 0;
    auto PassUpTo = [&](int AIndex) {
        // Passed only grows, so no symbol is looked at twice. With candidates 3 and 7, places 0 to
        // 2 are passed before the first and 4 to 6 before the second. It ends as soon as FindLay
        // has a layer, and a full walk needs none of this.
        for (; Passed < AIndex && FindLay == 0 && !Order.UseAll; ++Passed) {
            const TGdrSymbol* S = Symbol(Passed);
            if (!S || !S->HasConnections() || S->SymbolType1() == st_Branch)
                continue;
            const TConnections* Pins = S->Connections();
            // Pin texts before reference texts, as the step below searches them. Changing one
            // order without the other could give a different layer with the grid than without it.
            for (int K = 0; K < Pins->Count() && FindLay == 0 && PinTexts; ++K)
                if (const TConnection* C = Pins->GetItem(K); C && !C->Invisible() && C->PinTexts())
                    FindLay = C->Lay();
            for (int K = 0; K < Pins->Count() && FindLay == 0 && RefTexts && S->ConnsWithRef(); ++K)
                if (const TConnection* C = Pins->GetItem(K); C && !C->Invisible() && C->Reference())
                    FindLay = C->Lay();
            if (FindLay == 0)
                FindLay = S->Lay();
        }
        Passed = std::max(Passed, AIndex);
    };
    TGdrText* Found = nullptr;
    bool Aborted = false;
    Order.Each(0, Count() - 1, [&](int I) {
        // The symbols left out must be passed before this one is tested, because its test already
        // depends on the FindLay they would have set.
        PassUpTo(I);
        Passed = I + 1;
        TGdrSymbol* S = Symbol(I);
        if (!S || !S->HasConnections() || S->SymbolType1() == st_Branch)
            return false;
        TGdrText* T = nullptr;
        const bool UseLay0 = S->Lay() == ALay;
        if (PinTexts)
            T = S->Connections()->PosFindPinTextType(ATextType, false, APoint, UseZ, UseLay0, ALay,
                                                     ASnap, FindLay, AConnection, AOwner,
                                                     OnCheckAbort);
        // The question comes before the hit is taken, so after an abort a text found in this very
        // symbol is not returned.
        if (OnCheckAbort && OnCheckAbort()) {
            Aborted = true;
            return true;
        }
        if (!T && S->ConnsWithRef() && RefTexts) {
            T = S->Connections()->PosFindRefText(APoint, false, UseZ, UseLay0, ALay, ASnap, FindLay,
                                                 AConnection, OnCheckAbort);
            // The reference search reports the pin only, so the owner is derived from it: the text
            // list of that pin.
            if (auto* C = dynamic_cast<TConnection*>(AConnection))
                AOwner = C->PinTexts();
        }
        if (FindLay == 0)
            FindLay = S->Lay();
        if (T) {
            ASymbol = S;
            Found = T;
        }
        return T != nullptr;
    });
    if (Found || Aborted)
        return Found;
    // After a miss the symbols behind the last candidate are passed too, so FindLay comes out as a
    // walk to the end of the list would leave it.
    PassUpTo(Count());
    AConnection = nullptr;
    AOwner = nullptr;
    return nullptr;
}

TGdrText* TSymbols::PosFindRefText(TDrawControl* ADCt, const T3DLongPoint& APoint, bool UseZ,
                                   Byte ALay, const TSnap& ASnap, Integer& FindLay,
                                   TMainObject*& ARefObject,
                                   const TAbortFunction& OnCheckAbort) const
{
    ARefObject = nullptr;
    std::vector<int> Cand;
    TSearchOrder Order;
    Order.UseAll = !TextCandidates(APoint, UseZ, ASnap, OnCheckAbort, FindLay, Cand);
    Order.Cand = &Cand;
    TGdrText* Found = nullptr;
    Order.Each(0, Count() - 1, [&](int I) {
        TGdrSymbol* S = Symbol(I);
        if (!S || S->SymbolType1() == st_Branch || !S->Reference())
            return false;
        TMainObject* Shown = S->Reference()->RefObject();
        if (auto* T = dynamic_cast<TGdrText*>(Shown)) {
            // An invisible text is normally passed over. It is still tested when FindLay is -1,
            // provided it can be selected and its text is to be displayed.
            const bool Skip =
                T->Invisible() && (T->NotSelectable() || FindLay != -1 || !T->DisplayTheText());
            const Byte Lay = T->Lay() == 0 && S->Lay() != 0 ? S->Lay() : T->Lay();
            bool Hit = false;
            if (!Skip) {
                // In 3-D a text with content is tested by its box and layer. A blank one has no
                // such extent to offer and goes through HitAtPoint like the flat case.
                if (UseZ && !T->IsBlank())
                    Hit = T->PointInTextBoxAndLay(ADCt, APoint, Lay, ALay, FindLay);
                else
                    Hit = T->HitAtPoint(ADCt, APoint, UseZ, Lay, ALay, ASnap, FindLay);
            }
            if (Hit) {
                ARefObject = S;
                Found = T;
                return true;
            }
        } else if (auto* L = dynamic_cast<TRefTextList*>(Shown)) {
            if (TRefText* Line = L->PosFindText(ADCt, APoint)) {
                ARefObject = S;
                Found = Line;
                return true;
            }
        } else if (Shown && HasRefContactPosFindHook()) {
            // A contact is no text, so the method returns null here with ARefObject set. A caller
            // interested in contacts has to look at ARefObject as well as at the result.
            if (TMainObject* Contact = ContactHook()(Shown, ADCt, APoint)) {
                ARefObject = Contact;
                return true;
            }
        }
        return OnCheckAbort && OnCheckAbort();
    });
    return Found;
}

// Asks the symbols in list order and stops at the first that finds something. Each symbol clears
// OrInUsed before it searches, so the value belongs to the last one asked.
TGdrSymbol* TSymbols::PosFindReference(TDrawControl* ADCt, const T3DLongPoint& APoint, Byte ALay,
                                       signed char TextCorner, TObject*& RefPage, TObject*& RefObj,
                                       bool& OrInUsed) const
{
    OrInUsed = false;
    for (int I = 0; I < Count(); ++I)
        if (TGdrSymbol* S = Symbol(I);
            S && S->PosFindReference(ADCt, APoint, ALay, TextCorner, RefPage, RefObj, OrInUsed))
            return S;
    return nullptr;
}

TGdrSymbol* TSymbols::PosYFindSignal(Integer AY, Byte ALay) const
{
    // Y has to match exactly; no catch distance is applied.
    return FindOne(true, [&](TGdrSymbol& S) {
        return S.SymbolType1() == st_Signal && S.Position().Y == AY && S.Lay() == ALay;
    });
}

bool TSymbols::CheckSymbolOnSymbol(const TGdrSymbol* ASymbol, const T3DLongPoint& APoint, Byte ALay,
                                   const TSnap& ASnap, bool UseSymbolObjectSnap) const
{
    if (!ASymbol || !ASymbol->LibType())
        return false;
    // The point is snapped in a copy, and only when the symbol does not bring its own snapping.
    // The cube around it then allows for the catch distance.
    T3DLongPoint P = APoint;
    if (!UseSymbolObjectSnap)
        SnapPoint(P, ASnap);
    TLongBox Cube;
    LongBoxAroundPoint(Cube, P, ASnap.Snap);
    const String Name = ASymbol->LibType()->LibName();
    // Two symbols count as the same when their library names agree regardless of case. ASymbol
    // itself is not excluded, so it counts too if it already stands in the list at this point.
    return FindOne(true, [&](TGdrSymbol& S) {
               return S.Lay() == ALay && PointInLongBox(Cube, S.Position()) && S.LibType() &&
                      SameTextUpperCase(S.LibType()->LibName(), Name);
           }) != nullptr;
}

void TSymbols::FindOverlappingSymbols(bool IncludeCurrent, TOverlapMode OverlapMode,
                                      TGdrSymbol* ASymbol, TSymbols*& FoundSymbols) const
{
    // The search needs the place of ASymbol in this list. Without one, FoundSymbols is left
    // untouched.
    const int Self = ASymbol ? IndexOf(ASymbol) : -1;
    if (Self < 0)
        return;
    const auto BoxOf = [](const TGdrSymbol& S) {
        return OffsetLongRectCopy(S.SymbolBox(), true, TLongPoint{S.Position().X, S.Position().Y});
    };
    const TSymbolIndex* Grid = Index();
    // The entries of [From, To] on ASymbol's layer whose boxes meet ABox, in list order.
    const auto Range = [&](int From, int To, const TLongRect* ABox, std::vector<int>& AOut) {
        AOut.clear();
        std::vector<int> Cand;
        TGridBox E;
        bool UseAll = true;
        if (ABox && Grid) {
            // The filed extent contains the box of its symbol, so asking the grid for ABox misses
            // none. It may also hold pins and texts outside the box, which is why the boxes are
            // compared again below.
            E.Add(ABox->Left, ABox->Bottom);
            E.Add(ABox->Right, ABox->Top);
            UseAll = !Grid->Candidates(E, 0, Cand) || !Grid->InPlace(*this, Cand);
        }
        TSearchOrder Order;
        Order.UseAll = UseAll;
        Order.Cand = &Cand;
        Order.Each(From, To, [&](int I) {
            const TGdrSymbol* S = Symbol(I);
            if (S && S->Lay() == ASymbol->Lay() && (!ABox || LongRectsIntersect(BoxOf(*S), *ABox)))
                AOut.push_back(I);
            return false;
        });
    };
    // One mark for each list place: 0 is free, 1 is found by this call, and 2 was in the caller's
    // list before. Only the places marked 1 are added at the end.
    std::vector<char> Taken(std::size_t(Count()), 0);
    // What the caller's list holds already is neither taken nor followed.
    for (int I = 0; FoundSymbols && I < FoundSymbols->Count(); ++I) {
        const int At = IndexOf(FoundSymbols->GetItemAsPointer(I));
        if (At >= 0)
            Taken[std::size_t(At)] = 2;
    }
    std::vector<int> Work;
    const auto Take = [&](int I) {
        if (Taken[std::size_t(I)] || (I == Self && !IncludeCurrent))
            return;
        Taken[std::size_t(I)] = 1;
        // ASymbol is not queued, since Hits already holds its neighbours for the chosen mode.
        // Queued, it would bring in the symbols behind it even for ol_Under.
        if (I != Self)
            Work.push_back(I);
    };
    std::vector<int> Hits;
    const TLongRect SelfBox = BoxOf(*ASymbol);
    switch (OverlapMode) {
    case ol_All:
        Range(0, Count() - 1, &SelfBox, Hits);
        break;
    case ol_Over:
        Range(Self + 1, Count() - 1, &SelfBox, Hits);
        break;
    case ol_Under:
        Range(0, Self - 1, &SelfBox, Hits);
        break;
    }
    // ASymbol itself is taken without the overlap test.
    if (IncludeCurrent && OverlapMode == ol_All && !std::count(Hits.begin(), Hits.end(), Self))
        Hits.insert(std::lower_bound(Hits.begin(), Hits.end(), Self), Self);
    for (int I : Hits)
        Take(I);
    // Follows the overlaps from each symbol found, but only towards the end of the list. If place
    // 5 overlaps 1 and 8, it brings in 8 and not 1. Take queues a place at most once, so the loop
    // ends.
    while (!Work.empty()) {
        const int From = Work.back();
        Work.pop_back();
        const TLongRect Box = BoxOf(*Symbol(From));
        Range(From + 1, Count() - 1, &Box, Hits);
        for (int I : Hits)
            Take(I);
    }
    for (int I = 0; I < Count(); ++I) {
        if (Taken[std::size_t(I)] != 1)
            continue;
        TGdrSymbol* S = Symbol(I);
        S->SetSymbolIndex(I);
        // The list is created only when there is something to put in, so a null FoundSymbols stays
        // null if nothing overlaps. It is not freed here; the caller receives it through the
        // reference.
        if (!FoundSymbols)
            FoundSymbols = new TSymbols(0);
        // Kept in ascending list order also when the caller's list holds symbols already.
        int At = FoundSymbols->Count();
        // Goes back from the end over entries with a larger index. If the list holds indices 2 and
        // 9, a symbol with 5 goes between them. An entry that is no symbol stops the search.
        while (At > 0) {
            auto* Prev = dynamic_cast<TGdrSymbol*>(FoundSymbols->GetItemAsPointer(At - 1));
            if (!Prev || Prev->SymbolIndex() <= I)
                break;
            --At;
        }
        FoundSymbols->Insert(At, S);
    }
}
