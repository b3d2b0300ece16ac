/*
 * Changes a text's string as a command and keeps the resulting changes to linked texts in an undo
 * list of its own. Execute sets the text before filling that list; Undo restores the text, then
 * rolls the list back. ChangeTextUndoably runs the command in the open session or wraps it in a
 * new one.
 */
#include "editing/ChangeTextCommand.h"

#include "document/Drawing.h"
#include "editing/UndoItem.h"
#include "editing/UndoList.h"
#include "model/GdrText.h"

namespace {

TDrawing* OwnerDrawingOf(const TGdrText* AText)
{
    return dynamic_cast<TDrawing*>(AText->OwnerDrawing());
}

} // namespace

TChangeTextCommand::TChangeTextCommand(TGdrText* AText, const String& ANewValue)
    : FText(AText), FPreviousValue(AText->TheText()), FNewValue(ANewValue),
      FUpdateLinkedTextsUndoList(std::make_unique<TUndoList>(0))
{}

TChangeTextCommand::~TChangeTextCommand() = default;

void TChangeTextCommand::Execute()
{
    FText->SetTheText(FNewValue);
    // With LinkID 0 nothing is added to the list, so Undo can stop after restoring this text.
    if (FText->LinkID() == 0)
        return;
    if (TDrawing* D = OwnerDrawingOf(FText))
        D->UpdateLinkedTexts(FText, FUpdateLinkedTextsUndoList.get(), FText->TheText());
}

void TChangeTextCommand::Undo()
{
    FText->SetTheText(FPreviousValue);
    if (FUpdateLinkedTextsUndoList->Count() == 0)
        return;
    TUndoRun Run{nullptr, nullptr, OwnerDrawingOf(FText), nullptr, nullptr};
    FUpdateLinkedTextsUndoList->UndoAll(Run);
}

void TChangeTextCommand::Execute(TCommandManager& AManager, TGdrText* AText,
                                 const String& ANewValue)
{
    AManager.ExecuteCommand(new TChangeTextCommand(AText, ANewValue));
}

void ChangeTextUndoably(TCommandManager& AManager, TGdrText& AText, const String& ANewValue)
{
    if (AManager.SessionOpen()) {
        TChangeTextCommand::Execute(AManager, &AText, ANewValue);
        return;
    }
    // BeginSession copies the title before the body runs, so the step carries the old string.
    RunInSession(AManager, 0, 0, AText.TheText(),
                 [&] { TChangeTextCommand::Execute(AManager, &AText, ANewValue); });
}
