#pragma once

// Designation lists in list files: the export and import commands of the designation manager.
// One designation a row (full text, description), no header; workbooks by their extension, other
// names separated text. An import is previewed with the status of each row and merged into the
// aspect its pre-text names.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <optional>
#include <vector>

class QWidget;
class TDrawing;
class TReferenceIDList;
class TReferenceIDs;

// The image a row shows in the import preview.
enum TRefIDImportStatus : int {
    ris_New = 2,              // an aspect's pre-text begins it and that aspect lacks the text
    ris_Same = 3,             // exists with the same description
    ris_OtherDescription = 4, // exists with another description
    ris_NoAspect = 5          // no aspect's pre-text begins it: not merged
};

struct TRefIDImportRow {
    String ID;   // as read (what is merged)
    String Text; // line breaks removed, control characters blanked, trimmed (what is shown)
    String Description;
    TRefIDImportStatus Status = ris_NoAspect;
    // The project's description of a status 4 row, empty otherwise.
    String CurrentDescription;
};
using TRefIDImportRows = std::vector<TRefIDImportRow>;

// The rows read, in file order, with their status against AStore; the last aspect whose
// pre-text begins a text decides. AOnly: only that aspect counts (the others give status 5).
TRefIDImportRows ClassifyImportRows(const TReferenceIDs& AStore, const TReferenceIDList& ARead,
                                    std::optional<TAspectKind> AOnly = std::nullopt);
// Adds every row to each aspect whose pre-text begins its text (an existing designation takes
// the row's description). True when any row was merged.
bool MergeImportedDesignations(TReferenceIDs& AStore, const TRefIDImportRows& ARows,
                               std::optional<TAspectKind> AOnly = std::nullopt);

// Writes every aspect (blocks in aspect order, each sorted) or one aspect; false, after the
// error box naming the file, when nothing could be written (also for an empty store or aspect).
bool ExportRefIDsTo(const TReferenceIDs& AStore, const String& AFileName);
bool ExportAspectRefIDsTo(const TReferenceIDs& AStore, TAspectKind AAspect,
                          const String& AFileName);
// Reads AFileName, shows the preview and merges what the user kept. True when anything was
// merged: the project is then marked changed, and the caller refills its views.
bool ImportRefIDsFrom(QWidget* AParent, TDrawing& ADrawing, const String& AFileName,
                      std::optional<TAspectKind> AOnly = std::nullopt);

// The commands: ask for the file, then the above. Export all and import start in the list
// library folder (else the settings folder); the export of one aspect keeps its folder.
bool ExportAllRefIDs(QWidget* AParent, const TReferenceIDs& AStore);
bool ExportAspectRefIDs(QWidget* AParent, const TReferenceIDs& AStore, TAspectKind AAspect);
bool ImportRefIDs(QWidget* AParent, TDrawing& ADrawing,
                  std::optional<TAspectKind> AOnly = std::nullopt);
