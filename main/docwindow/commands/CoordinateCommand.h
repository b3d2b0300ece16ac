#pragma once
// A point typed in place of a click: the coordinate dialog (registered by the editor dialogs)
// asks it, and the current command takes it as its next point.

class QObject;
class TDocWindow;

void FunctionsCoordinatsClick(TDocWindow& AWindow, QObject* ASender);
