#pragma once

// Which rows of an imported list are placed in the project: component rows by name (and article),
// part-list rows by the quantity of an article placed on different components, rows of
// sub-drawings by the sections or sub-drawings placed.

#include "objectlists/ListImport.h"

#include <functional>

class TDocWindow;
class TDrawing;

namespace listimport {

struct TListRoles {
    int NumbCol = 0;
    int NameCol = 0;
    int ArtCol = -1;
    int TypeCol = -1;
    int FuncCol = -1;
    bool CompList = true;
};

struct TMatchCounts {
    int Vacant = 0;
    int Taken = 0;
    int Partly = 0;
};

// What the matching needs besides the project. Absent callbacks answer as a database that is
// not loaded: nothing left to place, no sub-drawings.
struct TMatchContext {
    TDrawing* Drawing = nullptr;
    // The current page is a schematic page (else the layout pages are searched).
    bool OnSchematic = true;
    // Partly placed components are looked for too.
    bool PartlyUpdate = false;
    // The database still has symbols or pins of the name and article to place.
    std::function<bool(const String& AName, const String& AArticle)> HasSymbolsToPlace;
    // The sub-drawing file the database gives an article; empty when none.
    std::function<String(const String& AArticle)> SubDrawingOf;
    // Called for every sub-drawing section row matched: a section's sub-drawing that the list
    // window put in hand has been placed by then, so its command ends.
    std::function<void()> EndSectionCommand;
};

// Sets every row's status (and, for part lists, the count pair and quantity cell) and counts
// them. The placed symbols are indexed once per call, so a long list costs one pass over the
// project; rows with wild cards in their name or article are searched as before.
TMatchCounts UpdateRowStatus(TImportRows& ARows, const TListRoles& ARoles,
                             const TMatchContext& AContext);

// The rows of the project's own components, of the layout pages (AMechanical) or of the
// electrical pages: one row per sub-drawing section ("|" and its components' names, the
// section's article, its model value, the first function), then one per other component (name,
// article, type, function, with its main group index). Off a schematic page only components whose
// article names a layout symbol in the component database are listed.
TImportRows ProjectComponentRows(TDocWindow& AWindow, bool AMechanical);

// The column roles of rows made from the project.
TListRoles ProjectRowRoles(bool ACompList);

// Accepts the quantity placed on a part-list row as the one required; true when it changed.
bool AcceptPlacedQuantity(TListRow& ARow, const TListRoles& ARoles);

} // namespace listimport
