#pragma once

// The text tool (hk_Text): free texts and data fields placed, stamped with the text box's
// content, counted, changed, selected, moved, aligned, spaced, swapped, copied, pasted, shown,
// hidden, restacked, negated and underlined. A selected dimension's edits go to the measuring
// tool, multi-selections' area functions to the area tool. No state of its own.

#include "docwindow/DocWindowServices.h"
#include "foundation/Counters.h"
#include "model/ModelTypes.h"

#include <functional>
#include <optional>

class TDocWindow;
class TGdrText;
class TTextLink;

void HandleTextCommand(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                       TCommFunc AFunc, TMouseButton AButton);

// What the text tool reads of the main window's text bar, registered by the main window.
// Absent: an empty text box, any text type, one step in tens without counting.
struct TTextToolServices {
    std::function<String()> TextBox;
    std::function<void(const String& AText, bool AUpperCase, TMainTextType AType)> SetTextBox;
    // The box gets the keyboard focus (a new free text without content).
    std::function<void()> FocusTextBox;
    std::function<TMainTextType()> CurTextType;
    // The bar's own counting record: the tool changes its mode for a count and puts it back.
    std::function<TTextCountRec*()> CountRec;
    std::function<void()> UpdateCountGroup;
    std::function<void(TTextLink& ALink, double APageScale)> GetSpeedBarData;
    std::function<void(TTextLink& ALink, bool ALastValid, double APageScale)> SetSpeedBarData;
    std::function<void(TMainTextType AType)> SetSpeedBarTextType;
    // The data-field dialog on the window's data-field link, placing or changing; true on OK.
    // Absent: no data field is placed or changed.
    std::function<bool(TDocWindow& AWindow, bool APlacing)> DataFieldDialog;
    // A click selected the text (its type, and whether the drawing writes that type in upper
    // case). Absent: nothing.
    std::function<void(TGdrText& AText, TMainTextType AType, bool AUpperCase)> TextSelected;
    // The box offers AText among its completions from now on. Absent: nothing.
    std::function<void(const String& AText)> AddCompletion;
};
void SetTextToolServices(TTextToolServices AServices);
const TTextToolServices& TextToolServices();

// The object word of a text in undo titles: data field or text.
int TextTitleWord(const TGdrText* AText);
