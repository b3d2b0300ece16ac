#pragma once

// The reference designation dialogs as the project's callers reach them. The designation
// dialogs library fills them at start-up; a caller finding one empty keeps its button off.

#include "designations/RefIDStrings.h"

#include <QStringList>

#include <cstdint>
#include <functional>

class QWidget;
class TDocPage;
class TDocWindow;
class TDrawing;
class TObjectRefID;

// What the designation format dialog edits and nothing else; the manager fills it from the
// project's store, settings and status flags and applies it back.
struct TRefIDSettings {
    String Format1; // order string in diagrams (the store's DisplayFormat1)
    String Format2; // order string elsewhere (DisplayFormat2)
    bool FullExclConcat = false;
    bool RefOnSignals = false;
    bool RefOnWireNos = false;
    bool LocOnCables = false;
    TRefIDSyntax Syntax;
    bool SuppressDisplayOfDot = false; // carried through unchanged
};

struct TRefIDDialogs {
    // The manager in management mode for the drawing of a document window.
    std::function<void(TDocWindow* AWindow, TDrawing* ADrawing)> ShowRefIDManager;
    // The manager in selection mode; true on OK. ARefID (when given) is preselected and receives
    // the picks; AList (when given) receives full designation texts.
    std::function<bool(TDrawing* ADrawing, TObjectRefID* ARefID, QStringList* AList)>
        SelectRefIDDialog;
    // True on OK, when ASettings holds the answer; Cancel leaves it unchanged.
    std::function<bool(TRefIDSettings& ASettings)> ExecuteRefIDFormatDialog;
    // The page reference settings of a page; the change-status byte of its page references,
    // 0 when cancelled.
    std::function<std::uint8_t(QWidget* AOwner, TDrawing* ADrawing, TDocPage* APage)>
        ShowReferenceDialog;
};

// Replaces every hook at once (an empty member clears that one).
void SetRefIDDialogs(const TRefIDDialogs& ADialogs);
const TRefIDDialogs& RefIDDialogs();

// The page reference settings under the name the options dialog calls: the hook's answer, 0
// while no dialog is registered (its button is then off).
std::uint8_t ShowPageReferenceDialog(QWidget* AOwner, TDrawing* ADrawing, TDocPage* APage);
bool HasPageReferenceDialog();
