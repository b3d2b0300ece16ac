/*
 * Sets a pin's text and then runs a second command that brings the counterpart of a PLC input or
 * output pin into line. The outer command owns the follow-up, and the follow-up owns the
 * synchronisation. Whether that innermost command exists tells the outer undo if there are cross
 * references to take out and enter again.
 */
#include "objectlists/ChangeConnectionTextCommand.h"

#include "objectlists/ChangeSymbolTextCommand.h"
#include "objectlists/ObjectListerRows.h"
#include "objectlists/SyncronizePLCpinCommand.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/IOStatus.h"
#include "symbols/Symbol.h"

namespace {

bool IsPlcType(TSymbolType T)
{
    return T == st_Plc || T == st_PlcRef;
}

TGdrText* PinText(const TConnection* C, TMainTextType AType)
{
    return C->PinTexts() ? C->PinTexts()->GetPinText(AType) : nullptr;
}

} // namespace

// ---- the PLC follow-up

TPostConnectionChangedCommand::TPostConnectionChangedCommand(TGdrText* AText,
                                                             TConnection* AConnection)
    : FConnection(AConnection), FText(AText), FTextType(AText->TextType())
{}

// Defined here, where the synchronisation command is a complete type: the header only declares it,
// and the unique pointer needs the full type to delete it.
TPostConnectionChangedCommand::~TPostConnectionChangedCommand() = default;

// Does nothing for other text types or when the symbol has no drawing, so callers need not test
// for either.
void TPostConnectionChangedCommand::UpdateReferences(bool AInclude) const
{
    TGdrSymbol* S = OwnerOf(FConnection);
    if (TDrawing* D = DrawingOfSymbol(S); D && FTextType == tt_PinFunction)
        D->UpdateReference(nullptr, AInclude, S, 0, PageOfSymbol(S));
}

void TPostConnectionChangedCommand::Execute()
{
    // Dropping an earlier synchronisation first means that an early return below leaves null, and
    // Undo then has nothing to reverse.
    FPLCSyncCommand.reset();
    TGdrSymbol* S = OwnerOf(FConnection);
    TDrawing* D = DrawingOfSymbol(S);
    if (!S || !D || !(IsPlcType(S->SymbolType1()) || IsPlcType(S->SymbolType2())) ||
        !IOStatusInFilter(iof_PLCOutput | iof_PLCInput, FConnection->IOStatusIndex()))
        return;
    UpdateReferences(false);
    // A label change on a symbol whose first type is st_Plc gives true. A function change gives
    // false, and so does a first type of st_PlcRef, whatever the second type is.
    const bool UpdateRefSymbol = S->SymbolType1() != st_PlcRef &&
                                 (FTextType == tt_PinLabel || FTextType == tt_PinDescription);
    FPLCSyncCommand =
        std::make_unique<TSyncronizePLCpinCommand>(FConnection, UpdateRefSymbol, false, D);
    FPLCSyncCommand->Execute();
    UpdateReferences(true);
}

void TPostConnectionChangedCommand::Undo()
{
    if (FPLCSyncCommand)
        FPLCSyncCommand->Undo();
}

// ---- the pin text

TChangeConnectionTextCommand::TChangeConnectionTextCommand(TConnection* AConnection,
                                                           const String& ANewValue,
                                                           TMainTextType ATextType)
    : FConnection(AConnection), FTextType(ATextType), FNewValue(ANewValue)
{
    // An unsuitable type throws here, before any text is read. A pin without texts leaves the
    // previous value empty.
    CheckTextType(ATextType, tt_PinName, tt_PinDescription);
    if (FConnection->PinTexts())
        FPreviousValue = FConnection->PinTexts()->GetPinStringText(ATextType);
}

TChangeConnectionTextCommand::~TChangeConnectionTextCommand() = default;

void TChangeConnectionTextCommand::Execute()
{
    TGdrText* T = PinText(FConnection, FTextType);
    if (!T)
        return;
    T->SetTheText(FNewValue);
    if (TGdrSymbol* S = OwnerOf(FConnection))
        S->Changed();
    // Built anew on every run, redo included, because the text object may differ from the one of
    // the last run. It takes its text type from this object.
    FPostCommand = std::make_unique<TPostConnectionChangedCommand>(T, FConnection);
    FPostCommand->Execute();
}

void TChangeConnectionTextCommand::Undo()
{
    if (!PinText(FConnection, FTextType))
        return;
    // The references were entered for the new address: they follow the pin back.
    const bool Synchronised = FPostCommand && FPostCommand->FPLCSyncCommand;
    if (Synchronised)
        FPostCommand->UpdateReferences(false);
    if (FPostCommand)
        FPostCommand->Undo();
    // Taken again: putting the pin back may have given it other text objects.
    if (TGdrText* T = PinText(FConnection, FTextType))
        T->SetTheText(FPreviousValue);
    // Entered again only after the old text is back, so the references are made from the restored
    // pin.
    if (Synchronised)
        FPostCommand->UpdateReferences(true);
}
