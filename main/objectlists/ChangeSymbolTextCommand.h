#pragma once

// The undoable change of one of a symbol's four texts (name, type, article, function). The other
// texts of its link group follow; a new article refreshes the symbol's database fields.

#include "editing/Commands.h"

#include "foundation/SharedTypes.h"

#include <memory>
#include <vector>

class TGdrSymbol;
class TUndoList;

class TChangeSymbolTextCommand : public TUndoableCommand {
public:
    // "TextType not allowed" for any type but the symbol texts. Marks the symbol changed and
    // takes the previous value now: make the command right before it runs.
    TChangeSymbolTextCommand(TGdrSymbol* ASymbol, const String& ANewValue, TMainTextType ATextType);
    ~TChangeSymbolTextCommand() override;
    void Execute() override;
    void Undo() override;
    void Redo() override { Execute(); }
    static void Execute(TCommandManager& AManager, TGdrSymbol* ASymbol, TMainTextType ATextType,
                        const String& ANewValue);

    TGdrSymbol* FSymbol;
    TMainTextType FTextType;
    String FPreviousValue;
    String FNewValue;
    std::unique_ptr<TUndoList> FUpdateLinkedTextsUndoList;

private:
    void RefreshDatabaseFields();
    // The data-field values before the database refresh, restored by the undo.
    std::vector<String> FDatabaseValues;
    bool FDatabaseRefreshed = false;
};

// Raises "TextType not allowed" unless AFirst <= AType <= ALast.
void CheckTextType(TMainTextType AType, TMainTextType AFirst, TMainTextType ALast);
