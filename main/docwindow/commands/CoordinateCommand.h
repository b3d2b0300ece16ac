#pragma once
// A point typed in place of a click: the coordinate dialog (registered by the editor dialogs)
// asks it, and the current command takes it as its next point.

class QObject;
class TDocWindow;

void FunctionsCoordinatsClick(TDocWindow& AWindow, QObject* ASender);
// The page's isometric origin typed in: 2-D input from the current origin, plane 0.
void FunctionsISOorigoClick(TDocWindow& AWindow, QObject* ASender);
