#pragma once

// The junctions of one page for the dot drawing, from a point table of that page.

#include "document/DotIterator.h"

// The factory SetPageJunctionsFactory takes; nothing for a page without a project.
std::unique_ptr<IPageJunctions> MakePageJunctions(TDocPage& APage, int AFlags);
