/*
 * Hands this library's page reference default, frame constructor and frame handler to registries
 * that other code calls through. DocumentHooks only reports: its first row tests the settings hook
 * that RegisterDocument fills, the others test hooks that other libraries are to fill. The two
 * meet in the hook name, which must be the same in both.
 */
#include "document/RegisterDocument.h"

#include "document/DocDataFields.h"
#include "document/DocDatabase.h"
#include "document/DocNames.h"
#include "document/DocPageTitle.h"
#include "document/DotIterator.h"
#include "document/Drawing.h"
#include "document/PageRefFrameHandler.h"
#include "document/PageReference.h"
#include "document/ProjectSearch.h"
#include "document/ProjectUndo.h"
#include "document/RefFrame.h"
#include "foundation/GlobalSettings.h"

void RegisterDocument()
{
    RegisterSettingsHook(String::fromUtf16(PageReferenceSettingsHookName),
                         PageReferenceSettingsHook());
    // The factory is given only a point capacity, so the frame starts solid with width, distance
    // and colour 0.
    SetRefFrameFactory(
        [](int ACapacity) -> TGdrLine* { return new TRefFrame(ACapacity, ls_Solid, 0, 0, 0); });
    SetPageRefFrameHandlerFactory([] { return std::make_unique<TRefFrameHandler>(); });
}

THookList DocumentHooks()
{
    // The rows hold tests, not results, so a hook filled after the list was built still counts as
    // filled.
    return {
        {"settings hook: default page reference", "document",
         [] { return HasSettingsHook(String::fromUtf16(PageReferenceSettingsHookName)); }},
        {"the project database of a project", "library", &HasDatabaseDataFactory},
        {"the component database of the project services", "library", &HasComponentDatabaseBinding},
        {"the report of a failed freeing of a project", "crashreport", &HasDrawingFreeFailureHook},
        {"the junctions of a page's point table", "connectivity", &HasPageJunctionsFactory},
        {"the component database's pick list", "library_gui", &HasDBPickMenuProc},
        {"the component database of the pages' mechanical symbols", "library",
         &HasPageComponentDatabase},
        {"the missing data-field names question", "dialogs (later)", &HasMissingFieldsDialog},
        {"undo items of project-wide changes", "editing", &HasProjectUndoHooks},
        {"the lines of a signal's net", "connectivity", &HasCollectNetLines},
    };
}
