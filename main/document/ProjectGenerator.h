#pragma once

// Builds synthetic projects of a given size: pages of symbols with pins, wires between them and
// free texts. Benchmarks and tests use it to measure and check the document on large projects.

#include "platform/rtl/Types.h"

#include <QString>

#include <memory>

class TDrawing;
class TDocPage;

struct TGeneratedProjectShape {
    int Pages = 500;
    int SymbolsPerPage = 160;
    int WiresPerPage = 160;
    int TextsPerPage = 80;
    // Of every page's symbols, this many are joined to a wire as signal symbols.
    int SignalJoinedPerPage = 0;
    bool ManageComponents = false;
    // Objects lie in cells of Pitch from (20 mm, 20 mm), Columns to a row; a page of a window
    // benchmark packs more onto its sheet.
    int Columns = 20;
    Integer Pitch = 10000;
    int ArcsPerPage = 0;
    String SizeName = QStringLiteral("A3|ISOA");
    // Spread over the pages beside the symbols above: relay groups of a coil and three contacts
    // on the next three pages, signal symbols in pairs on neighbouring pages, PLC modules with a
    // reference symbol on the next page (pins with addresses, I/O status and references).
    int RelayGroups = 0;
    int Signals = 0;
    int PlcModules = 0;
};

// A project of Shape.Pages pages numbered "1", "2", ...; the library types (2, 3 and 4 pins)
// are the project's. Relay groups are named "K1", "K2", ..., signals "S1", ... and PLC modules
// "A1", ...
std::unique_ptr<TDrawing> MakeGeneratedProject(const TGeneratedProjectShape& AShape);

// A new page of the project's library types, not inserted anywhere.
TDocPage* MakeGeneratedPage(TDrawing& ADrawing, const TGeneratedProjectShape& AShape,
                            const String& APageNumber);

// Fills APage as MakeGeneratedPage does; the objects enter through the page's lists, so an owned
// page reports each of them.
void FillGeneratedPage(TDrawing& ADrawing, TDocPage& APage, const TGeneratedProjectShape& AShape);

// Adds the relay groups, signals and PLC modules of AShape to the project's pages.
void AddGeneratedReferenceSymbols(TDrawing& ADrawing, const TGeneratedProjectShape& AShape);
