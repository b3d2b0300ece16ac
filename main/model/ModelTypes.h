#pragma once

// Enumerations of the drawing model. Their ordinals are stored in project and symbol files, so
// values are never reordered and new values only go at the end.

enum TFillStyle {
    fs_None,
    fs_Solid,
    fs_FDiagonal05,
    fs_FDiagonal10,
    fs_BDiagonal05,
    fs_BDiagonal10,
    fs_DiagCross05,
    fs_DiagCross10,
    fs_Vertical,
    fs_Horizontal,
    fs_Cross,
    fs_ZHashed,
    fs_Round,
    fs_VertHori,
    fs_Dashed
};

enum TObjectType {
    ot_Symbol,
    ot_Signal,
    ot_MultiSignal,
    ot_WireNumber,
    ot_TestPoint,
    ot_Cable,
    ot_Connection,
    ot_Line,
    ot_Page,
    ot_DrawSymb,
    ot_Text,
    ot_RefFrame,
    ot_Insertion,
    ot_Measure,
    ot_LineConnect,
    ot_Branch,
    ot_BusBar
};

enum TOverlapMode {
    ol_All,
    ol_Over,
    ol_Under
};
