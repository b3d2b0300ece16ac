#pragma once
// What the program's file dialogs share: name filters from the language texts' pairs, and the
// project lock files kept out of the listing.

#include "platform/rtl/Types.h"

#include <QStringList>

class QFileDialog;

// "a|b|c|d" pairs as Qt's name filters: "a (b)", masks separated by ";" become blanks; a mask
// list in parentheses at the end of a description is dropped, so each shows once.
QStringList QtNameFilters(const String& AFilter);

// A lock file ("~$Plant.PRO") matches the projects' mask but is no project: the dialog does not
// list it. Only Qt's own dialog takes a filter; a platform dialog lists what it lists.
void HideProjectLockFiles(QFileDialog& ADialog);
