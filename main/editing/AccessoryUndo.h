#pragma once

// The accessory list of a symbol's component as an undo record: a uf_Change item on the symbol
// whose change record is a TAccessoryData puts the list back into whatever component the symbol
// has then (the component itself may have been replaced by then; the symbol stays).

#include "model/MainObject.h"

#include <memory>

class TAccessoryList;
class TDocPage;
class TGdrSymbol;
class TUndoList;

class TAccessoryData : public TMainObject {
public:
    TAccessoryData(std::unique_ptr<TAccessoryList> AList, bool AHadComponent);
    ~TAccessoryData() override;
    TAccessoryData(const TAccessoryData&) = delete;
    TAccessoryData& operator=(const TAccessoryData&) = delete;
    // A copy of the list; nil: the component had none.
    std::unique_ptr<TAccessoryList> FList;
    // False: the symbol had no component; the temporary one made to carry a list goes again.
    bool FHadComponent;
};

// The record of ASymbol's accessories as they are now.
std::unique_ptr<TAccessoryData> AccessoriesOf(const TGdrSymbol& ASymbol);
// ASymbol's accessories become those of the record (its list is taken).
void RestoreAccessories(TGdrSymbol& ASymbol, TAccessoryData& AData);
// Records ASymbol's accessories, before they change, as one item of AStep.
void RecordAccessories(TUndoList& AStep, TDocPage* APage, TGdrSymbol* ASymbol);
