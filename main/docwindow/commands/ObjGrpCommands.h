#pragma once
// Object-group commands of the document window: the selected object, or every member of the
// highlighted area, into a group or out of its group, each one undo step.

#include "platform/rtl/Types.h"

class QObject;
class TDocWindow;

// Takes the selected object of the current command out of its group (group 0).
void FunctionsRemoveFromObjGrpsClick(TDocWindow& AWindow, QObject* ASender);
// Puts the selected object, or every member of the highlighted area, into the group the sender
// (a menu item) stands for: its "Tag" property, else its action data.
void FunctionsAddToObjGrpsClick(TDocWindow& AWindow, QObject* ASender);
