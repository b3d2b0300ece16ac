/*
 * Changes the value of one data field in a symbol or line, or appends a new field to a line, with
 * undo for both. Fields are found by their position in the owner's list and no field pointer is
 * kept, so undo and redo rely on the list having the same order as when the command ran.
 */
#include "objectlists/ChangeDatafieldValueCommand.h"

#include "document/Drawing.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/Symbol.h"

template <class TOwner>
TChangeDatafieldValueCommand<TOwner>::TChangeDatafieldValueCommand(TOwner* AOwner,
                                                                   const String& ANewValue,
                                                                   int ADatafieldIndex)
    : FOwner(AOwner), FDatafieldIndex(ADatafieldIndex), FNewValue(ANewValue)
{
    if (TDataField* F = Field())
        FPreviousValue = F->DataStr();
}

// Looks the field up afresh on each call. In a list of three, indexes 0 to 2 give a field, while 3
// or -1 gives null and the callers then leave the values alone.
template <class TOwner> TDataField* TChangeDatafieldValueCommand<TOwner>::Field() const
{
    TDataFields* Fields = FOwner->DataFields();
    if (!Fields || FDatafieldIndex < 0 || FDatafieldIndex >= Fields->Count())
        return nullptr;
    return Fields->GetItem(FDatafieldIndex);
}

template <class TOwner> void TChangeDatafieldValueCommand<TOwner>::Execute()
{
    if (TDataField* F = Field())
        F->SetDataText(FNewValue);
    // The owner is marked as changed even if no field was found.
    FOwner->Changed();
}

template <class TOwner> void TChangeDatafieldValueCommand<TOwner>::Undo()
{
    if (TDataField* F = Field())
        F->SetDataText(FPreviousValue);
}

// The template's bodies are in this source file, so other files can link only against the owner
// types instantiated here. A further owner type needs its own line.
template class TChangeDatafieldValueCommand<TGdrSymbol>;
template class TChangeDatafieldValueCommand<TGdrLine>;

TAddLineDatafieldCommand::TAddLineDatafieldCommand(TGdrLine* ALine, const String& AValue,
                                                   const String& AName, TDrawing* ADrawing)
    : FLine(ALine), FDrawing(ADrawing), FName(AName), FValue(AValue)
{}

void TAddLineDatafieldCommand::Execute()
{
    TDataFields* Fields = FLine->DataFields();
    if (!Fields)
        return;
    // Without a drawing, its default texts or a default of this type, the fixed layout below is
    // used instead.
    const TGdrText* Def =
        FDrawing && FDrawing->DefTexts() ? FDrawing->DefTexts()->GetText(tt_DataField) : nullptr;
    auto* F = Def ? new TDataField(FName, Def->StoredWidth(), Def->Height(), Def->Direction(),
                                   Def->Origin(), Def->PenIndex(), Def->Position())
                  : new TDataField(FName, 0, 25, 0, to_LB, 0, {0, 0, 0});
    Fields->Add(F);
    F->SetDataText(FValue);
    FLine->Changed();
}

// Takes the last field without checking its name, so anything appended later must be undone first.
void TAddLineDatafieldCommand::Undo()
{
    TDataFields* Fields = FLine->DataFields();
    if (Fields && Fields->Count() > 0)
        Fields->AtDispose(Fields->Count() - 1);
}
