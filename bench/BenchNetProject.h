#pragma once

// The generated project the net benchmarks share: 500 pages of 40 symbols and 120 wires, 500
// signals, every page's pins joined.

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"

#include <memory>

inline std::unique_ptr<TDrawing> MakeJoinedNetProject()
{
    TGeneratedProjectShape shape;
    shape.Pages = 500;
    shape.SymbolsPerPage = 40;
    shape.WiresPerPage = 120;
    shape.TextsPerPage = 0;
    shape.Signals = 500;
    auto made = MakeGeneratedProject(shape);
    for (int p = 0; p < made->Pages()->Count(); ++p)
        made->Pages()->Page(p)->CreateJoins();
    return made;
}
