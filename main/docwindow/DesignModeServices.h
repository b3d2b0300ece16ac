#pragma once
// What symbol design asks of subsystems built later: the main window's pick menus, which design
// mode swaps for their design-mode set, and the reader of stroke fonts for font design.

#include "platform/rtl/Types.h"

#include <functional>
#include <memory>

class TEditFontArray;

// The main window's pick window (the symbol library browser's). Absent entries: no pick window.
struct TPickMenuServices {
    std::function<bool()> Exists;
    // The menu shown, remembered for the next run of the same mode.
    std::function<int()> MenuIndex;
    std::function<void()> Remove;
    // Inserts the pick window with the menu set of PickMenuKeyName().
    std::function<void()> Insert;
    // Shown unless the main window is in full view or the pick menu was hidden.
    std::function<void()> ApplyVisibility;
};
void SetPickMenuServices(TPickMenuServices AServices);
const TPickMenuServices& PickMenuServices();

// The menu set the pick window loads: "PickMenu", or "PickMenuDS" while a symbol is designed.
const String& PickMenuKeyName();
// After design mode was entered (AEntered) or left: the index of the menu shown is remembered
// for the mode left, the pick window is made again for the other set.
void SwapPickMenus(bool AEntered);

// Reads a stroke font file into an edit buffer; nil when it cannot be read.
using TEditFontLoader = std::function<std::unique_ptr<TEditFontArray>(const String& AFileName)>;
void SetEditFontLoader(TEditFontLoader ALoader);
const TEditFontLoader& EditFontLoader();
