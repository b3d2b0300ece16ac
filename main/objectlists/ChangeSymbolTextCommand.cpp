/*
 * Changes one text of a symbol and carries the change on to linked texts and, for an article, to
 * the database fields. Each of these effects keeps its own undo data: the previous text, a private
 * undo list and a copy of the field values. Undo puts them back in the order they were made.
 */
#include "objectlists/ChangeSymbolTextCommand.h"

#include "objectlists/ObjectListerRows.h"

#include "database/library/client/KvnDBDlg.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "editing/UndoItem.h"
#include "editing/UndoList.h"
#include "library/DBUpdate.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/Symbol.h"

namespace {

TGdrText* SymbolText(const TGdrSymbol* S, TMainTextType AType)
{
    return S->SymbolTexts() ? S->SymbolTexts()->GetSymbText(AType) : nullptr;
}

} // namespace

// Both ends are allowed. The test compares enum values, so it depends on the permitted types
// standing next to each other in the enum's order.
void CheckTextType(TMainTextType AType, TMainTextType AFirst, TMainTextType ALast)
{
    if (AType < AFirst || AType > ALast)
        throw Exception(QStringLiteral("TextType not allowed"));
}

TChangeSymbolTextCommand::TChangeSymbolTextCommand(TGdrSymbol* ASymbol, const String& ANewValue,
                                                   TMainTextType ATextType)
    : FSymbol(ASymbol), FTextType(ATextType), FNewValue(ANewValue)
{
    // Comes first so that a refused type throws before the symbol is marked as changed.
    CheckTextType(ATextType, tt_SymbolName, tt_SymbolFunction);
    FSymbol->Changed();
    if (FSymbol->SymbolTexts())
        FPreviousValue = FSymbol->SymbolTexts()->GetSymbStringText(ATextType);
    FUpdateLinkedTextsUndoList = std::make_unique<TUndoList>(0);
}

TChangeSymbolTextCommand::~TChangeSymbolTextCommand() = default;

void TChangeSymbolTextCommand::Execute()
{
    TGdrText* T = SymbolText(FSymbol, FTextType);
    if (T)
        T->SetTheText(FNewValue);
    if (TDocPage* P = PageOfSymbol(FSymbol))
        P->Changed();
    // Zero means that the text has no link. The changes made to linked texts are recorded in this
    // command's own list, from which Undo reverses them.
    if (T && T->LinkID() != 0)
        if (TDrawing* D = DrawingOfSymbol(FSymbol))
            D->UpdateLinkedTexts(T, FUpdateLinkedTextsUndoList.get(), T->TheText());
    if (FTextType == tt_SymbolArticle)
        RefreshDatabaseFields();
}

void TChangeSymbolTextCommand::RefreshDatabaseFields()
{
    // An article that the database does not find leaves the fields untouched, and Undo then has
    // none to restore.
    if (!FSymbol->HasSymbolDBDataFields() || kvndbdlg::FindDBArticle(FNewValue) <= 0)
        return;
    kvndbdlg::GetFieldValues();
    FDatabaseValues.clear();
    const TDataFields* Fields = FSymbol->DataFields();
    // The values must be saved before the update at the end overwrites them. They are kept by
    // position.
    for (int I = 0; Fields && I < Fields->Count(); ++I)
        FDatabaseValues.push_back(Fields->GetItem(I)->DataStr());
    FDatabaseRefreshed = true;
    UpdateSymbolDBDataFields(FSymbol);
}

void TChangeSymbolTextCommand::Undo()
{
    if (TGdrText* T = SymbolText(FSymbol, FTextType))
        T->SetTheText(FPreviousValue);
    if (FUpdateLinkedTextsUndoList->Count() > 0) {
        TUndoRun Run{nullptr, nullptr, DrawingOfSymbol(FSymbol), nullptr, nullptr};
        FUpdateLinkedTextsUndoList->UndoAll(Run);
    }
    // The database refresh went with the article: its fields come back with it.
    if (FDatabaseRefreshed) {
        const TDataFields* Fields = FSymbol->DataFields();
        // Both limits are needed because the number of fields may have changed: with five values
        // saved and three fields present, only the first three are restored.
        for (int I = 0; Fields && I < Fields->Count() && I < int(FDatabaseValues.size()); ++I)
            Fields->GetItem(I)->SetDataText(FDatabaseValues[size_t(I)]);
        // Cleared so that the saved values are put back once per refresh; a redo that refreshes
        // again sets it anew.
        FDatabaseRefreshed = false;
    }
}

void TChangeSymbolTextCommand::Execute(TCommandManager& AManager, TGdrSymbol* ASymbol,
                                       TMainTextType ATextType, const String& ANewValue)
{
    // The constructor reads the old text, so the command is created right before it is run. Its
    // value and type arguments come in the reverse order of this method's.
    AManager.ExecuteCommand(new TChangeSymbolTextCommand(ASymbol, ANewValue, ATextType));
}
