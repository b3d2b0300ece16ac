#pragma once

// What the project's data-field services ask of the dialogs and the undo layer.

#include "platform/rtl/Types.h"

#include <functional>
#include <memory>

class TDocPage;
class TGdrText;
class TObject;
class TStrings;

// The answers of the missing-fields question (modal results).
constexpr int MissingFieldsYes = 6;
constexpr int MissingFieldsNo = 7;
constexpr int MissingFieldsCancel = 2;

// Lists the project and page data-field names a project lacks and asks whether to add them;
// returns a modal result. Registered by the data dialogs; unregistered, the question is
// answered Cancel.
using TMissingFieldsDialog =
    std::function<int(const TStrings* AProjectNames, const TStrings* ALocalNames)>;
void SetMissingFieldsDialog(TMissingFieldsDialog ADialog);
bool HasMissingFieldsDialog();
int ShowMissingFieldsDialog(const TStrings* AProjectNames, const TStrings* ALocalNames);

// Adds an undo item "change" of AText on APage to AUndoList, with ACopy (the text before the
// change, handed over). Registered by the editing layer; a change that must record undo items
// raises EInvalidOpException without it, before anything changes.
using TTextChangeUndoHook = std::function<void(TObject* AUndoList, TDocPage* APage,
                                               std::unique_ptr<TGdrText> ACopy, TGdrText* AText)>;
void SetTextChangeUndoHook(TTextChangeUndoHook AHook);
bool HasTextChangeUndoHook();
// Records the change of AText through the hook; nothing without AUndoList, and
// EInvalidOpException when one is given and the hook is missing.
void AddTextChangeUndoItem(TObject* AUndoList, TDocPage* APage, TGdrText* AText);
