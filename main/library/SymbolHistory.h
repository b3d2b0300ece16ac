#pragma once

// The history of symbol files chosen in the library browser: full names, most recent first,
// compared without regard to case, kept in "SymbHist.ini" of the settings folder (one name a
// line, UTF-16 little-endian with byte-order mark, CRLF, at most 50 names written).

#include "platform/rtl/Types.h"

#include <QStringList>

inline constexpr int SymbolHistoryLimit = 50;

class TSymbolHistory {
public:
    // The settings folder's "SymbHist.ini".
    static String DefaultFileName();

    // A missing or unreadable file gives an empty history.
    void Load(const String& AFileName);
    // The first 50 names; an empty history leaves the file as it is. False when the file could
    // not be written (the caller reports it).
    bool Save(const String& AFileName);
    // Moves a known name to the top; a new one is put there when the file exists.
    void Add(const String& AFileName);
    void Remove(const String& AFileName);
    const QStringList& Names() const { return FNames; }
    void SetNames(const QStringList& ANames) { FNames = ANames; }

private:
    QStringList FNames;
};

// Writes the lines as UTF-16 little-endian with byte-order mark and CRLF after each line,
// replacing the file as a whole. False on a write error.
bool WriteUtf16Lines(const String& AFileName, const QStringList& ALines);
// The lines of a text file (the byte-order mark decides; without one UTF-8, else the ANSI code
// page); false when it cannot be read.
bool ReadTextLines(const String& AFileName, QStringList& ALines);
