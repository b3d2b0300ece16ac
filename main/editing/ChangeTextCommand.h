#pragma once

// The undoable change of a text's string. The other texts of its link group follow, and their
// changes are undone with it.

#include "editing/Commands.h"

#include <memory>

class TGdrText;

class TChangeTextCommand : public TUndoableCommand {
public:
    // Takes the previous value now: make the command right before it runs.
    TChangeTextCommand(TGdrText* AText, const String& ANewValue);
    ~TChangeTextCommand() override;
    void Execute() override;
    void Undo() override;
    // Runs Execute again, so the linked texts follow a redo too.
    void Redo() override { Execute(); }
    static void Execute(TCommandManager& AManager, TGdrText* AText, const String& ANewValue);

    TGdrText* FText;
    String FPreviousValue;
    String FNewValue;
    std::unique_ptr<TUndoList> FUpdateLinkedTextsUndoList;
};

// The undoable text change of TGdrText: inside the caller's session when one is open, else a
// step of its own titled with the text.
void ChangeTextUndoably(TCommandManager& AManager, TGdrText& AText, const String& ANewValue);
