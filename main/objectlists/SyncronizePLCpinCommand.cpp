/*
 * Runs the pin synchronisation as one undoable step. Execute records the pin's old state in the
 * command's own undo list, then passes the same list to the drawing, which adds the other pins it
 * changes. Undo plays that list back, so it relies on Execute having run.
 */
#include "objectlists/SyncronizePLCpinCommand.h"

#include "objectlists/ObjectListerRows.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/ProjectUndo.h"
#include "editing/UndoItem.h"
#include "editing/UndoList.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Symbol.h"

TSyncronizePLCpinCommand::TSyncronizePLCpinCommand(TConnection* AConn, bool AUpdateRefSymbol,
                                                   bool AUpdatePins, TDrawing* ADrawing)
    : FUndoList(std::make_unique<TUndoList>(0)), FConnection(AConn), FDrawing(ADrawing),
      FUpdateRefSymbol(AUpdateRefSymbol), FUpdatePins(AUpdatePins)
{}

TSyncronizePLCpinCommand::~TSyncronizePLCpinCommand() = default;

void TSyncronizePLCpinCommand::Execute()
{
    // Without a drawing or an owning symbol nothing is changed or recorded.
    TGdrSymbol* S = OwnerOf(FConnection);
    if (!FDrawing || !S)
        return;
    const String Address =
        FConnection->PinTexts() ? FConnection->PinTexts()->StringPinFunction() : String();
    // The synchronisation records the other pins it changes, not this one; its texts from the
    // counterpart would stay after an undo.
    AddChangeUndoItem(FUndoList.get(), PageOfSymbol(S),
                      std::unique_ptr<TObject>(FConnection->Copy()), FConnection);
    FDrawing->SyncronizePLCpin(nullptr, PageOfSymbol(S), S, FConnection, Address, FUpdateRefSymbol,
                               FUpdatePins, FUndoList.get());
}

void TSyncronizePLCpinCommand::Undo()
{
    // An empty list means Execute returned early or never ran, so there is nothing to put back.
    if (FUndoList->Count() == 0)
        return;
    TUndoRun Run{nullptr, PageOfSymbol(OwnerOf(FConnection)), FDrawing, nullptr, nullptr};
    FUndoList->UndoAll(Run);
}
