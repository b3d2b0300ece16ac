/*
 * Computes the reference texts along a page from two rulers, one horizontal and one vertical,
 * which TPageReference owns. A ruler stores only its first text, count, spacing and positions; the
 * other texts are counted up from the first on each query, so a changed setting shows at once. One
 * ruler can be named the main one, and the main-text methods go through it.
 */
#include "project/document/PageReference.h"

#include "foundation/Counters.h"

TBasePageRef::TBasePageRef(bool AHorizontal) : TStatusObject(pr_UpCount)
{
    SetHorizontal(AHorizontal);
}

TBasePageRef* TBasePageRef::Copy() const
{
    auto* R = new TBasePageRef(Horizontal());
    R->LStatus = LStatus;
    R->FPosition = FPosition;
    R->FRefPosition = FRefPosition;
    R->FSpacing = FSpacing;
    R->FNumber = FNumber;
    R->FFirstRef = FFirstRef;
    return R;
}

int TBasePageRef::SizeIs() const
{
    return int(sizeof(TBasePageRef)) + FFirstRef.length() + 1;
}

void TBasePageRef::CopyDefParms(const TBasePageRef* ARef, bool WithFirstRef)
{
    if (!ARef)
        return;
    FSpacing = ARef->FSpacing;
    FNumber = ARef->FNumber;
    // Of the flags only the counting direction is taken over; the orientation and the active state
    // stay as they are here.
    SetUpCount(ARef->UpCount());
    FPosition = ARef->FPosition;
    FRefPosition = ARef->FRefPosition;
    if (WithFirstRef)
        FFirstRef = ARef->FFirstRef;
}

void TBasePageRef::GetRefTextAndPos(Integer AIndex, T3DLongPoint& APos, String& AText) const
{
    // APos and AText stay untouched for an inactive ruler or an index out of range, so callers
    // must set them beforehand.
    if (!Active() || AIndex < 0 || AIndex >= FNumber)
        return;
    // The index counts texts and the step counts places. Counting down with 5 entries, position
    // 1000 and spacing 500, index 1 gets step 3 and lies at 2500, while index 4 lies at 1000.
    const Integer Step = UpCount() ? AIndex : FNumber - 1 - AIndex;
    // Computed in 64 bits so that the product cannot overflow before the sum is narrowed.
    const qint64 Along = qint64(Horizontal() ? FPosition.X : FPosition.Y) + qint64(Step) * FSpacing;
    APos = {FPosition.X, FPosition.Y, 0};
    (Horizontal() ? APos.X : APos.Y) = Integer(Along);
    AText = AIndex == 0
                ? FFirstRef
                : IncrementCounterText(FFirstRef, true, GuessCounterType(FFirstRef), AIndex, false);
}

String TBasePageRef::LastRef() const
{
    if (!Active() || FNumber <= 0)
        return FFirstRef;
    // The last text is one step less than the count away: with 5 entries it is 4 steps after the
    // first.
    return IncrementCounterText(FFirstRef, true, GuessCounterType(FFirstRef), FNumber - 1, false);
}

TPageReference::TPageReference()
    : TStatusObject(pr_MasterRef), FXRef(new TBasePageRef(true)), FYRef(new TBasePageRef(false))
{}

TPageReference::~TPageReference()
{
    delete FXRef;
    delete FYRef;
}

TPageReference* TPageReference::Copy() const
{
    auto* R = new TPageReference();
    R->LStatus = LStatus;
    // Installs the copied ruler and frees the one the constructor made.
    delete std::exchange(R->FXRef, FXRef->Copy());
    delete std::exchange(R->FYRef, FYRef->Copy());
    R->FMainRef = FMainRef;
    return R;
}

int TPageReference::SizeIs() const
{
    return int(sizeof(TPageReference)) + FXRef->SizeIs() + FYRef->SizeIs();
}

void TPageReference::CopyDefParms(const TPageReference* ARef)
{
    if (!ARef)
        return;
    const bool BothMasters = MasterRef() && ARef->MasterRef();
    // A first text is taken over when both sides are masters, or when neither side has that
    // direction as its main one. If the source's main direction is horizontal and this object is
    // no master, the X ruler keeps its own first text.
    const auto TakesFirst = [&](TMainRefDir ADir) {
        return BothMasters || (FMainRef != ADir && ARef->FMainRef != ADir);
    };
    FXRef->CopyDefParms(ARef->FXRef, TakesFirst(mr_Horizontal));
    FYRef->CopyDefParms(ARef->FYRef, TakesFirst(mr_Vertical));
}

void TPageReference::SetMainRef(TMainRefDir Value)
{
    // Naming a main ruler switches it on; the former main ruler is not switched off.
    if (Value == mr_Horizontal)
        FXRef->SetActive(true);
    else if (Value == mr_Vertical)
        FYRef->SetActive(true);
    FMainRef = Value;
}

bool TPageReference::Active() const
{
    return FXRef->Active() || FYRef->Active();
}

void TPageReference::SetActive(bool Value)
{
    // True does nothing, since it would not tell which ruler to switch on.
    if (Value)
        return;
    FXRef->SetActive(false);
    FYRef->SetActive(false);
}

TBasePageRef* TPageReference::MainRuler() const
{
    switch (FMainRef) {
    case mr_Horizontal:
        return FXRef;
    case mr_Vertical:
        return FYRef;
    default:
        // Without a main ruler the text getters return an empty string and the setter does
        // nothing.
        return nullptr;
    }
}

String TPageReference::MainFirstref() const
{
    const TBasePageRef* R = MainRuler();
    return R ? R->FirstRef() : String();
}

void TPageReference::SetMainFirstref(const String& Value)
{
    if (TBasePageRef* R = MainRuler())
        R->SetFirstRef(Value);
}

String TPageReference::MainLastRef() const
{
    const TBasePageRef* R = MainRuler();
    return R ? R->LastRef() : String();
}
