/*
 * Lists the hooks of the document library, each with the test for its being filled.
 */
#include "project/document/RegisterDocument.h"

#include "project/document/Drawing.h"

THookList DocumentHooks()
{
    return {
        {"the project database of a project", "projectdb", &HasDatabaseDataFactory},
        {"the report of a failed freeing of a project", "crashreport", &HasDrawingFreeFailureHook},
    };
}
