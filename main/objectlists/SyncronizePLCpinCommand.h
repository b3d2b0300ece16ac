#pragma once

// The undoable synchronisation of a PLC pin with its counterpart (the PLC reference symbol's pin
// or the PLC module's). The pin and every pin the synchronisation changes are recorded and put
// back by undo.

#include "editing/Commands.h"

#include <memory>

class TConnection;
class TDrawing;
class TUndoList;

class TSyncronizePLCpinCommand : public TUndoableCommand {
public:
    TSyncronizePLCpinCommand(TConnection* AConn, bool AUpdateRefSymbol, bool AUpdatePins,
                             TDrawing* ADrawing);
    ~TSyncronizePLCpinCommand() override;
    void Execute() override;
    void Undo() override;
    void Redo() override { Execute(); }

    std::unique_ptr<TUndoList> FUndoList;
    TConnection* FConnection;
    TDrawing* FDrawing;
    bool FUpdateRefSymbol;
    bool FUpdatePins;
};
