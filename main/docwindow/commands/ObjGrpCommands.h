#pragma once
// Object-group commands of the document window: the selected object, or every member of the
// highlighted area, into a group or out of its group, each one undo step.

#include "foundation/Geometry.h"
#include "platform/rtl/Types.h"

class QObject;
class TDocWindow;

// Takes the selected object of the current command out of its group (group 0).
void FunctionsRemoveFromObjGrpsClick(TDocWindow& AWindow, QObject* ASender);
// Puts the selected object, or every member of the highlighted area, into the group the sender
// (a menu item) stands for: its "Tag" property, else its action data.
void FunctionsAddToObjGrpsClick(TDocWindow& AWindow, QObject* ASender);

// The handler of the selected object's kind selects the members of its object group (a right
// sweep at the object: a symbol, a line's first point, an arc, a text).
void FunctionsSelectSymbolsInObjGrpClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsSelectLinesInObjGrpClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsSelectArcsInObjGrpClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsSelectTextsInObjGrpClick(TDocWindow& AWindow, QObject* ASender);
// Every member of the selected object's group (symbol, else line, arc, text) as one area;
// nothing for an object in no group.
void FunctionsSelectObjGrpClick(TDocWindow& AWindow, QObject* ASender);
// The area command selects every member of group AGroup, anchored at APoint.
void SelectThisObjGrp(TDocWindow& AWindow, Integer AGroup, const T3DLongPoint& APoint);
// The group manager and the component-group dialog (registered by the editor dialogs).
void FunctionsAddEditObjGrpsClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsCompGroupClick(TDocWindow& AWindow, QObject* ASender);
