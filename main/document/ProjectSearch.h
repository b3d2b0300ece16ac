#pragma once

// What the project's text search and signal highlight ask of the nets subsystem.

#include "model/ObjectLists.h"

#include <functional>

class TConnection;
class TDocPage;
class TDrawing;
class TLines;

// The lines of the net that starts at AStart on APage (a borrowing list), or nil. Registered by
// the nets subsystem; without it showing a signal raises EInvalidOpException.
using TCollectNetLines =
    std::function<TBorrowedList<TLines>(TDrawing* ADrawing, TDocPage* APage, TConnection* AStart)>;
void SetCollectNetLines(TCollectNetLines AHook);
bool HasCollectNetLines();
// The hook's answer; nil while it is not registered.
TBorrowedList<TLines> CollectNetLines(TDrawing* ADrawing, TDocPage* APage, TConnection* AStart);
