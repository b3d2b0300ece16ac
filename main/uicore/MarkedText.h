#pragma once

// Over-lined and under-lined parts of a text (signal names with a bar), written inline between
// marker characters: the over-line marker toggles the over-line, the under-line marker the
// under-line. A mode string holds one code per visible character: '#' none, '+' over, '-' under,
// '*' both. A zero marker marks nothing and is an ordinary character.

#include "platform/rtl/Types.h"

#include <vector>

constexpr QChar DefaultHiLineChar = QChar(171);  // «
constexpr QChar DefaultLowLineChar = QChar(187); // »

// The program-wide markers; the main window sets them (both 0 with standard edit boxes).
QChar HiLineChar();
QChar LowLineChar();
void SetHiLineChar(QChar AChar);
void SetLowLineChar(QChar AChar);

struct TMarkedText {
    String Visible;
    String Modes; // one code per character of Visible
    bool operator==(const TMarkedText&) const = default;
};

// Each marker toggles its line for what follows; two equal markers in a row cancel.
TMarkedText DecodeMarkedText(const String& AText, QChar AHiLine, QChar ALowLine);
// The inverse: markers are emitted where the marks change and close what is open at the end.
String EncodeMarkedText(const TMarkedText& AText, QChar AHiLine, QChar ALowLine);

bool ModeHasOver(QChar AMode);
bool ModeHasUnder(QChar AMode);
QChar ToggleOver(QChar AMode);
QChar ToggleUnder(QChar AMode);

// The maximal runs of characters with the over-line (AOver) or the under-line.
struct TMarkRun {
    int Start = 0;
    int Length = 0;
    bool operator==(const TMarkRun&) const = default;
};
std::vector<TMarkRun> MarkRuns(const String& AModes, bool AOver);

// Keeping the marks in step with edits of the visible text (positions 0-based).
// A character typed at APos takes the mode of the character after it ('#' at the end).
void InsertModeAt(String& AModes, int APos);
// Removes the modes of [AStart, AStart + ALength).
void RemoveModes(String& AModes, int AStart, int ALength);
// Toggles the over-line or the under-line of [AStart, AStart + ALength).
void ToggleModes(String& AModes, int AStart, int ALength, bool AOver);

// The per-position toggle codes of the character-drawing list box: code i (0-based, one more
// than the visible characters) is ' ', '+', '-' or '*' (toggle over, under, both) applied before
// visible character i; the last closes what is still open. Runs of markers toggle once per
// marker, so two equal markers cancel. Codes exist for the first 255 positions only.
struct TToggleText {
    String Visible;
    String Codes;
};
TToggleText DecodeToggleCodes(const String& AText, QChar AHiLine, QChar ALowLine);

// The label's walk over its caption: at each step one over-line marker is skipped and toggles,
// then one under-line marker; the character reached is shown (so a second marker in a row is a
// character). Returns the shown characters with their modes.
TMarkedText DecodeLabelCaption(const String& ACaption, QChar AHiLine, QChar ALowLine);
// The caption without any marker character.
String PlainLabelCaption(const String& ACaption, QChar AHiLine, QChar ALowLine);
