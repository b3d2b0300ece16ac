/*
 * Keeps accessory entries in an owning list and passes them between lists only as copies, so two
 * lists never share an entry through these methods. Assign, Copy and Merge all rest on AddItems,
 * which fixes its count before it appends. Comparison goes entry by entry, so the order of the
 * list matters.
 */
#include "symbols/Accessory.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

// The function text comes before the type text here; both are strings, so swapped arguments would
// still compile.
TAccessoryQuantity::TAccessoryQuantity(double AQuantity, const String& AArticle,
                                       const String& AFuncText, const String& ATypeText)
    : FArticle(AArticle), FQuantity(AQuantity), FTypeText(ATypeText), FFunctionText(AFuncText)
{}

void TAccessoryQuantity::Clear()
{
    FArticle.clear();
    FTypeText.clear();
    FFunctionText.clear();
    FQuantity = 0;
}

TAccessoryQuantity* TAccessoryQuantity::Copy() const
{
    return new TAccessoryQuantity(FQuantity, FArticle, FFunctionText, FTypeText);
}

bool TAccessoryQuantity::Equals(const TObject* A) const
{
    // A null A gives false. The quantities are compared exactly, without a tolerance.
    const auto* Other = As<const TAccessoryQuantity>(A);
    return Other && Other->FArticle == FArticle && Other->FTypeText == FTypeText &&
           Other->FFunctionText == FFunctionText && Other->FQuantity == FQuantity;
}

TAccessoryQuantity* TAccessoryList::AddAccessory(double AQuantity, const String& AArticle,
                                                 const String& AFuncText, const String& ATypeText)
{
    auto* A = new TAccessoryQuantity(AQuantity, AArticle, AFuncText, ATypeText);
    Add(A);
    return A;
}

void TAccessoryList::AddItems(const TAccessoryList* AList, int ACount)
{
    if (!AList)
        return;
    // The count is limited to what AList holds: 5 asked of 3 entries copies 3, and 0 copies none.
    const int N = ACount < 0 ? AList->Count() : std::min(ACount, AList->Count());
    for (int I = 0; I < N; ++I)
        Add(AList->Items(I)->Copy());
}

void TAccessoryList::Assign(const TAccessoryList* AccessoryList)
{
    // Without this test Clear would delete the very entries that are to be copied.
    if (AccessoryList == this)
        return;
    Clear();
    AddItems(AccessoryList, -1);
}

TAccessoryList* TAccessoryList::Copy() const
{
    auto* L = new TAccessoryList;
    L->AddItems(this, -1);
    return L;
}

bool TAccessoryList::Equals(const TObject* L) const
{
    const auto* Other = As<const TAccessoryList>(L);
    if (!Other || Other->Count() != Count())
        return false;
    for (int I = 0; I < Count(); ++I)
        if (!Items(I)->Equals(Other->Items(I)))
            return false;
    return true;
}

int TAccessoryList::IndexOf(const String& AArticle) const
{
    for (int I = 0; I < Count(); ++I)
        if (SameText(Items(I)->Article(), AArticle))
            return I;
    return -1;
}

void TAccessoryList::Merge(TAccessoryList* AList, TMergeDirection ADir)
{
    // With 2 entries here, 3 there and mdBothWays, this list grows to 5 and AList receives only
    // the first 2, so its own entries do not come back to it.
    const int Mine = Count();
    const int Theirs = AList ? AList->Count() : 0;
    const bool ToMine = ADir == mdAdoptTheir || ADir == mdBothWays;
    const bool ToTheirs = ADir == mdAdoptMine || ADir == mdBothWays;
    if (Mine == 0 && ToMine) {
        Assign(AList);
    } else if (Theirs > 0 || ADir == mdAdoptTheir) {
        if (ToMine)
            AddItems(AList, Theirs);
        if (ToTheirs && AList)
            AList->AddItems(this, Mine);
    } else if (AList) {
        // Reached only when AList is empty and this list gives, so a plain copy is enough.
        AList->Assign(this);
    }
}

void DoClear(TAccessoryList* AList)
{
    if (!AList)
        return;
    // Clear is virtual, so an entry's override runs before the list drops it.
    for (int I = 0; I < AList->Count(); ++I)
        AList->Items(I)->Clear();
    AList->Clear();
}
