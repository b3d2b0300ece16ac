#pragma once

// Undo and redo in a document window: its history, its drawing context, its drawing and page;
// the page the undone step lay on becomes the window's page.

class TDocWindow;

void WindowUndo(TDocWindow& AWindow, int ACount);
void WindowRedo(TDocWindow& AWindow);
