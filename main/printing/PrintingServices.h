#pragma once
// What printing and the PDF export ask of subsystems that are not built yet. Each is filled by
// the registration of the library that provides it; what is absent is left out (no hint texts,
// no contact references inserted, the layer and list buttons disabled), never imitated.

#include "platform/rtl/Hooks.h"
#include "platform/rtl/Types.h"

#include <functional>

class TDocWindow;
class TDrawing;
class TGdrLine;
class TGdrSymbol;
struct TLayControl;

struct TPrintingServices {
    // The hint text of a symbol in its detailed form (lines separated by carriage returns).
    std::function<String(TDocWindow* AWindow, TGdrSymbol* ASymbol)> SymbolHint;
    // The hint text of a line, empty when none.
    std::function<String(TDocWindow* AWindow, TGdrLine* ALine)> LineHint;
    // Inserts the project's contact references through the window.
    std::function<void(TDocWindow& AWindow)> InsertContactRefs;
    // The layer dialog in its print mode on ALayControl; true on OK.
    std::function<bool(TLayControl& ALayControl, TDrawing& ADrawing, bool ADesignSymbol)>
        ShowLayers;
    // The update of all list pages.
    std::function<void(TDocWindow& AWindow)> UpdateAllLists;
};
void SetPrintingServices(TPrintingServices AHooks);
const TPrintingServices& PrintingServices();
