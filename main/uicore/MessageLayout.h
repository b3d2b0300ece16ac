#pragma once

// The geometry of the message box and the small dialogs as pure functions, so that the forms
// only measure texts and place what these compute. Pixels; the client area of the form.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>
#include <vector>

// The text lines of a message: a leading "&<" aligns them left; CR LF counts as "&&", which cuts
// the text into lines (an empty text is one empty line). A single "&" stays as it is.
struct TMessageLines {
    QStringList Lines;
    bool LeftAlign = false;
};
TMessageLines SplitMessageLines(const String& AText);

// Gives the captions unique accelerators from "1..9 0 A..Z": a valid free accelerator is kept,
// a taken one is dropped and given anew, a caption whose accelerator is not a valid character is
// left as it is. The rounds retry the captions left without one first. AFarEastChinese writes the
// accelerator of a caption with wide characters as a suffix "(&X)" (before a final "...").
QStringList AssignAccelerators(const QStringList& ACaptions, bool AFarEastChinese = false);
// The accelerator character of a caption ("&" before it; "&&" is a literal "&"), else null.
QChar AcceleratorOf(const String& ACaption);

struct TBoxRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TBoxRect&) const = default;
};

// What the box's layout needs measured.
struct TMessageBoxInput {
    std::vector<int> LineWidths; // each line's text width (already widened in the Chinese case)
    bool LeftAlign = false;
    int IconWidth = 0; // 0: no icon (type 4)
    int IconHeight = 0;
    int CaptionWidth = 0;
    int ButtonCount = 0;     // 0..4
    int ButtonTextWidth = 0; // the widest button caption: the buttons widen to show it whole
    int DefaultButton = 0;
    bool ShowCheckBox = false;
    int CheckBoxTextWidth = 0;
    double ScaleFactor = 1.0;
};

struct TMessageBoxLayout {
    int IconSpace = 0;
    int W = 0;           // the width the text and buttons centre in
    int ClientWidth = 0; // W + icon space
    int ClientHeight = 0;
    int LineHeight = 16;
    int ExtraHeight = 0;
    TBoxRect Icon;
    std::vector<TBoxRect> Lines;
    std::vector<TBoxRect> Buttons; // the shown buttons, 1..n
    TBoxRect CheckBox;
    // The control that gets the focus: 0 the check box, k button k.
    int Focus = 0;
};

// The design of the box: client 398 x 120, buttons 81 x 25 at top 52 with 20 between them (lefts
// 20, 112, 204, 296), check box at (16, 92), 17 high.
constexpr int MessageBoxDesignWidth = 398;
constexpr int MessageBoxDesignHeight = 120;
constexpr int MessageButtonWidth = 81;
constexpr int MessageButtonHeight = 25;
constexpr int MessageButtonTop = 52;
constexpr int MessageCheckBoxTop = 92;
constexpr int MessageCheckBoxHeight = 17;

TMessageBoxLayout LayoutMessageBox(const TMessageBoxInput& AInput);

// The pop-up message: its size and its lines for the given line widths (lines at width / 2).
struct TPopupLayout {
    int Width = 0, Height = 0;
    int Left = 0, Top = 0; // above the point
    std::vector<TBoxRect> Lines;
};
TPopupLayout LayoutPopupMessage(const std::vector<int>& ALineWidths, bool ALeftAlign, int AX,
                                int AY, double AScaleFactor);

// The list height of the list-choice and line-order dialogs for a count of lines.
int SmallDialogListHeight(int ACount);

// The rows of the completion drop-down: every candidate, at most ADropDownCount when that is
// positive, and at most as many as fit between the list's top (plus 5) and the screen's bottom
// (at least one).
int CompletionRows(int ACount, int ADropDownCount, int AListTop, int AScreenBottom,
                   int AItemHeight);
