#pragma once

// What the project's data-field services ask of the dialogs.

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
