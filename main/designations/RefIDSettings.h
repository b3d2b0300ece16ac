#pragma once

// The settings the designation code reads. Without a settings object (tool programs, code run
// before start-up) they answer the defaults of the key table, the values of an empty settings
// file.

#include "foundation/DefsObject.h"

// A one-character setting; an empty value reads as a blank, which stands for "none".
QChar RefIDSettingChar(TKvnKey AKey);
bool RefIDSettingBool(TKvnKey AKey);
// FuncPreText, LocPreText or ProdPreText; EAspects for any other value.
QChar RefIDAspectPreText(TAspectKind AAspect);
// The settings a built designation text depends on, as one value: texts built while it is the
// same are the same (caches of built texts compare it).
int RefIDTextSettings();
