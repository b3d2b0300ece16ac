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
    // Undoes the synchronisation; the pin text command around it takes the references along.
    void Undo() override;
    void Redo() override { Execute(); }
    // The owner symbol's cross references out (false) or in again (true), for a changed function.
    void UpdateReferences(bool AInclude) const;

    std::unique_ptr<TSyncronizePLCpinCommand> FPLCSyncCommand;
    TConnection* FConnection;
    TGdrText* FText;

private:
    // Kept apart from the text: an undo that puts the pin back may replace its text objects.
    TMainTextType FTextType;
};

class TChangeConnectionTextCommand : public TUndoableCommand {
public:
    // "TextType not allowed" for any type but the pin texts. Takes the previous value now.
    TChangeConnectionTextCommand(TConnection* AConnection, const String& ANewValue,
                                 TMainTextType ATextType);
    ~TChangeConnectionTextCommand() override;
    void Execute() override;
    // The synchronisation first, then the text: the reverse of Execute, so the pin's own
    // synchronised texts and the references end as they were.
    void Undo() override;
    void Redo() override { Execute(); }

    TConnection* FConnection;
    TMainTextType FTextType;
    String FPreviousValue;
    String FNewValue;
    std::unique_ptr<TPostConnectionChangedCommand> FPostCommand;
};
