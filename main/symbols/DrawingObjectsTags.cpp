// The data-tag and linked-text operations of a container: forwarded to its symbols, free texts
// and lines.

#include "platform/rtl/Exceptions.h"
#include "symbols/DrawingObjects.h"

namespace {

TSymbolListTagServices& Services()
{
    // Created at the first call, so a registration made during static initialisation elsewhere
    // finds it ready.
    static TSymbolListTagServices S;
    return S;
}

} // namespace

void SetSymbolListTagServices(TSymbolListTagServices AServices)
{
    Services() = std::move(AServices);
}

bool HasSymbolListTagServices()
{
    // One member stands for the whole set, so a registration has to fill the others as well;
    // SetDataList and GetDataList are tested separately where they are used.
    return bool(Services().HasDataTagNos);
}

// Nil means that there are no symbols, and callers then skip that part. The operations call this
// first, so the exception comes before texts or lines are changed.
const TSymbolListTagServices* TDrawingObjects::TagServices() const
{
    if (!HasSymbols())
        return nullptr;
    if (!HasSymbolListTagServices())
        throw EInvalidOpException(
            QStringLiteral("The data tags of symbols cannot be reached: the symbols' tag "
                           "operations are not registered"));
    return &Services();
}

bool TDrawingObjects::HasDataTagNos() const
{
    const TSymbolListTagServices* S = TagServices();
    // A pure question, so it may stop at the first hit, unlike the setters below.
    return (S && S->HasDataTagNos(*FSymbols)) || (HasTexts() && FTexts->HasDataTagNos()) ||
           (HasLines() && FLines->HasDataTagNos());
}

bool TDrawingObjects::SetDataTagNos()
{
    const TSymbolListTagServices* S = TagServices();
    bool Any = S && S->SetDataTagNos(*FSymbols);
    // The call precedes || Any so that the texts are numbered even when the symbols already
    // returned true; the lines follow the same pattern.
    if (HasTexts())
        Any = FTexts->SetDataTagNos() || Any;
    if (HasLines())
        Any = FLines->SetDataTagNos() || Any;
    return Any;
}

void TDrawingObjects::ClearDataTagNos()
{
    const TSymbolListTagServices* S = TagServices();
    // Each list is asked first and cleared only when it has tag numbers.
    if (S && S->HasDataTagNos(*FSymbols))
        S->ClearDataTagNos(*FSymbols);
    if (HasTexts() && FTexts->HasDataTagNos())
        FTexts->ClearDataTagNos();
    if (HasLines() && FLines->HasDataTagNos())
        FLines->ClearDataTagNos();
}

bool TDrawingObjects::SetDataTagGroup(Integer AGroupNo, bool CleanText)
{
    const TSymbolListTagServices* S = TagServices();
    bool Any = S && S->SetDataTagGroup(*FSymbols, AGroupNo, CleanText);
    if (HasTexts())
        Any = FTexts->SetDataTagGroup(AGroupNo, CleanText) || Any;
    if (HasLines())
        Any = FLines->SetDataTagGroup(AGroupNo, CleanText) || Any;
    return Any;
}

bool TDrawingObjects::SubDrawingSectionFound(Integer SecNo) const
{
    const TSymbolListTagServices* S = TagServices();
    return (S && S->GroupNoFound(*FSymbols, SecNo)) ||
           (HasTexts() && FTexts->GroupNoFound(SecNo)) ||
           (HasLines() && FLines->GroupNoFound(SecNo));
}

void TDrawingObjects::LinkIDFindTexts(Integer ALinkID, TObjectList*& FoundTexts) const
{
    // The finders take a non-const owner, though this method itself changes nothing in the
    // container.
    auto* Self = const_cast<TDrawingObjects*>(this);
    if (const TSymbolListTagServices* S = TagServices())
        S->LinkIDFindTexts(*FSymbols, Self, ALinkID, FoundTexts);
    if (HasTexts())
        FTexts->LinkIDFindTexts(Self, Self, ALinkID, FoundTexts);
    if (HasLines())
        FLines->LinkIDFindTexts(Self, Self, ALinkID, FoundTexts);
}

void TDrawingObjects::GetLinkedTexts(TTexts*& FoundTexts) const
{
    if (const TSymbolListTagServices* S = TagServices())
        S->GetLinkedTexts(*FSymbols, FoundTexts);
    if (HasTexts())
        FTexts->GetLinkedTexts(FoundTexts);
    if (HasLines())
        FLines->GetLinkedTexts(FoundTexts);
}

void TDrawingObjects::CreateNewTextLinkIDs(Integer& MaxTextLinkID)
{
    TTexts* Linked = nullptr;
    // Texts from symbols, free texts and lines are gathered in one list first, so a single run of
    // MaxTextLinkID numbers them together.
    GetLinkedTexts(Linked);
    TBorrowedList<TTexts> Keep(Linked);
    if (Linked)
        Linked->CreateNewTextLinkIDs(MaxTextLinkID);
}
