#pragma once

// Undo and redo in a document window: its history, its drawing context, its drawing and page;
// the page the undone step lay on becomes the window's page.

#include <functional>

class TDocWindow;
class TDrawing;

void WindowUndo(TDocWindow& AWindow, int ACount);
void WindowRedo(TDocWindow& AWindow);

// Runs before ACount steps are undone (or the next one redone): a tool whose drawing in
// progress holds objects of the page gives it up unless the steps are its own, so the steps
// never free what the drawing still points at. Set by the tools; absent, nothing runs.
using TBeforeUndoHook = std::function<void(TDocWindow& AWindow, bool ARedo, int ACount)>;
void SetBeforeUndoHook(TBeforeUndoHook AHook);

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
