#pragma once

// What a PDF drawn page by page with QPdfWriter gets afterwards: its author, the outline and the
// link annotations of its pages, given in the pixels of the canvas each page was drawn on (Y
// downwards) and turned into PDF points (Y upwards) here.

#include "platform/rtl/Types.h"

#include <vector>

struct TPdfRect {
    double Left = 0, Top = 0, Right = 0, Bottom = 0; // canvas pixels, Y down

    bool operator==(const TPdfRect&) const = default;
};

struct TPdfOutlineItem {
    String Title;
    int Page = 0; // 0-based
    std::vector<TPdfOutlineItem> Children;
};

enum class TPdfHighlight {
    InvertContent, // /H /I
    InvertBorder   // /H /O
};

enum class TPdfAction {
    JavaScript,
    Uri,
    GoTo
};

struct TPdfLink {
    TPdfRect Rect;
    TPdfHighlight Highlight = TPdfHighlight::InvertContent;
    TPdfAction Action = TPdfAction::GoTo;
    String Text;       // the script or the address
    int DestPage = 0;  // 0-based, GoTo
    TPdfRect DestRect; // on the destination page, GoTo in fit-rectangle mode
};

struct TPdfPageExtras {
    double PixelsPerInch = 72;   // of the canvas the page was drawn on
    std::vector<TPdfLink> Links; // in the order they are written
};

struct TPdfExtras {
    String Author;
    std::vector<TPdfOutlineItem> Outline;
    std::vector<TPdfPageExtras> Pages; // by page index; fewer entries than pages is fine
};

// Reads AInput, adds the extras and writes AOutput with compressed streams and object streams.
// Raises Exception naming the file when either cannot be read or written.
void WritePdfExtras(const String& AInput, const String& AOutput, const TPdfExtras& AExtras);
