/*
 * Keeps a drawing's objects in separate lists by kind (lines, arcs, texts, data fields, pins,
 * symbols, pictures) and carries copying, drawing, layer changes and searches to each kind. A list
 * pointer may be nil, so the code tests it before use, and the insert methods make a missing list.
 * Symbols, pictures and joins are handled here, while the other lists are largely left to the base
 * class TFigurObject. The second half builds and removes joins, the links between coinciding line
 * ends and pins: CreateJoins works through the whole drawing at once, JoinAtPoint takes a single
 * point and may split the line it lands on. Branch symbols are mounted by a hook that has to be
 * set beforehand.
 */
#include "symbols/DrawingObjects.h"
#include "symbols/SpotKey.h"

#include "files/OleLinks.h"
#include "foundation/PenColors.h"
#include "model/DrawControl.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Markers.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/DataFieldServices.h"
#include "symbols/ExtObj.h"
#include "symbols/Reference.h"

#include <unordered_map>

namespace {

// One hook serves all drawings. As a static inside a function it is constructed on the first call,
// so it can be set during start-up whatever the order in which other globals are initialised.
TBranchMountHook& MountHook()
{
    static TBranchMountHook H;
    return H;
}

// Releases a list without freeing its entries.
template <class L> void DropList(L*& AList)
{
    if (!AList)
        return;
    // Emptied before the delete, so that the list's destructor meets no entries it could free. The
    // exchange then leaves the caller's pointer nil.
    AList->Clear();
    delete std::exchange(AList, nullptr);
}

} // namespace

void SetBranchMountHook(TBranchMountHook AHook)
{
    MountHook() = std::move(AHook);
}

bool HasBranchMountHook()
{
    return bool(MountHook());
}

// ---------------------------------------------------------------------------------------------
// Enumeration

TDrawingObjectsEnumerator::TDrawingObjectsEnumerator(const TDrawingObjects* AOwner) : FOwner(AOwner)
{}

// The result may be nil when the drawing has no list of that kind, so both callers test it.
// foe_None stands for no list and raises.
const TObjectList* TDrawingObjectsEnumerator::ListOf(TObjectEnumType AKind) const
{
    switch (AKind) {
    case foe_Lines:
        return FOwner->Lines();
    case foe_Arcs:
        return FOwner->Arcs();
    case foe_Symbols:
        return FOwner->Symbols();
    case foe_Text:
        return FOwner->Texts();
    case foe_None:
        break;
    }
    throw Exception(QStringLiteral("Unknown objecttype"));
}

// Steps within one list and goes on to the next kind when it is used up; nil and empty lists are
// passed over by the loop. With two lines and the index at 1, 1 + 1 < 2 fails, so the kind moves
// on and the index returns to -1, ready to become 0. This needs the enum values to follow each
// other without gaps and foe_Text to be the last. At the end the state stays as it is, so a
// further call returns false again.
bool TDrawingObjectsEnumerator::DoMoveNext()
{
    for (;;) {
        const TObjectList* L = ListOf(FCurrentObjectType);
        if (L && FIndex + 1 < L->Count()) {
            ++FIndex;
            return true;
        }
        if (FCurrentObjectType == foe_Text)
            return false;
        FCurrentObjectType = TObjectEnumType(FCurrentObjectType + 1);
        FIndex = -1;
    }
}

// The index is checked against the present count, so a list that has shrunk during the walk gives
// nil instead of an entry past its end.
TMainObject* TDrawingObjectsEnumerator::DoGetCurrent() const
{
    const TObjectList* L = ListOf(FCurrentObjectType);
    return L && FIndex >= 0 && FIndex < L->Count() ? L->GetItem(FIndex) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

TDrawingObjects::TDrawingObjects() : FObjGrp(std::make_unique<TObjGrps>()), FAllObjects(this)
{
    // Nothing is held yet, so this only sets the start values.
    Clear(true);
}

TDrawingObjects::~TDrawingObjects()
{
    DisposeObjs();
}

// The base class frees its own lists first, then the three lists added here go. Each pointer is
// nil before its list is deleted, so a second call finds nothing to free in them.
void TDrawingObjects::DisposeObjs()
{
    TFigurObject::DisposeObjs();
    delete std::exchange(FSymbols, nullptr);
    delete std::exchange(FJoins, nullptr);
    delete std::exchange(FPictures, nullptr);
}

// Lets go of the lists but not of the objects in them, which must by then belong to someone else.
// With InitOnly even the lists are left alone and their pointers are just overwritten, so that
// form is for an object that holds none; on a filled one the lists would leak. To free the objects
// as well, use DisposeObjectLists.
void TDrawingObjects::Clear(bool InitOnly)
{
    if (!InitOnly) {
        // The lines live on after their list, so their selection is taken back while the list can
        // still reach them.
        if (FLines)
            FLines->UnSelectAllSegments();
        DropList(FSymbols);
        DropList(FLines);
        DropList(FTexts);
        if (FDataFields) {
            FDataFields->FieldTexts().Clear();
            delete std::exchange(FDataFields, nullptr);
        }
        DropList(FArcs);
        if (FPictures) {
            // Ownership is given up before DropList clears the list, otherwise clearing would free
            // the pictures.
            FPictures->SetOwnsObjects(false);
            DropList(FPictures);
        }
        if (FConnections) {
            FConnections->ConnectionList()->Clear();
            delete std::exchange(FConnections, nullptr);
        }
        DropList(FSymbolTexts);
        if (FJoins) {
            // Takes the place of a delete here, which is why the pointer is merely set to nil
            // afterwards.
            FJoins->FreeKeepObjects();
            FJoins = nullptr;
        }
    }
    FSymbols = nullptr;
    SetLines(nullptr);
    SetTexts(nullptr);
    FDataFields = nullptr;
    FArcs = nullptr;
    FPictures = nullptr;
    FConnections = nullptr;
    FSymbolTexts = nullptr;
    FJoins = nullptr;
    FOrigo = {};
    FISOorigo = {};
    FSymbolType1 = st_Normal;
    FSymbolType2 = st_None;
    FInsertValid = false;
    FHorizontalInsert = true;
    // The pair borrows two entries of the symbol list and means nothing once that list is gone.
    FLeftInsert = nullptr;
    FRightInsert = nullptr;
}

// The caller owns the result. Joins are not copied, since they tie together points of the
// original; call CreateJoins on the copy if it needs them. Until the release the unique_ptr frees
// a half-made copy when a step raises.
TDrawingObjects* TDrawingObjects::Copy() const
{
    auto R = std::make_unique<TDrawingObjects>();
    CopyObjectListsTo(*R);
    R->FOrigo = FOrigo;
    R->FISOorigo = FISOorigo;
    R->FSymbolType1 = FSymbolType1;
    R->FSymbolType2 = FSymbolType2;
    R->FInsertValid = FInsertValid;
    R->FHorizontalInsert = FHorizontalInsert;
    // Has to come after the lists are copied, because the pair is looked up in the copy's symbols.
    CarryInsertPair(*R);
    return R.release();
}

void TDrawingObjects::CarryInsertPair(TDrawingObjects& ACopy) const
{
    // The insertion pair goes by position in the symbol list.
    const auto Carried = [&](TGdrSymbol* S) -> TGdrSymbol* {
        // If the left symbol is entry 3 here, the copy's left symbol is its own entry 3, which
        // relies on the symbol list keeping its order when copied. A nil symbol, or one not in the
        // list, gives -1 and so nil in the copy.
        const int I = S && FSymbols ? FSymbols->IndexOf(S) : -1;
        return I >= 0 && ACopy.FSymbols ? ACopy.FSymbols->Symbol(I) : nullptr;
    };
    ACopy.FLeftInsert = Carried(FLeftInsert);
    ACopy.FRightInsert = Carried(FRightInsert);
}

// R should arrive without lists: several pointers are plainly assigned, and a list already there
// would be lost. Kinds missing here stay as they are in R.
void TDrawingObjects::CopyObjectListsTo(TDrawingObjects& R) const
{
    if (FSymbols)
        R.SetSymbols(FSymbols->Copy());
    if (FLines)
        R.SetLines(FLines->Copy(false));
    if (FTexts)
        R.SetTexts(FTexts->Copy());
    if (FDataFields)
        R.FDataFields = FDataFields->CopyFields();
    if (FArcs)
        R.FArcs = FArcs->Copy();
    if (FPictures)
        R.FPictures = FPictures->Copy().release();
    if (TConnections* C = Connections())
        R.FConnections = C->Copy();
    if (FSymbolTexts)
        R.FSymbolTexts = FSymbolTexts->Copy();
}

// Frees the lists together with what they own, where Clear keeps the objects alive. The pointers
// end up nil, so the drawing can be filled again.
void TDrawingObjects::DisposeObjectLists()
{
    delete std::exchange(FSymbols, nullptr);
    delete std::exchange(FTexts, nullptr);
    delete std::exchange(FLines, nullptr);
    delete std::exchange(FArcs, nullptr);
    delete std::exchange(FPictures, nullptr);
    delete std::exchange(FSymbolTexts, nullptr);
    delete std::exchange(FDataFields, nullptr);
    delete std::exchange(FConnections, nullptr);
    delete std::exchange(FJoins, nullptr);
}

// A list that exists but has no entries counts as none. Symbol texts and joins are not asked, so a
// drawing holding nothing else is still empty.
bool TDrawingObjects::Empty() const
{
    const auto None = [](const auto* L) { return !L || L->Count() == 0; };
    return None(FSymbols) && None(FLines) && None(FTexts) && None(DataFieldTexts()) &&
           None(FArcs) && None(Connections()) && None(FPictures);
}

void TDrawingObjects::InsertSymbol(TGdrSymbol* ASymbol)
{
    if (!FSymbols)
        FSymbols = new TSymbols(25);
    FSymbols->InsertSymbol(ASymbol);
}

void TDrawingObjects::InsertPicture(TExtObj* APicture)
{
    if (!FPictures)
        FPictures = new TExtObjs(2);
    FPictures->InsertPicture(APicture);
}

void TDrawingObjects::InsertJoin(TJoin* AJoin)
{
    if (!FJoins)
        FJoins = new TJoins(50);
    FJoins->InsertJoin(AJoin);
}

// Compares pointers: a copy of a symbol in the list is not found.
bool TDrawingObjects::SymbolFound(const TGdrSymbol* ASymbol) const
{
    return FSymbols && FSymbols->IndexOf(ASymbol) >= 0;
}

bool TDrawingObjects::PictureFound(const TExtObj* APicture) const
{
    return FPictures && FPictures->IndexOf(const_cast<TExtObj*>(APicture)) >= 0;
}

bool TDrawingObjects::HasJoins() const
{
    return FJoins && FJoins->Count() > 0;
}

// A missing list is reported as 0, the same as an empty one.
void TDrawingObjects::GetIndexes(TIndexRecord& AIndexRecord) const
{
    const auto N = [](const auto* L) { return L ? Integer(L->Count()) : 0; };
    AIndexRecord.Symbols = N(FSymbols);
    AIndexRecord.Lines = N(FLines);
    AIndexRecord.Texts = N(FTexts);
    AIndexRecord.DataFields = N(DataFieldTexts());
    AIndexRecord.Arcs = N(FArcs);
    AIndexRecord.Pictures = N(FPictures);
    AIndexRecord.Connections = N(Connections());
    AIndexRecord.SymbolTexts = N(FSymbolTexts);
    AIndexRecord.Joins = N(FJoins);
}

void TDrawingObjects::ClearObjGrps()
{
    if (FSymbols)
        FSymbols->ClearObjGrps();
    if (FLines)
        FLines->ClearObjGrps();
    if (FTexts)
        FTexts->ClearObjGrps();
    if (FPictures)
        FPictures->ClearObjGrps();
    if (FArcs)
        FArcs->ClearObjGrps();
}

void TDrawingObjects::GetVirtualsAsSymbols(TObjectList* ASymbols)
{
    if (FSymbols)
        FSymbols->GetVirtualsAsSymbols(ASymbols);
    TFigurObject::GetVirtualsAsSymbols(ASymbols);
}

// ---- geometry and layers

void TDrawingObjects::OffsetMove(const T3DLongPoint& AOffset)
{
    if (FSymbols)
        for (int I = 0; I < FSymbols->Count(); ++I)
            if (TGdrSymbol* S = FSymbols->Symbol(I))
                S->SetPosition(Offset3DPointCopy(S->Position(), true, AOffset));
    TFigurObject::OffsetMove(AOffset, false);
}

void TDrawingObjects::ObjectsLongRect(TLongRect& ARect, bool AllTextRect, bool WithTexts,
                                      bool InvisibleToo, bool WithOrigo) const
{
    TFigurObject::ObjectsLongRect(ARect, AllTextRect, WithTexts);
    if (FSymbols)
        FSymbols->SymbolsLongRect(ARect, false, WithTexts, InvisibleToo);
    if (FPictures)
        FPictures->PicturesLongRect(ARect);
    // Takes the origo in even if no object lies near it; its Z plays no part.
    if (WithOrigo)
        ExtendLongRect(TLongPoint{FOrigo.X, FOrigo.Y}, ARect);
}

void TDrawingObjects::MoveLay(Integer ALay, Integer NewLay)
{
    // The symbol list takes layers as bytes, so both numbers must lie within 0 to 255; 256 would
    // arrive as 0.
    if (FSymbols)
        FSymbols->MoveLay(Byte(ALay), Byte(NewLay));
    TFigurObject::MoveLay(ALay, NewLay);
}

void TDrawingObjects::RemoveLay(Integer ALay)
{
    if (FSymbols)
        FSymbols->RemoveLay(Byte(ALay));
    TFigurObject::RemoveLay(ALay);
}

// ---- library types and finders

void TDrawingObjects::SetLibTypesUsed()
{
    if (FSymbols)
        FSymbols->SetLibTypesUsed();
    // Data fields are reached through the installed services, as this code knows them only by
    // their interface.
    if (HasDataFields())
        DataFieldServices().SetLibTypesUsed(DataFields());
}

// Both searches get the same list by reference, so symbols and data fields are collected together.
void TDrawingObjects::FindLibTypeUsed(TMainObject* ALibType, TObjectList*& FoundList) const
{
    if (FSymbols)
        FSymbols->FindLibTypeUsed(ALibType, FoundList);
    if (HasDataFields())
        DataFieldServices().FindLibTypeUsed(DataFields(), ALibType, FoundList);
}

// Without lines FoundLines is left untouched, so a caller starting with nil must expect nil back.
// The three finders below behave alike.
void TDrawingObjects::FindPartLines(TLines*& FoundLines) const
{
    if (HasLines())
        FLines->FindPartLine(FoundLines);
}

void TDrawingObjects::FindPartLinesByName(const String& AName, TLines*& FoundLines) const
{
    if (HasLines())
        FLines->FindPartLinesByName(AName, FoundLines);
}

void TDrawingObjects::FindSymbolsObject(const TObjectTypeSet& AObjectTypes,
                                        TSymbols*& FoundSymbols) const
{
    if (HasSymbols())
        FSymbols->FindSymbolsObject(AObjectTypes, FoundSymbols);
}

void TDrawingObjects::FindSymbolsType(TSymbolType AType, TSymbols*& FoundSymbols) const
{
    if (HasSymbols())
        FSymbols->FindSymbolsType(AType, FoundSymbols);
}

void TDrawingObjects::ReCreateRelayReference()
{
    if (FSymbols)
        FSymbols->ReCreateRelayReference();
}

// ---- drawing

namespace {

// Names the symbol types whose pins stay undrawn. Draw passes true and so leaves out a branch's
// pins as well; UnDraw passes false, so for a branch the pins are still undrawn.
bool DrawsNoPins(TSymbolType AType, bool ABranchToo)
{
    return AType == st_Signal || AType == st_WireNumber || AType == st_TestPoint ||
           AType == st_MultiSignal || (ABranchToo && AType == st_Branch);
}

} // namespace

void TDrawingObjects::Draw(TDrawControl* ADCt)
{
    ADCt->LayControl.CurrentMode = 2;
    if (FPictures)
        FPictures->Draw(ADCt);
    // Collects what the symbols put off, to be drawn after everything else.
    std::unique_ptr<TDrawOrderList> DrawOrder;
    const auto Fields = [&](bool Pictures) {
        if (HasDataFields())
            DataFieldServices().OffsDraw(DataFields(), ADCt, 0, Pictures);
    };
    // The figures are drawn twice, in mode 2 and then in mode 1. Within a pass the order decides
    // what covers what: picture fields go first and lie beneath, the remaining fields go last and
    // lie on top.
    for (Byte Mode : {Byte(2), Byte(1)}) {
        ADCt->LayControl.CurrentMode = Mode;
        Fields(true);
        if (FLines)
            FLines->Draw(ADCt);
        if (FArcs)
            FArcs->Draw(ADCt);
        if (TConnections* C = Connections(); C && !DrawsNoPins(FSymbolType1, true))
            C->Draw(ADCt);
        if (FSymbolTexts)
            FSymbolTexts->Draw(ADCt);
        if (TReference* R = Reference())
            R->Draw(ADCt);
        if (FTexts)
            FTexts->Draw(ADCt);
        Fields(false);
        ADCt->LayControl.CurrentMode = 1;
        // Made in the first pass, so it exists by the time the symbols get it and its count is
        // read without a nil test.
        if (!DrawOrder)
            DrawOrder = std::make_unique<TDrawOrderList>();
    }
    // Symbols are drawn once, after both passes, with mode 1 still set from the end of the loop.
    if (FSymbols)
        FSymbols->Draw(ADCt, nullptr, DrawOrder.get());
    if (DrawOrder->Count() > 0)
        DrawOrder->Draw(ADCt);
}

void TDrawingObjects::AddBandSpans(TBandSpans& ASpans, const TDrawControl& ADCt) const
{
    if (FLines)
        FLines->AddBandSpans(ASpans, ADCt);
    if (FTexts)
        FTexts->AddBandSpans(ASpans);
    if (FSymbols)
        FSymbols->AddBandSpans(ASpans);
}

// Goes through the same three lists in the same order as AddBandSpans; keep the two in step when
// adding a kind.
void TDrawingObjects::FillBandSpans(const TDrawControl& ADCt, TBandSpans& ASpans, int AShare) const
{
    if (FLines)
        FLines->FillBandSpans(ADCt, ASpans, AShare);
    if (FTexts)
        FTexts->FillBandSpans(ADCt, ASpans, AShare);
    if (FSymbols)
        FSymbols->FillBandSpans(ADCt, ASpans, AShare);
}

void TDrawingObjects::UnDraw(TDrawControl* ADCt)
{
    if (FPictures)
        FPictures->UnDraw(ADCt);
    if (FLines)
        FLines->UnDraw(ADCt);
    if (FArcs)
        FArcs->UnDraw(ADCt);
    if (FSymbols)
        FSymbols->UnDraw(ADCt, nullptr);
    if (TConnections* C = Connections(); C && !DrawsNoPins(FSymbolType1, false))
        C->UnDraw(ADCt);
    if (FSymbolTexts)
        FSymbolTexts->UnDraw(ADCt);
    if (TReference* R = Reference())
        R->UnDraw(ADCt);
    if (FTexts)
        FTexts->UnDraw(ADCt);
    // Here the fields are treated as plain texts, without the services and the split into pictures
    // and others that Draw uses.
    if (TTexts* F = DataFieldTexts())
        F->UnDraw(ADCt);
}

void TDrawingObjects::HighLight(TDrawControl* ADCt, const TMainObject* P)
{
    if (FPictures)
        FPictures->HighLight(ADCt);
    // P is the object to leave out: it is skipped among the symbols and handed on to the lines for
    // the same purpose.
    if (FSymbols)
        for (int I = 0; I < FSymbols->Count(); ++I)
            if (TGdrSymbol* S = FSymbols->Symbol(I); S && S != P)
                S->HighLight(ADCt);
    if (FLines)
        FLines->HighLight(ADCt, false, PenColor(co_HighLight), P);
    if (FTexts)
        FTexts->HighLight(ADCt);
    if (TTexts* F = DataFieldTexts())
        F->HighLight(ADCt);
    if (FArcs)
        FArcs->HighLight(ADCt);
    if (TConnections* C = Connections())
        C->HighLight(ADCt);
    if (FSymbolTexts)
        FSymbolTexts->HighLight(ADCt);
    if (FOrigo.X != 0 && FOrigo.Y != 0 && FOrigo.Z != 0 && Markers())
        Markers()->HighLightStar(*ADCt, FOrigo);
}

// ---- joins

void TDrawingObjects::CreateJoins()
{
    // Line ends with line ends first (the list-order pairwise join, done by spot), then every
    // free pin with the first line end at its spot, then pins with pins.
    if (FLines) {
        FLines->JoinCoincidentLineEnds(FJoins);
        if (HasSymbols()) {
            struct TEnd {
                TGdrLine* Line;
                TJoinPoint* Point;
            };
            // Looks up line ends by position and layer, so that each pin needs one lookup instead
            // of a walk over all lines.
            std::unordered_map<TSpotKey, TEnd, TSpotHash> FirstEnd;
            for (int I = 0; I < FLines->Count(); ++I) {
                TGdrLine* L = FLines->Line(I);
                if (!L || L->Count() == 0)
                    continue;
                for (TJoinPoint* P : {L->FirstPoint(), L->LastPoint()})
                    if (P)
                        FirstEnd.try_emplace(TSpotKey{P->X, P->Y, P->Z, L->Lay()}, TEnd{L, P});
            }
            for (int I = 0; I < FSymbols->Count(); ++I) {
                TGdrSymbol* S = FSymbols->Symbol(I);
                if (!S || !S->Connections())
                    continue;
                for (int K = 0; K < S->Connections()->Count(); ++K) {
                    TConnection* C = S->Connections()->GetItem(K);
                    if (!C || C->JointTo())
                        continue;
                    // Layer 0 on a pin means the layer of its symbol: a pin of layer 0 on a symbol
                    // of layer 3 is looked up on layer 3.
                    const Integer Lay = C->Lay() != 0 ? C->Lay() : S->Lay();
                    auto It = FirstEnd.find(TSpotKey{C->X, C->Y, C->Z, Lay});
                    if (It != FirstEnd.end())
                        CompareAndJoinPoints(C, It->second.Point, Lay, It->second.Line->Lay(),
                                             nullptr, It->second.Line, FLines, FJoins);
                }
            }
        }
    }
    // Outside the test for lines, since pins can meet pins in a drawing that has no lines.
    if (FSymbols)
        FSymbols->CheckAndPosJoinConnections(nullptr, FJoins);
}

void TDrawingObjects::RemoveJoins()
{
    if (!FJoins)
        return;
    // The points outlive their joins, so each join unlinks its two points before the list goes;
    // otherwise the points would still count as joined and be passed over by the next CreateJoins.
    for (int I = 0; I < FJoins->Count(); ++I)
        if (TJoin* J = FJoins->Items(I))
            J->LinkPoints(false);
    delete std::exchange(FJoins, nullptr);
}

// Joins APoint to whatever lies at its position and tells whether it did. Lines are tried first;
// pins of symbols are tried only if no line is found and ToSymbols is set. AOwnLine is the line
// APoint belongs to, nil when the point is a pin. With PinsOnlyInside a hit on an existing point
// of a line is refused, so only a spot between two points counts.
bool TDrawingObjects::JoinAtPoint(TJoinPoint* APoint, TGdrLine* AOwnLine, Byte ALay, bool ToSymbols,
                                  bool MountingMode, TGdrSymbol* ABranchSymbol, bool PinsOnlyInside)
{
    T3DLongPoint P = APoint->Position();
    TSnap NoSnap;
    TJoinPoint* Hit = nullptr;
    bool StartOfSeg = false, PointHit = false;
    Integer FindLay = -2;
    TGdrLine* Found =
        FLines ? FLines->PosFindLineAndPoint(P, true, ALay, NoSnap, NoSnap, 1.0, fm_Electrical, Hit,
                                             StartOfSeg, PointHit, FindLay, 0)
               : nullptr;
    // Makes the list only when a join is about to be made, so a search without a hit leaves FJoins
    // as it was.
    const auto Joins = [this] {
        if (!FJoins)
            FJoins = new TJoins(25);
        return FJoins;
    };
    if (Found) {
        if (PinsOnlyInside && PointHit)
            return false;
        // An inner corner is not an end. On a line of three points a hit on the middle one still
        // mounts the branch symbol, while a hit on the first or last is joined directly.
        const bool AtEnd = PointHit && (Hit == Found->FirstPoint() || Hit == Found->LastPoint());
        if (MountingMode && ABranchSymbol && AOwnLine && !AtEnd) {
            // Raised before anything is changed. HasBranchMountHook lets a caller find out in
            // advance.
            if (!MountHook())
                throw EInvalidOpException(
                    QStringLiteral("A branch symbol cannot be mounted onto a line here"));
            TConnection* Pin =
                MountHook()(*this, *ABranchSymbol, *Found, P, Hit, StartOfSeg, *AOwnLine, *APoint);
            // The hook returns the pin meant for APoint. Nil means nothing was mounted for it, and
            // the point stays free.
            if (Pin)
                JoinPointsAndSplit(AOwnLine, nullptr, FLines, Joins(), APoint, Pin, false, true);
            return Pin != nullptr;
        }
        JoinPointsAndSplit(AOwnLine, Found, FLines, Joins(), APoint, Hit, StartOfSeg, PointHit);
        return true;
    }
    if (!ToSymbols || !HasSymbols())
        return false;
    TGdrSymbol* Owner = nullptr;
    TConnection* Pin = FSymbols->PosFindConnection(P, true, ALay, NoSnap, Owner);
    // An owner without a pin means the bus bar itself was hit, away from its existing pins, so a
    // pin is requested at that spot. It may be refused, hence the second test for nil.
    if (!Pin && Owner && Owner->SymbolType1() == st_BusBar) {
        TSnap RailSnap;
        RailSnap.Snap = 100;
        Pin = Owner->PlaceRailConnection(P, RailSnap);
    }
    if (!Pin)
        return false;
    // The target is a pin, so no found line is passed and it counts as a hit on a point.
    JoinPointsAndSplit(AOwnLine, nullptr, FLines, Joins(), APoint, Pin, false, true);
    return true;
}

void TDrawingObjects::JoinParkedLines(bool ToSymbols, bool MountingMode, TGdrSymbol* ABranchSymbol,
                                      const std::unordered_set<const TJoinPoint*>* AOnly)
{
    // A nil AOnly means no restriction, an empty set means no point is wanted.
    if (!FLines || (AOnly && AOnly->empty()))
        return;
    const auto Parked = [AOnly](const TJoinPoint* P) {
        return P && !P->JointTo() && (!AOnly || AOnly->count(P) > 0);
    };
    // The count is read anew on each round, so lines appended by a split are visited too.
    for (int I = 0; I < FLines->Count(); ++I) {
        TGdrLine* L = FLines->Line(I);
        if (!L || !L->Electrical() || L->Count() == 0)
            continue;
        if (!Parked(L->FirstPoint()) && !Parked(L->LastPoint()))
            continue;
        // The line leaves its slot so that it does not find itself; it goes back also when the
        // search raises.
        FLines->List()[I] = nullptr;
        // The slot is written directly, past the list's own methods, so the change has to be
        // announced here, and again when the line returns.
        NoteGeometryChanged();
        // Puts the line back by its index, so joining must not shift the slots before it while the
        // line is out.
        struct TRestore {
            TLines* Lines;
            int Index;
            TGdrLine* Line;
            ~TRestore()
            {
                Lines->List()[Index] = Line;
                NoteGeometryChanged();
            }
        } Restore{FLines, I, L};
        for (TJoinPoint* P : {L->FirstPoint(), L->LastPoint()})
            if (Parked(P))
                JoinAtPoint(P, L, L->Lay(), ToSymbols, MountingMode, ABranchSymbol, false);
    }
}

// Joins the free pins of a symbol to lines that pass through them between two points. Pins meeting
// a line's end or corner are left alone here; CreateJoins handles the ends.
void TDrawingObjects::JoinSymbolConnections(TGdrSymbol* ASymbol)
{
    if (!ASymbol || !ASymbol->Connections() || !FLines)
        return;
    for (int K = 0; K < ASymbol->Connections()->Count(); ++K)
        if (TConnection* C = ASymbol->Connections()->GetItem(K); C && !C->JointTo())
            JoinAtPoint(C, nullptr, ASymbol->Lay(), false, false, nullptr, true);
}

void TDrawingObjects::JoinConnectionsToCrossingLines()
{
    if (!FSymbols)
        return;
    for (int I = 0; I < FSymbols->Count(); ++I)
        JoinSymbolConnections(FSymbols->Symbol(I));
}

void TDrawingObjects::UniteJointEqualLines()
{
    // The joins go along because they refer to points of the lines being united.
    if (FLines)
        FLines->UniteJointEqualLines(FJoins);
}

void TDrawingObjects::RemoveZeroVectors()
{
    if (FLines)
        FLines->RemoveZeroVectors(FJoins);
}
