#pragma once

// Where the insertion point of a text lies on its first line: left, centre or right combined with
// base line, middle or top. Stored in files by ordinal.
enum TTextOrigin {
    to_LB,
    to_CB,
    to_RB,
    to_LC,
    to_CC,
    to_RC,
    to_LT,
    to_CT,
    to_RT
};

// The frame drawn around a text. Stored in files by ordinal.
enum TTextOutLine {
    tb_None,
    tb_Circle,
    tb_Rect,
    tb_RoundRect
};

// Line breaks, column breaks and the over- and underline switches of the stroke font.
constexpr char16_t TextLineBreak = u'^';
constexpr char16_t TextColumnBreak = u'\u00A4';
constexpr char16_t TextOverlineMarker = u'\u00AB';
constexpr char16_t TextUnderlineMarker = u'\u00BB';
constexpr char16_t MissingCharGlyph = u'\u25A1';
