/*
 * Decides whether a symbol passes a filter, by two independent means. TStaticFilter compares with
 * one given symbol or a list of full names; TLockToRefID compares the symbol's reference IDs
 * aspect by aspect, accepting sub-levels of the locked ones through ReferenceIDMatches.
 */
#include "objectlists/ObjectListerFilters.h"

#include "designations/ReferenceIDs.h"
#include "document/Drawing.h"
#include "model/SymbolTexts.h"
#include "symbols/Symbol.h"

#include <algorithm>

TStaticFilter::TStaticFilter(TGdrSymbol* ALockToSymbol, const QStringList* ANames)
    : FLockToSymbol(ALockToSymbol)
{
    if (ANames)
        FNames = *ANames;
}

void TStaticFilter::Assign(const TStaticFilter* AObj)
{
    FLockToSymbol = AObj ? AObj->FLockToSymbol : nullptr;
    FNames = AObj ? AObj->FNames : QStringList();
}

bool TStaticFilter::Equals(const TStaticFilter* AObj) const
{
    // Null counts as an empty filter, in line with Assign, which clears the filter for null.
    if (!AObj)
        return !FLockToSymbol && FNames.isEmpty();
    return FLockToSymbol == AObj->FLockToSymbol && FNames == AObj->FNames;
}

bool TStaticFilter::AcceptSymbol(const TGdrSymbol* ASymbol) const
{
    // A locked symbol takes precedence; the names are then ignored.
    if (FLockToSymbol)
        return ASymbol == FLockToSymbol;
    if (FNames.isEmpty())
        return true;
    const TSymbolTexts* Texts = ASymbol ? ASymbol->SymbolTexts() : nullptr;
    return Texts && FNames.contains(Texts->StringFullName(), Qt::CaseInsensitive);
}

// FOwnRefID copies the pointer in FRefID, so FRefID must be declared first in the class.
TLockToRefID::TLockToRefID() : FRefID(new TObjectRefID(nullptr, false)), FOwnRefID(FRefID) {}

TLockToRefID::~TLockToRefID()
{
    // Only the object made in the constructor is freed; one passed to SetRefID is not owned here.
    delete FOwnRefID;
}

void TLockToRefID::SetRefID(TObjectRefID* ARefID)
{
    FRefID = ARefID ? ARefID : FOwnRefID;
}

bool ReferenceIDMatches(const TReferenceID* A, const TReferenceID* L, const TReferenceIDList* AList)
{
    if (!A || !L)
        return !A && !L;
    if (A->ID() == L->ID())
        return true;
    if (!AList)
        return false;
    const TReferenceIDArray Below = AList->GetSubLevelReferenceIDs(L);
    // Works downwards only: with L 5 above 7, A 7 matches, but A 5 does not match a lock on 7.
    return std::any_of(Below.begin(), Below.end(),
                       [A](const TReferenceID* R) { return R && R->ID() == A->ID(); });
}

bool TLockToRefID::BelongsToRefID(const TGdrSymbol* S, const TDrawing* ADrawing) const
{
    const TSymbolTexts* Texts = S ? S->SymbolTexts() : nullptr;
    const TObjectRefID* Own = Texts ? Texts->NameRefID() : nullptr;
    if (!FRefID || !Own)
        return !FRefID && !Own;
    const TReferenceIDs* Project = ADrawing ? ADrawing->ReferenceIDs() : nullptr;
    bool Result = true;
    for (TAspectKind Aspect : {asFunction, asLocation, asProduct}) {
        const TReferenceID* Locked = FRefID->Items(Aspect);
        // An aspect without a locked ID sets no condition; a locked one fails if the symbol has
        // none there.
        if (Locked)
            Result = Result && ReferenceIDMatches(Own->Items(Aspect), Locked,
                                                  Project ? Project->List(Aspect) : nullptr);
    }
    return Result;
}
