#pragma once

// The undoable change of a data field's value in a symbol or a line, and the undoable addition of
// a data field to a line. The field's name stays; only its value changes.

#include "editing/Commands.h"

class TDataField;
class TDrawing;
class TGdrLine;
class TGdrSymbol;

// The value of the field at an index of an owner's data-field list.
template <class TOwner> class TChangeDatafieldValueCommand : public TUndoableCommand {
public:
    // Takes the previous value now: make the command right before it runs.
    TChangeDatafieldValueCommand(TOwner* AOwner, const String& ANewValue, int ADatafieldIndex);
    void Execute() override;
    void Undo() override;
    // The history redoes a step through this; a redo that did nothing would lose the change.
    void Redo() override { Execute(); }

    TOwner* FOwner;
    int FDatafieldIndex;
    String FPreviousValue;
    String FNewValue;

private:
    TDataField* Field() const;
};

using TChangeSymbolDatafieldValueCommand = TChangeDatafieldValueCommand<TGdrSymbol>;
using TChangeLineDatafieldValueCommand = TChangeDatafieldValueCommand<TGdrLine>;

// Appends a field of the project's default data-field layout to a line's data-field list.
class TAddLineDatafieldCommand : public TUndoableCommand {
public:
    TAddLineDatafieldCommand(TGdrLine* ALine, const String& AValue, const String& AName,
                             TDrawing* ADrawing);
    void Execute() override;
    // Removes the last field of the line, the one Execute added.
    void Undo() override;
    void Redo() override { Execute(); }

    TGdrLine* FLine;
    TDrawing* FDrawing;
    String FName;
    String FValue;
};
