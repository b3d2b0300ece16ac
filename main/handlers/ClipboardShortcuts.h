#pragma once

// Small routines beside the handlers: the clipboard shortcuts the object lister takes from the
// main window's actions while one of its in-place edits needs the clipboard keys, the inner
// frame of a font being designed, and the font edit buffer of font design.

#include "foundation/Geometry.h"
#include "platform/rtl/Types.h"

#include <QKeySequence>
#include <QPointer>

#include <memory>
#include <vector>

class QAction;
class QWidget;
class TEditFontArray;

class TSavedClipboardShortcuts {
public:
    struct TItem {
        QPointer<QAction> Action;
        QKeySequence Shortcut;
    };

    // One item with the action's shortcut now (the same action twice is stored twice).
    void Add(QAction* AAction);
    // Every action of the main window AForm with a clipboard or select-all shortcut loses it
    // and is saved. While they are off a second call keeps what the first saved.
    void DisableShortcuts(const QWidget* AForm);
    // Every saved action gets its shortcut back; the list is empty afterwards.
    void RestoreShortcuts();
    bool Disabled() const { return FDisabled; }
    const std::vector<TItem>& List() const { return FList; }

private:
    std::vector<TItem> FList;
    bool FDisabled = false;
};

// 60 mm in from the left and right, 80 mm in from the top and bottom; no correction for a
// rectangle too small. EIntOverflow when a side leaves the 32-bit range.
void OffsetMarginRect(const TLongRect& ARect, TLongRect& AInner);

// A new font edit buffer with the stroke font file (the name as given); nil when it cannot be
// read (the reader has told the user why). The caller owns the buffer.
std::unique_ptr<TEditFontArray> LoadEditFontFile(const String& AFileName);
