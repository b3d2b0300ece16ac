#pragma once

// Undo and redo in a document window: its history, its drawing context, its drawing and page;
// the page the undone step lay on becomes the window's page.

class TDocWindow;
class TDrawing;

void WindowUndo(TDocWindow& AWindow, int ACount);
void WindowRedo(TDocWindow& AWindow);

// The drawing's contact-reference hook is the window's while a step that updates references
// runs (only with contact referencing on).
class TContactRefHook {
public:
    explicit TContactRefHook(TDocWindow& AWindow);
    ~TContactRefHook();
    TContactRefHook(const TContactRefHook&) = delete;
    TContactRefHook& operator=(const TContactRefHook&) = delete;

private:
    TDrawing* FDrawing = nullptr;
};
