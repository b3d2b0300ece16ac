#pragma once
// The selection workers the object handlers and the window's commands call back into: the object
// the current command works on, the area selection of a sweep or a select-all, the doubled
// connections of a symbol page and the selection of every symbol or line of a name.

#include "docwindow/DocWindowTypes.h"
#include "platform/rtl/Types.h"
#include "selection/SelectStatus.h"

class TDocWindow;
class TObject;

// The object the current command works on: the symbol command's pin in connection mode, else its
// symbol; the line command's line unless a symbol is selected; the text, arc and area commands'
// current objects. Nil for other commands or when the selection holds none.
TObject* SelectedObject(const TDocWindow& AWindow);
// The kind of object the selection holds (c_None without one).
TKvnCommand SelectedObjectKind(const TDocWindow& AWindow);
bool AnyObjectSelected(const TDocWindow& AWindow);

// The end of a sweep (AFunc cf_Sweep, AFarCorner the second corner) or a select-all
// (cf_SelectAllPage, cf_SelectAllLay, cf_SelectAllHeight, cf_AreaSelectLay, cf_AreaSelectLays)
// for objects of AKind. A positive AObjGrp takes that object group's members instead of the box.
// ASingleSelect: exactly one object was found and became the single selection. The cable cores
// of mode M_Core keep the symbol handler's own routine.
void ObjectSelectArea(TDocWindow& AWindow, const T3DLongPoint& AFarCorner, TCommFunc AFunc,
                      Integer AObjGrp, bool& ASingleSelect, TSelectObject AKind);

// Selects and highlights the connections of the current page that lie on another one; with any,
// warns with text 184. True when some were found.
bool CheckForDoubleConnections(TDocWindow& AWindow);

// Every symbol of that name or component name (or every line of that name); nothing for a blank
// name. A selection over several pages is listed in the selection window.
void SelectAllName(TDocWindow& AWindow, const String& AName);
void SelectAllLineName(TDocWindow& AWindow, const String& AName);
