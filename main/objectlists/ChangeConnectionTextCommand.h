#pragma once

// The undoable change of a pin text (name, function, label, description). A PLC pin's change is
// followed by the synchronisation of its counterpart, undone with it.

#include "editing/Commands.h"

#include "foundation/SharedTypes.h"

#include <memory>

class TConnection;
class TGdrText;
class TSyncronizePLCpinCommand;

// What follows a pin text change: for an input or output pin of a PLC or PLC reference symbol,
// the synchronisation with the counterpart (a changed function takes the references along).
class TPostConnectionChangedCommand : public TUndoableCommand {
public:
    TPostConnectionChangedCommand(TGdrText* AText, TConnection* AConnection);
    ~TPostConnectionChangedCommand() override;
    void Execute() override;
    void Undo() override;
    void Redo() override { Execute(); }

    std::unique_ptr<TSyncronizePLCpinCommand> FPLCSyncCommand;
    TConnection* FConnection;
    TGdrText* FText;

private:
    // The owner symbol's cross references out (false) or in again (true), for a changed function.
    void UpdateReferences(bool AInclude) const;
};

class TChangeConnectionTextCommand : public TUndoableCommand {
public:
    // "TextType not allowed" for any type but the pin texts. Takes the previous value now.
    TChangeConnectionTextCommand(TConnection* AConnection, const String& ANewValue,
                                 TMainTextType ATextType);
    ~TChangeConnectionTextCommand() override;
    void Execute() override;
    void Undo() override;
    void Redo() override { Execute(); }

    TConnection* FConnection;
    TMainTextType FTextType;
    String FPreviousValue;
    String FNewValue;
    std::unique_ptr<TPostConnectionChangedCommand> FPostCommand;
};
