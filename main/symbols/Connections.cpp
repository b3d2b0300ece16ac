/*
 * Keeps pins in an ordered list and runs work over them: bulk changes go pin by pin through
 * ForEachPin, searches walk in list order and stop at the first hit. An entry may be nil or
 * something other than a pin; GetItem sorts that out and the loops skip nil. Finders that collect
 * hits hand back the same pin objects, not copies, and create their result list on the first hit,
 * so nil means nothing was found. Sorting lends the list a comparison for one run. The free
 * function at the end leaves the list behind and follows join groups and electrical lines from pin
 * to pin.
 */
#include "symbols/Connections.h"

#include "foundation/TextUtils.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Prefetch.h"

#include <deque>
#include <set>
#include <tuple>
#include <unordered_map>

namespace {

// The pin's layer as the searches count it: ALay stands in for layer 0 with UseLay0.
Byte CountedLay(const TConnection& C, bool UseLay0, Byte ALay)
{
    // With ALay 3 and UseLay0 a pin on layer 0 counts as 3 and one on layer 5 stays 5; without
    // UseLay0 the first counts as 0.
    return UseLay0 && C.Lay() == 0 ? ALay : C.Lay();
}

// A sort comparison for the duration of one sort; the list's own comes back afterwards, also
// when the sort raises.
class TSortMethodScope {
public:
    TSortMethodScope(TObjectList& AList, const TSortProcedure& AMethod)
        : FList(AList), FOld(AList.OnSort())
    {
        // The old comparison is already held in FOld here, because member initializers run before
        // the body.
        FList.SetOnSort(AMethod);
    }
    ~TSortMethodScope() { FList.SetOnSort(FOld); }
    // Not copyable: a copy would put the old comparison back when it dies, possibly in the middle
    // of the sort.
    TSortMethodScope(const TSortMethodScope&) = delete;
    TSortMethodScope& operator=(const TSortMethodScope&) = delete;

private:
    // Held by reference, so the list must outlive the scope object.
    TObjectList& FList;
    TSortProcedure FOld;
};

int Sign(Int64 V)
{
    return V < 0 ? -1 : V > 0 ? 1 : 0;
}

// X ascending, then Y ascending (YUp) or descending, then Z ascending; 0 unless both are pins.
int ComparePinPositions(TMainObject* O1, TMainObject* O2, bool YUp)
{
    const auto* A = dynamic_cast<TConnection*>(O1);
    const auto* B = dynamic_cast<TConnection*>(O2);
    // A dynamic_cast of nil gives nil, so empty entries end here as well.
    if (!A || !B)
        return 0;
    // The difference is taken in 64 bits: 2000000000 minus -2000000000 does not fit a 32-bit
    // Integer and would turn the order round. Sign then brings it down to what an int can return.
    if (A->X != B->X)
        return Sign(Int64(A->X) - B->X);
    // For Y 10 against Y 20 this gives -1 with YUp and 1 without, so the larger Y comes first in
    // the second case.
    if (A->Y != B->Y)
        return YUp ? Sign(Int64(A->Y) - B->Y) : Sign(Int64(B->Y) - A->Y);
    return Sign(Int64(A->Z) - B->Z);
}

bool HoldsPoint(const TConnection& C, const TJoinPoint* P)
{
    // Two points are connected when they share a join group. The test on C.JointTo() matters: two
    // points without a group would otherwise match, nil against nil.
    return P && C.JointTo() && P->JointTo() == C.JointTo();
}

} // namespace

TConnections::TConnections(int ALimit) : TObjectList(ALimit) {}

TConnections::~TConnections()
{
    // Done here and not left to the base destructor: by then this class's part is gone, and a
    // virtual call such as ObjectNotify would no longer reach it.
    ReleaseEntries();
}

template <class TVisit> void TConnections::ForEachPin(TVisit AVisit) const
{
    // Count() is read anew on each pass and the index only goes up, so a visitor must not remove
    // entries, or the one that moves into the gap is skipped. The method is const, yet the visitor
    // gets pins it may change.
    for (int I = 0; I < Count(); ++I)
        if (TConnection* C = GetItem(I))
            AVisit(*C);
}

TConnections* TConnections::Copy() const
{
    auto* List = new TConnections(Count());
    List->CopyObjects(this);
    return List;
}

TConnection* TConnections::GetItem(int AIndex) const
{
    // While the list holds nothing but pins and nils, the type check can be dropped and the
    // pointer cast directly. This rests entirely on FNonPins being right.
    if (FNonPins == 0)
        return static_cast<TConnection*>(GetItemAsPointer(AIndex));
    return As<TConnection>(TObjectList::GetItem(AIndex));
}

void TConnections::ObjectNotify(TObject* Item, TListNotification Action)
{
    // A foreign entry adds 1 on lnAdded and takes 1 off on any other action, so it has to be
    // reported once on its way in and once on its way out. When the last one leaves, the count is
    // 0 and GetItem uses its short path again.
    if (Item && !IsEntryOf<TConnection>(Item))
        FNonPins += Action == lnAdded ? 1 : -1;
}

TConnection* TConnections::First() const
{
    return Count() > 0 ? GetItem(0) : nullptr;
}

TConnection* TConnections::Last() const
{
    return Count() > 0 ? GetItem(Count() - 1) : nullptr;
}

void TConnections::InsertConnection(TStatusObject* ASymbol, TConnection* AConnection)
{
    // A nil ASymbol leaves the pin with the owner it had; SetSymbol below, in contrast, passes nil
    // on and so clears the owner.
    if (ASymbol && AConnection)
        AConnection->SetSymbol(ASymbol);
    Add(AConnection);
}

void TConnections::SetSymbol(TStatusObject* ASymbol)
{
    ForEachPin([&](TConnection& C) { C.SetSymbol(ASymbol); });
}

void TConnections::RemoveConnection(TDrawControl* ADCt, TConnection* AConnection, bool DisposeIt)
{
    if (!AConnection)
        return;
    // Erased first, while the pin is certain to exist; after Dispose it must not be touched.
    // Without DisposeIt the pin only leaves the list and the caller has to look after it.
    AConnection->UnDraw(ADCt);
    if (DisposeIt)
        Dispose(AConnection);
    else
        Remove(AConnection);
}

void TConnections::RemoveLay(Integer ALay)
{
    for (int I = Count() - 1; I >= 0; --I)
        if (const TConnection* C = GetItem(I); C && C->Lay() == ALay)
            AtDispose(I);
}

void TConnections::ClearProcessed()
{
    ForEachPin([](TConnection& C) { C.SetProcessed(false); });
}

// ---- drawing and changes of every pin

void TConnections::Draw(TDrawControl* ADCt)
{
    ForEachIndexAhead<TConnection>(*this, [&](int I) {
        if (TConnection* C = GetItem(I))
            C->Draw(ADCt);
    });
}

void TConnections::UnDraw(TDrawControl* ADCt)
{
    ForEachPin([&](TConnection& C) { C.UnDraw(ADCt); });
}

void TConnections::HighLight(TDrawControl* ADCt)
{
    ForEachPin([&](TConnection& C) { C.HighLight(ADCt); });
}

void TConnections::TextTypeDraw(TDrawControl* ADCt)
{
    ForEachPin([&](TConnection& C) { C.TextTypeDraw(ADCt); });
}

void TConnections::ReferenceUnDraw(TDrawControl* ADCt)
{
    ForEachPin([&](TConnection& C) {
        if (C.Reference())
            C.Reference()->UnDraw(ADCt);
    });
}

void TConnections::ReferenceSetBlank()
{
    ForEachPin([](TConnection& C) {
        if (C.Reference())
            C.Reference()->SetBlank();
    });
}

void TConnections::OffsetConnections(const T3DLongPoint& AOffs)
{
    // The pin's own SetPosition carries its texts and its reference along, unlike OffsetPins
    // further down.
    ForEachPin(
        [&](TConnection& C) { C.SetPosition(Offset3DPointCopy(C.Position(), true, AOffs)); });
}

void TConnections::OffsetRotate(TXYDirection Orientation, Integer DeltaDir,
                                const T3DLongPoint& AOffs)
{
    ForEachPin([&](TConnection& C) { C.OffsetRotate(Orientation, DeltaDir, AOffs); });
}

void TConnections::ScaleConnections(double AScale, const T3DLongPoint& ARef)
{
    // Point, texts and reference are separate objects, so each is scaled about the same ARef to
    // keep their arrangement.
    ForEachPin([&](TConnection& C) {
        C.ScalePosition(AScale, ARef);
        if (C.PinTexts())
            C.PinTexts()->ScaleTexts(AScale, ARef, false);
        if (C.Reference())
            C.Reference()->Scale(AScale, ARef, false);
    });
}

void TConnections::SetDirection(Integer ADir)
{
    ForEachPin([&](TConnection& C) { C.SetDirection(ADir); });
}

void TConnections::MoveLay(Integer ALay, Integer NewLay)
{
    ForEachPin([&](TConnection& C) { C.MoveLay(ALay, NewLay); });
}

void TConnections::SetPinTextVisible(Integer ATextType, bool SetIt)
{
    ForEachPin([&](TConnection& C) { C.SetPinTextVisible(ATextType, SetIt); });
}

void TConnections::SetElectrical(bool Value)
{
    ForEachPin([&](TConnection& C) { C.SetElectrical(Value); });
}

// ---- pin texts

void TConnections::SetPinTexts(Integer ATextType, const String& AText)
{
    ForEachPin([&](TConnection& C) {
        // A pin without texts, or without a text of this type, is passed over.
        if (TGdrText* T = C.PinTexts() ? C.PinTexts()->GetPinText(ATextType) : nullptr)
            T->SetTheText(AText);
    });
}

void TConnections::GetPinTextList(TNameStringList*& AList, TObject* S) const
{
    // The pointer is overwritten, not freed, so the caller must not pass in a list it still needs,
    // and owns the new one.
    AList = new TNameStringList;
    ForEachPin([&](TConnection& C) {
        const TPinTexts* P = C.PinTexts();
        if (!P)
            return;
        // Four entries per pin, in the order SetPinTextList reads them. Pins without texts add
        // none, so an index divided by four need not be the pin's index: if the second of three
        // pins has no texts, the third pin's name is at 4. The name entry carries the pin, the
        // function entry S.
        AList->AddObject(P->PinName(), &C);
        AList->AddObject(P->PinFunction(), S);
        AList->Add(P->PinLabel());
        AList->Add(P->PinDescription());
    });
}

void TConnections::SetPinTextList(const TStrings* AList)
{
    int Index = 0;
    ForEachPin([&](TConnection& C) {
        TPinTexts* P = C.PinTexts();
        if (!P)
            return;
        // A list shorter than the pins need starts over: with 8 entries, the first two pins read 0
        // to 3 and 4 to 7 and the third reads 0 to 3 again.
        if (Index >= AList->Count())
            Index = 0;
        // Read all four first, so a list that runs out leaves this pin as it was.
        const String Name = AList->Strings(Index);
        const String Function = AList->Strings(Index + 1);
        const String Label = AList->Strings(Index + 2);
        const String Description = AList->Strings(Index + 3);
        // Only pins with texts get this far, so the others use up no entries, just as in
        // GetPinTextList.
        Index += 4;
        P->SetPinName(Name);
        P->SetPinFunction(Function);
        P->SetPinLabel(Label);
        P->SetPinDescription(Description);
        // Only the name is made visible; the other three texts keep the visibility they have.
        P->SetPinNameVisible(true);
    });
}

void TConnections::GetMaskList(TNameStringList*& AList) const
{
    // Unlike GetPinTextList this gives one entry for each pin, with or without texts.
    AList = new TNameStringList;
    ForEachPin([&](TConnection& C) { AList->AddObject(C.PinName(), &C); });
}

void TConnections::GetPinRowMask(String& AMask, Integer& ALen) const
{
    // The first pin whose name holds a wildcard decides. If there is none, the mask comes back
    // empty and ALen keeps the caller's value, so AMask has to be tested before ALen is used.
    AMask.clear();
    for (int I = 0; I < Count(); ++I) {
        const TConnection* C = GetItem(I);
        if (!C || !C->PinTexts())
            continue;
        const String Name = C->PinName();
        if (Name.contains(u'?')) {
            AMask = String(Name.size(), u'?');
            ALen = 0;
            for (qsizetype K = 0; K < Name.size(); ++K)
                if (Name.at(K) == u'?') {
                    AMask[K] = u'#';
                    ++ALen;
                }
            return;
        }
        // Only the first "*" counts. "X*" gives "?" followed by TextColumnBreak, and the length is
        // set to 20 whatever the name's length.
        if (const qsizetype Star = Name.indexOf(u'*'); Star >= 0) {
            AMask = String(Name.size(), u'?');
            AMask[Star] = TextColumnBreak;
            ALen = 20;
            return;
        }
    }
}

// ---- data tags and text links

bool TConnections::SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs)
{
    bool Result = false;
    // The call stands before Result in the "||": the other way round, the first true would keep
    // the remaining pins from being set. SetDataTagNos and SetDataTagGroup rely on the same order.
    ForEachPin(
        [&](TConnection& C) { Result = C.SetDataList(AGroupNo, AList, AReferenceIDs) || Result; });
    return Result;
}

void TConnections::GetDataList(TObject* AOwner, Integer AGroupNo, TTagStrings* AList,
                               TStrings* ANames, bool WithRefIDs, Integer& NextGrpNo)
{
    // NextGrpNo is one variable handed from pin to pin, so each pin starts from what the one
    // before it left there.
    ForEachPin([&](TConnection& C) {
        C.GetDataList(AOwner, AGroupNo, AList, ANames, WithRefIDs, NextGrpNo);
    });
}

bool TConnections::GroupNoFound(Integer AGroupNo) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TConnection* C = GetItem(I); C && C->GroupNoFound(AGroupNo))
            return true;
    return false;
}

void TConnections::GetUsedDataTagGrp(TDataTagGroups& AList) const
{
    ForEachPin([&](TConnection& C) { C.GetUsedDataTagGrp(AList); });
}

bool TConnections::HasDataTagNos() const
{
    for (int I = 0; I < Count(); ++I)
        if (const TConnection* C = GetItem(I); C && C->HasDataTagNos())
            return true;
    return false;
}

void TConnections::ClearDataTagNos()
{
    ForEachPin([](TConnection& C) { C.ClearDataTagNos(); });
}

bool TConnections::SetDataTagNos()
{
    bool Result = false;
    ForEachPin([&](TConnection& C) { Result = C.SetDataTagNos() || Result; });
    return Result;
}

bool TConnections::SetDataTagGroup(Integer AGroupNo, bool CleanText)
{
    bool Result = false;
    ForEachPin([&](TConnection& C) { Result = C.SetDataTagGroup(AGroupNo, CleanText) || Result; });
    return Result;
}

void TConnections::LinkIDFindTexts(TObject* APage, TObject* ARefObj, Integer ALinkID,
                                   TObjectList*& FoundTexts) const
{
    // The pins share one list pointer, so what they find gathers in a single list.
    ForEachPin([&](TConnection& C) { C.LinkIDFindTexts(APage, ARefObj, ALinkID, FoundTexts); });
}

void TConnections::GetLinkedTexts(TTexts*& FoundTexts) const
{
    ForEachPin([&](TConnection& C) { C.GetLinkedTexts(FoundTexts); });
}

void TConnections::ClearTextLinks()
{
    ForEachPin([](TConnection& C) { C.ClearTextLinks(); });
}

bool TConnections::HasReference() const
{
    return ReferenceCount() > 0;
}

Integer TConnections::ReferenceCount() const
{
    Integer N = 0;
    // A reference counts even when its text is blank; TConnection::HasActiveReference is the
    // stricter test.
    ForEachPin([&](TConnection& C) { N += C.Reference() ? 1 : 0; });
    return N;
}

// ---- searches

TConnection* TConnections::PointFindConnection(const T3DLongPoint& APoint) const
{
    // Compares the stored point as it is: no snap, and neither layer nor visibility plays a part.
    for (int I = 0; I < Count(); ++I)
        if (TConnection* C = GetItem(I); C && C->Position() == APoint)
            return C;
    return nullptr;
}

TConnection* TConnections::PosFindConnection(const T3DLongPoint& APoint, bool UseZ, bool UseLay0,
                                             Byte ALay, const TSnap& ASnap, Integer& FindLay,
                                             const std::function<bool()>& OnCheckAbort)
{
    for (int I = 0; I < Count(); ++I) {
        TConnection* C = GetItem(I);
        if (!C)
            continue;
        // The first pin that accepts the point wins, even if a later one lies closer.
        if (TConnection* Hit = C->PosFindConnection(APoint, UseZ, UseLay0, ALay, ASnap, FindLay))
            return Hit;
        // Asked only after a miss, so a hit is never lost to an abort. The caller gets nil either
        // way and cannot tell an abort from an empty search.
        if (OnCheckAbort && OnCheckAbort())
            return nullptr;
    }
    return nullptr;
}

TGdrText* TConnections::PosFindPinText(const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                       const TSnap& ASnap, TMainObject*& ARefObject,
                                       TTexts*& AOwner)
{
    // Cleared at once, so it is nil after a miss; AOwner is written only on a hit and otherwise
    // keeps its old value.
    ARefObject = nullptr;
    for (int I = 0; I < Count(); ++I) {
        TConnection* C = GetItem(I);
        // Pins on layer 0 take part for any ALay; one on layer 2 is skipped when ALay is 3.
        if (!C || C->Invisible() || !C->PinTexts() || (C->Lay() != 0 && C->Lay() != ALay))
            continue;
        // Set afresh for each pin, so nothing carries over from one pin's search to the next.
        Integer PinFindLay = -2;
        if (TGdrText* T = C->PinTexts()->PosFindText(nullptr, APoint, UseZ, ALay, C->Lay(), ASnap,
                                                     PinFindLay, {})) {
            ARefObject = C;
            AOwner = C->PinTexts();
            return T;
        }
    }
    return nullptr;
}

TGdrText* TConnections::PosFindPinTextType(TMainTextType ATextType, bool InvisibleTo,
                                           const T3DLongPoint& APoint, bool UseZ, bool UseLay0,
                                           Byte ALay, const TSnap& ASnap, Integer& FindLay,
                                           TMainObject*& ARefObject, TTexts*& AOwner,
                                           const std::function<bool()>& OnCheckAbort)
{
    ARefObject = nullptr;
    // tt_None asks for a pin text of any type. Other types that no pin text has end the search
    // before it starts.
    const bool PinType = TPinTexts::IsPinTextType(ATextType);
    if (ATextType != tt_None && !PinType)
        return nullptr;
    for (int I = 0; I < Count(); ++I) {
        TConnection* C = GetItem(I);
        if (!C || C->Invisible() || !C->PinTexts())
            continue;
        const Byte Lay = CountedLay(*C, UseLay0, ALay);
        TGdrText* T = nullptr;
        // A FindLay of -1 lets pins on other layers through; otherwise the counted layer must
        // equal ALay.
        if (Lay == ALay || FindLay == -1)
            T = ATextType == tt_None
                    ? C->PinTexts()->PosFindText(nullptr, APoint, UseZ, ALay, Lay, ASnap, FindLay,
                                                 {})
                    : C->PinTexts()->PosFindTextType(nullptr, ATextType, InvisibleTo, APoint, UseZ,
                                                     ALay, Lay, ASnap, FindLay, {});
        // Comes before the hit is returned, so a FindLay of 0 is replaced by the pin's own layer
        // after a hit and after a miss alike.
        if (FindLay == 0)
            FindLay = C->Lay();
        if (T) {
            ARefObject = C;
            AOwner = C->PinTexts();
            return T;
        }
        if (OnCheckAbort && OnCheckAbort())
            return nullptr;
    }
    // The second attempt below needs a definite type to pick a text by, so tt_None ends here.
    if (!PinType)
        return nullptr;
    // No text lies at the point, so the pin itself is looked for there and its text of the wanted
    // type is returned, wherever that text is placed. The search works on a copy, which leaves the
    // caller's FindLay alone.
    Integer PinFindLay = FindLay;
    TConnection* C = PosFindConnection(APoint, UseZ, UseLay0, ALay, ASnap, PinFindLay);
    TGdrText* T = C && C->PinTexts() ? C->PinTexts()->GetPinText(ATextType) : nullptr;
    if (T) {
        ARefObject = C;
        AOwner = C->PinTexts();
    }
    return T;
}

TGdrText* TConnections::PosFindRefText(const T3DLongPoint& APoint, bool InvisibleTo, bool UseZ,
                                       bool UseLay0, Byte ALay, const TSnap& ASnap,
                                       Integer& FindLay, TMainObject*& ARefObject,
                                       const std::function<bool()>& OnCheckAbort)
{
    ARefObject = nullptr;
    for (int I = 0; I < Count(); ++I) {
        TConnection* C = GetItem(I);
        if (!C || C->Invisible() || !C->Reference())
            continue;
        TRefText* T = C->Reference()->RefTextObject();
        // A hidden text is considered only with InvisibleTo or a FindLay of -1. The hit test
        // stands last, so it runs only for texts that may be picked at all.
        if (T && !T->NotSelectable() && !(T->Invisible() && !InvisibleTo && FindLay != -1) &&
            T->DisplayTheText() &&
            T->HitAtPoint(nullptr, APoint, UseZ, CountedLay(*C, UseLay0, ALay), ALay, ASnap,
                          FindLay)) {
            ARefObject = C;
            return T;
        }
        if (FindLay == 0)
            FindLay = C->Lay();
        if (OnCheckAbort && OnCheckAbort())
            return nullptr;
    }
    return nullptr;
}

TConnection* TConnections::TextPointerFindConnection(Integer ATextType, const TGdrText* AText) const
{
    // Needed for more than speed: a pin lacking the wanted text yields nil below, and nil would
    // equal a nil AText.
    if (!AText)
        return nullptr;
    const bool PinType = TPinTexts::IsPinTextType(ATextType);
    for (int I = 0; I < Count(); ++I) {
        TConnection* C = GetItem(I);
        if (!C)
            continue;
        // Compares object identity, not wording. For a type that is not a pin text, AText is
        // looked for among the references instead.
        if (PinType ? C->PinTexts() && C->PinTexts()->GetPinText(ATextType) == AText
                    : C->Reference() && C->Reference()->RefObject() == AText)
            return C;
    }
    return nullptr;
}

TConnection* TConnections::TextFindNextConnection(Integer& PinIndex, bool CaseCmp,
                                                  Integer ATextType, const String& AText) const
{
    if (IsBlank(AText) || PinIndex < 0)
        return nullptr;
    // The search includes PinIndex itself and stores the hit there, so a caller going on after a
    // hit at 4 must pass 5. After a miss PinIndex is unchanged.
    for (int I = PinIndex; I < Count(); ++I)
        if (TConnection* C = GetItem(I); C && C->ComparePinText(CaseCmp, ATextType, AText)) {
            PinIndex = I;
            return C;
        }
    return nullptr;
}

TGdrText* TConnections::FindConnectionText(TFindTextRec& FindTextRec)
{
    // FindTextRec is the cursor between calls. After a hit ConnIndex stays on that pin, so the
    // next call looks there again first; TextIndex goes back to 0 only on moving to the next pin.
    while (FindTextRec.ConnIndex >= 0 && FindTextRec.ConnIndex < Count()) {
        if (TConnection* C = GetItem(FindTextRec.ConnIndex))
            if (TGdrText* T = C->FindConnectionText(FindTextRec))
                return T;
        ++FindTextRec.ConnIndex;
        FindTextRec.TextIndex = 0;
    }
    return nullptr;
}

void TConnections::AreaFindConnectionsInsert(const TLongBox& AArea, Integer ALay, bool UseLay0,
                                             TConnections*& FoundConnections) const
{
    ForEachPin([&](TConnection& C) {
        if (C.Invisible() || !C.InArea(AArea))
            return;
        // A negative ALay accepts any layer; with UseLay0, pins on layer 0 pass besides those on
        // ALay.
        if (!(ALay < 0 || C.Lay() == ALay || (UseLay0 && C.Lay() == 0)))
            return;
        // A list passed in is added to, so several areas can be gathered in one.
        if (!FoundConnections)
            FoundConnections = new TConnections(10);
        FoundConnections->Add(&C);
    });
}

TConnections* TConnections::AreaFindConnections(const TLongBox& AArea, Integer ALay,
                                                bool UseLay0) const
{
    TConnections* Found = nullptr;
    AreaFindConnectionsInsert(AArea, ALay, UseLay0, Found);
    return Found;
}

void TConnections::AreaFindPinTextsInsert(const TLongBox& AArea, Integer ALay, Integer OwnerLay,
                                          bool InvisibleToo, TTexts*& FoundTexts)
{
    ForEachPin([&](TConnection& C) {
        // The texts are given the caller's OwnerLay; the pin's own layer is not consulted here.
        if (!C.Invisible() && C.PinTexts())
            C.PinTexts()->AreaFindTextsInsert(AArea, ALay, OwnerLay, InvisibleToo, FoundTexts);
    });
}

void TConnections::AreaFindPinTextsTypeInsert(TMainTextType ATextType, const TLongBox& AArea,
                                              Integer ALay, Integer OwnerLay, bool InvisibleToo,
                                              TTexts*& FoundTexts)
{
    if (ATextType == tt_None) {
        AreaFindPinTextsInsert(AArea, ALay, OwnerLay, InvisibleToo, FoundTexts);
        return;
    }
    if (!TPinTexts::IsPinTextType(ATextType))
        return;
    ForEachPin([&](TConnection& C) {
        if (!C.Invisible() && C.PinTexts())
            C.PinTexts()->AreaFindTextsTypeInsert(ATextType, AArea, ALay, OwnerLay, InvisibleToo,
                                                  FoundTexts);
    });
}

void TConnections::AreaFindRefTextsInsert(const TLongBox& AArea, Integer ALay, Integer OwnerLay,
                                          bool InvisibleToo, TTexts*& FoundTexts)
{
    ForEachPin([&](TConnection& C) {
        if (C.Invisible() || !C.Reference())
            return;
        if (TRefText* T = C.Reference()->RefTextObject())
            T->AreaFindTextInsert(AArea, ALay, OwnerLay, InvisibleToo, FoundTexts);
    });
}

// ---- extents

void TConnections::ConnectionsLongBox(TLongBox& ABox) const
{
    // The box is only ever extended, so the caller must give it a starting value; a list without
    // pins leaves it as it was.
    ForEachPin([&](TConnection& C) { ExtendLongBox(C.Position(), ABox); });
}

void TConnections::ConnectionsLongRect(TLongRect& ARect, bool WithTexts) const
{
    ForEachPin([&](TConnection& C) { C.ConnectionLongRect(ARect, WithTexts); });
}

void TConnections::ConnectionsVisibleLongRect(TLongRect& ARect,
                                              const TConnections* AConnections) const
{
    if (!AConnections)
        return;
    // Pins are paired by index: the position comes from this list, the visibility from
    // AConnections. Both must be in the same order, so sorting just one of them breaks the pairs.
    // With 5 pins here and 3 there, the last two are ignored.
    for (int I = 0; I < Count() && I < AConnections->Count(); ++I) {
        const TConnection* C = GetItem(I);
        const TConnection* Lib = AConnections->GetItem(I);
        if (C && Lib && !Lib->Invisible())
            ExtendLongRect(C->GetXYPoint(), ARect);
    }
}

void TConnections::ConnectionsMaxRect(TDrawControl* ADCt, bool BlankTexts, TLongRect& ARect)
{
    ForEachPin([&](TConnection& C) {
        ExtendLongRect(C.GetXYPoint(), ARect);
        if (C.PinTexts())
            C.PinTexts()->TextsLongRect(ADCt, false, BlankTexts, true, ARect);
    });
}

// ---- pairs and duplicates

TConnections* TConnections::GetDoubles() const
{
    std::set<std::tuple<Integer, Integer, Integer, Byte>> Seen;
    TConnections* Found = nullptr;
    ForEachPin([&](TConnection& C) {
        // emplace reports false when position and layer were seen before. The first pin at a spot
        // is therefore not reported: of three alike, the second and third are returned. Pins at
        // one point on different layers are not doubles.
        if (Seen.emplace(C.X, C.Y, C.Z, C.Lay()).second)
            return;
        if (!Found)
            Found = new TConnections(Count());
        Found->Add(&C);
    });
    return Found;
}

bool TConnections::LineBetween(const TGdrLine* ALine) const
{
    if (!ALine)
        return false;
    const TJoinPoint* P1 = ALine->FirstPoint();
    const TJoinPoint* P2 = ALine->LastPoint();
    bool FirstClosed = false, LastClosed = false;
    for (int I = 0; I < Count(); ++I) {
        const TConnection* C = GetItem(I);
        if (!C)
            continue;
        // The "else" lets one pin close only one end, so two different pins are needed even when
        // both ends lie in the same join group.
        if (!FirstClosed && HoldsPoint(*C, P1))
            FirstClosed = true;
        else if (!LastClosed && HoldsPoint(*C, P2))
            LastClosed = true;
        if (FirstClosed && LastClosed)
            return true;
    }
    return false;
}

bool TConnections::LineBetweenConns(const TGdrLine* ALine, TConnection*& C1, TConnection*& C2) const
{
    C1 = nullptr;
    C2 = nullptr;
    if (!ALine)
        return false;
    const TJoinPoint* P1 = ALine->FirstPoint();
    const TJoinPoint* P2 = ALine->LastPoint();
    for (int I = 0; I < Count(); ++I) {
        TConnection* C = GetItem(I);
        // C1 and C2 follow the list order, not the line's direction, so C1 may sit at the last
        // point. When only one pin is found, C1 is set although the result is false.
        if (!C || !(HoldsPoint(*C, P1) || HoldsPoint(*C, P2)))
            continue;
        (C1 ? C2 : C1) = C;
        if (C1 && C2)
            return true;
    }
    return false;
}

// ---- sorting

void TConnections::SortConnections(const TSortProcedure& AMethod)
{
    // Has to be a named object: an unnamed temporary would restore the old comparison before Sort
    // runs.
    TSortMethodScope Scope(*this, AMethod);
    Sort();
}

void TConnections::AlfaSort()
{
    SortConnections(&TConnections::AlfaSortPins);
}

void TConnections::LBPosSort()
{
    SortConnections(&TConnections::LBPosSortPins);
}

void TConnections::LTPosSort()
{
    SortConnections(&TConnections::LTPosSortPins);
}

int TConnections::AlfaSortPins(TMainObject* O1, TMainObject* O2)
{
    return ComparePinTexts(tt_PinName, dynamic_cast<TConnection*>(O1),
                           dynamic_cast<TConnection*>(O2));
}

int TConnections::LBPosSortPins(TMainObject* O1, TMainObject* O2)
{
    return ComparePinPositions(O1, O2, true);
}

int TConnections::LTPosSortPins(TMainObject* O1, TMainObject* O2)
{
    return ComparePinPositions(O1, O2, false);
}

int ComparePinTexts(Integer ATextType, const TConnection* C1, const TConnection* C2)
{
    if (!C1 || !C2)
        return 0;
    const TPinTexts* T1 = C1->PinTexts();
    const TPinTexts* T2 = C2->PinTexts();
    // Pins without texts sort before those that have them, and two without are equal.
    if (!T1 || !T2)
        return T1 ? 1 : T2 ? -1 : 0;
    const String S1 = T1->GetPinStringText(ATextType);
    const String S2 = T2->GetPinStringText(ATextType);
    // NaturalGreater answers only "greater", so equality is tested separately to tell 0 from -1.
    if (NaturalGreater(S1, S2))
        return 1;
    return S1 == S2 ? 0 : -1;
}

bool SamePinText(Integer ATextType, const TConnection* C1, const TConnection* C2)
{
    if (!C1 || !C2)
        return false;
    const TPinTexts* T1 = C1->PinTexts();
    const TPinTexts* T2 = C2->PinTexts();
    // Two pins that both lack texts count as the same; if just one lacks them, they differ.
    if (!T1 || !T2)
        return !T1 && !T2;
    return T1->GetPinStringText(ATextType) == T2->GetPinStringText(ATextType);
}

int SortPLCAddrOrder(TMainObject* O1, TMainObject* O2)
{
    const auto* C1 = dynamic_cast<const TConnection*>(O1);
    const auto* C2 = dynamic_cast<const TConnection*>(O2);
    if (!C1 || !C2 || !C1->PinTexts() || !C2->PinTexts())
        return 0;
    const String A1 = C1->PinTexts()->StringPinFunction();
    const String A2 = C2->PinTexts()->StringPinFunction();
    // Equal pin functions leave the order to SortLeftHi, which gets the original objects.
    if (A1 == A2)
        return TNameStringList::SortLeftHi(O1, O2);
    return NaturalGreater(A1, A2) ? 1 : -1;
}

// ---- the pin list of a figure

bool TConnections::SamePins(const IFigureConnections& AOther) const
{
    // The pointer form of the cast gives nil for another kind of pin list, which then simply
    // counts as different.
    const auto* Other = dynamic_cast<const TConnections*>(&AOther);
    return Other && ObjCompare(Other);
}

void TConnections::AddPin(TConnection* AConnection, bool AElectrical, TStatusObject* AOwner)
{
    if (!AConnection)
        return;
    AConnection->SetElectrical(AElectrical);
    InsertConnection(AOwner, AConnection);
}

void TConnections::MakeSinglePin(const T3DLongPoint& APos, TStatusObject* AOwner)
{
    // Frees the pins held so far, so pointers to them taken earlier are no longer valid.
    FreeObjects();
    auto* C = new TConnection(APos, 0);
    C->SetElectrical(true);
    C->SetNoDotCount(true);
    InsertConnection(AOwner, C);
}

void TConnections::OffsetPins(const T3DLongPoint& AOffset, bool DoPinNameTextPos)
{
    for (int I = 0; I < Count(); ++I) {
        TConnection* C = GetItem(I);
        if (!C)
            continue;
        // The qualified call passes by TConnection::SetPosition, which would take the texts and
        // the reference along. Here only the bare point moves, and the name text follows on
        // request; the other texts and the reference stay put.
        C->TStatusPoint::SetPosition(Offset3DPointCopy(C->Position(), true, AOffset));
        TGdrText* Name = C->PinTexts() ? C->PinTexts()->PinNameText() : nullptr;
        if (DoPinNameTextPos && Name)
            Name->SetPosition(Offset3DPointCopy(Name->Position(), true, AOffset));
    }
}

void TConnections::RotatePins(Integer ADirection, const T3DLongPoint& ARef)
{
    // Angles run to 3600 for a full turn, so a quarter turn is 900.
    OffsetRotate(d_XY, ADirection, ARef);
}

void TConnections::MirrorPins(bool Vertical, const T3DLongPoint& ARef)
{
    for (int I = 0; I < Count(); ++I)
        if (TConnection* C = GetItem(I)) {
            // Mirror works about the origin, so the pin is moved there by subtracting ARef,
            // mirrored, and moved back. With ARef.X 100 and Vertical, a pin at X 130 goes to 30,
            // then -30, then 70. Its texts go through the same three steps.
            C->SetPosition(Offset3DPointCopy(C->Position(), false, ARef));
            C->Mirror(Vertical);
            C->SetPosition(Offset3DPointCopy(C->Position(), true, ARef));
        }
}

bool TConnections::StretchThreshold(TSymbolType AType, Integer& AX)
{
    // AX is written only when the result is true. Below, entries are used without a nil test, so
    // the list must hold nothing but pins.
    if (Count() == 0)
        return false;
    if (AType == st_Cable) {
        if (Count() >= 2) {
            // The left pin has to be entry 0 before the flag is set and AX is read. Pins at X 50
            // and 20 are exchanged, the one at 50 becomes the screen pin and AX is 20. So this
            // call can change the list's order.
            if (GetItem(1)->X < GetItem(0)->X)
                Exchange(0, 1);
            GetItem(1)->SetCableScreen(true);
        }
        AX = GetItem(0)->X;
        return true;
    }
    // A bus bar stretches at its right end.
    AX = GetItem(0)->X;
    for (int I = 1; I < Count(); ++I)
        AX = std::max(AX, GetItem(I)->X);
    return true;
}

void GetConnectionLinkText(TConnection* AConnection, const TLines* ALines,
                           TNameStringList*& AResult)
{
    // Created before the early return, so the caller always gets a list to free, if only an empty
    // one.
    AResult = new TNameStringList;
    if (!AConnection || !AConnection->JointTo() || !ALines)
        return;
    // Join groups hold points, not lines, so this maps each point back to its line. Lines that are
    // not electrical are left out, and the walk therefore cannot cross them.
    std::unordered_map<const TJoinPoint*, const TGdrLine*> LineOf;
    for (int I = 0; I < ALines->Count(); ++I)
        if (const TGdrLine* L = ALines->Line(I); L && L->Electrical())
            for (int K = 0; K < L->Count(); ++K)
                LineOf.emplace(L->Point(K), L);
    std::set<const TJoin*> Groups{AConnection->JointTo()};
    std::set<const TGdrLine*> Lines;
    // The starting pin is entered as already seen, which keeps it out of its own result.
    std::set<const TJoinPoint*> Pins{AConnection};
    std::deque<const TJoin*> Queue{AConnection->JointTo()};
    // A breadth-first walk: pins fewer lines away are listed earlier. A group is queued only when
    // first met, so loops in the wiring come to an end.
    while (!Queue.empty()) {
        const TJoin* Group = Queue.front();
        Queue.pop_front();
        for (int I = 0; I < Group->Count(); ++I) {
            TJoinPoint* P = Group->Items(I);
            if (!P)
                continue;
            if (P->IsConnection()) {
                if (Pins.insert(P).second) {
                    // The cast relies on IsConnection being true for TConnection objects only.
                    auto* C = static_cast<TConnection*>(P);
                    AResult->AddObject(C->CompAndPinName(), C);
                }
                // The walk stops at a pin; it does not pass through the symbol to that symbol's
                // other pins.
                continue;
            }
            const auto Found = LineOf.find(P);
            if (Found == LineOf.end() || !Lines.insert(Found->second).second)
                continue;
            const TGdrLine* L = Found->second;
            // Takes in the points between the ends too, so a branch joined at a bend is followed.
            for (int K = 0; K < L->Count(); ++K)
                if (const TJoin* Next = L->Point(K)->JointTo(); Next && Groups.insert(Next).second)
                    Queue.push_back(Next);
        }
    }
}
