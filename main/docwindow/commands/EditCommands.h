#pragma once
// The Edit, pop-up and Router commands of the document window that decide more than one
// dispatch: the focused-edit rule of cut, copy and paste, paste, undo and redo, the object
// markings, the open command of the pop-up, the router switches and multi-placing.

#include "docwindow/DocCommandServices.h"

#include <Qt>

#include <vector>

class QObject;
class TDocWindow;

void EditCutClick(TDocWindow& AWindow, QObject* ASender);
void EditCopyClick(TDocWindow& AWindow, QObject* ASender);
void EditCopyIdenticalClick(TDocWindow& AWindow, QObject* ASender);
void EditPasteClick(TDocWindow& AWindow, QObject* ASender);
void EditDeleteClick(TDocWindow& AWindow, QObject* ASender);
void EditMoveClick(TDocWindow& AWindow, QObject* ASender);
void EditUndoClick(TDocWindow& AWindow, QObject* ASender);
void EditRedoClick(TDocWindow& AWindow, QObject* ASender);
// A row of the undo drop-down: its "Tag" property + 1 steps.
void UndoMenuClick(TDocWindow& AWindow, QObject* ASender);
void EditFindClick(TDocWindow& AWindow, QObject* ASender);
void EditFindAGainClick(TDocWindow& AWindow, QObject* ASender);
void EditReplaceClick(TDocWindow& AWindow, QObject* ASender);
void EditLinktextClick(TDocWindow& AWindow, QObject* ASender);

// The four object markings exclude each other.
void FunctionsShowArticlesClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsShowElectricalClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsShowJumperLinksClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsShowSignalClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsQuillanClick(TDocWindow& AWindow, QObject* ASender);

void PopupInfoClick(TDocWindow& AWindow, QObject* ASender);
void PopupProjectInfoClick(TDocWindow& AWindow, QObject* ASender);
// Opens what the selected text or article names: a page of the project, a project, a web
// address in the browser, another file through the desktop's opener after the user agreed.
void PopUpOpenClick(TDocWindow& AWindow, QObject* ASender);
void StartEndMultiPlaceClick(TDocWindow& AWindow, QObject* ASender);
// The mechanical symbols of the layout page without a component, listed in the selection window.
void PopupSelectUnknownClick(TDocWindow& AWindow, QObject* ASender);
// The next left click moves (AWithMove) or copies the selected area from a new anchor.
void PopUpSelectNewAnkerPointClick(TDocWindow& AWindow, bool AWithMove);

// Router: the on switch (a setting of the symbol and the line command); route works without a
// router. The other switches are the previews' handlers.
void RouterActiveClick(TDocWindow& AWindow, QObject* ASender);
void RouterRouteClick(TDocWindow& AWindow, QObject* ASender);

// Without Ctrl the origin icon turns; with Ctrl the isometric page turns a quarter and its
// drawing is centred again.
void FunctionsOrigoDir(TDocWindow& AWindow, Qt::KeyboardModifiers AKeys);
// The isometric origin that centres the page's drawing in its margin frame.
void FunctionsCentrate(TDocWindow& AWindow);

void RegisterEditCommands();
