/*
 * Holds one reference ID for each of the function, location and product aspects, and writes the
 * changed ones back to a page or a name text. While CompareData() is false, SetIDRef stores what
 * it is given; while it is true, SetIDRef can only withdraw Valid, so differing inputs leave the
 * aspect invalid. LastID keeps the last stored reference for display in LastValidMode(). Both
 * SetReferenceID overloads go through WriteReferenceID, which touches only aspects that are Valid
 * and Changed.
 */
#include "links/SymbTextLink.h"

#include "document/DocPage.h"
#include "model/GdrText.h"
#include "symbols/NameText.h"

namespace {

constexpr TAspectKind Aspects[] = {asFunction, asLocation, asProduct};

String TextOf(const TReferenceID* AID)
{
    return AID ? AID->StringID() : String();
}

} // namespace

// ---- one aspect and the dictionary

String TSymbTextLink::TRefIDData::GetStringID(bool ALastValid) const
{
    // A valid aspect may hold a nil ID, meaning a common "no reference"; that gives an empty text
    // and does not fall back to LastID.
    if (Valid)
        return TextOf(ID);
    return ALastValid ? TextOf(LastID) : String();
}

void TSymbTextLink::TRefIDDataDictionary::Clear()
{
    for (TRefIDData& D : FItems)
        D.Clear();
}

bool TSymbTextLink::TRefIDDataDictionary::AllValid() const
{
    return std::all_of(FItems.begin(), FItems.end(), [](const TRefIDData& D) { return D.Valid; });
}

bool TSymbTextLink::TRefIDDataDictionary::AllChanged() const
{
    return std::all_of(FItems.begin(), FItems.end(), [](const TRefIDData& D) { return D.Changed; });
}

bool TSymbTextLink::TRefIDDataDictionary::AnyValid() const
{
    return std::any_of(FItems.begin(), FItems.end(), [](const TRefIDData& D) { return D.Valid; });
}

bool TSymbTextLink::TRefIDDataDictionary::AnyChanged() const
{
    return std::any_of(FItems.begin(), FItems.end(), [](const TRefIDData& D) { return D.Changed; });
}

bool TSymbTextLink::TRefIDDataDictionary::Any(
    const std::function<bool(TAspectKind)>& APredicate) const
{
    return std::any_of(std::begin(Aspects), std::end(Aspects), APredicate);
}

bool TSymbTextLink::TRefIDDataDictionary::GetEmpty() const
{
    // Looks at the IDs alone: an aspect that is valid with a nil ID still counts as empty.
    return std::none_of(FItems.begin(), FItems.end(), [](const TRefIDData& D) { return D.ID; });
}

TAspectKindSet TSymbTextLink::TRefIDDataDictionary::AspectKinds() const
{
    return TAspectKindSet{asFunction, asLocation, asProduct};
}

// Copies the raw IDs whether or not they are valid, unlike the link's own GetRefIDRec, which goes
// through GetIDRef.
TRefIDRec TSymbTextLink::TRefIDDataDictionary::GetRefIDRec() const
{
    TRefIDRec R;
    for (TAspectKind A : Aspects)
        R.SetAspect(A, FItems[A].ID);
    return R;
}

// Moves both validity flags together but leaves the IDs and Changed as they are.
void TSymbTextLink::TRefIDDataDictionary::SetAllValid(bool ASetIt)
{
    for (TRefIDData& D : FItems)
        D.Valid = D.DescriptionVisibleValid = ASetIt;
}

void TSymbTextLink::TRefIDDataDictionary::SetAllChanged(bool ASetIt)
{
    for (TRefIDData& D : FItems)
        D.Changed = ASetIt;
}

void TSymbTextLink::TRefIDDataDictionary::ForEach(
    const std::function<void(TAspectKind, TRefIDData&)>& AProc)
{
    for (TAspectKind A : Aspects)
        AProc(A, FItems[A]);
}

String TSymbTextLink::TRefIDDataDictionary::GetDebugString() const
{
    String R;
    for (TAspectKind A : Aspects) {
        const TRefIDData& D = FItems[A];
        R += QStringLiteral(" / ") + (D.ID ? D.ID->StringID() : QStringLiteral(" nil "));
        if (D.Valid)
            R += QStringLiteral("(Valid)");
        if (D.Changed)
            R += QStringLiteral("(Changed)");
    }
    return R;
}

// ---- the link's operations on the aspects

void TSymbTextLink::SetIDRef(TAspectKind Aspect, TReferenceID* ARef)
{
    if (!CompareData()) {
        ChangeIDRef(Aspect, ARef);
        return;
    }
    // References are compared by pointer. Once Valid is lost, a later match does not restore it:
    // storing X, then comparing Y and X, ends invalid with ID still X.
    TRefIDData& D = FRefID.GetOrAddItem(Aspect);
    D.Valid = D.Valid && D.ID == ARef;
}

// Stores regardless of CompareData(), and leaves Changed untouched.
void TSymbTextLink::ChangeIDRef(TAspectKind Aspect, TReferenceID* ARef)
{
    TRefIDData& D = FRefID.GetOrAddItem(Aspect);
    D.Valid = true;
    D.ID = D.LastID = ARef;
}

TReferenceID* TSymbTextLink::GetIDRef(TAspectKind Aspect) const
{
    const TRefIDData& D = FRefID.Item(Aspect);
    if (D.Valid)
        return D.ID;
    // Nil can mean "valid and without reference" or "not valid"; callers that must tell them apart
    // have to look at Valid.
    return LastValidMode() ? D.LastID : nullptr;
}

String TSymbTextLink::GetStringID(TAspectKind Aspect) const
{
    return TextOf(GetIDRef(Aspect));
}

void TSymbTextLink::SetIDRefDescriptionVisible(TAspectKind Aspect, bool Value)
{
    TRefIDData& D = FRefID.GetOrAddItem(Aspect);
    if (CompareData()) {
        D.DescriptionVisibleValid = D.DescriptionVisibleValid && D.DescriptionVisible == Value;
    } else {
        D.DescriptionVisibleValid = true;
        D.DescriptionVisible = Value;
    }
}

TAspectKindSet TSymbTextLink::GetIDRefAspectsChanged() const
{
    TAspectKindSet R;
    for (TAspectKind A : Aspects)
        if (FRefID.Item(A).Changed)
            R.Include(A);
    return R;
}

TRefIDRec TSymbTextLink::GetRefIDRec() const
{
    TRefIDRec R;
    for (TAspectKind A : Aspects)
        R.SetAspect(A, GetIDRef(A));
    return R;
}

void TSymbTextLink::SetRefIDs(const TObjectRefID* AReferenceID)
{
    // A nil source counts as nil for the three aspects, so in compare mode it invalidates those
    // that hold a reference.
    for (TAspectKind A : Aspects)
        SetIDRef(A, AReferenceID ? AReferenceID->Items(A) : nullptr);
}

void TSymbTextLink::ChangeRefID(const TObjectRefID* ARef)
{
    // Aspects missing from ARef keep their present value, whereas a nil ARef clears all three.
    for (TAspectKind A : Aspects)
        if (!ARef)
            ChangeIDRef(A, nullptr);
        else if (ARef->Aspects()->ContainsKey(A))
            ChangeIDRef(A, ARef->Items(A));
}

// Fills the link only while it holds no ID, so references already entered are not overwritten.
void TSymbTextLink::CheckAndSetRefID(const TObjectRefID* ARefID, bool SetLocID)
{
    if (!ARefID || !FRefID.GetEmpty())
        return;
    for (TAspectKind A : Aspects) {
        if (!ARefID->Aspects()->ContainsKey(A))
            continue;
        TRefIDData& D = FRefID.GetOrAddItem(A);
        D.Valid = true;
        // Without SetLocID the location becomes valid but keeps its ID and Changed flag, so this
        // call does not mark it for writing.
        if (A == asLocation && !SetLocID)
            continue;
        TReferenceID* Part = ARefID->Items(A);
        // Must precede the assignment below, which would make both sides equal.
        D.Changed = Part != D.ID;
        D.ID = D.LastID = Part;
    }
}

// The three callbacks hide who owns the holder. Returns true if at least one aspect of the holder
// was set or cleared; dropping an empty holder does not count by itself.
bool TSymbTextLink::WriteReferenceID(const std::function<TObjectRefID*()>& AGet,
                                     const std::function<TObjectRefID*()>& ACreate,
                                     const std::function<void()>& AFree)
{
    bool Changed = false;
    for (TAspectKind A : Aspects) {
        const TRefIDData& D = FRefID.Item(A);
        if (!D.Valid || !D.Changed)
            continue;
        // Fetched again for each aspect, because an earlier one may have created the holder.
        TObjectRefID* Holder = AGet();
        if (D.ID) {
            if (!Holder)
                Holder = ACreate();
            TReferenceID* Wanted = GetIDRef(A);
            if (Holder->Items(A) != Wanted) {
                Holder->SetItems(A, Wanted);
                Changed = true;
            }
        } else if (Holder && Holder->Items(A)) {
            // Clearing needs no holder to be created: where there is none, the aspect is already
            // without reference.
            Holder->SetItems(A, nullptr);
            Changed = true;
        }
    }
    // Runs after the loop, since a holder emptied by one aspect may be filled by the next.
    if (TObjectRefID* Holder = AGet(); Holder && Holder->Empty())
        AFree();
    return Changed;
}

bool TSymbTextLink::SetReferenceID(TDocPage* APage)
{
    return WriteReferenceID([APage] { return APage->ReferenceID(); },
                            [APage] {
                                APage->ReplaceReferenceID(
                                    std::make_unique<TObjectRefID>(APage, true));
                                // Read back from the page, which took the new object over through
                                // the unique_ptr.
                                return APage->ReferenceID();
                            },
                            [APage] { APage->ReplaceReferenceID(nullptr); });
}

bool TSymbTextLink::SetReferenceID(TNameText* ANameText)
{
    return WriteReferenceID([ANameText] { return ANameText->ReferenceID(); },
                            [ANameText] {
                                ANameText->SetReferenceID(new TObjectRefID(
                                    ANameText, ANameText->OwnerType() != ot_RefFrame));
                                return ANameText->ReferenceID();
                            },
                            [ANameText] { ANameText->SetReferenceID(nullptr); });
}
