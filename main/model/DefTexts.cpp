/*
 * Builds and keeps a list in which a text's slot number is its type number: the constructor fills
 * the slots in type order, and SetText and CopyDefTexts exchange single slots through ReplaceSlot,
 * which deletes the displaced text.
 */
#include "model/DefTexts.h"

namespace {

constexpr Integer DefaultTextHeight = 25;

} // namespace

TDefTexts::TDefTexts() : TTexts(MainTextTypeCount)
{
    for (int I = 0; I < MainTextTypeCount; ++I) {
        auto* T = new TGdrText(String(), 0, DefaultTextHeight, 0, to_LB, 0, T3DLongPoint{});
        T->SetTextType(TMainTextType(I));
        Add(T);
    }
}

TGdrText* TDefTexts::GetText(Integer ATextType) const
{
    if (ATextType < 0 || ATextType >= Count())
        ATextType = 0;
    return Items(ATextType);
}

void TDefTexts::SetText(const TGdrText* AText)
{
    if (!AText)
        return;
    const int Slot = AText->TextType();
    // Without the last test, handing in the slot's own text would delete the object the caller
    // still holds.
    if (Slot >= 0 && Slot < Count() && Items(Slot) != AText)
        ReplaceSlot(Slot, AText->Copy());
}

void TDefTexts::ReplaceSlot(int ASlot, TGdrText* AText)
{
    TGdrText* Old = Items(ASlot);
    SetItem(ASlot, AText);
    delete Old;
}

TDefTexts* TDefTexts::CopyDefTexts() const
{
    auto* Result = new TDefTexts;
    for (int I = 0; I < Count() && I < Result->Count(); ++I)
        if (const TGdrText* T = Items(I))
            Result->ReplaceSlot(I, T->Copy());
    return Result;
}
