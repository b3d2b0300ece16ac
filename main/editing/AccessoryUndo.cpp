/*
 * Takes a copy of the accessories of a symbol's component and later puts it back, so that a change
 * to them can be undone. The record has to be taken before the change, as it copies the list as it
 * stands.
 */
#include "editing/AccessoryUndo.h"

#include "editing/UndoList.h"
#include "symbols/Accessory.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Symbol.h"

TAccessoryData::TAccessoryData(std::unique_ptr<TAccessoryList> AList, bool AHadComponent)
    : FList(std::move(AList)), FHadComponent(AHadComponent)
{}

TAccessoryData::~TAccessoryData() = default;

std::unique_ptr<TAccessoryData> AccessoriesOf(const TGdrSymbol& ASymbol)
{
    const TElComponent* C = ASymbol.Component();
    const TAccessoryList* L = C ? C->Accessories() : nullptr;
    // A component without a list gives a nil list but true, which keeps it apart from a symbol
    // without a component.
    return std::make_unique<TAccessoryData>(
        std::unique_ptr<TAccessoryList>(L ? L->Copy() : nullptr), C != nullptr);
}

void RestoreAccessories(TGdrSymbol& ASymbol, TAccessoryData& AData)
{
    if (AData.FHadComponent) {
        SetSymbolAccessories(&ASymbol, std::move(AData.FList));
        return;
    }
    TElComponent* C = ASymbol.Component();
    if (C && C->IsTemporary()) {
        // Detached first, so the symbol holds no pointer to the deleted component.
        ASymbol.SetComponent(nullptr);
        delete C;
    } else if (C) {
        // Registered since: the registry's component stays, with an empty list.
        C->SetAccessories(new TAccessoryList);
    }
}

void RecordAccessories(TUndoList& AStep, TDocPage* APage, TGdrSymbol* ASymbol)
{
    AStep.AddUndoItem(uf_Change, APage, ASymbol, AccessoriesOf(*ASymbol).release());
}
