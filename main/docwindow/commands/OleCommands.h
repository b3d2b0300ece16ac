#pragma once
// The window's commands on pictures and embedded objects. There are no object servers to run an
// object inside the window: activating one opens its content with the desktop's program (the
// object's first verb), and what comes back is the file the user saves there, not the drawing.

class QObject;
class TDocPage;
class TDocWindow;
class TGdrLine;
class TJoinPoint;
struct T3DLongPoint;

// The selected object's first verb; false when nothing was opened.
bool OleObjActivate(TDocWindow& AWindow, QObject* ASender);
void OleObjDeactivate(TDocWindow& AWindow, QObject* ASender);
// Moves one point of a line with its joins, without undo (the automation interface).
void OleMoveLinePoint(TDocWindow& AWindow, TDocPage* APage, TGdrLine* ALine,
                      const T3DLongPoint& APos, TJoinPoint* APoint);
// The links dialog of the project's linked objects; the window redraws when it was shown.
void EditLinksClick(TDocWindow& AWindow, QObject* ASender);

void RegisterOleCommands();
